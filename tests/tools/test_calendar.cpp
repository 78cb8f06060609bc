// SPDX-License-Identifier: GPL-3.0-or-later
// The calendar's month state (cells, selected day, date text, moves) and its HTML export.

#include "CalendarHtml.h"
#include "CalendarMonth.h"
#include "Globals.h"
#include "Prompt.h"
#include "TestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class TestCalendar : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function. findAndDayClick changes the global short date
    // format, so it is reset here to keep each test independent.
    void init() { Ostrel::ShortDateFormat = QStringLiteral("dd/mm/yyyy"); }

    // firstLabel is the cell index of day 1, where index 0 is the Sunday column, and days is the
    // month's length. July 2006 starts at 6, and 6+31 = 37 cells spill past 35 into a sixth row.
    // February 2009 starts at 0, and its 28 days fill cells 0 to 27 exactly.
    void cells_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("firstLabel");
        QTest::addColumn<int>("days");
        QTest::newRow("March 2006 starts on a Wednesday") << 2006 << 3 << 3 << 31;
        QTest::newRow("leap February") << 2008 << 2 << 5 << 29;
        QTest::newRow("Saturday first, 31 days: sixth row") << 2006 << 7 << 6 << 31;
        QTest::newRow("February 2009 fills four rows exactly") << 2009 << 2 << 0 << 28;
    }

    // cells() always returns 6×7 = 42 labels. Cell i holds i-firstLabel+1 when that falls within
    // 1..days and is empty otherwise. For March 2006, cell 3 is "1", cell 33 is "31" and cell 34
    // is empty. setYear and setMonth replace the constructor's date.
    void cells()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, firstLabel);
        QFETCH(int, days);
        CalendarMonth cal(QDate(2000, 1, 1));
        cal.setYear(year);
        cal.setMonth(month);
        const QStringList cells = cal.cells();
        QCOMPARE(cells.size(), 42);
        for (int i = 0; i < 42; ++i) {
            const int n = i - firstLabel + 1;
            QCOMPARE(cells[i], (n >= 1 && n <= days) ? QString::number(n) : QString());
        }
        // The HTML page numbers its cells the same way.
        const QString html = calendarHtml(year, month, QString(), QSizeF());
        // The <td> contents, taken in page order, must equal cells(), empty cells included.
        const QRegularExpression cell(QStringLiteral("<td>([^<]*)</td>"));
        QStringList htmlCells;
        for (const auto& m : cell.globalMatch(html))
            htmlCells << m.captured(1);
        QCOMPARE(htmlCells, cells);
    }

    // The constructor date serves as today. load shows that month with the day set but not picked.
    // The text follows the short format (dd/mm/yyyy gives "15/03/2006"), and the marked cell is
    // firstLabel 3 + 15 - 1 = 17.
    void loadShowsToday()
    {
        CalendarMonth cal(QDate(2006, 3, 15));
        cal.load();
        QCOMPARE(cal.year(), 2006);
        QCOMPARE(cal.month(), 3);
        QCOMPARE(cal.day(), 15);
        QCOMPARE(cal.picked(), false);
        QCOMPARE(cal.dateText(), QStringLiteral("15/03/2006"));
        QCOMPARE(cal.title(), QLocale().monthName(3) + QStringLiteral(" 2006"));
        QCOMPARE(cal.mark(), CalendarMonth::Mark::Selected);
        QCOMPARE(cal.markedCell(), 3 + 15 - 1);
    }

    void moves()
    {
        CalendarMonth cal(QDate(2006, 3, 15));
        cal.load();
        // Not picked: a move starts at the first and nothing stands out.
        cal.setMonth(4);
        // A move writes the date text as day-month-year with dashes, not in the short format, and
        // since nothing is picked, day() becomes 0 and no cell is marked.
        QCOMPARE(cal.dateText(), QStringLiteral("01-04-2006"));
        QCOMPARE(cal.day(), 0);
        QCOMPARE(cal.markedCell(), -1);
        cal.setYear(2007);
        QCOMPARE(cal.dateText(), QStringLiteral("01-04-2007"));

        // After Today a move keeps the picked day.
        cal.today();
        QCOMPARE(cal.dateText(), QStringLiteral("15/03/2006"));
        cal.find(QStringLiteral("20/05/2006"));
        QVERIFY(cal.picked());
        // The month index passed is one below the month, so 6 gives July. The picked day 20 is
        // kept, and July 2006 starts at cell 6, so the marked cell is 6 + 20 - 1 = 25.
        cal.monthListClicked(6, QStringLiteral("2006"));
        QCOMPARE(cal.month(), 7);
        QCOMPARE(cal.dateText(), QStringLiteral("20-07-2006"));
        QCOMPARE(cal.markedCell(), 6 + 20 - 1);

        // The year list shows that year's month from the first.
        cal.yearListClicked(QStringLiteral("1999"));
        QCOMPARE(cal.year(), 1999);
        QCOMPARE(cal.month(), 7);
        QCOMPARE(cal.dateText(), QStringLiteral("01-07-1999"));
        QCOMPARE(cal.day(), 1);
    }

    // The same date is typed in each format's field order. Clicking day 9 of March 2006 writes
    // dashes with no leading zeros, and the day and month come in the short format's order.
    void findAndDayClick_data()
    {
        QTest::addColumn<QString>("shortFormat");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("clickedText");
        QTest::newRow("day first") << "dd/mm/yyyy"
                                   << "02/03/2006" << QDate(2006, 3, 2) << "9-3-2006";
        QTest::newRow("day first, short numbers") << "dd/mm/yyyy"
                                                  << "2/3/2006" << QDate(2006, 3, 2) << "9-3-2006";
        QTest::newRow("month first") << "mm/dd/yyyy"
                                     << "03/02/2006" << QDate(2006, 3, 2) << "3-9-2006";
    }

    void findAndDayClick()
    {
        QFETCH(QString, shortFormat);
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        QFETCH(QString, clickedText);
        Ostrel::ShortDateFormat = shortFormat;
        // No load is called; find alone moves the calendar from January 2010 to the typed date.
        CalendarMonth cal(QDate(2010, 1, 1));
        QVERIFY(cal.find(typed));
        QCOMPARE(QDate(cal.year(), cal.month(), cal.day()), date);
        // A label without a number does nothing; a day's label stands out as clicked.
        QVERIFY(!cal.dayClicked(0));
        QVERIFY(cal.dayClicked(3 + 9 - 1));
        QCOMPARE(cal.day(), 9);
        QCOMPARE(cal.dateText(), clickedText);
        QCOMPARE(cal.mark(), CalendarMonth::Mark::Clicked);
    }

    // "31/02/2006" names no real day, and "tomorrow" is no date. Each failed find raises one Ok
    // prompt with the text "Invalid Date" and leaves the month and date text as they were.
    void invalidDate()
    {
        ScriptedPrompt prompt;
        CalendarMonth cal(QDate(2006, 3, 15));
        cal.load();
        const QString before = cal.dateText();
        QVERIFY(!cal.find(QStringLiteral("31/02/2006")));
        QVERIFY(!cal.find(QStringLiteral("tomorrow")));
        QCOMPARE(prompt.questions().size(), 2);
        QCOMPARE(prompt.questions().first().text, QStringLiteral("Invalid Date"));
        QCOMPARE(prompt.questions().first().buttons, PromptButtons::Ok);
        QCOMPARE(cal.dateText(), before);
        QCOMPARE(cal.month(), 3);
    }

    void keys()
    {
        // The settings key is the month's English name followed by "BackColour", for months
        // numbered from 1.
        QCOMPARE(CalendarMonth::colourKey(3), QStringLiteral("MarchBackColour"));
        QCOMPARE(CalendarMonth::colourKey(12), QStringLiteral("DecemberBackColour"));
    }

    void pictureWidth_data()
    {
        QTest::addColumn<QSizeF>("fitted");
        QTest::addColumn<int>("width");
        // Each expected width is for the given fitted picture size. The HTML tests show the image
        // height as 110 for both the wide and the tall picture.
        QTest::newRow("twice as wide") << QSizeF(200, 100) << 165;
        QTest::newRow("twice as high") << QSizeF(100, 200) << 55;
        QTest::newRow("square, 220 capped") << QSizeF(150, 150) << 185;
        QTest::newRow("four to three") << QSizeF(400, 300) << 185;
        QTest::newRow("three to four") << QSizeF(300, 400) << 83;
    }

    void pictureWidth()
    {
        QFETCH(QSizeF, fitted);
        QFETCH(int, width);
        QCOMPARE(calendarPictureWidth(fitted), width);
    }

    void htmlStructure()
    {
        const QString html = calendarHtml(2006, 3, QStringLiteral("/pictures/march.jpg"), QSizeF(200, 100));
        QVERIFY(html.endsWith(QStringLiteral("\r\n")));
        QVERIFY(!html.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
        const QString title = QLocale().monthName(3) + QStringLiteral(" 2006");
        QVERIFY(html.startsWith(QStringLiteral("<!DOCTYPE html>\r\n")));
        QVERIFY(html.contains(QStringLiteral("<meta charset='utf-8'>")));
        QVERIFY(html.contains(QStringLiteral("<title>") + title + QStringLiteral("</title>")));
        QVERIFY(html.contains(QStringLiteral("<tr><th class='month' colspan='7'>") + title + QStringLiteral("</th></tr>")));
        QVERIFY(html.contains(QStringLiteral("<th class='day'>Sun</th>\r\n<th class='day'>Mon</th>")));
        QVERIFY(html.contains(QStringLiteral("<th class='day wide'>Fri</th>\r\n<th class='day wide'>Sat</th>")));
        QCOMPARE(html.count(QStringLiteral("<tr>")), 8);
        QCOMPARE(html.count(QStringLiteral("</tr>")), 8);
        QCOMPARE(html.count(QStringLiteral("<td>")), 42);
        QVERIFY(html.contains(QStringLiteral("<img src='file:///pictures/march.jpg' width='165' height='110'")));
        // No picture, no picture lines.
        QVERIFY(!calendarHtml(2006, 3, QString(), QSizeF()).contains(QStringLiteral("<img")));
    }

    // An outside checker finds nothing to report on the page: no errors and no warnings, with a picture
    // (whose path needs escaping) and without.
    void htmlIsValid_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::newRow("no picture") << QString();
        QTest::newRow("picture") << QStringLiteral("/pictures/march.jpg");
        QTest::newRow("picture path to escape") << QStringLiteral("/tmp/a b/<x>&'q\".jpg");
    }
    void htmlIsValid()
    {
        QFETCH(QString, picture);
        // A missing tidy fails the test rather than skipping it, so the check cannot pass without
        // running.
        const QString tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
        if (tidy.isEmpty())
            QFAIL("tidy is needed (scripts/setup.sh installs it)");
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("CALENDAR.HTML"));
        {
            // The inner scope closes the QFile, so the page is fully written before tidy reads it.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(calendarHtml(2006, 2, picture, QSizeF(100, 100)).toUtf8());
        }
        QProcess check;
        // -q silences tidy's summary and -e reports only errors and warnings. Anything it prints
        // on either stream, or a nonzero exit, fails the row.
        check.start(tidy, { QStringLiteral("-q"), QStringLiteral("-e"), file });
        QVERIFY(check.waitForFinished(30000));
        const QString report = QString::fromUtf8(check.readAllStandardError() + check.readAllStandardOutput());
        QVERIFY2(report.trimmed().isEmpty(), qPrintable(report));
        QCOMPARE(check.exitCode(), 0);
    }

    void htmlEscapes()
    {
        const QString path = QStringLiteral("/tmp/a b/<x>&'q\".jpg");
        const QString html = calendarHtml(2006, 3, path, QSizeF(100, 200));
        // A fitted size of 100×200 gives width 55 at height 110. The address is captured up to the
        // closing quote, so a raw ' in it would end the match early.
        const QRegularExpression img(QStringLiteral("<img src='([^']*)' width='55' height='110'"));
        const auto m = img.match(html);
        QVERIFY2(m.hasMatch(), qPrintable(html));
        const QString src = m.captured(1);
        QVERIFY(!src.contains(QLatin1Char(' ')));
        QVERIFY(!src.contains(QLatin1Char('<')));
        QVERIFY(!src.contains(QLatin1Char('"')));
        // The address, with the page's entities read back, names the file.
        QString url = src;
        // "&#39;" is decoded before "&amp;", so an "&amp;#39;" in the page reads back as "&#39;"
        // and not as a quote. The decoded address must then name the original path exactly.
        url.replace(QStringLiteral("&#39;"), QStringLiteral("'")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        QCOMPARE(QUrl(url).toLocalFile(), path);
    }

    void exportWritesAndOpens()
    {
        // openWithSystem is swapped for a lambda that records each address and reports success, so
        // nothing is really opened. The saved function is put back once both exports are done.
        TestHome home;
        QList<QUrl> opened;
        const auto saved = openWithSystem;
        openWithSystem = [&](const QUrl& url) {
            opened << url;
            return true;
        };
        const QString picture = home.file(QStringLiteral("march.jpg"));
        // Opening for writing creates an empty file, so the first export has an existing picture.
        // "gone.jpg" is never created.
        QFile(picture).open(QIODevice::WriteOnly);
        QVERIFY(ShowBlankCalendar(2006, 3, picture, QSizeF(10, 10)));
        QVERIFY(ShowBlankCalendar(2006, 4, home.file(QStringLiteral("gone.jpg")), QSizeF(10, 10)));
        openWithSystem = saved;
        const QString file = home.file(QStringLiteral("CALENDAR.HTML"));
        QCOMPARE(opened, QList<QUrl>({ QUrl::fromLocalFile(file), QUrl::fromLocalFile(file) }));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        // The second export replaced the first; its picture is gone, so it has none.
        QVERIFY(html.contains(QLocale().monthName(4) + " 2006"));
        QVERIFY(!html.contains(QStringLiteral("<img")));
        // Both exports write to the same CALENDAR.HTML, so exactly one file matching "*.HTML*"
        // remains in the home folder.
        QCOMPARE(QDir(home.path()).entryList({ "*.HTML*" }, QDir::Files), QStringList({ "CALENDAR.HTML" }));
    }
};

// Qt Test generates main with a QCoreApplication and no GUI. The .moc include is needed for the
// Q_OBJECT class declared in this file.
QTEST_GUILESS_MAIN(TestCalendar)
#include "test_calendar.moc"
