/*
 * Writes offer register and offer line values into the current row of a caller's DbfTable, one
 * column at a time. Each fill only sets values, so the caller's writeRow decides which row is
 * written and when. fillClient is shared by new offers and edits, so both write the same six
 * client columns. The material and service fills differ in what they write: material lines always
 * write their kind and blank number and unit gross columns. Service lines write the offer's
 * number, write their kind only when added, and leave the key and unit gross untouched.
 */
#include "commerce/rules/OfferRows.h"

#include "store/DbfTable.h"
#include "store/DocumentLineLayouts.h"
#include "store/PolishFormat.h"
#include "store/TableLayouts.h"

namespace OfferRows {

namespace {

// The client's email goes into the offer's ClientEmail column. Both fillNewOffer and
// fillNameAndClient go through here.
void fillClient(DbfTable& offers, const OfferClient& client)
{
    offers.setText(OfferColumn::Client, client.name);
    offers.setText(OfferColumn::Address, client.address);
    offers.setText(OfferColumn::PostCode, client.postCode);
    offers.setText(OfferColumn::PostOffice, client.postOffice);
    offers.setText(OfferColumn::Nip, client.nip);
    offers.setText(OfferColumn::ClientEmail, client.email);
}

} // namespace

void fillNewOffer(DbfTable& offers, const QString& number, const QString& name, const OfferClient& client)
{
    offers.setText(OfferColumn::Date, PolishFormat::today());
    offers.setText(OfferColumn::Number, number);
    fillClient(offers, client);
    offers.setText(OfferColumn::Name, name);
    // Remarks are written empty, so a new row never carries text left over from the row buffer.
    offers.setText(OfferColumn::Remarks, QString());
    // Every new offer gets 1 here; fillNameAndClient leaves this column alone.
    offers.setInteger(OfferColumn::Kind, 1);
    offers.setText(OfferColumn::Status, notSentStatus);
}

void fillNameAndClient(DbfTable& offers, const QString& name, const OfferClient& client)
{
    offers.setText(OfferColumn::Name, name);
    fillClient(offers, client);
}

void fillRemarks(DbfTable& offers, const QString& remarks)
{
    offers.setText(OfferColumn::Remarks, remarks);
}

void fillMaterialLine(DbfTable& lines, const OfferMaterialLine& line)
{
    lines.setText(OfferLineColumn::Key, line.key);
    // Writing an empty number and unit gross on every fill clears any values a changed line held
    // before.
    lines.setText(OfferLineColumn::Number, QString());
    lines.setText(OfferLineColumn::Kind, materialKind);
    lines.setText(OfferLineColumn::Name, line.name);
    lines.setText(OfferLineColumn::Unit, line.unit);
    lines.setText(OfferLineColumn::Quantity, line.quantity);
    lines.setText(OfferLineColumn::UnitNet, line.unitNetPrice);
    lines.setText(OfferLineColumn::UnitGross, QString());
    lines.setText(OfferLineColumn::NetValue, line.netValue);
    lines.setText(OfferLineColumn::VatRate, line.vatRate);
    lines.setText(OfferLineColumn::VatValue, line.vat);
    lines.setText(OfferLineColumn::GrossValue, line.grossValue);
}

void fillServiceLine(DbfTable& lines, const QString& number, const OfferServiceLine& line, bool added)
{
    lines.setText(OfferLineColumn::Number, number);
    // When a line is changed, its stored kind stays as it is.
    if (added)
        lines.setText(OfferLineColumn::Kind, serviceKind);
    lines.setText(OfferLineColumn::Name, line.name);
    lines.setText(OfferLineColumn::Unit, line.unit);
    lines.setText(OfferLineColumn::Quantity, line.quantity);
    lines.setText(OfferLineColumn::UnitNet, line.unitNetPrice);
    lines.setText(OfferLineColumn::NetValue, line.netValue);
    lines.setText(OfferLineColumn::VatRate, line.vatRate);
    lines.setText(OfferLineColumn::VatValue, line.vat);
    lines.setText(OfferLineColumn::GrossValue, line.grossValue);
}

} // namespace OfferRows
