#pragma once

#include <QUrl>

// The web and image search addresses for a material's catalogue number, name or bar code.
// The value is percent-encoded, so a "&", "#" or blank in it stays part of the query and
// cannot change the address. Open the result with Prompts::openUrl (the desktop's opener).
namespace WebSearch {

QUrl pageSearch(const QString& value);  // /search?client=firefox-b-d&q=<value>
QUrl imageSearch(const QString& value); // /search?q=<value>&...&tbm=isch (image results)

} // namespace WebSearch
