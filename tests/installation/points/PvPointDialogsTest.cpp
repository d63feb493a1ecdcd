/*
 * Runs the three PV point dialogs (inverter, DC insulation and DC fire switch) on a sheet table
 * made fresh in the application folder. Each test adds a row and edits it through addPoint and
 * editPoint, passing the caption to show. The modal dialog is answered in a handler set before
 * each call, and the table is then read back from the file through the fixture's rows(). The DC
 * insulation test follows its defaults panel: which inputs it fills, when a typed value is
 * replaced and how turning automatic fill off stops it.
 */
#include "PointDialogSupport.h"
#include "installation/points/DcFireSwitchDialog.h"
#include "installation/points/DcInsulationPointDialog.h"
#include "installation/points/InsulationDefaults.h"
#include "installation/points/PvInverterDialog.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

// Column orders for the rows() read-backs; the expected rows below follow them.
const QStringList inverterColumns{"_producent", "_model", "_moc", "_napiecie", "_wejscia", "_ocena"};
const QStringList dcInsulationColumns{"_point", "_PLUS_PE", "_MINUS_PE", "_ra", "_uiso", "_ocena"};
const QStringList fireSwitchColumns{"_point", "_correct", "_ocena"};

// The inverter sheet has its own widths, so it is not built with sheetLayout.
FieldList inverterLayout()
{
    return {FieldDef::text("_producent", 100), FieldDef::text("_model", 100),  FieldDef::text("_moc", 20),
            FieldDef::text("_napiecie", 20),   FieldDef::text("_wejscia", 10), FieldDef::text("_ocena", 50)};
}

using PvPointDialogsTest = PointSheetTest;

TEST_F(PvPointDialogsTest, InverterAddAndEdit)
{
    PvInverterDialog dialog;
    DbfTable& table = sheet(QStringLiteral("inw_pv.dbf"), inverterLayout());
    whenShown(&dialog, [&] {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Nowy inwerter fotowoltaiczny"));
        // OK is off on an empty form; typing a power enables it, and clearing the power disables
        // it again.
        EXPECT_FALSE(dialog.okButton()->isEnabled());
        typeText(dialog.lineInput(QStringLiteral("_moc")), QStringLiteral("5"));
        EXPECT_TRUE(dialog.okButton()->isEnabled());
        dialog.lineInput(QStringLiteral("_moc"))->clear();
        EXPECT_FALSE(dialog.okButton()->isEnabled());
        typeText(dialog.lineInput(QStringLiteral("_producent")), QStringLiteral("Słoneczna sp. z o.o."));
        // Accepted directly rather than through the button, so the row is written with only the
        // producer filled.
        dialog.accept();
    });
    // addPoint returns true once the dialog is accepted and leaves the new row current, which the
    // next check reads.
    ASSERT_TRUE(dialog.addPoint(table, QStringLiteral("Nowy inwerter fotowoltaiczny")));
    EXPECT_EQ(table.text(QStringLiteral("_producent")),
              QStringLiteral("Słoneczna sp. z o.o.")); // the new row is current

    // The second row is appended by the fixture and made current with last() so the edit opens it.
    appendRow(inverterColumns, {"Falownik", "FX-10", "10", "3x230/400", "8", "Pozytywna"});
    table.last();
    whenShown(&dialog, [&] {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edycja inwertera fotowoltaicznego"));
        // The lists show the stored texts when the row is loaded.
        EXPECT_EQ(dialog.listInput(QStringLiteral("_wejscia"))->currentText(), QStringLiteral("8"));
        EXPECT_EQ(dialog.listInput(QStringLiteral("_napiecie"))->currentText(), QStringLiteral("3x230/400"));
        dialog.accept();
    });
    ASSERT_TRUE(dialog.editPoint(table, QStringLiteral("Edycja inwertera fotowoltaicznego")));
    // Accepting the edit without changes leaves the second row as stored, and the first keeps its
    // empty columns.
    EXPECT_EQ(rows(inverterColumns),
              (QList<QStringList>{{"Słoneczna sp. z o.o.", "", "", "", "", ""},
                                  {"Falownik", "FX-10", "10", "3x230/400", "8", "Pozytywna"}}));
}

TEST_F(PvPointDialogsTest, DcInsulationDefaultsFillEnteredInputs)
{
    DcInsulationPointDialog dialog;
    DbfTable& table = sheet(QStringLiteral("rio_pv_dc.dbf"), sheetLayout(dcInsulationColumns));
    QLineEdit* plus = dialog.lineInput(QStringLiteral("_PLUS_PE"));
    whenShown(&dialog, [&] {
        // The window is activated so that Tab and clicks move the focus and the inputs notice
        // being entered.
        activate(&dialog);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Badanie rezystancji izolacji obwodów DC"));
        EXPECT_EQ(dialog.defaults()->title(), QStringLiteral("Wartości domyślne"));
        // Each of the four Tabs enters the next input, which takes its default on entry; that
        // alone enables OK.
        for (int i = 0; i < 4; ++i)
            pressTab();
        EXPECT_TRUE(dialog.okButton()->isEnabled());
        // A typed value is lost when the input is left and entered again.
        clickInto(plus);
        plus->selectAll();
        typeText(plus, QStringLiteral("250"));
        pressTab();
        // Backtab enters `plus` again, and the entry replaces the typed "250" with the default.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        EXPECT_EQ(plus->text(), QStringLiteral(">100"));
        // A typed Ra becomes the default of the following circuits.
        dialog.defaults()->raInput()->setEditText(QStringLiteral("2,0"));
        dialog.accept();
    });
    ASSERT_TRUE(dialog.addPoint(table, QStringLiteral("Badanie rezystancji izolacji obwodów DC")));
    // Only the inputs that were entered got defaults: _point and _ocena stay empty.
    EXPECT_EQ(rows(dcInsulationColumns), (QList<QStringList>{{"", ">100", ">100", "1,0", "1000", ""}}));

    // The same dialog, and with it the same `plus` pointer, is reused for the edit.
    table.first();
    whenShown(&dialog, [&] {
        activate(&dialog);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Badanie rezystancji obwodów DC [Edycja]"));
        EXPECT_EQ(plus->text(), QStringLiteral(">100"));
        clickInto(dialog.lineInput(QStringLiteral("_ra")));
        // Entering _ra now takes the new default "2,0".
        EXPECT_EQ(dialog.lineInput(QStringLiteral("_ra"))->text(), QStringLiteral("2,0"));
        dialog.defaults()->resistanceInput()->clear();
        clickInto(plus);
        // With the resistance default cleared, entering the input empties it.
        EXPECT_EQ(plus->text(), QString());
        dialog.defaults()->autoFillBox()->setChecked(false);
        clickInto(dialog.lineInput(QStringLiteral("_uiso")));
        // With automatic fill off, entering keeps the stored "1000".
        EXPECT_EQ(dialog.lineInput(QStringLiteral("_uiso"))->text(), QStringLiteral("1000"));
        dialog.accept();
    });
    ASSERT_TRUE(dialog.editPoint(table, QStringLiteral("Badanie rezystancji obwodów DC [Edycja]")));
    // The row keeps the emptied _PLUS_PE, the untouched _MINUS_PE and the new _ra.
    EXPECT_EQ(rows(dcInsulationColumns), (QList<QStringList>{{"", "", ">100", "2,0", "1000", ""}}));
}

TEST_F(PvPointDialogsTest, FireSwitchChoicesAreIndependent)
{
    DcFireSwitchDialog dialog;
    DbfTable& table =
        sheet(QStringLiteral("ppoz_pv_dc.dbf"),
              {FieldDef::text("_point", 100), FieldDef::text("_correct", 50), FieldDef::text("_ocena", 50)});
    whenShown(&dialog, [&] {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Wyłącznik P.Poż. DC"));
        // OK waits for a choice; picking an item enables it.
        EXPECT_FALSE(dialog.okButton()->isEnabled());
        pick(dialog.listInput(QStringLiteral("_correct")), QStringLiteral("Nie rozłączył"));
        EXPECT_TRUE(dialog.okButton()->isEnabled());
        dialog.accept();
    });
    ASSERT_TRUE(dialog.addPoint(table, QStringLiteral("Wyłącznik P.Poż. DC")));
    whenShown(&dialog, [&] {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Wyłącznik P.Poż. DC [Edycja]"));
        // Only the verdict is picked in this edit, so the stored _correct value must survive.
        pick(dialog.listInput(QStringLiteral("_ocena")), QStringLiteral("Sprawny"));
        dialog.accept();
    });
    ASSERT_TRUE(dialog.editPoint(table, QStringLiteral("Wyłącznik P.Poż. DC [Edycja]")));
    // A third edit accepted with no change must keep both choices.
    whenShown(&dialog, [&] { dialog.accept(); });
    ASSERT_TRUE(dialog.editPoint(table, QStringLiteral("Wyłącznik P.Poż. DC [Edycja]")));
    EXPECT_EQ(rows(fireSwitchColumns), (QList<QStringList>{{"", "Nie rozłączył", "Sprawny"}}));
}

} // namespace
