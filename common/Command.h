#pragma once

#include "common/CommandGate.h"
#include "common/ErrorBox.h"

#include <QAction>
#include <QKeySequence>
#include <QObject>
#include <QString>
#include <QStyle>
#include <functional>
#include <type_traits>
#include <utility>

class QWidget;

// The one way a window declares a command: a QAction with its object name (by which tests and
// other windows find it, never by caption), caption, hint, icon and key, whose run goes through
// the error box, so a failing command shows its Polish message and the program goes on.
namespace Command {

struct Spec
{
    const char* objectName;
    QString text;
    QString hint = {};                                   // tool tip and status tip
    QStyle::StandardPixmap icon = QStyle::SP_CustomBase; // SP_CustomBase: no icon
    QKeySequence key = {};
    QString buttonText = {}; // the tool-bar caption where it differs from the menu's
};

// Makes the command, owned by `owner`. `run` may be empty for a command that only opens a menu.
// However it is pressed, it does nothing while a modal dialog blocks `owner`'s window, as it
// does nothing during a wait (CommandGate).
QAction* make(QWidget* owner, const Spec& spec, std::function<void()> run = {});

// A menu item of `menu` (a QMenu or anything with addAction) made the same way.
template <typename Menu>
QAction* addTo(Menu* menu, QWidget* owner, const Spec& spec, std::function<void()> run)
{
    QAction* action = make(owner, spec, std::move(run));
    menu->addAction(action);
    return action;
}

// True for a sender whose signal is a user's press (a button, an action, a dialog's buttons, a
// grid's double click): like a command, it does nothing while a dialog blocks its window.
bool isPress(const QObject* sender);

// Connects a signal to a body that runs through the error box: the form of every connection
// whose slot can fail. The arguments of the signal reach a body that takes them; a body that
// takes none is called without them. A press does nothing while a dialog blocks the owner's
// window; other signals (a table's change, typing) still reach a window under a dialog.
template <typename Sender, typename Signal, typename Body>
QMetaObject::Connection connectGuarded(Sender* sender, Signal signal, QWidget* owner, Body body)
{
    const bool press = isPress(sender);
    return QObject::connect(sender, signal, owner, [owner, body, press](auto&&... args) {
        if (press && CommandGate::isClosedFor(owner))
            return;
        ErrorBox::guarded(owner, [&] {
            if constexpr (std::is_invocable_v<const Body&, decltype(args)...>)
                body(std::forward<decltype(args)>(args)...);
            else
                body();
        });
    });
}

} // namespace Command
