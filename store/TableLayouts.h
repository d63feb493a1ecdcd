/*
 * Spells every column of the program's tables, with one namespace per table file, and declares the
 * functions in TableLayouts.cpp that build each table's layout from these names. The constants are
 * QLatin1StringView literals of plain ASCII. One spelling can serve several tables (_kod, _nip and
 * _status recur). One constant name can also stand for different columns: Name is _naz_tow for
 * materials but _naz_klien for clients. A column must therefore be named through the namespace of
 * the table it is in. StartupFolder and startupFolders() pair these layouts with the folders and
 * files start-up creates.
 */
#pragma once

#include "store/FieldDef.h"

#include <QString>
#include <QStringList>

// Column names, one home per table: every window, printout and mail spells a column through these.
// datafile/materiały.dbf
namespace MaterialColumn {
// This spelling, like Symbol, CatalogueNumber, Name, Unit, Quantity, NetPrice and VatRate, is the
// same in JobMaterialColumn.
inline constexpr QLatin1StringView Key{"_klucz"};
inline constexpr QLatin1StringView Symbol{"_symbol"};
inline constexpr QLatin1StringView CatalogueNumber{"_nr_kat"};
inline constexpr QLatin1StringView Code{"_kod"};
inline constexpr QLatin1StringView Maker{"_producent"};
inline constexpr QLatin1StringView Name{"_naz_tow"};
// The same spelling as ModuleColumn::Description and ProtocolColumn::HouseVerdict, each in its own
// table.
inline constexpr QLatin1StringView Description{"_opis"};
inline constexpr QLatin1StringView Unit{"_jm"};
// Built as a text column 20 wide, like every price column of this table, so the values are stored
// as text.
inline constexpr QLatin1StringView Quantity{"_ilosc"};
inline constexpr QLatin1StringView PurchaseNetPrice{"_ce_zak_ne"};
inline constexpr QLatin1StringView NetPrice{"_cena_nett"};
inline constexpr QLatin1StringView VatRate{"_st_vat"};
inline constexpr QLatin1StringView GrossPrice{"_cena_brut"};
inline constexpr QLatin1StringView PriceDate{"_cenazdnia"};
// The only column built as a blob in any layout.
inline constexpr QLatin1StringView Picture{"_graphic"};
} // namespace MaterialColumn

// datafile/klienci.dbf
namespace ClientColumn {
// Built 13 wide here and in the wholesaler, invoice and offer tables, but 20 wide in the protocol
// tables.
inline constexpr QLatin1StringView Nip{"_nip"};
// The same spelling as JobColumn::Client, InvoiceColumn::Client and OfferColumn::Client.
inline constexpr QLatin1StringView Name{"_naz_klien"};
inline constexpr QLatin1StringView Address{"_adres"};
inline constexpr QLatin1StringView PostCode{"_kod"};
inline constexpr QLatin1StringView PostOffice{"_poczta"};
inline constexpr QLatin1StringView Phone{"_telefon"};
inline constexpr QLatin1StringView Email{"_email"};
} // namespace ClientColumn

// datafile/hurtownie.dbf
namespace WholesalerColumn {
inline constexpr QLatin1StringView Nip{"_nip"};
// The same spelling as OrderColumn::Wholesaler and QuoteRequestColumn::Wholesaler.
inline constexpr QLatin1StringView Name{"_naz_hurt"};
inline constexpr QLatin1StringView Address{"_adres"};
inline constexpr QLatin1StringView PostCode{"_kod"};
inline constexpr QLatin1StringView PostOffice{"_poczta"};
inline constexpr QLatin1StringView Phone{"_telefon"};
// RepName and RepEmail have the same spellings in OrderColumn and QuoteRequestColumn; RepPhone
// appears only in this table.
inline constexpr QLatin1StringView RepName{"_naz_hand"};
inline constexpr QLatin1StringView RepPhone{"_tel_hand"};
inline constexpr QLatin1StringView RepEmail{"_mail_hand"};
} // namespace WholesalerColumn

// datafile/roboty.dbf
namespace JobColumn {
// The only column name here with upper-case letters.
inline constexpr QLatin1StringView Id{"_ID"};
inline constexpr QLatin1StringView StartDate{"_data_rozp"};
inline constexpr QLatin1StringView EndDate{"_data_zako"};
inline constexpr QLatin1StringView Status{"_status"};
inline constexpr QLatin1StringView Client{"_naz_klien"};
inline constexpr QLatin1StringView Name{"_naz_rob"};
inline constexpr QLatin1StringView ClientEmail{"_mail_kli"};
inline constexpr QLatin1StringView SendStatus{"_stat_send"};
// What tells one job from another (its table is named by both): the program leaves _ID empty.
inline QStringList identity()
{
    // Each call builds a new list, with the client column first and the name column second. By
    // this pair, two rows with equal _naz_klien and _naz_rob count as the same job.
    return {Client, Name};
}
} // namespace JobColumn

// datafile/faktury_m.dbf
namespace InvoiceColumn {
// The same spelling as InvoiceLineColumn::Kind and ModuleColumn::Type.
inline constexpr QLatin1StringView Kind{"_type"};
// The same spelling as InvoiceLineColumn::Number; the layouts give it 20 characters in both
// tables.
inline constexpr QLatin1StringView Number{"_no_fakt"};
inline constexpr QLatin1StringView IssuePlace{"_m_wyst"};
inline constexpr QLatin1StringView SaleDate{"_data_sprz"};
inline constexpr QLatin1StringView IssueDate{"_data_wyst"};
inline constexpr QLatin1StringView Nip{"_nip"};
inline constexpr QLatin1StringView Client{"_naz_klien"};
inline constexpr QLatin1StringView Address{"_adres"};
inline constexpr QLatin1StringView PostCode{"_kod"};
inline constexpr QLatin1StringView PostOffice{"_poczta"};
inline constexpr QLatin1StringView PaymentMethod{"_sp_zap"};
// Net, Vat and Gross are built as text columns 20 wide, so the amounts are stored as text.
inline constexpr QLatin1StringView Net{"_netto"};
inline constexpr QLatin1StringView Vat{"_vat"};
inline constexpr QLatin1StringView Gross{"_brutto"};
inline constexpr QLatin1StringView PaymentTerm{"_termin"};
// A date column 12 wide, like SaleDate and IssueDate. PaymentTerm before it is a separate text
// column 20 wide.
inline constexpr QLatin1StringView DueDate{"_data_term"};
inline constexpr QLatin1StringView BankName{"_naz_banku"};
inline constexpr QLatin1StringView AccountNumber{"_nr_konta"};
inline constexpr QLatin1StringView Status{"_status"};
inline constexpr QLatin1StringView SendStatus{"_stat_send"};
inline constexpr QLatin1StringView Email{"_email"};
} // namespace InvoiceColumn

// datafile/faktury_d.dbf
namespace InvoiceLineColumn {
inline constexpr QLatin1StringView Kind{"_type"};
inline constexpr QLatin1StringView Number{"_no_fakt"};
// A text column 5 wide, so the position is stored as text.
inline constexpr QLatin1StringView Position{"_lp"};
inline constexpr QLatin1StringView Name{"_naz_tow"};
inline constexpr QLatin1StringView Unit{"_jm"};
inline constexpr QLatin1StringView Quantity{"_ilosc"};
inline constexpr QLatin1StringView UnitNet{"_jm_netto"};
inline constexpr QLatin1StringView UnitGross{"_jm_brutto"};
inline constexpr QLatin1StringView NetValue{"_wart_nett"};
// The VAT rate has three spellings: _st_vat in materials and job materials, _st_podat here, and
// _vat in services. InvoiceColumn::Vat shares that last spelling.
inline constexpr QLatin1StringView VatRate{"_st_podat"};
inline constexpr QLatin1StringView VatValue{"_wart_pod"};
inline constexpr QLatin1StringView GrossValue{"_wart_brut"};
} // namespace InvoiceLineColumn

// datafile/service.dbf
namespace ServiceColumn {
// Unlike the other tables, the service's name column is not built on _naz.
inline constexpr QLatin1StringView Name{"_service"};
inline constexpr QLatin1StringView NetPrice{"_cena_nett"};
inline constexpr QLatin1StringView VatRate{"_vat"};
inline constexpr QLatin1StringView GrossPrice{"_cena_brut"};
} // namespace ServiceColumn

// zamówienia/zamówienia.dbf
namespace OrderColumn {
// The same spelling as the date columns of quote requests, offers and protocols.
inline constexpr QLatin1StringView Date{"_date"};
// Each register spells its number differently: _zam_numer here, _wyc_numer for quote requests,
// _ofk_numer for offers, and _numer for protocols, switchboards and documentation.
inline constexpr QLatin1StringView Number{"_zam_numer"};
inline constexpr QLatin1StringView Wholesaler{"_naz_hurt"};
inline constexpr QLatin1StringView RepName{"_naz_hand"};
inline constexpr QLatin1StringView RepEmail{"_mail_hand"};
inline constexpr QLatin1StringView Status{"_status"};
} // namespace OrderColumn

// wyceny/wyceny.dbf
namespace QuoteRequestColumn {
inline constexpr QLatin1StringView Date{"_date"};
inline constexpr QLatin1StringView Number{"_wyc_numer"};
inline constexpr QLatin1StringView Wholesaler{"_naz_hurt"};
inline constexpr QLatin1StringView RepName{"_naz_hand"};
inline constexpr QLatin1StringView RepEmail{"_mail_hand"};
inline constexpr QLatin1StringView Status{"_status"};
} // namespace QuoteRequestColumn

// oferty/oferty.dbf
namespace OfferColumn {
inline constexpr QLatin1StringView Date{"_date"};
inline constexpr QLatin1StringView Number{"_ofk_numer"};
inline constexpr QLatin1StringView Client{"_naz_klien"};
inline constexpr QLatin1StringView Name{"_naz_ofer"};
inline constexpr QLatin1StringView Address{"_adres"};
inline constexpr QLatin1StringView PostCode{"_kod"};
inline constexpr QLatin1StringView PostOffice{"_poczta"};
inline constexpr QLatin1StringView Nip{"_nip"};
inline constexpr QLatin1StringView ClientEmail{"_mail_kli"};
inline constexpr QLatin1StringView Remarks{"_remarks"};
// Built as a numeric column 10 digits wide, the only numeric column in the offer table.
inline constexpr QLatin1StringView Kind{"_oferta"};
inline constexpr QLatin1StringView Status{"_status"};
} // namespace OfferColumn

// protokoły/protokoły.dbf and protokoły_pv/protokoły_pv.dbf (the PV register spells its object column _obiect
// and its verdict _opis_pv)
namespace ProtocolColumn {
// The same spelling as SwitchboardColumn::Number and DocumentationColumn::Number.
inline constexpr QLatin1StringView Number{"_numer"};
inline constexpr QLatin1StringView Company{"_n_firmy"};
inline constexpr QLatin1StringView Address{"_adres"};
inline constexpr QLatin1StringView PostCode{"_kod"};
inline constexpr QLatin1StringView PostOffice{"_poczta"};
inline constexpr QLatin1StringView Nip{"_nip"};
inline constexpr QLatin1StringView IssuePlace{"_miejsc"};
inline constexpr QLatin1StringView Date{"_date"};
inline constexpr QLatin1StringView TestDate{"_dat_bad"};
inline constexpr QLatin1StringView Site{"_miejsce"};
inline constexpr QLatin1StringView Reason{"_przycz"};
inline constexpr QLatin1StringView Name{"_name"};
inline constexpr QLatin1StringView HouseObject{"_object"};
inline constexpr QLatin1StringView PvObject{"_obiect"};
inline constexpr QLatin1StringView Weather{"_pogoda"};
// Only pvProtocols() builds this column.
inline constexpr QLatin1StringView Temperature{"_temp"};
inline constexpr QLatin1StringView Meter{"_miernik"};
inline constexpr QLatin1StringView NetworkSystem{"_uklad"};
inline constexpr QLatin1StringView Voltage{"_nap"};
inline constexpr QLatin1StringView Frequency{"_freq"};
inline constexpr QLatin1StringView TouchVoltage{"_nap_dop"};
inline constexpr QLatin1StringView DisconnectTime{"_czas"};
inline constexpr QLatin1StringView HasInsulation{"_rio"};
inline constexpr QLatin1StringView HasShockProtection{"_sp"};
inline constexpr QLatin1StringView HasRcdTests{"_dwr"};
// UnusedNo and UnusedSwpp are logical columns, and UnusedO is a text column 100 wide. All three
// appear only in houseProtocols(), where they keep their place in the file's column order.
inline constexpr QLatin1StringView UnusedNo{"_no"};
inline constexpr QLatin1StringView HasEarthing{"_ru"};
inline constexpr QLatin1StringView UnusedSwpp{"_swpp"};
// A memo column in houseProtocols(), the same spelling as MaterialColumn::Description.
inline constexpr QLatin1StringView HouseVerdict{"_opis"};
inline constexpr QLatin1StringView UnusedO{"_o"};
// From here on, every constant except UnusedO belongs only to pvProtocols(), which builds the
// check columns as logical flags.
inline constexpr QLatin1StringView HasInverters{"_inw_dc"};
inline constexpr QLatin1StringView CheckDcConnections{"_kpol_dc"};
inline constexpr QLatin1StringView CheckDcArresters{"_kop_dc"};
inline constexpr QLatin1StringView CheckAcConnections{"_kp_ac"};
inline constexpr QLatin1StringView CheckAcArresters{"_kop_ac"};
inline constexpr QLatin1StringView CheckMarking{"_koii"};
inline constexpr QLatin1StringView CheckBonding{"_kcp"};
// Each result name is its check's name with _w added in front (_kpol_dc gives _w_kpol_dc). Results
// are built as numeric columns 9 digits wide.
inline constexpr QLatin1StringView ResultDcConnections{"_w_kpol_dc"};
inline constexpr QLatin1StringView ResultDcArresters{"_w_kop_dc"};
inline constexpr QLatin1StringView ResultAcConnections{"_w_kp_ac"};
inline constexpr QLatin1StringView ResultAcArresters{"_w_kop_ac"};
inline constexpr QLatin1StringView ResultMarking{"_w_koii"};
inline constexpr QLatin1StringView ResultBonding{"_w_kcp"};
// The PV-only test flags carry a _pv_dc or _pv_ac ending and are built as logical columns.
inline constexpr QLatin1StringView HasDcInsulation{"_rio_pv_dc"};
inline constexpr QLatin1StringView HasDcFireSwitch{"_wpp_pv_dc"};
inline constexpr QLatin1StringView HasAcInsulation{"_rio_pv_ac"};
inline constexpr QLatin1StringView HasAcShockProtection{"_sp_pv_ac"};
inline constexpr QLatin1StringView HasAcRcdTests{"_dwr_pv_ac"};
inline constexpr QLatin1StringView HasAcEarthing{"_ru_pv_ac"};
// A memo column, the last in pvProtocols().
inline constexpr QLatin1StringView PvVerdict{"_opis_pv"};
} // namespace ProtocolColumn

// tablice/tablice.dbf
namespace SwitchboardColumn {
inline constexpr QLatin1StringView Number{"_numer"};
inline constexpr QLatin1StringView Investor{"_nazwa_inw"};
inline constexpr QLatin1StringView Email{"_mail"};
inline constexpr QLatin1StringView Job{"_naz_rob"};
// A text column 100 wide, like every column of this table except Status.
inline constexpr QLatin1StringView Board{"_tab_el"};
inline constexpr QLatin1StringView Status{"_status"};
} // namespace SwitchboardColumn

// dokumentacja/dokumentacja.dbf
namespace DocumentationColumn {
inline constexpr QLatin1StringView Number{"_numer"};
inline constexpr QLatin1StringView Investor{"_nazwa_inw"};
inline constexpr QLatin1StringView Job{"_naz_rob"};
} // namespace DocumentationColumn

// dokumenty/dokumenty.dbf
namespace DocumentColumn {
inline constexpr QLatin1StringView Name{"_nazwa_dok"};
// Built 255 wide, the largest a character column takes.
inline constexpr QLatin1StringView Path{"_path"};
} // namespace DocumentColumn

// notatki/notatki.dbf
namespace NoteColumn {
inline constexpr QLatin1StringView Name{"_nazwa"};
// The note's text, built as a memo column after the 100-wide name.
inline constexpr QLatin1StringView Text{"_notatka"};
} // namespace NoteColumn

// data/<client> <job>.dbf
namespace JobMaterialColumn {
inline constexpr QLatin1StringView Key{"_klucz"};
inline constexpr QLatin1StringView Symbol{"_symbol"};
inline constexpr QLatin1StringView CatalogueNumber{"_nr_kat"};
inline constexpr QLatin1StringView Name{"_naz_tow"};
inline constexpr QLatin1StringView Unit{"_jm"};
inline constexpr QLatin1StringView Quantity{"_ilosc"};
inline constexpr QLatin1StringView NetPrice{"_cena_nett"};
// NetValue and GrossValue have the same spellings as in InvoiceLineColumn.
inline constexpr QLatin1StringView NetValue{"_wart_nett"};
inline constexpr QLatin1StringView VatRate{"_st_vat"};
inline constexpr QLatin1StringView GrossValue{"_wart_brut"};
} // namespace JobMaterialColumn

// Every table layout of the program, defined once, columns in file order.
namespace TableLayouts {

// Each function builds a new FieldList on every call, its columns in the order they lie in the
// file.
FieldList materials();      // datafile/materiały.dbf (with .dbt: the picture)
FieldList clients();        // datafile/klienci.dbf
FieldList wholesalers();    // datafile/hurtownie.dbf
FieldList jobs();           // datafile/roboty.dbf
FieldList invoiceHeaders(); // datafile/faktury_m.dbf
FieldList invoiceLines();   // datafile/faktury_d.dbf
FieldList services();       // datafile/service.dbf
FieldList orders();         // zamówienia/zamówienia.dbf
FieldList quoteRequests();  // wyceny/wyceny.dbf
FieldList offers();         // oferty/oferty.dbf
FieldList houseProtocols(); // protokoły/protokoły.dbf (with .dbt)
FieldList pvProtocols();    // protokoły_pv/protokoły_pv.dbf (with .dbt)
FieldList switchboards();   // tablice/tablice.dbf
FieldList documentation();  // dokumentacja/dokumentacja.dbf
FieldList documents();      // dokumenty/dokumenty.dbf
FieldList notes();          // notatki/notatki.dbf (with .dbt)
// Not listed in startupFolders(): start-up creates the data folder with no table in it.
FieldList jobMaterials();   // data/<client> <job>.dbf

// An empty tables list, as for the data folder, stands for a folder made with no table in it.
struct StartupFolder
{
    QString folder;                          // relative to AppDir, no slash
    QList<QPair<QString, FieldList>> tables; // file name and layout, in creation order
};

// The folders and tables start-up makes where missing, in their order.
QList<StartupFolder> startupFolders();

} // namespace TableLayouts
