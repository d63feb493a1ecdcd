#pragma once

#include <QString>

// Gives a file a new name only where nothing has that name yet: whatever is there already (a
// user's file, another program's) is never replaced.
namespace FileRename {

// False with errno set when the file keeps its name: EISDIR when a folder has the name `to`, EEXIST
// when anything else has it, on every file system.
bool withoutReplacing(const QString& from, const QString& to);

} // namespace FileRename
