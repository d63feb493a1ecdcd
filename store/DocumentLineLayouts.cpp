/*
 * Builds the column layouts of the order, quote request and offer line tables from the shared
 * column-name constants, every column a character column.
 */
#include "store/DocumentLineLayouts.h"

namespace TableLayouts {

namespace {
// Every column here is text, so none of these layouts has a memo column and their tables get no
// .dbt file.
FieldDef C(QLatin1StringView name, int width)
{
    return FieldDef::text(name, width);
}
} // namespace

FieldList orderLines()
{
    // The list order is the column order in the record; widths count bytes of UTF-8 text, so a
    // 100-byte name holds fewer letters when they lie outside ASCII.
    return {C(OrderLineColumn::Key, 50),
            C(OrderLineColumn::Number, 20),
            C(OrderLineColumn::CatalogueNumber, 20),
            C(OrderLineColumn::Name, 100),
            C(OrderLineColumn::Unit, 20),
            C(OrderLineColumn::Quantity, 20)};
}

FieldList quoteRequestLines()
{
    // _status is made with the table and left empty.
    return {C(QuoteRequestLineColumn::Key, 50),
            C(QuoteRequestLineColumn::Number, 20),
            C(QuoteRequestLineColumn::CatalogueNumber, 20),
            C(QuoteRequestLineColumn::Name, 100),
            C(QuoteRequestLineColumn::Unit, 20),
            C(QuoteRequestLineColumn::Quantity, 20),
            C(QuoteRequestLineColumn::Status, 50)};
}

FieldList offerLines()
{
    return {C(OfferLineColumn::Key, 50),      C(OfferLineColumn::Number, 20),
            C(OfferLineColumn::Kind, 20),     C(OfferLineColumn::Name, 100),
            C(OfferLineColumn::Unit, 20),     C(OfferLineColumn::Quantity, 20),
            C(OfferLineColumn::UnitNet, 20),  C(OfferLineColumn::UnitGross, 20),
            C(OfferLineColumn::NetValue, 20), C(OfferLineColumn::VatRate, 5),
            C(OfferLineColumn::VatValue, 20), C(OfferLineColumn::GrossValue, 20)};
}

} // namespace TableLayouts
