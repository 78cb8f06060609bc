#include "DatePatterns.h"

namespace {

void appendLiteral(QString& out, QChar c)
{
    if (c.isLetter()) {
        out += QLatin1Char('\'') + c + QLatin1Char('\'');
    } else if (c == QLatin1Char('\'')) {
        out += QStringLiteral("''");
    } else {
        out += c;
    }
}

} // namespace

QString toQtDatePattern(const QString& pattern)
{
    QString out;
    bool afterHour = false;  // "m" right after an hour means minutes
    const int n = int(pattern.size());
    int i = 0;
    while (i < n) {
        const QChar c = pattern.at(i);
        const QChar lower = c.toLower();
        if (c == QLatin1Char('\\')) {
            if (i + 1 < n)
                appendLiteral(out, pattern.at(i + 1));
            i += 2;
            continue;
        }
        if (c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < n && pattern.at(j) != QLatin1Char('"'))
                appendLiteral(out, pattern.at(j++));
            i = j + 1;
            continue;
        }
        if (pattern.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            out += pattern.at(i).isUpper() ? QStringLiteral("AP") : QStringLiteral("ap");
            i += 5;
            afterHour = false;
            continue;
        }
        if (pattern.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            out += pattern.at(i).isUpper() ? QStringLiteral("AP") : QStringLiteral("ap");
            i += 3;
            afterHour = false;
            continue;
        }
        if (lower == QLatin1Char('d') || lower == QLatin1Char('m') || lower == QLatin1Char('y') ||
            lower == QLatin1Char('h') || lower == QLatin1Char('n') || lower == QLatin1Char('s')) {
            int run = 1;
            while (i + run < n && pattern.at(i + run).toLower() == lower)
                ++run;
            i += run;
            switch (lower.unicode()) {
            case 'd':
                out += QString(qMin(run, 4), QLatin1Char('d'));
                afterHour = false;
                break;
            case 'm':
                if (afterHour) {
                    out += run == 1 ? QStringLiteral("m") : QStringLiteral("mm");
                } else {
                    out += QString(qMin(run, 4), QLatin1Char('M'));
                }
                afterHour = false;
                break;
            case 'n':
                out += run == 1 ? QStringLiteral("m") : QStringLiteral("mm");
                afterHour = false;
                break;
            case 'y':
                out += run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
                afterHour = false;
                break;
            case 'h':
                out += run == 1 ? QStringLiteral("h") : QStringLiteral("hh");
                afterHour = true;
                break;
            case 's':
                out += run == 1 ? QStringLiteral("s") : QStringLiteral("ss");
                afterHour = false;
                break;
            }
            continue;
        }
        appendLiteral(out, c);
        ++i;
    }
    return out;
}
