/*
 * Money rules for material prices, built on the shared money helpers.
 */
#include "catalogues/rules/PriceRules.h"

#include "common/rules/Money.h"

namespace PriceRules {

QString grossPrice(const QString& netPrice, const QString& vatRate)
{
    // Only the gross part of GrossFromNet's result is kept and formatted.
    return FormatMoney(GrossFromNet(netPrice, vatRate).gross);
}

bool materialCanBeSaved(const QString& symbol, const QString& catalogueNumber, const QString& barCode,
                        const QString& name, const QString& netPrice)
{
    // Any one of the four texts is enough; the price is parsed only when all four are empty.
    if (!symbol.isEmpty() || !catalogueNumber.isEmpty() || !barCode.isEmpty() || !name.isEmpty())
        return true;
    FixedMoney net;
    return TryParseMoney(netPrice, &net) && !net.isZero();
}

} // namespace PriceRules
