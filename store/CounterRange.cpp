/*
 * Keeps document counters inside their range: the next number never passes `highest`, stored text
 * is read as a count, and a byte width becomes the largest count that still fits.
 */
#include "store/CounterRange.h"

#include "store/AppError.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>

qint64 NextCounterNumber(qint64 last, const QString& counterFile, qint64 highest)
{
    if (last >= highest)
        throw AppError(CounterRangeEndMessage(counterFile));
    return last + 1;
}

QString CounterRangeEndMessage(const QString& counterFile)
{
    return QStringLiteral("Numeracja w pliku %1 doszła do końca zakresu: nie można nadać kolejnego numeru.")
        .arg(QDir::toNativeSeparators(counterFile));
}

qint64 StoredCount(const QString& text, qint64 defaultValue)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok);
    if (ok)
        return value;
    // This is reached only when toLongLong failed, so text that is still all digits overflowed 64
    // bits and is clamped by its sign.
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    if (!wholeNumber.match(trimmed).hasMatch())
        return defaultValue;
    return trimmed.startsWith(QLatin1Char('-')) ? std::numeric_limits<qint64>::min()
                                                : std::numeric_limits<qint64>::max();
}

qint64 LastCountThatFits(const std::function<QString(qint64 count)>& numberText, int widthBytes,
                         qint64 highest)
{
    // The number of count 0 is the fixed text and one digit; each further digit takes a byte.
    const qsizetype digits = widthBytes - (numberText(0).toUtf8().size() - 1);
    if (digits <= 0)
        return 0;
    // For example, a 4-byte number for count 0 with width 6 leaves 3 digits, giving 9, 99, 999;
    // the loop stops early at `highest`, and the guard returns `highest` before a step could pass
    // the 64-bit maximum.
    qint64 last = 9;
    for (qsizetype d = 1; d < digits && last < highest; ++d) {
        if (last > (std::numeric_limits<qint64>::max() - 9) / 10)
            return highest;
        last = last * 10 + 9;
    }
    return std::min(last, highest);
}
