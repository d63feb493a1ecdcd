/*
 * Builds an offer's material line from the material's stored price and rate texts and the typed
 * quantity. The rate is checked before any money is worked out, and VAT and gross are derived from
 * a single net value.
 */
#include "commerce/rules/OfferLines.h"

#include "common/rules/Money.h"
#include "store/AppError.h"

OfferMaterialLine OfferMaterialLine::compute(const QString& key, const QString& name, const QString& unit,
                                             const QString& priceText, const QString& rateText,
                                             const QString& quantityText)
{
    OfferMaterialLine line;
    line.key = key;
    line.name = name;
    line.unit = unit;
    line.quantity = AddQuantities(quantityText, QStringLiteral("0")); // "1,50" -> "1,5"
    line.unitNetPrice = priceText;
    // The rate is the text the line stores: the first 5 bytes of the material's rate.
    line.vatRate = QString::fromUtf8(rateText.toUtf8().left(5)).trimmed();
    if (!VatRateInRange(line.vatRate))
        throw AppError(QStringLiteral("Materiał „%1” ma stawkę VAT „%2”, a stawka musi być %3. "
                                      "Popraw stawkę w magazynie.")
                           .arg(name, rateText.trimmed(), vatRateRangeText));
    const FixedMoney net = NetValue(priceText, quantityText);
    // VAT and gross both come from the already computed net, not from the price, so the stored
    // values agree with each other.
    const GrossResult gross = GrossFromNet(net, line.vatRate);
    line.netValue = FormatMoney(net);
    line.vat = FormatMoney(gross.vat);
    line.grossValue = FormatMoney(gross.gross);
    return line;
}
