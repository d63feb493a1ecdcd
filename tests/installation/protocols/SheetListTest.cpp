/*
 * Checks a sheet list shown over a DBF table of insulation points. It covers which of the remove,
 * edit, move-up and move-down actions are enabled as the cursor goes through opens, moves, clicks
 * and deletes. It also checks that a move swaps every column of two visible records and leaves
 * deleted records alone, how the delete question joins the key texts for each sheet kind, and that
 * add, edit, double-click and import reach the point editor set on the list. The fixture writes
 * rio.dbf afresh for each case and keeps the one `DbfTable` the list works on, which the tests
 * open and close around it.
 */
#include "installation/protocols/SheetList.h"

#include "installation/protocols/rules/SheetRows.h"
#include "store/ProtocolLayouts.h"
#include "support/AppFolderFixture.h"

#include <QAction>
#include <QTableView>
#include <QTest>

namespace {

// Holds the shared table, the file builder and the helpers that read back row order and action
// states.
class SheetListTest : public AppFolderFixture
{
protected:
    // A sheet table whose `_point` column holds the given names; names in `deleted` are marked
    // deleted.
    void makeSheet(const QStringList& points, const QStringList& deleted = {})
    {
        // The file is created again for each case, so earlier rows never carry over; the caller
        // closes `table` first.
        DbfTable::create(appDir(), QStringLiteral("rio.dbf"), TableLayouts::insulationPoints());
        DbfTable t;
        t.open(appDir(), QStringLiteral("rio.dbf"));
        for (const QString& p : points) {
            t.append();
            t.setText(QStringLiteral("_point"), p);
            // `_L1L2` is derived from the point, so a moved row can be recognised in every column:
            // "a" gives "a-L1L2", and an empty point gives "-L1L2".
            t.setText(QStringLiteral("_L1L2"), p + QStringLiteral("-L1L2"));
            // An empty point gets an empty `_ocena`, which lets the move test check that empty
            // values travel too.
            t.setText(QStringLiteral("_ocena"), p.isEmpty() ? QString() : QStringLiteral("Pozytywna"));
            t.post();
        }
        for (const QString& p : deleted) {
            // A removed record stays in the file as a deleted record, so it still counts in the
            // physical record numbers used below.
            t.locate(QStringLiteral("_point"), p);
            t.remove();
        }
    }

    // The visible rows' points in list order, and every physical record's point.
    QStringList order() const
    {
        // Field 0 is read for each visible record, which is the `_point` value put there by
        // `makeSheet`.
        QStringList points;
        for (DbfTable::Bookmark rec : table.visibleRecords())
            points << table.textAt(rec, 0);
        return points;
    }

    static QString states(const SheetList& sheet)
    {
        // The four letters stand in a fixed order, R E U D, with '-' for a disabled action; for
        // example "RE-D" means that only move-up is disabled.
        QString s;
        s += sheet.removeAction()->isEnabled() ? 'R' : '-';
        s += sheet.editAction()->isEnabled() ? 'E' : '-';
        s += sheet.moveUpAction()->isEnabled() ? 'U' : '-';
        s += sheet.moveDownAction()->isEnabled() ? 'D' : '-';
        return s;
    }

    SheetList::Setup setup() const
    {
        // A house protocol's insulation sheet with two titled columns and the captions of its five
        // actions.
        return {ProtocolKind::House,
                SheetKind::Insulation,
                {{"_point", "Badany punkt"}, {"_L1L2", "L1-L2 [MΩ]"}},
                {"Dodaj nowy punkt", "Usuń z tabeli", "Edycja punktu", "Przesuń wpis w górę",
                 "Przesuń wpis w dół"},
                true};
    }

    DbfTable table;
};

// One action on the list and what must hold right after it.
struct Step
{
    const char* action; // "down", "up", "delete-yes", "delete-no", "click:<row>"
    QStringList order;  // visible points afterwards
    // The `_point` of the table's current record, or "" when the table is empty.
    const char* current;
    const char* states; // R E U D or '-'
};

} // namespace

TEST_F(SheetListTest, ButtonsFollowTheCursorThroughDeletesAndMoves)
{
    struct Case
    {
        const char* name;
        QStringList rows;
        QStringList deleted;
        QList<Step> steps;
    };
    // In the third case the deleted "x" is never listed, and a move steps over it to the next
    // visible row.
    const QList<Case> cases = {
        {"one row",
         {"a"},
         {},
         {{"open", {"a"}, "a", "RE-D"},
          {"down", {"a"}, "a", "REU-"}, // the failed step sets the end flag and clears the begin flag
          {"up", {"a"}, "a", "RE-D"},
          {"delete-no", {"a"}, "a", "RE-D"},
          {"delete-yes", {}, "", "----"}}},
        {"three rows",
         {"a", "b", "c"},
         {},
         {{"open", {"a", "b", "c"}, "a", "RE-D"},
          {"down", {"b", "a", "c"}, "a", "REUD"},
          {"down", {"b", "c", "a"}, "a", "REUD"}, // on the last place, still enabled
          {"down", {"b", "c", "a"}, "a", "REU-"}, // until a move down has failed once
          {"up", {"b", "a", "c"}, "a", "REUD"},
          {"up", {"a", "b", "c"}, "a", "REUD"},
          {"up", {"a", "b", "c"}, "a", "RE-D"},
          {"click:2", {"a", "b", "c"}, "c", "REUD"},
          {"delete-yes", {"a", "b"}, "b", "REUD"},
          {"delete-yes", {"a"}, "a", "REUD"},
          {"delete-yes", {}, "", "----"}}},
        {"a deleted row between two visible rows",
         {"a", "x", "b"},
         {"x"},
         {{"open", {"a", "b"}, "a", "RE-D"},
          {"down", {"b", "a"}, "a", "REUD"},
          {"up", {"a", "b"}, "a", "REUD"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Closes the table from the previous case so that rio.dbf can be written anew.
        table.close();
        makeSheet(c.rows, c.deleted);
        // The list is made over a closed table, so every action starts disabled.
        SheetList sheet(&table, setup());
        EXPECT_EQ(states(sheet), "----"); // as the window is made, before the table is opened
        // The table is opened only once the list exists, and the list follows that open to "RE-D".
        table.open(appDir(), QStringLiteral("rio.dbf"));
        for (const Step& step : c.steps) {
            const QString action = QString::fromLatin1(step.action);
            SCOPED_TRACE(step.action);
            if (action == "down")
                sheet.moveDownAction()->trigger();
            else if (action == "up")
                sheet.moveUpAction()->trigger();
            else if (action.startsWith("delete")) {
                // The answer is queued before the trigger, because the remove action asks for
                // confirmation before deleting.
                action.endsWith("yes") ? prompts().answerYes() : prompts().answerNo();
                sheet.removeAction()->trigger();
            } else if (action.startsWith("click:")) {
                // "click:2" gives row 2, the text after the six-character "click:" prefix.
                const int row = action.mid(6).toInt();
                // Setting the view's current index moves the table's current record, which the
                // next checks read back.
                sheet.grid()->setCurrentIndex(sheet.model()->index(row, 0));
            }
            EXPECT_EQ(order(), step.order);
            // On an empty table no field is read, and "" is expected.
            EXPECT_EQ(table.isEmpty() ? QString() : table.text(QStringLiteral("_point")),
                      QString::fromLatin1(step.current));
            EXPECT_EQ(states(sheet), QString::fromLatin1(step.states));
        }
    }
}

TEST_F(SheetListTest, MoveExchangesEveryColumnAndLeavesDeletedRecordsAlone)
{
    // The physical records become 0 = "a", 1 = "x" (deleted) and 2 = "" (empty point), so only
    // records 0 and 2 are visible.
    makeSheet({"a", "x", ""}, {"x"});
    table.open(appDir(), QStringLiteral("rio.dbf"));
    // Moving "a" down skips deleted record 1 and exchanges values with record 2; the current
    // record follows the moved values to 2.
    ASSERT_TRUE(MoveSheetRow(table, MoveDirection::Down));
    EXPECT_EQ(table.currentRecord(), 2);
    EXPECT_EQ(table.textAt(0, 0), "");
    EXPECT_EQ(table.textAt(0, 1), "-L1L2");
    // Column 13 is where "a" keeps "Pozytywna", so the empty point's empty `_ocena` has come to
    // record 0.
    EXPECT_EQ(table.textAt(0, 13), ""); // empty values are copied too
    EXPECT_EQ(table.textAt(2, 0), "a");
    EXPECT_EQ(table.textAt(2, 13), "Pozytywna");
    EXPECT_EQ(table.textAt(1, 0), "x"); // the deleted record keeps its values

    // Reopened from the file, the exchange is there.
    DbfTable again;
    // A freshly opened table stands on record 0, which now holds the empty point's values, hence
    // "-L1L2".
    again.open(appDir(), QStringLiteral("rio.dbf"));
    EXPECT_EQ(again.text(QStringLiteral("_L1L2")), "-L1L2");
}

TEST_F(SheetListTest, DeleteQuestionJoinsTheKeyTextsAsTheyStand)
{
    struct Case
    {
        SheetKind kind;
        QList<QPair<const char*, const char*>> values;
        const char* question;
    };
    // Each key text is inserted between single spaces as it stands, so an empty point leaves two
    // spaces and an inverter with both texts empty leaves three.
    const Case cases[] = {
        {SheetKind::Insulation,
         {{"_point", "Kuchnia"}},
         "Czy chcesz usunąć badany punkt Kuchnia z protokołu?"},
        {SheetKind::Earthing, {}, "Czy chcesz usunąć badany punkt  z protokołu?"},
        {SheetKind::DcFireSwitch, {{"_point", "W1"}}, "Czy chcesz usunąć sprawdzany wyłącznik W1 z listy?"},
        {SheetKind::PvInverters,
         {{"_producent", "Fronius"}, {"_model", "Symo 10"}},
         "Czy chcesz usunąć inwerter Fronius Symo 10 z listy protokołu?"},
        {SheetKind::PvInverters, {}, "Czy chcesz usunąć inwerter   z listy protokołu?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        DbfTable t;
        // Each case writes s.dbf afresh with the layout of its own sheet kind.
        DbfTable::create(appDir(), QStringLiteral("s.dbf"), SheetLayout(c.kind));
        t.open(appDir(), QStringLiteral("s.dbf"));
        // Fields not named in `values` stay empty in the appended row.
        t.writeRow(DbfTable::RowChange::Append, [&] {
            for (const auto& [field, value] : c.values)
                t.setText(QString::fromLatin1(field), QString::fromUtf8(value));
        });
        // The question is built from the table's current record, which is the row just appended.
        EXPECT_EQ(SheetDeleteQuestion(c.kind, t), QString::fromUtf8(c.question));
    }
}

TEST_F(SheetListTest, AddEditAndDoubleClickGoToThePointEditorWithTheCurrentRecord)
{
    // Logs each call. `addPoint` really appends a row, so that the list gains something to select,
    // edit and double-click.
    struct Recorder : SheetPointEditor
    {
        QStringList calls;
        void addPoint(const SheetContext& s) override
        {
            calls << QStringLiteral("add");
            s.table->writeRow(DbfTable::RowChange::Append,
                              [&] { s.table->setText(QStringLiteral("_point"), QStringLiteral("nowy")); });
        }
        void editPoint(const SheetContext& s, DbfTable::Bookmark record) override
        {
            // Logs the bookmark and the file name, for example "edit 0 rio.dbf" for the first
            // record of the sheet.
            calls << QStringLiteral("edit %1 %2").arg(record).arg(s.table->fileName());
        }
        void importCircuits(const SheetContext&) override { calls << QStringLiteral("import"); }
    } recorder;

    // Starts with an empty sheet, so the first double-click has no row under it.
    makeSheet({});
    SheetList sheet(&table, setup());
    table.open(appDir(), QStringLiteral("rio.dbf"));
    // Without an editor set, nothing opens and nothing fails.
    sheet.addAction()->trigger();
    sheet.editAction()->trigger();

    sheet.setPointEditor(&recorder);
    // The list is shown so that the mouse events below reach a laid-out viewport.
    sheet.show();
    QTest::mouseDClick(sheet.grid()->viewport(), Qt::LeftButton, {}, QPoint(5, 5)); // empty: nothing
    sheet.addAction()->trigger();
    EXPECT_EQ(states(sheet), "REUD"); // a post clears both flags
    // The second add leaves two rows; the grid's row 0 is then clicked and double-clicked.
    sheet.addAction()->trigger();
    const QRect cell = sheet.grid()->visualRect(sheet.model()->index(0, 0));
    // The click makes row 0 current, so the double-click edits record 0.
    QTest::mouseClick(sheet.grid()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(sheet.grid()->viewport(), Qt::LeftButton, {}, cell.center());
    sheet.importAction()->trigger();
    // The edit from before an editor was set and the double-click on the empty grid leave no
    // entry, so only four calls appear.
    EXPECT_EQ(recorder.calls, (QStringList{"add", "add", "edit 0 rio.dbf", "import"}));
}
