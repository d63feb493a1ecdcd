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
        EXPECT_EQ(QFileInfo::exists(path(orders.counterFile)), c.no != nullptr);
    }
}

TEST_F(YearlyDocumentCounterTest, CommitWritesCountAndTheNumbersYear)
{
    const DocumentSeries& orders = DocumentSeries::orders();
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
    EXPECT_TRUE(CreateDocumentFolder(orders, QStringLiteral("Z1-2025")).isEmpty());
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            NewDocumentFolder made(orders, day2025);
            FAIL() << "the standing folder was not refused";
        } catch (const AppError& e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("Katalog ") + path(QStringLiteral("zamówienia/Z1-2025")) +
                          QStringLiteral(" prawdopodobnie już istnieje i nie możesz dodać nowej pozycji"));
        }
    }
    EXPECT_FALSE(QFileInfo::exists(path(orders.counterFile)));
}

TEST_F(YearlyDocumentCounterTest, AnAbandonedCommandTakesBackItsFolderAndFiles)
{
    const DocumentSeries& orders = DocumentSeries::orders();
    QString folder;
    {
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
    EXPECT_FALSE(QFileInfo::exists(path(orders.counterFile)));

    // A foreign file in the folder is never removed with it.
    {
        NewDocumentFolder made(orders, day2025);
        QFile foreign(made.file(QStringLiteral("notatka.txt")));
        ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
        foreign.close();
    }
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("zamówienia/Z1-2025/notatka.txt"))));
}

TEST_F(YearlyDocumentCounterTest, CommitKeepsTheFolderAndAdvances)
{
    const DocumentSeries& quotes = DocumentSeries::quoteRequests();
    {
        NewDocumentFolder made(quotes, day2025);
        made.commit();
    }
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("wyceny/W1-2025"))).isDir());
    EXPECT_EQ(NextDocumentNumber(quotes, day2025).text, QStringLiteral("W2-2025"));
}

TEST_F(YearlyDocumentCounterTest, PlainNamesOnly)
{
    for (const char* bad : {"", ".", "..", "a/b", "a\\b"})
        EXPECT_FALSE(IsPlainDocumentName(QString::fromUtf8(bad))) << bad;
    EXPECT_FALSE(IsPlainDocumentName(QStringLiteral("Z1") + QChar(0)));
    EXPECT_TRUE(IsPlainDocumentName(QStringLiteral("TE12-2025")));
}

} // namespace
