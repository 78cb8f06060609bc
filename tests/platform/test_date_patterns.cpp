// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatePatterns.h"
#include "DateText.h"

#include <QDateTime>
#include <QtTest>

class TestDatePatterns : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a pattern in the old notation with the Qt pattern expected back: lower-case
    // mm becomes Qt's MM for month unless it follows an hour, capital DD and YYYY become Qt's dd
    // and yyyy, nn and AM/PM become Qt's mm and AP, and double-quoted words, backslash-escaped
    // letters and stray letters end up inside Qt's single quotes.
    void translation_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("day month year") << "dd/mm/yyyy"
                                        << "dd/MM/yyyy";
        QTest::newRow("month first, short year") << "mm/dd/yy"
                                                 << "MM/dd/yy";
        QTest::newRow("capitals") << "DD/MM/YYYY"
                                  << "dd/MM/yyyy";
        QTest::newRow("short month name") << "dd mmm yyyy"
                                          << "dd MMM yyyy";
        QTest::newRow("full month name") << "mmmm d, yyyy"
                                         << "MMMM d, yyyy";
        QTest::newRow("minutes after hour") << "hh:mm AM/PM"
                                            << "hh:mm AP";
        QTest::newRow("minutes in capitals") << "HH:MM:SS"
                                             << "hh:mm:ss";
        // The pattern has both a date part and hh, but the mm comes straight after dd's date
        // parts, so the rows expect it kept as the month, while the later nn is what becomes Qt's
        // minutes.
        QTest::newRow("month after a date part stays month") << "yyyy-mm-dd hh:nn"
                                                             << "yyyy-MM-dd hh:mm";
        QTest::newRow("dots") << "d.m.yyyy"
                              << "d.M.yyyy";
        QTest::newRow("literal word in quotes") << "d \"de\" mmmm"
                                                << "d 'de' MMMM";
        QTest::newRow("escaped letter") << "dd\\x mm"
                                        << "dd'x' MM";
        QTest::newRow("stray letter") << "ddTmm"
                                      << "dd'T'MM";
        // A lone quote mark in the old notation is expected as four single quotes, so Qt prints it
        // as text and does not treat it as the start of quoted text.
        QTest::newRow("quote mark") << "dd'mm"
                                    << "dd''''MM";
    }

    void translation()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(toQtDatePattern(pattern), expected);
    }

    // The translated pattern is formatted and compared, which checks what Qt actually prints and
    // not just the pattern's spelling.
    void formatsAsTheOldNotationMeant_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("dd/mm/yyyy") << "dd/mm/yyyy"
                                    << "05/03/2024";
        QTest::newRow("mm/dd/yyyy") << "mm/dd/yyyy"
                                    << "03/05/2024";
        QTest::newRow("dd mmm yyyy") << "dd mmm yyyy"
                                     << "05 Mar 2024";
        QTest::newRow("time") << "dd/mm/yyyy hh:mm"
                              << "05/03/2024 14:07";
        QTest::newRow("literal text") << "d \"of\" mmmm"
                                      << "5 of March";
    }

    void formatsAsTheOldNotationMeant()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        // Day 5, month 3 and minute 7 all differ, so a swapped day and month or a month read as
        // minutes shows up in the output; 14 also tells 24-hour hh apart from a 12-hour reading.
        const QDateTime when(QDate(2024, 3, 5), QTime(14, 7));
        // The C locale keeps month names such as Mar and March in English whatever the system
        // locale is.
        QCOMPARE(QLocale::c().toString(when, toQtDatePattern(pattern)), expected);
    }

    // The masked date input: what the field shows after each text typed into it.
    void maskSuppliesSeparators_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("shown");
        // Digits typed without separators get the pattern's separators put in after each complete
        // part, e.g. 31122029 with dd/mm/yyyy becomes 31/12/2029.
        QTest::newRow("day first") << "31122029" << "dd/mm/yyyy" << "31/12/2029";
        QTest::newRow("month first") << "12312029" << "mm/dd/yyyy" << "12/31/2029";
        QTest::newRow("year first") << "20291231" << "yyyy-mm-dd" << "2029-12-31";
        QTest::newRow("dots") << "3112" << "d.m.yyyy" << "31.12";
        QTest::newRow("part way") << "311" << "dd/mm/yyyy" << "31/1";
        QTest::newRow("separator typed after a part") << "31/" << "dd/mm/yyyy" << "31/";
        QTest::newRow("single digits with separators") << "5/3/2026" << "dd/mm/yyyy" << "5/3/2026";
        QTest::newRow("another separator is written as the pattern's") << "5.3-2026" << "dd/mm/yyyy" << "5/3/2026";
        QTest::newRow("doubled separator") << "5//3" << "dd/mm/yyyy" << "5/3";
        // Digits beyond the last part of the pattern are dropped, so the extra 12 after 2029
        // disappears.
        QTest::newRow("digits past the end dropped") << "3112202912" << "dd/mm/yyyy" << "31/12/2029";
        QTest::newRow("short year") << "311229" << "dd/mm/yy" << "31/12/29";
        // A yy pattern still accepts a four-digit year, so 2029 is kept whole and not cut to 20.
        QTest::newRow("short year takes four") << "31122029" << "dd/mm/yy" << "31/12/2029";
        QTest::newRow("words stay as typed") << "next 12" << "dd/mm/yyyy" << "next 12";
        // When the pattern has a month name or is a time, the rows expect the typed text back
        // unchanged.
        QTest::newRow("month names are not masked") << "31122029" << "dd mmm yyyy" << "31122029";
        QTest::newRow("times are not masked") << "1230" << "hh:mm" << "1230";
        QTest::newRow("empty") << "" << "dd/mm/yyyy" << "";
    }

    void maskSuppliesSeparators()
    {
        QFETCH(QString, typed);
        QFETCH(QString, pattern);
        QFETCH(QString, shown);
        // This compares the text from typing against the expected display; the next check then
        // feeds that display back in.
        QCOMPARE(DateText::maskDigits(typed, pattern), shown);
        // Masking what is shown changes nothing more, so Backspace is never undone.
        QCOMPARE(DateText::maskDigits(shown, pattern), shown);
    }

    void digitsAloneReadThroughTheMask_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QDate>("date");
        QTest::newRow("day first") << "31122029" << "dd/mm/yyyy" << QDate(2029, 12, 31);
        QTest::newRow("month first") << "12312029" << "mm/dd/yyyy" << QDate(2029, 12, 31);
        QTest::newRow("short year, four digits") << "31122029" << "dd/mm/yy" << QDate(2029, 12, 31);
        QTest::newRow("masked text") << "31/12/2029" << "dd/mm/yyyy" << QDate(2029, 12, 31);
        // The ISO form is read even though the pattern is day-first.
        QTest::newRow("ISO") << "2029-12-31" << "dd/mm/yyyy" << QDate(2029, 12, 31);
        // An invalid QDate in the expected column means the text must be rejected: there is no 31
        // February in 2029, and 3112 has no year at all.
        QTest::newRow("no such day") << "31022029" << "dd/mm/yyyy" << QDate();
        QTest::newRow("too few digits") << "3112" << "dd/mm/yyyy" << QDate();
    }

    void digitsAloneReadThroughTheMask()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        // The same pattern is passed for both pattern arguments; QTEST compares the result with
        // the row's date column.
        QTEST(DateText::parse(text, pattern, pattern), "date");
    }

    // Which year a two-digit year stands for: the hundred years from 80 back to 19 ahead.
    void centuryOfATwoDigitYear_data()
    {
        QTest::addColumn<int>("twoDigits");
        QTest::addColumn<int>("thisYear");
        QTest::addColumn<int>("year");
        // With thisYear 2026, the window runs from 1946 (80 back) to 2045 (19 ahead), so 26 stays
        // 2026 and 45 becomes 2045.
        QTest::newRow("this year") << 26 << 2026 << 2026;
        QTest::newRow("19 years ahead") << 45 << 2026 << 2045;
        // 46 would be 2046, 20 years ahead and outside the window, so it drops a century to 1946,
        // exactly 80 back, which the next row checks by name.
        QTest::newRow("20 years ahead goes back a century") << 46 << 2026 << 1946;
        QTest::newRow("80 years back") << 46 << 2026 << 1946;
        QTest::newRow("00") << 0 << 2026 << 2000;
        QTest::newRow("99") << 99 << 2026 << 1999;
        // In 2095, 05 as 2005 would be 90 years back, so it moves to 2105, only 10 ahead.
        QTest::newRow("near the turn of a century") << 5 << 2095 << 2105;
        // In 2095, 20 as 2120 would be 25 ahead, so it stays 2020, 75 back.
        QTest::newRow("late in a century") << 20 << 2095 << 2020;
    }
    void centuryOfATwoDigitYear()
    {
        QFETCH(int, twoDigits);
        QFETCH(int, thisYear);
        QTEST(DateText::centuryYear(twoDigits, thisYear), "year");
    }

    // Typed dates with a two-digit year, read through the patterns of the settings.
    void twoDigitYearsTyped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QDate>("date");
        // The year comes from the clock, so these rows follow the current year; in 2026,
        // yy(thisYear + 20) is 46 and the expected date is 5 March 1946.
        const int thisYear = QDate::currentDate().year();
        // Formats the last two digits of a year with zero padding, e.g. 2005 gives 05.
        const auto yy = [](int year) { return QStringLiteral("%1").arg(year % 100, 2, 10, QLatin1Char('0')); };
        QTest::newRow("19 years ahead") << "05/03/" + yy(thisYear + 19) << "dd/mm/yy" << QDate(thisYear + 19, 3, 5);
        QTest::newRow("20 years ahead is last century")
            << "05/03/" + yy(thisYear + 20) << "dd/mm/yy" << QDate(thisYear - 80, 3, 5);
        QTest::newRow("this year") << "5/3/" + yy(thisYear) << "dd/mm/yy" << QDate(thisYear, 3, 5);
        QTest::newRow("month first") << "12/31/" + yy(thisYear + 1) << "mm/dd/yy" << QDate(thisYear + 1, 12, 31);
        QTest::newRow("29 February 2000") << "29/02/00" << "dd/mm/yy" << QDate(2000, 2, 29);
        QTest::newRow("digits alone") << "290200" << "dd/mm/yy" << QDate(2000, 2, 29);
        // 2001 is not a leap year, so the date is rejected rather than moved to another day.
        QTest::newRow("no 29 February in an odd year") << "29/02/01" << "dd/mm/yy" << QDate();
        // A four-digit year is taken as written and not put through the two-digit window.
        QTest::newRow("four digits still read") << "05/03/1935" << "dd/mm/yy" << QDate(1935, 3, 5);
        QTest::newRow("month name") << "05 Mar " + yy(thisYear + 20) << "dd mmm yy" << QDate(thisYear - 80, 3, 5);
        // A single year digit is neither two nor four digits, so the text must not give a date.
        QTest::newRow("one-digit year is no year") << "05/03/5" << "dd/mm/yy" << QDate();
    }
    void twoDigitYearsTyped()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QTEST(DateText::parse(text, pattern, pattern), "date");
    }
};

QTEST_GUILESS_MAIN(TestDatePatterns)
#include "test_date_patterns.moc"
