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

QDate parse(const QString& text, const QString& editPattern, const QString& displayPattern)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QDate();
    QStringList patterns = variants(editPattern) + variants(displayPattern);
    patterns << QStringLiteral("yyyy-MM-dd");
    // Digits alone are read through the edit pattern's mask: "31122029" is "31/12/2029".
    const QString masked = allDigits(t) ? maskDigits(t, editPattern) : t;
    const QLocale locale;
    for (const QString& p : patterns) {
        QDate d = locale.toDate(masked, p);
        if (!d.isValid() && masked != t)
            d = locale.toDate(t, p);
        if (!d.isValid())
            d = QLocale::c().toDate(masked, p);
        if (d.isValid()) {
            // A two-digit year means this century's or the last one's, whichever is nearer.
            if (!p.contains(QStringLiteral("yyyy")) && p.contains(QStringLiteral("yy"))) {
                const int thisYear = QDate::currentDate().year();
                while (d.year() < thisYear - 80)
                    d = d.addYears(100);
            }
            return d;
        }
    }
    return QDate();
}

QString format(const QDate& date, const QString& pattern)
{
    return QLocale().toString(date, toQtDatePattern(pattern));
}

} // namespace DateText
