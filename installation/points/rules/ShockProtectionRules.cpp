/*
 * Parses texts into FixedMoney with ParseMoney, compares or divides them in fixed point, and
 * formats results back with FormatMoney. Only the random Zs leaves fixed point, turning its parsed
 * bounds into doubles for the draw.
 */
#include "installation/points/rules/ShockProtectionRules.h"

#include "common/rules/Money.h"

#include <QRandomGenerator>
#include <utility>

namespace ShockProtectionRules {

namespace {

constexpr int nominalVoltage = 230;

double toReal(FixedMoney value)
{
    // The scaled count divided by Scale gives the plain number the value stands for.
    return double(value.counts()) / double(FixedMoney::Scale);
}

} // namespace

std::optional<int> tripFactorOf(const QString& type)
{
    if (type == QLatin1String("B"))
        return 5;
    if (type == QLatin1String("C"))
        return 10;
    return std::nullopt;
}

std::optional<int> ratedCurrentOf(const QString& text)
{
    if (!ratedCurrents.contains(text))
        return std::nullopt;
    // Reached only for a listed item, so toInt always parses a whole number of amperes.
    return text.toInt();
}

QString AllowedLoopImpedanceText(const QString& tripCurrentText)
{
    const FixedMoney tripCurrent = ParseMoney(tripCurrentText);
    // A zero Ia never reaches quotient; the zero value is formatted instead.
    if (tripCurrent.isZero())
        return FormatMoney(FixedMoney());
    return FormatMoney(FixedMoney::quotient(FixedMoney::fromInteger(nominalVoltage), tripCurrent));
}

bool loopImpedanceTooHigh(const QString& zsText, const QString& zaText)
{
    const FixedMoney zs = ParseMoney(zsText);
    const FixedMoney za = ParseMoney(zaText);
    return zs > za;
}

double RandomInRange(double a, double b, QRandomGenerator& generator)
{
    // Swapping first makes b − a non-negative, so the result lies between the bounds whichever way
    // round they were typed.
    if (a > b)
        std::swap(a, b);
    // generate() yields a 32-bit unsigned value, so dividing by 2^32 maps 0 … 2^32−1 onto r below
    // 1.
    const double r = double(generator.generate()) / 4294967296.0; // [0, 1)
    return a + r * (b - a);
}

QString randomLoopImpedanceText(const QString& startText, const QString& endText, QRandomGenerator& generator)
{
    const double start = toReal(ParseMoney(startText));
    const double end = toReal(ParseMoney(endText));
    return FormatMoney(RandomInRange(start, end, generator));
}

} // namespace ShockProtectionRules
