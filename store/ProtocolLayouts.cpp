#include "store/ProtocolLayouts.h"

namespace TableLayouts {

namespace {
FieldDef C(const char* name, int width)
{
    return FieldDef::text(QString::fromUtf8(name), width);
}
} // namespace

FieldList insulationPoints()
{
    return {C("_point", 100), C("_L1L2", 20), C("_L2L3", 20), C("_L1L3", 20), C("_L1N", 20),
            C("_L2N", 20),    C("_L3N", 20),  C("_L1PE", 20), C("_L2PE", 20), C("_L3PE", 20),
            C("_NPE", 20),    C("_ra", 20),   C("_uiso", 20), C("_ocena", 50)};
}

FieldList shockProtectionPoints()
{
    return {C("_point", 100), C("_wyl", 20), C("_typ", 20), C("_In", 20),
            C("_Ia", 20),     C("_Zs", 20),  C("_Za", 20),  C("_ocena", 50)};
}

FieldList rcdTestPoints()
{
    return {C("_point", 100), C("_rcd", 20), C("_typ", 20), C("_In", 20),       C("_Ia", 20),   C("_Ta", 20),
            C("_Trcd", 20),   C("_Ud", 20),  C("_Rs", 20),  C("_kontrola", 20), C("_ocena", 50)};
}

FieldList earthingPoints()
{
    return {C("_point", 100), C("_Rs", 20),   C("_Kg", 20),   C("_RsP", 20),
            C("_Ra", 20),     C("_cont", 20), C("_ocena", 50)};
}

FieldList pvInverters()
{
    return {C("_producent", 100), C("_model", 100),  C("_moc", 20),
            C("_napiecie", 20),   C("_wejscia", 10), C("_ocena", 50)};
}

FieldList dcInsulationPoints()
{
    return {C("_point", 100), C("_PLUS_PE", 20), C("_MINUS_PE", 20),
            C("_ra", 20),     C("_uiso", 20),    C("_ocena", 50)};
}

FieldList dcFireSwitchChecks()
{
    return {C("_point", 100), C("_correct", 50), C("_ocena", 50)};
}

} // namespace TableLayouts
