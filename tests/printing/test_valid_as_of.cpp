// SPDX-License-Identifier: GPL-3.0-or-later
// "Valid as of" in the booklet: the cover gives the newest change in the book (a deletion included), and each
// page's footer the newest change among the records that page shows; a book whose changes are not known
// prints no such line.

#include "BookletFixture.h"
#include "ChangeLog.h"
#include "Settings.h"

#include <QRegularExpression>

namespace {

QStringList validLines(const QStringList& commands)
{
    QStringList found;
    static const QRegularExpression valid(QStringLiteral("Valid as of ([0-9/]+)"));
    for (const QString& c : commands)
        if (const auto m = valid.match(c); m.hasMatch())
            found << m.captured(1);
    return found;
}

} // namespace

class TestValidAsOf : public QObject {
    Q_OBJECT

private slots:
    void init() { Ostrel::DateDisplayFormat = QStringLiteral("dd/mm/yyyy"); }

    void coverAndFooters()
    {
        TestHome home;
        BookletFixture f;
        QVERIFY(ChangeLog::ensure(Ostrel::DataPath));
        for (int i = 1; i <= 40; ++i)
            f.insert(QStringLiteral("Warranty"), { { QStringLiteral("NAME"), QStringLiteral("Item %1").arg(i, 2, 10, QLatin1Char('0')) } });
        f.insert(QStringLiteral("Warranty"), { { QStringLiteral("NAME"), QStringLiteral("Gone") } });
        f.exec(QStringLiteral("DELETE FROM Warranty WHERE NAME = 'Gone'"));
        // Known times: the first record changed in May, the last in June, the deleted one in July.
        f.exec(QStringLiteral("UPDATE ostrel_changed SET CHANGED = '2026-01-01 12:00:00'"));
        f.exec(QStringLiteral("UPDATE ostrel_changed SET CHANGED = '2026-05-05 12:00:00' WHERE RECORDID = 1"));
        f.exec(QStringLiteral("UPDATE ostrel_changed SET CHANGED = '2026-06-06 12:00:00' WHERE RECORDID = 40"));
        f.exec(QStringLiteral("UPDATE ostrel_changed SET CHANGED = '2026-07-07 12:00:00' WHERE RECORDID = 41"));

        Print::BookOptions o = BookletFixture::options({ QStringLiteral("Warranties") }, Print::SizeSmall);
        o.coverPage = true;
        const QStringList lines = validLines(f.record(o));
        QVERIFY2(lines.size() >= 3, qPrintable(lines.join(' '))); // the cover and at least two pages
        QCOMPARE(lines.first(), QStringLiteral("07/07/2026"));
        QCOMPARE(lines.at(1), QStringLiteral("05/05/2026"));
        QCOMPARE(lines.last(), QStringLiteral("06/06/2026"));
        for (const QString& middle : lines.mid(2, lines.size() - 3))
            QCOMPARE(middle, QStringLiteral("01/01/2026"));
        // The booklet made is the one later changes are counted from.
        QVERIFY(!readSetting(QStringLiteral("LastBookletPrinted")).isEmpty());
    }

    void nothingKnownNothingSaid()
    {
        TestHome home;
        BookletFixture f;
        f.insert(QStringLiteral("Warranty"), { { QStringLiteral("NAME"), QStringLiteral("Kettle") } });
        Print::BookOptions o = BookletFixture::options({ QStringLiteral("Warranties") });
        o.coverPage = true;
        QVERIFY(validLines(f.record(o)).isEmpty());
    }
};

QTEST_MAIN(TestValidAsOf)
#include "test_valid_as_of.moc"
