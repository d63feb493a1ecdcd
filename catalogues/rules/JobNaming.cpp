/*
 * Builds and checks the file name of a job's table from a client name and a job name. check
 * refuses pairs that the file system or the job register's columns cannot hold. The path helpers
 * join the names under the data folder. ensureFolder makes that folder when it is missing.
 */
#include "catalogues/rules/JobNaming.h"

#include "store/AppDir.h"
#include "store/AppError.h"
#include "store/TableLayouts.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Looks the column up in the jobs layout, ignoring case, and returns its declared width. A name
// that is not in the layout falls back to 100.
int registerColumnWidth(const QString& column)
{
    for (const FieldDef& field : TableLayouts::jobs())
        if (field.name.compare(column, Qt::CaseInsensitive) == 0)
            return field.width;
    return 100;
}

bool hasForbiddenCharacter(const QString& name)
{
    return name.contains(QLatin1Char('/')) || name.contains(QChar(0));
}

} // namespace

QString JobNaming::normalizedJobName(const QString& typed)
{
    // Only trailing blanks are dropped, so leading blanks stay. For example "  DOM  " becomes "
    // DOM", and a name of blanks alone becomes empty.
    qsizetype end = typed.size();
    while (end > 0 && typed.at(end - 1) == QLatin1Char(' '))
        --end;
    return typed.left(end);
}

void JobNaming::check(const QString& clientName, const QString& jobName)
{
    // The client's name is checked before the job's, so a fault in the client is reported first
    // even when both names are wrong.
    if (hasForbiddenCharacter(clientName))
        throw AppError(QStringLiteral("Nazwa klienta „%1” zawiera znak „/”, którego nie może mieć nazwa "
                                      "pliku roboty. Popraw nazwę klienta w bazie klientów.")
                           .arg(clientName));
    // The name dialog takes no empty name; one of blanks alone ends up empty once trimmed.
    if (jobName.isEmpty())
        throw AppError(QStringLiteral("Nazwa roboty nie może być pusta."));
    if (hasForbiddenCharacter(jobName))
        throw AppError(QStringLiteral("Nazwa roboty nie może zawierać znaku „/”."));

    // Widths are counted in UTF-8 bytes, not characters. With a width of 10, five Polish letters
    // (10 bytes) pass, while six (12 bytes) are refused.
    const int clientWidth = registerColumnWidth(JobColumn::Client);
    if (clientName.toUtf8().size() > clientWidth)
        throw AppError(QStringLiteral("Nazwa klienta jest za długa: robota może mieć klienta o nazwie "
                                      "najwyżej %1 bajtów (polska litera zajmuje 2 bajty).")
                           .arg(clientWidth));
    const int jobWidth = registerColumnWidth(JobColumn::Name);
    if (jobName.toUtf8().size() > jobWidth)
        throw AppError(QStringLiteral("Nazwa roboty jest za długa: może mieć najwyżej %1 bajtów "
                                      "(polska litera zajmuje 2 bajty).")
                           .arg(jobWidth));
}

QString JobNaming::tableFileName(const QString& clientName, const QString& jobName)
{
    // For example, client "ABC" and job "DOM" give "ABC DOM.dbf".
    return clientName + QLatin1Char(' ') + jobName + QStringLiteral(".dbf");
}

QString JobNaming::folder()
{
    return AppDir::file(QStringLiteral("data"));
}

QString JobNaming::tablePath(const QString& clientName, const QString& jobName)
{
    // Qt accepts '/' as the separator on every platform.
    return folder() + QLatin1Char('/') + tableFileName(clientName, jobName);
}

bool JobNaming::tableExists(const QString& clientName, const QString& jobName)
{
    return QFileInfo::exists(tablePath(clientName, jobName));
}

void JobNaming::ensureFolder()
{
    // An existing folder needs nothing. mkpath also makes any missing parent folders.
    if (QFileInfo(folder()).isDir())
        return;
    if (!QDir().mkpath(folder()))
        throw AppError(QStringLiteral("Nie można utworzyć folderu %1.").arg(folder()));
}
