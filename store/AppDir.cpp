/*
 * Holds the application folder in one file-level string; set adds a trailing "/" when missing, so
 * "/opt/app" and "/opt/app/" are stored alike.
 */
#include "store/AppDir.h"

#include <QFileInfo>

namespace {
QString g_appDir;
}

namespace AppDir {

void set(const QString& folder)
{
    g_appDir = folder;
    if (!g_appDir.endsWith(QLatin1Char('/')))
        g_appDir += QLatin1Char('/');
}

void setFromExecutable(const QString& executablePath)
{
    set(QFileInfo(executablePath).absolutePath());
}

const QString& path() { return g_appDir; }

} // namespace AppDir
