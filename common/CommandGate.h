#pragma once

// While a command waits for a peer inside a local event loop, that loop delivers more than the
// wait's own events: a shortcut, an accessibility action (a screen reader's "press"), a queued
// click or a timer could start a second command, or open a window, in the middle of the first.
// The waiting code closes the gate for as long as its loop runs; every command and guarded slot
// (ErrorBox::guarded) looks here first and, while the gate is closed, does nothing at all.
//
// A modal dialog is a wait of the same kind for the windows under it: Qt keeps the mouse and the
// keys from them, but a screen reader's press, a menu item's action or a queued click still
// reaches them, and a command started there would reset the dialog that is open (or enter it a
// second time). The command helper therefore asks isClosedFor() its own window.
#include <functional>

class QObject;
class QWidget;

namespace CommandGate {

// True while some wait is on.
bool isClosed();

// True while some wait is on, or while a modal dialog blocks `owner`'s window: a dialog other
// than that window and not one of its own (a dialog it opened, or one opened from those). The
// modal dialog on top and what it opens run their commands.
bool isClosedFor(const QWidget* owner);

// Runs `show` now, or, while a wait is on, once the last wait has ended (not at all when
// `context` is gone by then): for a message found in passing, which would otherwise open a
// window the user cannot close under the waiting command.
void whenOpen(QObject* context, std::function<void()> show);

// Runs the pending events once, user input left waiting, with the gate closed: for work done in
// blocks that lets the windows draw between them (a copy, a folder of photos). A queued call or
// an accessibility action that comes in such a pass starts nothing.
void letWindowsDraw();

// Closes the gate for its lifetime. Waits may nest; the gate opens with the last of them.
class Wait
{
public:
    Wait();
    ~Wait();
    Wait(const Wait&) = delete;
    Wait& operator=(const Wait&) = delete;
};

} // namespace CommandGate
