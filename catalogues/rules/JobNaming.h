#pragma once

#include <QString>

// The name of a job's own table: data/<client> <job>.dbf, built from the client's name and the
// job's name that the job register keeps in `_naz_klien` and `_naz_rob`. Shared by the job
// register and the main window's "new job", so both refuse the same names.
//
// The names become part of a file name, so a "/" or a NUL (which would leave data/ or cut the
// name) is refused, and so is a name that the register's column would cut: the row would then
// no longer name its file and the job could never be opened again. An empty job name (typed
// as blanks alone) is refused too.
class JobNaming
{
public:
    // A typed job name as the register will store it: without trailing blanks (the table drops
    // them when it reads the row back, so they must not go into the file name either).
    static QString normalizedJobName(const QString& typed);

    // Throws AppError with a Polish message when the pair cannot name a job table.
    // Pass the job name already normalized.
    static void check(const QString& clientName, const QString& jobName);

    static QString tableFileName(const QString& clientName, const QString& jobName); // "<c> <j>.dbf"
    static QString folder();                                                         // AppDir + "data"
    static QString tablePath(const QString& clientName, const QString& jobName);     // folder()/file
    static bool tableExists(const QString& clientName, const QString& jobName);

    // Makes AppDir/data when missing; throws AppError when it cannot be made.
    static void ensureFolder();
};
