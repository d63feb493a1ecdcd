/*
 * Keeps the job register's rows in step with the job tables they name, since a row's client and
 * job name give, through JobNaming, the path of that job's materials file. Creating a job makes
 * its file before appending the row and removes the file again if the row write throws. Renaming
 * moves the file together with its memo file before editing the row, and moves it back if either
 * step fails. The job held open by m_host is closed and reopened around a rename, closed before a
 * delete and told after a finish. Every method works on the table's current row.
 */
#include "catalogues/JobRegister.h"

#include "catalogues/CatalogueActions.h"
#include "catalogues/OpenJobHost.h"
#include "catalogues/rules/JobNaming.h"
#include "catalogues/rules/JobStatus.h"
#include "store/AppError.h"
#include "store/DbfTable.h"
#include "store/TableLayouts.h"

#include <QFile>

namespace {

// Renames a job table with its memo file, if it has one; false when the table's rename fails.
bool renameJobFiles(const QString& from, const QString& to)
{
    // The table is renamed first, and its memo file only when that succeeds.
    if (!QFile::rename(from, to))
        return false;
    const QString fromMemo = DbfTable::memoFileFor(from);
    // A missing memo file is fine; a memo rename that fails undoes the table rename, so the two
    // files keep matching names.
    if (QFile::exists(fromMemo) && !QFile::rename(fromMemo, DbfTable::memoFileFor(to))) {
        QFile::rename(to, from);
        return false;
    }
    return true;
}

} // namespace

JobRegister::JobRegister(DbfTable& table) : m_table(table) {}

QString JobRegister::currentClient() const
{
    return m_table.text(JobColumn::Client);
}

QString JobRegister::currentJob() const
{
    return m_table.text(JobColumn::Name);
}

bool JobRegister::currentIsRunning() const
{
    // A closed or empty table counts as not running.
    return m_table.isOpen() && !m_table.isEmpty() && m_table.text(JobColumn::Status) == JobStatus::running();
}

bool JobRegister::currentIsOpenJob() const
{
    // Without a host set, no row counts as the open job.
    if (!m_host || !m_table.isOpen() || m_table.isEmpty())
        return false;
    const QString open = m_host->openJobTableName();
    // An empty open name never matches, so a host with nothing open matches no row.
    return !open.isEmpty() && open == JobNaming::tableFileName(currentClient(), currentJob());
}

QString JobRegister::acceptedJobName(const QString& clientName, const QString& typedJobName)
{
    // The name is normalised before it is checked, so the check sees the name that will be stored.
    const QString jobName = JobNaming::normalizedJobName(typedJobName);
    JobNaming::check(clientName, jobName);
    return jobName;
}

bool JobRegister::create(const Client& client, const QString& jobName, const QString& startDate)
{
    // The name is checked before any folder or file is made.
    JobNaming::check(client.name, jobName);
    JobNaming::ensureFolder();
    // An existing file makes create return false without writing anything.
    if (JobNaming::tableExists(client.name, jobName))
        return false;
    DbfTable::create(JobNaming::folder(), JobNaming::tableFileName(client.name, jobName),
                     TableLayouts::jobMaterials());
    try {
        m_table.writeRow(DbfTable::RowChange::Append, [&] {
            m_table.setText(JobColumn::StartDate, startDate);
            m_table.setText(JobColumn::Status, JobStatus::running());
            m_table.setText(JobColumn::Client, client.name);
            m_table.setText(JobColumn::Name, jobName);
            m_table.setText(JobColumn::ClientEmail, client.email);
            m_table.setText(JobColumn::SendStatus, JobStatus::notSent());
        });
    } catch (...) {
        // A table without its register row would make every later attempt at this job give
        // up silently (its file exists), so it goes with the failed row.
        const QString path = JobNaming::tablePath(client.name, jobName);
        QFile::remove(path);
        // The memo file is removed as well; QFile::remove only returns false when there is no such
        // file.
        QFile::remove(DbfTable::memoFileFor(path));
        // Rethrowing lets the caller still see the failed row after the cleanup.
        throw;
    }
    return true;
}

void JobRegister::deleteCurrent()
{
    if (m_table.isEmpty())
        return;
    // The open job must be closed before remove(), because currentIsOpenJob reads the current
    // row's client and job.
    if (currentIsOpenJob())
        m_host->closeOpenJob();
    m_table.remove();
}

bool JobRegister::renameCurrent(const Client& client, const QString& typedJobName)
{
    if (m_table.isEmpty())
        return false;
    const QString oldClient = currentClient();
    const QString oldJob = currentJob();
    const QString oldPath = JobNaming::tablePath(oldClient, oldJob);
    // Without the old file nothing changes and the rename reports false.
    if (!QFile::exists(oldPath))
        return false;

    const QString newJob = acceptedJobName(client.name, typedJobName);
    const QString newPath = JobNaming::tablePath(client.name, newJob);
    // A typed name that normalises to the old one, for the same client, gives the same path: the
    // row is rewritten but no file moves.
    const bool moves = newPath != oldPath;
    // Only a move onto another job's existing file is refused.
    if (moves && QFile::exists(newPath))
        throw AppError(QStringLiteral("Robota „%1” klienta „%2” już istnieje. Wybierz inną nazwę roboty "
                                      "albo innego klienta.")
                           .arg(newJob, client.name));

    // This is asked before anything changes, while the row still names the old job.
    const bool wasOpen = currentIsOpenJob();
    if (wasOpen)
        m_host->closeOpenJob();

    if (moves && !renameJobFiles(oldPath, newPath)) {
        // After a failed file move the row and files are untouched, so the job is reopened under
        // its old names.
        if (wasOpen)
            m_host->reopenJob(oldClient, oldJob);
        throw AppError(QStringLiteral("Nie można zmienić nazwy pliku %1 na %2.").arg(oldPath, newPath));
    }

    try {
        m_table.writeRow(DbfTable::RowChange::Edit, [&] {
            m_table.setText(JobColumn::Client, client.name);
            m_table.setText(JobColumn::Name, newJob);
            m_table.setText(JobColumn::ClientEmail, client.email);
        });
    } catch (const AppError&) {
        // The row still names the old file: give the file its old name back.
        if (moves)
            renameJobFiles(newPath, oldPath);
        if (wasOpen)
            m_host->reopenJob(oldClient, oldJob);
        throw;
    }

    // The job is reopened under the new names only once both the files and the row carry them.
    if (wasOpen)
        m_host->reopenJob(client.name, newJob);
    return true;
}

void JobRegister::finishCurrent(const QString& endDate)
{
    if (m_table.isEmpty())
        return;
    // The row as the file holds it now: another program may have finished the job meanwhile,
    // and its end date stays.
    if (!currentIsRunning())
        throw AppError(QStringLiteral("Robota „%1” nie jest już rozpoczęta: inny program zmienił w "
                                      "międzyczasie jej stan na „%2”. Robota nie została zakończona "
                                      "ponownie.")
                           .arg(currentJob(), m_table.text(JobColumn::Status)));
    // The open job is told only once the register says it is finished, so the two never disagree.
    const bool isOpenJob = currentIsOpenJob();
    // The end date and the finished status go into the row in a single write.
    m_table.writeRow(DbfTable::RowChange::Edit, [&] {
        m_table.setText(JobColumn::EndDate, endDate);
        m_table.setText(JobColumn::Status, JobStatus::finished());
    });
    // isOpenJob was read before the write, while the row still said running.
    if (isOpenJob)
        m_host->openJobFinished();
}
