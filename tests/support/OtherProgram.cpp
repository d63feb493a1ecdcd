/*
 * Plays another dBase program editing a table directly in its bytes. The editing functions read
 * the whole .dbf (or its .dbt memo) into memory, and most parse the header into a Layout of record
 * positions and column slices, find rows by trimmed key text with recordAt, and patch the bytes.
 * writeLater then writes the bytes back over the file, trims it when they are shorter, and sets
 * its modification time one second past what it had. A failed gtest assertion ends the calling
 * function early, before anything is written. The Unreadable lists pair a way of spoiling the file
 * with the message expected for it, while putBack, bytes and recordsBesides let a test restore the
 * file and compare records.
 */
#include "support/OtherProgram.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

namespace OtherProgram {

namespace {

// The slice of a record that one field occupies, with its dBase type letter; a default-built
// Column, which QHash::value returns for an unknown name, has offset -1, and callers test that for
// a missing column.
struct Column
{
    int offset = -1; // within a record, after the deletion flag
    int width = 0;
    char type = 'C';
};

// Where the records lie: record n starts at headerLength + n * recordLength, and count is the row
// count the header claims, which need not match the file's real size.
struct Layout
{
    int headerLength = 0;
    int recordLength = 0;
    int count = 0;
    QHash<QString, Column> columns; // by lower-case name
};

// Reads the little-endian header fields (row count at byte 4, header length at 8, record length at
// 10), then the 32-byte field descriptors from byte 32, giving each column the running offset
// after the widths before it; the bytes must hold the whole header.
Layout layoutOf(const QByteArray& file)
{
    Layout l;
    l.count = int(qFromLittleEndian<quint32>(file.constData() + 4));
    l.headerLength = qFromLittleEndian<quint16>(file.constData() + 8);
    l.recordLength = qFromLittleEndian<quint16>(file.constData() + 10);
    // Starts at 1 because byte 0 of every record is the deletion flag.
    int offset = 1;
    // Stops at the 0x0D terminator or when a full descriptor no longer fits: with headerLength 97,
    // descriptors at 32 and 64 are read and the loop ends at 96, since 96 + 32 exceeds 97.
    for (int at = 32; at + 32 <= l.headerLength && file.at(at) != '\r'; at += 32) {
        // The name field is 11 bytes padded with NULs; splitting at the first NUL keeps just the
        // name.
        const QByteArray name = QByteArray(file.constData() + at, 11).split('\0').first();
        // Read unsigned so widths from 128 to 255 do not turn negative.
        const int width = static_cast<unsigned char>(file.at(at + 16));
        l.columns.insert(QString::fromUtf8(name).toLower(), {offset, width, file.at(at + 11)});
        offset += width;
    }
    return l;
}

// The byte offset of the row's record in the file; -1 when no row holds the key.
qint64 recordAt(const QByteArray& file, const Layout& l, const QString& keyColumn, const QString& key)
{
    const Column c = l.columns.value(keyColumn.toLower());
    if (c.offset < 0)
        return -1;
    for (int rec = 0; rec < l.count; ++rec) {
        // With headerLength 97 and recordLength 41, record 2 starts at 97 + 2 * 41 = 179; qint64
        // keeps the product from overflowing int.
        const qint64 at = l.headerLength + qint64(rec) * l.recordLength;
        if (file.at(at) == '*')
            continue;
        // The cell is trimmed of its padding before an exact comparison, so the key must carry no
        // surrounding spaces; the first live match wins.
        if (QString::fromUtf8(file.mid(at + c.offset, c.width)).trimmed() == key)
            return at;
    }
    return -1;
}

// Writes the bytes over the file from its start, then stamps a modification time one second later
// than the file had before, so a check by time sees a new state even when several writes fall
// within one tick of the file system's clock.
void writeLater(const QString& dbfPath, const QByteArray& bytes)
{
    QFile f(dbfPath);
    // Taken before the write, since the write itself moves the time.
    const QDateTime before = QFileInfo(dbfPath).lastModified();
    ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << dbfPath.toStdString();
    ASSERT_TRUE(f.write(bytes) == bytes.size());
    f.flush();
    if (f.size() > bytes.size())
        f.resize(bytes.size()); // a pack leaves a shorter file
    f.setFileTime(before.addSecs(1), QFileDevice::FileModificationTime);
}

QByteArray read(const QString& dbfPath)
{
    QFile f(dbfPath);
    // An empty array when the file cannot be opened, which callers do not tell apart from an empty
    // file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

void setText(const QString& dbfPath, const QString& keyColumn, const QString& key, const QString& column,
             const QString& value)
{
    QByteArray file = read(dbfPath);
    const Layout l = layoutOf(file);
    const qint64 at = recordAt(file, l, keyColumn, key);
    const Column c = l.columns.value(column.toLower());
    ASSERT_GE(at, 0) << "no row with " << key.toStdString();
    ASSERT_GE(c.offset, 0) << "no column " << column.toStdString();
    // The UTF-8 bytes are cut at the column width, which counts bytes, not characters.
    const QByteArray text = value.toUtf8().left(c.width);
    // Numbers align right, other types left: at width 5 the value 12 becomes "   12" in an N
    // column and "12   " in a C column, so the record length never changes.
    const QByteArray cell =
        c.type == 'N' ? text.rightJustified(c.width, ' ') : text.leftJustified(c.width, ' ');
    file.replace(at + c.offset, c.width, cell);
    writeLater(dbfPath, file);
}

void deleteRow(const QString& dbfPath, const QString& keyColumn, const QString& key)
{
    QByteArray file = read(dbfPath);
    const qint64 at = recordAt(file, layoutOf(file), keyColumn, key);
    ASSERT_GE(at, 0) << "no row with " << key.toStdString();
    // Only the flag byte changes; the row's data stays in the file until a pack.
    file[at] = '*';
    writeLater(dbfPath, file);
}

void appendRow(const QString& dbfPath, const QString& column, const QString& value)
{
    QByteArray file = read(dbfPath);
    const Layout l = layoutOf(file);
    const Column c = l.columns.value(column.toLower());
    ASSERT_GE(c.offset, 0) << "no column " << column.toStdString();
    // A record of spaces, the space in its flag byte marking it live, with one column then filled
    // in.
    QByteArray record(l.recordLength, ' ');
    record.replace(c.offset, c.width, value.toUtf8().left(c.width).leftJustified(c.width, ' '));
    // Anything past the counted records, including the old end-of-file byte 0x1A, is dropped, and
    // a fresh 0x1A follows the new record.
    file = file.left(l.headerLength + qint64(l.count) * l.recordLength) + record + '\x1A';
    // The count at byte 4 goes up by one, for example from 3 to 4, so readers see the appended
    // row.
    qToLittleEndian<quint32>(quint32(l.count + 1), file.data() + 4);
    writeLater(dbfPath, file);
}

void touch(const QString& dbfPath)
{
    // The same bytes written back; only the modification time moves.
    writeLater(dbfPath, read(dbfPath));
}

void pack(const QString& dbfPath)
{
    const QByteArray file = read(dbfPath);
    const Layout l = layoutOf(file);
    QByteArray packed = file.left(l.headerLength);
    int kept = 0;
    for (int rec = 0; rec < l.count; ++rec) {
        const qint64 at = l.headerLength + qint64(rec) * l.recordLength;
        if (file.at(at) == '*')
            continue;
        // Live records keep their order and close up, so each row after a deleted one moves one
        // record earlier.
        packed += file.mid(at, l.recordLength);
        ++kept;
    }
    packed += '\x1A';
    // The count becomes the rows kept; writeLater trims the now shorter file.
    qToLittleEndian<quint32>(quint32(kept), packed.data() + 4);
    writeLater(dbfPath, packed);
}

namespace {

// Finds the rows holding `first` and `second` in `keyColumn` and lets `change` rewrite their
// records (at byte offsets `a` and `b`) in the file.
void changeTwoRows(const QString& dbfPath, const QString& keyColumn, const QString& first,
                   const QString& second,
                   const std::function<void(QByteArray& file, qint64 a, qint64 b, int length)>& change)
{
    QByteArray file = read(dbfPath);
    const Layout l = layoutOf(file);
    // Both rows are found in the unchanged bytes before change runs; equal keys yield the same
    // offset twice.
    const qint64 a = recordAt(file, l, keyColumn, first);
    const qint64 b = recordAt(file, l, keyColumn, second);
    ASSERT_GE(a, 0) << "no row with " << first.toStdString();
    ASSERT_GE(b, 0) << "no row with " << second.toStdString();
    change(file, a, b, l.recordLength);
    writeLater(dbfPath, file);
}

} // namespace

void swapRows(const QString& dbfPath, const QString& keyColumn, const QString& first, const QString& second)
{
    changeTwoRows(dbfPath, keyColumn, first, second, [](QByteArray& file, qint64 a, qint64 b, int length) {
        // Record A is copied out first, or replacing it with B's bytes would lose it before it
        // reaches B's place.
        const QByteArray recordA = file.mid(a, length);
        file.replace(a, length, file.mid(b, length));
        file.replace(b, length, recordA);
    });
}

void copyRow(const QString& dbfPath, const QString& keyColumn, const QString& from, const QString& to)
{
    changeTwoRows(dbfPath, keyColumn, from, to,
                  [](QByteArray& file, qint64 source, qint64 target, int length) {
                      // The deletion flag is copied too, so the target takes on the source's live
                      // or deleted state.
                      file.replace(target, length, file.mid(source, length));
                  });
}

void rewriteMemoInPlace(const QString& dbfPath, const QString& keyColumn, const QString& key,
                        const QString& column, const QByteArray& bytes)
{
    const QByteArray file = read(dbfPath);
    const Layout l = layoutOf(file);
    const qint64 at = recordAt(file, l, keyColumn, key);
    const Column c = l.columns.value(column.toLower());
    ASSERT_GE(at, 0) << "no row with " << key.toStdString();
    ASSERT_EQ(c.type, 'M') << "no memo column " << column.toStdString();
    // The memo cell holds the block number as padded text; blank or zero means no memo.
    const qint64 block = file.mid(at + c.offset, c.width).trimmed().toLongLong();
    ASSERT_GT(block, 0) << "the row has no memo in " << column.toStdString();
    // Drops the four-character extension and picks the memo extension in the case of the table
    // name's last letter: T.DBF pairs with T.DBT, t.dbf with t.dbt.
    const QString memoPath = dbfPath.chopped(4) + (dbfPath.endsWith(QLatin1Char('F')) ? ".DBT" : ".dbt");
    QByteArray memo = read(memoPath);
    const int blockSize = qFromLittleEndian<quint16>(memo.constData() + 20);
    // Block 3 with 512-byte blocks starts at byte 1536.
    const qint64 start = block * blockSize;
    ASSERT_LE(start + 8, memo.size());
    const quint32 oldLength = qFromLittleEndian<quint32>(memo.constData() + start + 4);
    // The room the old memo takes, in whole blocks: an old length of 100 with 512-byte blocks
    // gives (100 + 2 + 511) / 512 * 512 = 512 bytes.
    const qint64 room = (oldLength + 2 + blockSize - 1) / blockSize * blockSize;
    QByteArray data(8, '\0');
    data[0] = char(0xFF), data[1] = char(0xFF), data[2] = 0x08, data[3] = 0x00;
    // The length counts the 8-byte header plus the text, not the two closing bytes.
    qToLittleEndian<quint32>(quint32(bytes.size() + 8), data.data() + 4);
    data += bytes;
    data += "\x1F\x1A";
    ASSERT_LE(data.size(), room) << "the new memo does not fit the old one's blocks";
    // Zero padding fills the rest of the old blocks, so the memo file keeps its size and later
    // blocks stay in place.
    data.append(room - data.size(), '\0');
    memo.replace(start, room, data);
    writeLater(memoPath, memo);
}

void countOneRowMore(const QString& dbfPath)
{
    QByteArray file = read(dbfPath);
    // Only the count grows; no record is added, so the header claims one row past the end.
    qToLittleEndian<quint32>(quint32(layoutOf(file).count + 1), file.data() + 4);
    writeLater(dbfPath, file);
}

QList<Unreadable> unreadableFiles()
{
    return {
        {"the file removed", [](const QString& dbfPath) { ASSERT_TRUE(QFile::remove(dbfPath)); },
         [](const QString& dbfPath) {
             return QStringLiteral("Brak pliku %1.").arg(QDir::toNativeSeparators(dbfPath));
         },
         false},
        {"a folder in its place",
         [](const QString& dbfPath) {
             ASSERT_TRUE(QFile::remove(dbfPath));
             ASSERT_TRUE(QDir().mkpath(dbfPath));
         },
         [](const QString& dbfPath) {
             return QStringLiteral("Nie można otworzyć pliku %1 (to jest folder).")
                 .arg(QDir::toNativeSeparators(dbfPath));
         },
         false},
        {"the file cut inside its last row",
         [](const QString& dbfPath) {
             const QByteArray file = read(dbfPath);
             const Layout l = layoutOf(file);
             ASSERT_GT(l.count, 0) << "no row to cut inside";
             // Keeps the header, every record but the last, and half of the last: headerLength 97,
             // recordLength 40 and count 3 cut the file at 97 + 80 + 20 = 197 bytes, while the
             // header still says 3.
             writeLater(dbfPath, file.left(l.headerLength + qint64(l.count - 1) * l.recordLength +
                                           l.recordLength / 2));
         },
         [](const QString& dbfPath) {
             return QStringLiteral("Plik %1 jest uszkodzony (liczba wierszy większa niż plik).")
                 .arg(QDir::toNativeSeparators(dbfPath));
         },
         true},
    };
}

QList<Unreadable> unreadableOrEmptiedFiles()
{
    return unreadableFiles() +
           QList<Unreadable>{
               {"every line deleted and packed",
                [](const QString& dbfPath) {
                    const QByteArray file = read(dbfPath);
                    const Layout l = layoutOf(file);
                    ASSERT_GT(l.count, 0) << "no row to delete";
                    // The header and an end-of-file byte with count 0: a file that opens and holds
                    // no row, hence wholeRowsLeft false and emptied true.
                    QByteArray emptied = file.left(l.headerLength) + '\x1A';
                    qToLittleEndian<quint32>(0, emptied.data() + 4);
                    writeLater(dbfPath, emptied);
                },
                [](const QString& dbfPath) {
                    return QStringLiteral(
                               "Plik %1 został zmieniony przez inny program. Odczytano go ponownie; "
                               "sprawdź dane i w razie potrzeby powtórz ostatnią zmianę.")
                        .arg(QDir::toNativeSeparators(dbfPath));
                },
                false, true},
           };
}

void putBack(const QString& dbfPath, const QByteArray& whole)
{
    // A folder left in the file's place has to go before a file can be created at its path.
    if (QFileInfo(dbfPath).isDir()) {
        ASSERT_TRUE(QDir(dbfPath).removeRecursively());
    }
    QFile f(dbfPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << dbfPath.toStdString();
    ASSERT_EQ(f.write(whole), whole.size());
    f.flush();
    // Later than any state the file or what stood in its place had.
    f.setFileTime(QDateTime::currentDateTime().addSecs(2), QFileDevice::FileModificationTime);
}

std::optional<QByteArray> bytes(const QString& dbfPath)
{
    // False both for a missing path and for a folder, so either gives nullopt.
    if (!QFileInfo(dbfPath).isFile())
        return std::nullopt;
    return read(dbfPath);
}

QList<QByteArray> recordsBesides(const QString& dbfPath, const QString& keyColumn, const QString& key)
{
    const QByteArray file = read(dbfPath);
    QList<QByteArray> records;
    // Too short to hold the fixed header, so there is no layout to read records by.
    if (file.size() < 32)
        return records;
    const Layout l = layoutOf(file);
    const Column c = l.columns.value(keyColumn.toLower());
    // An empty key starts as already skipped, so every record is returned.
    bool skipped = key.isEmpty();
    for (int rec = 0; rec < l.count; ++rec) {
        const QByteArray record = file.mid(l.headerLength + qint64(rec) * l.recordLength, l.recordLength);
        // Only a live record (flag byte a space) in an existing key column can be the row; after
        // one is skipped, later matches are kept.
        const bool theRow = !skipped && record.startsWith(' ') && c.offset >= 0 &&
                            QString::fromUtf8(record.mid(c.offset, c.width)).trimmed() == key;
        if (theRow)
            skipped = true;
        else
            records.append(record);
    }
    return records;
}

} // namespace OtherProgram
