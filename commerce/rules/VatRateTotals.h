#pragma once

#include "common/rules/Money.h"

#include <QList>
#include <QString>
#include <array>

class DbfTable;

// The net, VAT and gross sums of a document's lines for every whole VAT rate from 0 to 99, and
// their grand totals. Used by the invoice editor (totals and the printed VAT summary) and by the
// offers window.
//
//     VatRateTotals totals;
//     totals.addLines(lineTable);              // the rows the table shows, its cursor untouched
//     netLabel->setText(FormatMoney(totals.grand().net));
//     for (const VatSummaryRow& row : totals.summaryRows()) ...
//
// Sums are exact (FixedMoney) sums of the lines' stored two-decimal texts. A rate that is not a
// whole number from 0 to 99, or an amount that is not a number, throws AppError naming the line
// and its value, and nothing is summed.
struct VatRateTotal
{
    FixedMoney net;
    FixedMoney vat;
    FixedMoney gross;
};

// One row of the VAT summary: a rate with a positive net sum, its sums as "0.00" texts.
struct VatSummaryRow
{
    QString net;   // _wn
    QString rate;  // _sp: "0", "8", "23"
    QString vat;   // _wp
    QString gross; // _wb
    bool operator==(const VatSummaryRow&) const = default;
};

class VatRateTotals
{
public:
    static constexpr int rateCount = highestVatRate + 1;

    void clear();
    // Adds one line's texts (rate, net value, VAT amount, gross value).
    void addLine(const QString& rate, const QString& net, const QString& vat, const QString& gross);
    // Clears, then adds every row `lines` shows (columns _st_podat, _wart_nett, _wart_pod,
    // _wart_brut), read without moving its cursor. On an error the sums are left cleared.
    void addLines(const DbfTable& lines);

    const VatRateTotal& rate(int rate) const { return m_rates.at(rate); }
    const VatRateTotal& grand() const { return m_grand; }

    // The rates whose net sum is above zero, in rising order.
    QList<VatSummaryRow> summaryRows() const;

private:
    std::array<VatRateTotal, rateCount> m_rates{};
    VatRateTotal m_grand;
};
