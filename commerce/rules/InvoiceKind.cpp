/*
 * Turns a kind index 0..3 into the four invoice kinds' codes, chooser texts, template paths,
 * preview titles and proposed file names, each looked up in a table at that same position. It also
 * builds invoice numbers. Every lookup checks isValid first and answers empty text for an index
 * out of range.
 */
#include "commerce/rules/InvoiceKind.h"

namespace {

const char* const codes[InvoiceKind::count] = {"F", "FV", "FP", "FPV"};

} // namespace

int InvoiceKind::itemOfCode(const QString& code)
{
    // Exact, case-sensitive comparison: "fv" gives -1.
    for (int i = 0; i < count; ++i)
        if (code == QLatin1String(codes[i]))
            return i;
    return -1;
}

VatRateTotal InvoiceKind::totals(const VatRateTotals& lines) const
{
    if (isVat())
        return lines.grand();
    // Non-VAT kinds keep only the lines' net: a net of 100.00 gives net 100.00, VAT left at a
    // default FixedMoney, and gross 100.00.
    return {lines.grand().net, FixedMoney(), lines.grand().net};
}

QString InvoiceKind::code() const
{
    return isValid() ? QLatin1String(codes[item]) : QString();
}

QString InvoiceKind::itemText() const
{
    static const QString texts[count] = {QStringLiteral("Faktura"), QStringLiteral("Faktura VAT"),
                                         QStringLiteral("Faktura Proforma"),
                                         QStringLiteral("Faktura Proforma VAT")};
    return isValid() ? texts[item] : QString();
}

QString InvoiceKind::templatePath(Printout printout) const
{
    if (!isValid())
        return {};
    static const char* const bases[count] = {"faktura", "fakturavat", "proforma", "proformavat"};
    // Preview adds no suffix. Kind FV gives lrfs/fakturavatorg.lrf for Original,
    // lrfs/fakturavatkop.lrf for Copy and lrfs/fakturavat.lrf for Preview.
    const char* suffix = printout == Printout::Original ? "org" : printout == Printout::Copy ? "kop" : "";
    return QStringLiteral("lrfs/") + QLatin1String(bases[item]) + QLatin1String(suffix) +
           QStringLiteral(".lrf");
}

QString InvoiceKind::previewTitle() const
{
    static const QString titles[count] = {QStringLiteral("Faktura"), QStringLiteral("Faktura Vat"),
                                          QStringLiteral("Proforma"), QStringLiteral("Proforma Vat")};
    return isValid() ? titles[item] : QString();
}

QString InvoiceKind::proposedPdfName(const QString& buyerName) const
{
    static const QString prefixes[count] = {QStringLiteral("Faktura "), QStringLiteral("Faktura VAT "),
                                            QStringLiteral("Proforma "), QStringLiteral("Proforma VAT ")};
    if (!isValid())
        return {};
    QString name = prefixes[item] + buyerName;
    // Characters are replaced in place, so the name keeps its length: buyer "A/B" gives "Faktura
    // A_B" for kind 0.
    for (QChar& c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    return name;
}

QString InvoiceNumber(const QString& prefix, int sequence, int month, int year)
{
    // Numbers carry no padding: prefix "FV", sequence 12, month 4 and year 2030 give
    // "FV12/4/2030".
    return prefix + QString::number(sequence) + QLatin1Char('/') + QString::number(month) + QLatin1Char('/') +
           QString::number(year);
}
