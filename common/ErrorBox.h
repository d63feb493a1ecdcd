#pragma once

#include "store/AppError.h"

#include <QString>
#include <exception>
#include <functional>

class QWidget;

// The one place where an error that ends a user's action is caught and shown. Every slot that
// may fail runs its body through guarded(), so no exception escapes into Qt's event loop.
namespace ErrorBox {

void show(QWidget* parent, const QString& text);

// Shows the exception being handled (call it inside a catch block): an AppError's message, any
// other exception in Polish (SystemError::describe), anything else as an unknown error.
void showCurrentException(QWidget* parent);

// Runs `action`; an AppError or any other exception is shown in the error box. Returns false
// when the action ended with an error, or did not run because a command waits (CommandGate).
bool guarded(QWidget* parent, const std::function<void()>& action);

} // namespace ErrorBox
