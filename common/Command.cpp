#include "common/Command.h"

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
    if (spec.icon != QStyle::SP_CustomBase) {
        // Some of the style's icons come only small; one size keeps the captions in a line.
        const QPixmap pixmap = owner->style()->standardIcon(spec.icon).pixmap(32, 32);
        action->setIcon(QIcon(pixmap.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    if (!spec.key.isEmpty())
        action->setShortcut(spec.key);
    if (run)
        QObject::connect(action, &QAction::triggered, owner,
                         [owner, run = std::move(run)] { ErrorBox::guarded(owner, run); });
    return action;
}

} // namespace Command
