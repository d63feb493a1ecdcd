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

// The text to show for an exception that ended a command: an AppError's own message, out of
// memory in Polish, anything else as a Polish unexpected-error text.
QString describe(const std::exception& error);

} // namespace SystemError
