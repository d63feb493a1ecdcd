#include "DbfTestTable.h"
#include "store/AppError.h"

#include <QFileInfo>

class DbfEdgeTest : public DbfTestTable
{
};

// Opening never creates a file: a missing table or memo file is reported as missing, and no
// empty file is left behind to be taken for a damaged table (or to hide the loss) next time.
TEST_F(DbfEdgeTest, MissingFilesAreReportedAsMissingAndNeverCreated)
{
    struct Case
    {
        const char* removed;
        const char* message;
    };
    const QList<Case> cases = {{"t.dbf", "Brak pliku "}, {"t.dbt", "Brak pliku memo "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        makeTable({QStringLiteral("A")});
        ASSERT_TRUE(QFile::remove(path(QString::fromUtf8(c.removed))));

        DbfTable table;
        try {
            table.open(appDir(), QStringLiteral("t.dbf"));
            ADD_FAILURE() << "opened without " << c.removed;
        } catch (const AppError& e) {
            EXPECT_TRUE(
                e.message().startsWith(QString::fromUtf8(c.message) + path(QString::fromUtf8(c.removed))))
                << e.message().toStdString();
        }
        EXPECT_FALSE(table.isOpen());
        EXPECT_FALSE(QFileInfo::exists(path(QString::fromUtf8(c.removed))));
    }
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
