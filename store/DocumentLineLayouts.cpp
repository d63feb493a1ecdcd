#include "store/DocumentLineLayouts.h"

namespace TableLayouts {

namespace {
FieldDef C(const char* name, int width)
{
    return FieldDef::text(QString::fromUtf8(name), width);
}
} // namespace

FieldList orderLines()
{
    return {C("_klucz", 50),    C("_zam_numer", 20), C("_nr_kat", 20),
            C("_naz_tow", 100), C("_jm", 20),        C("_ilosc", 20)};
}

FieldList quoteRequestLines()
{
    // _status is made with the table and left empty.
    return {C("_klucz", 50), C("_wyc_numer", 20), C("_nr_kat", 20), C("_naz_tow", 100),
            C("_jm", 20),    C("_ilosc", 20),     C("_status", 50)};
}

FieldList offerLines()
{
    return {C("_klucz", 50),     C("_ofk_numer", 20), C("_rodzaj", 20),   C("_naz_tow", 100),
            C("_jm", 20),        C("_ilosc", 20),     C("_jm_netto", 20), C("_jm_brutto", 20),
            C("_wart_nett", 20), C("_st_podat", 5),   C("_wart_pod", 20), C("_wart_brut", 20)};
}

} // namespace TableLayouts
