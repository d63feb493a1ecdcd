/*
 * Builds the HTML body lines of the wholesaler and offer mails. Each function starts with a
 * heading that holds the escaped document values. It then opens a styled table with its column
 * headings and adds one row per line through MailTableRows, each column with its own alignment.
 * Finally it closes the table. The offer version also adds a totals row and a remarks paragraph.
 * The result is a list of strings for the mail builder to wrap.
 */
#include "commerce/DocumentMails.h"

#include "common/mail/DocumentMailHtml.h"
#include "store/DbfTable.h"
#include "store/DocumentLineLayouts.h"

QStringList WholesalerDocumentMailContent(const QString& documentWord, const QString& date,
                                          const QString& number, const DbfTable& lines)
{
    // The heading, the table start and each heading cell are separate list entries. There are four
    // columns, all left-aligned in the body rows.
    QStringList content{
        QStringLiteral("<h4><b>") + documentWord + QStringLiteral(" z dnia ") + htmlEscape(date) +
            QStringLiteral(" nr: ") + htmlEscape(number) + QStringLiteral("</b></h4>"),
        QStringLiteral(R"(<table class="styled-table">)"),
        QStringLiteral("<thead>"),
        QStringLiteral("<tr>"),
        QStringLiteral("<th>Numer katalogowy</th>"),
        QStringLiteral("<th>Nazwa towaru</th>"),
        QStringLiteral("<th>J.m.</th>"),
        QStringLiteral("<th>Ilość</th>"),
        QStringLiteral("</tr>"),
        QStringLiteral("</thead>"),
        QStringLiteral("<tbody>"),
    };
    // Quote request lines spell these columns as order lines do.
    content += MailTableRows(lines, {{OrderLineColumn::CatalogueNumber, mailCellLeft},
                                     {OrderLineColumn::Name, mailCellLeft},
                                     {OrderLineColumn::Unit, mailCellLeft},
                                     {OrderLineColumn::Quantity, mailCellLeft}});
    // The HTML comment travels in the body but does not show in the mail.
    content += QStringLiteral("<!-- and so on... --> ");
    content += QStringLiteral(" </tbody></table>");
    return content;
}

QStringList OfferMailContent(const OfferMailValues& offer, const DbfTable& lines)
{
    // The heading carries the date, number, client and offer name, each escaped.
    QStringList content{
        QStringLiteral("<h4><b>Wycena z dnia ") + htmlEscape(offer.date) + QStringLiteral(" nr: ") +
            htmlEscape(offer.number) + QStringLiteral(" Dla: ") + htmlEscape(offer.clientName) +
            QStringLiteral(" Na: ") + htmlEscape(offer.offerName) + QStringLiteral("</b></h4>"),
        QStringLiteral(R"(<table class="styled-table">)"),
        QStringLiteral("<thead>"),
        QStringLiteral("<tr>"),
        QStringLiteral("<th>Nazwa usługi</th>"),
        QStringLiteral("<th>J.m.</th>"),
        QStringLiteral("<th>Ilość</th>"),
        QStringLiteral("<th>Cena netto za j.m.</th>"),
        QStringLiteral("<th>Wartość netto</th>"),
        QStringLiteral("<th>VAT %</th>"),
        QStringLiteral("<th>Wartość podatku</th>"),
        QStringLiteral("<th>Wartość brutto</th>"),
        QStringLiteral("</tr>"),
        QStringLiteral("</thead>"),
        QStringLiteral("<tbody>"),
    };
    // Names go left, the unit and VAT rate are centred and amounts go right, in the same order as
    // the eight headings.
    content += MailTableRows(lines, {{OfferLineColumn::Name, mailCellLeft},
                                     {OfferLineColumn::Unit, mailCellCentre},
                                     {OfferLineColumn::Quantity, mailCellRight},
                                     {OfferLineColumn::UnitNet, mailCellRight},
                                     {OfferLineColumn::NetValue, mailCellRight},
                                     {OfferLineColumn::VatRate, mailCellCentre},
                                     {OfferLineColumn::VatValue, mailCellRight},
                                     {OfferLineColumn::GrossValue, mailCellRight}});
    // The empty cells pad the totals row. "Razem:" falls under the unit price column, the net
    // total under the net value, the VAT total under the tax value and the gross total under the
    // gross value.
    const QString th = QStringLiteral("<th></th>");
    const QString thRight = QStringLiteral(R"(<th align="right">)");
    // The totals are the window's texts, escaped, and are not summed again from the lines.
    content += {
        QStringLiteral("<!-- and so on... --> "),
        QStringLiteral(" </tbody>"),
        QStringLiteral("<thead>"),
        QStringLiteral("<tr>"),
        th,
        th,
        th,
        QStringLiteral(R"(<th align="right">Razem:</th>)"),
        thRight + htmlEscape(offer.netTotal) + QStringLiteral("</th>"),
        th,
        thRight + htmlEscape(offer.vatTotal) + QStringLiteral("</th>"),
        thRight + htmlEscape(offer.grossTotal) + QStringLiteral("</th>"),
        QStringLiteral("</tr>"),
        QStringLiteral("</thead>"),
        QStringLiteral(" </table>"),
        QStringLiteral(R"(<p style="text-indent: 50px;">)") + htmlEscape(offer.remarks) +
            QStringLiteral("<p>"),
    };
    return content;
}
