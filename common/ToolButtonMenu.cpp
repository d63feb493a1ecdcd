#include "common/ToolButtonMenu.h"

#include "common/Command.h"
#include "common/LabelledInput.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

void setToolButtonMenu(QToolBar* toolBar, QAction* action, QMenu* menu)
{
    action->setMenu(menu);
    const QString name = accessibleLabelText(action->text());
    if (menu->title().isEmpty())
        menu->setTitle(name);
    menu->setAccessibleName(name);
    auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(action));
    if (!button)
        return;
    button->setAccessibleName(name);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    // Only a press on the button itself opens the menu: the command run from code opens nothing.
    // Its menu is a window of its own, so it opens like a command, never while one waits.
    Command::connectGuarded(button, &QToolButton::clicked, button, [button] { button->showMenu(); });
}
