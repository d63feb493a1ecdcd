#include "commerce/rules/VatRateTotals.h"

#include "store/AppError.h"
#include "store/DbfTable.h"
#include "store/TableLayouts.h"

void VatRateTotals::clear()
{
    m_rates.fill({});
    m_grand = {};
}

void VatRateTotals::addLine(const QString& rate, const QString& net, const QString& vat, const QString& gross)
{
    // A rate with no entry (another program's 150, -1 or "x") is never summed at all: counted in
    // the grand totals only, the rate rows of a printout would not add up to them.
    if (!VatRateInRange(rate))
        throw AppError(QStringLiteral("Stawka VAT „%1” nie jest %2.").arg(rate.trimmed(), vatRateRangeText));
    const int r = rate.trimmed().toInt();
    const VatRateTotal line{ParseMoney(net), ParseMoney(vat), ParseMoney(gross)};
    const auto add = [&](VatRateTotal& total) {
        total.net += line.net;
        total.vat += line.vat;
        total.gross += line.gross;
    };
    // Grand totals first: an overflow there leaves the rate's entry untouched as well.
    add(m_grand);
    add(m_rates[std::size_t(r)]);
}

void VatRateTotals::addLines(const DbfTable& lines)
{
    clear();
    // A line file that cannot be read holds no lines to sum: its totals are unknown, not zero.
    if (!lines.isReadable())
        throw AppError(lines.changedByOtherProgramReport());
    // Offer lines spell these columns as invoice lines do.
    const int rate = lines.fieldIndex(InvoiceLineColumn::VatRate);
    const int net = lines.fieldIndex(InvoiceLineColumn::NetValue);
    const int vat = lines.fieldIndex(InvoiceLineColumn::VatValue);
    const int gross = lines.fieldIndex(InvoiceLineColumn::GrossValue);
    const int name = lines.fieldIndex(InvoiceLineColumn::Name);
    if (rate < 0 || net < 0 || vat < 0 || gross < 0)
        throw AppError(QStringLiteral("Tabela pozycji nie ma kolumn stawki i kwot."));
    try {
        for (DbfTable::Bookmark row : lines.visibleRecords()) {
            try {
                addLine(lines.textAt(row, rate), lines.textAt(row, net), lines.textAt(row, vat),
                        lines.textAt(row, gross));
            } catch (const AppError& error) {
                const QString lineName = name >= 0 ? lines.textAt(row, name) : QString();
                throw AppError(QStringLiteral("Pozycja „%1”: %2").arg(lineName, error.message()));
            }
        }
    } catch (...) {
        clear();
        throw;
    }
}

QList<VatSummaryRow> VatRateTotals::summaryRows() const
{
    QList<VatSummaryRow> rows;
    for (int r = 0; r < rateCount; ++r) {
        const VatRateTotal& total = m_rates[std::size_t(r)];
        if (total.net > FixedMoney())
            rows.append({FormatMoney(total.net), QString::number(r), FormatMoney(total.vat),
                         FormatMoney(total.gross)});
    }
    return rows;
}
