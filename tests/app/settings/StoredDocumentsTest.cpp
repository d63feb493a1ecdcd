/*
 * Tests StoredDocuments against a real dokumenty table in the fixture's folder. add copies a
 * source file into dokumenty under the given name with a .pdf ending and appends a row;
 * renameCurrent and removeCurrent act on the table's current row. Each refusal is thrown as an
 * AppError, and refusal turns it into its message so cases compare text. The copy step is passed
 * in, which lets a test make it fail partway through.
 */
#include "app/StoredDocuments.h"

#include "store/AppError.h"
#include "store/DbfTable.h"
#include "support/AppFolderFixture.h"

#include <QFile>
#include <QFileInfo>

namespace {

class StoredDocumentsTest : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        makeStartupTables();
        // documents was constructed with table before this point; table is declared first, so it
        // exists when documents is built and is opened only here.
        table.open(path("dokumenty"), "dokumenty.dbf");
        source = path("źródło.pdf");
        writeSource("%PDF-1.4 dokument\n");
    }

    void writeSource(const QByteArray& bytes)
    {
        QFile f(source);
        // Truncate makes shorter content replace the old file completely.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    static void plainCopy(const QString& from, const QString& to)
    {
        // QFile::copy does not overwrite an existing target and returns false; that is turned into
        // the AppError that add expects from its copy step.
        if (!QFile::copy(from, to))
            throw AppError("copy failed");
    }

    // The AppError text an action ends with, or "" when it succeeds.
    template <typename F> static QString refusal(F action)
    {
        // Only AppError is caught; any other exception escapes and fails the test.
        try {
            action();
        } catch (const AppError& e) {
            return e.message();
        }
        return {};
    }

    QString source;
    DbfTable table;
    StoredDocuments documents{table};
};

} // namespace

TEST_F(StoredDocumentsTest, NamesThatCannotBeAFileNameInTheFolderAreRefused)
{
    const QString badName = QStringLiteral("Nieprawidłowa nazwa dokumentu");
    const struct
    {
        QString name;
        QString refusedWith; // start of the message, "" = accepted
    } cases[] = {
        {"UPRAWNIENIA SEP", ""},
        {"ŚWIADECTWO ŻÓŁTE", ""},
        {"..A..", ""},
        {"../../ETC", badName},
        {"A/B", badName},
        {"/TMP/X", badName},
        {".", badName},
        {"..", badName},
        {"", badName},
        {QString("A") + QChar(0) + "B", badName},
        {"A\nB", badName},
        {"A\tB", badName},
        {QString(100, 'A'), ""},
        {QString(101, 'A'), "Nazwa dokumentu jest za długa."},
        {QString(50, QChar(0x017B)), ""}, // 100 bytes in UTF-8
        {QString(51, QChar(0x017B)), "Nazwa dokumentu jest za długa."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString message = refusal([&] { documents.add(source, c.name, plainCopy); });
        EXPECT_EQ(message.left(c.refusedWith.size()), c.refusedWith);
        EXPECT_EQ(message.isEmpty(), c.refusedWith.isEmpty()) << message.toStdString();
    }
    // Only the accepted ones left a file and a row; nothing was written outside the folder.
    EXPECT_EQ(table.recordCount(), 5);
    EXPECT_FALSE(QFileInfo::exists(path("ETC.pdf")));
    // Neither "A/B" nor the name with a NUL left a file cut down to "A".
    EXPECT_FALSE(QFileInfo::exists(path("dokumenty/A.pdf")));
}

TEST_F(StoredDocumentsTest, AFailedCopyLeavesNeitherFileNorRow)
{
    const QString target = path("dokumenty/NIEUDANY.pdf");
    const QString message = refusal([&] {
        // This copier leaves a half-written target and then throws, like a copy that breaks
        // midway.
        documents.add(source, "NIEUDANY", [](const QString&, const QString& to) {
            QFile partial(to);
            partial.open(QIODevice::WriteOnly);
            partial.write("%PDF-1.4 pół");
            throw AppError("Błąd zapisu pliku " + to);
        });
    });
    EXPECT_EQ(message, "Błąd zapisu pliku " + target);
    // add removes the partial file after the failed copy, so the name is free again.
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(table.isEmpty());

    // The same name can be used once the copy works.
    documents.add(source, "NIEUDANY", plainCopy);
    EXPECT_EQ(table.recordCount(), 1);
}

TEST_F(StoredDocumentsTest, ExistingFilesBlockANameEvenAfterTheirRowIsDeleted)
{
    documents.add(source, "SEP", plainCopy);
    EXPECT_EQ(refusal([&] { documents.add(source, "SEP", plainCopy); }), StoredDocuments::nameExistsText);
    EXPECT_EQ(refusal([&] { documents.renameCurrent("SEP"); }), StoredDocuments::nameExistsText);
    // The stored file chosen as its own source is never copied onto itself.
    const QString stored = path("dokumenty/SEP.pdf");
    // Using the stored file as its own source is refused by the existing name before any copy, so
    // its bytes are unchanged.
    EXPECT_EQ(refusal([&] { documents.add(stored, "SEP", plainCopy); }), StoredDocuments::nameExistsText);
    QFile file(stored);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("%PDF-1.4 dokument\n"));
    file.close();

    documents.removeCurrent();
    EXPECT_TRUE(table.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(path("dokumenty/SEP.pdf"))); // the file stays
    // The file left behind still blocks the name, and no row is added.
    EXPECT_EQ(refusal([&] { documents.add(source, "SEP", plainCopy); }), StoredDocuments::nameExistsText);
    EXPECT_TRUE(table.isEmpty());
}

TEST_F(StoredDocumentsTest, RenameMovesTheFileThenTheRow)
{
    documents.add(source, "STARA", plainCopy);
    documents.renameCurrent("NOWA NAZWA");
    EXPECT_EQ(table.text("_nazwa_dok"), "NOWA NAZWA");
    EXPECT_EQ(table.text("_path"), "dokumenty/NOWA NAZWA.pdf");
    EXPECT_EQ(documents.currentFilePath(), path("dokumenty/NOWA NAZWA.pdf"));
    EXPECT_FALSE(QFileInfo::exists(path("dokumenty/STARA.pdf")));
    EXPECT_TRUE(QFileInfo::exists(path("dokumenty/NOWA NAZWA.pdf")));

    // A file that is gone cannot be renamed: the row keeps naming what it named.
    QFile::remove(path("dokumenty/NOWA NAZWA.pdf"));
    EXPECT_TRUE(
        refusal([&] { documents.renameCurrent("TRZECIA"); }).startsWith("Nie można zmienić nazwy pliku"));
    // The refused rename leaves both fields of the row untouched.
    EXPECT_EQ(table.text("_nazwa_dok"), "NOWA NAZWA");
    EXPECT_EQ(table.text("_path"), "dokumenty/NOWA NAZWA.pdf");
}

// A row whose path names a folder (a table edited by hand): renaming it must not move that folder
// with the data in it into dokumenty/.
TEST_F(StoredDocumentsTest, RenameMovesOnlyAFileNeverAFolderTheRowNames)
{
    // datafile is one of the folders made by makeStartupTables, so the row names a folder holding
    // klienci.dbf.
    table.writeRow(DbfTable::RowChange::Append, [&] {
        table.setText("_nazwa_dok", "KATALOGI");
        table.setText("_path", "datafile");
    });
    EXPECT_TRUE(
        refusal([&] { documents.renameCurrent("NOWA"); }).startsWith("Nie można zmienić nazwy pliku"));
    // The folder and its table are still in place.
    EXPECT_TRUE(QFileInfo(path("datafile/klienci.dbf")).isFile());
    EXPECT_FALSE(QFileInfo::exists(path("dokumenty/NOWA.pdf")));
    EXPECT_EQ(table.text("_path"), "datafile");
}
