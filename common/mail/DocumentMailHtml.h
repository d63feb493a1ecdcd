#pragma once

#include "store/MailAccount.h"

#include <QString>
#include <QStringList>

class DbfTable;

// The HTML bodies of document mails: a fixed head with the table style, the document's own
// lines, the signature and the footer. Every value inserted into the HTML goes through
// htmlEscape(), so a name such as "<ABC>" shows as written.

QString htmlEscape(const QString& text); // & < > "

// The finished body (the lines joined with line breaks) around the document's content lines,
// which are taken as they are: callers escape the values they put into them.
// With the built-in account the footer asks the public-address endpoint once.
QString BuildDocumentMailHtml(const QStringList& contentLines, const MailSettings& settings);

// The rows of a document's table in the body: for each visible row of `table` (read without
// moving its cursor) "<tr>", one line per cell - its opening tag, the column's escaped value and
// "</td>" - and "</tr>". A column the table lacks gives an empty cell.
struct MailTableCell
{
    QString column; // "_naz_tow"
    QString open;   // "<td>", R"(<td align="right">)"
};
QStringList MailTableRows(const DbfTable& table, const QList<MailTableCell>& cells);
inline const QString mailCellLeft = QStringLiteral("<td>");
inline const QString mailCellCentre = QStringLiteral(R"(<td align="center">)");
inline const QString mailCellRight = QStringLiteral(R"(<td align="right">)");

QStringList MailSignatureBlock(const MailSignature& signature);

// The footer line; the long form (built-in account) carries `publicIp` as given, also empty.
QString MailFooter(bool useProgramMailSettings, const QString& publicIp);

// The program maker's web page, linked from the footer.
inline const QString makerWebAddress = QStringLiteral("https://tarnivo.pl");
