#include "store/RowIdentity.h"

#include "DbfTestTable.h"
#include "support/OtherProgram.h"

#include <functional>

// Another program gives a second row the key of the row a command remembered: the key tells the
// row only where it is unique; else the row is the one whose other columns are as remembered, and
// none or several such rows are not unique, wherever the rows stand.
class RowIdentityTest : public DbfTestTable
{
};

TEST_F(RowIdentityTest, ARowWhoseKeyAnotherRowHoldsIsTheOneStillAsRemembered)
{
    using Outcome = RowIdentity::Outcome;
    const QString naz = QStringLiteral("_naz");
    const struct
    {
        const char* name;
        std::function<void(const QString& file)> meanwhile;
        Outcome outcome;
        DbfTable::Bookmark record;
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeTable({"A", "B", "C"});
        DbfTable table;
        table.open(appDir(), QStringLiteral("t.dbf"));
        // Three documents: another one given B's key differs from B in its number.
        for (int number = 1; number <= 3; ++number) {
            table.gotoBookmark(number - 1);
            table.writeRow(DbfTable::RowChange::Edit,
                           [&] { table.setInteger(QStringLiteral("_ile"), number); });
        }
        const RowIdentity row(table, 1, {naz});

        c.meanwhile(tablePath());
        const RowIdentity::Place place = row.find(table);
        EXPECT_EQ(place.outcome, c.outcome);
        EXPECT_EQ(place.record, c.record);
    }
}
