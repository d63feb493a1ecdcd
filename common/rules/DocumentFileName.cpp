/*
 * Guards and shortens document names. check throws AppError for a name that is empty, contains "/"
 * or a control character, or is "." or "..". cutToBytes trims text to a UTF-8 byte budget.
 */
#include "common/rules/DocumentFileName.h"

#include "store/AppError.h"

#include <algorithm>

namespace DocumentFileName {

void check(const QString& name)
{
    const bool hasControl =
        std::any_of(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || hasControl || name == QLatin1String(".") ||
        name == QLatin1String(".."))
        throw AppError(
            QStringLiteral("Nieprawidłowa nazwa dokumentu. Nazwa nie może zawierać znaku \"/\" ani "
                           "znaków sterujących i nie może być \".\" ani \"..\"."));
}

QString cutToBytes(const QString& text, int bytes)
{
    const QByteArray utf8 = text.toUtf8();
    if (utf8.size() <= bytes)
        return text;
    // A negative budget gives empty text. The cut index stays below the array size because the
    // text is longer than the budget.
    int cut = qMax(bytes, 0);
    // Step back over continuation bytes so no character is split.
    while (cut > 0 && (static_cast<unsigned char>(utf8.at(cut)) & 0xC0) == 0x80)
        --cut;
    return QString::fromUtf8(utf8.left(cut));
}

} // namespace DocumentFileName
