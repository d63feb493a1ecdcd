#pragma once

#include <QString>

class DbfTable;
struct CompanyData;

// One invoice header, a row of datafile/faktury_m.dbf, as the invoice editor shows it. All texts;
// amounts in the "0.00" format, dates dd.MM.yyyy.
struct InvoiceHeader
{
    QString type;       // _type: "F", "FV", "FP", "FPV"
    QString number;     // _no_fakt: written only when the invoice is made
    QString place;      // _m_wyst
    QString saleDate;   // _data_sprz
    QString issueDate;  // _data_wyst
    QString taxNumber;  // _nip
    QString buyerName;  // _naz_klien
    QString address;    // _adres
    QString postcode;   // _kod
    QString postTown;   // _poczta
    QString payment;    // _sp_zap: "Gotówka" or "Przelew"
    QString term;       // _termin: whole days
    QString dueDate;    // _data_term
    QString bankName;   // _naz_banku
    QString account;    // _nr_konta
    QString net;        // _netto
    QString vat;        // _vat
    QString gross;      // _brutto
    QString status;     // _status: "Nie zapłacona" or "Zapłacona"
    QString sendStatus; // _stat_send
    QString email;      // _email

    static InvoiceHeader read(const DbfTable& table); // the current row
    // Writes every column but _no_fakt into the row being edited or appended; `withNumber`
    // writes _no_fakt too (a new invoice).
    void write(DbfTable& table, bool withNumber) const;
};

inline const QString paymentCash = QStringLiteral("Gotówka");
inline const QString paymentTransfer = QStringLiteral("Przelew");
inline const QString statusUnpaid = QStringLiteral("Nie zapłacona");
inline const QString statusPaid = QStringLiteral("Zapłacona");

// The printouts' variables: the value of `name` (exact, letter case counts) for the invoice shown,
// the seller's data, and the three totals as the editor's labels show them. A name the kind does
// not print gives an empty text. `kindItem` -1 (no kind chosen) answers GOTOWKA only.
QString InvoiceVariable(const QString& name, int kindItem, const InvoiceHeader& invoice,
                        const CompanyData& seller);
