/*
 * Implements the money and quantity rules declared in Money.h on an exact decimal. Text is parsed
 * into digits × 10^exponent and normalized. It is then either scaled to an integer count (1/10,000
 * zł or whole grosze) with one chosen tie rule, or added and multiplied digit by digit and written
 * back in the general form. FixedMoney arithmetic runs in 128-bit intermediates and narrows
 * through toCounts, which throws instead of wrapping. Formatting goes the other way: counts become
 * a Decimal again, are rounded at two decimals or 15 significant digits, and are written with the
 * Polish decimal separator. A double enters only through its 15-digit decimal text, so it shares
 * the same rounding path.
 */
#include "common/rules/Money.h"

#include "store/AppError.h"
#include "store/PolishFormat.h"

#include <QByteArray>
#include <QList>
#include <cmath>
#include <limits>

// All text goes through an exact decimal (digits × 10^exponent), never through a binary double:
// "2,675" must round as 2,675 and not as 2,67499999…

namespace {

using Wide = __int128;

const QString tooLargeText = QStringLiteral("Liczba jest zbyt duża.");
const QString zeroDivisorText = QStringLiteral("Dzielenie przez zero.");
const QString tooManyDigitsText = QStringLiteral("Liczba ma zbyt wiele cyfr.");

QString notANumberText(const QString& text)
{
    return QStringLiteral("„%1” nie jest prawidłową liczbą.").arg(text);
}

// Beyond these magnitudes nothing of ours can hold the value; they also keep the digit strings short.
constexpr int maxExponent = 400;

// Kept normalized by each producer in this file, so zero has one form (no digits, positive,
// exponent 0). leadingExponent is then the power of ten of the first digit: digits "125" with
// exponent -2 is 1,25, leading exponent 0.
struct Decimal
{
    bool negative = false;
    QByteArray digits; // no leading or trailing zeros; empty for zero
    int exponent = 0;  // value = digits × 10^exponent

    bool isZero() const { return digits.isEmpty(); }
    int leadingExponent() const { return int(digits.size()) - 1 + exponent; }
};

// Leading zeros are simply dropped; each trailing zero removed raises the exponent by one, so
// "1200"×10^-3 becomes "12"×10^-1, still 1,2. An all-zero string ends as the canonical zero.
void normalize(Decimal& d)
{
    qsizetype start = 0;
    while (start < d.digits.size() && d.digits[start] == '0')
        ++start;
    d.digits.remove(0, start);
    qsizetype end = d.digits.size();
    while (end > 0 && d.digits[end - 1] == '0')
        --end;
    d.exponent += int(d.digits.size() - end);
    d.digits.truncate(end);
    if (d.digits.isEmpty()) {
        d.negative = false;
        d.exponent = 0;
    }
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Optional sign, digits with at most one comma as the decimal point, optional exponent.
// Blanks around the text are ignored; anything else is no number.
bool parseDecimal(const QString& input, Decimal* out)
{
    const QString text = input.trimmed();
    Decimal d;
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        d.negative = text[i] == QLatin1Char('-');
        ++i;
    }
    // Digits before and after the comma go into one string, and fractionDigits later lowers the
    // exponent: "12,50" gives digits "1250" and fractionDigits 2.
    int mantissaDigits = 0;
    int fractionDigits = 0;
    bool inFraction = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (isAsciiDigit(c)) {
            d.digits.append(char(c.unicode()));
            ++mantissaDigits;
            if (inFraction)
                ++fractionDigits;
        } else if (c == PolishFormat::decimalSeparator && !inFraction) {
            // A second comma is not accepted here; it falls to the break and then fails the i != n
            // check.
            inFraction = true;
        } else {
            break;
        }
    }
    // A lone sign or a lone comma has no digits and is no number, while ",5" and "5," do pass.
    if (mantissaDigits == 0)
        return false;
    qint64 exponent = 0;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
            negativeExponent = text[i] == QLatin1Char('-');
            ++i;
        }
        int exponentDigits = 0;
        for (; i < n && isAsciiDigit(text[i]); ++i, ++exponentDigits) {
            // Past a million the exponent stops growing. The value is already far beyond
            // maxExponent, and the qint64 cannot overflow on a long run of exponent digits.
            if (exponent < 1000000)
                exponent = exponent * 10 + (text[i].unicode() - '0');
        }
        if (exponentDigits == 0)
            return false;
        if (negativeExponent)
            exponent = -exponent;
    }
    // Anything left after the number (a point, a letter, a second comma, inner blanks) rejects the
    // whole text.
    if (i != n)
        return false;
    // Example: "1,5e2" has digits "15", fractionDigits 1 and exponent 2, so the result is 15 ×
    // 10^1 = 150.
    d.exponent = int(exponent - fractionDigits);
    normalize(d);
    if (d.isZero())
        return *out = d, true;
    // A value that is too large throws, while one below 10^-400 quietly becomes zero, since no
    // rounding here keeps any of its digits.
    if (d.leadingExponent() > maxExponent)
        throw AppError(tooLargeText);
    if (d.leadingExponent() < -maxExponent)
        d = Decimal();
    *out = d;
    return true;
}

// The throwing form used by each public entry below: the error quotes the text as given.
Decimal parseOrThrow(const QString& text)
{
    Decimal d;
    if (!parseDecimal(text, &d))
        throw AppError(notANumberText(text));
    return d;
}

// ToEven is used when text is read into counts; AwayFromZero when an amount is written with two
// decimals.
enum class Ties
{
    ToEven,
    AwayFromZero
};

// round(value × 10^decimals) as an integer; throws when it does not fit 128 bits.
Wide scaledInteger(const Decimal& d, int decimals, Ties ties)
{
    if (d.isZero())
        return 0;
    // shift moves the point decimals places right, and keep counts the digits that stay integral.
    // Example: 2,675 is "2675"×10^-3; with decimals 2 the shift is -1 and keep is 3, so value is
    // 267 and the dropped '5' decides.
    const int shift = d.exponent + decimals;
    const int length = int(d.digits.size());
    const int keep = length + shift; // digits left of the point after scaling
    // Up to 37 digits stays below 10^37, inside the signed 128-bit range of about 1,7×10^38.
    if (keep > 37)
        throw AppError(tooLargeText);
    Wide value = 0;
    for (int k = 0; k < qMin(keep, length); ++k)
        value = value * 10 + (d.digits[k] - '0');
    for (int k = length; k < keep; ++k)
        value *= 10;
    if (keep < length) {
        // The dropped part starts at digit `keep`; with keep < 0 it starts with zeros.
        const char first = keep >= 0 ? d.digits[keep] : '0';
        // With keep >= 0, something non-zero follows the first dropped digit exactly when any
        // digit does, because a normalized string ends in a non-zero digit. With keep < 0 all
        // digits lie behind leading zeros, so the rest is always non-zero.
        const bool restNonZero = keep >= 0 ? keep + 1 < length : true; // normalized: last digit non-zero
        bool up = false;
        // Only the first dropped digit and whether anything follows it matter. Example with
        // ToEven: 26,75 to one decimal is 267 plus a pure half and becomes 268, because 267 is
        // odd; 26,65 stays 266.
        if (first > '5')
            up = true;
        else if (first == '5')
            up = restNonZero || ties == Ties::AwayFromZero || (value % 2) != 0;
        if (up)
            ++value;
    }
    // Rounding works on the magnitude, so both tie rules are symmetric around zero; the sign is
    // applied last.
    return d.negative ? -value : value;
}

// Results of wide arithmetic are narrowed here, so an overflow becomes AppError instead of a
// wrapped qint64.
qint64 toCounts(Wide value)
{
    if (value > std::numeric_limits<qint64>::max() || value < std::numeric_limits<qint64>::min())
        throw AppError(tooLargeText);
    return qint64(value);
}

// num / den rounded to the nearest integer, a half to the even one; den != 0.
Wide divideTiesToEven(Wide num, Wide den)
{
    // Making the divisor positive lets the rounding below work on magnitudes only. Example: 7/2
    // gives q 3, r 1; 2r equals den and q is odd, so 4. 5/2 gives 2.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const bool negative = num < 0;
    const Wide magnitude = negative ? -num : num;
    Wide q = magnitude / den;
    const Wide r = magnitude % den;
    if (2 * r > den || (2 * r == den && (q % 2) != 0))
        ++q;
    return negative ? -q : q;
}

// A count is value × 10^-4, so its digits with exponent -4 are exact. The unsigned negation also
// covers the lowest qint64, whose magnitude has no signed form.
Decimal decimalFromCounts(qint64 counts)
{
    Decimal d;
    d.negative = counts < 0;
    const quint64 magnitude = counts < 0 ? quint64(0) - quint64(counts) : quint64(counts);
    d.digits = QByteArray::number(magnitude);
    d.exponent = -4;
    normalize(d);
    return d;
}

// The general decimal form: at most 15 significant digits (halves away from zero), a comma, no
// trailing zeros, no thousands separator; an exponent only for very large or very small values.
QString generalText(Decimal d)
{
    constexpr int precision = 15;
    // Beyond 15 digits the rest is cut. The 15th digit is raised when the first dropped digit is 5
    // or more, carrying through nines: sixteen nines become "1" followed by zeros, which
    // normalizes to "1" with a higher exponent.
    if (d.digits.size() > precision) {
        const bool up = d.digits[precision] >= '5';
        const int dropped = int(d.digits.size()) - precision;
        d.digits.truncate(precision);
        d.exponent += dropped;
        if (up) {
            int k = precision - 1;
            while (k >= 0 && d.digits[k] == '9')
                d.digits[k--] = '0';
            if (k >= 0)
                d.digits[k] = char(d.digits[k] + 1);
            else
                d.digits.prepend('1');
        }
        normalize(d);
    }
    if (d.isZero())
        return QStringLiteral("0");
    QString text = d.negative ? QStringLiteral("-") : QString();
    const QString digits = QString::fromLatin1(d.digits);
    const int lead = d.leadingExponent();
    // The exponent form is used from 10^15 up and below 10^-5: 0,000012 stays plain, while
    // 0,0000012 is written 1,2E-6.
    if (lead >= precision || lead < -5) {
        text += digits.left(1);
        if (digits.size() > 1)
            text += PolishFormat::decimalSeparator + digits.mid(1);
        return text + QLatin1Char('E') + QString::number(lead);
    }
    // A whole number is the digits padded with the zeros its exponent stands for: "12"×10^2 is
    // 1200.
    if (d.exponent >= 0)
        return text + digits + QString(d.exponent, QLatin1Char('0'));
    // point is where the comma falls within the digits. Zero or below needs leading zeros:
    // "5"×10^-3 has point -2 and is written 0,005.
    const int point = int(digits.size()) + d.exponent;
    if (point > 0)
        return text + digits.left(point) + PolishFormat::decimalSeparator + digits.mid(point);
    return text + QLatin1Char('0') + PolishFormat::decimalSeparator + QString(-point, QLatin1Char('0')) +
           digits;
}

// Exact sum of two decimals (digit-string arithmetic; no rounding at all).
Decimal addDecimals(const Decimal& a, const Decimal& b)
{
    if (a.isZero())
        return b;
    if (b.isZero())
        return a;
    // Both strings are padded right to the smaller exponent, then left to a common width with one
    // spare digit for the carry. Example: 0,1 + 0,2 is "01" + "02" = "03" at exponent -1, which is
    // 0,3.
    const int base = qMin(a.exponent, b.exponent);
    QByteArray x = a.digits + QByteArray(a.exponent - base, '0');
    QByteArray y = b.digits + QByteArray(b.exponent - base, '0');
    const qsizetype width = qMax(x.size(), y.size()) + 1;
    x.prepend(QByteArray(width - x.size(), '0'));
    y.prepend(QByteArray(width - y.size(), '0'));

    Decimal result;
    result.exponent = base;
    QByteArray sum(width, '0');
    if (a.negative == b.negative) {
        result.negative = a.negative;
        int carry = 0;
        for (qsizetype k = width - 1; k >= 0; --k) {
            const int s = (x[k] - '0') + (y[k] - '0') + carry;
            sum[k] = char('0' + s % 10);
            carry = s / 10;
        }
    } else {
        // Subtract the smaller magnitude from the larger; the larger one gives the sign.
        const bool xLarger = x >= y;
        const QByteArray& big = xLarger ? x : y;
        const QByteArray& small = xLarger ? y : x;
        result.negative = xLarger ? a.negative : b.negative;
        int borrow = 0;
        for (qsizetype k = width - 1; k >= 0; --k) {
            int s = (big[k] - '0') - (small[k] - '0') - borrow;
            borrow = s < 0 ? 1 : 0;
            sum[k] = char('0' + (s + 10 * borrow));
        }
    }
    result.digits = sum;
    normalize(result);
    return result;
}

// Exact product of two decimals (digit-string arithmetic; no rounding at all).
Decimal multiplyDecimals(const Decimal& a, const Decimal& b)
{
    if (a.isZero() || b.isZero())
        return {};
    // No amount or quantity of ours has so many digits; the limit keeps the work small.
    constexpr qsizetype maxDigits = 400;
    if (a.digits.size() > maxDigits || b.digits.size() > maxDigits)
        throw AppError(tooManyDigitsText);
    // Schoolbook multiplication: each digit product lands in column i + j + 1, leaving column 0
    // for the final carry, and the exponents add. Example: 1,5 × 2 gives columns 0,2,10, carried
    // to "030"×10^-1, which is 3. The 400-digit limit keeps each column below 400 × 81.
    const qsizetype n = a.digits.size();
    const qsizetype m = b.digits.size();
    QList<int> column(n + m, 0);
    for (qsizetype i = n - 1; i >= 0; --i)
        for (qsizetype j = m - 1; j >= 0; --j)
            column[i + j + 1] += (a.digits[i] - '0') * (b.digits[j] - '0');
    for (qsizetype k = n + m - 1; k > 0; --k) {
        column[k - 1] += column[k] / 10;
        column[k] %= 10;
    }
    Decimal result;
    result.negative = a.negative != b.negative;
    result.exponent = a.exponent + b.exponent;
    result.digits.resize(n + m);
    for (qsizetype k = 0; k < n + m; ++k)
        result.digits[k] = char('0' + column[k]);
    normalize(result);
    return result;
}

// The 'e' format with 14 decimals gives 15 significant digits; the point is swapped for the comma
// that parseDecimal reads. 2.675 becomes 2,67500000000000e+00, so the display rounds to 2,68.
Decimal decimalFromDouble(double value)
{
    // 15 significant digits of the binary value, correctly rounded by the C library.
    Decimal d;
    parseDecimal(QString::number(value, 'e', 14).replace(QLatin1Char('.'), PolishFormat::decimalSeparator),
                 &d);
    return d;
}

} // namespace

// The value is widened before scaling, so the × 10,000 is checked rather than wrapped.
FixedMoney FixedMoney::fromInteger(qint64 whole)
{
    return FixedMoney(toCounts(Wide(whole) * Scale));
}

FixedMoney FixedMoney::operator+(FixedMoney other) const
{
    return FixedMoney(toCounts(Wide(m_counts) + other.m_counts));
}

FixedMoney FixedMoney::operator-(FixedMoney other) const
{
    return FixedMoney(toCounts(Wide(m_counts) - other.m_counts));
}

FixedMoney& FixedMoney::operator+=(FixedMoney other)
{
    return *this = *this + other;
}

FixedMoney& FixedMoney::operator-=(FixedMoney other)
{
    return *this = *this - other;
}

// The 128-bit product of counts carries Scale twice, and one division removes it with a single
// rounding. Example: 0,23 × 100,00 is 2300 × 1000000 / 10000 = 230000 counts, which is 23,00.
FixedMoney FixedMoney::product(FixedMoney a, FixedMoney b)
{
    return FixedMoney(toCounts(divideTiesToEven(Wide(a.m_counts) * b.m_counts, Scale)));
}

// The dividend is scaled up first, so the quotient keeps four decimals before its single rounding.
FixedMoney FixedMoney::quotient(FixedMoney a, FixedMoney b)
{
    if (b.m_counts == 0)
        throw AppError(zeroDivisorText);
    return FixedMoney(toCounts(divideTiesToEven(Wide(a.m_counts) * Scale, b.m_counts)));
}

FixedMoney ParseMoney(const QString& text)
{
    return FixedMoney::fromCounts(toCounts(scaledInteger(parseOrThrow(text), 4, Ties::ToEven)));
}

// Each AppError from ParseMoney, whether the value is too large or no number, becomes false. out
// is written only on success and may be null.
bool TryParseMoney(const QString& text, FixedMoney* out)
{
    try {
        const FixedMoney value = ParseMoney(text);
        if (out)
            *out = value;
        return true;
    } catch (const AppError&) {
        return false;
    }
}

namespace {

// The "0.00" text of a count of grosze; an amount beyond the range of FixedMoney is refused.
QString formatCents(Wide cents)
{
    // The first check keeps the multiplication exact. The toCounts call then refuses cents whose
    // amount in counts would not fit a FixedMoney.
    if (cents > std::numeric_limits<qint64>::max() || cents < std::numeric_limits<qint64>::min())
        throw AppError(tooLargeText);
    toCounts(cents * 100);
    const bool negative = cents < 0;
    const Wide magnitude = negative ? -cents : cents;
    const qint64 whole = qint64(magnitude / 100);
    const int fraction = int(magnitude % 100);
    // There is no minus for zero, so -0,004, which rounds to 0 cents, is written 0,00.
    QString text = negative && magnitude != 0 ? QStringLiteral("-") : QString();
    return text + QString::number(whole) + PolishFormat::decimalSeparator +
           QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
}

} // namespace

QString FormatMoney(FixedMoney value)
{
    // Counts are rounded through the exact decimal: 12345 counts (1,2345) give 1,23, and 12350
    // counts give 1,24, since halves go away from zero.
    return formatCents(scaledInteger(decimalFromCounts(value.counts()), 2, Ties::AwayFromZero));
}

QString FormatMoney(double value)
{
    if (!std::isfinite(value))
        throw AppError(tooLargeText);
    return formatCents(scaledInteger(decimalFromDouble(value), 2, Ties::AwayFromZero));
}

FixedMoney ParseMoneyToGrosze(const QString& text)
{
    // Rounded to whole grosze first and only then scaled to counts, so the last two count digits
    // are always zero: "2,675" gives 268 grosze (267 is odd) and 26800 counts.
    return FixedMoney::fromCounts(toCounts(scaledInteger(parseOrThrow(text), 2, Ties::ToEven) * 100));
}

QString RoundAmountText(const QString& text)
{
    return formatCents(scaledInteger(parseOrThrow(text), 2, Ties::AwayFromZero));
}

// A whole percent becomes rate × 100 counts: 23 gives 2300 counts (0,23), and the gross factor
// adds one whole, giving 12300 counts.
VatFactors VatFactor(const QString& rateText)
{
    bool ok = false;
    const qint64 rate = rateText.trimmed().toLongLong(&ok, 10);
    if (!ok)
        throw AppError(QStringLiteral("„%1” nie jest prawidłową liczbą całkowitą.").arg(rateText));
    const qint64 factor = toCounts(Wide(rate) * 100);
    return {FixedMoney::fromCounts(factor), FixedMoney::fromCounts(factor) + FixedMoney::fromInteger(1)};
}

// Unlike VatFactor, a text that is not a whole number gives false rather than an exception.
bool VatRateInRange(const QString& rateText)
{
    bool ok = false;
    const int rate = rateText.trimmed().toInt(&ok, 10);
    return ok && rate >= 0 && rate <= highestVatRate;
}

GrossResult GrossFromNet(FixedMoney net, const QString& rateText)
{
    // The VAT is rounded once from factor × net, and gross is net plus that rounded VAT, so the
    // two add up.
    const FixedMoney vat = FixedMoney::product(VatFactor(rateText).factor, net);
    return {vat, net + vat};
}

GrossResult GrossFromNet(const QString& netText, const QString& rateText)
{
    return GrossFromNet(ParseMoney(netText), rateText);
}

NetResult NetFromGross(FixedMoney gross, const QString& rateText)
{
    const VatFactors factors = VatFactor(rateText);
    if (factors.grossFactor.isZero())
        throw AppError(zeroDivisorText);
    // q = gross × Scale / grossFactor in counts; net = q, vat = q × factor / Scale.
    const Wide g = gross.counts();
    const Wide gf = factors.grossFactor.counts();
    // Both divide by the same unrounded gross factor, so neither is built from the other's rounded
    // value. Example: 1000000 × 10000 / 12300 is 813008,13…, giving 813008 counts net. 1000000 ×
    // 2300 / 12300 is 186991,87…, giving 186992 counts VAT; together they make 1000000.
    const FixedMoney net = FixedMoney::fromCounts(toCounts(divideTiesToEven(g * FixedMoney::Scale, gf)));
    const FixedMoney vat =
        FixedMoney::fromCounts(toCounts(divideTiesToEven(g * factors.factor.counts(), gf)));
    return {net, vat};
}

FixedMoney NetValue(const QString& priceText, const QString& quantityText)
{
    // From the exact texts: a quantity of 1,00005 must not be cut to 1,0000 before it is multiplied.
    const Decimal product = multiplyDecimals(parseOrThrow(priceText), parseOrThrow(quantityText));
    // The exact product is rounded once at four decimals, ties to even: 12,34 × 1,00005 =
    // 12,340617 gives 123406 counts.
    return FixedMoney::fromCounts(toCounts(scaledInteger(product, 4, Ties::ToEven)));
}

QString FormatQuantity(FixedMoney value)
{
    // Trailing zeros of the counts vanish in the normalized decimal: 25000 counts are written 2,5
    // and 15 counts 0,0015.
    return generalText(decimalFromCounts(value.counts()));
}

QString FormatGeneralDecimal(double value)
{
    // NaN and the infinities have no decimal form, so they get fixed texts and never reach
    // decimalFromDouble.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    return generalText(decimalFromDouble(value));
}

QString AddQuantities(const QString& a, const QString& b)
{
    return generalText(addDecimals(parseOrThrow(a), parseOrThrow(b)));
}

QString SubtractQuantities(const QString& a, const QString& b)
{
    // Subtraction is addition of b with its sign flipped. Zero keeps its positive sign, so the
    // normalized form stays unique.
    Decimal negated = parseOrThrow(b);
    if (!negated.isZero())
        negated.negative = !negated.negative;
    return generalText(addDecimals(parseOrThrow(a), negated));
}
