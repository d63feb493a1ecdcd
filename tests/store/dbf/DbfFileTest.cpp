/*
 * Tests the on-disk form of DbfTable files: the table header and column descriptors that create
 * writes, the memo file beside it, how memo texts and binary blobs are stored and read back, and
 * how text is cut to fit a column. Other tests write a file, change its bytes with fileBytes and
 * writeBytes, reopen it, and check what a later reader sees. This covers records half-written when
 * a process was killed, damaged headers and memo pointers, and create refusing to overwrite a memo
 * file that is already there. Header fields are read straight from the bytes as little-endian
 * values: the record count at byte 4, the header length at byte 8 and the record length at byte
 * 10.
 */
#include "DbfTestTable.h"
#include "store/AppError.h"

#include <QDir>
#include <QtEndian>

namespace {

// Repeats a sample line that mixes Polish letters with plain ones and cuts the result to the given
// number of UTF-16 units. Its UTF-8 form is therefore longer than the count.
QString polishText(int characters)
{
    const QString sample = QStringLiteral("Zażółć gęślą jaźń. ŻÓŁĆ GĘŚLĄ JAŹŃ\n");
    QString text;
    while (text.size() < characters)
        text += sample;
    return text.left(characters);
}

// 3000 bytes that run through every byte value, followed by eight bytes that include zeros, 0x1A
// bytes and the four bytes the memo test expects at the start of a memo block. The round trip in
// that test shows that all of them come back unchanged.
QByteArray binaryBytes()
{
    QByteArray bytes;
    for (int i = 0; i < 3000; ++i)
        bytes.append(char(i * 7 % 256));
    bytes.append("\x00\x1A\x1A\x00\xFF\xFF\x08\x00", 8);
    return bytes;
}

} // namespace

class DbfFileTest : public DbfTestTable
{
};

TEST_F(DbfFileTest, CreatesADBaseIVHeaderWithMemoFile)
{
    makeTable({});
    const QByteArray dbf = fileBytes(tablePath());
    // A 32-byte file header, five 32-byte column descriptors, one terminator byte, and one
    // end-of-file byte, with no records.
    ASSERT_EQ(dbf.size(), 32 + 5 * 32 + 1 + 1);
    EXPECT_EQ(quint8(dbf.at(0)), 0x8B);
    EXPECT_EQ(qFromLittleEndian<quint32>(dbf.constData() + 4), 0u);
    EXPECT_EQ(qFromLittleEndian<quint16>(dbf.constData() + 8), 32 + 5 * 32 + 1);
    // The record length is one deletion-flag byte plus the column widths: 30 + 5 + 1 + 10 + 10 =
    // 56, so 57 in all.
    EXPECT_EQ(qFromLittleEndian<quint16>(dbf.constData() + 10), 1 + 30 + 5 + 1 + 10 + 10);
    EXPECT_EQ(dbf.mid(32, 4), QByteArray("_naz"));
    // Byte 11 of each descriptor holds the column type, so the five columns are text, numeric,
    // logical and two memo columns.
    EXPECT_EQ(dbf.at(32 + 11), 'C');
    EXPECT_EQ(dbf.at(32 + 32 + 11), 'N');
    EXPECT_EQ(dbf.at(32 + 64 + 11), 'L');
    EXPECT_EQ(dbf.at(32 + 96 + 11), 'M');
    EXPECT_EQ(dbf.at(32 + 128 + 11), 'M');
    // The descriptors end with 0x0D, and the empty record area is followed directly by the 0x1A
    // end byte.
    EXPECT_EQ(dbf.at(dbf.size() - 2), '\x0D');
    EXPECT_EQ(dbf.at(dbf.size() - 1), '\x1A');

    const QByteArray dbt = fileBytes(path(QStringLiteral("t.dbt")));
    // A fresh memo file is one 512-byte block. Its first word is 1, and the word at byte 20 is
    // 512.
    ASSERT_EQ(dbt.size(), 512);
    EXPECT_EQ(qFromLittleEndian<quint32>(dbt.constData()), 1u);
    EXPECT_EQ(qFromLittleEndian<quint16>(dbt.constData() + 20), 512);

    DbfTable::create(appDir(), QStringLiteral("plain.dbf"), {FieldDef::text(QStringLiteral("_a"), 5)});
    EXPECT_EQ(quint8(fileBytes(path(QStringLiteral("plain.dbf"))).at(0)), 0x03);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("plain.dbt"))));
    // A column name of 15 characters does not fit before the type byte at offset 11 of a
    // descriptor, so create throws.
    EXPECT_THROW(DbfTable::create(appDir(), QStringLiteral("bad.dbf"),
                                  {FieldDef::text(QStringLiteral("_za_dluga_nazwa"), 5)}),
                 AppError);
}

// A memo file already there may hold a user's texts (its table removed by another program, or a
// table made again over the pair): create refuses, with the file's name, and leaves the memo file,
// the table and no file of its own behind.
TEST_F(DbfFileTest, CreateNeverReplacesAMemoFileThatIsThere)
{
    const QString memoPath = path(QStringLiteral("t.dbt"));
    // Runs once with the table file deleted and once with it still there. Both times the memo file
    // holds a 700-character text.
    const struct
    {
        const char* name;
        bool tableRemoved;
    } cases[] = {{"the table removed", true}, {"the table there", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeTable({"a"});
        {
            DbfTable table;
            table.open(appDir(), QStringLiteral("t.dbf"));
            table.setText(QStringLiteral("_opis"), polishText(700));
            table.post();
        }
        if (c.tableRemoved) {
            ASSERT_TRUE(QFile::remove(tablePath()));
        }
        // With the table removed there is nothing to keep, so its bytes are compared with an empty
        // array.
        const QByteArray tableBefore = c.tableRemoved ? QByteArray() : fileBytes(tablePath());
        const QByteArray memoBefore = fileBytes(memoPath);
        // The memo file has grown past its first block, so it holds a text that replacing it would
        // lose.
        ASSERT_GT(memoBefore.size(), 512);

        try {
            DbfTable::create(appDir(), QStringLiteral("t.dbf"), layout());
            ADD_FAILURE() << "made over the memo file";
        } catch (const AppError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Nie można zapisać pliku %1 (plik już istnieje).")
                                       .arg(QDir::toNativeSeparators(memoPath)));
        }
        EXPECT_EQ(fileBytes(memoPath), memoBefore);
        EXPECT_EQ(QFile::exists(tablePath()), !c.tableRemoved);
        EXPECT_EQ(fileBytes(tablePath()), tableBefore);
        const QStringList left = c.tableRemoved ? QStringList{"t.dbt"} : QStringList{"t.dbf", "t.dbt"};
        // Only the files that were there before remain in the directory, so create did not leave a
        // file of its own.
        EXPECT_EQ(QDir(appDir()).entryList(QDir::Files), left);

        // Removes both files so the next case starts again from makeTable.
        QFile::remove(tablePath());
        QFile::remove(memoPath);
    }
}

TEST_F(DbfFileTest, MemoAndBlobRoundTripAndNeverOverwriteBlocksInUse)
{
    // Row 0 gets a 2000-character text and the binary blob. Row 1 gets a short text that is then
    // changed and posted again.
    makeTable({"a", "b"});
    const QString memo = polishText(2000);
    const QByteArray blob = binaryBytes();
    {
        DbfTable table;
        table.open(appDir(), QStringLiteral("t.dbf"));
        table.setText(QStringLiteral("_opis"), memo);
        table.setBlob(QStringLiteral("_obraz"), blob);
        EXPECT_EQ(table.text(QStringLiteral("_opis")), memo); // the edit buffer
        table.post();
        table.next();
        table.setText(QStringLiteral("_opis"), QStringLiteral("krótka"));
        table.post();
        // A changed memo goes to new blocks; the first row's memo stays as it was.
        table.setText(QStringLiteral("_opis"), QStringLiteral("krótka, zmieniona"));
        table.post();
    }
    const QByteArray dbt = fileBytes(path(QStringLiteral("t.dbt")));
    // The memo file consists of whole 512-byte blocks, and its first word equals the block count.
    EXPECT_EQ(dbt.size() % 512, 0);
    EXPECT_EQ(qFromLittleEndian<quint32>(dbt.constData()), quint32(dbt.size() / 512));
    // The first row's text is expected in block 1, at byte 512. Its length word at byte 516 is the
    // UTF-8 size plus 8.
    EXPECT_EQ(dbt.mid(512, 4), QByteArray("\xFF\xFF\x08\x00", 4));
    EXPECT_EQ(qFromLittleEndian<quint32>(dbt.constData() + 516), quint32(memo.toUtf8().size() + 8));

    DbfTable table;
    table.open(appDir(), QStringLiteral("t.dbf"));
    EXPECT_EQ(table.text(QStringLiteral("_opis")), memo);
    EXPECT_EQ(table.blob(QStringLiteral("_obraz")), blob);
    table.next();
    EXPECT_EQ(table.text(QStringLiteral("_opis")), QStringLiteral("krótka, zmieniona"));
    // A blob column that was never set reads back as empty.
    EXPECT_TRUE(table.blob(QStringLiteral("_obraz")).isEmpty());
    table.clearField(QStringLiteral("_opis"));
    table.post();
    EXPECT_EQ(table.text(QStringLiteral("_opis")), QString());
    // Clearing row 1's memo leaves row 0's memo readable by position.
    EXPECT_EQ(table.textAt(0, table.fieldIndex(QStringLiteral("_opis"))), memo);
}

TEST_F(DbfFileTest, TextIsCutAtAWholeCharacterAndLosesTrailingBlanks)
{
    DbfTable::create(appDir(), QStringLiteral("w.dbf"),
                     {FieldDef::text(QStringLiteral("_c100"), 100),
                      FieldDef::text(QStringLiteral("_c255"), 255),
                      FieldDef::text(QStringLiteral("_c3"), 3)});
    struct CutCase
    {
        const char* column;
        QString value;
        QString expected;
    };
    // _c100 case: 99 bytes of 'a', then the first 'ż' would take bytes 99 and 100 (0-based), one
    // past the width, so it is dropped. _c255 case: 200 'ą' are 400 bytes, and 127 of them, 254
    // bytes, fit in 255.
    const QList<CutCase> cases = {
        // 99 plain letters then Polish ones: 120 bytes; the 'ż' at bytes 100-101 may not be split.
        {"_c100", QString(99, 'a') + QString(10, QChar(0x017C)) + QLatin1String("x"), QString(99, 'a')},
        {"_c100", QString(98, 'a') + QString(10, QChar(0x017C)), QString(98, 'a') + QChar(0x017C)},
        {"_c255", QString(200, QChar(0x0105)), QString(127, QChar(0x0105))}, // 400 bytes into 255
        {"_c255", QStringLiteral("tekst   "), QStringLiteral("tekst")},
        {"_c255", QStringLiteral("  wcięty"), QStringLiteral("  wcięty")},
        {"_c3", QStringLiteral("abcdef"), QStringLiteral("abc")},
        {"_c3", QStringLiteral("€x"), QStringLiteral("€")}, // 3-byte character fits exactly
        {"_c3", QStringLiteral("a€"), QStringLiteral("a")}, // would be split
        {"_c3", QStringLiteral("a😀"), QStringLiteral("a")}, // 4-byte character
    };
    // Rows are appended in case order and read back in the same order with next after reopening.
    DbfTable table;
    table.open(appDir(), QStringLiteral("w.dbf"));
    for (const CutCase& c : cases) {
        table.append();
        table.setText(QString::fromLatin1(c.column), c.value);
        table.post();
    }
    table.close();
    table.open(appDir(), QStringLiteral("w.dbf"));
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        EXPECT_EQ(table.text(QString::fromLatin1(c.column)), c.expected);
        // Whatever is read back must also fit the column's width in UTF-8 bytes.
        EXPECT_LE(table.text(QString::fromLatin1(c.column)).toUtf8().size(),
                  table.fields().at(table.fieldIndex(QString::fromLatin1(c.column))).width);
        table.next();
    }
}

TEST_F(DbfFileTest, InvalidBytesAlreadyStoredReadWithoutHarm)
{
    makeTable({"abcdef"});
    QByteArray dbf = fileBytes(tablePath());
    const int header = qFromLittleEndian<quint16>(dbf.constData() + 8);
    // header + 1 skips the first record's deletion flag. This overwrites "abcd" with bytes that
    // are not valid UTF-8 and leaves "ef" intact.
    dbf.replace(header + 1, 4, QByteArray("\xC5\xFF\x80\xE2", 4));
    writeBytes(tablePath(), dbf);
    DbfTable table;
    table.open(appDir(), QStringLiteral("t.dbf"));
    EXPECT_FALSE(table.text(QStringLiteral("_naz")).isEmpty());
    EXPECT_TRUE(table.text(QStringLiteral("_naz")).endsWith(QLatin1String("ef")));
}

TEST_F(DbfFileTest, EveryEarlierPostSurvivesAKillAtAnyPoint)
{
    makeTable({});
    // snapshots[0] is the empty table, and snapshots[i] is the file just after the i-th post.
    QList<QByteArray> snapshots{fileBytes(tablePath())};
    {
        DbfTable table;
        table.open(appDir(), QStringLiteral("t.dbf"));
        for (int i = 0; i < 4; ++i) {
            table.append();
            table.setText(QStringLiteral("_naz"), QStringLiteral("wiersz %1").arg(i));
            table.post();
            snapshots.append(fileBytes(tablePath())); // what another process sees right after the post
        }
    }
    const QByteArray full = snapshots.last();
    const int header = qFromLittleEndian<quint16>(full.constData() + 8);
    const int recordLength = qFromLittleEndian<quint16>(full.constData() + 10);
    for (int posted = 0; posted < snapshots.size(); ++posted) {
        SCOPED_TRACE(posted);
        // Right after a post, and killed after the next record was written (whole or in part)
        // but before the header count was updated.
        const qsizetype recordEnd = header + qsizetype(posted) * recordLength;
        // For posted = 1 with a record length of 57, the second and third states keep bytes up to
        // header + 114 and header + 85. That is the whole next record, or half of it, while the
        // record count still says 1.
        const QList<QByteArray> states = {snapshots.at(posted), full.left(recordEnd + recordLength),
                                          full.left(recordEnd + recordLength / 2)};
        // bytes is a copy, so the changes below leave states untouched.
        for (QByteArray bytes : states) {
            // After the last post there is no later record to cut, so all three states fall back
            // to the final snapshot.
            if (posted == snapshots.size() - 1)
                bytes = snapshots.at(posted);
            // Sets the record count to the number of completed posts, as if the header update for
            // the next post had not happened.
            qToLittleEndian<quint32>(quint32(posted), bytes.data() + 4);
            writeBytes(tablePath(), bytes);
            DbfTable table;
            table.open(appDir(), QStringLiteral("t.dbf"));
            ASSERT_EQ(table.recordCount(), posted);
            for (int i = 0; i < posted; ++i)
                EXPECT_EQ(table.textAt(i, 0), QStringLiteral("wiersz %1").arg(i));
            // The table goes on from there: the next post overwrites the half-written record.
            table.append();
            table.setText(QStringLiteral("_naz"), QStringLiteral("dalej"));
            table.post();
            table.close();
            table.open(appDir(), QStringLiteral("t.dbf"));
            EXPECT_EQ(table.recordCount(), posted + 1);
            EXPECT_EQ(table.textAt(posted, 0), QStringLiteral("dalej"));
            const QByteArray after = fileBytes(tablePath());
            // The 0x1A end byte follows the new record directly, so no leftover of the
            // half-written record remains after it.
            EXPECT_EQ(after.at(header + (posted + 1) * recordLength), '\x1A');
        }
    }
}

TEST_F(DbfFileTest, DamagedFilesGiveAnErrorInsteadOfACrash)
{
    makeTable({"a", "b"});
    {
        DbfTable table;
        table.open(appDir(), QStringLiteral("t.dbf"));
        table.setText(QStringLiteral("_opis"), QStringLiteral("notatka"));
        table.post();
    }
    const QByteArray goodDbf = fileBytes(tablePath());
    const QByteArray goodDbt = fileBytes(path(QStringLiteral("t.dbt")));
    const int header = qFromLittleEndian<quint16>(goodDbf.constData() + 8);
    // Offset of the first memo column in record 0: the deletion flag, 30, 5 and 1 byte of the
    // columns before it. Record 0 holds the "notatka" memo.
    const int memoPointer = header + 1 + 30 + 5 + 1;

    struct DamageCase
    {
        const char* name;
        std::function<void(QByteArray& dbf, QByteArray& dbt)> damage;
        // When false, open succeeds, reading the memo throws, and the other columns of the row
        // still read normally.
        bool failsOnOpen; // else on reading the memo
    };
    const QList<DamageCase> cases = {
        {"empty file", [](QByteArray& dbf, QByteArray&) { dbf.clear(); }, true},
        {"truncated header", [](QByteArray& dbf, QByteArray&) { dbf.truncate(20); }, true},
        {"truncated field descriptors", [](QByteArray& dbf, QByteArray&) { dbf.truncate(100); }, true},
        {"unknown version", [](QByteArray& dbf, QByteArray&) { dbf[0] = '\x30'; }, true},
        {"descriptors without terminator", [header](QByteArray& dbf, QByteArray&) { dbf[header - 1] = ' '; },
         true},
        {"header length past the end",
         [](QByteArray& dbf, QByteArray&) { qToLittleEndian<quint16>(60000, dbf.data() + 8); }, true},
        {"header length too small",
         [](QByteArray& dbf, QByteArray&) { qToLittleEndian<quint16>(10, dbf.data() + 8); }, true},
        {"huge record count",
         [](QByteArray& dbf, QByteArray&) { qToLittleEndian<quint32>(0xFFFFFFFF, dbf.data() + 4); }, true},
        {"record count larger than the file",
         [](QByteArray& dbf, QByteArray&) { qToLittleEndian<quint32>(3, dbf.data() + 4); }, true},
        {"record length shorter than the columns",
         [](QByteArray& dbf, QByteArray&) { qToLittleEndian<quint16>(20, dbf.data() + 10); }, true},
        {"column of width 0", [](QByteArray& dbf, QByteArray&) { dbf[32 + 16] = '\0'; }, true},
        {"last memo column narrower than its pointer",
         [](QByteArray& dbf, QByteArray&) {
             // Byte 16 of the fifth descriptor is its width. The record length is lowered by the
             // same 6 bytes, so the width of 4 is the only inconsistency.
             dbf[32 + 4 * 32 + 16] = 4;
             qToLittleEndian<quint16>(qFromLittleEndian<quint16>(dbf.constData() + 10) - 6, dbf.data() + 10);
         },
         true},
        {"memo file missing", [](QByteArray&, QByteArray& dbt) { dbt = "missing"; }, true},
        {"memo file header cut", [](QByteArray&, QByteArray& dbt) { dbt.truncate(10); }, true},
        {"memo pointer past the end",
         [memoPointer](QByteArray& dbf, QByteArray&) { dbf.replace(memoPointer, 10, "      9999"); }, false},
        {"memo pointer of ten nines",
         [memoPointer](QByteArray& dbf, QByteArray&) { dbf.replace(memoPointer, 10, "9999999999"); }, false},
        {"memo pointer not a number",
         [memoPointer](QByteArray& dbf, QByteArray&) { dbf.replace(memoPointer, 10, "  12ab    "); }, false},
        {"memo length past the end",
         [](QByteArray&, QByteArray& dbt) { qToLittleEndian<quint32>(0x7FFFFFFF, dbt.data() + 516); }, false},
        {"memo length shorter than its header",
         [](QByteArray&, QByteArray& dbt) { qToLittleEndian<quint32>(3, dbt.data() + 516); }, false},
        {"memo file cut inside the memo", [](QByteArray&, QByteArray& dbt) { dbt.truncate(515); }, false},
    };
    // Each case starts from the intact pair of files. The "missing" marker stands for removing the
    // memo file instead of writing it.
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray dbf = goodDbf;
        QByteArray dbt = goodDbt;
        c.damage(dbf, dbt);
        writeBytes(tablePath(), dbf);
        QFile::remove(path(QStringLiteral("t.dbt")));
        if (dbt != "missing")
            writeBytes(path(QStringLiteral("t.dbt")), dbt);
        DbfTable table;
        try {
            table.open(appDir(), QStringLiteral("t.dbf"));
            EXPECT_FALSE(c.failsOnOpen) << "opened";
            EXPECT_THROW(table.text(QStringLiteral("_opis")), AppError);
            EXPECT_EQ(table.text(QStringLiteral("_naz")), QStringLiteral("a"));
        } catch (const AppError& error) {
            EXPECT_TRUE(c.failsOnOpen) << error.message().toStdString();
            // An error raised on open names the file it failed on, and the table is left closed.
            EXPECT_TRUE(error.message().contains(QLatin1String("t.db"))) << error.message().toStdString();
            EXPECT_FALSE(table.isOpen());
        }
    }
    // A table file that does not exist also throws an AppError on open.
    EXPECT_THROW(DbfTable().open(appDir(), QStringLiteral("brak.dbf")), AppError);
}
