/*
 * Copies a material's thirteen text fields between a table's current row and MaterialFields
 * through one list of column names and member pointers, so reading and writing always use the same
 * pairs in the same order.
 */
#include "catalogues/MaterialFields.h"

#include "store/DbfTable.h"

namespace {

// Column and member, in table order.
const std::pair<const char*, QString MaterialFields::*> columns[] = {
    {"_symbol", &MaterialFields::symbol},
    {"_nr_kat", &MaterialFields::catalogueNumber},
    {"_kod", &MaterialFields::barCode},
    {"_producent", &MaterialFields::producer},
    {"_naz_tow", &MaterialFields::name},
    {"_opis", &MaterialFields::description},
    {"_jm", &MaterialFields::unit},
    {"_ilosc", &MaterialFields::stock},
    {"_ce_zak_ne", &MaterialFields::purchasePrice},
    {"_cena_nett", &MaterialFields::netPrice},
    {"_st_vat", &MaterialFields::vatRate},
    {"_cena_brut", &MaterialFields::grossPrice},
    {"_cenazdnia", &MaterialFields::priceDate},
};

} // namespace

MaterialFields MaterialFields::fromRow(const DbfTable& table)
{
    MaterialFields fields;
    // Each pair fills its member with the row's text for that column, so adding a column needs
    // only a new pair in the list.
    for (const auto& [column, member] : columns)
        fields.*member = table.text(QString::fromLatin1(column));
    return fields;
}

void MaterialFields::writeTo(DbfTable& table) const
{
    for (const auto& [column, member] : columns)
        table.setText(QString::fromLatin1(column), this->*member);
}
