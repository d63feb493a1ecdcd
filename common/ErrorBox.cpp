#include "common/ErrorBox.h"

#include "common/CommandGate.h"
#include "common/Prompts.h"
#include "store/DbfTable.h"
#include "store/SystemError.h"

#include <QHash>
#include <QMetaObject>
#include <QWidget>

namespace ErrorBox {

namespace {

// Boxes are shown on the GUI thread only. Each box has its number; by text, the number of the
// last box that showed it.
quint64 g_boxes = 0;
QHash<QString, quint64> g_lastShown;

} // namespace

void show(QWidget* parent, const QString& text)
{
    // Counted before the box opens: a report that comes up inside its event loop sees it.
    g_lastShown.insert(text, ++g_boxes);
    Prompts::instance().message(parent, QStringLiteral("Błąd"), text, Prompts::Icon::Critical);
}

void showAfterCommand(QWidget* view, const QString& text)
{
    const quint64 found = g_boxes;
    QMetaObject::invokeMethod(
        view,
        [view, text, found] {
            CommandGate::whenOpen(view, [view, text, found] {
                if (g_lastShown.value(text) > found)
                    return;
                show(view->window(), text);
            });
        },
        Qt::QueuedConnection);
}

void showCurrentException(QWidget* parent)
{
    try {
        throw;
    } catch (const AppError& e) {
        show(parent, e.message());
    } catch (const std::exception& e) {
        show(parent, SystemError::describe(e));
    } catch (...) {
        show(parent, QStringLiteral("Nieznany błąd."));
    }
}

bool guarded(QWidget* parent, const std::function<void()>& action)
{
    if (CommandGate::isClosed())
        return false;
    try {
        action();
        return true;
    } catch (...) {
        showCurrentException(parent);
    }
    return false;
}

bool readAnewAndTellChange(QWidget* parent, DbfTable& table)
{
    if (!table.reloadQuietlyIfChanged())
        return false;
    show(parent, table.changedByOtherProgramReport());
    return true;
}

} // namespace ErrorBox
