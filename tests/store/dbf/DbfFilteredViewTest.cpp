#include "DbfTestTable.h"

// The visible rows are worked out once and then kept up to date by the table's own appends,
// posts and deletions: after every step they must be exactly the rows the filter accepts, as a
// fresh table over the same file finds them.
class DbfFilteredViewTest : public DbfTestTable
{
protected:
    // What a scan of the file finds: every live row whose name the rule accepts.
    QStringList expected(const std::function<bool(const QString&)>& accepts)
    {
        DbfTable fresh;
        fresh.open(appDir(), QStringLiteral("t.dbf"));
        QStringList names;
        for (const QString& name : visibleNames(fresh))
            if (accepts(name))
                names.append(name);
        return names;
    }

    QStringList cursorNames(DbfTable& table)
    {
        QStringList names;
        for (table.first(); !table.eof(); table.next())
            names.append(table.text(QStringLiteral("_naz")));
        return names;
    }
};

TEST_F(DbfFilteredViewTest, TheViewFollowsEveryChangeOfDataAndFilter)
{
    makeTable({"A1", "B1", "A2", "B2", "A3"}, {"A2"});
    DbfTable table;
    table.open(appDir(), QStringLiteral("t.dbf"));
    // The rows with no filter, read before it goes on: the changes below must not leave them stale.
    EXPECT_EQ(visibleNames(table), expected([](const QString&) { return true; }));
    QString wanted = QStringLiteral("A");
    table.setFilter([&](const DbfTable& row) { return row.text(QStringLiteral("_naz")).startsWith(wanted); });
    table.setFiltered(true);
    const auto named = [&](const QString& name) { return table.locate(QStringLiteral("_naz"), name); };

    const struct
    {
        const char* step;
        std::function<void()> act;
    } steps[] = {
        {"filter on", [] {}},
        {"append accepted",
         [&] {
             table.writeRow(DbfTable::RowChange::Append,
                            [&] { table.setText(QStringLiteral("_naz"), "A4"); });
         }},
        {"append refused",
         [&] {
             table.writeRow(DbfTable::RowChange::Append,
                            [&] { table.setText(QStringLiteral("_naz"), "C1"); });
         }},
        {"post moves a row out",
         [&] {
             ASSERT_TRUE(named("A1"));
             table.writeRow(DbfTable::RowChange::Edit, [&] { table.setText(QStringLiteral("_naz"), "B9"); });
         }},
        {"delete a shown row",
         [&] {
             ASSERT_TRUE(named("A3"));
             table.remove();
         }},
        {"filter changed",
         [&] {
             wanted = QStringLiteral("B");
             table.setFiltered(false);
             table.setFiltered(true);
         }},
        {"post moves a row in",
         [&] {
             ASSERT_TRUE(named("B1"));
             table.writeRow(DbfTable::RowChange::Edit,
                            [&] { table.setText(QStringLiteral("_naz"), "B1 nowy"); });
         }},
        {"filter off", [&] { table.setFiltered(false); }},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        const QStringList want =
            expected([&](const QString& name) { return !table.isFiltered() || name.startsWith(wanted); });
        EXPECT_EQ(visibleNames(table), want);
        EXPECT_EQ(cursorNames(table), want);
        EXPECT_EQ(table.recordCount(), want.size());
    }
}

TEST_F(DbfFilteredViewTest, AMatchFilterListsOneDocumentsRowsThroughItsChanges)
{
    makeTable({"F1", "F2", "F1", "F3", "F1"}, {});
    DbfTable table;
    table.open(appDir(), QStringLiteral("t.dbf"));
    table.setMatchFilter(QStringLiteral("_naz"), QStringLiteral("F1"));
    EXPECT_EQ(table.visibleRecords(), (QList<int>{0, 2, 4}));

    table.writeRow(DbfTable::RowChange::Append, [&] { table.setText(QStringLiteral("_naz"), "F1"); });
    ASSERT_TRUE(table.locate(QStringLiteral("_naz"), QStringLiteral("F1")));
    table.writeRow(DbfTable::RowChange::Edit,
                   [&] { table.setText(QStringLiteral("_naz"), "F2"); }); // row 0 leaves
    table.gotoBookmark(4);
    table.remove();
    EXPECT_EQ(table.visibleRecords(), (QList<int>{2, 5}));
    EXPECT_EQ(table.recordCount(), 2);

    table.setMatchFilter(QStringLiteral("_naz"), QStringLiteral("F2"));
    EXPECT_EQ(table.visibleRecords(), (QList<int>{0, 1}));
    table.setMatchFilter(QStringLiteral("_naz"), QStringLiteral("F9"));
    EXPECT_TRUE(table.isEmpty());
    EXPECT_TRUE(table.bof() && table.eof());

    // Dropped when the file changes underneath: another program's copy with other rows.
    table.setMatchFilter(QStringLiteral("_naz"), QStringLiteral("F1"));
    DbfTable::create(appDir(), QStringLiteral("older.dbf"), layout());
    {
        DbfTable older;
        older.open(appDir(), QStringLiteral("older.dbf"));
        for (const QString& name : {QStringLiteral("F2"), QStringLiteral("F1")})
            older.writeRow(DbfTable::RowChange::Append, [&] { older.setText(QStringLiteral("_naz"), name); });
    }
    writeBytes(tablePath(), fileBytes(path(QStringLiteral("older.dbf"))));
    table.first();
    EXPECT_EQ(table.visibleRecords(), (QList<int>{1}));
}

// A table of many blocks of rows, read a block at a time and only where needed: the cursor, the
// rows read at random and the table's own changes agree with a fresh table over the same file.
TEST_F(DbfFilteredViewTest, ALargeTableReadInBlocksWalksAndChangesLikeASmallOne)
{
    const int rows = 1300;
    makeWideTable(QStringLiteral("t.dbf"), rows);
    QStringList live;
    {
        DbfTable writer;
        writer.open(appDir(), QStringLiteral("t.dbf"));
        // Deleted rows at the start, the end and around block boundaries.
        for (int i = 0; i < rows; ++i) {
            if (i < 2 || i >= rows - 3 || i % 64 == 63 || i % 64 == 0) {
                writer.gotoBookmark(i);
                writer.remove();
            } else {
                live.append(QStringLiteral("wiersz %1").arg(i));
            }
        }
    }
    const int naz = 0;
    DbfTable table;
    table.open(appDir(), QStringLiteral("t.dbf"));
    EXPECT_EQ(table.text(naz), live.first());
    table.last();
    EXPECT_EQ(table.text(naz), live.last());
    QStringList backwards;
    for (; !table.bof(); table.prior())
        backwards.prepend(table.text(naz));
    EXPECT_EQ(backwards, live);
    EXPECT_EQ(cursorNames(table), live);

    // Rows read out of order, far apart, so that blocks are dropped and read again.
    const QList<int> records = table.visibleRecords();
    ASSERT_EQ(records.size(), live.size());
    for (int step = 0; step < records.size(); ++step) {
        const int at = (step * 397) % int(records.size());
        ASSERT_EQ(table.textAt(records.at(at), naz), live.at(at)) << at;
    }

    // Changes to a row in a block read before, and a new row after the last one read.
    table.gotoBookmark(records.at(3));
    table.writeRow(DbfTable::RowChange::Edit, [&] { table.setText(naz, QStringLiteral("zmieniony")); });
    live[3] = QStringLiteral("zmieniony");
    table.last();
    table.writeRow(DbfTable::RowChange::Append, [&] { table.setText(naz, QStringLiteral("nowy")); });
    live.append(QStringLiteral("nowy"));
    EXPECT_EQ(cursorNames(table), live);
    DbfTable fresh;
    fresh.open(appDir(), QStringLiteral("t.dbf"));
    EXPECT_EQ(cursorNames(fresh), live);
    fresh.last();
    EXPECT_EQ(fresh.text(naz), QStringLiteral("nowy"));
}
