#pragma once

#include <QString>

// The corrected earthing resistance Rs' = Rs × kg of an earthing point.
namespace EarthingRules {

inline const QString missingValuesMessage =
    QStringLiteral("Brak poprawnie wpisanych wartości w polach Rs i kg.");

// Rs × kg in fixed point (each read to 4 decimals, ties to even; the product rounded once) with
// two decimals: "12,5" × "1,2" -> "15,00". Throws AppError(missingValuesMessage) when either text
// is empty or no number, and when the values are too large to multiply (never a wrapped number).
QString correctedResistanceText(const QString& rsText, const QString& kgText);

} // namespace EarthingRules
