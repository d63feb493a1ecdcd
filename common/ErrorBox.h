#pragma once

#include "store/AppError.h"

#include <QString>
#include <exception>
#include <functional>

class DbfTable;
class QWidget;

// The one place where an error that ends a user's action is caught and shown. Every slot that
// may fail runs its body through guarded(), so no exception escapes into Qt's event loop.
namespace ErrorBox {

void show(QWidget* parent, const QString& text);

// A message found in passing (a table's report of a file another program changed), shown in the
// error box of `view`'s window once the command that found it is over and no wait is on
// (CommandGate::whenOpen). Not shown when a box showed the same text since it was found: the
// command's own refusal already said it, or another grid of the same file did. One box per refusal.
void showAfterCommand(QWidget* view, const QString& text);

// Reads `table` anew as the file holds it now and tells another program's change at once, before
// the command's next question or window opens, not on top of it. A file that cannot be read throws
// its AppError. True when the file had changed.
bool readAnewAndTellChange(QWidget* parent, DbfTable& table);

// Shows the exception being handled (call it inside a catch block): an AppError's message, any
// other exception in Polish (SystemError::describe), anything else as an unknown error.
void showCurrentException(QWidget* parent);

// Runs `action`; an AppError or any other exception is shown in the error box. Returns false
// when the action ended with an error, or did not run because a command waits (CommandGate).
bool guarded(QWidget* parent, const std::function<void()>& action);

} // namespace ErrorBox
