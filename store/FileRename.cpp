#include "store/FileRename.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace FileRename {

namespace {

// What is in the way at `target`: a folder is told as such (as a plain rename does), anything
// else as a file that exists. Leaves errno alone when nothing is there.
bool taken(const QByteArray& target)
{
    struct stat existing;
    if (::lstat(target.constData(), &existing) != 0)
        return false;
    errno = S_ISDIR(existing.st_mode) ? EISDIR : EEXIST;
    return true;
}

} // namespace

bool withoutReplacing(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST) {
        taken(target);
        return false;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
    // A file system that cannot refuse in the rename itself: the name is looked at just before.
    if (taken(target))
        return false;
    return ::rename(source.constData(), target.constData()) == 0;
}

} // namespace FileRename
