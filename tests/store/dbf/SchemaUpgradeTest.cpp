/*
 * Tests how a schema upgrade brings an open table to the current layout. Missing columns are added
 * empty, over-long text is cut, blobs and the memo file carry over, deleted rows are dropped, and
 * the table ends open under its own name. Tables with enough columns are left byte for byte as
 * they were. A failure before the swap leaves the old table open and unchanged. The fixture builds
 * each old table in a datafile subfolder and fills every non-memo cell from the row's key, so each
 * cell can be checked afterwards.
 */
#include "store/SchemaUpgrade.h"

#include "DbfTestTable.h"
#include "store/AppError.h"
#include "store/TableLayouts.h"

#include <QDir>

namespace {

// Removes every field with that name from the copy; a name that is not present leaves the list as
// it was.
FieldList without(FieldList fields, const QString& name)
{
    fields.removeIf([&](const FieldDef& f) { return f.name == name; });
    return fields;
}

// The file keeps name, type and width; whether an M column holds text or bytes is the caller's.
QStringList columns(const FieldList& fields)
{
    QStringList result;
    for (const FieldDef& f : fields)
        result.append(QStringLiteral("%1 %2 %3").arg(f.name).arg(f.typeChar()).arg(f.width));
    return result;
}

} // namespace

class SchemaUpgradeTest : public DbfTestTable
{
protected:
    QString folder() const { return path(QStringLiteral("datafile")); }

    // Makes an old table in datafile/ with one row per key, the first column holding the key.
    void makeOldTable(const QString& fileName, const FieldList& fields, const QStringList& keys,
                      const QStringList& deleted = {})
    {
        // The table is created inside this subfolder, so the folder must exist first; mkpath also
        // succeeds when it already does.
        QDir().mkpath(folder());
        DbfTable::create(folder(), fileName, fields);
        DbfTable table;
        table.open(folder(), fileName);
        for (const QString& key : keys) {
            table.append();
            // Every non-memo column gets the key, a slash and the column name, so key "C" in
            // column _nip holds "C/_nip"; memo columns are left unset.
            for (int i = 0; i < fields.size(); ++i)
                if (!fields.at(i).isMemo())
                    table.setText(i, key + QLatin1Char('/') + fields.at(i).name);
            // Only a layout with _graphic gets a blob: three fixed bytes followed by the key in
            // UTF-8, so its exact bytes can be compared after the upgrade.
            if (table.hasField(QStringLiteral("_graphic")))
                table.setBlob(QStringLiteral("_graphic"), QByteArray("\x00\x1A\xFF", 3) + key.toUtf8());
            table.post();
        }
        for (const QString& key : deleted) {
            // A row to delete is found by its first column, which holds the key followed by a
            // slash and the column's name.
            ASSERT_TRUE(table.locate(fields.at(0).name, key + QLatin1Char('/') + fields.at(0).name));
            table.remove();
        }
    }

    QStringList filesInFolder() const { return QDir(folder()).entryList(QDir::Files, QDir::Name); }
};

TEST_F(SchemaUpgradeTest, MaterialsWithoutPictureGainTheColumnAndAMemoFile)
{
    const FieldList layout = TableLayouts::materials();
    // Four rows with B deleted and no _graphic column, so the upgrade must add one column and a
    // memo file and carry over three rows.
    makeOldTable(QStringLiteral("materiały.dbf"), without(layout, QStringLiteral("_graphic")),
                 {"A", "B", "C", "D"}, {"B"});
    // Leftovers of an earlier failed attempt are replaced, not read.
    writeBytes(path(QStringLiteral("datafile/convert_tmp.dbf")), "garbage");
    writeBytes(path(QStringLiteral("datafile/convert_tmp.dbt")), "garbage");

    DbfTable table;
    table.open(folder(), QStringLiteral("materiały.dbf"));
    table.last();
    ASSERT_EQ(table.fieldCount(), 14);
    SchemaUpgrade(table, 15, QStringLiteral("convert_tmp.dbf"), layout);

    ASSERT_TRUE(table.isOpen());
    EXPECT_EQ(table.fileName(), QStringLiteral("materiały.dbf"));
    EXPECT_EQ(columns(table.fields()), columns(layout));
    // Neither the temporary table, its memo nor the garbage leftovers remain, and the new memo
    // file carries the table's own name.
    EXPECT_EQ(filesInFolder(), QStringList({"materiały.dbf", "materiały.dbt"}));
    ASSERT_EQ(table.recordCount(), 3);
    const QStringList keys = {"A", "C", "D"};
    int row = 0;
    // The rows come back in their old order without B; memo columns read as empty text because
    // nothing filled them.
    for (table.first(); !table.eof(); table.next(), ++row) {
        SCOPED_TRACE(keys.at(row).toStdString());
        for (const FieldDef& field : layout) {
            const QString expected =
                field.isMemo() ? QString() : keys.at(row) + QLatin1Char('/') + field.name;
            EXPECT_EQ(table.text(field.name), expected);
        }
    }
    // The new memo file works.
    table.first();
    table.setBlob(QStringLiteral("_graphic"), "JPEG");
    table.post();
    table.close();
    table.open(folder(), QStringLiteral("materiały.dbf"));
    EXPECT_EQ(table.blob(QStringLiteral("_graphic")), QByteArray("JPEG"));
}

TEST_F(SchemaUpgradeTest, MaterialsWithoutACodeKeepTheirPicturesAndCutLongTexts)
{
    FieldList old = without(TableLayouts::materials(), QStringLiteral("_kod"));
    old[0] = FieldDef::text(QStringLiteral("_klucz"), 80); // wider than today's 50
    // The first key is 30 copies of a two-byte UTF-8 letter: its 60 bytes plus the 7 of "/_klucz"
    // make the 67 bytes named below, which fit in the old width of 80.
    makeOldTable(QStringLiteral("materiały.dbf"), old, {QString(30, QChar(0x0105)), "B"});

    DbfTable table;
    table.open(folder(), QStringLiteral("materiały.dbf"));
    SchemaUpgrade(table, 15, QStringLiteral("convert_tmp.dbf"), TableLayouts::materials());
    EXPECT_EQ(table.fieldCount(), 15);
    EXPECT_EQ(filesInFolder(), QStringList({"materiały.dbf", "materiały.dbt"}));
    ASSERT_EQ(table.recordCount(), 2);
    // 67 bytes of the old column arrive cut to 50 at a whole letter.
    EXPECT_EQ(table.text(QStringLiteral("_klucz")), QString(25, QChar(0x0105)));
    EXPECT_EQ(table.text(QStringLiteral("_kod")), QString());
    // The blob arrives whole, with all 60 bytes of the key, even though the text column holding
    // the same key was cut.
    EXPECT_EQ(table.blob(QStringLiteral("_graphic")),
              QByteArray("\x00\x1A\xFF", 3) + QString(30, QChar(0x0105)).toUtf8());
    table.next();
    EXPECT_EQ(table.text(QStringLiteral("_naz_tow")), QStringLiteral("B/_naz_tow"));
    EXPECT_EQ(table.blob(QStringLiteral("_graphic")), QByteArray("\x00\x1A\xFF"
                                                                 "B",
                                                                 4));
}

TEST_F(SchemaUpgradeTest, ClientsWithoutEmailGainTheColumnWithoutAMemoFile)
{
    const FieldList layout = TableLayouts::clients();
    makeOldTable(QStringLiteral("klienci.dbf"), without(layout, QStringLiteral("_email")), {"1", "2", "3"},
                 {"2"});
    DbfTable table;
    table.open(folder(), QStringLiteral("klienci.dbf"));
    SchemaUpgrade(table, 7, QStringLiteral("convert_klienci_tmp.dbf"), layout);
    EXPECT_EQ(columns(table.fields()), columns(layout));
    // Only the table file remains: no memo file is made for this layout.
    EXPECT_EQ(filesInFolder(), QStringList({"klienci.dbf"}));
    QStringList taxNumbers;
    for (table.first(); !table.eof(); table.next()) {
        taxNumbers.append(table.text(QStringLiteral("_nip")));
        EXPECT_EQ(table.text(QStringLiteral("_email")), QString());
    }
    EXPECT_EQ(taxNumbers, QStringList({"1/_nip", "3/_nip"}));
}

TEST_F(SchemaUpgradeTest, TablesWithEnoughColumnsAreLeftAlone)
{
    const FieldList layout = TableLayouts::clients();
    // Three old layouts: the exact one, one with an extra column, and one as long as the layout
    // but with _nip swapped for another column. All three are left alone, so a missing column name
    // alone does not start an upgrade.
    for (const FieldList& fields :
         {layout, layout + FieldList{FieldDef::text(QStringLiteral("_extra"), 5)},
          without(layout, QStringLiteral("_nip")) + FieldList{FieldDef::text(QStringLiteral("_inna"), 5)}}) {
        SCOPED_TRACE(fields.size());
        makeOldTable(QStringLiteral("klienci.dbf"), fields, {"1"});
        const QByteArray before = fileBytes(path(QStringLiteral("datafile/klienci.dbf")));
        DbfTable table;
        table.open(folder(), QStringLiteral("klienci.dbf"));
        table.last();
        SchemaUpgrade(table, 7, QStringLiteral("convert_klienci_tmp.dbf"), layout);
        EXPECT_TRUE(table.isOpen());
        EXPECT_TRUE(table.eof()); // not even reopened
        EXPECT_EQ(fileBytes(path(QStringLiteral("datafile/klienci.dbf"))), before);
        EXPECT_EQ(filesInFolder(), QStringList({"klienci.dbf"}));
    }
}

TEST_F(SchemaUpgradeTest, AnEmptyOldTableGivesAnEmptyTableInTheCurrentLayout)
{
    makeOldTable(QStringLiteral("materiały.dbf"), TableLayouts::materials().mid(0, 10), {});
    DbfTable table;
    table.open(folder(), QStringLiteral("materiały.dbf"));
    SchemaUpgrade(table, 15, QStringLiteral("convert_tmp.dbf"), TableLayouts::materials());
    EXPECT_EQ(columns(table.fields()), columns(TableLayouts::materials()));
    EXPECT_TRUE(table.isEmpty());
    EXPECT_TRUE(table.bof());
    EXPECT_TRUE(table.eof());
    EXPECT_EQ(filesInFolder(), QStringList({"materiały.dbf", "materiały.dbt"}));
}

TEST_F(SchemaUpgradeTest, AFailureBeforeTheSwapLeavesTheOldTableOpenAndUntouched)
{
    makeOldTable(QStringLiteral("klienci.dbf"), without(TableLayouts::clients(), QStringLiteral("_email")),
                 {"1"});
    const QByteArray before = fileBytes(path(QStringLiteral("datafile/klienci.dbf")));
    DbfTable table;
    table.open(folder(), QStringLiteral("klienci.dbf"));
    // The temporary name points into a subfolder that nothing here creates, so building the new
    // table fails before the old file could be replaced.
    EXPECT_THROW(
        SchemaUpgrade(table, 7, QStringLiteral("brak/convert_klienci_tmp.dbf"), TableLayouts::clients()),
        AppError);
    EXPECT_TRUE(table.isOpen());
    // The old table still answers a read on its row after the throw.
    EXPECT_EQ(table.text(QStringLiteral("_nip")), QStringLiteral("1/_nip"));
    EXPECT_EQ(fileBytes(path(QStringLiteral("datafile/klienci.dbf"))), before);
}
