/*
 * Builds each table's column list from the column-name constants, in the order the columns lie in
 * the file, and lists the folders and tables start-up creates. Four one-letter helpers each wrap
 * one FieldDef factory. The blob column is the only one made through FieldDef directly. Every
 * layout function builds a new FieldList on each call. startupFolders() pairs those lists with
 * folder and file names, so a layout changed here is the one start-up uses when it creates a
 * missing table.
 */
#include "store/TableLayouts.h"

namespace TableLayouts {

namespace {
// The letters follow the dBASE field type codes: C for character, L for logical, N for numeric, M
// for memo. Keeping them in the anonymous namespace leaves these one-letter names visible only in
// this file.
FieldDef C(QLatin1StringView name, int width)
{
    return FieldDef::text(name, width);
}
// Takes no width; the column's size is whatever FieldDef::logical gives it.
FieldDef L(QLatin1StringView name)
{
    return FieldDef::logical(name);
}
// The width is passed straight to FieldDef::integer as the column's width.
FieldDef N(QLatin1StringView name, int width)
{
    return FieldDef::integer(name, width);
}
// Like L, takes no width; the memo column's size comes from FieldDef::memo.
FieldDef M(QLatin1StringView name)
{
    return FieldDef::memo(name);
}
} // namespace

// Fifteen columns: fourteen text columns, then the picture as the only blob column in any layout
// here. Quantity and every price are stored as text 20 wide, not as numeric columns. Name and
// Description are the widest, at 200.
FieldList materials()
{
    return {C(MaterialColumn::Key, 50),
            C(MaterialColumn::Symbol, 50),
            C(MaterialColumn::CatalogueNumber, 50),
            C(MaterialColumn::Code, 50),
            C(MaterialColumn::Maker, 50),
            C(MaterialColumn::Name, 200),
            C(MaterialColumn::Description, 200),
            C(MaterialColumn::Unit, 20),
            C(MaterialColumn::Quantity, 20),
            C(MaterialColumn::PurchaseNetPrice, 20),
            C(MaterialColumn::NetPrice, 20),
            C(MaterialColumn::VatRate, 20),
            C(MaterialColumn::GrossPrice, 20),
            C(MaterialColumn::PriceDate, 20),
            FieldDef::blob(MaterialColumn::Picture)};
}

// Seven text columns. The widths bound what each can hold: 13 for the tax number, 6 for the post
// code, 9 for the phone.
FieldList clients()
{
    return {C(ClientColumn::Nip, 13),     C(ClientColumn::Name, 100),      C(ClientColumn::Address, 50),
            C(ClientColumn::PostCode, 6), C(ClientColumn::PostOffice, 50), C(ClientColumn::Phone, 9),
            C(ClientColumn::Email, 50)};
}

// Nine columns. The first six have the same widths as in clients() (13, 100, 50, 6, 50, 9),
// followed by the representative's name, phone and email.
FieldList wholesalers()
{
    return {C(WholesalerColumn::Nip, 13),        C(WholesalerColumn::Name, 100),
            C(WholesalerColumn::Address, 50),    C(WholesalerColumn::PostCode, 6),
            C(WholesalerColumn::PostOffice, 50), C(WholesalerColumn::Phone, 9),
            C(WholesalerColumn::RepName, 80),    C(WholesalerColumn::RepPhone, 9),
            C(WholesalerColumn::RepEmail, 50)};
}

// Eight text columns. _ID comes first, although JobColumn::identity() tells jobs apart by the
// client and name columns.
FieldList jobs()
{
    return {C(JobColumn::Id, 100),          C(JobColumn::StartDate, 50), C(JobColumn::EndDate, 50),
            C(JobColumn::Status, 50),       C(JobColumn::Client, 100),   C(JobColumn::Name, 100),
            C(JobColumn::ClientEmail, 100), C(JobColumn::SendStatus, 50)};
}

// Twenty-one text columns. Dates are 12 wide, and the net, VAT and gross amounts are text 20 wide.
// The post code here is 10 wide, against 6 in clients().
FieldList invoiceHeaders()
{
    return {C(InvoiceColumn::Kind, 20),          C(InvoiceColumn::Number, 20),
            C(InvoiceColumn::IssuePlace, 100),   C(InvoiceColumn::SaleDate, 12),
            C(InvoiceColumn::IssueDate, 12),     C(InvoiceColumn::Nip, 13),
            C(InvoiceColumn::Client, 100),       C(InvoiceColumn::Address, 100),
            C(InvoiceColumn::PostCode, 10),      C(InvoiceColumn::PostOffice, 50),
            C(InvoiceColumn::PaymentMethod, 20), C(InvoiceColumn::Net, 20),
            C(InvoiceColumn::Vat, 20),           C(InvoiceColumn::Gross, 20),
            C(InvoiceColumn::PaymentTerm, 20),   C(InvoiceColumn::DueDate, 12),
            C(InvoiceColumn::BankName, 60),      C(InvoiceColumn::AccountNumber, 40),
            C(InvoiceColumn::Status, 40),        C(InvoiceColumn::SendStatus, 40),
            C(InvoiceColumn::Email, 50)};
}

// Twelve text columns. _type and _no_fakt have the same names as in invoiceHeaders(), but _type is
// 10 wide here against 20 there. The item name takes the full 255 a character column allows.
FieldList invoiceLines()
{
    return {C(InvoiceLineColumn::Kind, 10),     C(InvoiceLineColumn::Number, 20),
            C(InvoiceLineColumn::Position, 5),  C(InvoiceLineColumn::Name, 255),
            C(InvoiceLineColumn::Unit, 20),     C(InvoiceLineColumn::Quantity, 20),
            C(InvoiceLineColumn::UnitNet, 20),  C(InvoiceLineColumn::UnitGross, 20),
            C(InvoiceLineColumn::NetValue, 20), C(InvoiceLineColumn::VatRate, 5),
            C(InvoiceLineColumn::VatValue, 20), C(InvoiceLineColumn::GrossValue, 20)};
}

// Four text columns. The VAT rate is 5 wide, as in invoiceLines().
FieldList services()
{
    return {C(ServiceColumn::Name, 100), C(ServiceColumn::NetPrice, 20), C(ServiceColumn::VatRate, 5),
            C(ServiceColumn::GrossPrice, 20)};
}

// The same six widths as quoteRequests(). The two layouts differ only in the spelling of the
// number column.
FieldList orders()
{
    return {C(OrderColumn::Date, 20),    C(OrderColumn::Number, 20),   C(OrderColumn::Wholesaler, 100),
            C(OrderColumn::RepName, 80), C(OrderColumn::RepEmail, 50), C(OrderColumn::Status, 50)};
}

// Mirrors orders() column for column, with _wyc_numer in place of _zam_numer.
FieldList quoteRequests()
{
    return {C(QuoteRequestColumn::Date, 20),        C(QuoteRequestColumn::Number, 20),
            C(QuoteRequestColumn::Wholesaler, 100), C(QuoteRequestColumn::RepName, 80),
            C(QuoteRequestColumn::RepEmail, 50),    C(QuoteRequestColumn::Status, 50)};
}

// Twelve columns. Kind is the only numeric column of the twelve, 10 digits wide.
FieldList offers()
{
    // _remarks is asked 500 wide; a character column holds at most 255 bytes.
    return {C(OfferColumn::Date, 20),       C(OfferColumn::Number, 20),  C(OfferColumn::Client, 100),
            C(OfferColumn::Name, 80),       C(OfferColumn::Address, 50), C(OfferColumn::PostCode, 6),
            C(OfferColumn::PostOffice, 50), C(OfferColumn::Nip, 13),     C(OfferColumn::ClientEmail, 50),
            C(OfferColumn::Remarks, 255),   N(OfferColumn::Kind, 10),    C(OfferColumn::Status, 50)};
}

// Twenty-eight columns: twenty text columns, six logical flags, the memo verdict, and a last text
// column. The columns named Unused still take their place in the layout, so the file keeps them in
// this position.
FieldList houseProtocols()
{
    return {C(ProtocolColumn::Number, 20),       C(ProtocolColumn::Company, 100),
            C(ProtocolColumn::Address, 50),      C(ProtocolColumn::PostCode, 10),
            C(ProtocolColumn::PostOffice, 50),   C(ProtocolColumn::Nip, 20),
            C(ProtocolColumn::IssuePlace, 50),   C(ProtocolColumn::Date, 20),
            C(ProtocolColumn::TestDate, 20),     C(ProtocolColumn::Site, 100),
            C(ProtocolColumn::Reason, 100),      C(ProtocolColumn::Name, 100),
            C(ProtocolColumn::HouseObject, 100), C(ProtocolColumn::Weather, 100),
            C(ProtocolColumn::Meter, 100),       C(ProtocolColumn::NetworkSystem, 20),
            C(ProtocolColumn::Voltage, 10),      C(ProtocolColumn::Frequency, 10),
            C(ProtocolColumn::TouchVoltage, 10), C(ProtocolColumn::DisconnectTime, 10),
            L(ProtocolColumn::HasInsulation),    L(ProtocolColumn::HasShockProtection),
            L(ProtocolColumn::HasRcdTests),      L(ProtocolColumn::UnusedNo),
            L(ProtocolColumn::HasEarthing),      L(ProtocolColumn::UnusedSwpp),
            M(ProtocolColumn::HouseVerdict),     C(ProtocolColumn::UnusedO, 100)};
}

// Forty-one columns. The first twelve match houseProtocols(); then comes _obiect and a temperature
// column. Next are seven logical check flags and six numeric results 9 wide, one per check after
// the inverter flag. Six more flags follow, and the memo verdict is the last column.
FieldList pvProtocols()
{
    return {C(ProtocolColumn::Number, 20),
            C(ProtocolColumn::Company, 100),
            C(ProtocolColumn::Address, 50),
            C(ProtocolColumn::PostCode, 10),
            C(ProtocolColumn::PostOffice, 50),
            C(ProtocolColumn::Nip, 20),
            C(ProtocolColumn::IssuePlace, 50),
            C(ProtocolColumn::Date, 20),
            C(ProtocolColumn::TestDate, 20),
            C(ProtocolColumn::Site, 100),
            C(ProtocolColumn::Reason, 100),
            C(ProtocolColumn::Name, 100),
            C(ProtocolColumn::PvObject, 100),
            C(ProtocolColumn::Weather, 100),
            C(ProtocolColumn::Temperature, 10),
            C(ProtocolColumn::Meter, 100),
            C(ProtocolColumn::NetworkSystem, 20),
            C(ProtocolColumn::Voltage, 10),
            C(ProtocolColumn::Frequency, 10),
            C(ProtocolColumn::TouchVoltage, 10),
            C(ProtocolColumn::DisconnectTime, 10),
            L(ProtocolColumn::HasInverters),
            L(ProtocolColumn::CheckDcConnections),
            L(ProtocolColumn::CheckDcArresters),
            L(ProtocolColumn::CheckAcConnections),
            L(ProtocolColumn::CheckAcArresters),
            L(ProtocolColumn::CheckMarking),
            L(ProtocolColumn::CheckBonding),
            N(ProtocolColumn::ResultDcConnections, 9),
            N(ProtocolColumn::ResultDcArresters, 9),
            N(ProtocolColumn::ResultAcConnections, 9),
            N(ProtocolColumn::ResultAcArresters, 9),
            N(ProtocolColumn::ResultMarking, 9),
            N(ProtocolColumn::ResultBonding, 9),
            L(ProtocolColumn::HasDcInsulation),
            L(ProtocolColumn::HasDcFireSwitch),
            L(ProtocolColumn::HasAcInsulation),
            L(ProtocolColumn::HasAcShockProtection),
            L(ProtocolColumn::HasAcRcdTests),
            L(ProtocolColumn::HasAcEarthing),
            M(ProtocolColumn::PvVerdict)};
}

// Six text columns, each 100 wide except Status at 50.
FieldList switchboards()
{
    return {C(SwitchboardColumn::Number, 100), C(SwitchboardColumn::Investor, 100),
            C(SwitchboardColumn::Email, 100),  C(SwitchboardColumn::Job, 100),
            C(SwitchboardColumn::Board, 100),  C(SwitchboardColumn::Status, 50)};
}

// Three text columns, all 100 wide. The first three names and widths are the same as in
// switchboards().
FieldList documentation()
{
    return {C(DocumentationColumn::Number, 100), C(DocumentationColumn::Investor, 100),
            C(DocumentationColumn::Job, 100)};
}

// Two text columns: the document's name and its path.
FieldList documents()
{
    // _path is asked 300 wide; a character column holds at most 255 bytes.
    return {C(DocumentColumn::Name, 100), C(DocumentColumn::Path, 255)};
}

// A name column followed by the note's text as a memo column.
FieldList notes()
{
    return {C(NoteColumn::Name, 100), M(NoteColumn::Text)};
}

// Ten text columns. The names match those in materials() except for the net and gross value
// columns, and the name is 100 wide against 200 there. This layout is absent from
// startupFolders(), where the data folder gets no tables.
FieldList jobMaterials()
{
    return {C(JobMaterialColumn::Key, 50),
            C(JobMaterialColumn::Symbol, 50),
            C(JobMaterialColumn::CatalogueNumber, 50),
            C(JobMaterialColumn::Name, 100),
            C(JobMaterialColumn::Unit, 20),
            C(JobMaterialColumn::Quantity, 20),
            C(JobMaterialColumn::NetPrice, 20),
            C(JobMaterialColumn::NetValue, 20),
            C(JobMaterialColumn::VatRate, 20),
            C(JobMaterialColumn::GrossValue, 20)};
}

QList<StartupFolder> startupFolders()
{
    // Makes a folder whose only table is named after it: one("oferty", offers()) gives the folder
    // "oferty" with "oferty.dbf". The name is read as UTF-8, so the letters in names such as
    // "zamówienia" and "protokoły" stay intact.
    auto one = [](const char* folder, FieldList fields) {
        const QString name = QString::fromUtf8(folder);
        return StartupFolder{name, {{name + QStringLiteral(".dbf"), fields}}};
    };
    // Eleven folders: data with no table, then datafile with seven tables, then nine one-table
    // folders.
    return {
        StartupFolder{QStringLiteral("data"), {}},
        StartupFolder{QStringLiteral("datafile"),
                      {{QStringLiteral("materiały.dbf"), materials()},
                       {QStringLiteral("klienci.dbf"), clients()},
                       {QStringLiteral("hurtownie.dbf"), wholesalers()},
                       {QStringLiteral("roboty.dbf"), jobs()},
                       {QStringLiteral("faktury_m.dbf"), invoiceHeaders()},
                       {QStringLiteral("faktury_d.dbf"), invoiceLines()},
                       {QStringLiteral("service.dbf"), services()}}},
        one("zamówienia", orders()),
        one("wyceny", quoteRequests()),
        one("oferty", offers()),
        one("protokoły", houseProtocols()),
        one("protokoły_pv", pvProtocols()),
        one("tablice", switchboards()),
        one("dokumentacja", documentation()),
        one("dokumenty", documents()),
        one("notatki", notes()),
    };
}

} // namespace TableLayouts
