#pragma once

#include "store/FieldDef.h"

// The sheet tables of a measurement protocol, one per kind of measured point, columns in file
// order. Every column is a character column and no sheet has a memo file. The AC sheets of a PV
// protocol use the house layouts unchanged.
namespace TableLayouts {

FieldList insulationPoints();      // rio.dbf, rio_pv_ac.dbf
FieldList shockProtectionPoints(); // sp.dbf, sp_pv_ac.dbf
FieldList rcdTestPoints();         // dwr.dbf, dwr_pv_ac.dbf
FieldList earthingPoints();        // ru.dbf, ru_pv_ac.dbf
FieldList pvInverters();           // inw_pv.dbf
FieldList dcInsulationPoints();    // rio_pv_dc.dbf
FieldList dcFireSwitchChecks();    // ppoz_pv_dc.dbf

} // namespace TableLayouts
