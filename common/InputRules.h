#pragma once

#include "store/FieldDef.h"

#include <QChar>
#include <QString>
#include <functional>

class QLineEdit;

// The shared rules of the dialogs' inputs, attached in one line per input:
//
//     InputRules::amount(netPriceEdit, [this] { recomputeGross(); });
//     InputRules::digits(vatRateEdit, QStringLiteral("23"), [this] { recomputeGross(); });
//     InputRules::decimal(quantityEdit, QStringLiteral("1"));
//     InputRules::DigitDashKeyFilter(nipEdit);
//     InputRules::capitals(nameEdit);
//
// Character rules apply to everything the user puts into the input: typed keys (a refused key is
// dropped without a message and changes nothing) and pasted or dropped text (refused characters are
// taken out of what was inserted; the rest of the text is left alone). Text set by the program with
// setText() is never filtered, so stored values are shown as they are.
//
// An input's change reaction (`onChange`) is handed to the rule rather than connected to
// textChanged: the rule calls it only for a settled text (after an emptied input was refilled, never
// for an amount with two commas) and shows an error that it throws in the error box.
namespace InputRules {

inline const QString amountFormatMessage = QStringLiteral("Nieprawidłowy format wpisanej kwoty.");
inline const QString defaultAmount = QStringLiteral("0,00");

enum class KeyFilter
{
    Decimal,
    Digit,
    DigitDash
};
// Whether a typed character passes the filter (Backspace is a key of its own and always passes).
bool allows(KeyFilter filter, QChar c);

// Digits, the comma and Backspace.
void DecimalKeyFilter(QLineEdit* input);
// Digits and Backspace.
void DigitKeyFilter(QLineEdit* input);
// Digits, "-" and Backspace (NIP, postcode, telephone).
void DigitDashKeyFilter(QLineEdit* input);

// Letters the user types or pastes become capitals (Polish letters too); the cursor stays put.
void capitals(QLineEdit* input);
// Letters the user types or pastes become small letters (e-mail addresses, server names).
void smallLetters(QLineEdit* input);

// What the user types or pastes stops where the text would hold more than `bytes` in UTF-8, the
// measure of a character column (a Polish letter takes two). A paste is cut after its last whole
// character that fits; text set by the program is left as it is.
void byteLimit(QLineEdit* input, int bytes);
// The byte limit of the character column `column` of `layout`. The input remembers the column in
// the property columnProperty and its limit in byteLimitProperty.
void fitColumn(QLineEdit* input, const FieldList& layout, const QString& column);
// The width in bytes of the character column `column` of `layout`.
int columnBytes(const FieldList& layout, const QString& column);
inline constexpr char columnProperty[] = "boundColumn";
inline constexpr char byteLimitProperty[] = "byteLimit";

// The size of `text` in UTF-8 bytes, as a character column stores it.
int utf8Size(QStringView text);
// The longest start of `text` whose UTF-8 form takes no more than `bytes`, whole characters only.
QString fitted(const QString& text, int bytes);

// Where `after` differs from `before`: the text in [start, end) of `after` took the place of what
// `before` held there (typed, pasted or dropped), the rest is common to both.
struct Insertion
{
    qsizetype start = 0;
    qsizetype end = 0;
};
Insertion insertedRange(const QString& before, const QString& after);

// A numeric input that, when emptied (by the user or the program), is refilled at once with
// `defaultText` selected whole, so that the next key typed replaces it. An empty `defaultText`
// leaves an emptied input empty.
void decimal(QLineEdit* input, const QString& defaultText = {}, std::function<void()> onChange = {});
void digits(QLineEdit* input, const QString& defaultText = {}, std::function<void()> onChange = {});

// The amount format check: a text with two or more commas shows amountFormatMessage at once and
// runs no reaction; leaving the input shows it again and keeps the focus there. An emptied input
// becomes "0,00", selected. On leaving, the amount is rewritten in the "0.00" format (12 -> 12,00,
// 3,456 -> 3,46), rounded from its exact decimal value; a text that is no number (a lone comma) is
// shown in the error box and keeps the focus too.
void CheckAmountFormat(QLineEdit* input, std::function<void()> onChange = {});
// An amount input: DecimalKeyFilter and CheckAmountFormat.
void amount(QLineEdit* input, std::function<void()> onChange = {});

// The number of places in `text` that hold `c`.
int CountChar(const QString& text, QChar c);

// Empties a figure that cannot be worked out, without the refill of an emptied input and without
// its change reaction: an empty input shows that there is no figure, where its default would show a
// wrong one. Leaving such an input keeps it empty.
void clearFigure(QLineEdit* input);

// Sets the text only when it differs from the text already there, so that the input's change
// reaction runs only for a real change (and the cursor, selection and undo stay otherwise).
// Returns whether the text was changed.
bool setTextIfDifferent(QLineEdit* input, const QString& text);

} // namespace InputRules
