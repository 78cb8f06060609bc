// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintUnits.h"

#include "DatePatterns.h"
#include "Units.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <cstring>

namespace Print {

double unitsPerInch(int scaleMode, bool vertical, double deviceDpi)
{
    switch (scaleMode) {
    case ScalePoints: return 72.0;
    case ScalePixels: return deviceDpi > 0 ? deviceDpi : 96.0;
    case ScaleCharacters: return vertical ? 1440.0 / 240.0 : 1440.0 / 120.0;
    case ScaleInches: return 1.0;
    case ScaleMillimetres: return 25.4;
    case ScaleCentimetres: return 2.54;
    case ScaleUser:
    case ScaleTwips:
    default: return 1440.0;
    }
}

double pixelsToUnits(double pixels, int scaleMode, bool vertical, double deviceDpi)
{
    return pixels / deviceDpi * unitsPerInch(scaleMode, vertical, deviceDpi);
}

double unitsToPixels(double units, int scaleMode, bool vertical, double deviceDpi)
{
    return units / unitsPerInch(scaleMode, vertical, deviceDpi) * deviceDpi;
}

QString withQuotePlaceholder(QString text)
{
    return text.replace(QLatin1Char('"'), QuotePlaceholder);
}

QString withCrLfBreaks(const QString& text)
{
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            out += QStringLiteral("\r\n");
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

QString withoutQuotePlaceholder(QString text)
{
    return text.replace(QuotePlaceholder, QLatin1Char('"'));
}

QString formatNumber(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // Whole numbers below 10^7 (most positions in twips) read the same in both forms.
    if (std::fabs(value) < 1e7 && value == std::trunc(value))
        return QString::number(qint64(value));
    // Single precision keeps 7 significant digits.
    QString text = QString::number(value, 'g', 7);
    if (text.contains(QLatin1Char('e'))) {
        // Very large or very small values: write them out without an exponent.
        const double rounded = QString::number(value, 'g', 7).toDouble();
        const int decimals = std::max(0, 6 - int(std::floor(std::log10(std::fabs(rounded)))));
        text = QString::number(rounded, 'f', std::min(decimals, 45));
        if (text.contains(QLatin1Char('.'))) {
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(QLatin1Char('.')))
                text.chop(1);
        }
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

namespace {

// The seven significant digits of a (1e-4 <= a < 1e7, not whole) rounded to the nearest, halves away from zero as
// formatNumber rounds them, and the decimal exponent of the first.
bool sevenDigits(double a, qint64& digits, int& exponent)
{
    static constexpr double Pow10[] = { 1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12 };
    int e = int(std::floor(std::log10(a)));
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int shift = 6 - e;
        if (shift < 0 || shift > 12)
            return false;
        // The product exactly: its rounded value and the error of that rounding (the power of ten is exact). The
        // fraction of the rounded value is exact too, and lies a whole step of it away from a half unless it is
        // the half itself: only then does the error decide.
        const double scaled = a * Pow10[shift];
        const double error = std::fma(a, Pow10[shift], -scaled);
        const double whole = std::floor(scaled);
        const double fraction = scaled - whole;
        const bool up = fraction > 0.5 || (fraction == 0.5 && error >= 0);
        const qint64 n = qint64(whole) + (up ? 1 : 0);
        if (n >= 10000000)
            ++e;
        else if (n < 1000000)
            --e;
        else {
            digits = n;
            exponent = e;
            return true;
        }
    }
    return false;
}

} // namespace

void appendNumber(QByteArray& bytes, double value)
{
    char text[32];
    if (std::fabs(value) < 1e7 && value == std::trunc(value)) {
        const auto end = std::to_chars(text, text + sizeof text, qint64(value)).ptr;
        bytes.append(text, end - text);
        return;
    }
    // The fixed form of seven significant digits without trailing zeros, as formatNumber writes values between
    // 0.0001 and ten million; the rest (and values halfway between two forms) go the long way.
    qint64 n = 0;
    int e = 0;
    if (std::isfinite(value) && sevenDigits(std::fabs(value), n, e) && e >= -4 && e <= 6) {
        char d[7];
        for (int i = 6; i >= 0; --i, n /= 10)
            d[i] = char('0' + n % 10);
        int last = 6;
        while (last > 0 && d[last] == '0')
            --last;
        int length = 0;
        if (value < 0)
            text[length++] = '-';
        if (e >= 0) {
            for (int i = 0; i <= e; ++i)
                text[length++] = d[i];
            if (last > e) {
                text[length++] = '.';
                for (int i = e + 1; i <= last; ++i)
                    text[length++] = d[i];
            }
        } else {
            text[length++] = '0';
            text[length++] = '.';
            for (int k = 0; k < -e - 1; ++k)
                text[length++] = '0';
            for (int i = 0; i <= last; ++i)
                text[length++] = d[i];
        }
        bytes.append(text, length);
        return;
    }
    bytes.append(formatNumber(value).toLatin1());
}

double readNumber(QStringView text, qsizetype* consumed, bool* ok)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    const qsizetype begin = i;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    bool digits = false;
    while (i < n && text[i].isDigit()) {
        ++i;
        digits = true;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && text[i].isDigit()) {
            ++i;
            digits = true;
        }
    }
    qsizetype end = i;
    if (digits && i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == QLatin1Char('-') || text[j] == QLatin1Char('+')))
            ++j;
        bool expDigits = false;
        while (j < n && text[j].isDigit()) {
            ++j;
            expDigits = true;
        }
        if (expDigits)
            end = j;
    }
    if (consumed)
        *consumed = digits ? end : 0;
    if (ok)
        *ok = digits;
    if (!digits)
        return 0.0;
    // The script's numbers are short and plain ASCII: read them without making a string.
    const qsizetype length = end - begin;
    if (length < 64) {
        char ascii[64];
        bool plain = true;
        for (qsizetype k = 0; k < length; ++k) {
            const char16_t c = text[begin + k].unicode();
            plain = plain && c < 0x80;
            ascii[k] = char(c);
        }
        const char* from = ascii;
        if (plain && length > 0 && ascii[0] == '+')
            ++from;
        double value = 0;
        const auto [ptr, ec] = std::from_chars(from, ascii + length, value);
        if (plain && ec == std::errc() && ptr == ascii + length)
            return value;
    }
    return text.mid(begin, length).toString().toDouble();
}

QColor PaletteColour(int index)
{
    static const int table[16][3] = {
        {0, 0, 0},     {0, 0, 128},   {0, 128, 0},   {0, 128, 128}, {128, 0, 0},   {128, 0, 128},
        {128, 128, 0}, {192, 192, 192}, {128, 128, 128}, {0, 0, 255}, {0, 255, 0}, {0, 255, 255},
        {255, 0, 0},   {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};
    if (index < 0 || index > 15)
        return QColor(0, 0, 0);
    return QColor(table[index][0], table[index][1], table[index][2]);
}

QColor rgbColour(qint64 value)
{
    if (value < 0 || value > 0xFFFFFF)
        return QColor(0, 0, 0);
    return colourFromLong(value);
}

QString formatGeneratedStamp(const QDateTime& when, const QString& datePattern)
{
    const QString pattern = datePattern.isEmpty() ? QStringLiteral("dd/mm/yyyy") : datePattern;
    return QLocale().toString(when.date(), toQtDatePattern(pattern)) + when.time().toString(QStringLiteral(" HH:mm:ss"));
}

} // namespace Print
