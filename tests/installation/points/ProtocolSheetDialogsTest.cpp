/*
 * Drives both protocol editors, house and PV, with the point dialogs plugged in through
 * ProtocolPointDialogs. The tests check that each sheet's add and edit actions open the matching
 * dialog under the editor's caption and write that sheet's table, and that printing shows a
 * preview. They also check that a sheet file changed by another program while a dialog is open
 * refuses the edit only when the edited point itself changed. The editor is opened through the
 * registry's new action, and all steps run in a handler that fires once it is shown; each dialog
 * is answered by a handler set just before the action that opens it.
 */
#include "installation/points/CorrectionFactorHelp.h"
#include "installation/points/DcFireSwitchDialog.h"
#include "installation/points/DcInsulationPointDialog.h"
#include "installation/points/EarthingPointDialog.h"
#include "installation/points/InsulationPointDialog.h"
#include "installation/points/ProtocolPointDialogs.h"
#include "installation/points/PvInverterDialog.h"
#include "installation/points/RcdPointDialog.h"
#include "installation/points/ShockProtectionPointDialog.h"
#include "installation/points/ZsRangeDialog.h"
#include "installation/protocols/ProtocolPrintout.h"
#include "installation/protocols/ProtocolTestSupport.h"
#include "support/OtherProgram.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

// The protocol editors with the point dialogs plugged in as the program does it.
class ProtocolSheetDialogsTest : public ProtocolWindowsFixture,
                                 public ::testing::WithParamInterface<ProtocolKind>
{
protected:
    // Hands the same seven dialog objects to both editors and attaches the printout to each, which
    // the print step of the first test relies on.
    void SetUp() override
    {
        ProtocolWindowsFixture::SetUp();
        points = std::make_unique<ProtocolPointDialogs>(ProtocolPointDialogs::Dialogs{
            &insulation, &shock, &rcd, &earthing, &inverter, &dcInsulation, &fireSwitch});
        house->setPointEditor(points.get());
        pv->setPointEditor(points.get());
        ProtocolPrintout::attach(house.get());
        ProtocolPrintout::attach(pv.get());
    }
    void TearDown() override
    {
        // The editors stop referring to `points` before the base fixture's teardown runs; `points`
        // and the dialogs are fixture members.
        house->setPointEditor(nullptr);
        pv->setPointEditor(nullptr);
        ProtocolWindowsFixture::TearDown();
    }
    // Maps a sheet kind to the dialog the editors were given for it; it returns nullptr only for a
    // value outside the listed kinds.
    PointDialog* dialogOf(SheetKind kind)
    {
        switch (kind) {
        case SheetKind::Insulation:
            return &insulation;
        case SheetKind::ShockProtection:
            return &shock;
        case SheetKind::RcdTest:
            return &rcd;
        case SheetKind::Earthing:
            return &earthing;
        case SheetKind::PvInverters:
            return &inverter;
        case SheetKind::DcInsulation:
            return &dcInsulation;
        case SheetKind::DcFireSwitch:
            return &fireSwitch;
        }
        return nullptr;
    }

    InsulationPointDialog insulation;
    // Declared before `shock` because members are built in declaration order and `shock` is
    // constructed with a reference to it; `help` comes before `earthing` for the same reason.
    ZsRangeDialog range;
    ShockProtectionPointDialog shock{range};
    RcdPointDialog rcd;
    CorrectionFactorHelp help;
    EarthingPointDialog earthing{help};
    PvInverterDialog inverter;
    DcInsulationPointDialog dcInsulation;
    DcFireSwitchDialog fireSwitch;
    std::unique_ptr<ProtocolPointDialogs> points;
};

// In a new protocol's editor, "Dodaj nowy" and "Edycja" of every sheet open its dialog with the
// editor's captions and write the sheet's table; "Drukuj" previews the printout.
TEST_P(ProtocolSheetDialogsTest, EverySheetAddsAndEditsThroughItsDialog)
{
    const ProtocolKind kind = GetParam();
    ProtocolEditor* e = editor(kind);
    QStringList captions;
    QStringList stored;
    bool previewed = false;
    // The handler must be set before the new action below opens the editor; every step of the test
    // runs while the editor is shown.
    whenShown(e, [&] {
        for (const ProtocolSheet& sheet : e->record().sheets()) {
            SCOPED_TRACE(sheet.fileName.toStdString());
            SheetList* list = e->sheetList(sheet.kind);
            PointDialog* dialog = dialogOf(sheet.kind);
            // Only the first column of each sheet's layout is filled and read back, so the test
            // needs no knowledge of each sheet's other columns.
            const QString firstColumn = sheet.layout().first().name;
            // Set before the add action is triggered, so it runs when the dialog appears: it
            // records the caption, fills the first column and accepts.
            whenShown(dialog, [&] {
                captions << dialog->windowTitle();
                dialog->lineInput(firstColumn)->setText(QStringLiteral("Pierwszy"));
                dialog->accept();
            });
            list->addAction()->trigger();
            // The edit dialog must show the value just added, which proves the add left the new
            // row current and the edit loads it.
            whenShown(dialog, [&] {
                captions << dialog->windowTitle();
                EXPECT_EQ(dialog->lineInput(firstColumn)->text(), QStringLiteral("Pierwszy"));
                dialog->lineInput(firstColumn)->setText(QStringLiteral("Poprawiony"));
                dialog->accept();
            });
            ASSERT_TRUE(list->editAction()->isEnabled());
            list->editAction()->trigger();
            // Read from the editor's open table after the edit, giving one value per sheet.
            stored << e->sheetTable(sheet.kind)->text(firstColumn);
        }
        // Queued before the print click, the timer fires once a modal window other than the editor
        // is up. It records whether its caption begins "Podgląd" and closes it so the test goes
        // on.
        QTimer::singleShot(0, [&] {
            if (QWidget* preview = QApplication::activeModalWidget(); preview && preview != e) {
                previewed = preview->windowTitle().startsWith(QStringLiteral("Podgląd"));
                preview->close();
            }
        });
        e->printButton()->click();
        prompts().answerYes(); // the new protocol goes, measured points and all
        e->cancelButton()->click();
    });
    reg->newAction(kind)->trigger();

    // Both lists follow the record's sheet order: an add caption and then an edit caption for each
    // sheet.
    QStringList expected;
    for (const ProtocolSheet& sheet : ProtocolRecord::of(kind).sheets()) {
        const auto c = ProtocolPointDialogs::captions(kind, sheet.kind);
        expected << c.add << c.edit;
    }
    EXPECT_EQ(captions, expected);
    // One "Poprawiony" per sheet of this kind.
    EXPECT_EQ(stored, QStringList(ProtocolRecord::of(kind).sheets().size(), QStringLiteral("Poprawiony")));
    EXPECT_TRUE(previewed);
    // Nothing was said to the user along the way: no refused edit and no error.
    EXPECT_TRUE(prompts().messages().isEmpty()) << prompts().lastMessage().toStdString();
}

// Another program changes a sheet's file while a point's dialog is open. A change to another point
// neither stops the edit nor asks the user to repeat it: the point is written and the other change
// kept. A change to the edited point itself refuses the edit, said once.
TEST_P(ProtocolSheetDialogsTest, APointEditIsRefusedOnlyForAChangeToItsOwnPointAndSaidOnce)
{
    const ProtocolKind kind = GetParam();
    ProtocolEditor* e = editor(kind);
    // Each case names the point the other program renames and the first-column values the file
    // must hold afterwards.
    const struct
    {
        const char* name;
        const char* changedPoint;
        QStringList points;
        bool refused;
    } cases[] = {
        {"another point", "Drugi", {"Poprawiony", "Drugi inny"}, false},
        {"the edited point", "Pierwszy", {"Pierwszy inny", "Drugi"}, true},
    };
    whenShown(e, [&] {
        for (const ProtocolSheet& sheet : e->record().sheets()) {
            SheetList* list = e->sheetList(sheet.kind);
            PointDialog* dialog = dialogOf(sheet.kind);
            DbfTable& table = *e->sheetTable(sheet.kind);
            const QString column = sheet.layout().first().name;
            // The message expected when the edit is refused; it names the sheet's file path.
            const QString changed = "Plik " + table.filePath() +
                                    " został zmieniony przez inny program. Odczytano go ponownie; sprawdź "
                                    "dane i w razie potrzeby powtórz ostatnią zmianę.";
            for (const auto& c : cases) {
                SCOPED_TRACE(sheet.fileName.toStdString() + ": " + c.name);
                // The table is emptied before each case, so each case starts with exactly the two
                // points added below.
                while (!table.isEmpty()) {
                    table.first();
                    table.remove();
                }
                for (const char* point : {"Pierwszy", "Drugi"}) {
                    whenShown(dialog, [&] {
                        dialog->lineInput(column)->setText(QString::fromUtf8(point));
                        dialog->accept();
                    });
                    list->addAction()->trigger();
                }
                // Makes "Pierwszy" the current row, the one the edit below opens.
                table.first();
                // Lets pending events settle, then clears earlier prompts so that only the
                // messages of this edit are counted.
                QCoreApplication::processEvents();
                prompts().reset();
                whenShown(dialog, [&] {
                    // While the dialog is open, the row whose first column holds the case's point
                    // gets " inny" appended in the file, behind the editor's back.
                    OtherProgram::setText(table.filePath(), column, c.changedPoint, column,
                                          QString(c.changedPoint) + " inny");
                    dialog->lineInput(column)->setText(QStringLiteral("Poprawiony"));
                    dialog->accept();
                });
                list->editAction()->trigger();
                QCoreApplication::processEvents();
                // Read afresh from the file. When another point changed, the edit is written
                // beside the outside change; when the edited point changed, the outside value
                // stays and "Poprawiony" is dropped.
                EXPECT_EQ(columnValues(table.folder(), table.fileName(), column), c.points);
                // Exactly one message for a refusal, and none when another point changed.
                EXPECT_EQ(prompts().messages(), c.refused ? QStringList{changed} : QStringList{});
            }
        }
        prompts().answerYes(); // the new protocol goes, measured points and all
        e->cancelButton()->click();
    });
    reg->newAction(kind)->trigger();
}

// Each parameterised test runs once for the house editor and once for the PV editor.
INSTANTIATE_TEST_SUITE_P(BothEditors, ProtocolSheetDialogsTest,
                         ::testing::Values(ProtocolKind::House, ProtocolKind::Pv));

// House captions wrap the sheet name in "Nowy punkt [...]" or "Edycja punktu [...]". PV captions
// use the bare name for adding and append " [Edycja]" for editing.
TEST(ProtocolPointDialogCaptions, EditorsNameTheirSheets)
{
    using C = ProtocolPointDialogs;
    EXPECT_EQ(C::captions(ProtocolKind::House, SheetKind::Insulation).add,
              QStringLiteral("Nowy punkt [Badanie rezystancji obwodów]"));
    EXPECT_EQ(C::captions(ProtocolKind::House, SheetKind::RcdTest).edit,
              QStringLiteral("Edycja punktu [Badanie działania wyłączników różnicowoprądowych]"));
    EXPECT_EQ(C::captions(ProtocolKind::Pv, SheetKind::Insulation).edit,
              QStringLiteral("Badanie rezystancji izolacji obwodów AC [Edycja]"));
    EXPECT_EQ(C::captions(ProtocolKind::Pv, SheetKind::Earthing).add,
              QStringLiteral("Badanie rezystancji uziemienia"));
    EXPECT_EQ(C::captions(ProtocolKind::Pv, SheetKind::DcInsulation).edit,
              QStringLiteral("Badanie rezystancji obwodów DC [Edycja]"));
    EXPECT_EQ(C::captions(ProtocolKind::Pv, SheetKind::DcFireSwitch).edit,
              QStringLiteral("Wyłącznik P.Poż. DC [Edycja]"));
}

} // namespace
