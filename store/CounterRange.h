#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <limits>

// The number after `last` of a counter kept in `counterFile`, whose numbers end at `highest`.
// At the end of the range it throws AppError with CounterRangeEndMessage: a counter never wraps
// to a negative number or back to one already issued.
qint64 NextCounterNumber(qint64 last, const QString& counterFile,
                         qint64 highest = std::numeric_limits<qint64>::max());

// The refusal of a counter kept in `counterFile` that has no number left to give.
QString CounterRangeEndMessage(const QString& counterFile);

// A count as a counter file stores it: a whole number, or `defaultValue` for any other text. A
// whole number beyond 64 bits reads as the largest count, so that it meets the end of the range
// instead of passing for no count at all (one below reads as the smallest).
qint64 StoredCount(const QString& text, qint64 defaultValue);

// The highest count, at most `highest`, whose document number still fits `widthBytes` (UTF-8
// bytes of the column or folder name that holds it). `numberText` makes the number of a count
// from its decimal digits and a fixed text around them; 0 when not even a one-digit count fits.
qint64 LastCountThatFits(const std::function<QString(qint64 count)>& numberText, int widthBytes,
                         qint64 highest = std::numeric_limits<qint64>::max());
