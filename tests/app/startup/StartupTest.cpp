#include "app/Startup.h"

#include "store/AppError.h"
#include "store/DbfTable.h"
#include "store/TableLayouts.h"
#include "support/AppFolderFixture.h"
#include "support/FilePermissionsEnforced.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QLocale>
#include <QMap>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QThread>
#include <QTranslator>
#include <functional>

namespace {

// Every file below the folder with a hash of its bytes, so a test sees any change at all.
QMap<QString, QByteArray> snapshot(const QString& root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QByteArray hash = "dir";
        if (QFileInfo(path).isFile()) {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            hash = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
        }
        files.insert(QDir(root).relativeFilePath(path), hash);
    }
    return files;
}

QStringList expectedTables()
{
    QStringList out;
    for (const auto& folder : TableLayouts::startupFolders())
        for (const auto& table : folder.tables)
            out << folder.folder + QLatin1Char('/') + table.first;
    return out;
}

} // namespace

class StartupTest : public AppFolderFixture
{
};

TEST_F(StartupTest, MakesElevenFoldersAndSixteenEmptyTablesWithMemoFilesWhereNeeded)
{
    Startup::makeFoldersAndTables();

    const QStringList folders = QDir(appDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const char* name : {"data", "datafile", "zamówienia", "wyceny", "oferty", "protokoły",
                             "protokoły_pv", "tablice", "dokumentacja", "dokumenty", "notatki"})
        EXPECT_TRUE(folders.contains(QString::fromUtf8(name))) << name;
    EXPECT_EQ(folders.size(), 12); // the eleven and lrfs

    const QStringList tables = expectedTables();
    ASSERT_EQ(tables.size(), 16);
    QStringList withMemo;
    for (const QString& table : tables) {
        EXPECT_TRUE(QFileInfo::exists(path(table))) << table.toStdString();
        QString dbt = table;
        dbt.chop(4);
        if (QFileInfo::exists(path(dbt + QStringLiteral(".dbt"))))
            withMemo << table;
    }
    EXPECT_EQ(withMemo, (QStringList{QStringLiteral("datafile/materiały.dbf"),
                                     QStringLiteral("protokoły/protokoły.dbf"),
                                     QStringLiteral("protokoły_pv/protokoły_pv.dbf"),
                                     QStringLiteral("notatki/notatki.dbf")}));
}

TEST_F(StartupTest, AnIndependentReaderSeesEveryLayoutAsDefined)
{
    Startup::makeFoldersAndTables();

    // dbfread lists each table's fields; they must be the layouts, in order, types and widths.
    const QString script = QStringLiteral(R"(
import json, sys, dbfread
out = {}
for rel in sys.argv[2:]:
    t = dbfread.DBF(sys.argv[1] + rel, encoding='utf-8', load=True)
    out[rel] = {'records': len(t.records), 'fields': [[f.name, f.type, f.length] for f in t.fields]}
print(json.dumps(out))
)");
    const QStringList tables = expectedTables();
    const QString json = runPython(script, QStringList{appDir()} + tables);
    const QJsonObject seen = QJsonDocument::fromJson(json.toUtf8()).object();

    for (const auto& folder : TableLayouts::startupFolders()) {
        for (const auto& [file, layout] : folder.tables) {
            const QString rel = folder.folder + QLatin1Char('/') + file;
            SCOPED_TRACE(rel.toStdString());
            const QJsonObject table = seen.value(rel).toObject();
            EXPECT_EQ(table.value(QStringLiteral("records")).toInt(-1), 0);
            const QJsonArray fields = table.value(QStringLiteral("fields")).toArray();
            ASSERT_EQ(fields.size(), layout.size());
            for (int i = 0; i < layout.size(); ++i) {
                const QJsonArray f = fields.at(i).toArray();
                EXPECT_EQ(f.at(0).toString(), layout[i].name);
                EXPECT_EQ(f.at(1).toString(), QString(QLatin1Char(layout[i].typeChar())));
                EXPECT_EQ(f.at(2).toInt(), layout[i].width);
            }
        }
    }
}

TEST_F(StartupTest, ASecondStartChangesNoByteAndMissingTablesAloneAreMade)
{
    Startup::makeFoldersAndTables();
    const auto first = snapshot(appDir());

    Startup::makeFoldersAndTables();
    EXPECT_EQ(snapshot(appDir()), first);

    // A register removed (and a .dbf kept without its .dbt) - only the missing file comes back.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("wyceny/wyceny.dbf"))));
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("notatki/notatki.dbt"))));
    Startup::makeFoldersAndTables();
    auto after = snapshot(appDir());
    EXPECT_TRUE(after.contains(QStringLiteral("wyceny/wyceny.dbf")));
    EXPECT_FALSE(after.contains(QStringLiteral("notatki/notatki.dbt")));
    after.remove(QStringLiteral("wyceny/wyceny.dbf"));
    auto expected = first;
    expected.remove(QStringLiteral("wyceny/wyceny.dbf"));
    expected.remove(QStringLiteral("notatki/notatki.dbt"));
    EXPECT_EQ(after, expected);
}

// A kill between writing an ini file's temporary copy and its rename leaves the copy behind, the
// scrambled mail password in it: the start removes every such leftover and touches nothing else.
TEST_F(StartupTest, LeftoversOfInterruptedIniSavesAreRemoved)
{
    Startup::makeFoldersAndTables();
    const auto clean = snapshot(appDir());
    const QStringList leftovers{"data.ini.tmp",           "fn.ini.tmp",
                                "fnpf.ini.tmp",           "datafile/mn.ini.tmp",
                                "zamówienia/zn.ini.tmp",  "protokoły_pv/pn.ini.tmp",
                                "dokumentacja/dn.ini.tmp"};
    for (const QString& name : leftovers) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        f.write("[DC]\r\nPASSWORD=x\r\n");
    }
    Startup::makeFoldersAndTables();
    EXPECT_EQ(snapshot(appDir()), clean);
}

// A first start killed while it made the warehouse, at any step of it, or a memo file left without
// its table: the next start makes the warehouse whole and it opens, with nothing else left beside it.
TEST_F(StartupTest, AFirstStartKilledWhileMakingATableIsMadeWholeByTheNext)
{
    struct Killed
    {
    };
    const QString datafile = path(QStringLiteral("datafile"));
    const QString warehouse = datafile + QStringLiteral("/materiały.dbf");
    const auto killedAt = [&](const char* step) {
        return [&, step] {
            DbfTable::setCreateStepHook([&, step](const QString& table, const char* done) {
                if (table == warehouse && qstrcmp(done, step) == 0)
                    throw Killed();
            });
            EXPECT_THROW(Startup::makeFoldersAndTables(), Killed);
            DbfTable::setCreateStepHook({});
        };
    };
    const struct
    {
        const char* name;
        std::function<void()> killed;
    } cases[] = {
        {"killed after the table was written", killedAt("table written")},
        {"killed after the memo file was written", killedAt("memo written")},
        {"killed after the memo file took its name", killedAt("memo in place")},
        {"a memo file without its table",
         [&] {
             makeStartupTables();
             ASSERT_TRUE(QFile::remove(warehouse));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(datafile).removeRecursively();
        c.killed();
        Startup::makeFoldersAndTables();
        DbfTable table;
        EXPECT_NO_THROW(table.open(datafile, QStringLiteral("materiały.dbf")));
        EXPECT_EQ(QDir(datafile).entryList({QStringLiteral("materiały*")}, QDir::Files),
                  QStringList({"materiały.dbf", "materiały.dbt"}));
    }
}

// Another program removes a memo register's table (a sync tool, a restore in progress) and leaves
// its memo file, the user's texts and pictures in it, at two starts one after the other. Each start
// makes the pair anew and keeps the memo file whole, under a name of its own that the start's one
// message gives; with the table put back and the memo file given its name again, every text reads
// again. A start with nothing missing says nothing and changes nothing.
TEST_F(StartupTest, AMemoFileBesideAMissingTableIsKeptWholeAndItsTextsComeBack)
{
    const auto read = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const auto native = [](const QString& file) { return QDir::toNativeSeparators(file); };
    Startup::makeFoldersAndTables();

    int memoTables = 0;
    for (const auto& folder : TableLayouts::startupFolders()) {
        for (const auto& [fileName, fields] : folder.tables) {
            if (!hasMemoColumn(fields))
                continue;
            ++memoTables;
            SCOPED_TRACE(fileName.toStdString());
            const QString dir = path(folder.folder);
            const QString table = dir + QLatin1Char('/') + fileName;
            const QString memo = DbfTable::memoFileFor(table);
            const QString memoName = QFileInfo(memo).fileName();

            struct Loss
            {
                QMap<QString, QByteArray> texts; // by memo column
                QByteArray table;                // the user's table as it was
                QByteArray memo;                 // its memo file as it was
                QString keptAs;
            };
            QList<Loss> losses;
            for (int round = 0; round < 2; ++round) {
                SCOPED_TRACE(round);
                Loss loss;
                {
                    DbfTable rows;
                    rows.open(dir, fileName);
                    rows.writeRow(DbfTable::RowChange::Append, [&] {
                        for (const FieldDef& field : fields) {
                            if (!field.isMemo())
                                continue;
                            const QByteArray text =
                                QStringLiteral("Tekst %1 z kolumny %2, zażółć gęślą jaźń. ")
                                    .arg(round)
                                    .arg(field.name)
                                    .toUtf8()
                                    .repeated(20);
                            rows.setBlob(field.name, text);
                            loss.texts.insert(field.name, text);
                        }
                    });
                }
                loss.table = read(table);
                loss.memo = read(memo);
                ASSERT_GT(loss.memo.size(), 512);
                ASSERT_TRUE(QFile::remove(table));
                const auto before = snapshot(appDir());

                const QString told = Startup::makeFoldersAndTables();

                // One new file beside the pair: the memo file, byte for byte, under a new name.
                auto after = snapshot(appDir());
                QStringList added;
                for (auto it = after.cbegin(); it != after.cend(); ++it)
                    if (!before.contains(it.key()))
                        added << it.key();
                const QString tableKey = QDir(appDir()).relativeFilePath(table);
                ASSERT_EQ(added.size(), 2) << added.join(u' ').toStdString();
                ASSERT_TRUE(added.removeOne(tableKey));
                loss.keptAs = path(added.first());
                EXPECT_TRUE(loss.keptAs.endsWith(QStringLiteral(".dbt"))) << loss.keptAs.toStdString();
                EXPECT_EQ(read(loss.keptAs), loss.memo);
                for (const Loss& earlier : losses)
                    EXPECT_EQ(read(earlier.keptAs), earlier.memo) << "an earlier kept file changed";
                // The rest is as it was, the new pair empty and whole.
                EXPECT_EQ(read(memo), DbfTable::newMemoFile(fileName));
                after.remove(tableKey);
                after.remove(added.first());
                after.remove(QDir(appDir()).relativeFilePath(memo));
                auto unchanged = before;
                unchanged.remove(QDir(appDir()).relativeFilePath(memo));
                EXPECT_EQ(after, unchanged);
                DbfTable made;
                EXPECT_NO_THROW(made.open(dir, fileName));
                EXPECT_TRUE(made.isEmpty());
                made.close();

                // The message names the table, the memo file, the name it was kept under and the
                // name to give it back.
                EXPECT_EQ(told, QStringLiteral(
                                    "Brak pliku %1, choć obok niego był jego plik notatek %2. Utworzono "
                                    "nową, pustą tabelę, a dotychczasowy plik notatek zachowano bez zmian "
                                    "pod nazwą %3. Aby odzyskać zapisane w nim teksty i obrazy: zamknij "
                                    "program, przywróć swój plik %1 w miejsce nowego i zmień nazwę pliku "
                                    "%3 z powrotem na %4, zastępując nowy plik.")
                                    .arg(native(table), native(memo), native(loss.keptAs), memoName));
                const auto settled = snapshot(appDir());
                EXPECT_EQ(Startup::makeFoldersAndTables(), QString());
                EXPECT_EQ(snapshot(appDir()), settled);
                losses << loss;
            }
            ASSERT_EQ(losses.size(), 2);
            EXPECT_NE(losses.at(0).keptAs, losses.at(1).keptAs);

            // The user puts the first table back and gives its memo file its name again.
            for (const Loss& loss : losses) {
                QFile restored(table);
                ASSERT_TRUE(restored.open(QIODevice::WriteOnly | QIODevice::Truncate));
                restored.write(loss.table);
                restored.close();
                ASSERT_TRUE(QFile::remove(memo));
                ASSERT_TRUE(QFile::rename(loss.keptAs, memo));
                DbfTable rows;
                ASSERT_NO_THROW(rows.open(dir, fileName));
                rows.last();
                for (auto it = loss.texts.cbegin(); it != loss.texts.cend(); ++it)
                    EXPECT_EQ(rows.blob(it.key()), it.value()) << it.key().toStdString();
            }
        }
    }
    EXPECT_EQ(memoTables, 4); // the warehouse, both protocol registers and the notes
}

// A memo file that cannot be kept under another name (its folder read-only) is left as it is and
// its table is not made; the error names it and tells as well what this start kept before.
TEST_F(StartupTest, AMemoFileThatCannotBeKeptAsideStopsItsTableAndIsLeftAsItWas)
{
    Startup::makeFoldersAndTables();
    const auto writeNote = [&](const QString& folder, const QString& file, const QString& column) {
        DbfTable rows;
        rows.open(path(folder), file);
        rows.writeRow(DbfTable::RowChange::Append,
                      [&] { rows.setText(column, QStringLiteral("Werdykt: pozytywny. ").repeated(40)); });
    };
    writeNote(QStringLiteral("protokoły"), QStringLiteral("protokoły.dbf"), ProtocolColumn::HouseVerdict);
    writeNote(QStringLiteral("notatki"), QStringLiteral("notatki.dbf"), NoteColumn::Text);
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("protokoły/protokoły.dbf"))));
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("notatki/notatki.dbf"))));
    const QString notes = path(QStringLiteral("notatki"));
    QFile memoFile(notes + QStringLiteral("/notatki.dbt"));
    ASSERT_TRUE(memoFile.open(QIODevice::ReadOnly));
    const QByteArray memo = memoFile.readAll();
    memoFile.close();
    const QFileDevice::Permissions writable = QFile::permissions(notes);
    ASSERT_TRUE(QFile::setPermissions(notes, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QString error;
    {
        FilePermissionsEnforced enforced;
        try {
            Startup::makeFoldersAndTables();
            ADD_FAILURE() << "the notes were made";
        } catch (const AppError& e) {
            error = e.message();
        }
    }
    QFile::setPermissions(notes, writable);

    const QStringList parts = error.split(QStringLiteral("\n\n"));
    ASSERT_EQ(parts.size(), 2) << error.toStdString();
    EXPECT_EQ(parts.at(0), QStringLiteral("Nie można utworzyć tabeli notatki/notatki.dbf: nie można zachować "
                                          "pliku %1 pod inną nazwą (brak uprawnień).")
                               .arg(QDir::toNativeSeparators(notes + QStringLiteral("/notatki.dbt"))));
    EXPECT_TRUE(
        parts.at(1).startsWith(QStringLiteral("Brak pliku ") +
                               QDir::toNativeSeparators(path(QStringLiteral("protokoły/protokoły.dbf")))))
        << parts.at(1).toStdString();
    EXPECT_EQ(QDir(notes).entryList(QDir::Files), QStringList{QStringLiteral("notatki.dbt")});
    ASSERT_TRUE(memoFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(memoFile.readAll(), memo);
}

TEST_F(StartupTest, AFileNamedDataEndsTheSequenceWithAnError)
{
    QFile plain(path(QStringLiteral("data")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();

    EXPECT_THROW(Startup::makeFoldersAndTables(), AppError);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("datafile"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("notatki"))));
}

TEST(StartupToolBar, CaptionsAndButtonHeightFollowTheScreenWidth)
{
    struct Case
    {
        int width;
        bool captions;
        int height;
    };
    for (const Case& c :
         {Case{1366, false, 25}, Case{1500, false, 25}, Case{1501, true, 45}, Case{1920, true, 45}}) {
        SCOPED_TRACE(c.width);
        const auto layout = Startup::toolBarLayoutForScreenWidth(c.width);
        EXPECT_EQ(layout.showCaptions, c.captions);
        EXPECT_EQ(layout.buttonHeight, c.height);
    }
}

// The real program, copied into a folder with blanks and Polish letters in its name that holds
// only the executable and lrfs/, started from another working directory.
TEST_F(StartupTest, TheProgramMakesItsFolderTreeBesideItsExecutable)
{
    const QString exe = QStringLiteral(TARNIVO_BINARY_DIR "/bin/tarnivo");
    if (!QFileInfo::exists(exe))
        GTEST_SKIP() << "program not built";
    const QString folder = path(QStringLiteral("mój program/"));
    QDir().mkpath(folder + QStringLiteral("lrfs"));
    ASSERT_TRUE(QFile::copy(exe, folder + QStringLiteral("tarnivo")));
    QFile::setPermissions(folder + QStringLiteral("tarnivo"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcess program;
    program.setProgram(folder + QStringLiteral("tarnivo"));
    program.setWorkingDirectory(QDir::tempPath());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start();
    ASSERT_TRUE(program.waitForStarted());
    const QString last = folder + QStringLiteral("notatki/notatki.dbf");
    for (int i = 0; i < 200 && !QFileInfo::exists(last); ++i)
        QThread::msleep(100);
    QThread::msleep(500);
    program.kill();
    program.waitForFinished();

    for (const QString& table : expectedTables())
        EXPECT_TRUE(QFileInfo::exists(folder + table)) << table.toStdString();
    EXPECT_FALSE(QFileInfo::exists(QDir::tempPath() + QStringLiteral("/datafile/materiały.dbf")));
}

// Qt's own dialogs (file dates, the print dialog's options, standard buttons) speak Polish
// whatever the machine's language.
TEST(StartupQtTest, QtSpeaksPolishAfterStartUp)
{
    QLocale::setDefault(QLocale::c());
    Startup::prepareQt();
    EXPECT_EQ(QLocale().language(), QLocale::Polish);
    EXPECT_EQ(QLocale().territory(), QLocale::Poland);
    const QString qm = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_pl.qm");
    if (!QFileInfo::exists(qm))
        GTEST_SKIP() << "no Polish Qt translations on this machine: " << qm.toStdString();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Anuluj"));
    EXPECT_NE(QCoreApplication::instance()->findChild<QTranslator*>(QStringLiteral("qtbase")), nullptr);

    // The two-sided options, which Qt's own translation lacks, read Polish in the real dialog.
    QPrinter printer;
    QPrintDialog dialog(&printer);
    QStringList shown;
    for (const QGroupBox* box : dialog.findChildren<QGroupBox*>())
        shown << box->title();
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        shown << button->text();
    for (const char* text :
         {"Drukowanie dwustronne", "Łączenie wzdłuż dłuższej krawędzi", "Łączenie wzdłuż krótszej krawędzi"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text)))
            << text << " not in " << shown.join(u'|').toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Double Sided Printing")));
}
