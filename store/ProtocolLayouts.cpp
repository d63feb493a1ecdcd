/*
 * Builds the column layouts of the measurement protocol point tables, one function per table kind.
 * Each returns a FieldList made only of text fields, built through the local helper C, in the
 * order written. Most measurement columns are 20 wide. The Point, Maker and Model columns are 100
 * wide, Verdict and Correct are 50, and Inputs is 10.
 */
#include "store/ProtocolLayouts.h"

namespace TableLayouts {

namespace {
// Every column here is text, so each entry below needs only a name and a width, which keeps each
// list to a few lines.
FieldDef C(QLatin1StringView name, int width)
{
    return FieldDef::text(name, width);
}
} // namespace

FieldList insulationPoints()
{
    // Ten conductor-pair columns (L1L2 through NPE) sit between Point and the overall
    // InsulationRa.
    return {C(PointColumn::Point, 100),      C(PointColumn::L1L2, 20),   C(PointColumn::L2L3, 20),
            C(PointColumn::L1L3, 20),        C(PointColumn::L1N, 20),    C(PointColumn::L2N, 20),
            C(PointColumn::L3N, 20),         C(PointColumn::L1PE, 20),   C(PointColumn::L2PE, 20),
            C(PointColumn::L3PE, 20),        C(PointColumn::NPE, 20),    C(PointColumn::InsulationRa, 20),
            C(PointColumn::TestVoltage, 20), C(PointColumn::Verdict, 50)};
}

FieldList shockProtectionPoints()
{
    return {C(PointColumn::Point, 100), C(PointColumn::Breaker, 20), C(PointColumn::Type, 20),
            C(PointColumn::In, 20),     C(PointColumn::Ia, 20),      C(PointColumn::Zs, 20),
            C(PointColumn::Za, 20),     C(PointColumn::Verdict, 50)};
}

FieldList rcdTestPoints()
{
    return {C(PointColumn::Point, 100), C(PointColumn::Rcd, 20),    C(PointColumn::Type, 20),
            C(PointColumn::In, 20),     C(PointColumn::Ia, 20),     C(PointColumn::Ta, 20),
            C(PointColumn::Trcd, 20),   C(PointColumn::Ud, 20),     C(PointColumn::Rs, 20),
            C(PointColumn::Check, 20),  C(PointColumn::Verdict, 50)};
}

FieldList earthingPoints()
{
    return {C(PointColumn::Point, 100), C(PointColumn::Rs, 20), C(PointColumn::Kg, 20),
            C(PointColumn::RsP, 20),    C(PointColumn::Ra, 20), C(PointColumn::Continuity, 20),
            C(PointColumn::Verdict, 50)};
}

// Inverter rows have no Point column; Maker and Model are the two 100-wide columns instead.
FieldList pvInverters()
{
    return {C(PointColumn::Maker, 100),          C(PointColumn::Model, 100), C(PointColumn::Power, 20),
            C(PointColumn::InverterVoltage, 20), C(PointColumn::Inputs, 10), C(PointColumn::Verdict, 50)};
}

FieldList dcInsulationPoints()
{
    return {C(PointColumn::Point, 100),       C(PointColumn::PlusPe, 20),      C(PointColumn::MinusPe, 20),
            C(PointColumn::InsulationRa, 20), C(PointColumn::TestVoltage, 20), C(PointColumn::Verdict, 50)};
}

// The shortest layout, with three columns: Point, Correct and Verdict.
FieldList dcFireSwitchChecks()
{
    return {C(PointColumn::Point, 100), C(PointColumn::Correct, 50), C(PointColumn::Verdict, 50)};
}

} // namespace TableLayouts
