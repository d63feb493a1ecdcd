/*
 * Builds the RCD test dialog: point, device and type on the first grid row, the six measured
 * values from the table below laid out four to a row, then the test result and verdict lists.
 * Every input is bound to its column and counted, so any filled input enables OK.
 */
#include "installation/points/RcdPointDialog.h"

#include "common/InputRules.h"
#include "store/ProtocolLayouts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// One measured input: its sheet column plus label, unit and tooltip as UTF-8 literals, converted
// when the input is placed.
struct Measured
{
    QLatin1StringView column;
    const char* label;
    const char* unit;
    const char* toolTip;
};
const Measured measured[] = {
    {PointColumn::In, "IΔn", "[mA]", "IΔn [mA] - znamionowy prąd różnicowy"},
    {PointColumn::Ia, "Ia", "[mA]", "Ia [mA] - prąd wyłączenia przy którym było wyłączenie różnicówki"},
    {PointColumn::Ta, "Ta", "[ms]",
     "Ta [ms] - maksymalny czas zadziałania różnicówki do momentu wyłączenia obwodu"},
    {PointColumn::Trcd, "Trcd", "[ms]", "Trcd [ms] - czas przy którym różnicówka się wyłączyła"},
    {PointColumn::Ud, "Ud", "[V]", "Ud [V] - Dopuszczalne napięcie dla danych warunków środowiskowych"},
    {PointColumn::Rs, "Rs", "[Ω]", "Rs [Ω] - maksymalna rezystancja uziemienia"},
};

} // namespace

RcdPointDialog::RcdPointDialog(QWidget* parent)
    : PointDialog(QStringLiteral("Nowy punkt [Badanie działania wyłączników różnicowoprądowych]"),
                  TableLayouts::rcdTestPoints(), parent)
{
    setObjectName(QStringLiteral("rcdPointDialog"));

    auto* point = PointInputs::line(this, QStringLiteral("pointInput"));
    point->setMinimumWidth(220);
    placeInput(0, 0, QStringLiteral("Badany punkt"), point);
    auto* device = PointInputs::line(this, QStringLiteral("rcdInput"));
    placeInput(0, 1, QStringLiteral("RCD"), device);
    auto* type = PointInputs::pickList(this, QStringLiteral("typeInput"), PointInputs::rcdTypes);
    placeInput(0, 2, QStringLiteral("Typ"), type, {}, QStringLiteral("Typ wyłącznika różnicowoprądowego"));
    bindCounted(PointColumn::Point, point);
    bindCounted(PointColumn::Rcd, device);
    bindCounted(PointColumn::Type, type);

    // IΔn, Ia, Ta, Trcd on the second row; Ud, Rs and the two lists on the third.
    int index = 0;
    for (const Measured& m : measured) {
        // The object name is the column name without its first character, followed by "Input";
        // true aligns the text right.
        auto* input = PointInputs::line(this, m.column.mid(1) + QStringLiteral("Input"), true);
        InputRules::DigitKeyFilter(input);
        // index / 4 and index % 4 fill rows of four: indexes 0 to 3 go to row 1, columns 0 to 3;
        // index 4 (Ud) to row 2, column 0; index 5 (Rs) to row 2, column 1, which leaves columns 2
        // and 3 for the two lists below.
        placeInput(1 + index / 4, index % 4, QString::fromUtf8(m.label), input, QString::fromUtf8(m.unit),
                   QString::fromUtf8(m.toolTip));
        bindCounted(m.column, input);
        ++index;
    }
    auto* check = PointInputs::pickList(this, QStringLiteral("testResultInput"), PointInputs::rcdChecks);
    placeInput(2, 2, QStringLiteral("Kontrola testu"), check);
    auto* verdict = PointInputs::pickList(this, QStringLiteral("verdictInput"), PointInputs::verdicts);
    placeInput(2, 3, QStringLiteral("Ocena"), verdict);
    bindCounted(PointColumn::Check, check);
    bindCounted(PointColumn::Verdict, verdict);

    // Tab order follows the bind order: point, RCD, type, the six values, test result, verdict.
    tabThroughBoundInputs();
}
