/*
 * Tests the search filter that narrows a DbfTable to the rows whose chosen column contains the
 * typed text. The fixture builds datafile/m.dbf with two text columns and five rows and opens it
 * in `table`. `shown` lists a column's text over the records the table still shows, so each check
 * compares what the filter leaves visible. The tests drive the line edit and column chooser
 * through cases, compare the byte rule on padded text with the text rule, and check that a
 * TableModel grid follows each written row.
 */
#include "common/SearchFilter.h"

#include "common/TableModel.h"
#include "store/DbfTable.h"
#include "support/AppFolderFixture.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>

namespace {

class SearchFilterTest : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        folder = path(QStringLiteral("datafile"));
        QDir().mkpath(folder);
        // _nr_kat is 10 bytes wide, so "KAT-123456" fills it without padding.
        DbfTable::create(folder, QStringLiteral("m.dbf"),
                         {FieldDef::text("_nr_kat", 10), FieldDef::text("_naz_tow", 40)});
        table.open(folder, QStringLiteral("m.dbf"));
        // Rows cover these cases: a catalogue number that fills its column, one with an inner
        // space, an empty one, and names in both cases. Polish letters take more than one UTF-8
        // byte, so a plain letter must not match inside one.
        const QList<QStringList> rows = {{"KAT-123456", "KABEL YDY"},
                                         {"KAT-1", "PRZEDŁUŻACZ KABLOWY"},
                                         {"K 1", "kabel ydy"},
                                         {"", "X KABEL"},
                                         {"KAT-2", "ŻARÓWKA ŁAZIENKOWA"}};
        for (const QStringList& r : rows)
            table.writeRow(DbfTable::RowChange::Append, [&] {
                table.setText(QStringLiteral("_nr_kat"), r[0]);
                table.setText(QStringLiteral("_naz_tow"), r[1]);
            });
    }

    QStringList shown(const QString& column)
    {
        QStringList values;
        // Only records the active filter lets through are visited, so the list reflects the
        // current search.
        for (DbfTable::Bookmark record : table.visibleRecords())
            values << table.textAt(record, table.fieldIndex(column));
        return values;
    }

    QString folder;
    DbfTable table;
};

// The search is a plain, case-sensitive substring test on the column's stored text; an
// empty text shows every row; the padding after a value is not part of it.
TEST_F(SearchFilterTest, ShowsTheRowsWhoseColumnHoldsTheText)
{
    QLineEdit field;
    QComboBox chooser;
    SearchFilter search(&table, &field, &chooser);
    search.setColumns({{QStringLiteral("Nr. katalogowy"), QStringLiteral("_nr_kat")},
                       {QStringLiteral("Nazwa towaru"), QStringLiteral("_naz_tow")},
                       {QStringLiteral("Opis"), QStringLiteral("_opis")}},
                      1);
    const QStringList all = {"KABEL YDY", "PRZEDŁUŻACZ KABLOWY", "kabel ydy", "X KABEL",
                             "ŻARÓWKA ŁAZIENKOWA"};
    struct Case
    {
        int mode;
        QString text;
        QStringList names;
    };
    // mode is the chooser index in setColumns order: 0 is _nr_kat, 1 is _naz_tow, 2 is _opis. For
    // example, "KAT-1" matches "KAT-123456" and "KAT-1" but not "K 1", and "1 " finds nothing
    // because the padding after "K 1" does not count.
    const QList<Case> cases = {
        {1, "KAB", {"KABEL YDY", "PRZEDŁUŻACZ KABLOWY", "X KABEL"}}, // never "kabel ydy"
        {1, "kabel", {"kabel ydy"}},
        {1, "ŁUŻ", {"PRZEDŁUŻACZ KABLOWY"}},
        {1, "Ł", {"PRZEDŁUŻACZ KABLOWY", "ŻARÓWKA ŁAZIENKOWA"}},
        {1, "L", {"KABEL YDY", "PRZEDŁUŻACZ KABLOWY", "X KABEL"}}, // not the L in Ł
        {1, "KABEL ", {"KABEL YDY"}},                              // "X KABEL" ends in padding
        {1, "KABEL YDY", {"KABEL YDY"}},
        {1, "KABEL YDYX", {}},
        {1, "", all},
        {0, "456", {"KABEL YDY"}}, // a value filling the column whole
        {0, "KAT-1", {"KABEL YDY", "PRZEDŁUŻACZ KABLOWY"}},
        {0, " 1", {"kabel ydy"}},
        {0, "1 ", {}},
        {2, "KAB", {}}, // a column the table lacks: nothing
        {2, "", all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1: \"%2\"").arg(c.mode).arg(c.text).toStdString());
        chooser.setCurrentIndex(c.mode);
        field.setText(c.text);
        EXPECT_EQ(shown(QStringLiteral("_naz_tow")), c.names);
        // The table counts as filtered exactly while the text is non-empty, even when the text
        // matches nothing or the column is missing.
        EXPECT_EQ(table.isFiltered(), !c.text.isEmpty());
        // Being at both bof and eof at once is how an empty visible set shows.
        EXPECT_EQ(table.bof() && table.eof(), c.names.isEmpty());
    }
}

// The byte rule on stored, padded text and the rule on the read value agree.
TEST_F(SearchFilterTest, StoredBytesRuleAgreesWithTheTextRule)
{
    const QStringList values = {"KABEL YDY", "", "ŻÓŁW", "A  B", "ZAŻÓŁĆ GĘŚLĄ JAŹŃ"};
    const QStringList needles = {"", " ", "A", "A ", "  B", "B ", "Ż", "ÓŁ", "ŁW", "W ", "JAŹŃ", "Ń ", "ĘŚ"};
    for (const QString& value : values) {
        // The value is padded with spaces to 30 bytes, like a fixed-width field. Take "ŻÓŁW" with
        // the needle "W ": the padded bytes hold "W ", but the value does not, so both rules must
        // answer false.
        const QByteArray stored = value.toUtf8().leftJustified(30, ' ');
        for (const QString& needle : needles) {
            SCOPED_TRACE(QString(value + u'|' + needle + u'|').toStdString());
            EXPECT_EQ(SearchFilter::storedBytesMatch(stored, needle.toUtf8()),
                      SearchFilter::matches(value, needle));
        }
    }
}

// After a post or a deletion the grid lists exactly the rows the table shows, with the filter
// on or off.
TEST_F(SearchFilterTest, GridFollowsEachWrittenRow)
{
    QLineEdit field;
    QComboBox chooser;
    SearchFilter search(&table, &field, &chooser);
    search.setColumns({{QStringLiteral("Nazwa towaru"), QStringLiteral("_naz_tow")}}, 0);
    TableModel model(&table, {{QStringLiteral("_naz_tow"), QStringLiteral("Nazwa")}});
    // Reads column 0 of every model row, in the order the grid lists them.
    auto gridRows = [&] {
        QStringList names;
        for (int row = 0; row < model.rowCount(); ++row)
            names << model.index(row, 0).data().toString();
        return names;
    };
    auto setName = [&](const QString& name) {
        table.writeRow(DbfTable::RowChange::Edit, [&] { table.setText(QStringLiteral("_naz_tow"), name); });
    };
    auto append = [&](const QString& name) {
        table.writeRow(DbfTable::RowChange::Append, [&] { table.setText(QStringLiteral("_naz_tow"), name); });
    };
    // The steps run in order and build on each other: the "KAB" search stays on until "search
    // ended", and edits and deletions act on whatever row is current after the step before.
    const QList<std::pair<QString, std::function<void()>>> steps = {
        {"search", [&] { field.setText(QStringLiteral("KAB")); }},
        {"edit keeps the row shown", [&] { setName(QStringLiteral("KABEL YDYp")); }},
        {"edit hides the row", [&] { setName(QStringLiteral("RURKA")); }},
        {"append of a hidden row", [&] { append(QStringLiteral("LISTWA")); }},
        {"append of a shown row", [&] { append(QStringLiteral("KABEL NOWY")); }},
        {"delete", [&] { table.remove(); }},
        {"search ended", [&] { field.clear(); }},
        {"edit of the first row",
         [&] {
             table.first();
             setName(QStringLiteral("PIERWSZY"));
         }},
        {"append", [&] { append(QStringLiteral("OSTATNI")); }},
        {"delete in the middle",
         [&] {
             table.first();
             table.next();
             table.remove();
         }},
    };
    for (const auto& [what, step] : steps) {
        SCOPED_TRACE(what.toStdString());
        step();
        EXPECT_EQ(gridRows(), shown(QStringLiteral("_naz_tow")));
        // After each change, the grid's current row must still point at the table's current
        // record.
        EXPECT_EQ(model.currentRow(), model.rowOf(table.currentRecord()));
    }
}

} // namespace
