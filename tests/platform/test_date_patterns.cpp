#include "DatePatterns.h"

#include <QDateTime>
#include <QtTest>

class TestDatePatterns : public QObject {
    Q_OBJECT

private slots:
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
        QTest::newRow("quote mark") << "dd'mm"
                                    << "dd''''MM";
    }

    void translation()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(toQtDatePattern(pattern), expected);
    }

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
        const QDateTime when(QDate(2024, 3, 5), QTime(14, 7));
        QCOMPARE(QLocale::c().toString(when, toQtDatePattern(pattern)), expected);
    }
};

QTEST_GUILESS_MAIN(TestDatePatterns)
#include "test_date_patterns.moc"
