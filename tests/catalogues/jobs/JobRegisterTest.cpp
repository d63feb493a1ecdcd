/*
 * Tests the rules for naming job tables and the JobRegister operations that keep register rows in
 * roboty.dbf matched with per-job table files in the data folder, which are named from client and
 * job. The register works on the fixture's open table and reports to a FakeOpenJobHost. The host's
 * recorded calls show when the main window's open job is closed, reopened or marked finished.
 * Failure cases check that a refused or failed step leaves the row, the files and the open job as
 * they were.
 */
#include "catalogues/JobRegister.h"

#include "catalogues/jobs/FakeOpenJobHost.h"
#include "catalogues/rules/JobNaming.h"
#include "store/AppError.h"
#include "store/DbfTable.h"
#include "store/TableLayouts.h"
#include "support/AppFolderFixture.h"
#include "support/FilePermissionsEnforced.h"

#include <QDir>
#include <QFile>

namespace {

class JobRegisterTest : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        makeStartupTables();
        // reg was built on this table, so it must be open before any register call; one test
        // closes it on purpose so that the row write fails.
        table.open(path("datafile"), "roboty.dbf");
        reg.setOpenJobHost(&host);
    }

    // Puts rows into a job's own table, so a rename can be shown to carry them along.
    void addJobRows(const QString& file, const QStringList& keys)
    {
        DbfTable job;
        job.open(path("data"), file);
        for (const QString& key : keys) {
            job.append();
            job.setText("_klucz", key);
            job.post();
        }
    }

    QStringList jobKeys(const QString& file)
    {
        DbfTable job;
        job.open(path("data"), file);
        QStringList keys;
        for (job.first(); !job.eof(); job.next())
            keys << job.text("_klucz");
        return keys;
    }

    // Members are built in declaration order, so table and host exist before reg is constructed
    // with table.
    DbfTable table;
    FakeOpenJobHost host;
    JobRegister reg{table};
    const JobRegister::Client jan{"JAN KOWALSKI", "JAN@EXAMPLE.PL"};
    const JobRegister::Client anna{"ANNA NOWAK", "ANNA@EXAMPLE.PL"};
};

} // namespace

TEST(JobNamingTest, NamesAndRefusals)
{
    EXPECT_EQ(JobNaming::tableFileName("JAN KOWALSKI", "DOM"), "JAN KOWALSKI DOM.dbf");
    EXPECT_EQ(JobNaming::normalizedJobName("DOM  "), "DOM");
    // Only trailing blanks are dropped; leading ones stay part of the name.
    EXPECT_EQ(JobNaming::normalizedJobName("  DOM"), "  DOM");

    const struct
    {
        QString client, job;
        bool ok;
    } cases[] = {
        {"JAN", "DOM", true},
        {"JAN", "", false}, // a name of blanks alone, once trimmed
        {"JAN", "../../X", false},
        {"JAN", QString("A") + QChar(0) + "B", false},
        {"A/B", "DOM", false},
        {"JAN", QString(100, 'X'), true},
        {"JAN", QString(101, 'X'), false},
        {"JAN", QString(50, QChar(0x0104)), true}, // 50 Polish letters: 100 bytes
        {"JAN", QString(51, QChar(0x0104)), false},
        {QString(101, 'K'), "DOM", false},
    };
    for (const auto& c : cases) {
        // Names are cut to 20 characters so that the 100-character cases keep the trace readable.
        SCOPED_TRACE(c.client.left(20).toStdString() + " | " + c.job.left(20).toStdString());
        if (c.ok)
            EXPECT_NO_THROW(JobNaming::check(c.client, c.job));
        else
            EXPECT_THROW(JobNaming::check(c.client, c.job), AppError);
    }
}

TEST_F(JobRegisterTest, CreateMakesTheTableAndARunningRow)
{
    // Without the data folder, create must make it.
    QDir(path("data")).removeRecursively();
    ASSERT_TRUE(reg.create(jan, "DOM", "01.03.2026"));
    EXPECT_TRUE(QFile::exists(path("data/JAN KOWALSKI DOM.dbf")));
    EXPECT_EQ(table.text("_data_rozp"), "01.03.2026");
    EXPECT_EQ(table.text("_status"), "Rozpoczęta");
    EXPECT_EQ(table.text("_naz_klien"), "JAN KOWALSKI");
    EXPECT_EQ(table.text("_naz_rob"), "DOM");
    EXPECT_EQ(table.text("_mail_kli"), "JAN@EXAMPLE.PL");
    EXPECT_EQ(table.text("_stat_send"), "Nie wysłane");
    EXPECT_EQ(table.text("_data_zako"), "");
    // Creating a job never involves the host.
    EXPECT_TRUE(host.calls.isEmpty());

    // Same names again, also after the row was deleted: nothing happens.
    EXPECT_FALSE(reg.create(jan, "DOM", "02.03.2026"));
    reg.deleteCurrent();
    // The job's table file is still there after the row is deleted, and its presence makes create
    // refuse the same names.
    EXPECT_FALSE(reg.create(jan, "DOM", "02.03.2026"));
    EXPECT_EQ(table.recordCount(), 0);
    EXPECT_TRUE(QFile::exists(path("data/JAN KOWALSKI DOM.dbf")));
}

TEST_F(JobRegisterTest, FailedRegisterRowTakesItsNewTableAlong)
{
    // Left behind, the table would make every later try at this job give up silently.
    table.close();
    EXPECT_THROW(reg.create(jan, "DOM", "01.03.2026"), AppError);
    EXPECT_FALSE(QFile::exists(path("data/JAN KOWALSKI DOM.dbf")));

    table.open(path("datafile"), "roboty.dbf");
    EXPECT_TRUE(reg.create(jan, "DOM", "01.03.2026"));
    EXPECT_EQ(table.recordCount(), 1);
}

TEST_F(JobRegisterTest, TrailingBlanksAreDroppedAndUnsafeNamesRefused)
{
    EXPECT_EQ(JobRegister::acceptedJobName("JAN", "GARAŻ  "), "GARAŻ");
    EXPECT_THROW(JobRegister::acceptedJobName("JAN", "../DOM"), AppError);
    // The client name "A/B" is refused before anything is written, so there is no row and no file.
    EXPECT_THROW(reg.create({"A/B", ""}, "DOM", "01.03.2026"), AppError);
    EXPECT_EQ(table.recordCount(), 0);
    EXPECT_EQ(QDir(path("data")).entryList(QDir::Files).size(), 0);
}

TEST_F(JobRegisterTest, DeletingTheOpenJobClosesItAndKeepsItsFile)
{
    reg.create(jan, "DOM", "01.03.2026");
    reg.create(anna, "SKLEP", "01.03.2026");
    host.openTable = "JAN KOWALSKI DOM.dbf";

    reg.deleteCurrent(); // ANNA's job: not the open one
    EXPECT_TRUE(host.calls.isEmpty());
    // The job created last was current; first() moves to the earlier job, which is the open one,
    // so deleting it asks the host to close it.
    table.first();
    reg.deleteCurrent();
    EXPECT_EQ(host.calls, QStringList{"close"});
    EXPECT_EQ(table.recordCount(), 0);
    EXPECT_TRUE(QFile::exists(path("data/JAN KOWALSKI DOM.dbf")));
    EXPECT_TRUE(QFile::exists(path("data/ANNA NOWAK SKLEP.dbf")));
}

TEST_F(JobRegisterTest, RenameMovesTheFileWithItsRowsAndReopensTheOpenJob)
{
    reg.create(jan, "DOM", "01.03.2026");
    addJobRows("JAN KOWALSKI DOM.dbf", {"MAG-1-MAG", "MAG-2-MAG"});
    host.openTable = "JAN KOWALSKI DOM.dbf";

    // The trailing blank is dropped. The file is renamed with its rows, start date and send status
    // stay, and the open job is closed, then reopened under the new names.
    ASSERT_TRUE(reg.renameCurrent(anna, "DOM LETNI "));
    EXPECT_FALSE(QFile::exists(path("data/JAN KOWALSKI DOM.dbf")));
    EXPECT_EQ(jobKeys("ANNA NOWAK DOM LETNI.dbf"), QStringList({"MAG-1-MAG", "MAG-2-MAG"}));
    EXPECT_EQ(table.text("_naz_klien"), "ANNA NOWAK");
    EXPECT_EQ(table.text("_naz_rob"), "DOM LETNI");
    EXPECT_EQ(table.text("_mail_kli"), "ANNA@EXAMPLE.PL");
    EXPECT_EQ(table.text("_data_rozp"), "01.03.2026");
    EXPECT_EQ(table.text("_stat_send"), "Nie wysłane");
    EXPECT_EQ(host.calls, QStringList({"close", "reopen ANNA NOWAK|DOM LETNI"}));

    // Renaming to its own name is no clash.
    host.calls.clear();
    EXPECT_TRUE(reg.renameCurrent(anna, "DOM LETNI"));
    EXPECT_TRUE(QFile::exists(path("data/ANNA NOWAK DOM LETNI.dbf")));
}

TEST_F(JobRegisterTest, RenameRefusesToReplaceAnotherJobsTable)
{
    reg.create(jan, "DOM", "01.03.2026");
    addJobRows("JAN KOWALSKI DOM.dbf", {"MAG-1-MAG"});
    reg.create(jan, "GARAŻ", "01.03.2026");
    host.openTable = "JAN KOWALSKI GARAŻ.dbf";

    // The clash is found before the open job is closed, so neither table, the row nor the host is
    // touched.
    EXPECT_THROW(reg.renameCurrent(jan, "DOM"), AppError);
    EXPECT_EQ(jobKeys("JAN KOWALSKI DOM.dbf"), QStringList({"MAG-1-MAG"}));
    EXPECT_TRUE(QFile::exists(path("data/JAN KOWALSKI GARAŻ.dbf")));
    EXPECT_EQ(table.text("_naz_rob"), "GARAŻ");
    EXPECT_TRUE(host.calls.isEmpty()); // the open job was never closed
}

TEST_F(JobRegisterTest, RenameOfAJobWithoutItsTableChangesNothing)
{
    reg.create(jan, "DOM", "01.03.2026");
    QFile::remove(path("data/JAN KOWALSKI DOM.dbf"));
    // A missing table makes the rename return false rather than throw, and the row keeps its
    // names.
    EXPECT_FALSE(reg.renameCurrent(anna, "NOWY"));
    EXPECT_EQ(table.text("_naz_klien"), "JAN KOWALSKI");
    EXPECT_FALSE(QFile::exists(path("data/ANNA NOWAK NOWY.dbf")));
}

TEST_F(JobRegisterTest, FailedFileRenameLeavesTheRowAndReopensTheOldJob)
{
    reg.create(jan, "DOM", "01.03.2026");
    host.openTable = "JAN KOWALSKI DOM.dbf";
    // A read-only data folder makes the rename fail, for root too while this holds.
    const FilePermissionsEnforced asTheUser;
    QFile::setPermissions(path("data"), QFile::ReadOwner | QFile::ExeOwner);
    // If a file can still be written, the folder's permissions are not enforced here; rights are
    // restored and the test is skipped.
    if (QFile(path("data/probe")).open(QIODevice::WriteOnly)) {
        QFile::setPermissions(path("data"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    }
    EXPECT_THROW(reg.renameCurrent(anna, "X"), AppError);
    QFile::setPermissions(path("data"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(table.text("_naz_klien"), "JAN KOWALSKI");
    EXPECT_EQ(table.text("_naz_rob"), "DOM");
    EXPECT_TRUE(QFile::exists(path("data/JAN KOWALSKI DOM.dbf")));
    // Even on failure, the host is closed and then reopened under the old names, so it ends on the
    // job it had.
    EXPECT_EQ(host.calls, QStringList({"close", "reopen JAN KOWALSKI|DOM"}));
}

TEST_F(JobRegisterTest, FailedMemoRenameGivesTheTableItsOldNameBack)
{
    reg.create(jan, "DOM", "01.03.2026");
    host.openTable = "JAN KOWALSKI DOM.dbf";
    QFile memo(path("data/JAN KOWALSKI DOM.dbt"));
    ASSERT_TRUE(memo.open(QIODevice::WriteOnly));
    memo.close();
    // Something already holds the memo's new name (a folder: even root cannot rename onto it).
    ASSERT_TRUE(QDir().mkpath(path("data/ANNA NOWAK X.dbt/x")));

    EXPECT_THROW(reg.renameCurrent(anna, "X"), AppError);
    EXPECT_EQ(table.text("_naz_klien"), "JAN KOWALSKI");
    EXPECT_EQ(table.text("_naz_rob"), "DOM");
    EXPECT_TRUE(QFile::exists(path("data/JAN KOWALSKI DOM.dbf")));
    EXPECT_TRUE(QFile::exists(path("data/JAN KOWALSKI DOM.dbt")));
    // The table's old name is back and no file carries the new one, so the job stays whole under
    // its old names.
    EXPECT_FALSE(QFile::exists(path("data/ANNA NOWAK X.dbf")));
    EXPECT_EQ(host.calls, QStringList({"close", "reopen JAN KOWALSKI|DOM"}));
}

TEST_F(JobRegisterTest, FinishingTheOpenJobMakesItReadOnlyThere)
{
    reg.create(jan, "DOM", "01.03.2026");
    EXPECT_TRUE(reg.currentIsRunning());
    host.openTable = "JAN KOWALSKI DOM.dbf";
    reg.finishCurrent("15.03.2026");
    // The host hears "finished" only because the finished job is its open one.
    EXPECT_EQ(host.calls, QStringList{"finished"});
    EXPECT_EQ(table.text("_status"), "Zakończona");
    EXPECT_EQ(table.text("_data_zako"), "15.03.2026");
    EXPECT_FALSE(reg.currentIsRunning());

    reg.create(anna, "SKLEP", "01.03.2026");
    host.calls.clear();
    reg.finishCurrent("16.03.2026");
    // The second job is not the open one, so finishing it makes no call.
    EXPECT_TRUE(host.calls.isEmpty());
}
