#include "store/TableFileState.h"

#include "store/AppError.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <cerrno>
#include <sys/stat.h>

namespace {

using Stamp = TableFileState::Stamp;

Stamp stampFrom(const struct stat& info)
{
    return {qint64(info.st_size), qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
            quint64(info.st_dev), quint64(info.st_ino)};
}

Stamp stampOf(const QString& path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return stampFrom(info);
}

// The stamp each file had after this program's last write to it, by device and inode: a table
// object that finds its file changed by another object of this program reads it again quietly.
QHash<QPair<quint64, quint64>, Stamp>& ownWrites()
{
    static QHash<QPair<quint64, quint64>, Stamp> stamps;
    return stamps;
}

} // namespace

void TableFileState::setPaths(const QString& path, const QString& memoPath)
{
    m_path = path;
    m_memoPath = memoPath;
}

void TableFileState::forget()
{
    m_stamp = {};
    m_memoOpened = false;
    m_writable = true;
    m_unreadable.clear();
}

void TableFileState::takeTableStamp()
{
    m_stamp = stampOf(m_path);
}

void TableFileState::takeMemoStamp(int handle)
{
    struct stat info;
    m_memoOpened = ::fstat(handle, &info) == 0;
    m_memoStamp = m_memoOpened ? stampFrom(info) : Stamp{};
}

void TableFileState::cannotRead(const QString& why)
{
    m_unreadable = why;
    m_writable = false;
    m_memoOpened = false;
    m_memoStamp = stampOf(m_memoPath);
}

void TableFileState::refuseWrites()
{
    m_writable = false;
}

void TableFileState::noteOwnWrite()
{
    m_stamp = stampOf(m_path);
    if (m_stamp.size >= 0)
        ownWrites().insert({m_stamp.device, m_stamp.inode}, m_stamp);
}

void TableFileState::noteFailedWrite()
{
    const int savedErrno = errno;
    noteOwnWrite();
    errno = savedErrno;
}

TableFileState::Look TableFileState::look(Scope scope) const
{
    const Stamp now = stampOf(m_path);
    if (now != m_stamp) {
        const auto own = ownWrites().constFind({now.device, now.inode});
        if (now.size >= 0 && own != ownWrites().cend() && *own == now)
            return Look::WrittenByUs;
        return Look::Changed;
    }
    // A memo file that was missing or damaged may be back, the .dbf untouched.
    if (!isReadable() && stampOf(m_memoPath) != m_memoStamp)
        return Look::Changed;
    // A memo file another program removed or replaced, the .dbf left as it was.
    if (scope == Scope::TableAndMemo && memoReplaced())
        return Look::Changed;
    return Look::Same;
}

bool TableFileState::memoReplaced() const
{
    if (!m_memoOpened)
        return false;
    const Stamp atPath = stampOf(m_memoPath);
    return atPath.size < 0 || atPath.device != m_memoStamp.device || atPath.inode != m_memoStamp.inode;
}

QString TableFileState::report() const
{
    return isReadable() ? changedByOtherProgram() : m_unreadable;
}

void TableFileState::requireReadable() const
{
    if (!isReadable())
        throw AppError(m_unreadable);
}

QString TableFileState::changedByOtherProgram() const
{
    return QStringLiteral("Plik %1 został zmieniony przez inny program. Odczytano go ponownie; sprawdź dane "
                          "i w razie potrzeby powtórz ostatnią zmianę.")
        .arg(QDir::toNativeSeparators(m_path));
}
