/*
 * Drives the shock-protection point dialog through the PointSheetTest helpers. Each test arms a
 * whenShown callback that types, picks and clicks in the shown dialog, then calls addPoint or
 * editPoint; these show the dialog and write the accepted values into a DBF sheet, which the test
 * then checks through rows(). The dialog shares the fixture's ZsRangeDialog, and the random Zs is
 * drawn from that range. Warnings are counted from the messages ScriptedPrompts has collected, so
 * a test can see how often the Zs-above-Za message appeared.
 */
#include "installation/points/ShockProtectionPointDialog.h"

#include "PointDialogSupport.h"
#include "common/rules/Money.h"
#include "installation/points/ZsRangeDialog.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSet>
#include <QToolButton>

namespace {

// The exact text the dialog shows when Zs is above Za; warnings() counts only messages equal to
// it.
const QString warning = QStringLiteral("Wartość impedancji pętli zwarcia [Zs L-N] nie może być większa od "
                                       "dopuszczalnej wartości impedancji pętli zwarcia [Za]");

class ShockProtectionPointDialogTest : public PointSheetTest
{
protected:
    void SetUp() override
    {
        PointSheetTest::SetUp();
        // Gives the dialog's random draws a fixed seed before any test opens it.
        dialog.seedRandom(7);
    }
    // Counts, among all messages collected so far, only those equal to the Zs-above-Za warning.
    int warnings() const { return int(ScriptedPrompts::current().messages().count(warning)); }

    ZsRangeDialog range;
    // Built on the range member declared just above, so range must stay declared first to exist
    // when the dialog is constructed.
    ShockProtectionPointDialog dialog{range};
    const QString newCaption = QStringLiteral("Nowy punkt [Badanie skuteczności przeciwporażeniowej]");
    const QString editCaption = QStringLiteral("Edycja punktu [Badanie skuteczności przeciwporażeniowej]");
};

// Adds the same point twice, picking the type first once and the rated current first once. Ia and
// Za appear only when both are chosen, and the two rows come out identical.
TEST_F(ShockProtectionPointDialogTest, NewPointComputesIaAndZaFromEitherPickOrder)
{
    DbfTable& table = sheet(QStringLiteral("sp.dbf"), sheetLayout(shockColumns));
    for (const bool typeFirst : {true, false}) {
        SCOPED_TRACE(typeFirst ? "type first" : "rated current first");
        whenShown(&dialog, [&] {
            activate(&dialog);
            EXPECT_EQ(dialog.windowTitle(), newCaption);
            EXPECT_EQ(dialog.tripCurrentInput()->text(), QStringLiteral("0"));
            EXPECT_EQ(dialog.zsInput()->text(), QStringLiteral("0,00"));
            EXPECT_EQ(dialog.zaInput()->text(), QStringLiteral("0,00"));
            EXPECT_TRUE(dialog.okButton()->isEnabled()); // Ia and Zs are not empty
            typeText(dialog.pointInput(), QStringLiteral("Gniazdo kuchnia"));
            if (typeFirst) {
                pick(dialog.typeInput(), QStringLiteral("B"));
                EXPECT_EQ(dialog.tripCurrentInput()->text(), QStringLiteral("0"));
                EXPECT_EQ(dialog.zaInput()->text(), QStringLiteral("0,00"));
                pick(dialog.ratedCurrentInput(), QStringLiteral("16"));
            } else {
                pick(dialog.ratedCurrentInput(), QStringLiteral("16"));
                EXPECT_EQ(dialog.tripCurrentInput()->text(), QStringLiteral("0"));
                pick(dialog.typeInput(), QStringLiteral("B"));
            }
            // Both picks made: type B gives Ia = 5 × 16 = 80, and Za = 230 / 80 = 2,875, shown
            // rounded to 2,88.
            EXPECT_EQ(dialog.tripCurrentInput()->text(), QStringLiteral("80"));
            EXPECT_EQ(dialog.zaInput()->text(), QStringLiteral("2,88"));
            pick(dialog.verdictInput(), QStringLiteral("Poztytwna"));
            dialog.accept();
        });
        // addPoint shows the dialog the callback above was armed for; the dialog was accepted, so
        // it returns true.
        ASSERT_TRUE(dialog.addPoint(table, newCaption));
    }
    // Values in column order: point, an empty breaker, type, rated current, Ia, Zs, Za, verdict.
    const QStringList expected{"Gniazdo kuchnia", "", "B", "16", "80", "0,00", "2,88", "Poztytwna"};
    EXPECT_EQ(rows(shockColumns), (QList<QStringList>{expected, expected}));
    // Zs stayed 0,00, below Za, so neither point warned.
    EXPECT_EQ(warnings(), 0);
}

// With random Zs ticked, each new entry into the Zs input draws a value from the range, and each
// draw above Za warns.
TEST_F(ShockProtectionPointDialogTest, RandomZsDrawsFromTheRangeAndWarnsAboveZa)
{
    DbfTable& table = sheet(QStringLiteral("sp_pv_ac.dbf"), sheetLayout(shockColumns));
    whenShown(&dialog, [&] {
        activate(&dialog);
        // The range button is usable only while random Zs is ticked.
        EXPECT_FALSE(dialog.rangeButton()->isEnabled());
        dialog.randomBox()->setChecked(true);
        EXPECT_TRUE(dialog.rangeButton()->isEnabled());
        // The range typed the wrong way round draws from the same range.
        range.startInput()->setText(QStringLiteral("0,92"));
        range.endInput()->setText(QStringLiteral("0,65"));
        pick(dialog.typeInput(), QStringLiteral("C"));
        pick(dialog.ratedCurrentInput(), QStringLiteral("40"));
        EXPECT_EQ(dialog.tripCurrentInput()->text(), QStringLiteral("400"));
        // Type C gives Ia = 10 × 40 = 400 and Za = 230 / 400 = 0,575, shown as 0,58, which is
        // below the whole range, so every draw warns.
        EXPECT_EQ(dialog.zaInput()->text(), QStringLiteral("0,58"));
        QStringList drawn;
        for (int i = 0; i < 6; ++i) {
            // Focusing Zs draws a value; moving focus to the point input between draws makes the
            // next click a new entry.
            clickInto(dialog.zsInput());
            drawn << dialog.zsInput()->text();
            clickInto(dialog.pointInput());
        }
        for (const QString& zs : drawn) {
            EXPECT_GE(ParseMoney(zs), ParseMoney(QStringLiteral("0,65"))) << zs.toStdString();
            EXPECT_LE(ParseMoney(zs), ParseMoney(QStringLiteral("0,92"))) << zs.toStdString();
        }
        EXPECT_GT(QSet<QString>(drawn.begin(), drawn.end()).size(), 1); // each entry draws anew
        // One warning per draw: each of the six draws lies at or above 0,65, above Za 0,58.
        EXPECT_EQ(warnings(), 6);
        // The focus that comes back after the message is no new entry.
        clickInto(dialog.zsInput());
        QWidget other;
        other.show();
        const QString shown = dialog.zsInput()->text();
        activate(&other);
        activate(&dialog);
        EXPECT_EQ(QApplication::focusWidget(), dialog.zsInput());
        EXPECT_EQ(dialog.zsInput()->text(), shown);
        EXPECT_EQ(warnings(), 7);
        dialog.accept();
    });
    ASSERT_TRUE(dialog.addPoint(table, newCaption));
    // Column 5 holds whichever Zs was drawn last, so it is compared with itself; the verdict stays
    // empty because none was picked.
    EXPECT_EQ(rows(shockColumns).value(0).mid(2),
              (QStringList{"C", "40", "400", rows(shockColumns)[0][5], "0,58", ""}));
    // Puts the range, reversed above, back to start 0,65 and end 0,92.
    range.startInput()->setText(QStringLiteral("0,65"));
    range.endInput()->setText(QStringLiteral("0,92"));
}

// Each type or rated-current pick runs the check again, which is why the same values are picked a
// second time; Zs equal to Za passes and Zs above it warns.
TEST_F(ShockProtectionPointDialogTest, WarningWhenZsAboveZaNotWhenEqual)
{
    DbfTable& table = sheet(QStringLiteral("sp.dbf"), sheetLayout(shockColumns));
    whenShown(&dialog, [&] {
        activate(&dialog);
        pick(dialog.typeInput(), QStringLiteral("B"));
        pick(dialog.ratedCurrentInput(), QStringLiteral("16"));
        // Equal to Za for B16 (2,88), so the repeated pick below finds no excess.
        dialog.zsInput()->setText(QStringLiteral("2,88"));
        pick(dialog.typeInput(), QStringLiteral("B"));
        EXPECT_EQ(warnings(), 0);
        dialog.zsInput()->setText(QStringLiteral("2,89"));
        // 2,89 is one hundredth above 2,88, enough for exactly one warning.
        pick(dialog.ratedCurrentInput(), QStringLiteral("16"));
        EXPECT_EQ(warnings(), 1);
        // A warning only: the values stay and OK confirms them.
        EXPECT_EQ(dialog.zsInput()->text(), QStringLiteral("2,89"));
        EXPECT_TRUE(dialog.okButton()->isEnabled());
        dialog.accept();
    });
    ASSERT_TRUE(dialog.addPoint(table, newCaption));
    // Both are stored as shown: the warned Zs and the Za it exceeds.
    EXPECT_EQ(rows({"_Zs", "_Za"}).value(0), (QStringList{"2,89", "2,88"}));
}

// A typed Za is kept until type and rated current are both chosen. From then on Za is computed
// from Ia, including an Ia typed by hand.
TEST_F(ShockProtectionPointDialogTest, ZaFollowsIaWhileTypeAndRatedCurrentAreChosen)
{
    DbfTable& table = sheet(QStringLiteral("sp.dbf"), sheetLayout(shockColumns));
    whenShown(&dialog, [&] {
        activate(&dialog);
        // Typed Za stands while type or rated current is missing.
        dialog.zaInput()->selectAll();
        typeText(dialog.zaInput(), QStringLiteral("5,5"));
        EXPECT_EQ(dialog.zaInput()->text(), QStringLiteral("5,5"));
        pick(dialog.typeInput(), QStringLiteral("C"));
        pick(dialog.ratedCurrentInput(), QStringLiteral("10"));
        // C10 gives Ia 100 and Za = 230 / 100 = 2,30, which replaces the typed 5,5.
        EXPECT_EQ(dialog.zaInput()->text(), QStringLiteral("2,30"));
        typeText(dialog.zaInput(), QStringLiteral("9"));
        // Once Za is computed, typing into it changes nothing.
        EXPECT_EQ(dialog.zaInput()->text(), QStringLiteral("2,30"));
        dialog.tripCurrentInput()->selectAll();
        typeText(dialog.tripCurrentInput(), QStringLiteral("30"));
        // A typed Ia of 30 gives Za = 230 / 30 = 7,666…, shown as 7,67.
        EXPECT_EQ(dialog.zaInput()->text(), QStringLiteral("7,67"));
        dialog.tripCurrentInput()->clear();
        EXPECT_EQ(dialog.tripCurrentInput()->text(), QStringLiteral("0"));
        EXPECT_EQ(dialog.tripCurrentInput()->selectedText(), QStringLiteral("0"));
        // Clearing Ia leaves a selected 0 in its place, and Za falls to 0,00.
        EXPECT_EQ(dialog.zaInput()->text(), QStringLiteral("0,00"));
        dialog.reject();
    });
    // The result is not checked, since the dialog was rejected.
    dialog.addPoint(table, newCaption);
}

// The decimal inputs, the range dialog's start included, keep only digits and one comma, so "1a.,5
// x" ends as "1,5".
TEST_F(ShockProtectionPointDialogTest, KeyFilters)
{
    DbfTable& table = sheet(QStringLiteral("sp.dbf"), sheetLayout(shockColumns));
    whenShown(&dialog, [&] {
        activate(&dialog);
        for (QLineEdit* input :
             {dialog.tripCurrentInput(), dialog.zsInput(), dialog.zaInput(), range.startInput()}) {
            input->clear();
            typeText(input, QStringLiteral("1a.,5 x"));
            EXPECT_EQ(input->text(), QStringLiteral("1,5")) << input->objectName().toStdString();
        }
        // The rated current takes digits only: a letter picks nothing.
        dialog.ratedCurrentInput()->setFocus();
        QTest::keyClicks(dialog.ratedCurrentInput(), QStringLiteral("a"));
        // Index -1: no item chosen.
        EXPECT_EQ(dialog.ratedCurrentInput()->currentIndex(), -1);
        QTest::keyClicks(dialog.ratedCurrentInput(), QStringLiteral("2"));
        // A typed 2 jumps to the first item starting with it, which is 20 in this list.
        EXPECT_EQ(dialog.ratedCurrentInput()->currentText(), QStringLiteral("20"));
        dialog.reject();
    });
    dialog.addPoint(table, newCaption);
    // Puts the range start, typed over in the loop above, back to 0,65.
    range.startInput()->setText(QStringLiteral("0,65"));
}

// Editing shows the stored row and recomputes Za from the stored Ia, but keeps the stored Zs even
// with random Zs ticked.
TEST_F(ShockProtectionPointDialogTest, EditKeepsStoredZsAndRecomputesZa)
{
    DbfTable& table = sheet(QStringLiteral("sp.dbf"), sheetLayout(shockColumns));
    appendRow(shockColumns, {"Salon", "S 303", "C", "10", "100", "0,81", "9,99", "Negatywna"});
    // Moves the table to its first row, the one editPoint loads.
    table.first();
    whenShown(&dialog, [&] {
        activate(&dialog);
        EXPECT_EQ(dialog.windowTitle(), editCaption);
        EXPECT_EQ(dialog.breakerInput()->currentText(), QStringLiteral("S 303"));
        EXPECT_EQ(dialog.zaInput()->text(), QStringLiteral("2,30")); // from the stored Ia
        dialog.randomBox()->setChecked(true);
        clickInto(dialog.zsInput());
        // Entering Zs while editing draws nothing: the stored 0,81 stays.
        EXPECT_EQ(dialog.zsInput()->text(), QStringLiteral("0,81"));
        dialog.accept();
    });
    ASSERT_TRUE(dialog.editPoint(table, editCaption));
    dialog.randomBox()->setChecked(false);
    // Only Za changed: the stored 9,99 was replaced by 2,30, computed from Ia 100.
    EXPECT_EQ(rows(shockColumns),
              (QList<QStringList>{{"Salon", "S 303", "C", "10", "100", "0,81", "2,30", "Negatywna"}}));
}

// Loads a C40 point first, then a D13 point whose type and rated current match no list item, so
// both inputs show no choice.
TEST_F(ShockProtectionPointDialogTest, StoredTypeOrCurrentOutsideTheListsForgetsThePreviousPoint)
{
    DbfTable& table = sheet(QStringLiteral("sp.dbf"), sheetLayout(shockColumns));
    appendRow(shockColumns, {"Piec", "", "C", "40", "400", "0,50", "0,58", ""});
    appendRow(shockColumns, {"Stary", "", "D", "13", "0", "0,00", "0,00", ""});
    table.first();
    // Opening and rejecting the first row leaves the dialog having shown C and 40.
    whenShown(&dialog, [&] { dialog.reject(); });
    dialog.editPoint(table, editCaption);
    table.last();
    whenShown(&dialog, [&] {
        activate(&dialog);
        EXPECT_EQ(dialog.typeInput()->currentIndex(), -1);
        EXPECT_EQ(dialog.ratedCurrentInput()->currentIndex(), -1);
        // Only the rated current picked: the type of the point before (C) must not count.
        pick(dialog.ratedCurrentInput(), QStringLiteral("16"));
        // The rated current alone gives no Ia: the C from the earlier point is not used.
        EXPECT_EQ(dialog.tripCurrentInput()->text(), QStringLiteral("0"));
        pick(dialog.typeInput(), QStringLiteral("B"));
        // Both are chosen now, and B16 gives Ia 80.
        EXPECT_EQ(dialog.tripCurrentInput()->text(), QStringLiteral("80"));
        dialog.reject();
    });
    dialog.editPoint(table, editCaption);
}

// The last-point button fills the point input with the point of the last accepted addition. Its
// tooltip names that point, or says there is none.
TEST_F(ShockProtectionPointDialogTest, LastPointButtonAndItsTooltip)
{
    DbfTable& table = sheet(QStringLiteral("sp.dbf"), sheetLayout(shockColumns));
    whenShown(&dialog, [&] {
        EXPECT_EQ(dialog.lastPointButton()->toolTip(), QStringLiteral("Ostatni badany punkt: brak"));
        dialog.pointInput()->setText(QStringLiteral("coś"));
        QTest::mouseClick(dialog.lastPointButton(), Qt::LeftButton);
        // With no last point, the click empties the input.
        EXPECT_EQ(dialog.pointInput()->text(), QString());
        typeText(dialog.pointInput(), QStringLiteral("Kuchnia"));
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    });
    // Accepting makes Kuchnia the last point.
    ASSERT_TRUE(dialog.addPoint(table, newCaption));
    whenShown(&dialog, [&] {
        typeText(dialog.pointInput(), QStringLiteral("Anulowany"));
        dialog.reject();
    });
    // A rejected dialog does not set the last point, so Anulowany is never offered.
    dialog.addPoint(table, newCaption);
    whenShown(&dialog, [&] {
        // Each new point opens with an empty point input; the last point is reached only through
        // the button.
        EXPECT_EQ(dialog.pointInput()->text(), QString());
        EXPECT_EQ(dialog.lastPointButton()->toolTip(), QStringLiteral("Ostatni badany punkt: Kuchnia"));
        QTest::mouseClick(dialog.lastPointButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.pointInput()->text(), QStringLiteral("Kuchnia"));
        dialog.reject();
    });
    dialog.addPoint(table, newCaption);
}

// The range button shows the shared range dialog, and a value typed there is kept even though the
// dialog is closed with reject.
TEST_F(ShockProtectionPointDialogTest, RangeButtonOpensTheRangeDialog)
{
    DbfTable& table = sheet(QStringLiteral("sp.dbf"), sheetLayout(shockColumns));
    bool rangeShown = false;
    whenShown(&dialog, [&] {
        dialog.randomBox()->setChecked(true);
        // Armed before the click, so it runs when the click shows the range dialog.
        whenShown(&range, [&] {
            rangeShown = true;
            EXPECT_EQ(range.windowTitle(), QStringLiteral("Ustaw zakres Zs L-N [Ω]"));
            range.endInput()->setText(QStringLiteral("1,2"));
            range.reject(); // closed without OK: the range is kept all the same
        });
        QTest::mouseClick(dialog.rangeButton(), Qt::LeftButton);
        dialog.randomBox()->setChecked(false);
        dialog.reject();
    });
    dialog.addPoint(table, newCaption);
    EXPECT_TRUE(rangeShown);
    // The range dialog is a fixture member, so its input can still be read after addPoint returns.
    EXPECT_EQ(range.endInput()->text(), QStringLiteral("1,2"));
}

} // namespace
