/*
 * Builds the HTML body of a document mail: a fixed stylesheet for tables of class styled-table,
 * the caller's content lines, a signature table and a footer, joined with newlines. MailTableRows
 * turns the visible records of a DbfTable into <tr> lines, one <td> per requested cell. Text from
 * the signature, the table and the public address goes through htmlEscape before it is put into
 * markup; the content lines and the fixed markup go in as they stand.
 */
#include "common/mail/DocumentMailHtml.h"

#include "common/mail/PublicIp.h"
#include "store/DbfTable.h"

// Qt's toHtmlEscaped replaces <, >, & and " with entities, so a name or number can neither open a
// tag nor end a quoted attribute such as href.
QString htmlEscape(const QString& text)
{
    return text.toHtmlEscaped();
}

// Each field is escaped once and used where it stands; phone and email each appear twice, as the
// link target and as the link's visible text.
QStringList MailSignatureBlock(const MailSignature& signature)
{
    const QString company = htmlEscape(signature.company);
    const QString person = htmlEscape(signature.person);
    const QString phone = htmlEscape(signature.phone);
    const QString email = htmlEscape(signature.email);
    return {
        QStringLiteral(
            R"(<table  data-mysignature-date="2019-11-27T18:59:08.917Z" data-mysignature-is-paid="0" cellspacing="0" width="1000" cellpadding="0" border="0">)"),
        QStringLiteral("<tr>"),
        QStringLiteral(
            R"(<td style="border-left:2px solid;vertical-align: top;border-color:#003399;padding:0 0 0 9px;" valign="top">)"),
        QStringLiteral(
            R"(<table cellspacing="0" cellpadding="0" border="0" style="line-height: 1.4;font-family:Verdana, Geneva, sans-serif;font-size:85%;color: #000001;">)"),
        QStringLiteral("<tr>"),
        QStringLiteral("<td>"),
        QStringLiteral(R"(<span style="font: 1.2em Verdana, Geneva, sans-serif;color:#003399;">)"),
        QStringLiteral("<b>") + company + QStringLiteral("</b>"),
        QStringLiteral("</span>"),
        QStringLiteral(R"(<span style="font-family:Verdana, Geneva, sans-serif;color: #000001;">)"),
        QStringLiteral("&nbsp;"),
        QStringLiteral("&nbsp;"),
        QStringLiteral("</span>"),
        QStringLiteral("</td>"),
        QStringLiteral("</tr>"),
        QStringLiteral("<tr>"),
        QStringLiteral(R"(<td style="padding: 5px 0;">)"),
        QStringLiteral(R"(<div style="font-family:Verdana, Geneva, sans-serif;color: #000001;">)") + person +
            QStringLiteral("</div>"),
        QStringLiteral("</td>"),
        QStringLiteral("</tr>"),
        QStringLiteral("<tr>"),
        QStringLiteral("<td>"),
        QStringLiteral(
            R"(<span style="font-family:Verdana, Geneva, sans-serif;color:#003399;">Tel:&nbsp;</span>)"),
        QStringLiteral("<span>"),
        QStringLiteral(R"(<a style="font-family:Verdana, Geneva, sans-serif;color:#000001;" href="tel:)") +
            phone + QStringLiteral(R"(">)") + phone + QStringLiteral("</a>"),
        QStringLiteral("</span>"),
        QStringLiteral("</td>"),
        QStringLiteral("</tr>"),
        QStringLiteral("<tr>"),
        QStringLiteral("<td>"),
        QStringLiteral(
            R"(<span style="font-family:Verdana, Geneva, sans-serif;color:#003399;">e-mail:&nbsp;</span>)"),
        QStringLiteral("<span>"),
        QStringLiteral(R"(<a href="mailto:)") + email +
            QStringLiteral(
                R"(" style="font-family:Verdana, Geneva, sans-serif;color:#000001;" target="_blank">)") +
            email + QStringLiteral("</a>"),
        QStringLiteral("</span>"),
        QStringLiteral("</td>"),
        QStringLiteral("</tr>"),
        QStringLiteral("</table>"),
        QStringLiteral("</td>"),
        QStringLiteral("</tr>"),
        QStringLiteral("</table>"),
    };
}

// The long footer, used with the program's own mail settings, asks the reader to answer the
// address in the signature and names the address the mail was sent from; the short one carries
// only the program line and the link.
QString MailFooter(bool useProgramMailSettings, const QString& publicIp)
{
    const QString link = QStringLiteral("<a href=\"") + makerWebAddress + QStringLiteral("\">") +
                         makerWebAddress + QStringLiteral("</a>");
    const QString open = QStringLiteral(R"(<footer><span style="font-size: x-small; color: gray">)");
    const QString close = QStringLiteral("</span></footer>");
    if (useProgramMailSettings)
        return open +
               QStringLiteral(
                   "Nie odpowiadaj bezpośrednio na tego maila, tylko na adres zamieszczony w jego "
                   "sygnaturce. Niniejsza wiadomość została wygenerowana z programu Tarnivo v.2.1.0. ") +
               link + QStringLiteral(" i wysłana z adresu ip ") + htmlEscape(publicIp) + close;
    return open + QStringLiteral("Niniejsza wiadomość została wygenerowana z programu Tarnivo v.2.1.0. ") +
           link + close;
}

// The content lines are taken as HTML as they stand, so any stored text inside them must already
// be escaped, as MailTableRows does for its cells.
QString BuildDocumentMailHtml(const QStringList& contentLines, const MailSettings& settings)
{
    QStringList lines{
        QStringLiteral("<html>"),
        QStringLiteral("<body>"),
        QStringLiteral("<style>"),
        QStringLiteral(
            ".styled-table { border-collapse: collapse; margin: 25px 0; font-size: 0.9em; font-family: "
            "sans-serif; min-width: 400px; box-shadow: 0 0 20px rgba(0, 0, 0, 0.15); }"),
        QStringLiteral(
            ".styled-table thead tr { background-color: #000080; color: #ffffff; text-align: left; }"),
        QStringLiteral(".styled-table th, .styled-table td { padding: 12px 15px; }"),
        QStringLiteral(
            ".styled-table tbody tr { border-bottom: 1px solid #dddddd; } .styled-table tbody "
            "tr:nth-of-type(even) { background-color: #f3f3f3; } .styled-table tbody tr:last-of-type { "
            "border-bottom: 2px solid #000080; }"),
        QStringLiteral(".styled-table tbody tr.active-row { font-weight: bold; color: #000080; }"),
        QStringLiteral("</style>"),
    };
    lines += contentLines;
    lines += MailSignatureBlock(settings.signature);
    // The public address is asked for only when the long footer shows it; the short footer gets an
    // empty text that it never uses.
    const bool longFooter = settings.useProgramMailSettings();
    lines += MailFooter(longFooter, longFooter ? GetPublicIpAddress(settings.publicIpEndpoint) : QString());
    lines += QStringLiteral("</body>");
    lines += QStringLiteral("</html>");
    return lines.join(QLatin1Char('\n'));
}

QStringList MailTableRows(const DbfTable& table, const QList<MailTableCell>& cells)
{
    // Column indices are looked up once, before any row, and stay parallel to cells. A column the
    // table lacks gives a negative index: that cell is empty in every row instead of failing. With
    // two cells whose second column is missing, each row gets two <td> lines, the second with no
    // value.
    QList<int> columns;
    for (const MailTableCell& cell : cells)
        columns.append(table.fieldIndex(cell.column));
    QStringList lines;
    // Rows follow visibleRecords, in its order; each yields a <tr>, one line per cell, and a
    // </tr>.
    for (DbfTable::Bookmark row : table.visibleRecords()) {
        lines += QStringLiteral("<tr>");
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const QString value = columns[i] >= 0 ? table.textAt(row, columns[i]) : QString();
            // The cell's own opening text is put in unchanged; only the value read from the table
            // is escaped before the closing </td>.
            lines += cells[i].open + htmlEscape(value) + QStringLiteral("</td>");
        }
        lines += QStringLiteral("</tr>");
    }
    return lines;
}
