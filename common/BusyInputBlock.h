#pragma once

#include <QObject>

// While a command waits for a peer inside a local event loop: the busy pointer, and no user
// input (keys, shortcuts, mouse, wheel, drops, a close from the window manager) reaches any
// window. Painting, timers and network go on, so the windows stay drawn; the roads that are no
// input (accessibility actions, queued calls, timers) are closed by the caller's CommandGate.
// Released at the latest when destroyed.
class BusyInputBlock : public QObject
{
public:
    BusyInputBlock();
    ~BusyInputBlock() override;
    BusyInputBlock(const BusyInputBlock&) = delete;
    BusyInputBlock& operator=(const BusyInputBlock&) = delete;

    // Gives input and the pointer back (before a message box, which needs both).
    void release();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_active = false;
};
