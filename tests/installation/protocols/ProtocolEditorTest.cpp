/*
 * Checks the house and PV protocol editors built by ProtocolWindowsFixture. It covers when OK is
 * enabled, how header inputs filter typing, how the fill and instrument buttons read program
 * settings, how inspection results and date inputs behave, and how tabs are laid out and reached.
 * Each test starts both editors from their kind's defaults, with program settings forgotten before
 * and after it. As a result, settings stored through saveSettings are seen only within the test
 * that stores them. Most checks run the same steps on both editors through editors().
 */
#include "ProtocolTestSupport.h"
#include "common/DateInput.h"
#include "store/ProgramSettings.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QWheelEvent>

namespace {

class ProtocolEditorTest : public ProtocolWindowsFixture
{
protected:
    void SetUp() override
    {
        ProtocolWindowsFixture::SetUp();
        // Called again on tear-down, so settings stored in one test do not reach the next.
        ProgramSettings::forgetCurrent();
        house->load(ProtocolRecord::house().defaults());
        pv->load(ProtocolRecord::pv().defaults());
    }
    void TearDown() override
    {
        ProgramSettings::forgetCurrent();
        ProtocolWindowsFixture::TearDown();
    }
    // Reads the current settings, lets the caller change the copy and stores it, so later button
    // clicks read the changed values.
    static void saveSettings(const std::function<void(ProgramSettings&)>& change)
    {
        ProgramSettings s = ProgramSettings::current();
        change(s);
        ProgramSettings::store(s);
    }
    // Both editors in one list, house first, for the checks that run on each.
    QList<ProtocolEditor*> editors() const { return {house.get(), pv.get()}; }
};

} // namespace

// OK is enabled by any header text up to Instruments holding text, even one blank. The network
// row, sheet ticks and PV inspections never enable it.
TEST_F(ProtocolEditorTest, OkFollowsTheFourteenHeaderTextsOnly)
{
    for (ProtocolEditor* e : editors()) {
        SCOPED_TRACE(e->objectName().toStdString());
        EXPECT_FALSE(e->okButton()->isEnabled()); // defaults: only the network row holds text
        for (int i = 0; i < headerTextCount; ++i) {
            const auto t = HeaderText(i);
            QLineEdit* input = e->textInput(t);
            SCOPED_TRACE(i);
            typeText(input, " "); // one blank counts; the key filters drop it on the network row
            // Only texts up to Instruments count; a blank on a network-row input leaves OK off.
            EXPECT_EQ(e->okButton()->isEnabled(), t <= HeaderText::Instruments);
            // Restoring the default leaves OK off again before the next input is tried.
            input->setText(ProtocolRecord::house().defaults().text(t));
            EXPECT_FALSE(e->okButton()->isEnabled());
        }
        // Ticks never enable it.
        for (const ProtocolSheet& sheet : e->record().sheets())
            e->sheetTick(sheet.kind)->setChecked(true);
        EXPECT_FALSE(e->okButton()->isEnabled());
    }
    for (int i = 0; i < inspectionCount; ++i) {
        pv->inspectionTick(i)->setChecked(true);
        pv->inspectionResult(i)->setCurrentIndex(1);
    }
    // Every inspection ticked with a result still leaves OK off.
    EXPECT_FALSE(pv->okButton()->isEnabled());
    // Emptying the last filled input disables it again.
    typeText(house->textInput(HeaderText::Weather), "s");
    EXPECT_TRUE(house->okButton()->isEnabled());
    QTest::keyClick(house->textInput(HeaderText::Weather), Qt::Key_Backspace);
    // Backspace removes the one letter, leaving no counted text.
    EXPECT_FALSE(house->okButton()->isEnabled());
}

// The house editor filters the network-row inputs while typing; the PV editor keeps the same keys
// unchanged.
TEST_F(ProtocolEditorTest, NetworkRowFiltersTypingInTheHouseEditorOnly)
{
    const struct
    {
        HeaderText input;
        const char* typed;
        const char* house;
        const char* pv;
    } cases[] = {
        {HeaderText::NetworkSystem, "tn-c", "TN-C", "tn-c"},
        {HeaderText::NominalVoltage, "3x230/400V", "3x230/400V", "3x230/400V"},
        {HeaderText::Frequency, "5x/,0", "50", "5x/,0"},
        {HeaderText::AllowedVoltage, "2a5", "25", "2a5"},
        {HeaderText::DisconnectTime, "0,4.", "0,4", "0,4."},
    };
    // From the cases: in the house editor the network system becomes upper case, frequency and
    // allowed voltage keep digits only, the disconnect time drops its trailing dot, and the
    // voltage text stays as typed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        for (ProtocolEditor* e : editors()) {
            // Cleared first, since the inputs start with the default texts.
            e->textInput(c.input)->clear();
            typeText(e->textInput(c.input), QString::fromLatin1(c.typed));
        }
        EXPECT_EQ(house->textInput(c.input)->text(), QString::fromLatin1(c.house));
        EXPECT_EQ(pv->textInput(c.input)->text(), QString::fromLatin1(c.pv));
    }
}

// The contractor and place buttons read the settings when clicked, so a change stored between two
// clicks shows in the second.
TEST_F(ProtocolEditorTest, FillButtonsTakeTheSettingsOfTheMoment)
{
    for (ProtocolEditor* e : editors()) {
        SCOPED_TRACE(e->objectName().toStdString());
        // All company texts empty: the address is one blank, which counts for "OK".
        e->contractorButton()->click();
        // With empty street and house number, the address is their join by one blank, a text that
        // enables OK.
        EXPECT_EQ(e->textInput(HeaderText::Address)->text(), " ");
        EXPECT_EQ(e->textInput(HeaderText::CompanyName)->text(), "");
        EXPECT_TRUE(e->okButton()->isEnabled());
    }
    saveSettings([](ProgramSettings& s) {
        s.company.name = "Elektro Sp. z o.o.";
        s.company.street = "Długa";
        s.company.houseNumber = "12";
        s.company.postcode = "00-950";
        s.company.postTown = "Warszawa";
        s.company.taxNumber = "123-456-32-18";
    });
    for (ProtocolEditor* e : editors()) {
        SCOPED_TRACE(e->objectName().toStdString());
        e->contractorButton()->click();
        e->placeButton()->click();
        EXPECT_EQ(e->textInput(HeaderText::CompanyName)->text(), "Elektro Sp. z o.o.");
        // The address is the street and house number joined by a blank.
        EXPECT_EQ(e->textInput(HeaderText::Address)->text(), "Długa 12");
        EXPECT_EQ(e->textInput(HeaderText::Postcode)->text(), "00-950");
        EXPECT_EQ(e->textInput(HeaderText::PostTown)->text(), "Warszawa");
        EXPECT_EQ(e->textInput(HeaderText::Nip)->text(), "123-456-32-18");
        // The place input receives the street text.
        EXPECT_EQ(e->textInput(HeaderText::Place)->text(), "Długa");
    }
}

// The chooser lists the settings' instrument lines. The ticked ones are joined with a comma and a
// blank in list order, not in the order they were clicked.
TEST_F(ProtocolEditorTest, InstrumentsChooserJoinsTheTickedLinesInOrder)
{
    saveSettings([](ProgramSettings& s) {
        // Index 1 is empty and index 3 a single blank, to show how each is offered and joined.
        s.instruments = {"MPI-530 nr 1", "", "MRU-200 nr 3", " ", "PAT-86 nr 5"};
    });
    const struct
    {
        QList<int> ticked; // 0-based lines; -1: close with "Anuluj"
        const char* result;
    } cases[] = {
        {{0, 2, 4}, "MPI-530 nr 1, MRU-200 nr 3, PAT-86 nr 5"},
        {{4, 0}, "MPI-530 nr 1, PAT-86 nr 5"},
        {{4}, "PAT-86 nr 5"},
        {{3}, " "},
        {{-1}, " "}, // "Anuluj" leaves the input as it was
        {{0, 3}, "MPI-530 nr 1,  "},
        {{}, ""},
    };
    // The cases run in order and share each editor's input: the cancel case expects the single
    // blank left by the case before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        for (ProtocolEditor* e : editors()) {
            // Armed before the click on the instruments button, which shows the chooser.
            whenShown(chooser.get(), [&] {
                // Every run starts unticked, "Brak" on the empty line.
                for (int line = 0; line < 5; ++line)
                    EXPECT_FALSE(chooser->box(line)->isChecked());
                // The empty line shows as Brak and cannot be ticked, while the blank line can.
                EXPECT_EQ(chooser->box(1)->text(), "Brak");
                EXPECT_FALSE(chooser->box(1)->isEnabled());
                EXPECT_TRUE(chooser->box(3)->isEnabled());
                EXPECT_EQ(chooser->box(2)->text(), "MRU-200 nr 3");
                // Ticks a box before cancelling, to show that cancel ignores ticks as well as
                // leaving the input alone.
                if (c.ticked == QList<int>{-1}) {
                    chooser->box(0)->setChecked(true);
                    chooser->cancelButton()->click();
                    return;
                }
                for (int line : c.ticked)
                    chooser->box(line)->click();
                chooser->okButton()->click();
            });
            e->instrumentsButton()->click();
            // {0, 3} gives the first line, the separator and the blank, hence two blanks at the
            // end; no ticks give an empty text.
            EXPECT_EQ(e->textInput(HeaderText::Instruments)->text(), QString::fromLatin1(c.result));
        }
    }
    // The empty choice leaves no counted text, so "OK" is disabled again.
    EXPECT_FALSE(house->okButton()->isEnabled());
}

// A result box is usable only while its inspection is ticked. Unticking disables it but keeps its
// choice, and header() reports the tick and the result separately.
TEST_F(ProtocolEditorTest, PvInspectionResultFollowsItsTickAndKeepsItsChoice)
{
    QComboBox* result = pv->inspectionResult(0);
    EXPECT_FALSE(result->isEnabled());
    EXPECT_EQ(result->currentIndex(), -1);
    EXPECT_EQ(result->toolTip(), "Wynik kontroli");
    pv->inspectionTick(0)->click();
    EXPECT_TRUE(result->isEnabled());
    result->setCurrentIndex(1);
    EXPECT_EQ(result->currentText(), "Negatywny");
    pv->inspectionTick(0)->click();
    EXPECT_FALSE(result->isEnabled());
    EXPECT_EQ(result->currentText(), "Negatywny");
    // The inverters sheet is unticked, so its tab is hidden.
    EXPECT_FALSE(pv->isSheetTabVisible(SheetKind::PvInverters));
    const ProtocolHeader header = pv->header();
    EXPECT_FALSE(header.inspections[0]);
    // The kept choice is still stored, though the item is not ticked.
    EXPECT_EQ(header.results[0], 1);

    // Loading a header: each result enabled exactly when its item is ticked.
    ProtocolHeader loaded = ProtocolRecord::pv().defaults();
    // Item 2 is ticked with result -1, no choice; it loads as such.
    loaded.inspections = {true, false, true, false, false, false};
    loaded.results = {0, 1, -1, 0, -1, 1};
    // The first PV sheet is the inverters sheet, so ticking it shows that tab.
    loaded.sheets[0] = true;
    pv->load(loaded);
    for (int i = 0; i < inspectionCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pv->inspectionResult(i)->isEnabled(), loaded.inspections[size_t(i)]);
        EXPECT_EQ(pv->inspectionResult(i)->currentIndex(), loaded.results[size_t(i)]);
    }
    EXPECT_TRUE(pv->isSheetTabVisible(SheetKind::PvInverters));
    // header() gives back exactly what was loaded.
    EXPECT_EQ(pv->header(), loaded);
}

// A date input takes a calendar pick or free text. Return turns a valid day.month.year into
// two-digit day and month and leaves any other text as typed.
TEST_F(ProtocolEditorTest, DateInputsTakeTheCalendarAndFreeText)
{
    auto* date = qobject_cast<DateInput*>(house->textInput(HeaderText::Date));
    ASSERT_NE(date, nullptr);
    date->showCalendar();
    ASSERT_NE(date->calendar(), nullptr);
    date->pickDate(QDate(2026, 3, 9));
    // Calendar picks are written as dd.MM.yyyy.
    EXPECT_EQ(date->text(), "09.03.2026");
    EXPECT_TRUE(house->okButton()->isEnabled());
    // 31.02.2026 is no real date, so it stays as typed, like the plain word.
    for (const auto& [typed, shown] : {std::pair{"1.2.2026", "01.02.2026"}, std::pair{"wkrótce", "wkrótce"},
                                       std::pair{"31.02.2026", "31.02.2026"}}) {
        date->clear();
        typeText(date, QString::fromUtf8(typed));
        QTest::keyClick(date, Qt::Key_Return);
        EXPECT_EQ(date->text(), QString::fromUtf8(shown));
    }
    // The header takes the input's text, which is the last text typed.
    EXPECT_EQ(house->header().text(HeaderText::Date), "31.02.2026");
}

// Every control of every tab lies inside the window, and the window fits a 1366 × 768 screen.
// With TARNIVO_SCREENSHOT_DIR set, each tab is also saved there as a PNG to look at.
TEST_F(ProtocolEditorTest, EveryControlLiesInsideTheWindow)
{
    // An empty or unset variable means no screenshots are saved.
    const QString shots = qEnvironmentVariable("TARNIVO_SCREENSHOT_DIR");
    for (ProtocolEditor* e : editors()) {
        SCOPED_TRACE(e->objectName().toStdString());
        for (const ProtocolSheet& sheet : e->record().sheets())
            e->sheetTick(sheet.kind)->setChecked(true);
        e->show();
        // Gives the shown window time to lay out before its geometry is read.
        QTest::qWait(50);
        EXPECT_LE(e->frameGeometry().width(), 1366);
        EXPECT_LE(e->frameGeometry().height(), 768 - 40); // a task bar below
        // Every tab of the page control shows whole, with no scroll arrows.
        QTabBar* tabs = e->pages()->tabBar();
        for (int tab = 0; tab < tabs->count(); ++tab) {
            // Tab rectangles are in tab-bar coordinates; mapping the top-left corner to the editor
            // lets them be compared with the editor's own rect.
            const QRect r(tabs->mapTo(e, tabs->tabRect(tab).topLeft()), tabs->tabRect(tab).size());
            EXPECT_TRUE(e->rect().contains(r)) << tabs->tabText(tab).toStdString();
        }
        for (int tab = 0; tab < e->pages()->count(); ++tab) {
            e->pages()->setCurrentIndex(tab);
            QTest::qWait(20);
            const QRect inside = e->rect();
            for (QWidget* w : e->pages()->currentWidget()->findChildren<QWidget*>()) {
                // Hidden controls are skipped, and so are child windows, which are placed on their
                // own rather than inside the editor.
                if (!w->isVisible() || w->isWindow())
                    continue;
                const QRect r(w->mapTo(e, QPoint(0, 0)), w->size());
                EXPECT_TRUE(inside.contains(r))
                    << tab << " " << w->metaObject()->className() << " " << w->objectName().toStdString();
                // Labels and buttons show their whole caption.
                const auto* label = qobject_cast<QLabel*>(w);
                const auto* button = qobject_cast<QAbstractButton*>(w);
                if ((label && !label->text().isEmpty()) || (button && !button->text().isEmpty())) {
                    // A width below the minimum size hint means the caption is cut.
                    EXPECT_GE(w->width(), w->minimumSizeHint().width())
                        << (label ? label->text() : button->text()).toStdString();
                }
            }
            if (!shots.isEmpty())
                e->grab().save(QStringLiteral("%1/%2-%3.png").arg(shots, e->objectName()).arg(tab));
        }
        e->hide();
    }
    // The chooser and the register are shot only when screenshots were asked for.
    if (!shots.isEmpty()) {
        chooser->prepare();
        chooser->show();
        reg->show();
        QTest::qWait(50);
        chooser->grab().save(shots + QStringLiteral("/instrumentChooser.png"));
        reg->grab().save(shots + QStringLiteral("/protocolRegister.png"));
    }
}

// Ctrl+Tab, Ctrl+Shift+Tab, the tab bar's arrows, the mouse wheel over it and a screen reader's press
// reach the shown tabs only: the page of a test not made cannot be opened, so no row is added to a
// sheet the printout leaves out.
TEST_F(ProtocolEditorTest, CtrlTabSkipsThePagesOfTestsNotMade)
{
    // Ticks only the second sheet, so the reachable tabs are the first two pages and that sheet's
    // page.
    for (ProtocolEditor* e : editors()) {
        SCOPED_TRACE(e->record().kind() == ProtocolKind::House ? "house" : "pv");
        const ProtocolSheet& made = e->record().sheets().at(1);
        e->sheetTick(made.kind)->setChecked(true);
        e->show();
        QTabWidget* pages = e->pages();
        // Indexes of the reachable tabs; every other sheet page stays hidden.
        const QList<int> shown = {0, 1, pages->indexOf(e->sheetList(made.kind))};
        const Qt::KeyboardModifiers forward = Qt::ControlModifier;
        for (const Qt::KeyboardModifiers keys : {forward, forward | Qt::ShiftModifier}) {
            pages->setCurrentIndex(0);
            QList<int> visited;
            // As many presses as there are pages, hidden ones included, so a stop on any hidden
            // page would show up.
            for (int i = 0; i < pages->count(); ++i) {
                QTest::keyClick(pages->currentWidget(), Qt::Key_Tab, keys);
                visited << pages->currentIndex();
            }
            for (const int index : visited)
                EXPECT_TRUE(shown.contains(index)) << index << " " << pages->tabText(index).toStdString();
            // The ticked sheet's page must be reached in each direction, not just avoided.
            EXPECT_TRUE(visited.contains(shown.at(2)));
        }
        // The arrows on the tab bar pass over them as well.
        pages->setCurrentIndex(1);
        QTest::keyClick(pages->tabBar(), Qt::Key_Right);
        // Right from page 1 skips the hidden pages to the ticked sheet's page.
        EXPECT_EQ(pages->currentIndex(), shown.at(2));
        QTest::keyClick(pages->tabBar(), Qt::Key_Left);
        EXPECT_EQ(pages->currentIndex(), 1);
        // A notch of the wheel down steps to the next shown tab, up to the one before; the ends stay.
        QTabBar* bar = pages->tabBar();
        const auto wheel = [&](int delta) {
            // The wheel event is sent at the centre of tab 1.
            const QPointF at = bar->tabRect(1).center();
            QWheelEvent event(at, bar->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(bar, &event);
            return pages->currentIndex();
        };
        // A negative delta, one notch down, moves to the next reachable tab; a second notch stays
        // on the last.
        EXPECT_EQ(wheel(-120), shown.at(2));
        EXPECT_EQ(wheel(-120), shown.at(2));
        EXPECT_EQ(wheel(120), 1);
        // A positive delta moves back, and at tab 0 it stays.
        EXPECT_EQ(wheel(120), 0);
        EXPECT_EQ(wheel(120), 0);
        // A screen reader's press on a hidden tab opens nothing.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(bar);
        ASSERT_NE(face, nullptr);
        for (int i = 0; i < face->childCount(); ++i) {
            QAccessibleInterface* tab = face->child(i);
            // Children without an action interface cannot be pressed and are skipped.
            if (!tab || !tab->actionInterface())
                continue;
            tab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            // Whichever tab was pressed, the current page is still a reachable one.
            EXPECT_TRUE(shown.contains(pages->currentIndex()))
                << pages->tabText(pages->currentIndex()).toStdString();
        }
        e->hide();
    }
}
