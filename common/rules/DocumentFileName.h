#pragma once

#include <QString>

// Names the user types for a document that is kept as a file in its folder (a stored
// certificate, a documentation photo). The name becomes part of a path, so it must stay a plain
// file name inside that folder.
namespace DocumentFileName {

// Throws AppError with the text to show when `name` is empty, holds "/" or a control character
// (NUL included), or is "." or "..".
void check(const QString& name);

// `text` cut to at most `bytes` bytes of UTF-8 at a whole character, as a table column keeps it.
QString cutToBytes(const QString& text, int bytes);

} // namespace DocumentFileName
