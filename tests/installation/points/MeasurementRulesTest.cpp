/*
 * Checks the measurement rules against worked numbers: the trip current and allowed loop impedance
 * for each listed breaker, which texts the breaker lists accept, how Zs is compared with Za, the
 * range of random impedances, and the corrected earthing resistance Rs × kg with its single error
 * message. Decimal texts use a comma, are read into fixed point and written back with two
 * decimals. Every unreadable or overflowing input throws AppError instead of giving a value.
 */
#include "common/rules/Money.h"
#include "installation/points/rules/EarthingRules.h"
#include "installation/points/rules/ShockProtectionRules.h"
#include "store/AppError.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace ShockProtectionRules;

// Every breaker of the lists: Ia = k × In and Za = 230 / Ia with two decimals. The tenths of a
// cent are where rounding goes wrong: 230/320 = 0,71875 and 230/400 = 0,575 (printf gives 0,57).
TEST(ShockProtectionRules, TripCurrentAndAllowedImpedanceForEveryBreaker)
{
    // One row of the breaker table: the list texts for type and rated current, the expected Ia in
    // amperes and the expected Za text.
    struct Case
    {
        const char* type;
        const char* rated;
        int ia;
        const char* za;
    };
    // The rows fix the factor at 5 for type B and 10 for type C. For example, B 6 gives 30 A, and
    // 230 / 30 = 7,666… rounds to 7,67; C 32 gives 320 A, and 0,71875 rounds to 0,72.
    const Case cases[] = {
        {"B", "6", 30, "7,67"},   {"B", "10", 50, "4,60"},  {"B", "16", 80, "2,88"},
        {"B", "20", 100, "2,30"}, {"B", "25", 125, "1,84"}, {"B", "32", 160, "1,44"},
        {"B", "40", 200, "1,15"}, {"C", "6", 60, "3,83"},   {"C", "10", 100, "2,30"},
        {"C", "16", 160, "1,44"}, {"C", "20", 200, "1,15"}, {"C", "25", 250, "0,92"},
        {"C", "32", 320, "0,72"}, {"C", "40", 400, "0,58"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.rated);
        // Dereferenced without a check, so each row's texts must be items of the lists; the next
        // test pins down which texts are not.
        const int ia = tripCurrent(*tripFactorOf(QString::fromLatin1(c.type)),
                                   *ratedCurrentOf(QString::fromLatin1(c.rated)));
        EXPECT_EQ(ia, c.ia);
        EXPECT_EQ(AllowedLoopImpedanceText(QString::number(ia)), QString::fromLatin1(c.za));
    }
}

TEST(ShockProtectionRules, ListTextsOutsideTheItemsGiveNoFactor)
{
    // Only exact list items give a factor: lower case, a trailing space, the empty text, an
    // unlisted type or a type joined to a current give none.
    for (const char* text : {"b", "B ", "", "D", "C10"})
        EXPECT_FALSE(tripFactorOf(QString::fromLatin1(text))) << text;
    // The rated current must match an item exactly, so empty, zero, an unlisted 13, a leading zero
    // or a trailing space give nothing.
    for (const char* text : {"", "0", "13", "06", "16 "})
        EXPECT_FALSE(ratedCurrentOf(QString::fromLatin1(text))) << text;
}

TEST(ShockProtectionRules, AllowedImpedanceOfTypedAndDegenerateCurrents)
{
    EXPECT_EQ(AllowedLoopImpedanceText(QStringLiteral("0")), QStringLiteral("0,00"));
    // Not zero, but zero in fixed point: no division by zero.
    EXPECT_EQ(AllowedLoopImpedanceText(QStringLiteral("0,00004")), QStringLiteral("0,00"));
    EXPECT_EQ(AllowedLoopImpedanceText(QStringLiteral("0,00005")), QStringLiteral("0,00")); // ties to even: 0
    // 0,00015 is read to four decimals, ties to even, as 0,0002, so Za is 230 / 0,0002 =
    // 1150000,00 and not 230 / 0,00015.
    EXPECT_EQ(AllowedLoopImpedanceText(QStringLiteral("0,00015")), QStringLiteral("1150000,00"));
    EXPECT_EQ(AllowedLoopImpedanceText(QStringLiteral("30")), QStringLiteral("7,67"));
    // A typed decimal Ia works as well: 230 / 92,5 = 2,486… gives 2,49.
    EXPECT_EQ(AllowedLoopImpedanceText(QStringLiteral("92,5")), QStringLiteral("2,49"));
    // Empty, a lone comma, two commas and letters are no number and throw rather than giving 0,00.
    for (const char* bad : {"", ",", "1,2,3", "abc"})
        EXPECT_THROW(AllowedLoopImpedanceText(QString::fromLatin1(bad)), AppError) << bad;
}

TEST(ShockProtectionRules, WarningOnlyWhenZsExceedsZa)
{
    // The warning is a strict comparison: one cent above Za warns, and equal does not.
    EXPECT_TRUE(loopImpedanceTooHigh(QStringLiteral("2,89"), QStringLiteral("2,88")));
    EXPECT_FALSE(loopImpedanceTooHigh(QStringLiteral("2,88"), QStringLiteral("2,88")));
    // Compared as fixed-point numbers, not as texts, so a trailing zero changes nothing.
    EXPECT_FALSE(loopImpedanceTooHigh(QStringLiteral("2,880"), QStringLiteral("2,88")));
    EXPECT_FALSE(loopImpedanceTooHigh(QStringLiteral("0,00"), QStringLiteral("0,00")));
    // An empty Zs is an error, not a zero.
    EXPECT_THROW(loopImpedanceTooHigh(QString(), QStringLiteral("2,88")), AppError);
}

TEST(ShockProtectionRules, RandomValuesStayInTheRangeEitherWayRound)
{
    // A fixed seed makes the 500 draws the same on every run.
    QRandomGenerator generator(12345);
    for (int i = 0; i < 500; ++i) {
        // RandomInRange gives a value in the half-open range from the lower to the higher bound,
        // whichever order the bounds come in.
        const double forward = RandomInRange(0.65, 0.92, generator);
        const double reversed = RandomInRange(0.92, 0.65, generator);
        ASSERT_GE(forward, 0.65);
        ASSERT_LT(forward, 0.92);
        ASSERT_GE(reversed, 0.65);
        ASSERT_LT(reversed, 0.92);
        // The text is rounded to two decimals and may therefore reach the upper bound itself,
        // hence the closed checks below; the bounds are also given high first here.
        const FixedMoney text =
            ParseMoney(randomLoopImpedanceText(QStringLiteral("0,92"), QStringLiteral("0,65"), generator));
        ASSERT_GE(text, ParseMoney(QStringLiteral("0,65")));
        ASSERT_LE(text, ParseMoney(QStringLiteral("0,92")));
    }
    // Equal bounds give exactly that bound, both as a number and as text with two decimals.
    EXPECT_EQ(RandomInRange(0.8, 0.8, generator), 0.8);
    EXPECT_EQ(randomLoopImpedanceText(QStringLiteral("1,5"), QStringLiteral("1,5"), generator),
              QStringLiteral("1,50"));
    // An unreadable bound throws, as the other rules do.
    EXPECT_THROW(randomLoopImpedanceText(QStringLiteral("0,65"), QStringLiteral("x"), generator), AppError);
}

TEST(EarthingRules, CorrectedResistance)
{
    struct Case
    {
        const char* rs;
        const char* kg;
        const char* corrected;
    };
    // Each row is Rs, kg and the expected text of Rs × kg: 12,5 × 1,2 = 15 gives 15,00, and a zero
    // Rs gives 0,00 whatever kg is.
    const Case cases[] = {
        {"12,5", "1,2", "15,00"},   {"3,33", "1,4", "4,66"}, // 4,662 in fixed point
        {"7", "1", "7,00"},         {"5,395", "1", "5,40"},  // a half cent goes up, as FormatMoney rounds
        {"0,575", "1", "0,58"},     {"0", "2,2", "0,00"},
        {"10", "1,00005", "10,00"}, // kg read to 4 decimals, ties to even: 1,0000
        {"2,5", "1,3", "3,25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rs) + " x " + c.kg);
        EXPECT_EQ(
            EarthingRules::correctedResistanceText(QString::fromLatin1(c.rs), QString::fromLatin1(c.kg)),
            QString::fromLatin1(c.corrected));
    }
}

TEST(EarthingRules, MissingBadOrHugeValuesGiveTheMessage)
{
    // Every failure, whether a missing, unreadable or overflowing value, must give the same
    // message.
    const char* pairs[][2] = {
        {"", "1,2"},
        {"12,5", ""},
        {",", "1"},
        {"1,2,3", "1"},
        {"12,5", "abc"},
        {"900000000000000", "900000000000000"}, // product beyond 64 bits of 1/10,000
        {"99999999999999999999", "1"},          // beyond the fixed point on its own
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(std::string(pair[0]) + " x " + pair[1]);
        try {
            EarthingRules::correctedResistanceText(QString::fromLatin1(pair[0]),
                                                   QString::fromLatin1(pair[1]));
            // Reached only if no AppError was thrown.
            ADD_FAILURE() << "no error";
        } catch (const AppError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Brak poprawnie wpisanych wartości w polach Rs i kg."));
        }
    }
}
