#include "store/RowIdentity.h"

#include "DbfTestTable.h"
#include "support/OtherProgram.h"

#include <functional>

// Another program gives a second row the key of the row a command remembered: the key tells the
// row only where it is unique; else the row is the one whose other columns are as remembered, and
// none or several such rows are not unique, wherever the rows stand. A row without a key, or with
// a blank one, is known by its bytes: at its old place first, else the one row holding them.
class RowIdentityTest : public DbfTestTable
{
};

TEST_F(RowIdentityTest, ARowIsFoundAgainByItsKeyWhereUniqueElseByWhatItStillHolds)
{
    using Outcome = RowIdentity::Outcome;
    const QString naz = QStringLiteral("_naz");
    // Another program's copy of the second row (number 2), identical in every column, appended.
    const auto appendTwin = [](const QString& f) {
        OtherProgram::appendRow(f, "_ile", "4");
        OtherProgram::copyRow(f, "_ile", "2", "4");
    };
    const struct
    {
        const char* name;
        std::function<void(const QString& file)> meanwhile;
        Outcome outcome;
        DbfTable::Bookmark record;
        QStringList names = {"A", "B", "C"}; // the row remembered is the second
        QStringList key = {"_naz"};          // none: the row is known by its bytes
    } cases[] = {
        {"another row given its key at its old place, the row moved before it",
         [&](const QString& f) {
             OtherProgram::swapRows(f, naz, "B", "A");
             OtherProgram::setText(f, naz, "A", naz, "B");
         },
         Outcome::Found, 0},
        {"another row given its key after it",
         [&](const QString& f) { OtherProgram::setText(f, naz, "C", naz, "B"); }, Outcome::Found, 1},
        {"its other columns changed, its key unique",
         [&](const QString& f) { OtherProgram::setText(f, naz, "B", "_ile", "9"); }, Outcome::Found, 1},
        {"its other columns changed and another row given its key",
         [&](const QString& f) {
             OtherProgram::setText(f, naz, "B", "_ile", "9");
             OtherProgram::setText(f, naz, "C", naz, "B");
         },
         Outcome::NotUnique, -1},
        {"a copy of it in every column at its old place, the row moved before it",
         [&](const QString& f) {
             OtherProgram::swapRows(f, naz, "B", "A");
             OtherProgram::copyRow(f, naz, "B", "A");
         },
         Outcome::NotUnique, -1},
        {"another row before it given its key",
         [&](const QString& f) { OtherProgram::setText(f, naz, "A", naz, "B"); }, Outcome::Found, 1},
        {"a blank key, its other columns changed",
         [&](const QString& f) { OtherProgram::setText(f, "_ile", "2", "_ile", "9"); },
         Outcome::Gone,
         -1,
         {"A", "", "C"}},
        {"a blank key, a twin appended", appendTwin, Outcome::Found, 1, {"A", "", "C"}},
        {"known by its bytes, a twin appended", appendTwin, Outcome::Found, 1, {"A", "B", "C"}, {}},
        {"known by its bytes, it and a twin moved by a pack",
         [&](const QString& f) {
             appendTwin(f);
             OtherProgram::deleteRow(f, naz, "A");
             OtherProgram::pack(f);
         },
         Outcome::NotUnique,
         -1,
         {"A", "B", "C"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeTable(c.names);
        DbfTable table;
        table.open(appDir(), QStringLiteral("t.dbf"));
        // Three documents: another one given B's key differs from B in its number.
        for (int number = 1; number <= 3; ++number) {
            table.gotoBookmark(number - 1);
            table.writeRow(DbfTable::RowChange::Edit,
                           [&] { table.setInteger(QStringLiteral("_ile"), number); });
        }
        const RowIdentity row(table, 1, c.key);

        c.meanwhile(tablePath());
        const RowIdentity::Place place = row.find(table);
        EXPECT_EQ(place.outcome, c.outcome);
        EXPECT_EQ(place.record, c.record);
    }
}
