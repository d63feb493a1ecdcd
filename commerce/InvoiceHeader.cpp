/*
 * Maps an invoice header to and from the register table through one array of member pointers, so
 * read() and write() walk the same twenty columns in the same order; the number column is kept
 * apart because a write may leave it untouched. InvoiceVariable() answers a report template's
 * variable by name from the header and the seller's data: VAT kinds get three totals, the others
 * one sum with a currency suffix, and both get the amount in words.
 */
#include "commerce/InvoiceHeader.h"

#include "commerce/InvoiceKind.h"
#include "common/AmountInWords.h"
#include "common/Money.h"
#include "store/DbfTable.h"
#include "store/ProgramSettings.h"

#include <array>
#include <utility>

namespace {

using Member = QString InvoiceHeader::*;

// Columns in file order, _no_fakt apart.
const std::array<std::pair<const char*, Member>, 20> columns{{
    {"_type", &InvoiceHeader::type},
    {"_m_wyst", &InvoiceHeader::place},
    {"_data_sprz", &InvoiceHeader::saleDate},
    {"_data_wyst", &InvoiceHeader::issueDate},
    {"_nip", &InvoiceHeader::taxNumber},
    {"_naz_klien", &InvoiceHeader::buyerName},
    {"_adres", &InvoiceHeader::address},
    {"_kod", &InvoiceHeader::postcode},
    {"_poczta", &InvoiceHeader::postTown},
    {"_sp_zap", &InvoiceHeader::payment},
    {"_netto", &InvoiceHeader::net},
    {"_vat", &InvoiceHeader::vat},
    {"_brutto", &InvoiceHeader::gross},
    {"_termin", &InvoiceHeader::term},
    {"_data_term", &InvoiceHeader::dueDate},
    {"_naz_banku", &InvoiceHeader::bankName},
    {"_nr_konta", &InvoiceHeader::account},
    {"_status", &InvoiceHeader::status},
    {"_stat_send", &InvoiceHeader::sendStatus},
    {"_email", &InvoiceHeader::email},
}};

// Kept out of the array so that write() can skip it: the register's append writes it, and its edit
// of an opened invoice passes false and leaves it as stored.
const QString numberColumn = QStringLiteral("_no_fakt");

} // namespace

InvoiceHeader InvoiceHeader::read(const DbfTable& table)
{
    InvoiceHeader header;
    header.number = table.text(numberColumn);
    // Only columns the table actually has are read, so a table lacking some leaves those members
    // empty; the number is read without that check.
    for (const auto& [column, member] : columns)
        if (table.hasField(QLatin1String(column)))
            header.*member = table.text(QLatin1String(column));
    return header;
}

void InvoiceHeader::write(DbfTable& table, bool withNumber) const
{
    if (withNumber)
        table.setText(numberColumn, number);
    // Unlike read(), every column is written with no hasField() check.
    for (const auto& [column, member] : columns)
        table.setText(QLatin1String(column), this->*member);
}

QString InvoiceVariable(const QString& name, int kindItem, const InvoiceHeader& invoice,
                        const CompanyData& seller)
{
    // Answered before the kind is checked, so it works even for an invalid kind item; the text is
    // given only when the payment equals paymentCash, otherwise an empty string.
    if (name == QLatin1String("GOTOWKA"))
        return invoice.payment == paymentCash ? QStringLiteral("Zapłacono gotówką") : QString();
    const InvoiceKind kind = InvoiceKind::fromItem(kindItem);
    // An invalid kind item answers every other name with an empty string.
    if (!kind.isValid())
        return {};
    // The first matching name wins; ADRES joins street and house number with one space.
    const std::pair<const char*, QString> common[] = {
        {"MIEJSCE", invoice.place},
        {"DATA", invoice.saleDate},
        {"F_NUMER", invoice.number},
        {"NAZWA_FIRMY", seller.name},
        {"ADRES", seller.street + QLatin1Char(' ') + seller.houseNumber},
        {"KOD", seller.postcode},
        {"POCZTA", seller.postTown},
        {"NIP", seller.taxNumber},
        {"REGON", seller.statisticalNumber},
        {"BANK", invoice.bankName},
        {"NR_KONTA", invoice.account},
        {"NABYWCA", invoice.buyerName},
        {"ADRES_NAB", invoice.address},
        {"KOD_NAB", invoice.postcode},
        {"POCZTA_NAB", invoice.postTown},
        {"NIP_NAB", invoice.taxNumber},
        {"TERMIN", invoice.term},
        {"DATA_TERMIN", invoice.dueDate},
        {"SPOSOB_PLATNOSCI", invoice.payment},
    };
    for (const auto& [variable, value] : common)
        if (name == QLatin1String(variable))
            return value;
    // Only VAT kinds answer the three totals; any other kind answers _RAZEM with the net and "zł"
    // appended with no space, so "100,00" gives "100,00zł".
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
    // The amount in words comes from the gross for VAT kinds and from the net otherwise, as
    // ParseMoney reads the text.
    if (name == QLatin1String("_SLOWNIE"))
        return AmountInWords(ParseMoney(kind.isVat() ? invoice.gross : invoice.net));
    // Unknown names, and names a kind does not carry, give an empty string.
    return {};
}
