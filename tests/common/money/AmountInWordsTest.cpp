/*
 * Checks AmountInWords, which spells an amount in Polish as złote and grosze, against a table of
 * amount texts and against both ends of the FixedMoney range.
 */
#include "common/rules/AmountInWords.h"

#include "store/AppError.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// The cases cover the noun forms and rounding to the grosz with ties to even. One takes złoty; two
// to four outside the teens take złote or grosze; the rest take złotych or groszy. For example,
// 1,125 is 12,5 groszy and becomes 12, 1,375 becomes 38, and 9,999 carries up to dziesięć złotych.
// A negative amount that rounds to zero loses its minus.
TEST(AmountInWords, SpellsAmountsWithTheRightFormsOfEachNoun)
{
    const struct
    {
        const char* amount;
        const char* words;
    } cases[] = {
        {"0", "zero złotych zero groszy"},
        {"0,01", "zero złotych jeden grosz"},
        {"1", "jeden złoty zero groszy"},
        {"2,50", "dwa złote pięćdziesiąt groszy"},
        {"12", "dwanaście złotych zero groszy"},
        {"21,21", "dwadzieścia jeden złotych dwadzieścia jeden groszy"},
        {"22,22", "dwadzieścia dwa złote dwadzieścia dwa grosze"},
        {"112,14", "sto dwanaście złotych czternaście groszy"},
        {"120", "sto dwadzieścia złotych zero groszy"},
        {"1000", "jeden tysiąc złotych zero groszy"},
        {"2345,67", "dwa tysiące trzysta czterdzieści pięć złotych sześćdziesiąt siedem groszy"},
        {"12000,02", "dwanaście tysięcy złotych dwa grosze"},
        {"21000", "dwadzieścia jeden tysięcy złotych zero groszy"},
        {"101000", "sto jeden tysięcy złotych zero groszy"},
        {"1,125", "jeden złoty dwanaście groszy"},
        {"1,12501", "jeden złoty trzynaście groszy"},
        {"1,13499999", "jeden złoty trzynaście groszy"},
        {"0,00500001", "zero złotych jeden grosz"},
        {"1,375", "jeden złoty trzydzieści osiem groszy"},
        {"9,999", "dziesięć złotych zero groszy"},
        {"999999,99", "dziewięćset dziewięćdziesiąt dziewięć tysięcy dziewięćset dziewięćdziesiąt dziewięć "
                      "złotych dziewięćdziesiąt dziewięć groszy"},
        {"999999,999", "jeden milion złotych zero groszy"},
        {"2000000", "dwa miliony złotych zero groszy"},
        {"5012003", "pięć milionów dwanaście tysięcy trzy złote zero groszy"},
        {"13000000", "trzynaście milionów złotych zero groszy"},
        {"22001001", "dwadzieścia dwa miliony jeden tysiąc jeden złotych zero groszy"},
        {"3000000000", "trzy miliardy złotych zero groszy"},
        {"-2,50", "minus dwa złote pięćdziesiąt groszy"},
        {"-1000000", "minus jeden milion złotych zero groszy"},
        {"-0,004", "zero złotych zero groszy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(AmountInWords(QString::fromUtf8(c.amount)), QString::fromUtf8(c.words));
    }
}

TEST(AmountInWords, CoversTheWholeRangeOfFixedMoney)
{
    // qint64 max is 922337203685477,5807 in counts and min is one count further, so both round to
    // ,58 and must end in pięćdziesiąt osiem groszy, while only min starts with the minus.
    for (qint64 counts : {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()}) {
        const QString words = AmountInWords(FixedMoney::fromCounts(counts));
        SCOPED_TRACE(words.toStdString());
        EXPECT_TRUE(words.contains(QStringLiteral("dziewięćset dwadzieścia dwa biliony")));
        EXPECT_TRUE(words.endsWith(QStringLiteral("siedem złotych pięćdziesiąt osiem groszy")));
        EXPECT_EQ(words.startsWith(QStringLiteral("minus ")), counts < 0);
        EXPECT_FALSE(words.contains(QStringLiteral("  ")));
    }
    // A text with two decimal commas is refused with AppError instead of being read in part.
    EXPECT_THROW(AmountInWords(QStringLiteral("1,2,3")), AppError);
}

} // namespace
