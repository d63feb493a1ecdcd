#pragma once

#include <QString>

// Gives a file a new name only where nothing has that name yet: whatever is there already (a
// user's file, another program's) is never replaced.
namespace FileRename {

// False with errno set when the file keeps its name; EEXIST when `to` is taken (a file, a folder
// or a link), on every file system.
bool withoutReplacing(const QString& from, const QString& to);

} // namespace FileRename
