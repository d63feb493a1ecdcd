#pragma once

#include <QString>
#include <QtGlobal>
#include <limits>

// The number after `last` of a counter kept in `counterFile`, whose numbers end at `highest`.
// At the end of the range it throws AppError with a message naming the file: a counter never
// wraps to a negative number or back to one already issued.
qint64 NextCounterNumber(qint64 last, const QString& counterFile,
                         qint64 highest = std::numeric_limits<qint64>::max());
