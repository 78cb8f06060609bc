// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Numbers as the calculator and the converter show them: decimal text with at most 15 significant
// digits, rounded on the decimal digits themselves (so 2.675 to two places is 2.68, not 2.67).

#include <QString>

// Significant digits a double holds reliably; more are never shown or accepted.
inline constexpr int NumberDigits = 15;

// `value` rounded to `decimals` places, halves away from zero, as plain text without trailing zeros
// ("######.##" is 2 places). Non-finite values give an empty text.
QString roundedText(double value, int decimals);

// The value of a pattern such as "######.##": rounded to as many places as it has "#" after the point.
// A pattern without a point rounds to a whole number. `ok` is false when the text it gives is empty or a
// lone point (the value then counts as 0).
double applyPattern(double value, const QString& pattern, bool* ok = nullptr);

// A plain number: no thousands separators, no exponent, no trailing zeros, at most 15 significant
// digits ("0.0002", "160.9344", "-12"). Non-finite values give an empty text.
QString plainNumber(double value);

// The general number form of the calculator's display: a plain number while it fits in 15 digits,
// otherwise a mantissa with an exponent ("1.5E+20", "2.5E-07"). Non-finite values give an empty text.
QString generalNumber(double value);

// Reads a number written by the functions above (or typed digits with a point): the leading numeric
// part, exponent included; 0 when there is none.
double numberValue(const QString& text);
