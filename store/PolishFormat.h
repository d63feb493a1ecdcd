#pragma once

#include <QDate>
#include <QString>

// The program's number and date conventions. They are fixed here and never taken from the
// machine's locale: the stored data holds amounts with a comma and dates as dd.MM.yyyy.
namespace PolishFormat {

inline constexpr QChar decimalSeparator = QLatin1Char(',');
inline constexpr const char* shortDatePattern = "dd.MM.yyyy";

inline QString formatDate(const QDate& date) { return date.toString(QLatin1String(shortDatePattern)); }
inline QDate parseDate(const QString& text) { return QDate::fromString(text.trimmed(), QLatin1String(shortDatePattern)); }
inline QString today() { return formatDate(QDate::currentDate()); }

} // namespace PolishFormat
