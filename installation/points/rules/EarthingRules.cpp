#include "installation/points/rules/EarthingRules.h"

#include "common/rules/Money.h"
#include "store/AppError.h"

namespace EarthingRules {

QString correctedResistanceText(const QString& rsText, const QString& kgText)
{
    try {
        return FormatMoney(FixedMoney::product(ParseMoney(rsText), ParseMoney(kgText)));
    } catch (const AppError&) {
        // No number, or beyond what the fixed point holds: the user retypes Rs and kg.
        throw AppError(missingValuesMessage);
    }
}

} // namespace EarthingRules
