/*
 * Checks VatRateTotals, which sums line texts per VAT rate into per-rate and grand totals and
 * lists summary rows in rising rate order. The first test feeds lines one at a time through
 * addLine. The second sums the visible rows of a filtered invoice-lines table through addLines,
 * which must leave the table's cursor where it was.
 */
#include "commerce/rules/VatRateTotals.h"

#include "store/AppError.h"
#include "store/DbfTable.h"
#include "store/TableLayouts.h"
#include "support/AppFolderFixture.h"

#include <gtest/gtest.h>

TEST(VatRateTotals, SumsPerRateAndSummaryInRisingRateOrder)
{
    VatRateTotals totals;
    EXPECT_EQ(FormatMoney(totals.grand().gross), "0,00");
    EXPECT_TRUE(totals.summaryRows().isEmpty());

    // Rate 23 gets two lines: net 100,00 + 0,10 = 100,10 and VAT 23,00 + 0,02 = 23,02.
    totals.addLine("23", "100,00", "23,00", "123,00");
    totals.addLine("8", "10,00", "0,80", "10,80");
    totals.addLine("23", "0,10", "0,02", "0,12");
    totals.addLine("0", "5,00", "0,00", "5,00");
    // A rate whose lines add up to no positive net gets no summary row, but counts in the totals.
    totals.addLine("5", "-3,00", "-0,15", "-3,15");
    // A rate with no entry (another program's) is summed nowhere: neither in a rate row nor in the
    // grand totals.
    for (const char* rate : {"150", "100", "-1", "x", ""}) {
        try {
            // Each refused rate throws before anything is added, so its 1,00 net never reaches the
            // grand net of 112,10.
            totals.addLine(rate, "1,00", "1,50", "2,50");
            ADD_FAILURE() << "rate " << rate << " must be refused";
        } catch (const AppError& error) {
            EXPECT_EQ(error.message(),
                      QString("Stawka VAT „%1” nie jest liczbą całkowitą od 0 do 99.").arg(rate));
        }
    }

    EXPECT_EQ(FormatMoney(totals.rate(23).net), "100,10");
    EXPECT_EQ(FormatMoney(totals.rate(23).vat), "23,02");
    // Grand net 100,00 + 10,00 + 0,10 + 5,00 − 3,00 = 112,10: the rate-5 line is subtracted even
    // though it gets no summary row.
    EXPECT_EQ(FormatMoney(totals.grand().net), "112,10");
    EXPECT_EQ(FormatMoney(totals.grand().vat), "23,67");
    EXPECT_EQ(FormatMoney(totals.grand().gross), "135,77");
    // Each row holds net, rate, VAT and gross, in that order; rate 5 is absent because its net is
    // −3,00.
    const QList<VatSummaryRow> expected{
        {"5,00", "0", "0,00", "5,00"}, {"10,00", "8", "0,80", "10,80"}, {"100,10", "23", "23,02", "123,12"}};
    EXPECT_EQ(totals.summaryRows(), expected);

    // Three lines of 0,10 show 0,30: sums of the stored texts, not of binary fractions.
    VatRateTotals tenths;
    for (int i = 0; i < 3; ++i)
        tenths.addLine("23", "0,10", "0,02", "0,12");
    EXPECT_EQ(FormatMoney(tenths.grand().net), "0,30");
}

class VatRateTotalsTable : public AppFolderFixture
{
};

TEST_F(VatRateTotalsTable, SumsTheShownLinesWithoutMovingTheCursorAndNamesABadLine)
{
    DbfTable::create(appDir(), "lines.dbf", TableLayouts::invoiceLines());
    DbfTable lines;
    lines.open(appDir(), "lines.dbf");
    const auto add = [&](const char* number, const char* name, const char* rate, const char* net) {
        lines.writeRow(DbfTable::RowChange::Append, [&] {
            lines.setText("_no_fakt", number);
            lines.setText("_naz_tow", name);
            lines.setText("_st_podat", rate);
            lines.setText("_wart_nett", net);
            lines.setText("_wart_pod", "1,00");
            lines.setText("_wart_brut", "2,00");
        });
    };
    add("FV1/3/2025", "A", "23", "1,00");
    add("FV2/3/2025", "B", "8", "5,00");
    add("FV1/3/2025", "C", "8", "1,00");
    // Only the FV1/3/2025 rows stay visible: A at 23 and C at 8, each with a net of 1,00, so the
    // grand net is 2,00 and B's 5,00 is left out.
    lines.setFilter([](const DbfTable& t) { return t.text("_no_fakt") == "FV1/3/2025"; });
    lines.setFiltered(true);
    lines.last();
    const DbfTable::Bookmark current = lines.currentRecord();

    VatRateTotals totals;
    totals.addLines(lines);
    EXPECT_EQ(FormatMoney(totals.grand().net), "2,00");
    EXPECT_EQ(FormatMoney(totals.rate(8).net), "1,00");
    EXPECT_EQ(lines.currentRecord(), current);

    add("FV1/3/2025", "ZŁA", "x", "1,00");
    try {
        totals.addLines(lines);
        FAIL() << "a rate that is no number must be reported";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().contains("ZŁA")) << error.message().toStdString();
    }
    // A failed addLines leaves the totals at zero, not at the 2,00 summed before.
    EXPECT_EQ(FormatMoney(totals.grand().net), "0,00");
}
