#include "store/RecordWriter.h"

#include "store/AppError.h"
#include "store/SystemError.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace RecordWriter {

namespace {

WriteHook g_hook;

// The smallest page a Linux page cache uses; larger pages are multiples of it, so a write within
// one of these is within one page whatever the machine's page size.
constexpr qint64 kPageSize = 4096;

// The side file: a mark, the record's offset and length, its old bytes, its new bytes, and a
// checksum of all that, so that a file cut short by a kill while it was written is told apart.
constexpr char kMark[8] = {'D', 'B', 'F', 'U', 'N', 'D', 'O', '1'};
constexpr int kHeadSize = 8 + 8 + 4;
constexpr int kChecksumSize = 2;

bool withinOnePage(qint64 offset, qint64 length)
{
    return length <= 0 || offset / kPageSize == (offset + length - 1) / kPageSize;
}

bool readAt(int fd, qint64 offset, QByteArray& into)
{
    qint64 got = 0;
    while (got < into.size()) {
        const ssize_t n = ::pread(fd, into.data() + got, size_t(into.size() - got), offset + got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO; // the file ends before the record does
            return false;
        }
        got += n;
    }
    return true;
}

QByteArray sideFileBytes(qint64 offset, const QByteArray& oldBytes, const QByteArray& newBytes)
{
    QByteArray data(kHeadSize, '\0');
    memcpy(data.data(), kMark, sizeof kMark);
    qToLittleEndian<qint64>(offset, data.data() + 8);
    qToLittleEndian<quint32>(quint32(oldBytes.size()), data.data() + 16);
    data += oldBytes;
    data += newBytes;
    QByteArray sum(kChecksumSize, '\0');
    qToLittleEndian<quint16>(qChecksum(data), sum.data());
    return data + sum;
}

// Writes the side file whole; false (errno telling why) with nothing left behind when it cannot.
bool keepSideFile(const QByteArray& path, const QByteArray& data)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    qint64 done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    int reason = done == data.size() ? 0 : (errno ? errno : EIO);
    if (::close(fd) != 0 && reason == 0 && errno != EINTR)
        reason = errno;
    if (reason != 0) {
        ::unlink(path.constData());
        errno = reason;
        return false;
    }
    return true;
}

// What a side file says, when it is whole.
struct Kept
{
    qint64 offset = -1;
    QByteArray oldBytes;
    QByteArray newBytes;
};

bool parseSideFile(const QByteArray& data, Kept& kept)
{
    if (data.size() < kHeadSize + kChecksumSize || memcmp(data.constData(), kMark, sizeof kMark) != 0)
        return false;
    const qint64 offset = qFromLittleEndian<qint64>(data.constData() + 8);
    const quint32 length = qFromLittleEndian<quint32>(data.constData() + 16);
    if (offset < 0 || length == 0 || qint64(data.size()) != kHeadSize + 2 * qint64(length) + kChecksumSize)
        return false;
    const QByteArrayView body(data.constData(), data.size() - kChecksumSize);
    if (qChecksum(body) != qFromLittleEndian<quint16>(data.constData() + body.size()))
        return false;
    kept.offset = offset;
    kept.oldBytes = data.mid(kHeadSize, length);
    kept.newBytes = data.mid(kHeadSize + length, length);
    return true;
}

// New up to a page boundary of the file and old after it, and neither version whole: what a write
// stopped by a kill leaves. Anything else in the record, new up to another place included, is
// another program's change (one that set a column to the value the killed edit had).
bool isTorn(const QByteArray& now, const Kept& kept)
{
    if (now == kept.oldBytes || now == kept.newBytes)
        return false;
    const QByteArrayView record(now);
    for (qint64 boundary = (kept.offset / kPageSize + 1) * kPageSize; boundary < kept.offset + now.size();
         boundary += kPageSize) {
        const qsizetype cut = boundary - kept.offset;
        if (record.first(cut) == QByteArrayView(kept.newBytes).first(cut) &&
            record.sliced(cut) == QByteArrayView(kept.oldBytes).sliced(cut))
            return true;
    }
    return false;
}

[[noreturn]] void throwCannotSave(const QString& path)
{
    throw AppError(SystemError::cannotSaveMessage(path, errno));
}

} // namespace

QString sideFileFor(const QString& tablePath)
{
    return tablePath + QLatin1String(".undo");
}

void setTestHook(WriteHook hook)
{
    g_hook = std::move(hook);
}

bool writeAt(QFile& file, qint64 offset, QByteArrayView bytes)
{
    qint64 length = bytes.size();
    if (g_hook)
        length = qBound<qint64>(0, g_hook(file.fileName(), offset, length), length);
    if (!file.seek(offset) || file.write(bytes.constData(), length) != length)
        return false;
    if (length < bytes.size()) {
        errno = EIO;
        return false;
    }
    return true;
}

void overwrite(QFile& file, qint64 offset, QByteArrayView oldBytes, const QByteArray& bytes)
{
    // A disk that fails part way may leave the record new in part, within one page too: the old
    // bytes go back at once. Within a page they come from the caller's picture, so that a post
    // costs no read.
    if (withinOnePage(offset, bytes.size())) {
        if (!writeAt(file, offset, bytes)) {
            const int reason = errno;
            writeAt(file, offset, oldBytes);
            errno = reason;
            throwCannotSave(file.fileName());
        }
        return;
    }
    // The side file holds what the file holds, read past the picture.
    QByteArray inFile(bytes.size(), '\0');
    if (!readAt(file.handle(), offset, inFile))
        throwCannotSave(file.fileName());
    const QString sidePath = sideFileFor(file.fileName());
    const QByteArray side = QFile::encodeName(sidePath);
    if (!keepSideFile(side, sideFileBytes(offset, inFile, bytes)))
        throwCannotSave(sidePath);
    if (!writeAt(file, offset, bytes)) {
        // Where even the old bytes cannot go back the side file stays for the next open.
        const int reason = errno;
        if (writeAt(file, offset, inFile))
            ::unlink(side.constData());
        errno = reason;
        throwCannotSave(file.fileName());
    }
    ::unlink(side.constData());
}

bool recoverInterruptedWrite(QFile& file, int headerLength, int recordLength, int recordCount)
{
    if (!file.isWritable())
        return false;
    // Looked for at every open, so by the system call alone: Qt's open costs several times more.
    const QByteArray sidePath = QFile::encodeName(sideFileFor(file.fileName()));
    const int fd = ::open(sidePath.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    QByteArray data(kHeadSize + 2 * qint64(recordLength) + kChecksumSize + 1, '\0');
    const ssize_t got = ::pread(fd, data.data(), size_t(data.size()), 0);
    ::close(fd);
    data.truncate(std::max<ssize_t>(got, 0));
    Kept kept;
    const bool forThisLayout = parseSideFile(data, kept) && kept.oldBytes.size() == recordLength &&
                               kept.offset >= headerLength &&
                               (kept.offset - headerLength) % recordLength == 0 &&
                               (kept.offset - headerLength) / recordLength < recordCount;
    bool written = false;
    if (forThisLayout) {
        QByteArray now(recordLength, '\0');
        if (!readAt(file.handle(), kept.offset, now))
            return false; // looked at again at the next open
        if (isTorn(now, kept)) {
            if (!writeAt(file, kept.offset, kept.oldBytes))
                return false;
            written = true;
        }
    }
    ::unlink(sidePath.constData());
    return written;
}

} // namespace RecordWriter
