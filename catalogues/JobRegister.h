#pragma once

#include <QString>

class DbfTable;
class OpenJobHost;

// The job register's operations on datafile/roboty.dbf (its current row) and on the jobs'
// own tables in data/. The window asks the questions and shows the dialogs; this class does
// the work, and tells the window that has a job open (OpenJobHost) when that job is deleted,
// renamed or finished.
class JobRegister
{
public:
    struct Client
    {
        QString name;  // `_naz_klien` of the clients table
        QString email; // `_email`
    };

    explicit JobRegister(DbfTable& table); // the register's open table
    void setOpenJobHost(OpenJobHost* host) { m_host = host; }

    // The current row's job (`_status` "Rozpoczęta").
    bool currentIsRunning() const;
    // Whether the current row is the job open in the host (its table name compared exactly).
    bool currentIsOpenJob() const;

    // Checks a typed job name for a client and returns it as it will be stored (trailing
    // blanks dropped). Throws AppError when the pair cannot name a job table.
    static QString acceptedJobName(const QString& clientName, const QString& typedJobName);

    // A new job: makes data/ when missing, creates the job's empty table and appends its
    // register row (running, not sent), which becomes current. Returns false, doing nothing,
    // when a table of that name already exists. `jobName` as given by acceptedJobName().
    bool create(const Client& client, const QString& jobName, const QString& startDate);

    // Deletes the current register row; the job's table stays in data/. The host closes the
    // job first when it is the open one.
    void deleteCurrent();

    // Gives the current job a new name and/or client: the table file is renamed first and the
    // row changed only when that worked. Returns false, changing nothing, when the job's table
    // does not exist. Throws AppError when the new names would take another job's table or
    // the file cannot be renamed. The open job is closed around the rename and reopened.
    bool renameCurrent(const Client& client, const QString& typedJobName);

    // Finishes the current job on the given date (short-date text).
    void finishCurrent(const QString& endDate);

private:
    QString currentClient() const;
    QString currentJob() const;

    DbfTable& m_table;
    OpenJobHost* m_host = nullptr;
};
