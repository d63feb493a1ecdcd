#include "common/ErrorBox.h"

#include "common/CommandGate.h"
#include "common/Prompts.h"
#include "store/SystemError.h"

namespace ErrorBox {

void show(QWidget* parent, const QString& text)
{
    Prompts::instance().message(parent, QStringLiteral("Błąd"), text, Prompts::Icon::Critical);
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

} // namespace ErrorBox
