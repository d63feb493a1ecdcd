#include "app/Startup.h"

#include "app/PrintDialogTexts.h"
#include "common/ComboBoxAccessible.h"
#include "common/MenuBarAccessible.h"
#include "store/AppDir.h"
#include "store/AppError.h"
#include "store/DbfTable.h"
#include "store/IniFile.h"
#include "store/SchemaUpgrade.h"
#include "store/TableLayouts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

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

// The tables that windows rebuild to a newer layout, with the temporary table each rebuild uses.
struct UpgradedTable
{
    const char* folder;
    const char* table;
    const char* temp;
};
constexpr UpgradedTable kUpgradedTables[] = {
    {"datafile", "materiały.dbf", "convert_tmp.dbf"},
    {"datafile", "klienci.dbf", "convert_klienci_tmp.dbf"},
    {"datafile", "faktury_m.dbf", "convert_faktury_m_tmp.dbf"},
    {"datafile", "faktury_d.dbf", "convert_faktury_d_tmp.dbf"},
};

// An upgrade that was killed half-way is finished or rolled back before a missing table is made
// anew in place of the one it had moved aside.
void recoverInterruptedUpgrades(const QString& folder)
{
    for (const UpgradedTable& upgraded : kUpgradedTables)
        if (folder == QString::fromUtf8(upgraded.folder))
            RecoverInterruptedSchemaUpgrade(AppDir::file(folder), QString::fromUtf8(upgraded.table),
                                            QString::fromUtf8(upgraded.temp));
}

} // namespace

void makeFoldersAndTables()
{
    // Every ini file the program saves lives in AppDir or in one of the start-up folders.
    IniFile::removeInterruptedSaves(AppDir::path());
    for (const TableLayouts::StartupFolder& folder : TableLayouts::startupFolders()) {
        makeFolderIfMissing(folder.folder);
        recoverInterruptedUpgrades(folder.folder);
        IniFile::removeInterruptedSaves(AppDir::file(folder.folder));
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

void prepareQt()
{
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    // qtbase holds the texts of every Qt module the program uses (widgets, print support,
    // network); a machine without the translations keeps Qt's English ones.
    static bool translated = false;
    if (!translated) {
        translated = true;
        auto* qtTexts = new QTranslator(QCoreApplication::instance());
        qtTexts->setObjectName(QStringLiteral("qtbase"));
        if (qtTexts->load(QLocale(QLocale::Polish), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(qtTexts);
        else
            delete qtTexts;
        // Installed last, asked first: the few texts Qt's translation lacks.
        QCoreApplication::installTranslator(new PrintDialogTexts(QCoreApplication::instance()));
    }
    ComboBoxAccessible::install();
    MenuBarAccessible::install();
}

} // namespace Startup
