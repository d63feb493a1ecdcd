/*
 * Delivers each event through Qt, but any exception escaping a handler is shown in an error box
 * instead of leaving the event loop.
 */
#include "app/Application.h"

#include "common/ErrorBox.h"

#include <QWidget>

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // A receiver that is not a widget falls back to the active window as the box's parent.
        auto* widget = qobject_cast<QWidget*>(receiver);
        ErrorBox::showCurrentException(widget ? widget->window() : QApplication::activeWindow());
        return false;
    }
}
