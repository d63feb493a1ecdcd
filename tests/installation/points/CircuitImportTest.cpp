/*
 * Tests the import of a switchboard's description lines into a measurement sheet: each line's text
 * becomes a new point appended after the sheet's own rows, with no verdict. The result tells a
 * missing or unopened switchboard, an empty one and a success apart, while a sheet that cannot be
 * written throws AppError. The fixture opens an empty description table and a sheet that already
 * holds one point.
 */
#include "installation/points/rules/CircuitImport.h"

#include "installation/switchboards/SwitchboardTestSupport.h"
#include "store/AppError.h"
#include "support/AppFolderFixture.h"

namespace {

class CircuitImportTest : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        DbfTable::create(appDir(), QStringLiteral("TE1-2026.dbf"), TableLayouts::moduleDescriptions());
        DbfTable::create(
            appDir(), QStringLiteral("rio.dbf"),
            {FieldDef::text(QStringLiteral("_point"), 100), FieldDef::text(QStringLiteral("_ocena"), 20)});
        description.open(appDir(), QStringLiteral("TE1-2026.dbf"));
        sheet.open(appDir(), QStringLiteral("rio.dbf"));
        sheet.writeRow(DbfTable::RowChange::Append,
                       [&] { sheet.setText(QStringLiteral("_point"), "KUCHNIA"); });
    }

    DbfTable description;
    DbfTable sheet;
};

} // namespace

TEST_F(CircuitImportTest, EveryDescriptionBecomesAPointAfterTheSheetsRows)
{
    appendLine(description, {"F1", "1", "GNIAZDA SALON", "", "Moduł", "1"});
    appendLine(description, {"Z1", "", "", "", "ZUG", ""}); // an empty text gives a point without a name
    appendLine(description, {"F2", "2", "OŚWIETLENIE", "", "Moduł", "2"});

    int imported = 0;
    EXPECT_EQ(ImportSwitchboardCircuits(&description, sheet, &imported), CircuitImportResult::Imported);
    EXPECT_EQ(imported, 3);
    // The count pointer may be left out; a second import appends the same three points again, so 1
    // + 3 + 3 gives seven rows.
    EXPECT_EQ(ImportSwitchboardCircuits(&description, sheet), CircuitImportResult::Imported); // twice: twice
    EXPECT_EQ(columnOf(sheet, "_point"), QStringList({"KUCHNIA", "GNIAZDA SALON", "", "OŚWIETLENIE",
                                                      "GNIAZDA SALON", "", "OŚWIETLENIE"}));
    EXPECT_EQ(columnOf(sheet, "_ocena"), QStringList(7, QString())); // no measurement, no verdict
}

TEST_F(CircuitImportTest, NoSwitchboardAnEmptyOneAndAWriteErrorAreToldApart)
{
    EXPECT_EQ(ImportSwitchboardCircuits(nullptr, sheet), CircuitImportResult::NoSwitchboard);
    EXPECT_EQ(ImportSwitchboardCircuits(&description, sheet), CircuitImportResult::Empty);
    // A never-opened table counts as no switchboard, the same as a null pointer, and none of the
    // three calls writes a row.
    DbfTable closed;
    EXPECT_EQ(ImportSwitchboardCircuits(&closed, sheet), CircuitImportResult::NoSwitchboard);
    EXPECT_EQ(columnOf(sheet, "_point"), QStringList{"KUCHNIA"});

    // A sheet that cannot be written is the real error, not "no switchboard".
    appendLine(description, {"F1", "1", "GNIAZDA", "", "Moduł", "1"});
    // With a line to import, the closed sheet makes the call throw rather than return
    // NoSwitchboard.
    sheet.close();
    EXPECT_THROW(ImportSwitchboardCircuits(&description, sheet), AppError);
}
