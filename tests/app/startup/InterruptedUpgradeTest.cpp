#include "app/Startup.h"
#include "store/DbfTable.h"
#include "store/SchemaUpgrade.h"
#include "store/TableLayouts.h"
#include "support/AppFolderFixture.h"

#include <QDir>
#include <functional>

namespace {

struct Killed
{
};

class InterruptedUpgradeTest : public AppFolderFixture
{
protected:
    void TearDown() override
    {
        SetSchemaUpgradeStepHook({});
        AppFolderFixture::TearDown();
    }

    QString datafile() const { return path(QStringLiteral("datafile")); }
    QString file(const QString& name) const { return datafile() + QLatin1Char('/') + name; }

    // A warehouse of an older layout (no `_kod`), each material with its picture.
    void makeOldWarehouse()
    {
        QDir(datafile()).removeRecursively();
        QDir().mkpath(datafile());
        FieldList old = TableLayouts::materials();
        old.removeIf([](const FieldDef& f) { return f.name == QStringLiteral("_kod"); });
        DbfTable::create(datafile(), QStringLiteral("materiały.dbf"), old);
        DbfTable table;
        table.open(datafile(), QStringLiteral("materiały.dbf"));
        for (const QString& name :
             {QStringLiteral("Kabel"), QStringLiteral("Gniazdo"), QStringLiteral("Łącznik")})
            table.writeRow(DbfTable::RowChange::Append, [&] {
                table.setText(QStringLiteral("_naz_tow"), name);
                table.setBlob(QStringLiteral("_graphic"), "zdjęcie " + name.toUtf8());
            });
    }

    // Runs the upgrade as the warehouse window does, stopped after `step`.
    void upgradeKilledAfter(const char* step)
    {
        SetSchemaUpgradeStepHook([step](const char* done) {
            if (qstrcmp(done, step) == 0)
                throw Killed();
        });
        DbfTable table;
        table.open(datafile(), QStringLiteral("materiały.dbf"));
        EXPECT_THROW(SchemaUpgrade(table, 15, QStringLiteral("convert_tmp.dbf"), TableLayouts::materials()),
                     Killed);
        SetSchemaUpgradeStepHook({});
    }

    // What the warehouse shows after a start: each material with its picture.
    QStringList warehouseAfterStart()
    {
        Startup::makeFoldersAndTables();
        DbfTable table;
        table.open(datafile(), QStringLiteral("materiały.dbf"));
        SchemaUpgrade(table, 15, QStringLiteral("convert_tmp.dbf"), TableLayouts::materials());
        EXPECT_EQ(table.fieldCount(), 15);
        QStringList rows;
        for (DbfTable::Bookmark rec : table.visibleRecords()) {
            table.gotoBookmark(rec);
            rows.append(table.text(QStringLiteral("_naz_tow")) + QLatin1Char('|') +
                        QString::fromUtf8(table.blob(QStringLiteral("_graphic"))));
        }
        return rows;
    }

    QStringList warehouseFiles() const
    {
        return QDir(datafile())
            .entryList({QStringLiteral("materiały*"), QStringLiteral("convert_tmp*")}, QDir::Files,
                       QDir::Name);
    }

    const QStringList everyMaterial = {QStringLiteral("Kabel|zdjęcie Kabel"),
                                       QStringLiteral("Gniazdo|zdjęcie Gniazdo"),
                                       QStringLiteral("Łącznik|zdjęcie Łącznik")};
};

// Killed after any step of the upgrade, the next start finishes or rolls it back before it makes
// a single table: the warehouse keeps every material and picture, and no backup is left.
TEST_F(InterruptedUpgradeTest, AStartAfterAKillAtAnyStepKeepsTheWholeWarehouse)
{
    for (const char* step : {"created", "copied", "memo moved aside", "table moved aside",
                             "new memo in place", "new table in place", "old memo removed"}) {
        SCOPED_TRACE(step);
        makeOldWarehouse();
        upgradeKilledAfter(step);
        EXPECT_EQ(warehouseAfterStart(), everyMaterial);
        EXPECT_EQ(warehouseFiles(), QStringList({"materiały.dbf", "materiały.dbt"}));
    }
}

// Files that earlier versions left (their upgrade moved the table aside before its memo file,
// and renamed the memo file last; their start made an empty table where one was missing).
TEST_F(InterruptedUpgradeTest, FilesLeftByEarlierVersionsAreRecovered)
{
    struct Case
    {
        const char* name;
        std::function<void()> afterTheKill;
    };
    const QList<Case> cases = {
        {"an empty table made by the start beside the moved-aside one",
         [&] { DbfTable::create(datafile(), QStringLiteral("materiały.dbf"), TableLayouts::materials()); }},
        {"the rebuilt table in place, its memo file still under the temporary name",
         [&] {
             ASSERT_TRUE(QFile::rename(file(QStringLiteral("convert_tmp.dbf")),
                                       file(QStringLiteral("materiały.dbf"))));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeOldWarehouse();
        upgradeKilledAfter("table moved aside");
        c.afterTheKill();
        EXPECT_EQ(warehouseAfterStart(), everyMaterial);
        EXPECT_EQ(warehouseFiles(), QStringList({"materiały.dbf", "materiały.dbt"}));
    }
}

} // namespace
