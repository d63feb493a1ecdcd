#include "DbfTestTable.h"
#include "store/AppError.h"
#include "support/OtherProgram.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QtEndian>

// Another program shortens, replaces or rewrites a table while it is open: reading never
// faults, the table takes the file as it is now and says so, and nothing is written on the
// picture it had before.
class DbfOutsideChangeTest : public DbfTestTable
{
protected:
    static constexpr int kRows = 1000; // rows over many pages of the file

    void SetUp() override
    {
        DbfTestTable::SetUp();
        makeAndOpen();
    }

    void makeAndOpen()
    {
        table.close();
        QStringList names;
        for (int i = 0; i < kRows; ++i)
            names.append(QStringLiteral("wiersz %1").arg(i));
        makeTable(names);
        const QByteArray bytes = fileBytes(tablePath());
        headerLength = qFromLittleEndian<quint16>(bytes.constData() + 8);
        recordLength = qFromLittleEndian<quint16>(bytes.constData() + 10);
        table.open(appDir(), QStringLiteral("t.dbf"));
        ASSERT_EQ(table.recordCount(), kRows); // every row read once before the change
    }

    // Cuts the file to its header and `rows` records, the header still counting them all.
    void cutTo(int rows)
    {
        writeBytes(tablePath(), fileBytes(tablePath()).left(headerLength + rows * recordLength));
    }

    QString changedText() const
    {
        return QStringLiteral(
                   "Plik %1 został zmieniony przez inny program. Odczytano go ponownie; sprawdź dane "
                   "i w razie potrzeby powtórz ostatnią zmianę.")
            .arg(tablePath());
    }

    // What an open says of a file whose header counts more rows than it holds.
    QString cutText() const
    {
        return QStringLiteral("Plik %1 jest uszkodzony (liczba wierszy większa niż plik).").arg(tablePath());
    }

    // Rewrites the file in place with a modification time of its own: a write of the same size
    // within one tick of the file system's clock would otherwise look like no change at all.
    void writeLater(const QByteArray& bytes)
    {
        const QDateTime before = QFileInfo(tablePath()).lastModified();
        writeBytes(tablePath(), bytes);
        QFile f(tablePath());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(before.addSecs(1), QFileDevice::FileModificationTime);
    }

    int headerLength = 0;
    int recordLength = 0;
    DbfTable table;
};

TEST_F(DbfOutsideChangeTest, AShortenedFileIsReadAsFarAsItGoesAndNeverWritten)
{
    const struct
    {
        const char* name;
        int rowsLeft;
    } cases[] = {{"cut to the header", 0}, {"cut midway", kRows / 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeAndOpen();
        QSignalSpy reported(&table, &DbfTable::fileChanged);
        cutTo(c.rowsLeft);
        const QByteArray cut = fileBytes(tablePath());

        table.last();
        ASSERT_EQ(reported.size(), 1);
        EXPECT_EQ(reported.at(0).at(0).toString(), cutText());
        EXPECT_EQ(table.recordCount(), c.rowsLeft);
        if (c.rowsLeft > 0)
            EXPECT_EQ(table.text(QStringLiteral("_naz")), QStringLiteral("wiersz %1").arg(c.rowsLeft - 1));
        else
            EXPECT_TRUE(table.bof() && table.eof());

        // The header counts rows the file no longer has: nothing is added to or changed in it.
        try {
            table.writeRow(DbfTable::RowChange::Append,
                           [&] { table.setText(QStringLiteral("_naz"), "nowy"); });
            ADD_FAILURE() << "a row was written into the shortened file";
        } catch (const AppError& e) {
            EXPECT_EQ(e.message(), cutText());
        }
        EXPECT_EQ(fileBytes(tablePath()), cut);
    }
}

TEST_F(DbfOutsideChangeTest, AFileRewrittenInPlaceIsReadAnewAndThenWritable)
{
    QSignalSpy reported(&table, &DbfTable::fileChanged);
    // An older copy restored over it (as cp does: the same file, truncated and written again).
    DbfTable::create(appDir(), QStringLiteral("older.dbf"), layout());
    {
        DbfTable older;
        older.open(appDir(), QStringLiteral("older.dbf"));
        for (const QString& name : {QStringLiteral("stary 1"), QStringLiteral("stary 2")})
            older.writeRow(DbfTable::RowChange::Append, [&] { older.setText(QStringLiteral("_naz"), name); });
    }
    writeBytes(tablePath(), fileBytes(path(QStringLiteral("older.dbf"))));

    table.first();
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported.at(0).at(0).toString(), changedText());
    EXPECT_EQ(visibleNames(table), (QStringList{"stary 1", "stary 2"}));
    EXPECT_EQ(table.text(QStringLiteral("_naz")), QStringLiteral("stary 1"));

    // The table now holds the file as it is: an edit goes where the restored rows are.
    table.writeRow(DbfTable::RowChange::Edit, [&] { table.setText(QStringLiteral("_naz"), "poprawiony"); });
    DbfTable check;
    check.open(appDir(), QStringLiteral("t.dbf"));
    EXPECT_EQ(visibleNames(check), (QStringList{"poprawiony", "stary 2"}));
    EXPECT_EQ(reported.size(), 1);
}

TEST_F(DbfOutsideChangeTest, AnEditStartedBeforeACutIsNotWritten)
{
    table.last();
    table.setText(QStringLiteral("_naz"), QStringLiteral("zmieniony"));
    ASSERT_EQ(table.state(), DbfTable::State::Edit);
    cutTo(kRows / 2);
    const QByteArray cut = fileBytes(tablePath());

    try {
        table.post();
        ADD_FAILURE() << "the edit was written into the shortened file";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), cutText());
    }
    EXPECT_EQ(fileBytes(tablePath()), cut);
    EXPECT_EQ(table.state(), DbfTable::State::Browse);
    EXPECT_EQ(table.recordCount(), kRows / 2);
}

// A file another program removed, replaced by a folder or cut inside its last row is not an empty
// table: the grid is told what it is, in the words an open would use, and a command that reads the
// rows anew to act on them is refused with that message for as long as the file stays so, without
// a word of the file having been "read again". Once the file is back whole, it is read and written
// as before.
TEST_F(DbfOutsideChangeTest, AFileThatCannotBeReadIsNoEmptyTable)
{
    const QString missingText = QStringLiteral("Brak pliku %1.").arg(tablePath());
    const struct
    {
        const char* name;
        std::function<void()> change;
        QString said;
    } cases[] = {
        {"removed", [&] { ASSERT_TRUE(QFile::remove(tablePath())); }, missingText},
        {"a folder in its place",
         [&] {
             ASSERT_TRUE(QFile::remove(tablePath()));
             ASSERT_TRUE(QDir().mkpath(tablePath()));
         },
         QStringLiteral("Nie można otworzyć pliku %1 (to jest folder).").arg(tablePath())},
        {"cut inside its last row", [&] { writeLater(fileBytes(tablePath()).chopped(recordLength / 2 + 1)); },
         cutText()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(tablePath()).removeRecursively();
        makeAndOpen();
        const QByteArray whole = fileBytes(tablePath());
        QSignalSpy reported(&table, &DbfTable::fileChanged);
        c.change();

        // Every road that reads the rows anew says what the file is, and goes on saying it.
        for (int again = 0; again < 2; ++again) {
            for (const auto& road : {std::function<void()>([&] { table.reloadIfChanged(); }),
                                     std::function<void()>([&] { table.reloadQuietlyIfChanged(); })}) {
                try {
                    road();
                    ADD_FAILURE() << "a file that cannot be read was taken for a table";
                } catch (const AppError& e) {
                    EXPECT_EQ(e.message(), c.said) << e.message().toStdString();
                }
            }
        }
        EXPECT_FALSE(table.isReadable());
        EXPECT_EQ(table.changedByOtherProgramReport(), c.said);
        EXPECT_THROW(table.writeRow(DbfTable::RowChange::Append,
                                    [&] { table.setText(QStringLiteral("_naz"), "nowy"); }),
                     AppError);
        // The grid, which moves the cursor, hears of it once, in the same words.
        table.first();
        table.last();
        ASSERT_EQ(reported.size(), 0);

        // Back whole: read again as any change is, and writable.
        QDir(tablePath()).removeRecursively();
        writeLater(whole);
        EXPECT_TRUE(table.reloadIfChanged());
        EXPECT_TRUE(table.isReadable());
        ASSERT_EQ(reported.size(), 1);
        EXPECT_EQ(reported.at(0).at(0).toString(), changedText());
        EXPECT_EQ(table.recordCount(), kRows);
        table.writeRow(DbfTable::RowChange::Append, [&] { table.setText(QStringLiteral("_naz"), "nowy"); });
        EXPECT_EQ(table.recordCount(), kRows + 1);
    }

    // A look that finds the file unreadable tells the grid what it is, never that it was read again.
    makeAndOpen();
    QSignalSpy reported(&table, &DbfTable::fileChanged);
    ASSERT_TRUE(QFile::remove(tablePath()));
    table.first();
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported.at(0).at(0).toString(), missingText);
}

// A memo file another program removed or replaced, the .dbf left as it was: no row is written,
// for its memos would go into a file nobody reads again; the memo's read (an edit's check of its
// row) and the write say why, in the words of an open. Put back, the table writes again.
TEST_F(DbfOutsideChangeTest, ARowIsNotWrittenWhenItsMemoFileIsGone)
{
    const QString memo = DbfTable::memoFileFor(tablePath());
    const QString missingText = QStringLiteral("Brak pliku memo %1.").arg(memo);
    const QString folderText = QStringLiteral("Nie można otworzyć pliku memo %1 (to jest folder).").arg(memo);
    const struct
    {
        const char* name;
        std::function<void()> change;
        QString said;
        QString read; // what reading a memo from the file says; empty: it reads
    } cases[] = {
        {"removed", [&] { ASSERT_TRUE(QFile::remove(memo)); }, missingText, missingText},
        {"replaced by a copy",
         [&] {
             const QByteArray bytes = fileBytes(memo);
             ASSERT_TRUE(QFile::remove(memo));
             writeBytes(memo, bytes);
         },
         changedText(), QString()},
        {"replaced by a folder",
         [&] {
             ASSERT_TRUE(QFile::remove(memo));
             ASSERT_TRUE(QDir().mkpath(memo));
         },
         folderText, folderText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeAndOpen();
        table.first();
        table.writeRow(DbfTable::RowChange::Edit, [&] { table.setBlob(QStringLiteral("_opis"), "przed"); });
        table.first();
        const int memoField = table.fieldIndex(QStringLiteral("_opis"));
        const QByteArray memoBefore = fileBytes(memo);
        c.change();
        const QByteArray dbfBefore = fileBytes(tablePath());
        try {
            EXPECT_EQ(table.blobAt(table.currentRecord(), memoField), QByteArray("przed"));
            EXPECT_TRUE(c.read.isEmpty()) << "a memo was read from a file that is gone";
        } catch (const AppError& e) {
            EXPECT_EQ(e.message(), c.read) << e.message().toStdString();
        }
        try {
            table.writeRow(DbfTable::RowChange::Edit,
                           [&] { table.setBlob(QStringLiteral("_opis"), "notatka z zapisu"); });
            ADD_FAILURE() << "a memo was written into a file that is gone";
        } catch (const AppError& e) {
            EXPECT_EQ(e.message(), c.said) << e.message().toStdString();
        }
        EXPECT_EQ(fileBytes(tablePath()), dbfBefore);
        if (QFileInfo(memo).isDir()) {
            EXPECT_TRUE(QDir(memo).isEmpty());
            ASSERT_TRUE(QDir(memo).removeRecursively());
        }
        EXPECT_FALSE(fileBytes(memo).contains("notatka z zapisu"));

        writeBytes(memo, memoBefore);
        table.reloadIfChanged();
        table.first();
        table.writeRow(DbfTable::RowChange::Edit,
                       [&] { table.setBlob(QStringLiteral("_opis"), "notatka z zapisu"); });
        DbfTable check;
        check.open(appDir(), QStringLiteral("t.dbf"));
        EXPECT_EQ(check.blob(QStringLiteral("_opis")), QByteArray("notatka z zapisu"));
    }
}

TEST_F(DbfOutsideChangeTest, AnotherTableObjectOfTheProgramIsNoOtherProgram)
{
    QSignalSpy reported(&table, &DbfTable::fileChanged);
    DbfTable other;
    other.open(appDir(), QStringLiteral("t.dbf"));
    other.writeRow(DbfTable::RowChange::Append, [&] { other.setText(QStringLiteral("_naz"), "dopisany"); });

    table.last();
    EXPECT_EQ(reported.size(), 0);
    EXPECT_EQ(table.recordCount(), kRows + 1);
    EXPECT_EQ(table.text(QStringLiteral("_naz")), QStringLiteral("dopisany"));
    table.writeRow(DbfTable::RowChange::Edit, [&] { table.setText(QStringLiteral("_naz"), "po nim"); });
    EXPECT_EQ(reported.size(), 0);
}

TEST_F(DbfOutsideChangeTest, RowsReadAfterACutNobodyLookedForAreWhatIsLeft)
{
    // Most blocks of rows are read only after the cut: a row past the end reads empty, never faults.
    const int rows = 1500;
    makeWideTable(QStringLiteral("wide.dbf"), rows);
    DbfTable big;
    big.open(appDir(), QStringLiteral("wide.dbf"));
    const QString bigPath = path(QStringLiteral("wide.dbf"));
    const QByteArray bytes = fileBytes(bigPath);
    const int bigHeader = qFromLittleEndian<quint16>(bytes.constData() + 8);
    const int bigRecord = qFromLittleEndian<quint16>(bytes.constData() + 10);
    writeBytes(bigPath, bytes.left(bigHeader + rows / 2 * bigRecord + bigRecord / 2));

    QStringList names;
    for (; !big.eof(); big.next()) // steps do not look at the file
        names.append(big.text(0));
    ASSERT_GE(names.size(), rows / 2);
    for (int i = 0; i < rows / 2; ++i)
        EXPECT_EQ(names.at(i), QStringLiteral("wiersz %1").arg(i));
    for (int rec = 0; rec < rows; ++rec) {
        const QString text = big.textAt(rec, 0);
        EXPECT_TRUE(rec < rows / 2 ? text == QStringLiteral("wiersz %1").arg(rec) : text.isEmpty()) << rec;
    }
    big.last(); // looks at the file: the rows left are the table
    EXPECT_EQ(big.recordCount(), rows / 2);
    EXPECT_EQ(big.text(0), QStringLiteral("wiersz %1").arg(rows / 2 - 1));
}

// A dialog filled from a row is checked against the file, not against the table's picture, which
// may have been read again in between: only the row it started from is written over.
TEST_F(DbfOutsideChangeTest, ARowIsWrittenOverOnlyWhileTheFileStillHoldsWhatADialogStartedFrom)
{
    const int row = 5;
    const struct
    {
        const char* name;
        std::function<void(QByteArray&)> change;
        bool refused;
        bool cut = false;
    } cases[] = {
        {"the row changed", [&](QByteArray& b) { b[headerLength + row * recordLength + 1] = 'X'; }, true},
        {"the row deleted", [&](QByteArray& b) { b[headerLength + row * recordLength] = '*'; }, true},
        {"the file cut before the row", [&](QByteArray& b) { b.truncate(headerLength + row * recordLength); },
         true, true},
        {"another row changed", [&](QByteArray& b) { b[headerLength + 7 * recordLength + 1] = 'X'; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeAndOpen();
        const QByteArray started = table.recordBytes(row);
        ASSERT_EQ(started.size(), recordLength);
        QByteArray bytes = fileBytes(tablePath());
        c.change(bytes);
        writeLater(bytes);
        table.first(); // e.g. a search switched off while the dialog was open
        if (!c.refused) {
            table.requireRecordInFile(row, started);
            continue;
        }
        try {
            table.requireRecordInFile(row, started);
            ADD_FAILURE() << "a changed row passed";
        } catch (const AppError& e) {
            EXPECT_EQ(e.message(), c.cut ? cutText() : changedText());
        }
        EXPECT_EQ(fileBytes(tablePath()), bytes);
    }

    // The same, the table never having looked at the file since: it reads it now, as the report says.
    makeAndOpen();
    const QByteArray started = table.recordBytes(row);
    QByteArray bytes = fileBytes(tablePath());
    bytes.replace(headerLength + row * recordLength + 1, 5, "inny ");
    writeLater(bytes);
    EXPECT_THROW(table.requireRecordInFile(row, started), AppError);
    EXPECT_EQ(table.textAt(row, table.fieldIndex(QStringLiteral("_naz"))), QStringLiteral("inny z 5"));
}

// A check that finds the dialog's row as it started lets the write through, on the file as it is
// now: another row's change, an append or a mere touch of the file is kept, and reported once.
TEST_F(DbfOutsideChangeTest, ACheckedRowIsWrittenAndTheRestOfTheFileKept)
{
    const struct
    {
        const char* name;
        std::function<void()> change;
        int keptRow;
        const char* kept;
        int rows;
    } cases[] = {
        {"another row changed",
         [&] { OtherProgram::setText(tablePath(), "_naz", "wiersz 7", "_naz", "inny 7"); }, 7, "inny 7",
         kRows},
        {"a row appended", [&] { OtherProgram::appendRow(tablePath(), "_naz", "dopisany"); }, kRows,
         "dopisany", kRows + 1},
        {"only the time", [&] { OtherProgram::touch(tablePath()); }, 7, "wiersz 7", kRows},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeAndOpen();
        QSignalSpy reported(&table, &DbfTable::fileChanged);
        ASSERT_EQ(table.currentRecord(), 0);
        const QByteArray started = table.recordBytes(0);
        c.change();

        table.requireRecordInFile(0, started);
        table.writeRow(DbfTable::RowChange::Edit,
                       [&] { table.setText(QStringLiteral("_naz"), "poprawiony"); });
        // The write did what was asked: nothing tells the user to repeat it.
        EXPECT_EQ(reported.size(), 0);
        EXPECT_EQ(table.recordCount(), c.rows);

        DbfTable check;
        check.open(appDir(), QStringLiteral("t.dbf"));
        EXPECT_EQ(check.storedRecordCount(), c.rows);
        EXPECT_EQ(check.textAt(0, 0), QStringLiteral("poprawiony"));
        EXPECT_EQ(check.textAt(c.keptRow, 0), QString::fromUtf8(c.kept));
    }
}
