#include "installation/points/CircuitImportCommand.h"
#include "installation/points/rules/CircuitImport.h"
#include "installation/protocols/SheetList.h"
#include "installation/switchboards/SwitchboardsWindowTestSupport.h"
#include "store/ProtocolLayouts.h"
#include "support/OtherProgram.h"

namespace {

class CircuitImportWindowTest : public SwitchboardsWindowFixture
{
protected:
    void SetUp() override
    {
        SwitchboardsWindowFixture::SetUp();
        makeWindow();
        DbfTable::create(appDir(), "rio.dbf", TableLayouts::insulationPoints());
        rio.open(appDir(), "rio.dbf");
        rio.writeRow(DbfTable::RowChange::Append, [&] { rio.setText("_point", "ZASILANIE"); });
        sheet = std::make_unique<SheetList>(
            &rio, SheetList::Setup{ProtocolKind::House,
                                   SheetKind::Insulation,
                                   {{"_point", "Badany punkt"}},
                                   {"Dodaj nowy punkt", "Usuń z tabeli", "Edycja punktu",
                                    "Przesuń wpis w górę", "Przesuń wpis w dół"},
                                   true});
        import = std::make_unique<SwitchboardCircuitImport>(window.get());
        sheet->setPointEditor(import.get());
    }

    // "Importuj", with the switchboards window closed by "OK" (or "Anuluj").
    void runImport(bool ok, const std::function<void()>& inWindow = {})
    {
        whenShown(window.get(), [this, ok, inWindow] {
            if (inWindow)
                inWindow();
            QTest::mouseClick(ok ? window->okButton() : window->cancelButton(), Qt::LeftButton);
        });
        sheet->importAction()->trigger();
    }
    QStringList points() { return columnOf(rio, "_point"); }

    DbfTable rio;
    std::unique_ptr<SheetList> sheet;
    std::unique_ptr<SwitchboardCircuitImport> import;
};

} // namespace

TEST_F(CircuitImportWindowTest, ImportsTheOpenSwitchboardsCircuitsIntoTheInsulationSheet)
{
    EXPECT_EQ(sheet->importAction()->text(), "Importuj");
    EXPECT_TRUE(sheet->importAction()->isEnabled());

    // "Anuluj": nothing, and nothing said. "OK" with nothing opened: the four-line message.
    window->show();
    newSwitchboard("ANNA NOWAK", "dom", "rg");
    runImport(false);
    EXPECT_TRUE(prompts().messages().isEmpty());
    EXPECT_EQ(points(), QStringList{"ZASILANIE"});
    newSwitchboard("JAN KOWALSKI", "sklep", "rg2");
    clickRow(0); // closes RG2
    runImport(true);
    EXPECT_EQ(prompts().lastMessage(), noSwitchboardOpenText);
    EXPECT_EQ(noSwitchboardOpenText.split('\n').size(), 4);
    EXPECT_TRUE(noSwitchboardOpenText.split('\n')[1].isEmpty());

    // An open but empty switchboard.
    runImport(true, [this] { openRow(0); });
    EXPECT_EQ(prompts().lastMessage(), "Rozdzielnica jest pusta");

    // Its lines, every type, in list order after the sheet's own rows; the window keeps it open.
    appendLine(window->descriptionList(), {"F1", "1", "GNIAZDA KUCHNIA", "", "Moduł", "1"});
    appendLine(window->descriptionList(), {"Z1", "-", "REZERWA", "", "ZUG", ""});
    runImport(true);
    EXPECT_EQ(points(), QStringList({"ZASILANIE", "GNIAZDA KUCHNIA", "REZERWA"}));
    EXPECT_EQ(prompts().messages().size(), 2);
    EXPECT_TRUE(window->isSwitchboardOpen());

    // A sheet that cannot take the rows: the real error, not "no switchboard".
    rio.close();
    runImport(true);
    EXPECT_NE(prompts().lastMessage(), noSwitchboardOpenText);
    EXPECT_EQ(prompts().shown().last().icon, Prompts::Icon::Critical);

    // Another register row chosen after opening: the four-line message again.
    rio.open(appDir(), "rio.dbf");
    runImport(true, [this] { clickRow(1); });
    EXPECT_EQ(prompts().lastMessage(), noSwitchboardOpenText);
    EXPECT_EQ(points().size(), 3);
}

// Another program removes the open switchboard's description list, puts a folder in its place or
// cuts it inside its last line while the switchboards window is closed: "Importuj" imports nothing
// and says that, once, never that the switchboard is empty. Put back whole, its lines are imported.
TEST_F(CircuitImportWindowTest, AListThatCannotBeReadImportsNothingAndSaysWhy)
{
    window->show();
    newSwitchboard("ANNA NOWAK", "dom", "rg");
    appendLine(window->descriptionList(), {"F1", "1", "GNIAZDA KUCHNIA", "", "Moduł", "1"});
    appendLine(window->descriptionList(), {"F2", "2", "OŚWIETLENIE", "", "Moduł", "1"});
    const QString file = window->descriptionList().filePath();
    QStringList expected{"ZASILANIE"};
    for (const OtherProgram::Unreadable& way : OtherProgram::unreadableFiles()) {
        SCOPED_TRACE(way.name);
        const QByteArray whole = OtherProgram::bytes(file).value_or(QByteArray());
        const QString said = way.make(file);
        prompts().reset();
        runImport(true);
        QCoreApplication::processEvents();
        EXPECT_EQ(prompts().messages(), QStringList{said}) << prompts().messages().join('\n').toStdString();
        EXPECT_EQ(points(), expected);

        OtherProgram::putBack(file, whole);
        runImport(true, [this] { openRow(0); });
        expected << "GNIAZDA KUCHNIA"
                 << "OŚWIETLENIE";
        EXPECT_EQ(points(), expected);
    }
}
