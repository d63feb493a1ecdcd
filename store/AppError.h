#pragma once

#include <QString>
#include <stdexcept>

// An error that ends a user's action. It carries the Polish text the user is shown;
// the one error box at the edge of a command (common/ErrorBox.h) catches and shows it.
class AppError : public std::runtime_error
{
public:
    explicit AppError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};
