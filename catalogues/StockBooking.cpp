/*
 * Adds and subtracts `_ilosc` quantity texts, refusing a subtraction that would leave the stock
 * negative.
 */
#include "catalogues/StockBooking.h"

#include "common/Money.h"
#include "store/AppError.h"

namespace StockBooking {

QString bookIn(const QString& stock, const QString& quantity)
{
    return AddQuantities(stock, quantity);
}

QString bookOut(const QString& stock, const QString& quantity)
{
    const QString rest = SubtractQuantities(stock, quantity);
    // A leading minus means the quantity exceeds the stock; adding "0" writes the stock in the
    // general form for the message.
    if (rest.startsWith(QLatin1Char('-')))
        throw AppError(QStringLiteral("Nie możesz usunąć więcej niż ") +
                       AddQuantities(stock, QStringLiteral("0")) +
                       QStringLiteral(". Usuwana ilość jest większa od stanu magazynowego."));
    return rest;
}

bool isZero(const QString& stock)
{
    // A text that is no number throws AppError here and counts as not zero.
    try {
        return AddQuantities(stock, QStringLiteral("0")) == QStringLiteral("0");
    } catch (const AppError&) {
        return false;
    }
}

} // namespace StockBooking
