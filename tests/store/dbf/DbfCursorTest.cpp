/*
 * Exercises the cursor of DbfTable: the begin and end flags, stepping over deleted and filtered
 * rows, what post, remove, locate, bookmarks and filter switches do to the current record, the
 * Browse, Insert and Edit states, and the suppression of change signals. Each test has the
 * DbfTestTable fixture write a table from a list of names and an optional list of names to mark
 * deleted. It then opens that table from appDir() and drives it through its public calls. Record
 * numbers in the expectations are physical positions in the file, not positions among the visible
 * rows.
 */
#include "DbfTestTable.h"
#include "store/AppError.h"

#include <QSignalSpy>

namespace {

// One cursor action and the state the table must be in right after it.
struct Step
{
    const char* action; // open, first, last, next, prior
    // Physical record number, or -1 when there is no current row.
    int record;         // expected current record afterwards
    bool bof;
    bool eof;
};

struct CursorCase
{
    const char* name;
    // Names written in this order, so a row's index here is its record number.
    QStringList rows;
    // Names from rows that are written as deleted.
    QStringList deleted;
    bool filterOutA; // hide the rows whose name starts with "a"
    QList<Step> steps;
};

// Any action not listed, including "open", does nothing, so an "open" step only checks the state
// the table was left in by opening.
void act(DbfTable& table, const QString& action)
{
    if (action == QLatin1String("first"))
        table.first();
    else if (action == QLatin1String("last"))
        table.last();
    else if (action == QLatin1String("next"))
        table.next();
    else if (action == QLatin1String("prior"))
        table.prior();
}

} // namespace

class DbfCursorTest : public DbfTestTable
{
};

TEST_F(DbfCursorTest, FlagsFollowTheBeginAndEndRules)
{
    // In the "one row" case, next on the only row sets eof but keeps record 0, and prior then
    // clears eof and sets bof. So the flags tell that a move past an end was tried; they do not
    // describe the position. last and first set eof and bof even without moving. In the "stepped
    // over" case only records 1 ("x") and 3 ("y") are visible: the "a" rows are filtered out and
    // "dead" is deleted.
    const QList<CursorCase> cases = {
        {"empty",
         {},
         {},
         false,
         {{"open", -1, true, true},
          {"first", -1, true, true},
          {"last", -1, true, true},
          {"next", -1, true, true},
          {"prior", -1, true, true}}},
        {"only deleted rows",
         {"x", "y"},
         {"x", "y"},
         false,
         {{"open", -1, true, true}, {"next", -1, true, true}, {"last", -1, true, true}}},
        {"one row",
         {"x"},
         {},
         false,
         {{"open", 0, true, false},
          {"prior", 0, true, false},
          {"next", 0, false, true},
          {"next", 0, false, true},
          {"prior", 0, true, false},
          {"last", 0, false, true},
          {"first", 0, true, false}}},
        {"three rows",
         {"x", "y", "z"},
         {},
         false,
         {{"open", 0, true, false},
          {"next", 1, false, false},
          {"next", 2, false, false},
          {"next", 2, false, true},
          {"prior", 1, false, false},
          {"prior", 0, false, false},
          {"prior", 0, true, false},
          {"last", 2, false, true},
          {"prior", 1, false, false}}},
        {"deleted and filtered rows are stepped over",
         {"a1", "x", "a2", "y", "dead", "a3"},
         {"dead"},
         true,
         {{"open", 1, true, false},
          {"next", 3, false, false},
          {"next", 3, false, true},
          {"prior", 1, false, false},
          {"prior", 1, true, false},
          {"last", 3, false, true}}},
        {"filter hides everything",
         {"a1", "a2"},
         {},
         true,
         {{"open", -1, true, true}, {"next", -1, true, true}, {"prior", -1, true, true}}},
    };
    // Each case rebuilds the files, so no case sees rows written by an earlier one.
    for (const CursorCase& c : cases) {
        SCOPED_TRACE(c.name);
        makeTable(c.rows, c.deleted);
        DbfTable table;
        // The filter is installed before open and reads the candidate row through the table's own
        // text accessor.
        if (c.filterOutA)
            table.setFilter(
                [](const DbfTable& t) { return !t.text(QStringLiteral("_naz")).startsWith('a'); });
        // Unfiltered cases switch filtering off explicitly, so only filterOutA decides whether the
        // predicate applies.
        table.setFiltered(c.filterOutA);
        table.open(appDir(), QStringLiteral("t.dbf"));
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.action);
            act(table, QString::fromLatin1(step.action));
            EXPECT_EQ(table.currentRecord(), step.record);
            EXPECT_EQ(table.bof(), step.bof);
            EXPECT_EQ(table.eof(), step.eof);
        }
    }
}

TEST_F(DbfCursorTest, PostAndRemoveClearBothFlagsOrSetBothWhenNothingIsLeft)
{
    // Starts from a table with no rows, so both the first post and the final removal cross between
    // empty and non-empty.
    makeTable({});
    DbfTable table;
    table.open(appDir(), QStringLiteral("t.dbf"));
    table.append();
    table.setText(QStringLiteral("_naz"), QStringLiteral("pierwszy"));
    table.post();
    EXPECT_FALSE(table.bof());
    EXPECT_FALSE(table.eof());
    EXPECT_EQ(table.currentRecord(), 0);

    table.append();
    table.setText(QStringLiteral("_naz"), QStringLiteral("drugi"));
    table.post();
    table.last();
    // last sets eof. The setText that follows starts an edit of row 1, and posting it must clear
    // eof again.
    ASSERT_TRUE(table.eof());
    table.setText(QStringLiteral("_naz"), QStringLiteral("drugi zmieniony"));
    table.post();
    EXPECT_FALSE(table.bof());
    EXPECT_FALSE(table.eof());
    EXPECT_EQ(table.currentRecord(), 1);

    // Removing the last row moves back to the one before; removing the only row empties the view.
    table.remove();
    EXPECT_EQ(table.currentRecord(), 0);
    EXPECT_FALSE(table.bof());
    EXPECT_FALSE(table.eof());
    table.remove();
    EXPECT_EQ(table.currentRecord(), -1);
    EXPECT_TRUE(table.bof());
    EXPECT_TRUE(table.eof());
    EXPECT_TRUE(table.isEmpty());
    // With no row left, remove throws an AppError instead of doing nothing.
    EXPECT_THROW(table.remove(), AppError);
}

// Removing row 1 ("b") lands on physical record 2 ("c"). recordCount then counts only the two rows
// still visible.
TEST_F(DbfCursorTest, RemoveMovesToTheNextVisibleRow)
{
    makeTable({"a", "b", "c"});
    DbfTable table;
    table.open(appDir(), QStringLiteral("t.dbf"));
    table.next();
    table.remove();
    EXPECT_EQ(table.currentRecord(), 2);
    EXPECT_EQ(visibleNames(table), QStringList({"a", "c"}));
    EXPECT_EQ(table.recordCount(), 2);

    // A new row goes at the end, after the deleted one.
    table.append();
    table.setText(QStringLiteral("_naz"), QStringLiteral("d"));
    table.post();
    // The appended row gets record 3, so the deleted row keeps its slot in the file.
    EXPECT_EQ(table.currentRecord(), 3);
    table.close();
    // Reopening shows that both the deletion and the new row were written to the file.
    table.open(appDir(), QStringLiteral("t.dbf"));
    EXPECT_EQ(visibleNames(table), QStringList({"a", "c", "d"}));
}

TEST_F(DbfCursorTest, PostedRowHiddenByTheFilterLeavesTheCursorOnAVisibleRow)
{
    makeTable({"b1", "b2"});
    DbfTable table;
    // Only rows whose name starts with "b" pass, so the posted "a-ukryty" row is hidden as soon as
    // it is saved.
    table.setFilter([](const DbfTable& t) { return t.text(QStringLiteral("_naz")).startsWith('b'); });
    table.setFiltered(true);
    table.open(appDir(), QStringLiteral("t.dbf"));
    table.append();
    table.setText(QStringLiteral("_naz"), QStringLiteral("a-ukryty"));
    table.post();
    // The cursor falls back to record 1 ("b2"), and recordCount still counts only the two visible
    // rows.
    EXPECT_EQ(table.currentRecord(), 1);
    EXPECT_FALSE(table.bof());
    EXPECT_FALSE(table.eof());
    EXPECT_EQ(table.recordCount(), 2);
    // Switching the filter off shows all three rows and moves the cursor to the first row, record
    // 0, with bof set.
    table.setFiltered(false);
    EXPECT_EQ(table.recordCount(), 3);
    EXPECT_EQ(table.currentRecord(), 0);
    EXPECT_TRUE(table.bof());
}

TEST_F(DbfCursorTest, LocateMatchesExactBytesFirstInPhysicalOrderAmongVisibleRows)
{
    // Records: 0 "Kabel", 1 "kabel", 2 "Kabel YDY", 3 "Kabel", 4 "Żółw", 5 "Szukany", which is
    // deleted.
    makeTable({"Kabel", "kabel", "Kabel YDY", "Kabel", "Żółw", "Szukany"}, {"Szukany"});
    DbfTable table;
    table.open(appDir(), QStringLiteral("t.dbf"));
    // Record 3 gets _ile = 1. The filter below then hides only record 0, the one "Kabel" whose
    // _ile is still 0.
    table.gotoBookmark(3);
    table.setInteger(QStringLiteral("_ile"), 1); // tells the second "Kabel" apart for the filter
    table.post();
    table.setFilter([](const DbfTable& t) {
        return t.text(QStringLiteral("_naz")) != QLatin1String("Kabel") ||
               t.integer(QStringLiteral("_ile")) != 0;
    });
    struct LocateCase
    {
        QString value;
        bool hideFirst;
        int record; // -1: not found
    };
    // Expected: an exact, case-sensitive match; no prefix match ("Kabe"); no match with the
    // trailing space in "Kabel "; no match in a deleted row; the first match in physical order,
    // which is record 3 once record 0 is hidden.
    const QList<LocateCase> cases = {
        {"Kabel", false, 0},   {"kabel", false, 1}, {"KABEL", false, -1},   {"Kabe", false, -1},
        {"Kabel ", false, -1}, {"Żółw", false, 4},  {"Szukany", false, -1}, {"Kabel", true, 3},
    };
    for (const LocateCase& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        table.setFiltered(c.hideFirst);
        // Every case starts from the last row, so a failed locate can be seen to leave the cursor
        // where it was.
        table.last();
        const int before = table.currentRecord();
        // The column is named in upper case, so this also checks that column lookup ignores case.
        const bool found = table.locate(QStringLiteral("_NAZ"), c.value);
        EXPECT_EQ(found, c.record >= 0);
        EXPECT_EQ(table.currentRecord(), found ? c.record : before);
        if (found) {
            EXPECT_FALSE(table.bof());
            EXPECT_FALSE(table.eof());
        }
    }
}

TEST_F(DbfCursorTest, FilterReadsTheCandidateRowThroughTheAccessors)
{
    makeTable({"rura", "kabel miedziany", "Kabel", "puszka kablowa"});
    DbfTable table;
    table.open(appDir(), QStringLiteral("t.dbf"));
    // "kab" in any case matches records 1, 2 and 3, so only "rura", record 0, is hidden.
    table.setFilter([](const DbfTable& t) {
        return t.text(QStringLiteral("_naz")).contains(QLatin1String("kab"), Qt::CaseInsensitive);
    });
    // The spy is attached after open, so only the signals from switching the filter on are
    // counted.
    QSignalSpy rows(&table, &DbfTable::rowsChanged);
    table.setFiltered(true);
    EXPECT_GE(rows.count(), 1);
    EXPECT_EQ(visibleNames(table), QStringList({"kabel miedziany", "Kabel", "puszka kablowa"}));
    EXPECT_EQ(table.currentRecord(), 1);
    // After the scan, the accessor reads the new current row, record 1. It does not read the last
    // candidate the filter was called with.
    EXPECT_EQ(table.text(QStringLiteral("_naz")), QStringLiteral("kabel miedziany"));
    EXPECT_TRUE(table.bof());
    EXPECT_TRUE(table.isFiltered());
}

TEST_F(DbfCursorTest, BookmarksReturnOnlyToVisibleRows)
{
    // Record 3 ("d") is deleted, so only records 0 to 2 are visible.
    makeTable({"a", "b", "c", "d"}, {"d"});
    DbfTable table;
    table.open(appDir(), QStringLiteral("t.dbf"));
    table.next();
    table.next();
    const DbfTable::Bookmark mark = table.bookmark();
    // A bookmark equals the physical record number, here 2 after two steps from record 0.
    EXPECT_EQ(mark, 2);
    table.first();
    table.gotoBookmark(mark);
    EXPECT_EQ(table.text(QStringLiteral("_naz")), QStringLiteral("c"));
    EXPECT_FALSE(table.bof());

    // A bookmark to a deleted row, and one past the end, are ignored without an error, and the
    // cursor stays on record 2.
    table.gotoBookmark(3); // deleted
    EXPECT_EQ(table.currentRecord(), 2);
    table.gotoBookmark(99);
    EXPECT_EQ(table.currentRecord(), 2);

    table.setFilter([](const DbfTable& t) { return t.text(QStringLiteral("_naz")) != QLatin1String("a"); });
    table.setFiltered(true);
    // Record 0 ("a") is now hidden, so the cursor stays on record 1, where switching the filter on
    // had put it.
    table.gotoBookmark(0);
    EXPECT_EQ(table.currentRecord(), 1);
}

TEST_F(DbfCursorTest, AppendEditPostAndCancel)
{
    makeTable({"a"});
    DbfTable table;
    table.open(appDir(), QStringLiteral("t.dbf"));

    table.append();
    // A new row starts with empty fields and is not counted until it is posted. cancel then drops
    // it and returns to the row that was current before.
    EXPECT_EQ(table.state(), DbfTable::State::Insert);
    EXPECT_EQ(table.text(QStringLiteral("_naz")), QString());
    table.setText(QStringLiteral("_naz"), QStringLiteral("porzucony"));
    table.cancel();
    EXPECT_EQ(table.state(), DbfTable::State::Browse);
    EXPECT_EQ(table.recordCount(), 1);
    EXPECT_EQ(table.text(QStringLiteral("_naz")), QStringLiteral("a"));

    // A value set in Browse starts an edit of the current row.
    table.setText(QStringLiteral("_naz"), QStringLiteral("zmieniony"));
    EXPECT_EQ(table.state(), DbfTable::State::Edit);
    EXPECT_EQ(table.text(QStringLiteral("_naz")), QStringLiteral("zmieniony"));
    table.cancel();
    EXPECT_EQ(table.text(QStringLiteral("_naz")), QStringLiteral("a"));

    // Sets a text, a negative number and a logical value, and reads all three back after the table
    // is reopened.
    table.edit();
    table.setText(QStringLiteral("_naz"), QStringLiteral("ą"));
    table.setInteger(QStringLiteral("_ile"), -1234);
    table.setLogical(QStringLiteral("_ok"), true);
    table.post();

    // Moving the cursor saves a pending new row.
    table.append();
    table.setText(QStringLiteral("_naz"), QStringLiteral("b"));
    // Moving the cursor while in Insert saves the new row and returns to Browse. recordCount shows
    // 2.
    table.first();
    EXPECT_EQ(table.state(), DbfTable::State::Browse);
    EXPECT_EQ(table.recordCount(), 2);

    // A number too wide for _ild, text that is not a number in the numeric column, and an unknown
    // column name each throw an AppError.
    EXPECT_THROW(table.setInteger(QStringLiteral("_ile"), 123456), AppError);
    EXPECT_THROW(table.setText(QStringLiteral("_ile"), QStringLiteral("12a")), AppError);
    EXPECT_THROW(table.text(QStringLiteral("_brak")), AppError);
    // Drops any edit that the failed setters may have begun on row "a".
    table.cancel();

    table.close();
    // Moving on a closed table throws.
    EXPECT_THROW(table.first(), AppError);
    // Reopens with the name lower-cased and reads the column by an upper-case name.
    table.open(appDir(), QStringLiteral("T.DBF").toLower());
    EXPECT_EQ(table.text(QStringLiteral("_NAZ")), QStringLiteral("ą"));
    EXPECT_EQ(table.integer(QStringLiteral("_ile")), -1234);
    EXPECT_EQ(table.text(QStringLiteral("_ile")), QStringLiteral("-1234"));
    EXPECT_TRUE(table.logical(QStringLiteral("_ok")));
    table.next();
    EXPECT_EQ(table.text(QStringLiteral("_naz")), QStringLiteral("b"));
    // Columns of the posted row "b" that were never set read back as false and 0.
    EXPECT_FALSE(table.logical(QStringLiteral("_ok")));
    EXPECT_EQ(table.integer(QStringLiteral("_ile")), 0);
}

TEST_F(DbfCursorTest, NotificationsCanBeSuspendedAroundAScan)
{
    makeTable({"a", "b", "c"});
    DbfTable table;
    // Both spies are attached before open, so the signals emitted by open itself are counted.
    QSignalSpy rows(&table, &DbfTable::rowsChanged);
    QSignalSpy moves(&table, &DbfTable::currentRowChanged);
    table.open(appDir(), QStringLiteral("t.dbf"));
    EXPECT_EQ(rows.count(), 1);
    table.next();
    // The count is 2 after one next, so open emitted one currentRowChanged of its own.
    EXPECT_EQ(moves.count(), 2);
    table.edit();
    table.setText(QStringLiteral("_naz"), QStringLiteral("B"));
    table.post();
    EXPECT_EQ(rows.count(), 2);

    rows.clear();
    moves.clear();
    table.disableControls();
    EXPECT_TRUE(table.controlsDisabled());
    // Each setText starts an edit in Browse and post saves it. The loop ends when next on the last
    // row sets eof.
    for (table.first(); !table.eof(); table.next()) {
        table.setText(QStringLiteral("_naz"), table.text(QStringLiteral("_naz")) + QLatin1Char('!'));
        table.post();
    }
    // While controls are disabled, neither the posts nor the moves emit a signal.
    EXPECT_EQ(rows.count(), 0);
    EXPECT_EQ(moves.count(), 0);
    table.enableControls();
    EXPECT_FALSE(table.controlsDisabled());
    // enableControls makes up for the whole suppressed scan with one rowsChanged, and close emits
    // one more.
    EXPECT_EQ(rows.count(), 1);
    EXPECT_EQ(visibleNames(table), QStringList({"a!", "B!", "c!"}));
    table.close();
    EXPECT_EQ(rows.count(), 2);
}
