// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The unit converter of the calculator window: one table of conversions that both the "From" and "To"
// lists and the computation read.

#include <QString>
#include <QStringList>

#include <span>

// One conversion: result = value x scale + offset, then rounded by the display pattern when there is one
// (for example "######.##": two places, halves away from zero).
struct UnitConversion {
    const char* from;
    const char* to;
    double scale;
    double offset;
    const char* pattern; // nullptr: shown as computed
};

// Every conversion, with exact factors (an inch is 2.54 cm, a mile 1,609.344 m, a pound 0.45359237 kg).
std::span<const UnitConversion> unitConversions();

// The units that can be converted from, sorted as the "From" list shows them.
QStringList fromUnits();
// The units that `from` converts to, sorted; `from` is compared without regard to letter case.
QStringList toUnits(const QString& from);
// The conversion of a pair, or nullptr when the table has none.
const UnitConversion* findConversion(const QString& from, const QString& to);

// The converter's result for the text typed in "Convert What ?": 0 when nothing is typed, the pair is
// unknown or the result is not a finite number, and for a 0 converted by a factor alone; otherwise the
// value rounded by the pair's pattern (0 degrees Celsius is 32 degrees Fahrenheit).
double convertUnits(const QString& from, const QString& to, const QString& typed);
// The result as the converter shows it: a plain number, no exponent, no trailing zeros.
QString convertedText(const QString& from, const QString& to, const QString& typed);

// The number of a typed text as the converter reads it: every character other than "0123456789.-"
// is dropped and the leading numeric part of the rest is read (0 when there is none).
double typedNumber(const QString& typed);
// Whether a unit's conversions have an offset, so that a value below zero means something (temperatures).
bool unitTakesSign(const QString& from);
// Whether a key may reach "Convert What ?" holding `current` with the cursor at `cursor`: Backspace, "."
// and the digits, and for a unit that takes a sign, a minus at the start of a text without one.
bool convertKeyAllowed(int key, const QString& text, const QString& from = {}, const QString& current = {},
                       int cursor = 0);
