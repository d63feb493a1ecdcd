#include "common/mail/DocumentMail.h"
#include "store/AppError.h"
#include "store/DbfTable.h"
#include "store/TableLayouts.h"
#include "support/AppFolderFixture.h"
#include "support/FileSizeLimit.h"

#include <QDir>

namespace {

const QString statusColumn = QStringLiteral("_stat_send");

class MailStatusWriterTest : public AppFolderFixture
{
};

// A send status the register could not take (a full disk) is dropped with its error: left
// pending, the register's next change would store it, for a mail that was never sent.
TEST_F(MailStatusWriterTest, StatusThatCannotBeWrittenIsNotStoredLater)
{
    const QString folder = path(QStringLiteral("datafile"));
    QDir().mkpath(folder);
    DbfTable::create(folder, QStringLiteral("roboty.dbf"), TableLayouts::jobs());
    DbfTable jobs;
    jobs.open(folder, QStringLiteral("roboty.dbf"));
    for (const QString& job : {QStringLiteral("DOM"), QStringLiteral("BIURO")}) {
        jobs.append();
        jobs.setText(QStringLiteral("_naz_rob"), job);
        jobs.setText(statusColumn, QStringLiteral("Nie wysłane"));
        jobs.post();
    }
    jobs.first();
    const MailStatusWriter status = statusColumnOfCurrentRow(jobs, statusColumn);
    {
        const FileSizeLimit fullDisk(1);
        EXPECT_THROW(status(QStringLiteral("Wysyłanie...")), AppError);
    }
    EXPECT_EQ(jobs.state(), DbfTable::State::Browse);
    EXPECT_EQ(jobs.text(statusColumn), QStringLiteral("Nie wysłane"));

    // The job is finished later: only that change reaches the file.
    jobs.edit();
    jobs.setText(QStringLiteral("_data_zako"), QStringLiteral("02.03.2026"));
    jobs.post();
    DbfTable reread;
    reread.open(folder, QStringLiteral("roboty.dbf"));
    EXPECT_EQ(reread.text(QStringLiteral("_naz_rob")), QStringLiteral("DOM"));
    EXPECT_EQ(reread.text(QStringLiteral("_data_zako")), QStringLiteral("02.03.2026"));
    EXPECT_EQ(reread.text(statusColumn), QStringLiteral("Nie wysłane"));

    // With room again, the next status is written as usual.
    status(QStringLiteral("Wysłane"));
    reread.open(folder, QStringLiteral("roboty.dbf"));
    EXPECT_EQ(reread.text(statusColumn), QStringLiteral("Wysłane"));
}

} // namespace
