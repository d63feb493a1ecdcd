/*
 * Pins the fixed-point money rules. FixedMoney holds counts of 1/10000, so 12,5 is 125000 counts.
 * Text is parsed exactly and rounded once to four decimals with ties to even. Formatting rounds to
 * two decimals with halves away from zero. Arithmetic, VAT and quantity helpers must throw
 * AppError rather than wrap or round twice.
 */
#include "common/rules/Money.h"

#include "store/AppError.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

FixedMoney counts(qint64 c)
{
    return FixedMoney::fromCounts(c);
}

// Ties go to even at the fourth decimal: 0,00005 is half a count and gives 0, 0,00015 gives 2, and
// 0,00025 gives 2. Any digit past the half, as in 0,000050001, lifts it to 1. Exponents are read,
// and the largest text maps exactly to qint64 max.
TEST(MoneyParse, ReadsExactDecimalsWithTiesToEvenAtTheFourthDecimal)
{
    const struct
    {
        const char* text;
        qint64 counts;
    } cases[] = {
        {"2,675", 26750},
        {"0,00005", 0},
        {"0,00015", 2},
        {"0,00025", 2},
        {"-0,00015", -2},
        {"0,000050001", 1},
        {"12,5", 125000},
        {"  12,5 ", 125000},
        {"-3", -30000},
        {"+7", 70000},
        {"1e2", 1000000},
        {"1,5E-2", 150},
        {",5", 5000},
        {"5,", 50000},
        {"0", 0},
        {"1e-500", 0},
        {"922337203685477,5807", std::numeric_limits<qint64>::max()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseMoney(QString::fromUtf8(c.text)).counts(), c.counts);
    }
}

// One count past qint64 max, huge exponents, a dot as the decimal mark and grouped digits are all
// refused. TryParseMoney gives false for the same texts and takes nullptr when only the verdict is
// wanted.
TEST(MoneyParse, RefusesWhatIsNoNumberOrTooLarge)
{
    for (const char* text : {"", " ", ",", "12.5", "1,2,5", "abc", "1a", "--1", "1e", "1e+", "1 000",
                             "922337203685477,5808", "1e400", "1e99999999999"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ParseMoney(QString::fromUtf8(text)), AppError);
        EXPECT_FALSE(TryParseMoney(QString::fromUtf8(text), nullptr));
    }
    FixedMoney out;
    EXPECT_TRUE(TryParseMoney(QStringLiteral("1,25"), &out));
    EXPECT_EQ(out.counts(), 12500);
}

// 50 counts is 0,005 and rounds up to 0,01, and -50 rounds to -0,01. -49 gives 0,00 with no sign,
// so a negative value that rounds to zero never shows as -0,00.
TEST(MoneyFormat, RoundsHalvesAwayFromZeroAtTheSecondDecimal)
{
    const struct
    {
        qint64 counts;
        const char* text;
    } cases[] = {
        {50, "0,01"},
        {49, "0,00"},
        {-50, "-0,01"},
        {-49, "0,00"},
        {-40, "0,00"},
        {0, "0,00"},
        {12350, "1,24"},
        {12349, "1,23"},
        {120000, "12,00"},
        {12345678900, "1234567,89"},
        {-12345, "-1,23"},
        {-12355, "-1,24"},
        {std::numeric_limits<qint64>::max(), "922337203685477,58"},
        {std::numeric_limits<qint64>::min(), "-922337203685477,58"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counts);
        EXPECT_EQ(FormatMoney(counts(c.counts)), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(FormatMoney(ParseMoney(QStringLiteral("-0,004"))), QStringLiteral("0,00"));
}

TEST(MoneyFormat, PlainRealsAndAmountTextsRoundFromTheirDecimalValue)
{
    // 2.675 and 1.005 are held in binary just below the half; they still round up.
    EXPECT_EQ(FormatMoney(2.675), QStringLiteral("2,68"));
    EXPECT_EQ(FormatMoney(1.005), QStringLiteral("1,01"));
    // 19.99 * 2.5 is expected to give 49,98, the rounding of the decimal product 49,975.
    EXPECT_EQ(FormatMoney(19.99 * 2.5), QStringLiteral("49,98"));
    EXPECT_EQ(FormatMoney(-0.001), QStringLiteral("0,00"));
    EXPECT_THROW(FormatMoney(1e30), AppError);
    EXPECT_THROW(FormatMoney(std::numeric_limits<double>::quiet_NaN()), AppError);

    const struct
    {
        const char* text;
        const char* rounded;
    } cases[] = {
        {"2,675", "2,68"},  {"1,005", "1,01"},   {"12", "12,00"},     {"3,456", "3,46"}, {"7", "7,00"},
        {"-0,004", "0,00"}, {"-1,005", "-1,01"}, {"1,00499", "1,00"}, {" 0,5 ", "0,50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RoundAmountText(QString::fromUtf8(c.text)), QString::fromUtf8(c.rounded));
    }
    // RoundAmountText refuses malformed texts and also magnitudes such as 1e30 that do not fit.
    for (const char* bad : {",", "1,2,3", "", "1e30", "9e34", "1e300"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(RoundAmountText(QString::fromUtf8(bad)), AppError);
    }
}

// Each result is expected to be the exact product or quotient rounded once to a count with ties to
// even. 0,0001 × 0,5 is half a count and gives 0, while 3 counts × 0,5 is 1,5 counts and gives 2.
// 1/3 gives 3333 and -2/3 gives -6667.
TEST(MoneyArithmetic, ProductAndQuotientRoundOnceTiesToEven)
{
    const qint64 half = 5000;                                            // 0,50
    EXPECT_EQ(FixedMoney::product(counts(1), counts(half)).counts(), 0); // 0,00005 -> 0
    EXPECT_EQ(FixedMoney::product(counts(3), counts(half)).counts(), 2); // 0,00015 -> 2
    EXPECT_EQ(FixedMoney::product(counts(-3), counts(half)).counts(), -2);
    EXPECT_EQ(FixedMoney::quotient(counts(10000), counts(30000)).counts(), 3333);
    EXPECT_EQ(FixedMoney::quotient(counts(-20000), counts(30000)).counts(), -6667);
    EXPECT_EQ(FixedMoney::quotient(counts(1), counts(20000)).counts(), 0); // 0,5 count -> even 0
    EXPECT_EQ(FixedMoney::quotient(counts(3), counts(20000)).counts(), 2); // 1,5 counts -> even 2
    EXPECT_EQ(NetValue(QStringLiteral("19,99"), QStringLiteral("2,5")).counts(), 499750);
    EXPECT_EQ(FormatMoney(NetValue(QStringLiteral("19,99"), QStringLiteral("2,5"))), QStringLiteral("49,98"));
    // The net value is rounded once, from the exact texts: neither factor is cut to 4 decimals first.
    EXPECT_EQ(NetValue(QStringLiteral("1000"), QStringLiteral("1,00005")).counts(), 10000500);
    EXPECT_EQ(NetValue(QStringLiteral("0,00005"), QStringLiteral("3")).counts(), 2); // 0,00015 -> even 2
    // -2,5 × 0,00003 is -0,000075, that is -0,75 of a count, and it rounds to -1.
    EXPECT_EQ(NetValue(QStringLiteral("-2,5"), QStringLiteral("0,00003")).counts(), -1);
    // Because both texts are held exactly, 0,1 + 0,2 is exactly 0,30, which a sum of doubles would
    // not give.
    EXPECT_EQ(FormatMoney(ParseMoney(QStringLiteral("0,1")) + ParseMoney(QStringLiteral("0,2"))),
              QStringLiteral("0,30"));
}

TEST(MoneyArithmetic, OverflowAndZeroDivisorThrowInsteadOfWrapping)
{
    const FixedMoney max = counts(std::numeric_limits<qint64>::max());
    const FixedMoney min = counts(std::numeric_limits<qint64>::min());
    EXPECT_THROW(max + counts(1), AppError);
    EXPECT_THROW(min - counts(1), AppError);
    FixedMoney sum = max;
    EXPECT_THROW(sum += counts(1), AppError);
    EXPECT_EQ(sum, max); // a failed sum leaves the value alone
    EXPECT_THROW(FixedMoney::product(max, FixedMoney::fromInteger(2)), AppError);
    // Dividing by counts(1), which is 0,0001, multiplies by 10000, so max overflows.
    EXPECT_THROW(FixedMoney::quotient(max, counts(1)), AppError);
    EXPECT_THROW(FixedMoney::quotient(FixedMoney::fromInteger(1), FixedMoney()), AppError);
    // max / 1000 is about 9,2e15 units, which at 10000 counts each needs about 9,2e19 counts, past
    // the qint64 limit of about 9,2e18.
    EXPECT_THROW(FixedMoney::fromInteger(std::numeric_limits<qint64>::max() / 1000), AppError);
    EXPECT_EQ(FixedMoney::product(max, FixedMoney::fromInteger(1)), max);
}

// The VAT keeps four decimals and the gross is then shown to two. 19,99 at 23 gives a VAT of
// 4,5977 (45977 counts) and a gross of 24,5877, shown as 24,59. 0,01 at 23 gives 0,0023 and a
// gross of 0,01. Leading zeros and blanks in the rate are accepted.
TEST(MoneyVat, GrossFromNetKeepsTheVatToFourDecimals)
{
    const struct
    {
        const char* net;
        const char* rate;
        qint64 vatCounts;
        const char* gross;
    } cases[] = {
        {"19,99", "23", 45977, "24,59"},   {"100,00", "23", 230000, "123,00"}, {"10,00", "8", 8000, "10,80"},
        {"0,01", "23", 23, "0,01"},        {"1,50", "23", 3450, "1,85"},       {"0,50", "23", 1150, "0,62"},
        {"12,34", "100", 123400, "24,68"}, {"12,34", "0", 0, "12,34"},         {"20", "05", 10000, "21,00"},
        {"20", " 5 ", 10000, "21,00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.net) + " @ " + c.rate);
        const GrossResult r = GrossFromNet(QString::fromUtf8(c.net), QString::fromUtf8(c.rate));
        EXPECT_EQ(r.vat.counts(), c.vatCounts);
        EXPECT_EQ(FormatMoney(r.gross), QString::fromUtf8(c.gross));
    }
}

// A rate in whole percent becomes factors in counts: 23 gives 0,23 (2300) and a gross factor of
// 1,23 (12300). Decimal rates, a percent sign and oversized numbers are refused.
TEST(MoneyVat, FactorsAndRefusedRates)
{
    const struct
    {
        const char* rate;
        qint64 factor;
        qint64 gross;
    } cases[] = {
        {"23", 2300, 12300}, {"8", 800, 10800}, {"05", 500, 10500}, {"0", 0, 10000}, {"100", 10000, 20000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        const VatFactors f = VatFactor(QString::fromUtf8(c.rate));
        EXPECT_EQ(f.factor.counts(), c.factor);
        EXPECT_EQ(f.grossFactor.counts(), c.gross);
    }
    for (const char* bad : {"", "2,3", "23%", "abc", "99999999999999999999"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(VatFactor(QString::fromUtf8(bad)), AppError);
    }
    EXPECT_THROW(GrossFromNet(QStringLiteral("1,2,5"), QStringLiteral("23")), AppError);
}

// Quantities print with only the decimals they need. For doubles, 1e14 is written in full but 1e15
// as 1E15, and 0,00001 is written in full but 1,5e-6 as 1,5E-6. 123456789,123456789 is cut to 15
// significant digits, and -0,0 prints as 0.
TEST(MoneyQuantities, GeneralDecimalTextAndExactStockArithmetic)
{
    EXPECT_EQ(FormatQuantity(counts(25000)), QStringLiteral("2,5"));
    EXPECT_EQ(FormatQuantity(counts(20000)), QStringLiteral("2"));
    EXPECT_EQ(FormatQuantity(counts(-1)), QStringLiteral("-0,0001"));
    EXPECT_EQ(FormatQuantity(counts(0)), QStringLiteral("0"));

    const struct
    {
        double value;
        const char* text;
    } reals[] = {
        {0.1 + 0.2, "0,3"},
        {12.5, "12,5"},
        {2, "2"},
        {-1.5, "-1,5"},
        {1e14, "100000000000000"},
        {1e15, "1E15"},
        {0.00001, "0,00001"},
        {1.5e-6, "1,5E-6"},
        {123456789.123456789, "123456789,123457"},
        {-0.0, "0"},
    };
    for (const auto& c : reals) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatGeneralDecimal(c.value), QString::fromUtf8(c.text));
    }

    const struct
    {
        const char* a;
        const char* b;
        const char* sum;
        const char* difference;
    } stock[] = {
        {"0,1", "0,2", "0,3", "-0,1"},
        {"10", "3", "13", "7"},
        {"3", "10", "13", "-7"},
        {"2,5", "2,5", "5", "0"},
        {"0,00001", "1", "1,00001", "-0,99999"},
        {"-2", "-3", "-5", "1"},
        {"99,99", "0,01", "100", "99,98"},
    };
    // Stock sums and differences are expected to be exact decimals, so 0,1 + 0,2 is 0,3 and 99,99
    // + 0,01 is 100 with no trailing zeros.
    for (const auto& c : stock) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b);
        EXPECT_EQ(AddQuantities(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), QString::fromUtf8(c.sum));
        EXPECT_EQ(SubtractQuantities(QString::fromUtf8(c.a), QString::fromUtf8(c.b)),
                  QString::fromUtf8(c.difference));
    }
    EXPECT_THROW(AddQuantities(QStringLiteral("1,2,3"), QStringLiteral("1")), AppError);
    EXPECT_THROW(SubtractQuantities(QStringLiteral("1"), QString()), AppError);
}

} // namespace

// A negative gross gives a negative net and VAT, and a zero rate leaves the gross as the net. A
// rate of -100, which makes the gross factor zero, throws.
TEST(MoneyVat, NetFromGrossRoundsNetAndVatFromTheExactQuotient)
{
    const struct
    {
        const char* gross;
        const char* rate;
        const char* net;
        const char* vat;
    } cases[] = {{"123,00", "23", "100,00", "23,00"}, {"100,00", "23", "81,30", "18,70"},
                 {"10,00", "8", "9,26", "0,74"},      {"0,01", "23", "0,01", "0,00"},
                 {"50,00", "0", "50,00", "0,00"},     {"-123,00", "23", "-100,00", "-23,00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.gross) + " @ " + c.rate);
        const NetResult r = NetFromGross(ParseMoney(QString::fromUtf8(c.gross)), QString::fromUtf8(c.rate));
        EXPECT_EQ(FormatMoney(r.net), QString::fromUtf8(c.net));
        EXPECT_EQ(FormatMoney(r.vat), QString::fromUtf8(c.vat));
    }
    // Net and VAT are each rounded from the unrounded quotient: 100 / 1,23 = 81,300813...
    EXPECT_EQ(NetFromGross(ParseMoney("100"), "23").net.counts(), 813008);
    // 186992 is 100 minus 81,300813 rounded to counts, and together with 813008 it makes exactly
    // 1000000, so net plus VAT gives back the gross.
    EXPECT_EQ(NetFromGross(ParseMoney("100"), "23").vat.counts(), 186992);
    EXPECT_THROW(NetFromGross(ParseMoney("100"), "-100"), AppError);
    EXPECT_THROW(NetFromGross(ParseMoney("100"), "x"), AppError);
}
