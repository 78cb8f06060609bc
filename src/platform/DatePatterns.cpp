// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatePatterns.h"

namespace {

// Literal letters and quotes go between quotes, one run at a time ("''" is a quote inside a run).
class Output {
public:
    // Letters and quotes are held for quoting; any other character first closes the open quoted
    // run and then goes out as it is.
    void literal(QChar c)
    {
        if (!c.isLetter() && c != QLatin1Char('\'')) {
            flush();
            m_out += c;
            return;
        }
        // A quote is doubled inside a run: the literal text o'c comes out as 'o''c'.
        m_quoted += c == QLatin1Char('\'') ? QStringLiteral("''") : QString(c);
    }
    void pattern(const QString& text)
    {
        flush();
        m_out += text;
    }
    QString result()
    {
        flush();
        return m_out;
    }

private:
    void flush()
    {
        if (!m_quoted.isEmpty())
            m_out += QLatin1Char('\'') + m_quoted + QLatin1Char('\'');
        m_quoted.clear();
    }
    QString m_out;
    QString m_quoted;
};

} // namespace

QString toQtDatePattern(const QString& pattern)
{
    Output out;
    // Every field except an hour clears this, while literals leave it alone, so "hh:mm" keeps
    // minutes and "dd/mm/yyyy" gives "dd/MM/yyyy".
    bool afterHour = false; // "m" right after an hour means minutes
    const int n = int(pattern.size());
    int i = 0;
    while (i < n) {
        const QChar c = pattern.at(i);
        const QChar lower = c.toLower();
        // A backslash makes the next character literal; a backslash at the very end is dropped.
        if (c == QLatin1Char('\\')) {
            if (i + 1 < n)
                out.literal(pattern.at(i + 1));
            i += 2;
            continue;
        }
        // Text between double quotes is copied as literals; a quote that is never closed runs to
        // the end of the pattern.
        if (c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < n && pattern.at(j) != QLatin1Char('"'))
                out.literal(pattern.at(j++));
            i = j + 1;
            continue;
        }
        // Checked before the letter fields; the case of the first letter picks "AP" or "ap", and
        // it ends any hour context.
        if (pattern.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            out.pattern(pattern.at(i).isUpper() ? QStringLiteral("AP") : QStringLiteral("ap"));
            i += 5;
            afterHour = false;
            continue;
        }
        if (pattern.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            out.pattern(pattern.at(i).isUpper() ? QStringLiteral("AP") : QStringLiteral("ap"));
            i += 3;
            afterHour = false;
            continue;
        }
        if (lower == QLatin1Char('d') || lower == QLatin1Char('m') || lower == QLatin1Char('y')
            || lower == QLatin1Char('h') || lower == QLatin1Char('n') || lower == QLatin1Char('s')) {
            // A run of one letter in either case counts as one field, so "Dd" is a two-letter day.
            int run = 1;
            while (i + run < n && pattern.at(i + run).toLower() == lower)
                ++run;
            i += run;
            switch (lower.unicode()) {
            case 'd':
                // Runs of more than four are capped at "dddd".
                out.pattern(QString(qMin(run, 4), QLatin1Char('d')));
                afterHour = false;
                break;
            case 'm':
                if (afterHour) {
                    out.pattern(run == 1 ? QStringLiteral("m") : QStringLiteral("mm"));
                } else {
                    // Outside an hour context "m" is the month, capped at "MMMM".
                    out.pattern(QString(qMin(run, 4), QLatin1Char('M')));
                }
                afterHour = false;
                break;
            case 'n':
                // "n" always means minutes, one digit or two.
                out.pattern(run == 1 ? QStringLiteral("m") : QStringLiteral("mm"));
                afterHour = false;
                break;
            case 'y':
                // One or two letters give a two-digit year, three or more a four-digit one.
                out.pattern(run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy"));
                afterHour = false;
                break;
            case 'h':
                out.pattern(run == 1 ? QStringLiteral("h") : QStringLiteral("hh"));
                afterHour = true;
                break;
            case 's':
                out.pattern(run == 1 ? QStringLiteral("s") : QStringLiteral("ss"));
                afterHour = false;
                break;
            }
            continue;
        }
        // Everything else is literal, and letters among it are quoted so that Qt does not take
        // them as fields.
        out.literal(c);
        ++i;
    }
    return out.result();
}
