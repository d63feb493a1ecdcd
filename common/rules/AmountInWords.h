#pragma once

#include "common/rules/Money.h"

#include <QString>

// An amount spelled in Polish words for printed documents, złoty and grosz:
// 2345,67 -> "dwa tysiące trzysta czterdzieści pięć złotych sześćdziesiąt siedem groszy".
// The grosze are the amount's fraction rounded to whole grosze, a half to the even one; 100 grosze
// carry into the złote. Every amount that FixedMoney holds is spelled (millions, billions and
// trillions by the same rule as thousands); a negative amount is "minus " and the words of its
// absolute value.
QString AmountInWords(FixedMoney amount);
// The same for an amount text, rounded once to whole grosze from its exact value; throws
// AppError when the text is no number.
QString AmountInWords(const QString& amountText);
