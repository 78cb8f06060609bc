// SPDX-License-Identifier: GPL-3.0-or-later
// The month drawing of the thumbnail: where each day lands for months starting on different days.

#include "MonthDrawing.h"
#include "TestSupport.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

// Returns the (skip+1)-th text equal to text, or nullptr. skip is counted down only on matches
// because of the && short-circuit, so skip = 1 yields the second "S", the Saturday letter. The
// pointer is valid only while texts lives.
const MonthText* find(const QList<MonthText>& texts, const QString& text, int skip = 0)
{
    for (const MonthText& t : texts)
        if (t.text == text && skip-- == 0)
            return &t;
    return nullptr;
}

} // namespace

// Checks the month grid's day cells and the positions, colours and fonts that monthLayout gives to
// each drawn text.
class TestMonthDrawing : public QObject {
    Q_OBJECT

private slots:
    // firstIndex is the column of day 1, counting Sunday as 0; any date in the month picks the
    // month, so 15 March 2006 gives a Wednesday start, column 3.
    void cells_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<int>("firstIndex");
        QTest::addColumn<int>("days");
        QTest::newRow("March 2006, Wednesday") << QDate(2006, 3, 15) << 3 << 31;
        QTest::newRow("October 2006, Sunday") << QDate(2006, 10, 1) << 0 << 31;
        QTest::newRow("July 2006, Saturday") << QDate(2006, 7, 20) << 6 << 31;
        QTest::newRow("February 2004, leap") << QDate(2004, 2, 1) << 0 << 29;
        QTest::newRow("February 2006") << QDate(2006, 2, 28) << 3 << 28;
    }

    void cells()
    {
        QFETCH(QDate, month);
        QFETCH(int, firstIndex);
        QFETCH(int, days);
        const QStringList cells = monthCells(month);
        // 42 cells make six weeks of seven days, enough for a 31-day month that starts on
        // Saturday.
        QCOMPARE(cells.size(), 42);
        for (int i = 0; i < 42; ++i) {
            // Cell i holds day i − firstIndex + 1 when that is between 1 and days. For March 2006,
            // cell 3 is "1", cell 33 is "31", and cells 0 to 2 and 34 to 41 are empty.
            const int n = i - firstIndex + 1;
            QCOMPARE(cells[i], (n >= 1 && n <= days) ? QString::number(n) : QString());
        }
    }

    void sundayAndSaturdayStarts()
    {
        const int left = 345;
        const QSizeF box(2300, 2000);
        // Today is outside every month drawn here, so no day gets the highlight.
        const QDate today(2000, 1, 1);

        // October 2006 starts on a Sunday: day 1 under "S" in the first column, 31 ends in row 5.
        const QList<MonthText> sunday = monthLayout(QDate(2006, 10, 1), today, left, box);
        const MonthText* weekdayS = find(sunday, QStringLiteral("S"));
        const MonthText* sun1 = find(sunday, QStringLiteral("1"));
        QVERIFY(weekdayS && sun1);
        const double y0 = sun1->topLeft.y();
        QVERIFY(y0 > weekdayS->topLeft.y());
        QCOMPARE(sun1->topLeft.x(), double(left));
        const MonthText* sun31 = find(sunday, QStringLiteral("31"));
        // Columns are 235 apart, so Tuesday is left + 470. The fifth week sits 740 below the first
        // row.
        QCOMPARE(sun31->topLeft, QPointF(left + 2 * 235, y0 + 740)); // Tuesday of the fifth week

        // July 2006 starts on a Saturday: day 1 in the last column, 31 needs the sixth row.
        const QList<MonthText> saturday = monthLayout(QDate(2006, 7, 1), today, left, box);
        const MonthText* sat1 = find(saturday, QStringLiteral("1"));
        // y0 comes from October and is reused, so the first week's row has the same height in both
        // months; Saturday is column 6, at left + 1410.
        QCOMPARE(sat1->topLeft, QPointF(left + 6 * 235, y0));
        const MonthText* sat2 = find(saturday, QStringLiteral("2"));
        QCOMPARE(sat2->topLeft, QPointF(left, y0 + 190));
        const MonthText* sat31 = find(saturday, QStringLiteral("31"));
        // 31 July 2006 is a Monday in the sixth week: column 1, 920 below the first row. Day 2,
        // one row down, is 190 below.
        QCOMPARE(sat31->topLeft, QPointF(left + 235, y0 + 920));

        // Title, weekday letters and the arrows at the bottom right.
        QCOMPARE(saturday.first().text, QLocale().monthName(7) + QStringLiteral(" 2006"));
        QCOMPARE(saturday.first().topLeft, QPointF(left, 50));
        const MonthText* back = find(saturday, QStringLiteral("\u25C0"));
        const MonthText* forward = find(saturday, QStringLiteral("\u25B6"));
        QVERIFY(back && forward);
        // The back arrow is placed 600 in from the right and 300 up from the bottom of the 2300 by
        // 2000 box, at (1700, 1700).
        QCOMPARE(back->topLeft, QPointF(2300 - 600, 2000 - 300));
        // The forward arrow starts inside the forward click zone (the last 300 twips), never in the back one.
        QVERIFY(forward->topLeft.x() >= 2300 - 305 && forward->topLeft.x() < 2300);
    }

    // The weekday letters follow the user's language, Sunday first.
    void weekdayLettersFollowTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("letters");
        QTest::newRow("English") << "en_US" << QStringList { "S", "M", "T", "W", "T", "F", "S" };
        QTest::newRow("German") << "de_DE" << QStringList { "S", "M", "D", "M", "D", "F", "S" };
    }
    void weekdayLettersFollowTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, letters);
        const QLocale before;
        // The default locale is restored straight after the layout, so the other tests still see
        // the original language.
        QLocale::setDefault(QLocale(locale));
        const QList<MonthText> texts = monthLayout(QDate(2006, 10, 1), QDate(2006, 10, 14), 345, QSizeF(2300, 2000));
        QLocale::setDefault(before);
        // The weekday letters are picked out by their exact red (255, 0, 0); the whole-list
        // comparison also shows nothing else in the layout uses that red.
        QStringList red;
        for (const MonthText& t : texts)
            if (t.colour == QColor(255, 0, 0))
                red << t.text;
        QCOMPARE(red, letters);
    }

    void todayStandsOutOnlyInItsMonth()
    {
        const QDate today(2006, 3, 14);
        const QList<MonthText> current = monthLayout(QDate(2006, 3, 1), today, 0, QSizeF(2300, 2000));
        const MonthText* day14 = find(current, QStringLiteral("14"));
        // Today is drawn bold and blue (0, 0, 255); its neighbour day 15 stays plain black.
        QVERIFY(day14->font.bold());
        QCOMPARE(day14->colour, QColor(0, 0, 255));
        const MonthText* day15 = find(current, QStringLiteral("15"));
        QVERIFY(!day15->font.bold());
        QCOMPARE(day15->colour, QColor(0, 0, 0));

        // Day 14 of April 2006 and of March 2007 stays plain, so both the month and the year must
        // match today.
        for (const QDate& other : { QDate(2006, 4, 1), QDate(2007, 3, 1) }) {
            const QList<MonthText> texts = monthLayout(other, today, 0, QSizeF(2300, 2000));
            const MonthText* d = find(texts, QStringLiteral("14"));
            QVERIFY(!d->font.bold());
            QCOMPARE(d->colour, QColor(0, 0, 0));
        }
    }

    void drawsIntoAPicture()
    {
        // 153 by 133 pixels is the 2300 by 2000 twip box at 15 twips per pixel.
        QImage image(153, 133, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        drawMonthTexts(p, monthLayout(QDate(2006, 3, 1), QDate(2006, 3, 14), 345, QSizeF(2300, 2000)));
        p.end();
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inked += image.pixel(x, y) != qRgb(255, 255, 255);
        // Only the amount of ink is checked, more than 300 non-white pixels, not where any text
        // lands.
        QVERIFY(inked > 300);
    }
};

QTEST_MAIN(TestMonthDrawing)
#include "test_monthdrawing.moc"
