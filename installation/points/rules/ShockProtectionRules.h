#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QRandomGenerator;

// The computations of a shock-protection (automatic disconnection) point: the breaker's trip
// current Ia = k × In, the allowed loop impedance Za = 230 V / Ia and the check Zs ≤ Za.
// Numbers are read from the dialog's texts (a comma as the decimal point) into FixedMoney, so
// 4 decimals, ties to even; results are shown with two decimals by FormatMoney.
namespace ShockProtectionRules {

// Items of the dialog's lists, as the sheet stores them.
inline const QStringList breakerTypes{QStringLiteral("B"), QStringLiteral("C")};
inline const QStringList ratedCurrents{QStringLiteral("6"),  QStringLiteral("10"), QStringLiteral("16"),
                                       QStringLiteral("20"), QStringLiteral("25"), QStringLiteral("32"),
                                       QStringLiteral("40")};

inline const QString loopImpedanceTooHighMessage =
    QStringLiteral("Wartość impedancji pętli zwarcia [Zs L-N] nie może być większa od dopuszczalnej "
                   "wartości impedancji pętli zwarcia [Za]");

// k of a breaker type: 5 for "B", 10 for "C"; none for any other text (compared exactly).
std::optional<int> tripFactorOf(const QString& type);
// In of a rated-current item ("6" … "40"); none for a text that is no item.
std::optional<int> ratedCurrentOf(const QString& text);
// Ia = k × In in whole amperes.
inline int tripCurrent(int tripFactor, int ratedCurrent)
{
    return tripFactor * ratedCurrent;
}

// Za = 230 / Ia with two decimals ("2,88" for Ia 80). An Ia that is 0 in fixed point (also one
// below 0,00005) gives "0,00". Throws AppError when the Ia text is no number.
QString AllowedLoopImpedanceText(const QString& tripCurrentText);

// Whether Zs is greater than Za (equal is allowed). Throws AppError when either is no number.
bool loopImpedanceTooHigh(const QString& zsText, const QString& zaText);

// A value between the smaller and the larger of a and b: a + r × (b − a) for a uniform r in
// [0, 1) made of one 32-bit draw.
double RandomInRange(double a, double b, QRandomGenerator& generator);
// A random Zs from the range texts, with two decimals. Throws AppError when a bound is no number.
QString randomLoopImpedanceText(const QString& startText, const QString& endText,
                                QRandomGenerator& generator);

} // namespace ShockProtectionRules
