#pragma once

#include <QString>
#include <QStringList>

class DbfTable;

// The content lines of the document mails (BuildDocumentMailHtml puts the style, the signature
// and the footer around them). Every stored value is escaped for HTML, so a name holding "<"
// or "&" shows as written. The line table is read without moving its cursor.

// Orders and quote requests: the heading, then a table of catalogue number, name, unit and
// quantity of every line.
//     heading: "<h4><b>Zamówienie z dnia 05.03.2026 nr: Z7-2026</b></h4>"
QStringList WholesalerDocumentMailContent(const QString& documentWord, const QString& date,
                                          const QString& number, const DbfTable& lines);

struct OfferMailValues
{
    QString date;
    QString number;
    QString clientName;
    QString offerName;
    QString remarks;
    QString netTotal; // the totals as the window shows them
    QString vatTotal;
    QString grossTotal;
};

// Offers: the heading, the eight-column table of every line, the totals row and the remarks.
QStringList OfferMailContent(const OfferMailValues& offer, const DbfTable& lines);
