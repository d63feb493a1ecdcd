#pragma once

#include <QString>
#include <QtGlobal>

// Money as a signed 64-bit count of 1/10,000 zł. Text is read into it rounded to the nearest
// count with ties to even; products and quotients are rounded once, the same way; an amount is
// written with two decimals, halves away from zero, a comma, and never as "-0,00".
// Overflow and a zero divisor throw AppError: never a wrapped value.
class FixedMoney
{
public:
    static constexpr qint64 Scale = 10000;

    constexpr FixedMoney() = default;
    static constexpr FixedMoney fromCounts(qint64 counts) { return FixedMoney(counts); }
    static FixedMoney fromInteger(qint64 whole); // 5 -> 5,0000

    constexpr qint64 counts() const { return m_counts; }
    bool isZero() const { return m_counts == 0; }

    FixedMoney operator+(FixedMoney other) const; // exact; throws on overflow
    FixedMoney operator-(FixedMoney other) const;
    FixedMoney& operator+=(FixedMoney other);
    FixedMoney& operator-=(FixedMoney other);
    auto operator<=>(const FixedMoney&) const = default;

    static FixedMoney product(FixedMoney a, FixedMoney b);  // a × b / 10,000, rounded once
    static FixedMoney quotient(FixedMoney a, FixedMoney b); // a / b × 10,000, rounded once

private:
    constexpr explicit FixedMoney(qint64 counts) : m_counts(counts) {}
    qint64 m_counts = 0;
};

// Reads an amount or quantity text ("12,5", " 2,675 ", "-3", "1e2") exactly as decimal text, rounded
// to 4 decimals, ties to even; throws AppError ("„12.5” nie jest prawidłową liczbą.") when it is no
// number (a point, a second comma, a letter, an empty text) and when it is beyond the range.
FixedMoney ParseMoney(const QString& text);
bool TryParseMoney(const QString& text, FixedMoney* out);
// An amount text rounded once, from its exact decimal value, to whole grosze (ties to even).
// Throws as ParseMoney does.
FixedMoney ParseMoneyToGrosze(const QString& text);
// "0.00" format with a comma: 1234,50; halves away from zero; zero is always "0,00".
QString FormatMoney(FixedMoney value);
// The same for a result of plain floating point: its 15 significant digits are rounded, so that
// 2.675 (held as 2.67499999…) is written 2,68.
QString FormatMoney(double value);
// An amount text rewritten in the "0.00" format, rounded once from its exact decimal value at the
// second decimal, halves away from zero: "2,675" -> "2,68", "12" -> "12,00". Throws AppError when the
// text is no number or beyond the range of FixedMoney.
QString RoundAmountText(const QString& text);

struct VatFactors
{
    FixedMoney factor;      // 23 -> 0,23
    FixedMoney grossFactor; // 23 -> 1,23
};
VatFactors VatFactor(const QString& rateText); // throws AppError when not a whole number

// The rates a document can carry: whole percents from 0 to 99, the rates its totals per rate
// have a place for.
inline constexpr int highestVatRate = 99;
bool VatRateInRange(const QString& rateText);
inline const QString vatRateRangeText = QStringLiteral("liczbą całkowitą od 0 do 99");

struct GrossResult
{
    FixedMoney vat;
    FixedMoney gross;
};
GrossResult GrossFromNet(const QString& netText, const QString& rateText);
GrossResult GrossFromNet(FixedMoney net, const QString& rateText);

// A line worked back from its gross value: q = gross / (1 + rate), kept exact; the net is q and
// the VAT q × rate, each rounded once to a whole count (ties to even) from the unrounded q, so
// that 100,00 at 23 % gives 81,30 net and 18,70 VAT. Throws AppError for a rate that is not a
// whole number or whose gross factor is zero.
struct NetResult
{
    FixedMoney net;
    FixedMoney vat;
};
NetResult NetFromGross(FixedMoney gross, const QString& rateText);

// A line's net value: unit price text × quantity text, rounded once at the 4th decimal.
FixedMoney NetValue(const QString& priceText, const QString& quantityText);

// Quantities and stock: the general decimal text, up to 15 significant digits, a comma, no
// trailing zeros, no thousands separator (2; 1,5; 12,5). Computed without binary rounding
// surprises: values go through FixedMoney where they must be exact.
QString FormatQuantity(FixedMoney value);
QString FormatGeneralDecimal(double value);
// Stock arithmetic on quantity texts, exact for any number of decimals (a stock of 0,00001 must not
// vanish): "0,1" + "0,2" -> "0,3", "10" - "3" -> "7". The result is in the general decimal form.
// Throws AppError when a text is no number.
QString AddQuantities(const QString& a, const QString& b);
QString SubtractQuantities(const QString& a, const QString& b);
