#pragma once

#include <QString>

// The words of a switchboard list's mail and the name of its PDF attachment.
namespace SwitchboardMail {

inline const QString sendingStatus = QStringLiteral("Wysyłanie rozpiski...");
inline const QString sentStatus = QStringLiteral("Wysłane");
inline const QString failedStatus = QStringLiteral("Nie wysłane");
inline const QString newStatus = QStringLiteral("Nie wysłana");

// The switchboard's name as it may stand in a file name: every path separator, NUL and other
// control character becomes "_", and so does a leading "." (no hidden file, no "..").
QString safeFileNamePart(const QString& switchboardName);

// "Rozpiska " + the safe name + ".pdf": the attachment's file name in AppDir and in the mail.
QString attachmentFileName(const QString& switchboardName);

// The memo dialog's text of a first send and of a send again.
QString firstMessageText(const QString& switchboardName);
QString againMessageText(const QString& switchboardName);

} // namespace SwitchboardMail
