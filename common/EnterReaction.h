#pragma once

#include <functional>

class QWidget;

// A reaction to the user moving into an input: by Tab or Backtab, a mouse click or a shortcut.
// The focus that comes back when the window is activated again, or when a message box or a
// popup closes, is no move and runs nothing, so a reaction that shows a message cannot call
// itself again. Errors the reaction throws are shown in the error box.
//
//     EnterReaction::attach(zsInput, [this] { fillRandomZs(); });
namespace EnterReaction {

void attach(QWidget* input, std::function<void()> reaction);

} // namespace EnterReaction
