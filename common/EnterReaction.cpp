/*
 * attach puts an event filter on an input that runs a reaction through ErrorBox whenever the input
 * gains focus by Tab, Backtab, the mouse or a shortcut. The filter object is a child of the input,
 * so it lives and dies with it.
 */
#include "common/EnterReaction.h"

#include "common/ErrorBox.h"

#include <QEvent>
#include <QFocusEvent>
#include <QWidget>

namespace EnterReaction {

namespace {

class Reaction : public QObject
{
public:
    Reaction(QWidget* input, std::function<void()> reaction)
        : QObject(input), m_input(input), m_reaction(std::move(reaction))
    {
        input->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::FocusIn)
            return false;
        // Other reasons, such as focus set by code or coming back when a window or popup closes,
        // do not run the reaction.
        switch (static_cast<QFocusEvent*>(event)->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::MouseFocusReason:
        case Qt::ShortcutFocusReason:
            ErrorBox::guarded(m_input->window(), m_reaction);
            break;
        default:
            break;
        }
        // The event is never consumed, so the input still takes the focus.
        return false;
    }

private:
    QWidget* m_input;
    std::function<void()> m_reaction;
};

} // namespace

void attach(QWidget* input, std::function<void()> reaction)
{
    // No pointer is kept: the input owns the filter as its parent.
    new Reaction(input, std::move(reaction));
}

} // namespace EnterReaction
