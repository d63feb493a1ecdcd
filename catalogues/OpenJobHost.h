#pragma once

#include <QString>

// What the job register needs of the window that has a job open (the main window's job
// workspace). The register deletes, renames and finishes jobs; when the job concerned is the
// one open there, it tells the host through this interface instead of touching its widgets.
//
// The main window implements it and is handed to JobRegisterWindow's constructor.
class OpenJobHost
{
public:
    virtual ~OpenJobHost() = default;

    // The file name of the open job's table, "<client> <job>.dbf" (JobNaming::tableFileName),
    // or an empty text when no job is open. The register compares it byte for byte with the
    // name built from a register row to tell whether that row is the open job.
    virtual QString openJobTableName() const = 0;

    // Closes the open job's table as the host's own "Zamknij" does: its search field is
    // emptied first when it holds text and its filter switched off. Nothing when none is open.
    virtual void closeOpenJob() = 0;

    // Opens the job table data/<client> <job>.dbf again after the register closed it around a
    // rename (with the new names, or with the old ones when the rename failed), and shows the
    // names in the caption. May throw AppError when the table cannot be opened.
    virtual void reopenJob(const QString& clientName, const QString& jobName) = 0;

    // The open job was finished in the register: it can no longer be changed (JobEditable off).
    virtual void openJobFinished() = 0;
};
