#include "app/Startup.h"

#include "app/PrintDialogTexts.h"
#include "common/ComboBoxAccessible.h"
#include "common/MenuBarAccessible.h"
#include "store/AppDir.h"
#include "store/AppError.h"
#include "store/DbfTable.h"
#include "store/FileRename.h"
#include "store/IniFile.h"
#include "store/SchemaUpgrade.h"
#include "store/SystemError.h"
#include "store/TableLayouts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cerrno>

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

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The memo file of a table that is missing holds the user's texts (another program removed the
// table, a restore is half done): it is kept whole under a free name beside it, for the user to
// put back with the table, and the pair is made anew. Returns what the user is told, or nothing
// when nothing was kept. The one exception is the memo file a start killed while making the table
// left behind: its bytes are those of a new memo file, no text in it, and it is made anew rather
// than kept, so that kills pile up no files.
QString keepMemoFileOfMissingTable(const QString& table)
{
    const QString memo = DbfTable::memoFileFor(table);
    const QFileInfo found(memo);
    if (!found.exists() && !found.isSymLink())
        return {};
    if (found.isDir())
        return {}; // nothing to keep: the table's make refuses it, naming it
    if (found.isFile() && !found.isSymLink()) {
        const QByteArray empty = DbfTable::newMemoFile(QFileInfo(table).fileName());
        QFile file(memo);
        if (found.size() == empty.size() && file.open(QIODevice::ReadOnly) && file.readAll() == empty) {
            file.close();
            if (!QFile::remove(memo))
                throw AppError(QStringLiteral("nie można usunąć pustego pliku %1.").arg(native(memo)));
            return {};
        }
    }
    // A name no table beside pairs with, so the texts go to no other table either.
    const QString base = memo.chopped(4) + QStringLiteral("_zachowany");
    int reason = EEXIST;
    for (int copy = 1; copy < 1000 && (reason == EEXIST || reason == EISDIR); ++copy) {
        const QString name = copy == 1 ? base : base + QStringLiteral("_%1").arg(copy);
        if (QFileInfo::exists(name + QStringLiteral(".dbf")))
            continue;
        const QString kept = name + QStringLiteral(".dbt");
        if (FileRename::withoutReplacing(memo, kept))
            return QStringLiteral(
                       "Brak pliku %1, choć obok niego był jego plik notatek %2. Utworzono nową, "
                       "pustą tabelę, a dotychczasowy plik notatek zachowano bez zmian pod nazwą "
                       "%3. Aby odzyskać zapisane w nim teksty i obrazy: zamknij program, przywróć "
                       "swój plik %1 w miejsce nowego i zmień nazwę pliku %3 z powrotem na %4, "
                       "zastępując nowy plik.")
                .arg(native(table), native(memo), native(kept), found.fileName());
        reason = errno;
    }
    throw AppError(QStringLiteral("nie można zachować pliku %1 pod inną nazwą%2.")
                       .arg(native(memo), SystemError::reasonSuffix(reason)));
}

} // namespace

QString makeFoldersAndTables()
{
    QStringList kept;
    try {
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
                    const QString told = hasMemoColumn(fields)
                                             ? keepMemoFileOfMissingTable(AppDir::file(relative))
                                             : QString();
                    if (!told.isEmpty())
                        kept << told;
                    DbfTable::create(AppDir::file(folder.folder), fileName, fields);
                } catch (const AppError& e) {
                    throw AppError(
                        QStringLiteral("Nie można utworzyć tabeli %1: %2").arg(relative, e.message()));
                }
            }
        }
    } catch (const AppError& e) {
        // What was kept before the failure is told with it: the one box of this start.
        kept.prepend(e.message());
        throw AppError(kept.join(QStringLiteral("\n\n")));
    }
    return kept.join(QStringLiteral("\n\n"));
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
