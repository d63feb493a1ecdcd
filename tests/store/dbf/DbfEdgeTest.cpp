#include "DbfTestTable.h"
#include "store/AppError.h"

#include <QFileInfo>

class DbfEdgeTest : public DbfTestTable
{
};

// A missing memo file is an error of its own; opening must not leave an empty one behind that
// would hide the loss on the next start.
TEST_F(DbfEdgeTest, AMissingMemoFileIsAnErrorAndIsNotCreated)
{
    makeTable({QStringLiteral("A")});
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("t.dbt"))));

    DbfTable table;
    try {
        table.open(appDir(), QStringLiteral("t.dbf"));
        FAIL() << "opened without its memo file";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Brak pliku notatek")))
            << e.message().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("t.dbt"))));
}

TEST_F(DbfEdgeTest, SwitchingTheFilterToItsOwnStateLeavesTheCursorAlone)
{
    makeTable({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    DbfTable table;
    table.open(appDir(), QStringLiteral("t.dbf"));
    table.setFilter([](const DbfTable& t) { return t.text(QStringLiteral("_naz")) != QStringLiteral("B"); });

    table.last();
    table.setFiltered(false);
    EXPECT_EQ(table.text(QStringLiteral("_naz")), QStringLiteral("C"));

    table.setFiltered(true); // a real switch goes to the first visible row
    EXPECT_EQ(table.text(QStringLiteral("_naz")), QStringLiteral("A"));
    table.last();
    table.setFiltered(true);
    EXPECT_EQ(table.text(QStringLiteral("_naz")), QStringLiteral("C"));
    EXPECT_EQ(visibleNames(table), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
}

// A row change that fails half-way leaves nothing pending: the next post elsewhere writes only itself.
TEST_F(DbfEdgeTest, AFailedRowChangeIsDroppedWhole)
{
    makeTable({QStringLiteral("A"), QStringLiteral("B")});
    DbfTable table;
    table.open(appDir(), QStringLiteral("t.dbf"));
    ASSERT_TRUE(table.locate(QStringLiteral("_naz"), QStringLiteral("A")));
    EXPECT_THROW(table.writeRow(DbfTable::RowChange::Edit,
                                [&] {
                                    table.setText(QStringLiteral("_naz"), QStringLiteral("ZMIENIONE"));
                                    table.setText(QStringLiteral("_brak"), QStringLiteral("x"));
                                }),
                 AppError);
    EXPECT_EQ(table.state(), DbfTable::State::Browse);

    table.writeRow(DbfTable::RowChange::Append,
                   [&] { table.setText(QStringLiteral("_naz"), QStringLiteral("C")); });
    DbfTable reread;
    reread.open(appDir(), QStringLiteral("t.dbf"));
    EXPECT_EQ(visibleNames(reread), (QStringList{"A", "B", "C"}));
}
