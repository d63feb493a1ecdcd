/*
 * Tests the yearly numbering rules without a window. NextDocumentNumber reads the stored count and
 * year and writes nothing. CommitDocumentNumber stores the count with the number's own year.
 * NewDocumentFolder reserves a number and makes its folder, removing the folder and listed files
 * when it is left without commit. A step hook lets the last test snapshot the disk after each step
 * of "new" and restart from that state. All dates are fixed, so results do not depend on the
 * clock.
 */
#include "common/documents/rules/YearlyDocumentCounter.h"

#include "store/AppError.h"
#include "store/IniFile.h"
#include "support/AppFolderFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class YearlyDocumentCounterTest : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        // Every series' folder is made up front, since the counters and document folders live
        // inside them.
        QDir(appDir()).mkpath(QStringLiteral("zamówienia"));
        QDir(appDir()).mkpath(QStringLiteral("wyceny"));
        QDir(appDir()).mkpath(QStringLiteral("tablice"));
    }
    void writeCounter(const DocumentSeries& series, const QString& no, const QString& noY)
    {
        IniFile ini;
        ini.writeString(series.section, QStringLiteral("No"), no);
        ini.writeString(series.section, QStringLiteral("NoY"), noY);
        ini.saveAs(path(series.counterFile));
    }
    QString counterValue(const DocumentSeries& series, const QString& key)
    {
        return IniFile(path(series.counterFile)).readString(series.section, key);
    }
};

// A fixed mid-year date keeps the expected numbers independent of when the test runs.
const QDate day2025(2025, 6, 15);

TEST_F(YearlyDocumentCounterTest, NextNumberFollowsTheTableOfCases)
{
    const struct
    {
        const char* no; // nullptr: no counter file
        const char* noY;
        const char* expected;
    } cases[] = {
        {nullptr, nullptr, "Z1-2025"}, {"9", "2025", "Z10-2025"}, {"41", "2024", "Z1-2025"},
        {"6", "2027", "Z7-2025"},      {"x", "2025", "Z1-2025"},  {"3", "abc", "Z4-2025"},
    };
    const DocumentSeries& orders = DocumentSeries::orders();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        QFile::remove(path(orders.counterFile));
        if (c.no)
            writeCounter(orders, QString::fromLatin1(c.no), QString::fromLatin1(c.noY));
        const DocumentNumber first = NextDocumentNumber(orders, day2025);
        EXPECT_EQ(first.text, QString::fromLatin1(c.expected));
        // Nothing is written by asking.
        EXPECT_EQ(NextDocumentNumber(orders, day2025).text, first.text);
        // The file exists only in cases where the test itself wrote it.
        EXPECT_EQ(QFileInfo::exists(path(orders.counterFile)), c.no != nullptr);
    }
}

TEST_F(YearlyDocumentCounterTest, CommitWritesCountAndTheNumbersYear)
{
    const DocumentSeries& orders = DocumentSeries::orders();
    // Counting continues from 6 to 7, but NoY is written as 2025, the number's year, not the
    // stored 2027.
    writeCounter(orders, QStringLiteral("6"), QStringLiteral("2027")); // clock set back
    DocumentNumber number = NextDocumentNumber(orders, day2025);
    CommitDocumentNumber(orders, number);
    EXPECT_EQ(counterValue(orders, QStringLiteral("No")), QStringLiteral("7"));
    EXPECT_EQ(counterValue(orders, QStringLiteral("NoY")), QStringLiteral("2025"));

    // A number drawn on 31 December and confirmed later keeps its own year.
    number = NextDocumentNumber(orders, QDate(2025, 12, 31));
    CommitDocumentNumber(orders, number);
    EXPECT_EQ(counterValue(orders, QStringLiteral("NoY")), QStringLiteral("2025"));
    EXPECT_EQ(NextDocumentNumber(orders, QDate(2026, 1, 2)).text, QStringLiteral("Z1-2026"));
}

TEST_F(YearlyDocumentCounterTest, SeriesCountApartWithTheirOwnPrefixes)
{
    // Two committed orders make the next order Z3. Every other series is still at 1 with its own
    // prefix, and house protocols have no prefix.
    CommitDocumentNumber(DocumentSeries::orders(), NextDocumentNumber(DocumentSeries::orders(), day2025));
    CommitDocumentNumber(DocumentSeries::orders(), NextDocumentNumber(DocumentSeries::orders(), day2025));
    EXPECT_EQ(NextDocumentNumber(DocumentSeries::orders(), day2025).text, QStringLiteral("Z3-2025"));
    EXPECT_EQ(NextDocumentNumber(DocumentSeries::quoteRequests(), day2025).text, QStringLiteral("W1-2025"));
    EXPECT_EQ(NextDocumentNumber(DocumentSeries::switchboards(), day2025).text, QStringLiteral("TE1-2025"));
    EXPECT_EQ(NextDocumentNumber(DocumentSeries::houseProtocols(), day2025).text, QStringLiteral("1-2025"));
    EXPECT_EQ(NextDocumentNumber(DocumentSeries::photoDocumentation(), day2025).text,
              QStringLiteral("DE1-2025"));
}

TEST_F(YearlyDocumentCounterTest, AStandingFolderIsRefusedWithItsPathAndNothingChanges)
{
    const DocumentSeries& orders = DocumentSeries::orders();
    QDir(appDir()).mkpath(QStringLiteral("zamówienia/Z1-2025"));
    // CreateDocumentFolder reports a folder that already stands by returning an empty result.
    EXPECT_TRUE(CreateDocumentFolder(orders, QStringLiteral("Z1-2025")).isEmpty());
    // Refusing twice shows the refusal reserves nothing: the counter file is never written.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            NewDocumentFolder made(orders, day2025);
            FAIL() << "the standing folder was not refused";
        } catch (const AppError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Katalog ") + path(QStringLiteral("zamówienia/Z1-2025")) +
                                       QStringLiteral(" prawdopodobnie już istnieje i nie możesz dodać nowej "
                                                      "pozycji.\nPrzenieś katalog Z1-2025 w inne miejsce "
                                                      "lub usuń go, a numeracja będzie kontynuowana."));
        }
    }
    EXPECT_FALSE(QFileInfo::exists(path(orders.counterFile)));
}

TEST_F(YearlyDocumentCounterTest, AnAbandonedCommandTakesBackItsFolderAndFiles)
{
    const DocumentSeries& orders = DocumentSeries::orders();
    QString folder;
    {
        // The folder exists as soon as the object is built; a file is listed through addFile so
        // that leaving without commit removes it with the folder.
        NewDocumentFolder made(orders, day2025);
        folder = made.folder();
        EXPECT_TRUE(QFileInfo(folder).isDir());
        QFile table(made.file(QStringLiteral("Z1-2025.dbf")));
        ASSERT_TRUE(table.open(QIODevice::WriteOnly));
        table.close();
        made.addFile(table.fileName());
        // Leaves without commit, as a failing command does.
    }
    EXPECT_FALSE(QFileInfo::exists(folder));
    // Nothing of it stays: its number is the next again.
    EXPECT_EQ(NextDocumentNumber(orders, day2025).text, QStringLiteral("Z1-2025"));

    // A foreign file in the folder is never removed with it, and the number stays taken.
    {
        // notatka.txt is created but never listed, so the rollback keeps it and its folder, and Z1
        // stays used: the next number is Z2.
        NewDocumentFolder made(orders, day2025);
        QFile foreign(made.file(QStringLiteral("notatka.txt")));
        ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
        foreign.close();
    }
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("zamówienia/Z1-2025/notatka.txt"))));
    EXPECT_EQ(NextDocumentNumber(orders, day2025).text, QStringLiteral("Z2-2025"));

    // A number reserved meanwhile by another copy of the program is never given back.
    {
        NewDocumentFolder made(orders, day2025);
        EXPECT_EQ(made.number().text, QStringLiteral("Z2-2025"));
        // Another program raises the counter to 3 while Z2 is reserved; the rollback must not
        // lower it back, so the next number is Z4.
        writeCounter(orders, QStringLiteral("3"), QStringLiteral("2025"));
    }
    EXPECT_EQ(NextDocumentNumber(orders, day2025).text, QStringLiteral("Z4-2025"));
}

TEST_F(YearlyDocumentCounterTest, CommitKeepsTheFolderAndAdvances)
{
    const DocumentSeries& quotes = DocumentSeries::quoteRequests();
    {
        NewDocumentFolder made(quotes, day2025);
        // commit keeps the folder and makes the reservation final, so the next request is W2.
        made.commit();
    }
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("wyceny/W1-2025"))).isDir());
    EXPECT_EQ(NextDocumentNumber(quotes, day2025).text, QStringLiteral("W2-2025"));
}

TEST_F(YearlyDocumentCounterTest, PlainNamesOnly)
{
    // Empty names, "." and "..", and names with either slash are refused, as is a name carrying a
    // NUL character.
    for (const char* bad : {"", ".", "..", "a/b", "a\\b"})
        EXPECT_FALSE(IsPlainDocumentName(QString::fromUtf8(bad))) << bad;
    EXPECT_FALSE(IsPlainDocumentName(QStringLiteral("Z1") + QChar(0)));
    EXPECT_TRUE(IsPlainDocumentName(QStringLiteral("TE12-2025")));
}

} // namespace

namespace {

// Copies a folder tree: the state a kill leaves on disk, taken at one step of a command.
void copyTree(const QString& from, const QString& to)
{
    // Copies the tree recursively, hidden entries included; QFile::copy does not overwrite a
    // target that already exists.
    QDir().mkpath(to);
    const QDir source(from);
    for (const QFileInfo& entry :
         source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir())
            copyTree(entry.filePath(), target);
        else
            QFile::copy(entry.filePath(), target);
    }
}

} // namespace

// Every series, stopped after each step of its "new": the next "new" after a restart makes the
// following number; the interrupted one is at most skipped, never issued again or in the way.
TEST_F(YearlyDocumentCounterTest, AKillAtAnyStepOfANewDocumentLeavesTheSeriesUsable)
{
    const DocumentSeries* seriesList[] = {
        &DocumentSeries::orders(),
        &DocumentSeries::quoteRequests(),
        &DocumentSeries::offers(),
        &DocumentSeries::houseProtocols(),
        &DocumentSeries::pvProtocols(),
        &DocumentSeries::switchboards(),
        &DocumentSeries::photoDocumentation(),
    };
    // The four steps of "new" in the order the hook reports them; stop picks the step after which
    // the disk is copied.
    const char* stepNames[] = {"number reserved", "folder made", "file listed", "kept"};
    const auto makeDocument = [](const DocumentSeries& series) {
        NewDocumentFolder made(series, day2025);
        // The table is listed through addFile before it is created, so a stop after listing can
        // leave a listed file that does not exist yet.
        const QString table = made.file(made.number().text + QStringLiteral(".dbf"));
        made.addFile(table);
        QFile file(table);
        if (!file.open(QIODevice::WriteOnly))
            throw AppError(QStringLiteral("test: no table"));
        file.close();
        made.commit();
        return made.number();
    };
    for (const DocumentSeries* series : seriesList) {
        for (int stop = 0; stop < 4; ++stop) {
            SCOPED_TRACE(series->folder.toStdString() + ", killed after: " + stepNames[stop]);
            QDir(series->folderPath()).removeRecursively();
            QDir().mkpath(series->folderPath());
            const QString killed = path(QStringLiteral("killed"));
            QDir(killed).removeRecursively();
            int step = 0;
            // The hook counts its calls and copies the series folder, counter included, at the
            // stop-th call; the document itself still completes.
            NewDocumentFolder::setStepHook([&](NewDocumentFolder::Step) {
                if (step++ == stop)
                    copyTree(series->folderPath(), killed);
            });
            const DocumentNumber interrupted = makeDocument(*series);
            NewDocumentFolder::setStepHook({});
            // Checks the hook fired at the chosen step, so no snapshot is silently missing.
            ASSERT_GT(step, stop);

            // The restart finds the disk as the kill left it.
            QDir(series->folderPath()).removeRecursively();
            copyTree(killed, series->folderPath());
            DocumentNumber next;
            ASSERT_NO_THROW(next = makeDocument(*series));
            // The restarted "new" must succeed and get the count after the interrupted one. For
            // example, if the interrupted document was number 1, the restart issues 2 and its
            // table exists.
            EXPECT_EQ(next.count, interrupted.count + 1);
            EXPECT_TRUE(QFileInfo::exists(series->folderPath() + QLatin1Char('/') + next.text + '/' +
                                          next.text + QStringLiteral(".dbf")));
        }
    }
}
