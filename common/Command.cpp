/*
 * Builds every command as a QAction from a Spec, and tells which signal senders count as a user's
 * press. make copies the spec into the action's name, captions, tips, icon and shortcut. It wires
 * the triggered signal so that each trigger first asks CommandGate and then runs inside ErrorBox.
 * isPress is what connectGuarded uses to decide whether a blocking dialog silences a signal.
 */
#include "common/Command.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QIcon>
#include <QPixmap>
#include <QWidget>

namespace Command {

QAction* make(QWidget* owner, const Spec& spec, std::function<void()> run)
{
    auto* action = new QAction(spec.text, owner);
    action->setObjectName(QLatin1String(spec.objectName));
    if (!spec.buttonText.isEmpty())
        action->setIconText(spec.buttonText);
    if (!spec.hint.isEmpty()) {
        action->setToolTip(spec.hint);
        action->setStatusTip(spec.hint);
    }
    // SP_CustomBase is the spec's marker for "no icon", so such a command gets none.
    if (spec.icon != QStyle::SP_CustomBase) {
        // Some of the style's icons come only small; one size keeps the captions in a line.
        const QPixmap pixmap = owner->style()->standardIcon(spec.icon).pixmap(32, 32);
        action->setIcon(QIcon(pixmap.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    if (!spec.key.isEmpty())
        action->setShortcut(spec.key);
    if (run)
        QObject::connect(action, &QAction::triggered, owner, [owner, run = std::move(run)] {
            if (!CommandGate::isClosedFor(owner))
                ErrorBox::guarded(owner, run);
        });
    return action;
}

bool isPress(const QObject* sender)
{
    // An item view counts as a press because its signals, such as a double click, come from the
    // user.
    return qobject_cast<const QAbstractButton*>(sender) || qobject_cast<const QAction*>(sender) ||
           qobject_cast<const QDialogButtonBox*>(sender) || qobject_cast<const QAbstractItemView*>(sender);
}

} // namespace Command
