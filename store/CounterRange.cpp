#include "store/CounterRange.h"

#include "store/AppError.h"

#include <QDir>

qint64 NextCounterNumber(qint64 last, const QString& counterFile, qint64 highest)
{
    if (last >= highest)
        throw AppError(
            QStringLiteral("Numeracja w pliku %1 doszła do końca zakresu: nie można nadać kolejnego numeru.")
                .arg(QDir::toNativeSeparators(counterFile)));
    return last + 1;
}
