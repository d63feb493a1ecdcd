/*
 * Spells a FixedMoney amount in Polish words. AmountInWords splits the absolute counts into whole
 * złote and grosze, rounding the finer fraction half to even. NumberToWords then spells each part
 * in three-digit groups through HundredsToWords, and formFor picks the noun form that follows each
 * count. The word tables are indexed by digit value, and groupNames[g - 1] names digit group g.
 */
#include "common/rules/AmountInWords.h"

#include <QStringList>
#include <array>

namespace {

// Indexed by values 0 to 19; HundredsToWords reads index 0 of no table, so the empty entries never
// reach the words.
const std::array<const char*, 20> ones = {"",           "jeden",        "dwa",         "trzy",
                                          "cztery",     "pięć",         "sześć",       "siedem",
                                          "osiem",      "dziewięć",     "dziesięć",    "jedenaście",
                                          "dwanaście",  "trzynaście",   "czternaście", "piętnaście",
                                          "szesnaście", "siedemnaście", "osiemnaście", "dziewiętnaście"};
// Entries 0 and 1 stay empty because 10 to 19 are spelled whole from ones.
const std::array<const char*, 10> tens = {"",
                                          "",
                                          "dwadzieścia",
                                          "trzydzieści",
                                          "czterdzieści",
                                          "pięćdziesiąt",
                                          "sześćdziesiąt",
                                          "siedemdziesiąt",
                                          "osiemdziesiąt",
                                          "dziewięćdziesiąt"};
const std::array<const char*, 10> hundreds = {"",        "sto",      "dwieście",  "trzysta",  "czterysta",
                                              "pięćset", "sześćset", "siedemset", "osiemset", "dziewięćset"};

// The three forms of a counted noun: one, a few (last digit 2 to 4, but not 12 to 14), many.
struct NounForms
{
    const char* one;
    const char* few;
    const char* many;
};

// Groups of three digits above the hundreds, from the thousands up; FixedMoney's range ends in the
// hundreds of trillions.
const std::array<NounForms, 4> groupNames = {{{"tysiąc", "tysiące", "tysięcy"},
                                              {"milion", "miliony", "milionów"},
                                              {"miliard", "miliardy", "miliardów"},
                                              {"bilion", "biliony", "bilionów"}}};

const NounForms zlotyForms = {"złoty", "złote", "złotych"};
const NounForms groszForms = {"grosz", "grosze", "groszy"};

QString word(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QString formFor(quint64 n, const NounForms& forms)
{
    // Only exactly 1 takes the singular: 21 has last digit 1 but falls through to the many form,
    // 22 gives the few form, and 12 the many form.
    if (n == 1)
        return word(forms.one);
    const quint64 lastTwo = n % 100;
    const quint64 last = n % 10;
    if (lastTwo >= 10 && lastTwo <= 19)
        return word(forms.many);
    if (last >= 2 && last <= 4)
        return word(forms.few);
    return word(forms.many);
}

// The words of n mod 1000.
void HundredsToWords(quint64 n, QStringList& words)
{
    const int units = int(n % 10);
    const int tensDigit = int(n / 10 % 10);
    const int hundredsDigit = int(n / 100 % 10);
    if (hundredsDigit != 0)
        words << word(hundreds[hundredsDigit]);
    if (tensDigit >= 2)
        words << word(tens[tensDigit]);
    // For 215: hundreds[2], then v = 15 gives ones[15]. For 40: tens[4] only, since units is 0.
    // For 7: v = 7 gives ones[7].
    const int v = tensDigit * 10 + units;
    if (v >= 1 && v <= 19)
        words << word(ones[v]);
    else if (v >= 20 && units != 0)
        words << word(ones[units]);
}

// The words of n, in groups of three digits; "jeden tysiąc", "jeden milion" keep their "jeden".
void NumberToWords(quint64 n, QStringList& words)
{
    // Five groups, the units and the four named ones; each pass keeps the lowest three digits and
    // drops them from n.
    std::array<quint64, groupNames.size() + 1> groups{};
    for (quint64& group : groups) {
        group = n % 1000;
        n /= 1000;
    }
    for (int g = int(groups.size()) - 1; g >= 1; --g) {
        // Empty groups add nothing, so 1000005 is spelled as the million words followed straight
        // by "pięć".
        if (groups[g] == 0)
            continue;
        HundredsToWords(groups[g], words);
        words << formFor(groups[g], groupNames[g - 1]);
    }
    HundredsToWords(groups[0], words);
}

QString ZlotyWord(quint64 n)
{
    return formFor(n, zlotyForms);
}
QString GroszWord(quint64 g)
{
    return formFor(g, groszForms);
}

} // namespace

QString AmountInWords(FixedMoney amount)
{
    const qint64 counts = amount.counts();
    // Negating in unsigned arithmetic keeps the most negative qint64 from overflowing.
    const quint64 magnitude = counts < 0 ? quint64(0) - quint64(counts) : quint64(counts);
    quint64 zlote = magnitude / FixedMoney::Scale;
    const quint64 rest = magnitude % FixedMoney::Scale; // 1/10,000 zł
    quint64 grosze = rest / 100;
    const quint64 below = rest % 100;
    // A remainder of 1250 gives 12 grosze with exactly half left, and 12 is even, so it stays 12;
    // 1350 gives 13, which is odd, so it becomes 14.
    if (below > 50 || (below == 50 && grosze % 2 != 0))
        ++grosze;
    // Only a remainder from 9950 up rounds to 100 grosze, which then become one more złoty.
    if (grosze == 100) {
        grosze = 0;
        ++zlote;
    }

    QStringList words;
    // No "minus" when the amount rounds to nothing, so a tiny negative amount reads as zero.
    if (counts < 0 && (zlote != 0 || grosze != 0))
        words << QStringLiteral("minus");
    if (zlote != 0) {
        NumberToWords(zlote, words);
        words << ZlotyWord(zlote);
    } else {
        // Zero złote still gets spelled, with the plural form of the noun.
        words << QStringLiteral("zero") << word(zlotyForms.many);
    }
    if (grosze != 0) {
        NumberToWords(grosze, words);
        words << GroszWord(grosze);
    } else {
        words << QStringLiteral("zero") << word(groszForms.many);
    }
    return words.join(QLatin1Char(' '));
}

QString AmountInWords(const QString& amountText)
{
    // Rounded once, from the text's exact value: through 4 decimals first, 1,12501 would become
    // the tie 1,1250 and lose its grosz.
    return AmountInWords(ParseMoneyToGrosze(amountText));
}
