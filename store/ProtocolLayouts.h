#pragma once

#include "store/FieldDef.h"

#include <QString>

// The sheet tables of a measurement protocol, one per kind of measured point, columns in file
// order. Every column is a character column and no sheet has a memo file. The AC sheets of a PV
// protocol use the house layouts unchanged.
// Column names, one home per table: every window, printout and mail spells a column through these.
// every sheet of a measurement protocol (rio, sp, dwr, ru, inw_pv, rio_pv_dc, ppoz_pv_dc and the AC copies)
namespace PointColumn {
inline constexpr QLatin1StringView Point{"_point"};
inline constexpr QLatin1StringView Verdict{"_ocena"};
inline constexpr QLatin1StringView L1L2{"_L1L2"};
inline constexpr QLatin1StringView L2L3{"_L2L3"};
inline constexpr QLatin1StringView L1L3{"_L1L3"};
inline constexpr QLatin1StringView L1N{"_L1N"};
inline constexpr QLatin1StringView L2N{"_L2N"};
inline constexpr QLatin1StringView L3N{"_L3N"};
inline constexpr QLatin1StringView L1PE{"_L1PE"};
inline constexpr QLatin1StringView L2PE{"_L2PE"};
inline constexpr QLatin1StringView L3PE{"_L3PE"};
inline constexpr QLatin1StringView NPE{"_NPE"};
inline constexpr QLatin1StringView InsulationRa{"_ra"};
inline constexpr QLatin1StringView TestVoltage{"_uiso"};
inline constexpr QLatin1StringView Breaker{"_wyl"};
inline constexpr QLatin1StringView Type{"_typ"};
inline constexpr QLatin1StringView In{"_In"};
inline constexpr QLatin1StringView Ia{"_Ia"};
inline constexpr QLatin1StringView Zs{"_Zs"};
inline constexpr QLatin1StringView Za{"_Za"};
inline constexpr QLatin1StringView Rcd{"_rcd"};
inline constexpr QLatin1StringView Ta{"_Ta"};
inline constexpr QLatin1StringView Trcd{"_Trcd"};
inline constexpr QLatin1StringView Ud{"_Ud"};
inline constexpr QLatin1StringView Rs{"_Rs"};
inline constexpr QLatin1StringView Check{"_kontrola"};
inline constexpr QLatin1StringView Kg{"_Kg"};
inline constexpr QLatin1StringView RsP{"_RsP"};
inline constexpr QLatin1StringView Ra{"_Ra"};
inline constexpr QLatin1StringView Continuity{"_cont"};
inline constexpr QLatin1StringView Maker{"_producent"};
inline constexpr QLatin1StringView Model{"_model"};
inline constexpr QLatin1StringView Power{"_moc"};
inline constexpr QLatin1StringView InverterVoltage{"_napiecie"};
inline constexpr QLatin1StringView Inputs{"_wejscia"};
inline constexpr QLatin1StringView PlusPe{"_PLUS_PE"};
inline constexpr QLatin1StringView MinusPe{"_MINUS_PE"};
inline constexpr QLatin1StringView Correct{"_correct"};
} // namespace PointColumn

namespace TableLayouts {

FieldList insulationPoints();      // rio.dbf, rio_pv_ac.dbf
FieldList shockProtectionPoints(); // sp.dbf, sp_pv_ac.dbf
FieldList rcdTestPoints();         // dwr.dbf, dwr_pv_ac.dbf
FieldList earthingPoints();        // ru.dbf, ru_pv_ac.dbf
FieldList pvInverters();           // inw_pv.dbf
FieldList dcInsulationPoints();    // rio_pv_dc.dbf
FieldList dcFireSwitchChecks();    // ppoz_pv_dc.dbf

} // namespace TableLayouts
