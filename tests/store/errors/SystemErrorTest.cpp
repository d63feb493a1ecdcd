#include "store/SystemError.h"

#include "store/AppError.h"

#include <QList>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <new>

// The usual reasons of a failed file operation reach the user in Polish, never as the
// system's English text; so does running out of memory.
TEST(SystemErrorTest, ReasonsAndExceptionsAreTextsInPolish)
{
    struct Case
    {
        int number;
        const char* text;
    };
    const QList<Case> cases = {{EACCES, "brak uprawnień"},
                               {ENOSPC, "brak miejsca na dysku"},
                               {EROFS, "system plików tylko do odczytu"},
                               {123456, "błąd systemu nr 123456"}};
    for (const Case& c : cases) {
        EXPECT_EQ(SystemError::reason(c.number), QString::fromUtf8(c.text));
        EXPECT_FALSE(SystemError::reason(c.number).contains(QString::fromLocal8Bit(strerror(c.number))));
    }

    EXPECT_EQ(SystemError::describe(std::bad_alloc()),
              QStringLiteral("Za mało pamięci, aby wykonać tę czynność."));
    EXPECT_EQ(SystemError::describe(AppError(QStringLiteral("Komunikat."))), QStringLiteral("Komunikat."));
    EXPECT_EQ(SystemError::describe(std::length_error("vector::reserve")),
              QStringLiteral("Nieoczekiwany błąd programu."));
}
