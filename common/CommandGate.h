#pragma once

// While a command waits for a peer inside a local event loop, that loop delivers more than the
// wait's own events: a shortcut, an accessibility action (a screen reader's "press"), a queued
// click or a timer could start a second command, or open a window, in the middle of the first.
// The waiting code closes the gate for as long as its loop runs; every command and guarded slot
// (ErrorBox::guarded) looks here first and, while the gate is closed, does nothing at all.
#include <functional>

class QObject;

namespace CommandGate {

// True while some wait is on.
bool isClosed();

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
