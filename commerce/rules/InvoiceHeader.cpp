/*
 * Maps an invoice header between the invoice table's current row and InvoiceHeader's text members
 * through one table of column and member pairs. It also answers the printout template's variables
 * from a header and the seller's data. read and write walk the same table, so a column added there
 * is both read and written. The invoice number is handled apart because only a new invoice writes
 * it.
 */
#include "commerce/rules/InvoiceHeader.h"

#include "commerce/rules/InvoiceKind.h"
#include "common/rules/AmountInWords.h"
#include "common/rules/Money.h"
#include "store/DbfTable.h"
#include "store/ProgramSettings.h"
#include "store/TableLayouts.h"

#include <array>
#include <utility>

namespace {

using Member = QString InvoiceHeader::*;

// Columns in file order, _no_fakt apart.
const std::array<std::pair<QLatin1StringView, Member>, 20> columns{{
    {InvoiceColumn::Kind, &InvoiceHeader::type},
    {InvoiceColumn::IssuePlace, &InvoiceHeader::place},
    {InvoiceColumn::SaleDate, &InvoiceHeader::saleDate},
    {InvoiceColumn::IssueDate, &InvoiceHeader::issueDate},
    {InvoiceColumn::Nip, &InvoiceHeader::taxNumber},
    {InvoiceColumn::Client, &InvoiceHeader::buyerName},
    {InvoiceColumn::Address, &InvoiceHeader::address},
    {InvoiceColumn::PostCode, &InvoiceHeader::postcode},
    {InvoiceColumn::PostOffice, &InvoiceHeader::postTown},
    {InvoiceColumn::PaymentMethod, &InvoiceHeader::payment},
    {InvoiceColumn::Net, &InvoiceHeader::net},
    {InvoiceColumn::Vat, &InvoiceHeader::vat},
    {InvoiceColumn::Gross, &InvoiceHeader::gross},
    {InvoiceColumn::PaymentTerm, &InvoiceHeader::term},
    {InvoiceColumn::DueDate, &InvoiceHeader::dueDate},
    {InvoiceColumn::BankName, &InvoiceHeader::bankName},
    {InvoiceColumn::AccountNumber, &InvoiceHeader::account},
    {InvoiceColumn::Status, &InvoiceHeader::status},
    {InvoiceColumn::SendStatus, &InvoiceHeader::sendStatus},
    {InvoiceColumn::Email, &InvoiceHeader::email},
}};

} // namespace

InvoiceHeader InvoiceHeader::read(const DbfTable& table)
{
    InvoiceHeader header;
    header.number = table.text(InvoiceColumn::Number);
    // A column missing from the file leaves its member empty instead of failing; write, by
    // contrast, sets every listed column.
    for (const auto& [column, member] : columns)
        if (table.hasField(column))
            header.*member = table.text(column);
    return header;
}

void InvoiceHeader::write(DbfTable& table, bool withNumber) const
{
    if (withNumber)
        table.setText(InvoiceColumn::Number, number);
    for (const auto& [column, member] : columns)
        table.setText(column, this->*member);
}

QString InvoiceVariable(const QString& name, int kindItem, const InvoiceHeader& invoice,
                        const CompanyData& seller)
{
    // GOTOWKA is answered before the kind is checked, so it works with no kind chosen; any payment
    // but the cash word gives empty text.
    if (name == QLatin1String("GOTOWKA"))
        return invoice.payment == paymentCash ? QStringLiteral("Zapłacono gotówką") : QString();
    const InvoiceKind kind = InvoiceKind::fromItem(kindItem);
    // An index outside 0..3 answers every other name with empty text.
    if (!kind.isValid())
        return {};
    // Names all four kinds print. The seller's address joins street and house number with one
    // space: street "Polna" and number "12" give "Polna 12".
    const std::pair<const char*, QString> common[] = {
        {"MIEJSCE", invoice.place},       {"DATA_WYST", invoice.issueDate},
        {"DATA", invoice.saleDate},       {"F_NUMER", invoice.number},
        {"NAZWA_FIRMY", seller.name},     {"ADRES", seller.street + QLatin1Char(' ') + seller.houseNumber},
        {"KOD", seller.postcode},         {"POCZTA", seller.postTown},
        {"NIP", seller.taxNumber},        {"REGON", seller.statisticalNumber},
        {"BANK", invoice.bankName},       {"NR_KONTA", invoice.account},
        {"NABYWCA", invoice.buyerName},   {"ADRES_NAB", invoice.address},
        {"KOD_NAB", invoice.postcode},    {"POCZTA_NAB", invoice.postTown},
        {"NIP_NAB", invoice.taxNumber},   {"TERMIN", invoice.term},
        {"DATA_TERMIN", invoice.dueDate}, {"SPOSOB_PLATNOSCI", invoice.payment},
    };
    for (const auto& [variable, value] : common)
        if (name == QLatin1String(variable))
            return value;
    // VAT kinds print three totals. The others print only the net, as _RAZEM, with the currency
    // written straight after it: "120.00" gives "120.00zł".
    if (kind.isVat()) {
        if (name == QLatin1String("_R_NETTO"))
            return invoice.net;
        if (name == QLatin1String("_R_PODATEK"))
            return invoice.vat;
        if (name == QLatin1String("_R_BRUTTO"))
            return invoice.gross;
    } else if (name == QLatin1String("_RAZEM")) {
        return invoice.net + QStringLiteral("zł");
    }
    // The amount in words follows the figure the kind prints as its total: gross for FV and FPV,
    // net for F and FP.
    if (name == QLatin1String("_SLOWNIE"))
        return AmountInWords(ParseMoney(kind.isVat() ? invoice.gross : invoice.net));
    // An unknown name, or a total the kind does not print, gives empty text.
    return {};
}
