#pragma once

#include <QString>
#include <exception>

// Polish texts for what the system reports, so that no English library text reaches a message.
namespace SystemError {

// The reason behind a failed file operation, from its error number (errno): "brak uprawnień",
// "brak miejsca na dysku", ... An unknown number gives "błąd systemu nr N".
QString reason(int errorNumber);

// The reason behind the last failed system call of this thread, or an empty text when it gave none.
QString lastReason();

// " (reason)" for appending to a message, or nothing when there is no reason.
QString lastReasonSuffix();
QString reasonSuffix(int errorNumber); // nothing for 0

// "Nie można zapisać pliku <path> (reason)." for a file that could not be written, the reason
// from the failed call's error number (none for 0): one text for ini files and tables alike.
QString cannotSaveMessage(const QString& path, int errorNumber);

// The text to show for an exception that ended a command: an AppError's own message, out of
// memory in Polish, anything else as a Polish unexpected-error text.
QString describe(const std::exception& error);

} // namespace SystemError
