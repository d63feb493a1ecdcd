/*
 * Makes a tool bar's command buttons Tab stops and lets Enter run them, through one event filter
 * per bar that lives as a named child of the bar. attach finds that filter by its object name or
 * creates it, then takes the buttons the bar holds now; the filter takes later buttons itself when
 * the bar reports them polished. The filter watches the bar for those child events and each taken
 * button for key presses. The two naming functions set the bar's accessible name from a subject or
 * from its window's title.
 */
#include "common/ToolBarKeys.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QToolBar>
#include <QToolButton>

namespace {

class ToolBarKeyFilter : public QObject
{
public:
    explicit ToolBarKeyFilter(QToolBar* toolBar) : QObject(toolBar)
    {
        // The object name is how attach finds this filter again, so a second attach reuses it
        // rather than installing a second filter on the bar.
        setObjectName(name());
        toolBar->installEventFilter(this);
    }

    static QString name() { return QStringLiteral("toolBarKeys"); }

    void takeAll()
    {
        // Only direct children: these are the buttons the bar holds for its own actions.
        for (QToolButton* button : parent()->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
            take(button);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A button is a whole QToolButton only once it is polished, before it is first shown.
        if (event->type() == QEvent::ChildPolished)
            if (auto* button = qobject_cast<QToolButton*>(static_cast<QChildEvent*>(event)->child()))
                take(button);
        // The bar's own key presses also reach this filter, but qobject_cast gives null for the
        // bar, so only a focused button is acted on.
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            auto* button = qobject_cast<QToolButton*>(watched);
            if (button && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
                if (button->popupMode() == QToolButton::InstantPopup)
                    button->showMenu();
                else
                    button->click();
                // Consuming Enter keeps it from reaching the window's default button.
                return true;
            }
        }
        return false;
    }

private:
    void take(QToolButton* button)
    {
        if (!button->defaultAction())
            return; // the bar's own overflow button
        button->setFocusPolicy(Qt::TabFocus);
        button->installEventFilter(this); // installing twice keeps one filter
    }
};

} // namespace

void ToolBarKeys::attach(QToolBar* toolBar)
{
    // The cast holds because this name is given only to ToolBarKeyFilter objects.
    auto* filter = static_cast<ToolBarKeyFilter*>(
        toolBar->findChild<QObject*>(ToolBarKeyFilter::name(), Qt::FindDirectChildrenOnly));
    if (!filter)
        filter = new ToolBarKeyFilter(toolBar);
    filter->takeAll();
}

void ToolBarKeys::name(QToolBar* toolBar, const QString& subject)
{
    toolBar->setAccessibleName(QStringLiteral("Polecenia: ") + subject);
}

void ToolBarKeys::nameAfterTitle(QToolBar* toolBar)
{
    QWidget* window = toolBar->window();
    // An empty title leaves the bar's name as it is until the title changes.
    if (!window->windowTitle().isEmpty())
        name(toolBar, window->windowTitle());
    // The bar is the connection's context, so the connection ends when the bar is destroyed.
    QObject::connect(window, &QWidget::windowTitleChanged, toolBar,
                     [toolBar](const QString& title) { name(toolBar, title); });
}
