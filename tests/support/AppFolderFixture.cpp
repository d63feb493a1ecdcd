/*
 * Gives each test its own temporary application folder: SetUp points AppDir at it, copies the
 * source tree's lrfs folder in and clears the scripted prompts, and TearDown clears them again.
 * The helpers build tables inside that folder and run Python snippets as child processes.
 */
#include "support/AppFolderFixture.h"

#include "store/AppDir.h"
#include "store/DbfTable.h"
#include "store/TableLayouts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

// Walks every file under `from`, subfolders included, and creates each file's parent folder under
// `to` before copying, because QFile::copy does not create folders and refuses to overwrite a file
// that already exists.
void copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString rel = QDir(from).relativeFilePath(src);
        QDir().mkpath(QFileInfo(to + QLatin1Char('/') + rel).absolutePath());
        QFile::copy(src, to + QLatin1Char('/') + rel);
    }
}

} // namespace

void AppFolderFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    // AppDir must point at the temporary folder before anything below builds a path through it.
    AppDir::set(m_dir.path());
    copyTree(QStringLiteral(TARNIVO_SOURCE_DIR "/lrfs"), m_dir.path() + QStringLiteral("/lrfs"));
    prompts().reset();
}

void AppFolderFixture::TearDown()
{
    prompts().reset();
}

QString AppFolderFixture::appDir() const
{
    return AppDir::path();
}

QString AppFolderFixture::path(const QString& relative) const
{
    // Plain concatenation with no separator added, so `relative` is written without a leading
    // slash, e.g. path("datafile").
    return AppDir::path() + relative;
}

void AppFolderFixture::makeStartupTables()
{
    for (const TableLayouts::StartupFolder& folder : TableLayouts::startupFolders()) {
        QDir().mkpath(path(folder.folder));
        // Tables that already exist are left alone, so rows a test has written survive a second
        // call.
        for (const auto& table : folder.tables)
            if (!QFileInfo::exists(path(folder.folder + QLatin1Char('/') + table.first)))
                DbfTable::create(path(folder.folder), table.first, table.second);
    }
}

void AppFolderFixture::makeTableAfresh(const QString& folder, const QString& fileName,
                                       const FieldList& fields)
{
    const QString table = QDir(folder).filePath(fileName);
    QFile::remove(table);
    // The memo file goes too, since create would otherwise meet the old one.
    QFile::remove(DbfTable::memoFileFor(table));
    DbfTable::create(folder, fileName, fields);
}

void AppFolderFixture::addClients(const QList<QPair<QString, QString>>& clients)
{
    DbfTable t;
    t.open(path(QStringLiteral("datafile")), QStringLiteral("klienci.dbf"));
    // Each client gets its own append and post, so rows land in the order given.
    for (const auto& [name, mail] : clients) {
        t.append();
        t.setText(QStringLiteral("_naz_klien"), name);
        t.setText(QStringLiteral("_email"), mail);
        t.post();
    }
}

QString debianPython()
{
    // Debian's python3-* packages load only in Debian's own interpreter.
    if (QFileInfo::exists(QStringLiteral("/usr/bin/python3")))
        return QStringLiteral("/usr/bin/python3");
    return QStringLiteral("python3");
}

QString runPython(const QString& script, const QStringList& args, int* exitCode)
{
    QProcess p;
    p.setProgram(debianPython());
    p.setArguments(QStringList{QStringLiteral("-c"), script} + args);
    p.start();
    // Waits up to two minutes. Output is read only after that wait, and with no `exitCode` pointer
    // a non-zero exit fails the test, with standard error in the message.
    p.waitForFinished(120000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    if (exitCode)
        *exitCode = p.exitCode();
    else
        EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
    return out;
}
