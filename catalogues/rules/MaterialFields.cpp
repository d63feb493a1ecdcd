/*
 * Copies a material's text columns between a DbfTable row and a MaterialFields value through one
 * table of column names paired with member pointers. Because fromRow and writeTo walk the same
 * table, reading and writing always cover the same columns in the same order.
 */
#include "catalogues/rules/MaterialFields.h"

#include "store/DbfTable.h"
#include "store/TableLayouts.h"

namespace {

// Column and member, in table order.
const std::pair<QLatin1StringView, QString MaterialFields::*> columns[] = {
    {MaterialColumn::Symbol, &MaterialFields::symbol},
    {MaterialColumn::CatalogueNumber, &MaterialFields::catalogueNumber},
    {MaterialColumn::Code, &MaterialFields::barCode},
    {MaterialColumn::Maker, &MaterialFields::producer},
    {MaterialColumn::Name, &MaterialFields::name},
    {MaterialColumn::Description, &MaterialFields::description},
    {MaterialColumn::Unit, &MaterialFields::unit},
    {MaterialColumn::Quantity, &MaterialFields::stock},
    {MaterialColumn::PurchaseNetPrice, &MaterialFields::purchasePrice},
    {MaterialColumn::NetPrice, &MaterialFields::netPrice},
    {MaterialColumn::VatRate, &MaterialFields::vatRate},
    {MaterialColumn::GrossPrice, &MaterialFields::grossPrice},
    {MaterialColumn::PriceDate, &MaterialFields::priceDate},
};

} // namespace

MaterialFields MaterialFields::fromRow(const DbfTable& table)
{
    MaterialFields fields;
    // Each pair gives the column to read and the member that receives its text. Adding a column
    // takes one entry here and one member in the struct.
    for (const auto& [column, member] : columns)
        fields.*member = table.text(column);
    return fields;
}

void MaterialFields::writeTo(DbfTable& table) const
{
    // All thirteen columns are set on every call, empty members included.
    for (const auto& [column, member] : columns)
        table.setText(column, this->*member);
}
