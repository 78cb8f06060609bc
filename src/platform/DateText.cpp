#include "DateText.h"

#include "DatePatterns.h"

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
        return out;
    }

} // namespace

QDate parse(const QString& text, const QString& editPattern, const QString& displayPattern)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QDate();
    QStringList patterns = variants(editPattern) + variants(displayPattern);
    patterns << QStringLiteral("yyyy-MM-dd");
    const QLocale locale;
    for (const QString& p : patterns) {
        QDate d = locale.toDate(t, p);
        if (!d.isValid())
            d = QLocale::c().toDate(t, p);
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
