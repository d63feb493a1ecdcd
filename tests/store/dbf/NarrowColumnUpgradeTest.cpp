/*
 * Checks that a schema upgrade widens invoice-header columns that an older file stored narrower.
 * The row's values survive, the temporary copy is removed, and a table already at or above the
 * layout's widths is not rewritten. The helpers copy a layout with chosen widths changed and read
 * a column's width by name.
 */
#include "store/DbfTable.h"
#include "store/SchemaUpgrade.h"
#include "store/TableLayouts.h"
#include "support/AppFolderFixture.h"

#include <QFileInfo>

namespace {

class NarrowColumnUpgradeTest : public AppFolderFixture
{
};

// Works on its by-value copy; a name not in the layout changes nothing, and a name given twice
// ends with its later width.
FieldList withWidths(FieldList layout, const QList<QPair<QString, int>>& widths)
{
    for (FieldDef& field : layout)
        for (const auto& w : widths)
            if (field.name == w.first)
                field.width = w.second;
    return layout;
}

int widthOf(const DbfTable& table, const QString& name)
{
    return table.fields().at(table.fieldIndex(name)).width;
}

} // namespace

TEST_F(NarrowColumnUpgradeTest, InvoiceHeadersWithShortNumberAndAddressColumnsAreWidened)
{
    const FieldList old = withWidths(TableLayouts::invoiceHeaders(), {{"_no_fakt", 12}, {"_email", 40}});
    DbfTable::create(appDir(), "faktury_m.dbf", old);
    DbfTable table;
    table.open(appDir(), "faktury_m.dbf");
    table.writeRow(DbfTable::RowChange::Append, [&] {
        table.setText("_no_fakt", "FV7/3/2025");
        table.setText("_naz_klien", "KOWALSKI");
        table.setText("_email", "biuro@example.pl");
    });

    SchemaUpgrade(table, 21, "convert_faktury_m_tmp.dbf", TableLayouts::invoiceHeaders());
    EXPECT_EQ(widthOf(table, "_no_fakt"), 20);
    EXPECT_EQ(widthOf(table, "_email"), 50);
    ASSERT_EQ(table.recordCount(), 1);
    table.first();
    EXPECT_EQ(table.text("_no_fakt"), "FV7/3/2025");
    EXPECT_EQ(table.text("_naz_klien"), "KOWALSKI");
    EXPECT_EQ(table.text("_email"), "biuro@example.pl");
    // The new number has 13 characters, one more than the old width of 12, so reading it back
    // after reopening shows the file now holds the 20-wide column.
    table.writeRow(DbfTable::RowChange::Edit, [&] { table.setText("_no_fakt", "FPV10/10/2025"); });
    table.close();
    table.open(appDir(), "faktury_m.dbf");
    EXPECT_EQ(table.text("_no_fakt"), "FPV10/10/2025");
    EXPECT_FALSE(QFileInfo::exists(path("convert_faktury_m_tmp.dbf")));

    // A table already in the layout, or wider, is left as it is.
    const QDateTime written = QFileInfo(path("faktury_m.dbf")).lastModified();
    // Neither rerun may touch the file's time: one repeats the layout, the other asks 30 for a
    // column that is now 50, and it stays 50.
    SchemaUpgrade(table, 21, "convert_faktury_m_tmp.dbf", TableLayouts::invoiceHeaders());
    SchemaUpgrade(table, 21, "convert_faktury_m_tmp.dbf",
                  withWidths(TableLayouts::invoiceHeaders(), {{"_email", 30}}));
    EXPECT_EQ(QFileInfo(path("faktury_m.dbf")).lastModified(), written);
    EXPECT_EQ(widthOf(table, "_email"), 50);
}
