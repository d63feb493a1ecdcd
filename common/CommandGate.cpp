#include "common/CommandGate.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace CommandGate {

namespace {

// Commands run on the GUI thread only, so plain statics are enough.
int g_waits = 0;

struct Deferred
{
    QPointer<QObject> context;
    std::function<void()> run;
};
QList<Deferred> g_deferred;

} // namespace

bool isClosed()
{
    return g_waits > 0;
}

bool isClosedFor(const QWidget* owner)
{
    if (isClosed())
        return true;
    // The dialog shown modally last is the one on top; every window shown modally is application
    // modal (exec()), so the one on top alone says what is blocked.
    const QWindow* modal = QGuiApplication::modalWindow();
    if (!modal || !owner)
        return false;
    for (const QWidget* window = owner->window(); window;
         window = window->parentWidget() ? window->parentWidget()->window() : nullptr)
        if (window->windowHandle() == modal)
            return false;
    return true;
}

void whenOpen(QObject* context, std::function<void()> show)
{
    if (isClosed())
        g_deferred.append({context, std::move(show)});
    else
        show();
}

void letWindowsDraw()
{
    const Wait wait;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

Wait::Wait()
{
    ++g_waits;
}

Wait::~Wait()
{
    if (--g_waits > 0)
        return;
    // Queued: the waiting command goes on first and shows its own outcome.
    for (Deferred& deferred : std::exchange(g_deferred, {}))
        if (deferred.context)
            QMetaObject::invokeMethod(deferred.context, std::move(deferred.run), Qt::QueuedConnection);
}

} // namespace CommandGate
