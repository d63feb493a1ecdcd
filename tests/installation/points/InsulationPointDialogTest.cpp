/*
 * Tests the insulation point dialog by running checks inside whenShown while addPoint or editPoint
 * shows it, then reading back the sheet rows. The dialog fills an input with a default when focus
 * enters it, which also enables OK. The defaults live on the dialog object, so the one fixture
 * dialog carries a changed default from an edit to the next add. Accepting writes the row;
 * rejecting makes both calls return false and writes nothing.
 */
#include "installation/points/InsulationPointDialog.h"

#include "PointDialogSupport.h"
#include "installation/points/InsulationDefaults.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

class InsulationPointDialogTest : public PointSheetTest
{
protected:
    InsulationPointDialog dialog;
    const QString newCaption = QStringLiteral("Nowy punkt [Badanie rezystancji obwodów]");
    const QString editCaption = QStringLiteral("Edycja punktu [Badanie rezystancji obwodów]");
};

TEST_F(InsulationPointDialogTest, NewPointFilledByTabbingThroughTheDefaults)
{
    DbfTable& table = sheet(QStringLiteral("rio.dbf"), sheetLayout(insulationColumns));
    bool okAfterFirstEntry = false;
    bool okAtStart = true;
    whenShown(&dialog, [&] {
        activate(&dialog);
        EXPECT_EQ(dialog.windowTitle(), newCaption);
        okAtStart = dialog.okButton()->isEnabled();
        EXPECT_EQ(QApplication::focusWidget(), dialog.lineInput("_point"));
        // Focus entering L1-L2 fills it with its default, the first entry, and that alone enables
        // OK.
        pressTab(); // into L1-L2
        okAfterFirstEntry = dialog.okButton()->isEnabled();
        // One tab plus these eleven reach twelve inputs after _point: ten resistances, Ra and
        // Uiso, each filled as it is entered.
        for (int i = 0; i < 11; ++i) // through the other resistances, Ra and Uiso
            pressTab();
        EXPECT_EQ(QApplication::focusWidget(), dialog.lineInput("_uiso"));
        dialog.accept();
    });
    ASSERT_TRUE(dialog.addPoint(table, newCaption));
    EXPECT_FALSE(okAtStart);
    EXPECT_TRUE(okAfterFirstEntry);
    // _point, focused at the start, gets no default, and the verdict, never entered, stays empty.
    const QStringList expected{"",     ">100", ">100", ">100", ">100", ">100", ">100",
                               ">100", ">100", ">100", ">100", "1,0",  "500",  ""};
    EXPECT_EQ(rows(insulationColumns), QList<QStringList>{expected});
}

TEST_F(InsulationPointDialogTest, EditReplacesOnlyTheEnteredInputsAndChangedDefaultsLastTheRun)
{
    DbfTable& table = sheet(QStringLiteral("rio_pv_ac.dbf"), sheetLayout(insulationColumns));
    const QStringList stored{"Kuchnia", "250", "260", "270", "280", "290", "300",
                             "310",     "320", "330", "340", "0,5", "250", "Negatywna"};
    appendRow(insulationColumns, stored);
    appendRow(insulationColumns, {"Łazienka"});
    table.first();
    whenShown(&dialog, [&] {
        activate(&dialog);
        EXPECT_EQ(dialog.windowTitle(), editCaption);
        EXPECT_EQ(dialog.lineInput("_L1N")->text(), QStringLiteral("280"));
        EXPECT_EQ(dialog.listInput("_ocena")->currentText(), QStringLiteral("Negatywna"));
        // The new resistance default takes effect on the next input entered: _L1N, at index 4,
        // goes from 280 to 1000.
        dialog.defaults()->resistanceInput()->setText(QStringLiteral("1000"));
        clickInto(dialog.lineInput("_L1N"));
        EXPECT_EQ(dialog.lineInput("_L1N")->text(), QStringLiteral("1000"));
        // Entering _ra also replaces its stored 0,5 with the Ra default 1,0; inputs never entered
        // keep their stored values.
        clickInto(dialog.lineInput("_ra"));
        dialog.accept();
    });
    ASSERT_TRUE(dialog.editPoint(table, editCaption));
    QStringList expected = stored;
    expected[4] = "1000";
    expected[11] = "1,0";
    EXPECT_EQ(rows(insulationColumns).value(0), expected);
    // editPoint changes only the row that table.first() made current; the second row keeps its
    // point.
    EXPECT_EQ(rows(insulationColumns).value(1).value(0), QStringLiteral("Łazienka"));

    // The changed default is still there at the next showing; unticked, entering changes nothing.
    whenShown(&dialog, [&] {
        activate(&dialog);
        EXPECT_EQ(dialog.defaults()->resistanceInput()->text(), QStringLiteral("1000"));
        dialog.defaults()->autoFillBox()->setChecked(false);
        clickInto(dialog.lineInput("_L1L2"));
        // With auto-fill unticked, entering an input leaves it empty and OK stays disabled.
        EXPECT_EQ(dialog.lineInput("_L1L2")->text(), QString());
        EXPECT_FALSE(dialog.okButton()->isEnabled());
        // Any entry enables OK: a chosen verdict does, and so does a typed name after the verdict
        // is set back to none, which stores an empty verdict.
        dialog.listInput("_ocena")->setCurrentIndex(0);
        EXPECT_TRUE(dialog.okButton()->isEnabled());
        dialog.listInput("_ocena")->setCurrentIndex(-1);
        typeText(dialog.lineInput("_point"), QStringLiteral("Salon"));
        EXPECT_TRUE(dialog.okButton()->isEnabled());
        dialog.accept();
    });
    ASSERT_TRUE(dialog.addPoint(table, newCaption));
    EXPECT_EQ(rows(insulationColumns).value(2),
              (QStringList{"Salon", "", "", "", "", "", "", "", "", "", "", "", "", ""}));
}

TEST_F(InsulationPointDialogTest, CancelWritesNothing)
{
    DbfTable& table = sheet(QStringLiteral("rio.dbf"), sheetLayout(insulationColumns));
    appendRow(insulationColumns, {"Kuchnia", ">100"});
    table.first();
    whenShown(&dialog, [&] {
        typeText(dialog.lineInput("_point"), QStringLiteral("Salon"));
        dialog.reject();
    });
    // Rejecting returns false from both calls, and the text put in before either rejection reaches
    // no row.
    EXPECT_FALSE(dialog.addPoint(table, newCaption));
    whenShown(&dialog, [&] {
        dialog.lineInput("_point")->setText(QStringLiteral("Salon"));
        dialog.reject();
    });
    EXPECT_FALSE(dialog.editPoint(table, editCaption));
    EXPECT_EQ(rows({"_point", "_L1L2"}), QList<QStringList>{(QStringList{"Kuchnia", ">100"})});
}

TEST_F(InsulationPointDialogTest, ReactivationDoesNotFillTheFocusedInput)
{
    DbfTable& table = sheet(QStringLiteral("rio.dbf"), sheetLayout(insulationColumns));
    whenShown(&dialog, [&] {
        activate(&dialog);
        clickInto(dialog.lineInput("_L1L2"));
        dialog.lineInput("_L1L2")->setText(QStringLiteral("250"));
        // Another window takes the focus and gives it back, as a message box does.
        QWidget other;
        other.show();
        activate(&other);
        // The dialog getting the focus back must not count as entering the focused input, or the
        // default fill could overwrite the typed 250.
        activate(&dialog);
        EXPECT_EQ(QApplication::focusWidget(), dialog.lineInput("_L1L2"));
        EXPECT_EQ(dialog.lineInput("_L1L2")->text(), QStringLiteral("250"));
        dialog.reject();
    });
    dialog.addPoint(table, newCaption);
}

} // namespace
