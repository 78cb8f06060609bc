// SPDX-License-Identifier: GPL-3.0-or-later
#include "UnitConversion.h"

#include "NumberText.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The exact definitions every factor below is built from.
constexpr double Inch = 2.54; // centimetres
// Each length builds on the previous one in centimetres. Mile is then divided by 100 to give
// metres: 1760 × 91.44 = 160,934.4 cm, which is 1,609.344 m.
constexpr double Foot = 12 * Inch; // 30.48 cm
constexpr double Yard = 3 * Foot; // 91.44 cm
constexpr double Mile = 1760 * Yard / 100; // 1,609.344 metres
// These are in kilograms: a stone is 14 × 0.45359237 = 6.35029318 kg, and an ounce is 0.45359237 /
// 16 = 0.028349523125 kg.
constexpr double Pound = 0.45359237; // kilograms
constexpr double Stone = 14 * Pound;
constexpr double Ounce = Pound / 16;

// The display patterns of the rows that round.
constexpr const char* P2 = "######.##";
// applyPattern counts the "#" after the point: P3 rounds to three places and P4 to four. The
// "##########" rows, which have no point, round to whole numbers.
constexpr const char* P3 = "######.###";
constexpr const char* P4 = "######.####";

// fromUnits, toUnits, findConversion and unitTakesSign all read this table. findConversion returns
// the first row of a pair, so a second row for the same pair would never be used. Only the two
// temperature rows have an offset. For example, Farenheight to Celsius with 212 gives 212 × 5/9 −
// 32 × 5/9 = 100, which is then rounded to two places.
constexpr std::array Conversions = {
    UnitConversion { "Celsius", "Farenheight", 1.8, 32, nullptr },
    UnitConversion { "Centimetres", "Feet", 1 / Foot, 0, P2 },
    UnitConversion { "Centimetres", "Inches", 1 / Inch, 0, P2 },
    UnitConversion { "Centimetres", "Metres", 0.01, 0, nullptr },
    UnitConversion { "Centimetres", "Millimetres", 10, 0, nullptr },
    UnitConversion { "Centimetres", "Yards", 1 / Yard, 0, P3 },
    UnitConversion { "Farenheight", "Celsius", 5.0 / 9, -32 * 5.0 / 9, P2 },
    UnitConversion { "Feet", "Centimetres", Foot, 0, nullptr },
    UnitConversion { "Feet", "Inches", 12, 0, nullptr },
    UnitConversion { "Feet", "Metres", Foot / 100, 0, nullptr },
    UnitConversion { "Feet", "Miles", 1.0 / 5280, 0, P4 },
    UnitConversion { "Feet", "Millimetres", Foot * 10, 0, nullptr },
    UnitConversion { "Feet", "Yards", 1.0 / 3, 0, nullptr },
    UnitConversion { "Inches", "Centimetres", Inch, 0, nullptr },
    UnitConversion { "Inches", "Feet", 1.0 / 12, 0, P2 },
    UnitConversion { "Inches", "Metres", Inch / 100, 0, P2 },
    UnitConversion { "Inches", "Millimetres", Inch * 10, 0, P2 },
    UnitConversion { "Inches", "Yards", 1.0 / 36, 0, P2 },
    UnitConversion { "Gallons", "Pints", 8, 0, nullptr },
    UnitConversion { "Gallons", "Quarts", 4, 0, nullptr },
    UnitConversion { "Kilograms", "Ounces", 1 / Ounce, 0, nullptr },
    UnitConversion { "Kilograms", "Pounds", 1 / Pound, 0, nullptr },
    UnitConversion { "Kilograms", "Stones", 1 / Stone, 0, P3 },
    UnitConversion { "Kilometres", "Centimetres", 100000, 0, nullptr },
    UnitConversion { "Kilometres", "Feet", 100000 / Foot, 0, nullptr },
    UnitConversion { "Kilometres", "Metres", 1000, 0, nullptr },
    UnitConversion { "Kilometres", "Miles", 1000 / Mile, 0, nullptr },
    UnitConversion { "Kilometres", "Millimetres", 1000000, 0, nullptr },
    UnitConversion { "Kilometres", "Yards", 100000 / Yard, 0, nullptr },
    UnitConversion { "Metres", "Centimetres", 100, 0, nullptr },
    UnitConversion { "Metres", "Feet", 100 / Foot, 0, nullptr },
    UnitConversion { "Metres", "Kilometres", 0.001, 0, nullptr },
    UnitConversion { "Metres", "Miles", 1 / Mile, 0, nullptr },
    UnitConversion { "Metres", "Millimetres", 1000, 0, nullptr },
    UnitConversion { "Metres", "Yards", 100 / Yard, 0, nullptr },
    UnitConversion { "Miles", "Centimetres", Mile * 100, 0, "##########" },
    UnitConversion { "Miles", "Feet", 5280, 0, nullptr },
    UnitConversion { "Miles", "Kilometres", Mile / 1000, 0, nullptr },
    UnitConversion { "Miles", "Metres", Mile, 0, nullptr },
    UnitConversion { "Miles", "Millimetres", Mile * 1000, 0, "##########" },
    UnitConversion { "Miles", "Yards", 1760, 0, P2 },
    UnitConversion { "Millimetres", "Centimetres", 0.1, 0, nullptr },
    UnitConversion { "Millimetres", "Feet", 1 / (Foot * 10), 0, nullptr },
    UnitConversion { "Millimetres", "Metres", 0.001, 0, nullptr },
    UnitConversion { "Millimetres", "Miles", 1 / (Mile * 1000), 0, nullptr },
    UnitConversion { "Millimetres", "Yards", 1 / (Yard * 10), 0, nullptr },
    UnitConversion { "Ounces", "Kilograms", Ounce, 0, P3 },
    UnitConversion { "Ounces", "Pounds", 1.0 / 16, 0, nullptr },
    UnitConversion { "Ounces", "Stones", 1.0 / (16 * 14), 0, P3 },
    UnitConversion { "Pints", "Gallons", 1.0 / 8, 0, nullptr },
    UnitConversion { "Pints", "Quarts", 1.0 / 2, 0, nullptr },
    UnitConversion { "Quarts", "Gallons", 1.0 / 4, 0, nullptr },
    UnitConversion { "Quarts", "Pints", 2, 0, nullptr },
    UnitConversion { "Pounds", "Kilograms", Pound, 0, P2 },
    UnitConversion { "Pounds", "Ounces", 16, 0, nullptr },
    UnitConversion { "Pounds", "Stones", 1.0 / 14, 0, P2 },
    UnitConversion { "Stones", "Kilograms", Stone, 0, P2 },
    UnitConversion { "Stones", "Ounces", 14 * 16, 0, nullptr },
    UnitConversion { "Stones", "Pounds", 14, 0, nullptr },
    UnitConversion { "Yards", "Centimetres", Yard, 0, nullptr },
    UnitConversion { "Yards", "Feet", 3, 0, nullptr },
    UnitConversion { "Yards", "Metres", Yard / 100, 0, nullptr },
    UnitConversion { "Yards", "Miles", 1.0 / 1760, 0, P3 },
    UnitConversion { "Yards", "Millimetres", Yard * 10, 0, nullptr },
};

// The list arrives by value and the sorted copy is returned. The comparison ignores letter case,
// so "metres" and "Miles" sort as m-e before m-i.
QStringList sorted(QStringList list)
{
    // The lists sort as the system's sorted list boxes do: letters without regard to case.
    std::sort(list.begin(), list.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return list;
}

} // namespace

// The span views the constexpr array, which lasts for the whole run of the program.
std::span<const UnitConversion> unitConversions()
{
    return Conversions;
}

QStringList fromUnits()
{
    // A unit is added the first time it appears as a source. The contains test here is
    // case-sensitive, unlike the lookups below.
    QStringList units;
    for (const UnitConversion& c : Conversions)
        if (!units.contains(QLatin1String(c.from)))
            units.append(QLatin1String(c.from));
    return sorted(units);
}

QStringList toUnits(const QString& from)
{
    // A unit that matches no row, ignoring case, gives an empty list.
    QStringList units;
    for (const UnitConversion& c : Conversions)
        if (from.compare(QLatin1String(c.from), Qt::CaseInsensitive) == 0)
            units.append(QLatin1String(c.to));
    return sorted(units);
}

const UnitConversion* findConversion(const QString& from, const QString& to)
{
    // A linear scan that matches both names without regard to case. The returned pointer points
    // into the static table and stays valid.
    for (const UnitConversion& c : Conversions)
        if (from.compare(QLatin1String(c.from), Qt::CaseInsensitive) == 0
            && to.compare(QLatin1String(c.to), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

double typedNumber(const QString& typed)
{
    // Only digits, points and minus signs are kept, wherever they stand. So "1,5" reads as 15,
    // "12-3" reads as 12, and "1.2.3" reads as 1.2, because numberValue stops at the second sign
    // or point.
    QString kept;
    for (QChar c : typed)
        if (QStringLiteral("0123456789.-").contains(c))
            kept += c;
    return numberValue(kept);
}

bool unitTakesSign(const QString& from)
{
    // The answer is true when any row starting from this unit has a non-zero offset; in this table
    // that is Celsius and Farenheight only.
    for (const UnitConversion& c : Conversions)
        if (c.offset != 0 && from.compare(QLatin1String(c.from), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

double convertUnits(const QString& from, const QString& to, const QString& typed)
{
    // The number is read before the pair is looked up; an unknown pair then gives 0 whatever was
    // typed.
    const double v = typedNumber(typed);
    const UnitConversion* c = findConversion(from, to);
    if (!c)
        return 0;
    // Nothing typed converts to nothing. A zero gives zero only through a factor: 0 degrees is a
    // temperature like any other.
    if (c->offset == 0 ? v == 0 : std::none_of(typed.begin(), typed.end(), [](QChar ch) { return ch.isDigit(); }))
        return 0;
    // Centimetres to Inches with "10": 10 × (1 / 2.54) = 3.937007…, which the two-place pattern
    // below makes 3.94.
    double result = v * c->scale + c->offset;
    // A product that is not finite returns 0 before it reaches the pattern.
    if (!std::isfinite(result))
        return 0;
    if (c->pattern)
        result = applyPattern(result, QLatin1String(c->pattern));
    return result;
}

QString convertedText(const QString& from, const QString& to, const QString& typed)
{
    // Miles to Centimetres with "1": 160,934.4 rounds by its pattern to 160934, shown without
    // exponent or separators.
    return plainNumber(convertUnits(from, to, typed));
}

// Keys are tested in this order: focus and erase keys, then the minus rule, then a single digit or
// point. Keys that bring no text, such as the arrows or Delete, and any text longer than one
// character are refused.
bool convertKeyAllowed(int key, const QString& text, const QString& from, const QString& current, int cursor)
{
    // Tab and Backtab still move the focus on, so the box is no trap for the keyboard.
    if (key == Qt::Key_Backspace || key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return true;
    // With Celsius, a current text "12" and the cursor at 0, a minus is accepted and gives "-12".
    // A unit without an offset never accepts one.
    if (text == QLatin1String("-"))
        return unitTakesSign(from) && cursor == 0 && !current.startsWith(QLatin1Char('-'));
    return text.size() == 1 && QStringLiteral(".0123456789").contains(text.at(0));
}
