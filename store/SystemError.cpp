/*
 * Turns system error numbers and exceptions into Polish texts for messages. reason() maps an errno
 * value to a short phrase, reasonSuffix() wraps that phrase as " (phrase)", and
 * cannotSaveMessage() places that suffix inside the save-failure sentence. lastReason() and
 * lastReasonSuffix() read errno when they are called, so they must run right after the failed
 * call, before anything else can overwrite it.
 */
#include "store/SystemError.h"

#include "store/AppError.h"

#include <QDir>
#include <cerrno>
#include <new>

namespace SystemError {

QString reason(int errorNumber)
{
    // Several numbers share one phrase. EDQUOT and ETXTBSY are compiled in only where the
    // platform's errno header defines them. Any number not listed falls to the default: 42, for
    // example, gives "błąd systemu nr 42".
    switch (errorNumber) {
    case EACCES:
    case EPERM:
        return QStringLiteral("brak uprawnień");
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("brak miejsca na dysku");
    case EROFS:
        return QStringLiteral("system plików tylko do odczytu");
    case EFBIG:
        return QStringLiteral("plik jest za duży");
    case EIO:
        return QStringLiteral("błąd odczytu lub zapisu dysku");
    case ENOENT:
        return QStringLiteral("brak pliku lub folderu");
    case EEXIST:
        return QStringLiteral("plik już istnieje");
    case EISDIR:
        return QStringLiteral("to jest folder");
    case ENOTDIR:
        return QStringLiteral("część ścieżki nie jest folderem");
    case EBUSY:
#ifdef ETXTBSY
    case ETXTBSY:
#endif
        return QStringLiteral("plik jest używany");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("za dużo otwartych plików");
    case ENOMEM:
        return QStringLiteral("za mało pamięci");
    case ENAMETOOLONG:
        return QStringLiteral("za długa nazwa pliku");
    default:
        return QStringLiteral("błąd systemu nr %1").arg(errorNumber);
    }
}

QString lastReason()
{
    // errno is read once into a local. A value of 0 means the last call set no error, and that
    // gives an empty text rather than a phrase.
    const int number = errno;
    return number == 0 ? QString() : reason(number);
}

QString lastReasonSuffix()
{
    return reasonSuffix(errno);
}

QString reasonSuffix(int errorNumber)
{
    // Example: ENOSPC gives " (brak miejsca na dysku)", and 0 gives an empty text, so callers can
    // append the result without checking it first.
    return errorNumber == 0 ? QString() : QStringLiteral(" (%1)").arg(reason(errorNumber));
}

QString cannotSaveMessage(const QString& path, int errorNumber)
{
    // Both placeholders are filled in one arg() call, so the suffix sits right before the closing
    // period. The path is shown with native separators, so on Windows "a/b.dbf" appears as
    // "a\b.dbf".
    return QStringLiteral("Nie można zapisać pliku %1%2.")
        .arg(QDir::toNativeSeparators(path), reasonSuffix(errorNumber));
}

QString describe(const std::exception& error)
{
    // An AppError's own message is shown as it is. A bad_alloc gets its own out-of-memory
    // sentence. For every other exception, what() is never shown, only the fixed unexpected-error
    // sentence.
    if (const auto* appError = dynamic_cast<const AppError*>(&error))
        return appError->message();
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return QStringLiteral("Za mało pamięci, aby wykonać tę czynność.");
    return QStringLiteral("Nieoczekiwany błąd programu.");
}

} // namespace SystemError
