// SPDX-License-Identifier: GPL-3.0-or-later
#include "DateText.h"

#include "DatePatterns.h"

#include <QList>
#include <QLocale>
#include <QStringList>

namespace DateText {

namespace {

    // The strict pattern and the same with single-letter days and months, so "5/3/2024" reads too.
    QStringList variants(const QString& pattern)
    {
        const QString qt = toQtDatePattern(pattern);
        QString relaxed = qt;
        relaxed.replace(QStringLiteral("dd"), QStringLiteral("d"));
        if (!relaxed.contains(QStringLiteral("MMM")))
            relaxed.replace(QStringLiteral("MM"), QStringLiteral("M"));
        QStringList out { qt };
        if (relaxed != qt)
            out << relaxed;
        // A pattern with a two-digit year reads a four-digit one too.
        if (!qt.contains(QStringLiteral("yyyy")) && qt.contains(QStringLiteral("yy"))) {
            QString longYear = relaxed;
            longYear.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
            out << longYear;
        }
        return out;
    }

    // The parts of a numeric date pattern ("dd/mm/yyyy"): each part's width and the separator after it.
    struct NumericPart {
        int width = 2;
        bool year = false;
        QString separator;
    };

    // Empty when the pattern is not all numbers and separators (a month name, a time, a literal word).
    QList<NumericPart> numericParts(const QString& pattern)
    {
        QList<NumericPart> parts;
        const int n = int(pattern.size());
        int i = 0;
        while (i < n) {
            const QChar c = pattern.at(i).toLower();
            if (c == QLatin1Char('d') || c == QLatin1Char('m') || c == QLatin1Char('y')) {
                int run = 1;
                while (i + run < n && pattern.at(i + run).toLower() == c)
                    ++run;
                const bool year = c == QLatin1Char('y');
                if ((year && run != 2 && run != 4) || (!year && run > 2))
                    return {};
                parts.append(NumericPart { year && run == 4 ? 4 : 2, year, QString() });
                i += run;
                continue;
            }
            if (pattern.at(i).isLetterOrNumber() || parts.isEmpty())
                return {};
            parts.last().separator += pattern.at(i);
            ++i;
        }
        if (parts.size() < 2)
            return {};
        for (int p = 0; p + 1 < parts.size(); ++p)
            if (parts[p].separator.isEmpty())
                return {};
        if (parts.last().year)
            parts.last().width = 4;
        return parts;
    }

    // A date typed in a numeric pattern with a two-digit year ("dd/mm/yy"), read here rather than by the
    // toolkit, which takes "00" for 1900 and so refuses 29/02/00: the day, month and year parts in the
    // pattern's order, the pattern's separators between them, a year of exactly two digits.
    QDate twoDigitYearDate(const QString& text, const QString& pattern, int thisYear)
    {
        if (numericParts(pattern).isEmpty())
            return QDate();
        QString order; // "dmy", "mdy", "ymd" ...
        QStringList separators;
        const int n = int(pattern.size());
        for (int i = 0; i < n;) {
            const QChar c = pattern.at(i).toLower();
            int run = 1;
            while (i + run < n && pattern.at(i + run).toLower() == c)
                ++run;
            if (c == QLatin1Char('d') || c == QLatin1Char('m') || c == QLatin1Char('y')) {
                if (c == QLatin1Char('y') && run != 2)
                    return QDate();
                order += c;
                separators << QString();
            } else {
                separators.last() += pattern.mid(i, run);
            }
            i += run;
        }
        if (order.size() != 3 || !order.contains(QLatin1Char('y')))
            return QDate();
        int values[3] = { 0, 0, 0 };
        int pos = 0;
        for (int part = 0; part < 3; ++part) {
            const int start = pos;
            while (pos < text.size() && text.at(pos).isDigit())
                ++pos;
            const int digits = pos - start;
            const bool year = order.at(part) == QLatin1Char('y');
            if (digits < (year ? 2 : 1) || digits > 2)
                return QDate();
            values[part] = text.mid(start, digits).toInt();
            if (text.mid(pos, separators.at(part).size()) != separators.at(part))
                return QDate();
            pos += int(separators.at(part).size());
        }
        if (pos != text.size())
            return QDate();
        const int y = centuryYear(values[order.indexOf(QLatin1Char('y'))], thisYear);
        return QDate(y, values[order.indexOf(QLatin1Char('m'))], values[order.indexOf(QLatin1Char('d'))]);
    }

    bool allDigits(const QString& text)
    {
        for (const QChar c : text)
            if (!c.isDigit())
                return false;
        return !text.isEmpty();
    }

} // namespace

QString maskDigits(const QString& typed, const QString& pattern)
{
    const QList<NumericPart> parts = numericParts(pattern);
    if (parts.isEmpty())
        return typed;
    QString out;
    int part = 0;
    int digits = 0;
    for (const QChar c : typed) {
        if (c.isLetter())
            return typed; // words are not masked: they stay as typed and are refused as no date
        if (c.isDigit()) {
            if (digits == parts[part].width) {
                if (part + 1 >= parts.size())
                    continue; // the pattern is full
                out += parts[part].separator;
                ++part;
                digits = 0;
            }
            out += c;
            ++digits;
            continue;
        }
        // A separator ends the part being typed; one typed where a part is still empty is not needed.
        if (digits == 0 || part + 1 >= parts.size())
            continue;
        out += parts[part].separator;
        ++part;
        digits = 0;
    }
    return out;
}

int centuryYear(int twoDigits, int thisYear)
{
    int year = thisYear - thisYear % 100 + twoDigits % 100;
    if (year > thisYear + 19)
        year -= 100;
    else if (year < thisYear - 80)
        year += 100;
    return year;
}

QDate parse(const QString& text, const QString& editPattern, const QString& displayPattern)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QDate();
    const int thisYear = QDate::currentDate().year();
    QStringList patterns = variants(editPattern) + variants(displayPattern);
    patterns << QStringLiteral("yyyy-MM-dd");
    // Digits alone are read through the edit pattern's mask: "31122029" is "31/12/2029".
    const QString masked = allDigits(t) ? maskDigits(t, editPattern) : t;
    for (const QString& p : { editPattern, displayPattern }) {
        const QDate d = twoDigitYearDate(masked, p, thisYear);
        if (d.isValid())
            return d;
    }
    const QLocale locale;
    for (const QString& p : patterns) {
        QDate d = locale.toDate(masked, p);
        if (!d.isValid() && masked != t)
            d = locale.toDate(t, p);
        if (!d.isValid())
            d = QLocale::c().toDate(masked, p);
        if (d.isValid()) {
            if (!p.contains(QStringLiteral("yyyy")) && p.contains(QStringLiteral("yy")))
                d = d.addYears(centuryYear(d.year(), thisYear) - d.year());
            return d;
        }
    }
    return QDate();
}

QString format(const QDate& date, const QString& pattern)
{
    return QLocale().toString(date, toQtDatePattern(pattern));
}

QString weekdayName(int day, QLocale::FormatType format)
{
    const QLocale locale;
    if (locale.language() == QLocale::C)
        return QLocale(QLocale::English, QLocale::UnitedStates).dayName(day, format);
    return locale.dayName(day, format);
}

} // namespace DateText
