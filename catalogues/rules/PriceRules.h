#pragma once

#include <QString>

// The price rules of the material editor and the service dialog.
namespace PriceRules {

// The gross unit price shown for a net unit price at a VAT rate: GrossFromNet of one unit,
// two decimals. Throws AppError when the net price or the rate is no number.
QString grossPrice(const QString& netPrice, const QString& vatRate);

// The material editor's "OK": a material is worth keeping when it has a symbol, a catalogue
// number, a bar code or a name, or a net price other than 0. A net price that is not (yet)
// a number counts as 0, so typing a lone comma does not raise an error on every key.
bool materialCanBeSaved(const QString& symbol, const QString& catalogueNumber, const QString& barCode,
                        const QString& name, const QString& netPrice);

} // namespace PriceRules
