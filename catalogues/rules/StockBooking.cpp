/*
 * Books quantities in and out of a stock text through the shared quantity arithmetic, refusing to
 * take out more than is held.
 */
#include "catalogues/rules/StockBooking.h"

#include "common/rules/Money.h"
#include "store/AppError.h"

namespace StockBooking {

QString bookIn(const QString& stock, const QString& quantity)
{
    return AddQuantities(stock, quantity);
}

QString bookOut(const QString& stock, const QString& quantity)
{
    // Adding "0" writes the stock in the same general form as every result here, for the message.
    if (exceeds(quantity, stock))
        throw AppError(QStringLiteral("Nie możesz usunąć więcej niż ") +
                       AddQuantities(stock, QStringLiteral("0")) +
                       QStringLiteral(". Usuwana ilość jest większa od stanu magazynowego."));
    return SubtractQuantities(stock, quantity);
}

bool exceeds(const QString& quantity, const QString& stock)
{
    // The quantity is more than the stock only when stock − quantity comes out negative. For
    // example, 5 − 7 gives "-2", while 5 − 5 gives "0" and passes.
    return SubtractQuantities(stock, quantity).startsWith(QLatin1Char('-'));
}

bool isZero(const QString& stock)
{
    // Adding "0" puts the stock in the general form, where zero is written "0", so a text
    // comparison decides.
    try {
        return AddQuantities(stock, QStringLiteral("0")) == QStringLiteral("0");
    } catch (const AppError&) {
        return false;
    }
}

} // namespace StockBooking
