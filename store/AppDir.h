#pragma once

#include <QString>

// The application folder: the executable's folder with a trailing "/". Every path of the
// program's own files is appDir() + a relative path.
namespace AppDir {

// Set once at start-up from the executable's path (tests point it at a scratch folder).
void set(const QString& folderWithOrWithoutSlash);
void setFromExecutable(const QString& executablePath);
const QString& path();
inline QString file(const QString& relative) { return path() + relative; }

} // namespace AppDir
