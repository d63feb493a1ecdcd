#include "DbfTestTable.h"
#include "store/AppError.h"
#include "support/FileSizeLimit.h"

namespace {

class DbfWriteFailureTest : public DbfTestTable
{
};

// A post that failed (a full disk) and was cancelled never reaches the file later: the bytes
// of the failed write are not kept back to go out with the next successful post.
TEST_F(DbfWriteFailureTest, FailedPostIsNotWrittenByTheNextOne)
{
    makeTable({QStringLiteral("A"), QStringLiteral("B")});
    DbfTable table;
    table.open(appDir(), QStringLiteral("t.dbf"));
    ASSERT_TRUE(table.locate(QStringLiteral("_naz"), QStringLiteral("A")));
    table.edit();
    table.setText(QStringLiteral("_naz"), QStringLiteral("NIEZAPISANE"));
    {
        const FileSizeLimit fullDisk(1);
        EXPECT_THROW(table.post(), AppError);
    }
    table.cancel();

    ASSERT_TRUE(table.locate(QStringLiteral("_naz"), QStringLiteral("B")));
    table.edit();
    table.setText(QStringLiteral("_naz"), QStringLiteral("C"));
    table.post();

    DbfTable reread;
    reread.open(appDir(), QStringLiteral("t.dbf"));
    EXPECT_EQ(visibleNames(reread), (QStringList{"A", "C"}));
}

} // namespace
