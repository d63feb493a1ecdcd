#include "store/DbfTable.h"

#include "store/AppError.h"
#include "store/FileRename.h"
#include "store/RecordWriter.h"
#include "store/SystemError.h"
#include "store/TableFileState.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <unistd.h>

namespace {

constexpr int kFileHeaderSize = 32;
constexpr int kFieldDescriptorSize = 32;
constexpr char kHeaderEnd = 0x0D;
constexpr char kEndOfFile = 0x1A;
constexpr char kDeletedFlag = '*';
constexpr int kMemoBlockSize = 512;
constexpr int kMemoPointerWidth = 10;
constexpr int kMaxFieldNameBytes = 10;
// A dBase IV memo block starts with this marker and the memo's length including these 8 bytes.
constexpr char kMemoMarker[4] = {'\xFF', '\xFF', '\x08', '\x00'};
constexpr int kMemoHeaderSize = 8;

QString nativePath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString damaged(const QString& path, const QString& what)
{
    return QStringLiteral("Plik %1 jest uszkodzony (%2).").arg(nativePath(path), what);
}

[[noreturn]] void throwDamaged(const QString& path, const QString& what)
{
    throw AppError(damaged(path, what));
}

[[noreturn]] void throwMissing(const QString& what, const QString& path)
{
    throw AppError(QStringLiteral("Brak %1 %2.").arg(what, nativePath(path)));
}

// Opens an existing file, `what` naming it in messages ("pliku", "pliku memo"). With `writeRefusal`,
// unbuffered for reading and writing, else for reading only, keeping why it could not be opened for
// writing, for the message of every write it then refuses; without it, for reading only. A file that
// is gone or cannot be opened throws the one message of an open: the reason is the error number of
// the failed open, taken right after it, or "to jest folder" for a folder in the file's place, which
// Qt refuses without a reason of the system's.
void openExisting(QFile& file, const QString& what, int* writeRefusal = nullptr)
{
    const QString path = file.fileName();
    if (!QFileInfo::exists(path))
        throwMissing(what, path);
    if (writeRefusal) {
        errno = 0;
        if (file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered)) {
            *writeRefusal = 0;
            return;
        }
        *writeRefusal = errno;
    }
    errno = 0;
    if (file.open(QIODevice::ReadOnly | QIODevice::ExistingOnly))
        return;
    const int failure = errno;
    const int reason = QFileInfo(path).isDir() ? EISDIR : failure;
    throw AppError(QStringLiteral("Nie można otworzyć %1 %2%3.")
                       .arg(what, nativePath(path), SystemError::reasonSuffix(reason)));
}

// Called right after the failed call, so that errno still tells why.
[[noreturn]] void throwWriteFailed(const QString& path)
{
    throw AppError(SystemError::cannotSaveMessage(path, errno));
}

QByteArray trimmedRight(const char* data, int width)
{
    while (width > 0 && (data[width - 1] == ' ' || data[width - 1] == '\0'))
        --width;
    return QByteArray(data, width);
}

QByteArray trimmedBoth(const char* data, int width)
{
    int start = 0;
    while (start < width && data[start] == ' ')
        ++start;
    return trimmedRight(data + start, width - start);
}

// Cuts to at most `width` bytes without splitting a multi-byte UTF-8 character.
QByteArray cutUtf8(const QByteArray& bytes, int width)
{
    if (bytes.size() <= width)
        return bytes;
    int cut = width;
    while (cut > 0 && (static_cast<unsigned char>(bytes.at(cut)) & 0xC0) == 0x80)
        --cut;
    return bytes.left(cut);
}

FieldDef::Kind kindForType(char type)
{
    switch (type) {
    case 'L':
        return FieldDef::Kind::Logical;
    case 'N':
    case 'F':
        return FieldDef::Kind::Integer;
    case 'M':
        return FieldDef::Kind::Memo;
    default:
        return FieldDef::Kind::Text; // C, and dates or other types read as their stored text
    }
}

// A new table's files are written under their names with this added, then renamed into place.
constexpr QLatin1StringView kNewFileSuffix(".new");

bool writeNewFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() &&
           file.flush();
}

// Renames over a file of that name in one step (QFile::rename refuses to replace one).
bool replaceFile(const QString& from, const QString& to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

std::function<void(const QString&, const char*)>& createStepHook()
{
    static std::function<void(const QString&, const char*)> hook;
    return hook;
}

void createStepDone(const QString& path, const char* step)
{
    if (createStepHook())
        createStepHook()(path, step);
}

QByteArray headerDateAndCount(quint32 recordCount)
{
    const QDate today = QDate::currentDate();
    QByteArray bytes(7, '\0');
    bytes[0] = char((today.year() - 1900) & 0xFF);
    bytes[1] = char(today.month());
    bytes[2] = char(today.day());
    qToLittleEndian<quint32>(recordCount, bytes.data() + 3);
    return bytes;
}

} // namespace

struct DbfTable::Impl
{
    explicit Impl(DbfTable* owner) : q(owner) {}

    DbfTable* q;
    QString folder;
    QString fileName;
    QString path;
    mutable QFile dbf; // read lazily from const accessors
    QFile dbt;
    // Why the file was opened for reading only (errno of the refused open), 0 when writable.
    int dbfWriteRefusal = 0;
    int dbtWriteRefusal = 0;
    FieldList fields;
    QList<int> offsets; // of each column within a record, after the deletion flag
    int headerLength = 0;
    int recordLength = 0;
    mutable int recCount = 0;
    // Blocks of records read from the file (never mapped: another program that shortens the
    // file would make a mapped read fault). Each post and deletion writes the file and a cached
    // block alike.
    struct Chunk
    {
        int first = -1; // the block's first record; -1: the buffer holds no rows
        int count = 0;
        QByteArray bytes;
        quint64 used = 0;
    };
    static constexpr int kChunkBytes = 64 * 1024;
    static constexpr int kCachedChunks = 16;
    mutable std::array<Chunk, kCachedChunks> cache;
    mutable int hotChunk = 0; // the block read last
    mutable quint64 useClock = 0;
    int chunkRecords = 1;
    TableFileState fileState; // what this object knows of its files as it last read or wrote them
    qint64 dbtSize = 0;
    int blockSize = kMemoBlockSize;
    quint32 nextFreeBlock = 1;
    bool dBase3Memos = false; // the table's version writes memos as text ended by 0x1A 0x1A

    State state = State::Inactive;
    int cursor = -1;
    bool bof = true;
    bool eof = true;
    QByteArray buffer; // the edited record while in Edit or Insert
    int editRecord = -1;
    QMap<int, QByteArray> pendingMemos; // by column, so memos go to the file in column order

    RowFilter filter;
    bool filtered = false;
    // An exact-match filter (setMatchFilter): the rows whose column holds exactly these bytes.
    // The column goes by name, found again whenever the file is (re)opened.
    bool matching = false;
    QString matchName;
    int matchField = -1;
    QByteArray matchValue;
    // The visible rows, worked out once per change of the filter or of the data and kept up to
    // date by this object's own posts and deletions.
    mutable QList<int> view;
    mutable bool viewValid = false;
    // The rows shown with no filter, kept while a filter is on: switching it off again (a
    // search emptied) takes them instead of reading the whole file once more. Dropped with the
    // view on any change of the data.
    mutable QList<int> unfilteredView;
    mutable bool unfilteredValid = false;
    // The rows by the stored value of one column (deleted ones included), for the match filter;
    // built once and kept up to date like the view.
    mutable QHash<QByteArray, QList<int>> index;
    mutable int indexField = -1;
    mutable int probe = -1; // the row a filter predicate is looking at
    int disabled = 0;

    void requireOpen() const
    {
        if (state == State::Inactive)
            throw AppError(QStringLiteral("Tabela %1 nie jest otwarta.").arg(fileName));
    }

    int requireField(const QString& name) const
    {
        const int index = q->fieldIndex(name);
        if (index < 0)
            throw AppError(QStringLiteral("Tabela %1 nie ma kolumny %2.").arg(fileName, name));
        return index;
    }

    void requireFieldIndex(int index) const
    {
        if (index < 0 || index >= fields.size())
            throw AppError(QStringLiteral("Tabela %1 nie ma kolumny numer %2.").arg(fileName).arg(index + 1));
    }

    // Rows are read from the file a block of records at a time into a few reused buffers, and
    // only where they are needed: the last row at start-up costs one block, not the file. A
    // whole-table scan streams through the same buffers, so no read allocates memory the size
    // of the table (a fresh allocation that large costs more than reading the file).
    const char* record(int rec) const
    {
        const Chunk& hot = cache[hotChunk];
        if (unsigned(rec - hot.first) < unsigned(hot.count))
            return hot.bytes.constData() + qsizetype(rec - hot.first) * recordLength;
        return loadChunk(rec);
    }

    const char* loadChunk(int rec) const
    {
        const int start = rec - rec % chunkRecords;
        // The block's buffer when it is cached (it may hold fewer rows than the table has now),
        // else the one used longest ago.
        int slot = -1;
        for (int i = 0; i < int(cache.size()); ++i) {
            if (cache[i].first == start) {
                slot = i;
                break;
            }
            if (slot < 0 || cache[i].used < cache[slot].used)
                slot = i;
        }
        Chunk& chunk = cache[slot];
        hotChunk = slot;
        chunk.used = ++useClock;
        if (chunk.first == start && rec - start < chunk.count)
            return chunk.bytes.constData() + qsizetype(rec - start) * recordLength;
        const int count = std::min(chunkRecords, recCount - start);
        const qint64 bytes = qint64(count) * recordLength;
        if (chunk.bytes.size() < bytes)
            chunk.bytes.resize(qsizetype(chunkRecords) * recordLength);
        qint64 got = 0;
        while (got < bytes) {
            const ssize_t n = ::pread(dbf.handle(), chunk.bytes.data() + got, size_t(bytes - got),
                                      headerLength + qint64(start) * recordLength + got);
            if (n <= 0)
                break;
            got += n;
        }
        // A file cut since it was last looked at: the rows no longer there read as deleted ones
        // until the next look at the file takes it as it is now and reports the change.
        if (got < bytes) {
            const qint64 whole = got - got % recordLength;
            memset(chunk.bytes.data() + whole, ' ', size_t(bytes - whole));
            for (qint64 at = whole; at < bytes; at += recordLength)
                chunk.bytes[qsizetype(at)] = kDeletedFlag;
        }
        chunk.first = start;
        chunk.count = count;
        return chunk.bytes.constData() + qsizetype(rec - start) * recordLength;
    }

    void dropChunks() const
    {
        for (Chunk& chunk : cache)
            chunk.first = -1, chunk.count = 0;
    }

    // Keeps a cached block in step with bytes just written to a record in the file; a new record
    // right after a cached block's rows joins it.
    void recordWritten(int rec, int offset, const QByteArray& bytes)
    {
        for (Chunk& chunk : cache) {
            if (chunk.first < 0 || rec - chunk.first >= chunkRecords || rec < chunk.first)
                continue;
            if (rec - chunk.first < chunk.count) {
                memcpy(chunk.bytes.data() + qsizetype(rec - chunk.first) * recordLength + offset,
                       bytes.constData(), bytes.size());
            } else if (rec - chunk.first == chunk.count && offset == 0 && bytes.size() == recordLength &&
                       chunk.bytes.size() >= qsizetype(chunk.count + 1) * recordLength) {
                memcpy(chunk.bytes.data() + qsizetype(chunk.count) * recordLength, bytes.constData(),
                       recordLength);
                ++chunk.count;
            }
        }
    }
    bool isDeleted(int rec) const { return *record(rec) == kDeletedFlag; }

    void dropView() const { viewValid = false; }
    void dropViewAndIndex() const
    {
        viewValid = false;
        unfilteredValid = false;
        index.clear();
        indexField = -1;
    }

    void buildIndex(int field) const
    {
        if (indexField == field)
            return;
        index.clear();
        indexField = -1;
        for (int rec = 0; rec < recCount; ++rec)
            index[storedValue(record(rec), field)].append(rec);
        indexField = field;
    }

    const QList<int>& visible() const
    {
        if (viewValid)
            return view;
        if (!filtered && unfilteredValid) {
            view = unfilteredView;
            viewValid = true;
            return view;
        }
        QList<int> rowsShown;
        if (filtered && matching) {
            if (matchField < 0) { // a table without the column: nothing matches
                view.clear();
                viewValid = true;
                return view;
            }
            buildIndex(matchField);
            for (const int rec : index.value(matchValue))
                if (!isDeleted(rec))
                    rowsShown.append(rec);
        } else {
            for (int rec = 0; rec < recCount; ++rec)
                if (!isDeleted(rec) && accepts(rec))
                    rowsShown.append(rec);
        }
        view = std::move(rowsShown);
        viewValid = true;
        if (!filtered) {
            unfilteredView = view;
            unfilteredValid = true;
        }
        return view;
    }

    // After this object wrote record `rec` (its stored value of the indexed column was `before`,
    // null for a new row): the index and the view take the change instead of being worked out anew.
    void rowChanged(int rec, const QByteArray& before, bool added)
    {
        if (indexField >= 0) {
            const QByteArray now = storedValue(record(rec), indexField);
            if (added || now != before) {
                if (!added) {
                    QList<int>& old = index[before];
                    old.removeOne(rec);
                    if (old.isEmpty())
                        index.remove(before);
                }
                QList<int>& list = index[now];
                list.insert(std::lower_bound(list.begin(), list.end(), rec) - list.begin(), rec);
            }
        }
        unfilteredValid = false;
        if (!viewValid)
            return;
        bool shown = false;
        try {
            shown = !isDeleted(rec) && accepts(rec);
        } catch (...) {
            dropView(); // the next look at the rows runs the filter again and reports its error
            return;
        }
        const auto at = std::lower_bound(view.begin(), view.end(), rec);
        const bool listed = at != view.end() && *at == rec;
        if (shown && !listed)
            view.insert(at - view.begin(), rec);
        else if (!shown && listed)
            view.remove(at - view.begin());
    }

    bool accepts(int rec) const
    {
        if (!filtered)
            return true;
        if (matching)
            return matchField >= 0 && storedValue(record(rec), matchField) == matchValue;
        if (!filter)
            return true;
        struct ProbeGuard
        {
            const Impl* d;
            int saved;
            ~ProbeGuard() { d->probe = saved; }
        } guard{this, probe};
        probe = rec;
        return filter(*q);
    }

    // Without a filter, the next or prior row is found by reading from the cursor on, not by
    // working out every visible row: opening a table and going to its last row read one block.
    bool walksWithoutView() const { return !viewValid && !filtered; }

    bool isVisible(int rec) const
    {
        if (rec < 0 || rec >= recCount)
            return false;
        if (walksWithoutView())
            return !isDeleted(rec);
        const QList<int>& shown = visible();
        return std::binary_search(shown.cbegin(), shown.cend(), rec);
    }

    int nextVisible(int from) const
    {
        if (walksWithoutView()) {
            for (int rec = std::max(from + 1, 0); rec < recCount; ++rec)
                if (!isDeleted(rec))
                    return rec;
            return -1;
        }
        const QList<int>& shown = visible();
        const auto at = std::upper_bound(shown.cbegin(), shown.cend(), from);
        return at == shown.cend() ? -1 : *at;
    }

    int priorVisible(int from) const
    {
        if (walksWithoutView()) {
            for (int rec = std::min(from, recCount) - 1; rec >= 0; --rec)
                if (!isDeleted(rec))
                    return rec;
            return -1;
        }
        const QList<int>& shown = visible();
        const auto at = std::lower_bound(shown.cbegin(), shown.cend(), qMin(from, recCount));
        return at == shown.cbegin() ? -1 : *(at - 1);
    }

    // The bytes the value accessors read: the filter's candidate, the edit buffer or the cursor row.
    const char* currentRow() const
    {
        if (probe >= 0)
            return record(probe);
        if (state == State::Edit || state == State::Insert)
            return buffer.constData();
        if (cursor >= 0 && cursor < recCount)
            return record(cursor);
        return nullptr;
    }

    bool readingEditBuffer() const { return probe < 0 && (state == State::Edit || state == State::Insert); }

    QByteArray storedValue(const char* row, int index) const
    {
        const FieldDef& field = fields.at(index);
        const char* data = row + offsets.at(index);
        if (field.isMemo())
            return readMemo(data);
        if (field.kind == FieldDef::Kind::Integer)
            return trimmedBoth(data, field.width);
        return trimmedRight(data, field.width);
    }

    QByteArray currentValue(int index) const
    {
        if (readingEditBuffer() && pendingMemos.contains(index))
            return pendingMemos.value(index);
        const char* row = currentRow();
        return row ? storedValue(row, index) : QByteArray();
    }

    // Where a memo is read from: the memo file opened with the table (the values the table shows
    // and a post compares with), or the one at its path now, which another program may have
    // removed, cut or replaced since, the .dbf untouched (a check that the row is as it was).
    enum class MemoFile
    {
        Opened,
        AtPath
    };
    QByteArray readMemo(const char* pointer, MemoFile from = MemoFile::Opened) const
    {
        const qint64 block = memoBlock(pointer);
        if (block == 0)
            return {};
        if (from == MemoFile::AtPath) {
            QFile atPath(memoFileFor(path));
            openExisting(atPath, QStringLiteral("pliku memo"));
            return readMemoAt(block, atPath, atPath.size());
        }
        if (!dbt.isOpen())
            throwDamaged(memoFileFor(path), QStringLiteral("wskaźnik notatki poza końcem pliku"));
        return readMemoAt(block, const_cast<QFile&>(dbt), dbtSize);
    }

    // The block a memo pointer names; 0 for no memo.
    qint64 memoBlock(const char* pointer) const
    {
        const QByteArray text = trimmedBoth(pointer, kMemoPointerWidth);
        if (text.isEmpty())
            return 0;
        bool ok = false;
        const qint64 block = text.toLongLong(&ok);
        if (!ok || block < 0)
            throwDamaged(path, QStringLiteral("nieprawidłowy wskaźnik notatki"));
        return block;
    }

    // The memo in `block` of `file`, a memo file `fileSize` bytes long.
    QByteArray readMemoAt(qint64 block, QFile& file, qint64 fileSize) const
    {
        const QString memoPath = memoFileFor(path);
        const qint64 offset = block * blockSize;
        if (offset >= fileSize)
            throwDamaged(memoPath, QStringLiteral("wskaźnik notatki poza końcem pliku"));
        if (!file.seek(offset))
            throwDamaged(memoPath, QStringLiteral("nie można odczytać notatki"));
        // Every read below stays within `fileSize` and within the memo's length.
        const qint64 available = fileSize - offset;
        // A dBase III memo may be shorter than a memo header: its writers do not pad the last one.
        const QByteArray head = file.read(std::min<qint64>(kMemoHeaderSize, available));
        if (QByteArray(kMemoMarker, 4).startsWith(head.left(4))) {
            if (head.size() != kMemoHeaderSize)
                throwDamaged(memoPath, QStringLiteral("nie można odczytać notatki"));
            const qint64 length = qFromLittleEndian<quint32>(head.constData() + 4);
            if (length < kMemoHeaderSize || length > available)
                throwDamaged(memoPath, QStringLiteral("nieprawidłowa długość notatki"));
            return readMemoBytes(file, length - kMemoHeaderSize, memoPath);
        }
        // A dBase III memo: text up to the 0x1A end mark, read a block at a time.
        file.seek(offset);
        QByteArray data;
        for (qint64 left = available; left > 0;) {
            const QByteArray chunk = file.read(std::min<qint64>(blockSize, left));
            if (chunk.isEmpty())
                throwDamaged(memoPath, QStringLiteral("nie można odczytać notatki"));
            left -= chunk.size();
            const int end = chunk.indexOf(kEndOfFile);
            if (end >= 0) {
                data += chunk.left(end);
                break;
            }
            if (data.size() + chunk.size() > kMaxMemoBytes)
                throwDamaged(memoPath, QStringLiteral("notatka bez znaku końca"));
            data += chunk;
        }
        return data;
    }

    // A memo larger than anything the program stores is damage, not a value to load.
    static constexpr qint64 kMaxMemoBytes = qint64(1) << 30;

    static QByteArray readMemoBytes(QFile& file, qint64 length, const QString& memoPath)
    {
        if (length > kMaxMemoBytes)
            throwDamaged(memoPath, QStringLiteral("nieprawidłowa długość notatki"));
        const QByteArray data = file.read(length);
        if (data.size() != length)
            throwDamaged(memoPath, QStringLiteral("nie można odczytać notatki"));
        return data;
    }

    // The end-of-field mark after a dBase IV memo's counted bytes, and the end of a dBase III memo.
    static constexpr char kMemoFieldEnd[] = "\x1F\x1A";
    static constexpr char kDBase3MemoEnd[] = "\x1A\x1A";

    // A memo in the layout of the table's own version: dBase IV blocks start with a marker and
    // the length; dBase III memos are bare text ended by 0x1A 0x1A. Both fill whole blocks.
    QByteArray memoBlocks(const QByteArray& bytes, const QString& memoPath) const
    {
        QByteArray data;
        if (dBase3Memos) {
            // The text's end is its first 0x1A: bytes holding one cannot be stored whole.
            if (bytes.contains(kEndOfFile))
                throw AppError(QStringLiteral("Tej wartości nie można zapisać w pliku memo dBase III %1: "
                                              "zawiera znak końca notatki (0x1A).")
                                   .arg(nativePath(memoPath)));
            data = bytes + kDBase3MemoEnd;
        } else {
            data = QByteArray(kMemoHeaderSize, '\0');
            memcpy(data.data(), kMemoMarker, 4);
            qToLittleEndian<quint32>(quint32(bytes.size() + kMemoHeaderSize), data.data() + 4);
            data += bytes;
            // Readers that go by the marks rather than the length stop here instead of reading
            // the block's padding.
            data += kMemoFieldEnd;
        }
        const qint64 blocks = (data.size() + blockSize - 1) / blockSize;
        data.append(blocks * blockSize - data.size(), '\0');
        return data;
    }

    // Whether the memo the edit buffer points to holds `bytes` in the file now: a save that sets a
    // memo to its own value keeps it where it is instead of appending a copy at every save. A
    // memo that cannot be read is written anew.
    bool memoHolds(int index, const QByteArray& bytes) const
    {
        try {
            return readMemo(buffer.constData() + offsets.at(index)) == bytes;
        } catch (const AppError&) {
            return false;
        }
    }

    // Appends a memo in new blocks; blocks in use are never overwritten.
    QByteArray writeMemo(const QByteArray& bytes)
    {
        if (bytes.isEmpty())
            return QByteArray(kMemoPointerWidth, ' ');
        const QString memoPath = memoFileFor(path);
        if (!dbt.isOpen())
            throwWriteFailed(memoPath);
        const qint64 blocksInFile = (dbtSize + blockSize - 1) / blockSize;
        // A next free block past the file's end is a damaged header: trusting it would grow the
        // file by the gap. Nothing is written.
        if (qint64(nextFreeBlock) > blocksInFile)
            throwDamaged(memoPath, QStringLiteral("wolny blok poza końcem pliku"));
        if (bytes.size() > kMaxMemoBytes)
            throw AppError(
                QStringLiteral("Za długa wartość do zapisania w pliku %1.").arg(nativePath(memoPath)));
        const qint64 start = std::max<qint64>(blocksInFile, 1);
        const QByteArray data = memoBlocks(bytes, memoPath);
        const qint64 next = start + data.size() / blockSize;
        if (next > 0xFFFFFFFFLL)
            throw AppError(QStringLiteral("Plik %1 jest pełny.").arg(nativePath(memoPath)));
        QByteArray nextBytes(4, '\0');
        qToLittleEndian<quint32>(quint32(next), nextBytes.data());
        if (!takesWrites(dbt, dbtWriteRefusal) || !dbt.seek(start * blockSize) ||
            dbt.write(data) != data.size() || !dbt.seek(0) || dbt.write(nextBytes) != 4 || !dbt.flush())
            throwWriteFailed(memoPath);
        dbtSize = qMax(dbtSize, start * blockSize + data.size());
        nextFreeBlock = quint32(next);
        return QByteArray::number(start).rightJustified(kMemoPointerWidth, ' ');
    }

    // Whether `file` takes writes. One opened for reading only sets errno to the reason it could
    // not be opened for writing (a read-only disk, no rights), which the write's message gives.
    static bool takesWrites(const QFile& file, int refusal)
    {
        errno = file.isWritable() ? 0 : refusal;
        return file.isWritable();
    }

    bool tryWriteAt(qint64 offset, const QByteArray& bytes)
    {
        return takesWrites(dbf, dbfWriteRefusal) && RecordWriter::writeAt(dbf, offset, bytes);
    }

    // A record written over in place: its old or its new version after a kill at any moment. A
    // failure is noted as our own write before it goes on to the user.
    void overwrite(int rec, const QByteArray& bytes)
    {
        if (!takesWrites(dbf, dbfWriteRefusal))
            throwWriteFailed(path);
        try {
            RecordWriter::overwrite(dbf, headerLength + qint64(rec) * recordLength,
                                    QByteArrayView(record(rec), recordLength), bytes);
        } catch (const AppError&) {
            fileState.noteFailedWrite();
            throw;
        }
    }

    void writeAt(qint64 offset, const QByteArray& bytes)
    {
        if (!tryWriteAt(offset, bytes))
            throwWriteFailed(path);
    }

    // After a failed append: the file ends again after the counted records, with its end mark.
    void cutBackTo(qint64 end)
    {
        const int savedErrno = errno; // the reason of the failure, for its message
        const bool marked = tryWriteAt(end, QByteArray(1, kEndOfFile));
        dbf.resize(marked ? end + 1 : end);
        errno = savedErrno;
    }

    void setFieldBytes(int index, const QByteArray& bytes)
    {
        const FieldDef& field = fields.at(index);
        QByteArray cell = bytes.left(field.width);
        if (field.kind == FieldDef::Kind::Integer)
            cell = cell.rightJustified(field.width, ' ');
        else
            cell = cell.leftJustified(field.width, ' ');
        memcpy(buffer.data() + offsets.at(index), cell.constData(), field.width);
    }

    void emitRows(int written = -1)
    {
        if (disabled)
            return;
        if (written >= 0)
            Q_EMIT q->rowWritten(written);
        Q_EMIT q->rowsChanged();
    }

    void emitCurrent()
    {
        if (!disabled)
            Q_EMIT q->currentRowChanged();
    }

    // Moving the cursor or changing the filter saves a pending edit first. A command that
    // starts from scratch (first, last, a jump, a filter) also takes a changed file as it is
    // now; a step to the next or prior row does not look at the file (one stat per row).
    enum class Look
    {
        AtFile,
        NotAtFile
    };
    void checkBrowseMode(Look look = Look::AtFile)
    {
        requireOpen();
        if (state == State::Edit || state == State::Insert)
            q->post();
        if (look == Look::AtFile)
            followChanges();
    }

    void placeAfterChange(int rec)
    {
        cursor = isVisible(rec) ? rec : nextVisible(rec);
        if (cursor < 0)
            cursor = priorVisible(rec);
        bof = eof = cursor < 0;
    }

    // Reading the file: the open, then each part of it in the order it lies in the file.
    void load(bool afterChange = false);
    QByteArray readHeader(qint64 size);
    int readColumns(const QByteArray& header);
    void checkColumns(int rowWidth);
    int countRows(const QByteArray& header, qint64 size, bool afterChange);
    void openMemoFile();
    void reloadAfterChange(bool ownWrite);
    // The columns and lengths the file was read with.
    struct Layout
    {
        FieldList fields;
        QList<int> offsets;
        int headerLength = 0;
        int recordLength = 0;
    };
    void keepLayoutOfUnreadableFile(const QString& why, const Layout& old);

    // Takes the file as it is now when it changed; true when another program changed it.
    bool takeChanges(TableFileState::Scope scope = TableFileState::Scope::Table)
    {
        switch (fileState.look(scope)) {
        case TableFileState::Look::Same:
            return false;
        case TableFileState::Look::WrittenByUs:
            reloadAfterChange(true);
            return false;
        case TableFileState::Look::Changed:
            reloadAfterChange(false);
            return true;
        }
        return false;
    }

    // Before a write: nothing is written on a stale picture of the file. The table takes the
    // file as it is now and the command ends with the report. Before memos are written the look
    // covers the memo file too: one another program removed or replaced, the .dbf left as it was,
    // would take them into a file nobody reads again.
    void requireUnchanged(TableFileState::Scope scope = TableFileState::Scope::Table)
    {
        if (takeChanges(scope) || !fileState.isWritable())
            throw AppError(fileState.report());
    }

    // Before a command that moves the cursor: a changed file is read again and reported through
    // fileChanged (the rows on screen follow through rowsChanged); the command goes on.
    void followChanges()
    {
        if (takeChanges())
            Q_EMIT q->fileChanged(fileState.report());
    }

    void reset()
    {
        dbf.close();
        dbt.close();
        fields.clear();
        offsets.clear();
        dropChunks();
        recCount = 0;
        fileState.forget();
        dropViewAndIndex();
        dBase3Memos = false;
        state = State::Inactive;
        cursor = -1;
        bof = eof = true;
        buffer.clear();
        editRecord = -1;
        pendingMemos.clear();
    }
};

void DbfTable::Impl::load(bool afterChange)
{
    // Unbuffered, here and for the memo file: the bytes of a write that failed are not kept
    // back in Qt's buffer, to reach the file (at a later write's place) with the next post.
    // Opening never creates: a missing file is reported as missing.
    openExisting(dbf, QStringLiteral("pliku"), &dbfWriteRefusal);
    fileState.takeTableStamp();
    const qint64 size = dbf.size();
    const QByteArray header = readHeader(size);
    checkColumns(readColumns(header));
    recCount = countRows(header, size, afterChange);
    // A record left half written by a killed write gets its old bytes back before anything reads it.
    if (!afterChange && RecordWriter::recoverInterruptedWrite(dbf, headerLength, recordLength, recCount))
        fileState.takeTableStamp();
    chunkRecords = std::max(1, kChunkBytes / recordLength);
    dropChunks();
    dBase3Memos = (static_cast<unsigned char>(header.at(0)) & 0x08) == 0;
    if (hasMemoColumn(fields))
        openMemoFile();
}

// The file's header and its column descriptors, with the lengths of both and of a record.
QByteArray DbfTable::Impl::readHeader(qint64 size)
{
    const QByteArray head = dbf.read(kFileHeaderSize);
    if (head.size() < kFileHeaderSize)
        throwDamaged(path, QStringLiteral("za krótki nagłówek"));
    // dBase III and IV keep 3 in the low bits; dBase 7 (4) lays its columns out differently and
    // FoxPro (0x30, 0xF5, ...) has column types of its own, so those are refused, not misread.
    const unsigned char versionByte = static_cast<unsigned char>(head.at(0));
    if ((versionByte & 0x07) != 3)
        throw AppError(QStringLiteral("Plik %1 nie jest tabelą dBase III ani dBase IV (rodzaj pliku 0x%2).")
                           .arg(nativePath(path))
                           .arg(versionByte, 2, 16, QLatin1Char('0')));
    headerLength = qFromLittleEndian<quint16>(head.constData() + 8);
    recordLength = qFromLittleEndian<quint16>(head.constData() + 10);
    if (headerLength < kFileHeaderSize + 1 || headerLength > size)
        throwDamaged(path, QStringLiteral("nieprawidłowa długość nagłówka"));
    const QByteArray header = head + dbf.read(headerLength - kFileHeaderSize);
    if (header.size() != headerLength)
        throwDamaged(path, QStringLiteral("za krótki nagłówek"));
    return header;
}

// The columns the header describes, up to its end mark; returns the width of a row they make,
// the deletion flag included.
int DbfTable::Impl::readColumns(const QByteArray& header)
{
    int offset = 1;
    for (int pos = kFileHeaderSize; pos < headerLength; pos += kFieldDescriptorSize) {
        if (header.at(pos) == kHeaderEnd)
            return offset;
        if (pos + kFieldDescriptorSize > headerLength)
            break;
        const char* descriptor = header.constData() + pos;
        const QByteArray name = QByteArray(descriptor, 11).split('\0').first().trimmed();
        const int width = static_cast<unsigned char>(descriptor[16]);
        // A memo pointer is read and written as its ten digits.
        if (name.isEmpty() || width == 0 || (descriptor[11] == 'M' && width != kMemoPointerWidth))
            throwDamaged(path, QStringLiteral("nieprawidłowy opis kolumny"));
        fields.append(FieldDef{QString::fromUtf8(name), kindForType(descriptor[11]), width});
        offsets.append(offset);
        offset += width;
    }
    throwDamaged(path, QStringLiteral("brak końca opisu kolumn"));
}

void DbfTable::Impl::checkColumns(int rowWidth)
{
    matchField = matching ? q->fieldIndex(matchName) : -1;
    if (fields.isEmpty())
        throwDamaged(path, QStringLiteral("brak kolumn"));
    if (recordLength < rowWidth)
        throwDamaged(path, QStringLiteral("długość wiersza nie zgadza się z kolumnami"));
}

// The rows the header counts. Opening refuses a file that holds fewer; a file changed under an
// open table is read as far as its whole rows go, and left unwritten until it is whole again.
int DbfTable::Impl::countRows(const QByteArray& header, qint64 size, bool afterChange)
{
    const quint32 count = qFromLittleEndian<quint32>(header.constData() + 4);
    if (count <= quint32(std::numeric_limits<int>::max()) &&
        qint64(headerLength) + qint64(count) * recordLength <= size)
        return int(count);
    const QString what = QStringLiteral("liczba wierszy większa niż plik");
    if (!afterChange)
        throwDamaged(path, what);
    fileState.cannotRead(damaged(path, what));
    return int((size - headerLength) / recordLength);
}

void DbfTable::Impl::openMemoFile()
{
    const QString memoPath = memoFileFor(path);
    dbt.setFileName(memoPath);
    openExisting(dbt, QStringLiteral("pliku memo"), &dbtWriteRefusal);
    fileState.takeMemoStamp(dbt.handle());
    dbtSize = dbt.size();
    const QByteArray memoHead = dbt.read(kMemoBlockSize);
    if (memoHead.size() < 22)
        throwDamaged(memoPath, QStringLiteral("za krótki nagłówek"));
    nextFreeBlock = qFromLittleEndian<quint32>(memoHead.constData());
    const int declaredBlockSize = qFromLittleEndian<quint16>(memoHead.constData() + 20);
    // dBase III memo files leave the block size empty; they use 512.
    blockSize = declaredBlockSize >= 64 ? declaredBlockSize : kMemoBlockSize;
}

// The file as it is now replaces the picture this object had of it. A change made by another
// table object of this program keeps a pending edit (its record is still where it was); a change
// by another program drops it. A file that cannot be read any more leaves an empty table that
// writes nothing, and says why to every command that would act on its rows, until a later look
// finds the file whole again.
void DbfTable::Impl::reloadAfterChange(bool ownWrite)
{
    const bool editing = state == State::Edit || state == State::Insert;
    const bool keepEdit = ownWrite && editing;
    const Layout old{fields, offsets, headerLength, recordLength};
    const int oldCursor = cursor;
    dbf.close();
    dbt.close();
    fields.clear();
    offsets.clear();
    dropChunks();
    recCount = 0;
    fileState.forget();
    dropViewAndIndex();
    try {
        load(true);
    } catch (const std::exception& failure) {
        const auto* said = dynamic_cast<const AppError*>(&failure);
        keepLayoutOfUnreadableFile(
            said ? said->message() : QStringLiteral("Nie można odczytać pliku %1.").arg(nativePath(path)),
            old);
    }
    // A different column layout leaves no edit buffer that fits it.
    if (keepEdit && (fields != old.fields || (state == State::Edit && editRecord >= recCount)))
        fileState.refuseWrites();
    if (!keepEdit && editing) {
        state = State::Browse;
        buffer.clear();
        editRecord = -1;
        pendingMemos.clear();
    }
    cursor = isVisible(oldCursor) ? oldCursor : nextVisible(-1);
    bof = cursor < 0;
    eof = cursor < 0;
    emitRows();
    emitCurrent();
}

// A file that cannot be read leaves the table empty, with the columns it had: a grid showing it
// keeps its columns, and a pending edit of this program keeps a buffer that fits them.
void DbfTable::Impl::keepLayoutOfUnreadableFile(const QString& why, const Layout& old)
{
    dbf.close();
    dbt.close();
    fields = old.fields;
    offsets = old.offsets;
    headerLength = old.headerLength;
    recordLength = old.recordLength;
    recCount = 0;
    dropChunks();
    fileState.takeTableStamp();
    fileState.cannotRead(why);
}

DbfTable::DbfTable(QObject* parent) : QObject(parent), d(std::make_unique<Impl>(this)) {}

DbfTable::~DbfTable() = default;

QString DbfTable::memoFileFor(const QString& dbfPath)
{
    if (dbfPath.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive)) {
        const bool upper = dbfPath.endsWith(QLatin1Char('F'));
        return dbfPath.chopped(4) + (upper ? QLatin1String(".DBT") : QLatin1String(".dbt"));
    }
    return dbfPath + QLatin1String(".dbt");
}

void DbfTable::create(const QString& folder, const QString& fileName, const FieldList& fields)
{
    const QString path = QDir(folder).filePath(fileName);
    if (fields.isEmpty())
        throw AppError(QStringLiteral("Tabela %1 musi mieć kolumny.").arg(fileName));
    const bool memo = hasMemoColumn(fields);
    const int headerLength = kFileHeaderSize + kFieldDescriptorSize * int(fields.size()) + 1;
    int recordLength = 1;
    QByteArray descriptors;
    for (const FieldDef& field : fields) {
        const QByteArray name = field.name.toUtf8();
        const int width = field.isMemo()                          ? kMemoPointerWidth
                          : field.kind == FieldDef::Kind::Logical ? 1
                                                                  : field.width;
        if (name.isEmpty() || name.size() > kMaxFieldNameBytes || width < 1 || width > 255)
            throw AppError(QStringLiteral("Nieprawidłowa kolumna %1 tabeli %2.").arg(field.name, fileName));
        QByteArray descriptor(kFieldDescriptorSize, '\0');
        memcpy(descriptor.data(), name.constData(), name.size());
        descriptor[11] = field.typeChar();
        descriptor[16] = char(width);
        descriptors += descriptor;
        recordLength += width;
    }
    if (recordLength > 0xFFFF)
        throw AppError(QStringLiteral("Za długi wiersz tabeli %1.").arg(fileName));

    QByteArray header(kFileHeaderSize, '\0');
    header[0] = char(memo ? 0x8B : 0x03);
    const QByteArray dateAndCount = headerDateAndCount(0);
    memcpy(header.data() + 1, dateAndCount.constData(), dateAndCount.size());
    qToLittleEndian<quint16>(quint16(headerLength), header.data() + 8);
    qToLittleEndian<quint16>(quint16(recordLength), header.data() + 10);
    header += descriptors;
    header += kHeaderEnd;
    header += kEndOfFile;

    // Both files are written under temporary names beside their own and take their names memo file
    // first, table last: a kill at any moment leaves either no table (start-up makes it again, and
    // takes care of the memo file left without it) or a whole one. A failure removes what was
    // written. A memo file already there may hold a user's texts: it is never replaced.
    const QString memoPath = memoFileFor(path);
    const QString tempPath = path + kNewFileSuffix;
    const QString tempMemoPath = memoPath + kNewFileSuffix;
    const auto fail = [&](const QString& named) {
        const int reason = errno;
        QFile::remove(tempPath);
        QFile::remove(tempMemoPath);
        errno = reason;
        throwWriteFailed(named);
    };
    if (!writeNewFile(tempPath, header))
        fail(path);
    createStepDone(path, "table written");
    if (memo) {
        if (!writeNewFile(tempMemoPath, newMemoFile(fileName)))
            fail(memoPath);
        createStepDone(path, "memo written");
        if (!FileRename::withoutReplacing(tempMemoPath, memoPath))
            fail(memoPath);
        createStepDone(path, "memo in place");
    }
    if (!replaceFile(tempPath, path))
        fail(path);
}

QByteArray DbfTable::newMemoFile(const QString& fileName)
{
    QByteArray block(kMemoBlockSize, '\0');
    qToLittleEndian<quint32>(1, block.data());
    const QByteArray base = QFileInfo(fileName).completeBaseName().toUtf8().left(8);
    memcpy(block.data() + 8, base.constData(), base.size());
    qToLittleEndian<quint16>(quint16(kMemoBlockSize), block.data() + 20);
    return block;
}

void DbfTable::setCreateStepHook(std::function<void(const QString& path, const char* step)> hook)
{
    createStepHook() = std::move(hook);
}

void DbfTable::open(const QString& folder, const QString& fileName)
{
    if (isOpen())
        close();
    d->folder = folder;
    d->fileName = fileName;
    d->path = QDir(folder).filePath(fileName);
    d->dbf.setFileName(d->path);
    d->fileState.setPaths(d->path, memoFileFor(d->path));
    try {
        d->load();
    } catch (...) {
        d->reset();
        throw;
    }
    d->state = State::Browse;
    d->cursor = d->nextVisible(-1);
    d->bof = true;
    d->eof = d->cursor < 0;
    d->emitRows();
    d->emitCurrent();
}

void DbfTable::close()
{
    if (!isOpen())
        return;
    d->reset();
    d->emitRows();
}

bool DbfTable::isOpen() const
{
    return d->state != State::Inactive;
}
QString DbfTable::folder() const
{
    return d->folder;
}
QString DbfTable::fileName() const
{
    return d->fileName;
}
QString DbfTable::filePath() const
{
    return d->path;
}
DbfTable::State DbfTable::state() const
{
    return d->state;
}
int DbfTable::fieldCount() const
{
    return int(d->fields.size());
}
const FieldList& DbfTable::fields() const
{
    return d->fields;
}

int DbfTable::fieldIndex(const QString& name) const
{
    for (int i = 0; i < d->fields.size(); ++i)
        if (d->fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void DbfTable::first()
{
    d->checkBrowseMode();
    d->cursor = d->nextVisible(-1);
    d->bof = true;
    d->eof = d->cursor < 0;
    d->emitCurrent();
}

void DbfTable::last()
{
    d->checkBrowseMode();
    d->cursor = d->priorVisible(d->recCount);
    d->eof = true;
    d->bof = d->cursor < 0;
    d->emitCurrent();
}

// A step toward a flag already set does nothing; otherwise it clears the opposite flag and
// sets its own when no row is found.
void DbfTable::next()
{
    d->checkBrowseMode(Impl::Look::NotAtFile);
    if (d->eof)
        return;
    d->bof = false;
    const int rec = d->nextVisible(d->cursor);
    if (rec < 0) {
        d->eof = true;
        return;
    }
    d->cursor = rec;
    d->emitCurrent();
}

void DbfTable::prior()
{
    d->checkBrowseMode(Impl::Look::NotAtFile);
    if (d->bof)
        return;
    d->eof = false;
    const int rec = d->cursor < 0 ? -1 : d->priorVisible(d->cursor);
    if (rec < 0) {
        d->bof = true;
        return;
    }
    d->cursor = rec;
    d->emitCurrent();
}

bool DbfTable::bof() const
{
    return d->bof;
}
bool DbfTable::eof() const
{
    return d->eof;
}

bool DbfTable::isEmpty() const
{
    d->requireOpen();
    return d->nextVisible(-1) < 0;
}

int DbfTable::recordCount() const
{
    d->requireOpen();
    return int(d->visible().size());
}

DbfTable::Bookmark DbfTable::currentRecord() const
{
    if (d->state == State::Insert || d->state == State::Inactive)
        return -1;
    return d->cursor;
}

void DbfTable::gotoBookmark(Bookmark record)
{
    d->checkBrowseMode();
    if (!d->isVisible(record))
        return;
    d->cursor = record;
    d->bof = d->eof = false;
    d->emitCurrent();
}

QList<DbfTable::Bookmark> DbfTable::visibleRecords() const
{
    d->requireOpen();
    return d->visible();
}

int DbfTable::storedRecordCount() const
{
    d->requireOpen();
    return d->recCount;
}

bool DbfTable::locate(const QString& field, const QString& value)
{
    d->checkBrowseMode();
    const int index = d->requireField(field);
    const QByteArray wanted = value.toUtf8();
    for (const int rec : d->visible()) {
        if (d->storedValue(d->record(rec), index) != wanted)
            continue;
        d->cursor = rec;
        d->bof = d->eof = false;
        d->emitCurrent();
        return true;
    }
    return false;
}

void DbfTable::append()
{
    d->checkBrowseMode();
    d->buffer = QByteArray(d->recordLength, ' ');
    d->editRecord = -1;
    d->pendingMemos.clear();
    d->state = State::Insert;
    d->emitCurrent();
}

void DbfTable::insert()
{
    append();
}

void DbfTable::edit()
{
    d->requireOpen();
    if (d->state != State::Browse)
        return;
    if (d->cursor < 0) {
        append();
        return;
    }
    d->buffer = QByteArray(d->record(d->cursor), d->recordLength);
    d->editRecord = d->cursor;
    d->pendingMemos.clear();
    d->state = State::Edit;
}

void DbfTable::post()
{
    d->requireOpen();
    if (d->state != State::Edit && d->state != State::Insert)
        return;
    d->requireUnchanged();
    const bool adding = d->state == State::Insert;
    const int rec = adding ? d->recCount : d->editRecord;
    const QByteArray indexedBefore =
        adding || d->indexField < 0 ? QByteArray() : d->storedValue(d->record(rec), d->indexField);

    QList<int> memosToWrite;
    for (auto it = d->pendingMemos.cbegin(); it != d->pendingMemos.cend(); ++it)
        if (adding || !d->memoHolds(it.key(), it.value()))
            memosToWrite.append(it.key());
    if (!memosToWrite.isEmpty())
        d->requireUnchanged(TableFileState::Scope::TableAndMemo);
    for (int field : std::as_const(memosToWrite))
        d->setFieldBytes(field, d->writeMemo(d->pendingMemos.value(field)));

    // The record (with the end mark after a new one) first, then the count that makes it part of
    // the table: a process killed between the two writes leaves every earlier post readable. A
    // new row that cannot be written whole is cut off again, so the file ends as before. An edited
    // row is in the file once its record is: the header's date of the last change is not needed to
    // read it, so a failure to write the date does not make the post a failure.
    const qint64 recordOffset = d->headerLength + qint64(rec) * d->recordLength;
    const int newCount = adding ? d->recCount + 1 : d->recCount;
    if (adding) {
        if (!d->tryWriteAt(recordOffset, d->buffer + kEndOfFile) ||
            !d->tryWriteAt(1, headerDateAndCount(quint32(newCount)))) {
            d->cutBackTo(recordOffset);
            d->fileState.noteFailedWrite();
            throwWriteFailed(d->path);
        }
    } else {
        d->overwrite(rec, d->buffer);
        d->tryWriteAt(1, headerDateAndCount(quint32(newCount)));
    }

    d->fileState.noteOwnWrite();
    d->pendingMemos.clear();
    d->recCount = newCount;
    d->recordWritten(rec, 0, d->buffer);
    d->state = State::Browse;
    d->buffer.clear();
    d->editRecord = -1;
    d->rowChanged(rec, indexedBefore, adding);
    d->placeAfterChange(rec);
    d->emitRows(rec);
    d->emitCurrent();
}

void DbfTable::writeRow(RowChange change, const std::function<void()>& fill)
{
    try {
        if (change == RowChange::Append)
            append();
        else
            edit();
        fill();
        post();
    } catch (...) {
        cancel();
        throw;
    }
}

void DbfTable::cancel()
{
    if (d->state != State::Edit && d->state != State::Insert)
        return;
    d->state = State::Browse;
    d->buffer.clear();
    d->editRecord = -1;
    d->pendingMemos.clear();
    d->emitCurrent();
}

void DbfTable::remove()
{
    d->requireOpen();
    if (d->state == State::Insert) {
        cancel();
        return;
    }
    cancel();
    d->requireUnchanged();
    const int rec = d->cursor;
    if (rec < 0)
        throw AppError(QStringLiteral("Tabela %1 nie ma wiersza do usunięcia.").arg(d->fileName));
    d->writeAt(d->headerLength + qint64(rec) * d->recordLength, QByteArray(1, kDeletedFlag));
    d->fileState.noteOwnWrite();
    d->recordWritten(rec, 0, QByteArray(1, kDeletedFlag));
    d->rowChanged(rec, {}, false);
    d->placeAfterChange(rec);
    d->emitRows(rec);
    d->emitCurrent();
}

QString DbfTable::text(const QString& field) const
{
    return text(d->requireField(field));
}

QString DbfTable::text(int fieldIndex) const
{
    d->requireOpen();
    d->requireFieldIndex(fieldIndex);
    return QString::fromUtf8(d->currentValue(fieldIndex));
}

bool DbfTable::logical(const QString& field) const
{
    d->requireOpen();
    const QByteArray value = d->currentValue(d->requireField(field));
    if (value.isEmpty())
        return false;
    const char mark = value.at(0);
    return mark == 'T' || mark == 't' || mark == 'Y' || mark == 'y';
}

qint64 DbfTable::integer(const QString& field) const
{
    d->requireOpen();
    const QByteArray value = d->currentValue(d->requireField(field)).trimmed();
    bool ok = false;
    const qint64 whole = value.toLongLong(&ok);
    if (ok)
        return whole;
    const double number = value.toDouble(&ok);
    if (!ok)
        return 0;
    // 2^63 is exact in a double; anything outside [-2^63, 2^63) has no 64-bit value.
    constexpr double limit = 9223372036854775808.0;
    if (!std::isfinite(number) || number < -limit || number >= limit)
        throwDamaged(
            d->path,
            QStringLiteral("liczba %1 w kolumnie %2 poza zakresem").arg(QString::fromUtf8(value), field));
    return qint64(number);
}

QByteArray DbfTable::blob(const QString& field) const
{
    d->requireOpen();
    return d->currentValue(d->requireField(field));
}

void DbfTable::setText(const QString& field, const QString& value)
{
    setText(d->requireField(field), value);
}

void DbfTable::setText(int fieldIndex, const QString& value)
{
    d->requireOpen();
    d->requireFieldIndex(fieldIndex);
    const FieldDef& field = d->fields.at(fieldIndex);
    switch (field.kind) {
    case FieldDef::Kind::Logical: {
        const QString word = value.trimmed();
        if (word.isEmpty()) {
            clearField(field.name);
            return;
        }
        const bool yes = QStringLiteral("TtYy1").contains(word.at(0)) ||
                         word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        setLogical(field.name, yes);
        return;
    }
    case FieldDef::Kind::Integer: {
        const QString digits = value.trimmed();
        if (digits.isEmpty()) {
            clearField(field.name);
            return;
        }
        bool ok = false;
        const qint64 number = digits.toLongLong(&ok);
        if (!ok)
            throw AppError(QStringLiteral("Wartość „%1” nie jest liczbą całkowitą (kolumna %2).")
                               .arg(value, field.name));
        setInteger(field.name, number);
        return;
    }
    case FieldDef::Kind::Memo:
    case FieldDef::Kind::Blob:
        edit();
        d->pendingMemos.insert(fieldIndex, value.toUtf8());
        return;
    case FieldDef::Kind::Text:
        edit();
        d->setFieldBytes(fieldIndex, cutUtf8(value.toUtf8(), field.width));
        return;
    }
}

void DbfTable::setLogical(const QString& field, bool value)
{
    d->requireOpen();
    const int index = d->requireField(field);
    edit();
    d->setFieldBytes(index, value ? "T" : "F");
}

void DbfTable::setInteger(const QString& field, qint64 value)
{
    d->requireOpen();
    const int index = d->requireField(field);
    const QByteArray digits = QByteArray::number(value);
    if (digits.size() > d->fields.at(index).width)
        throw AppError(QStringLiteral("Liczba %1 nie mieści się w kolumnie %2.").arg(value).arg(field));
    edit();
    d->setFieldBytes(index, digits);
}

void DbfTable::setBlob(const QString& field, const QByteArray& bytes)
{
    d->requireOpen();
    const int index = d->requireField(field);
    edit();
    if (d->fields.at(index).isMemo())
        d->pendingMemos.insert(index, bytes);
    else
        d->setFieldBytes(index, bytes);
}

void DbfTable::clearField(const QString& field)
{
    d->requireOpen();
    const int index = d->requireField(field);
    edit();
    if (d->fields.at(index).isMemo())
        d->pendingMemos.insert(index, QByteArray());
    else
        d->setFieldBytes(index, QByteArray());
}

QString DbfTable::textAt(Bookmark record, int fieldIndex) const
{
    d->requireOpen();
    d->requireFieldIndex(fieldIndex);
    if (record < 0 || record >= d->recCount)
        throw AppError(QStringLiteral("Tabela %1 nie ma wiersza %2.").arg(d->fileName).arg(record + 1));
    return QString::fromUtf8(d->storedValue(d->record(record), fieldIndex));
}

QByteArrayView DbfTable::storedBytes(int fieldIndex) const
{
    const char* row = d->currentRow();
    if (!row || fieldIndex < 0 || fieldIndex >= d->fields.size())
        return {};
    return QByteArrayView(row + d->offsets.at(fieldIndex), d->fields.at(fieldIndex).width);
}

bool DbfTable::isRecordVisible(Bookmark record) const
{
    return isOpen() && d->isVisible(record);
}

QByteArray DbfTable::recordBytes(Bookmark record) const
{
    if (!isOpen() || record < 0 || record >= d->recCount)
        return {};
    return QByteArray(d->record(record), d->recordLength);
}

void DbfTable::requireRecordInFile(Bookmark record, const QByteArray& bytes)
{
    d->requireOpen();
    // By the path, not the open handle: a file replaced under us is read where it stands now.
    QFile file(d->path);
    QByteArray now;
    if (!bytes.isEmpty() && file.open(QIODevice::ReadOnly)) {
        const QByteArray head = file.read(kFileHeaderSize);
        if (head.size() == kFileHeaderSize) {
            const quint32 count = qFromLittleEndian<quint32>(head.constData() + 4);
            const int headerLength = qFromLittleEndian<quint16>(head.constData() + 8);
            const int recordLength = qFromLittleEndian<quint16>(head.constData() + 10);
            if (recordLength == bytes.size() && record >= 0 && quint32(record) < count &&
                file.seek(headerLength + qint64(record) * recordLength))
                now = file.read(recordLength);
        }
    }
    if (now == bytes && !bytes.isEmpty()) {
        // Another row, an append or only the file's time: the write goes on, on the file as it is.
        // Not reported: the command does what the user asked, and the grid shows the rest as the
        // file holds it; a report would ask the user to repeat a change that was made.
        d->takeChanges();
        return;
    }
    d->takeChanges();
    throw AppError(d->fileState.report());
}

void DbfTable::setFilter(RowFilter filter)
{
    if (isOpen())
        d->checkBrowseMode();
    d->filter = std::move(filter);
    d->matching = false;
    d->dropView();
    if (d->filtered && isOpen()) {
        first();
        d->emitRows();
    }
}

void DbfTable::setMatchFilter(const QString& field, const QString& value)
{
    d->checkBrowseMode();
    const int index = d->requireField(field);
    if (d->fields.at(index).isMemo())
        throw AppError(
            QStringLiteral("Tabela %1 nie może szukać w kolumnie notatki %2.").arg(d->fileName, field));
    d->matching = true;
    d->matchName = d->fields.at(index).name;
    d->matchField = index;
    d->matchValue = value.toUtf8();
    d->filtered = true;
    d->dropView();
    first();
    d->emitRows();
}

bool DbfTable::reloadIfChanged()
{
    if (!isOpen())
        return false;
    const bool changed = d->takeChanges();
    d->fileState.requireReadable();
    if (changed)
        Q_EMIT fileChanged(d->fileState.changedByOtherProgram());
    return changed;
}

bool DbfTable::reloadQuietlyIfChanged()
{
    if (!isOpen())
        return false;
    const bool changed = d->takeChanges();
    d->fileState.requireReadable();
    return changed;
}

bool DbfTable::isReadable() const
{
    return d->fileState.isReadable();
}

void DbfTable::setFiltered(bool on)
{
    if (isOpen())
        d->checkBrowseMode();
    // Switching to the state the table is already in changes nothing, the cursor included.
    if (d->filtered == on)
        return;
    d->filtered = on;
    d->dropView();
    if (isOpen()) {
        first();
        d->emitRows();
    }
}

bool DbfTable::isFiltered() const
{
    return d->filtered;
}

void DbfTable::disableControls()
{
    ++d->disabled;
}

void DbfTable::enableControls()
{
    if (d->disabled > 0 && --d->disabled == 0)
        d->emitRows();
}

bool DbfTable::controlsDisabled() const
{
    return d->disabled > 0;
}

QByteArray DbfTable::blobAt(Bookmark record, int fieldIndex) const
{
    d->requireOpen();
    d->requireFieldIndex(fieldIndex);
    if (record < 0 || record >= d->recCount)
        return {};
    if (d->fields.at(fieldIndex).isMemo())
        return d->readMemo(d->record(record) + d->offsets.at(fieldIndex), Impl::MemoFile::AtPath);
    return d->storedValue(d->record(record), fieldIndex);
}

QString DbfTable::changedByOtherProgramReport() const
{
    return d->fileState.report();
}
