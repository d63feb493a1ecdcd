#include "app/Startup.h"

#include "store/AppDir.h"
#include "store/AppError.h"
#include "store/DbfTable.h"
#include "store/TableLayouts.h"

#include <QDir>
#include <QFileInfo>

namespace Startup {

namespace {

void makeFolderIfMissing(const QString& name)
{
    const QString path = AppDir::file(name);
    if (QFileInfo(path).isDir())
        return;
    // One level only: its parent is AppDir, which exists. A plain file of that name fails here.
    if (!QDir(AppDir::path()).mkdir(name))
        throw AppError(QStringLiteral("Nie można utworzyć folderu %1.").arg(QDir::toNativeSeparators(path)));
}

} // namespace

void makeFoldersAndTables()
{
    for (const TableLayouts::StartupFolder& folder : TableLayouts::startupFolders()) {
        makeFolderIfMissing(folder.folder);
        for (const auto& [fileName, fields] : folder.tables) {
            const QString relative = folder.folder + QLatin1Char('/') + fileName;
            if (QFileInfo::exists(AppDir::file(relative)))
                continue;
            try {
                DbfTable::create(AppDir::file(folder.folder), fileName, fields);
            } catch (const AppError& e) {
                throw AppError(QStringLiteral("Nie można utworzyć tabeli %1: %2").arg(relative, e.message()));
            }
        }
    }
}

ToolBarLayout toolBarLayoutForScreenWidth(int screenWidth)
{
    if (screenWidth > 1500)
        return {true, 45};
    return {false, 25};
}

} // namespace Startup
