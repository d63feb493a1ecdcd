/*
 * Builds dBase tables and memo files byte by byte with tableBytes and writeMemoFile, writes them
 * as obce.dbf and obce.dbt in the test folder, and checks that DbfTable opens, reads and writes
 * them. A Layout describes one table: its version byte, column descriptors, raw records with their
 * deletion flags, the header's record count, reserved bytes and end mark. tableBytes turns a
 * Layout into the file image, and each case varies one of these. Most tests then write through
 * DbfTable, reopen the table and compare either what it reads or the bytes at computed offsets.
 */
#include "DbfTestTable.h"
#include "store/AppError.h"

#include <QtEndian>

// Tables written by other dBase software, built byte by byte so each oddity is exactly the one
// under test.
class DbfForeignFileTest : public DbfTestTable
{
protected:
    struct Column
    {
        QByteArray name; // the 11 name bytes as stored, NUL and what follows it included
        char type;
        // Stored in the single descriptor byte at offset 16, so it must fit 0 to 255.
        int width;
    };

    struct Layout
    {
        unsigned char version = 0x03;
        QList<Column> columns;
        QList<QByteArray> records; // each with its deletion flag
        int recordCount = -1;      // in the header; -1 for the number of records
        // Zero bytes placed between the header terminator and the first record; they are counted
        // in the header length, so a reader must skip them by that length.
        int reservedAfterHeader = 0;
        // When false, the file ends right after the last record, with no 0x1A byte.
        bool endMark = true;
    };

    // Lays out a 32-byte header, then one 32-byte descriptor per column (name at byte 0, type at
    // 11, width at 16), a carriage return, the reserved bytes, the records and the end mark. The
    // record length starts at 1 for the deletion flag: columns of widths 6 and 4 give 11, and the
    // header length is 32 + 64 + 1 = 97 plus the reserved bytes.
    static QByteArray tableBytes(const Layout& layout)
    {
        int recordLength = 1;
        QByteArray descriptors;
        for (const Column& column : layout.columns) {
            QByteArray descriptor(32, '\0');
            descriptor.replace(0, column.name.size(), column.name);
            descriptor[11] = column.type;
            descriptor[16] = char(column.width);
            descriptors += descriptor;
            recordLength += column.width;
        }
        QByteArray bytes(32, '\0');
        bytes[0] = char(layout.version);
        bytes[1] = 99;
        bytes[2] = 1;
        bytes[3] = 1;
        // A negative recordCount writes the real number of records; a set value lets the header
        // disagree with the data.
        const int count = layout.recordCount < 0 ? int(layout.records.size()) : layout.recordCount;
        // The record count goes at byte 4 as 32-bit little-endian; the header length at 8 and the
        // record length at 10 are 16-bit.
        qToLittleEndian<quint32>(quint32(count), bytes.data() + 4);
        qToLittleEndian<quint16>(quint16(32 + descriptors.size() + 1 + layout.reservedAfterHeader),
                                 bytes.data() + 8);
        qToLittleEndian<quint16>(quint16(recordLength), bytes.data() + 10);
        bytes += descriptors + '\r' + QByteArray(layout.reservedAfterHeader, '\0');
        for (const QByteArray& record : layout.records) {
            // Each record must already carry its flag and exactly fill the columns; a wrong length
            // would shift every later record, so it fails the test here and names the record.
            EXPECT_EQ(record.size(), recordLength) << record.constData();
            bytes += record;
        }
        if (layout.endMark)
            bytes += '\x1A';
        return bytes;
    }

    void writeTable(const Layout& layout)
    {
        writeBytes(path(QStringLiteral("obce.dbf")), tableBytes(layout));
    }

    void open(DbfTable& table) { table.open(appDir(), QStringLiteral("obce.dbf")); }

    // A memo file with the given block size field, a dBase III text memo in block 1, a dBase IV
    // memo with its length header in block 2 and a short dBase III memo in block 3, at the end
    // of the file without padding, as dBase III writers leave the last one.
    void writeMemoFile(int declaredBlockSize, int blockSize)
    {
        // Block 0 is the header, with the next free block, 4, at byte 0 and the declared block
        // size at byte 20. Blocks 1 and 2 are padded to blockSize, so block n starts at n *
        // blockSize.
        QByteArray bytes(blockSize, '\0');
        qToLittleEndian<quint32>(4, bytes.data());
        qToLittleEndian<quint16>(quint16(declaredBlockSize), bytes.data() + 20);
        QByteArray plain = QByteArray("tekst dBase III") + "\x1A\x1A";
        bytes += plain.leftJustified(blockSize, '\0');
        QByteArray marked("\xFF\xFF\x08\x00", 4);
        const QByteArray text = "notatka dBase IV";
        QByteArray length(4, '\0');
        // The dBase IV length counts the 8 header bytes as well: 16 text bytes give 24.
        qToLittleEndian<quint32>(quint32(text.size() + 8), length.data());
        bytes += QByteArray(marked + length + text).leftJustified(blockSize, '\0');
        // Block 3 holds only 4 bytes, so the file is 3 * blockSize + 4 bytes long and a reader
        // must not need a whole last block.
        bytes += "ab\x1A\x1A";
        writeBytes(path(QStringLiteral("obce.dbt")), bytes);
    }
};

TEST_F(DbfForeignFileTest, ReadsHeaderVariantsAndAppendsAfterTheRecords)
{
    struct Case
    {
        const char* name;
        unsigned char version;
        QByteArray nameBytes;
        int reserved;
        bool endMark;
    };
    const QList<Case> cases = {
        {"dBase III", 0x03, QByteArray("NAZWA"), 0, true},
        {"dBase IV SQL table", 0x43, QByteArray("NAZWA"), 0, true},
        {"lower-case name", 0x03, QByteArray("nazwa"), 0, true},
        {"garbage after the name's NUL", 0x03, QByteArray("NAZWA\0XY\x7F\x01z", 11), 0, true},
        {"reserved bytes before the records", 0x03, QByteArray("NAZWA"), 263, true},
        {"no end mark", 0x03, QByteArray("NAZWA"), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layout layout;
        layout.version = c.version;
        layout.columns = {{c.nameBytes, 'C', 6}, {"ILE", 'N', 4}};
        // Each record is the flag, a 6-byte name and a right-aligned 4-byte number; the starred
        // middle one is deleted and must not be counted.
        layout.records = {" pierw    1", "*usun.    2", " trzec   33"};
        layout.reservedAfterHeader = c.reserved;
        layout.endMark = c.endMark;
        writeTable(layout);

        DbfTable table;
        open(table);
        ASSERT_EQ(table.fieldCount(), 2);
        // Compared upper-cased, so the lower-case case passes whichever case the table reports the
        // name in.
        EXPECT_EQ(table.fields().at(0).name.toUpper(), QStringLiteral("NAZWA"));
        EXPECT_EQ(table.recordCount(), 2);
        // Fields are found by name regardless of case: NAZWA, ile, Nazwa and ILE all match.
        EXPECT_EQ(table.text(QStringLiteral("NAZWA")), QStringLiteral("pierw"));
        EXPECT_EQ(table.integer(QStringLiteral("ile")), 1);

        // The new row must land after the three stored records, even when the header has reserved
        // bytes or the file has no end mark.
        table.append();
        table.setText(QStringLiteral("Nazwa"), QStringLiteral("nowy"));
        table.setInteger(QStringLiteral("ILE"), 4);
        table.post();
        table.close();
        open(table);
        QStringList names;
        for (DbfTable::Bookmark rec : table.visibleRecords())
            names.append(table.textAt(rec, 0) + QLatin1Char('/') + table.textAt(rec, 1));
        EXPECT_EQ(names, QStringList({"pierw/1", "trzec/33", "nowy/4"}));
        const QByteArray bytes = fileBytes(path(QStringLiteral("obce.dbf")));
        // 32 header + 64 descriptors + 1 terminator + reserved + four 11-byte records + one end
        // mark, so the append leaves an end mark even when the file had none.
        EXPECT_EQ(bytes.size(), 32 + 64 + 1 + c.reserved + 4 * 11 + 1);
        EXPECT_EQ(bytes.right(12), QByteArray(" nowy     4\x1A"));
    }
}

TEST_F(DbfForeignFileTest, LooseNumbersAndTicksReadWithoutError)
{
    struct Case
    {
        QByteArray number;
        qint64 integer;
        char tick;
        bool logical;
    };
    // Blanks, letters and overflow stars read as 0, and a fraction is cut to its whole part. Y, y
    // and t read as true, while ?, N, f and a blank read as false.
    const QList<Case> cases = {
        {"     ", 0, '?', false}, {"  abc", 0, 'Y', true},  {"   12", 12, 'N', false},
        {"  -3 ", -3, 't', true}, {"  1.5", 1, 'f', false}, {"00042", 42, ' ', false},
        {"*****", 0, 'y', true},
    };
    Layout layout;
    layout.columns = {{"ILE", 'N', 5}, {"OK", 'L', 1}};
    for (const Case& c : cases)
        layout.records.append(' ' + c.number + c.tick);
    writeTable(layout);

    DbfTable table;
    open(table);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number.constData());
        EXPECT_EQ(table.integer(QStringLiteral("ILE")), c.integer);
        EXPECT_EQ(table.logical(QStringLiteral("OK")), c.logical);
        table.next();
    }
    EXPECT_TRUE(table.eof());
}

TEST_F(DbfForeignFileTest, MemoBlocksFollowTheMemoFilesBlockSize)
{
    struct Case
    {
        unsigned char version;
        int declared;
        int blockSize;
    };
    // For version 0x83 a declared size of 0 must still read 512-byte blocks. With 0x8B the
    // declared size sets where each block begins, e.g. block 2 at byte 128 for 64.
    const QList<Case> cases = {{0x83, 0, 512}, {0x8B, 512, 512}, {0x8B, 64, 64}, {0x8B, 1024, 1024}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declared);
        Layout layout;
        layout.version = c.version;
        // Record length 1 + 2 + 10 = 13; the memo column holds a right-aligned block number.
        layout.columns = {{"NR", 'C', 2}, {"OPIS", 'M', 10}};
        // Pointers: block 1, block 2, all zeros, blank, block 3.
        layout.records = {" 1          1", " 2          2", " 3 0000000000", " 4           ",
                          " 5          3"};
        writeTable(layout);
        writeMemoFile(c.declared, c.blockSize);

        DbfTable table;
        open(table);
        QStringList memos;
        for (DbfTable::Bookmark rec : table.visibleRecords()) {
            table.gotoBookmark(rec);
            memos.append(table.text(QStringLiteral("OPIS")));
        }
        // A pointer of zeros or of blanks reads as an empty memo, and the unpadded block 3 still
        // yields its two letters.
        EXPECT_EQ(memos, QStringList({"tekst dBase III", "notatka dBase IV", "", "", "ab"}));

        // A new memo goes after the blocks in use, which keep their texts.
        table.last();
        table.setText(QStringLiteral("OPIS"), QStringLiteral("dopisana"));
        table.post();
        table.close();
        open(table);
        table.last();
        EXPECT_EQ(table.text(QStringLiteral("OPIS")), QStringLiteral("dopisana"));
        // 32 + 64 + 1 skips the header, descriptors and terminator, 4 * 13 the first four rows,
        // and 3 the flag and the NR column. That lands on the fifth row's pointer: the new memo
        // went to block 4, the block the memo header named as next free.
        EXPECT_EQ(fileBytes(path(QStringLiteral("obce.dbf"))).mid(32 + 64 + 1 + 4 * 13 + 3, 10),
                  QByteArray("         4"));
        table.first();
        EXPECT_EQ(table.text(QStringLiteral("OPIS")), QStringLiteral("tekst dBase III"));
        table.next();
        EXPECT_EQ(table.text(QStringLiteral("OPIS")), QStringLiteral("notatka dBase IV"));
    }
}

// A save that sets a memo to the value it holds keeps it in its blocks, in either format: the
// memo file grows only by a changed memo, appended after the blocks in use as the format writes it.
TEST_F(DbfForeignFileTest, AnUnchangedMemoStaysInItsBlocksAndAChangedOneIsAppended)
{
    for (const unsigned char version : {0x83, 0x8B}) {
        SCOPED_TRACE(int(version));
        Layout layout;
        layout.version = version;
        layout.columns = {{"NR", 'C', 2}, {"OPIS", 'M', 10}};
        layout.records = {" 1          1", " 2          2"};
        writeTable(layout);
        // A 0x83 file declares no block size; both versions use 512-byte blocks, so the memo file
        // starts at 3 * 512 + 4 = 1540 bytes.
        writeMemoFile(version == 0x83 ? 0 : 512, 512);
        const QString memoPath = path(QStringLiteral("obce.dbt"));
        const qint64 memoSize = fileBytes(memoPath).size();
        const auto pointers = [&] {
            const QByteArray dbf = fileBytes(path(QStringLiteral("obce.dbf")));
            // Row 0's pointer sits 3 bytes into the first record, after the flag and NR; row 1's
            // pointer is 13 bytes later.
            return QList<QByteArray>{dbf.mid(32 + 64 + 1 + 3, 10), dbf.mid(32 + 64 + 1 + 13 + 3, 10)};
        };

        DbfTable table;
        open(table);
        // Another column saved with the memo as it was read, by text and by bytes.
        table.writeRow(DbfTable::RowChange::Edit, [&] {
            table.setText(QStringLiteral("NR"), QStringLiteral("9"));
            // The memo is set to the text just read from it, so only NR really changes.
            table.setText(QStringLiteral("OPIS"), table.text(QStringLiteral("OPIS")));
        });
        table.next();
        for (int save = 0; save < 2; ++save)
            table.writeRow(DbfTable::RowChange::Edit, [&] {
                table.setText(QStringLiteral("NR"), QString::number(save));
                // Row 1 already holds exactly these bytes, so both saves must leave its pointer at
                // block 2 and the memo file unchanged.
                table.setBlob(QStringLiteral("OPIS"), QByteArray("notatka dBase IV"));
            });
        EXPECT_EQ(fileBytes(memoPath).size(), memoSize);
        EXPECT_EQ(pointers(), (QList<QByteArray>{"         1", "         2"}));

        // A changed memo goes to new blocks after the last one in use; saved again unchanged, it
        // stays there.
        for (int save = 0; save < 2; ++save)
            table.writeRow(DbfTable::RowChange::Edit,
                           [&] { table.setText(QStringLiteral("OPIS"), QStringLiteral("zmieniona")); });
        // Block 4 is written whole, so the file grows from 1540 bytes to 5 * 512, and the second,
        // unchanged save adds nothing.
        EXPECT_EQ(fileBytes(memoPath).size(), 5 * 512);
        EXPECT_EQ(pointers(), (QList<QByteArray>{"         1", "         4"}));
        // Only the 0x8B table writes the dBase IV block header before the text; the 0x83 one
        // writes the bare text.
        EXPECT_EQ(fileBytes(memoPath).mid(4 * 512, 4) == QByteArray("\xFF\xFF\x08\x00", 4), version == 0x8B);

        table.close();
        open(table);
        QStringList memos;
        for (DbfTable::Bookmark rec : table.visibleRecords()) {
            table.gotoBookmark(rec);
            memos.append(table.text(QStringLiteral("NR")) + QStringLiteral(" ") +
                         table.text(QStringLiteral("OPIS")));
        }
        // Row 1's NR ends as 1 from the last of the first two saves, since the later saves touched
        // only the memo.
        EXPECT_EQ(memos, QStringList({"9 tekst dBase III", "1 zmieniona"}));
    }
}

TEST_F(DbfForeignFileTest, OtherTableFormatsAreRefusedWithAClearMessage)
{
    // dBase 7 has 48-byte column descriptors; FoxPro tables carry a 263-byte area after them.
    for (const unsigned char version : {0x04, 0x8C, 0x30, 0x31, 0xF5, 0x02}) {
        SCOPED_TRACE(int(version));
        Layout layout;
        layout.version = version;
        layout.columns = {{"NAZWA", 'C', 5}};
        layout.records = {" abcde"};
        // The FoxPro versions get the 263 bytes their layout carries, so the file is otherwise
        // well formed and the refusal comes from the version byte.
        layout.reservedAfterHeader = version == 0x30 || version == 0x31 ? 263 : 0;
        writeTable(layout);
        DbfTable table;
        try {
            open(table);
            ADD_FAILURE() << "opened";
        } catch (const AppError& error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("nie jest tabelą dBase III ani dBase IV")))
                << error.message().toStdString();
        }
        // A refused open leaves the table closed.
        EXPECT_FALSE(table.isOpen());
    }
}

// A number beyond 64 bits is a damaged value, reported as such, not converted.
TEST_F(DbfForeignFileTest, NumbersBeyondSixtyFourBitsAreReportedAsDamaged)
{
    // Each of these overflows a 64-bit integer or is no finite number; -4e18, appended after them,
    // is in range and must still read.
    const QList<QByteArray> numbers = {"1e300", "99999999999999999999", "-1e19", "inf"};
    Layout layout;
    layout.columns = {{"ILE", 'N', 20}};
    for (const QByteArray& number : numbers + QList<QByteArray>{"-4e18"})
        layout.records.append(' ' + number.rightJustified(20, ' '));
    writeTable(layout);

    DbfTable table;
    open(table);
    for (const QByteArray& number : numbers) {
        SCOPED_TRACE(number.constData());
        try {
            table.integer(QStringLiteral("ILE"));
            ADD_FAILURE() << "read as a number";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("uszkodzony"))) << e.message().toStdString();
            // The error names the stored text, so the damaged value can be found in the file.
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(number))) << e.message().toStdString();
        }
        table.next();
    }
    // After four failed reads the cursor is on the fifth row, and -4e18 in exponent notation
    // converts to the exact integer.
    EXPECT_EQ(table.integer(QStringLiteral("ILE")), -4000000000000000000LL);
}
