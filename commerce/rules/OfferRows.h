#pragma once

#include "commerce/rules/OfferLines.h"

#include <QString>

class DbfTable;

// The client an offer is made for: the clients list's row as the window picked it.
struct OfferClient
{
    QString name;       // _naz_klien
    QString address;    // _adres
    QString postCode;   // _kod
    QString postOffice; // _poczta
    QString nip;        // _nip
    QString email;      // _email, stored as the offer's _mail_kli
};

// The values of a service line of an offer, as the line dialog confirmed them.
struct OfferServiceLine
{
    QString name;
    QString unit;
    QString quantity;
    QString unitNetPrice;
    QString netValue;
    QString vatRate;
    QString vat;
    QString grossValue;
};

// What an offer's rows hold: the register row (oferty/oferty.dbf) and the rows of its line table.
// Each fill sets the values of the current row inside the caller's DbfTable::writeRow, so the
// window keeps deciding which row is written and when; this says what goes into which column.
namespace OfferRows {

inline const QString sentStatus = QStringLiteral("Wysłane");
inline const QString notSentStatus = QStringLiteral("Nie wysłane");
inline const QString materialKind = QStringLiteral("TOWAR"); // a line's _rodzaj
inline const QString serviceKind = QStringLiteral("USLUGA");

// A new offer: today's date, its number, its name and client, no remarks, not sent.
void fillNewOffer(DbfTable& offers, const QString& number, const QString& name, const OfferClient& client);
// "Edycja": the name and the client chosen again.
void fillNameAndClient(DbfTable& offers, const QString& name, const OfferClient& client);
void fillRemarks(DbfTable& offers, const QString& remarks);

// A material line, added or changed: no number, no unit gross price.
void fillMaterialLine(DbfTable& lines, const OfferMaterialLine& line);
// A service line carries the offer's number; its kind is written when the line is added.
void fillServiceLine(DbfTable& lines, const QString& number, const OfferServiceLine& line, bool added);

} // namespace OfferRows
