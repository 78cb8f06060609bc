// SPDX-License-Identifier: GPL-3.0-or-later
#include "NumberText.h"

#include <QLocale>

#include <cmath>

namespace {

// The value as decimal digits and the power of ten of the first one: 0.0123 -> "123", -2.
// At most 15 significant digits (the double's exact binary value is never shown).
struct Decimal {
    bool negative = false;
    QString digits; // no leading or trailing zeros; empty for 0
    int exponent = 0; // value = 0.d1d2d3... x 10^(exponent + 1)
};

Decimal toDecimal(double value, int significant = NumberDigits)
{
    Decimal d;
    if (value == 0 || !std::isfinite(value))
        return d;
    // "d.dddddddddddddde+XX": 15 significant digits, correctly rounded by the C library.
    const QString e = QString::number(value, 'e', significant - 1);
    int i = 0;
    if (e.at(0) == QLatin1Char('-')) {
        d.negative = true;
        ++i;
    }
    const int ePos = e.indexOf(QLatin1Char('e'));
    for (int k = i; k < ePos; ++k)
        if (e.at(k).isDigit())
            d.digits += e.at(k);
    d.exponent = e.mid(ePos + 1).toInt();
    while (d.digits.endsWith(QLatin1Char('0')))
        d.digits.chop(1);
    if (d.digits.isEmpty())
        d.negative = false;
    return d;
}

// Rounds a decimal to `decimals` places after the point, halves away from zero.
Decimal roundDecimal(Decimal d, int decimals)
{
    if (d.digits.isEmpty())
        return d;
    const int keep = d.exponent + 1 + decimals; // digits left of the cut
    if (keep >= d.digits.size())
        return d;
    if (keep < 0) {
        d.digits.clear();
        d.negative = false;
        return d;
    }
    const bool up = d.digits.at(keep) >= QLatin1Char('5');
    QString digits = d.digits.left(keep);
    if (up) {
        int k = digits.size() - 1;
        while (k >= 0 && digits.at(k) == QLatin1Char('9')) {
            digits[k] = QLatin1Char('0');
            --k;
        }
        if (k >= 0) {
            digits[k] = QChar(digits.at(k).unicode() + 1);
        } else {
            digits.prepend(QLatin1Char('1'));
            ++d.exponent;
        }
    }
    while (digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    d.digits = digits;
    if (d.digits.isEmpty())
        d.negative = false;
    return d;
}

QString plainText(const Decimal& d)
{
    if (d.digits.isEmpty())
        return QStringLiteral("0");
    QString text;
    if (d.exponent < 0) {
        text = QStringLiteral("0.") + QString(-d.exponent - 1, QLatin1Char('0')) + d.digits;
    } else if (d.exponent + 1 >= d.digits.size()) {
        text = d.digits + QString(d.exponent + 1 - d.digits.size(), QLatin1Char('0'));
    } else {
        text = d.digits.left(d.exponent + 1) + QLatin1Char('.') + d.digits.mid(d.exponent + 1);
    }
    return d.negative ? QLatin1Char('-') + text : text;
}

} // namespace

QString roundedText(double value, int decimals)
{
    if (!std::isfinite(value))
        return {};
    return plainText(roundDecimal(toDecimal(value), decimals));
}

double applyPattern(double value, const QString& pattern, bool* ok)
{
    const int point = pattern.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : int(pattern.mid(point + 1).count(QLatin1Char('#')));
    const Decimal d = roundDecimal(toDecimal(value), decimals);
    // A pattern of "#" only shows nothing for 0 (and a lone point with decimals): the value then is 0.
    if (ok)
        *ok = std::isfinite(value) && !d.digits.isEmpty();
    return d.digits.isEmpty() ? 0.0 : numberValue(plainText(d));
}

QString plainNumber(double value)
{
    if (!std::isfinite(value))
        return {};
    return plainText(toDecimal(value));
}

QString generalNumber(double value)
{
    if (!std::isfinite(value))
        return {};
    const Decimal d = toDecimal(value);
    if (d.digits.isEmpty())
        return QStringLiteral("0");
    // Plain from 0.00001 up to 15 whole digits; beyond that the exponent form keeps the text short.
    if (d.exponent < NumberDigits && d.exponent >= -5)
        return plainText(d);
    QString mantissa = d.digits.left(1);
    if (d.digits.size() > 1)
        mantissa += QLatin1Char('.') + d.digits.mid(1);
    QString exponent = QString::number(std::abs(d.exponent)).rightJustified(2, QLatin1Char('0'));
    return (d.negative ? QStringLiteral("-") : QString()) + mantissa + QLatin1Char('E')
        + (d.exponent < 0 ? QLatin1Char('-') : QLatin1Char('+')) + exponent;
}

double numberValue(const QString& text)
{
    // The leading numeric part: sign, digits, one point, an exponent with its own digits.
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+')))
        ++i;
    int digits = 0;
    while (i < t.size() && t.at(i).isDigit()) {
        ++i;
        ++digits;
    }
    if (i < t.size() && t.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < t.size() && t.at(i).isDigit()) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    int end = i;
    if (i < t.size() && (t.at(i) == QLatin1Char('E') || t.at(i) == QLatin1Char('e'))) {
        int j = i + 1;
        if (j < t.size() && (t.at(j) == QLatin1Char('-') || t.at(j) == QLatin1Char('+')))
            ++j;
        const int start = j;
        while (j < t.size() && t.at(j).isDigit())
            ++j;
        if (j > start)
            end = j;
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(t.left(end), &ok);
    return ok ? value : 0;
}
