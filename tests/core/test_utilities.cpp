// SPDX-License-Identifier: GPL-3.0-or-later
// The shared utilities without windows: the tolerant number reader, month picture paths, the
// pictures folder, the date reformatter and the desktop wallpaper through the desktop's own setting.

#include "Globals.h"
#include "ProgramFolder.h"
#include "Settings.h"
#include "TestSupport.h"
#include "Utilities.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QtTest>

// Tests the shared helpers ParseNumber, monthPictureKey and MonthPictureFile,
// EnsurePicturesFolder, FormatDateText, ShortPathName and SetWallpaper, each test function
// starting from the fresh TestHome that init creates.
class TestUtilities : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function and every data row, so each one gets a new TestHome and all
    // three global date patterns set back to day first; a row that changes Ostrel::ShortDateFormat
    // therefore cannot leak into the next.
    void init()
    {
        m_home = std::make_unique<TestHome>();
        Ostrel::ShortDateFormat = QStringLiteral("dd/mm/yyyy");
        Ostrel::MediumDateFormat = QStringLiteral("dd mmm yyyy");
        Ostrel::DateDisplayFormat = QStringLiteral("dd/mm/yyyy");
    }

    // Each row gives an input value, the short date pattern in force while it is read, and the
    // double expected back. A null, empty or digit-free value gives 0.0. Only the leading number
    // of "12-3" counts, giving 12. Parentheses mark a negative amount, and a currency sign or
    // thousands separator is passed over, so "(£1,234.50)" gives -1234.5. A QVariant already
    // holding a double comes back as it is.
    void parseNumber_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shortFormat");
        QTest::addColumn<double>("number");
        QTest::newRow("null") << QVariant() << "dd/mm/yyyy" << 0.0;
        QTest::newRow("empty") << QVariant(QString()) << "dd/mm/yyyy" << 0.0;
        QTest::newRow("12-3 reads its leading number") << QVariant(QStringLiteral("12-3")) << "dd/mm/yyyy" << 12.0;
        QTest::newRow("(5) is negative") << QVariant(QStringLiteral("(5)")) << "dd/mm/yyyy" << -5.0;
        QTest::newRow("currency in parentheses") << QVariant(QStringLiteral("(£1,234.50)")) << "dd/mm/yyyy" << -1234.5;
        QTest::newRow("dollars") << QVariant(QStringLiteral("$ 99.95")) << "dd/mm/yyyy" << 99.95;
        QTest::newRow("negative") << QVariant(QStringLiteral("-7.25")) << "dd/mm/yyyy" << -7.25;
        QTest::newRow("no digits") << QVariant(QStringLiteral("abc")) << "dd/mm/yyyy" << 0.0;
        QTest::newRow("a number, not text") << QVariant(42.5) << "dd/mm/yyyy" << 42.5;
        // 25 December 2003 is day 37980 counted from 30 December 1899.
        QTest::newRow("date day first") << QVariant(QStringLiteral("25/12/2003")) << "dd/mm/yyyy" << 37980.0;
        // The same day written month first gives 37980 under "mm/dd/yyyy", and the next row
        // expects 37980 even under "dd/mm/yyyy", where 25 cannot be a month.
        QTest::newRow("date month first") << QVariant(QStringLiteral("12/25/2003")) << "mm/dd/yyyy" << 37980.0;
        QTest::newRow("date in the other order") << QVariant(QStringLiteral("12/25/2003")) << "dd/mm/yyyy" << 37980.0;
        // 31 December 1899 is one day after the zero day of 30 December 1899, hence 1.0.
        QTest::newRow("first day") << QVariant(QStringLiteral("31/12/1899")) << "dd/mm/yyyy" << 1.0;
        // Two numbers joined by a slash are not read as a date here, and the row expects 12.0
        // rather than 0.5 or a day count.
        QTest::newRow("a fraction is no date") << QVariant(QStringLiteral("1/2")) << "dd/mm/yyyy" << 12.0;
    }
    // The row's pattern is set globally before the call because the date rows depend on it;
    // QCOMPARE compares doubles fuzzily, so 99.95 matches despite binary rounding.
    void parseNumber()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, shortFormat);
        QFETCH(double, number);
        Ostrel::ShortDateFormat = shortFormat;
        QCOMPARE(ParseNumber(value), number);
    }

    // Each row gives a month index, the settings key expected for it, the path stored under that
    // key and whether MonthPictureFile returns that path. Only .jpg, .jpeg, .bmp and .png are
    // kept, in any letter case. A .gif, a name without an extension and an empty value fall back
    // to ostrel.jpg in the program folder. Index 13 maps to CalPicFile, one past the twelve
    // months.
    void monthPictureFile_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("kept");
        QTest::newRow("March jpg") << 3 << "MarPicFile"
                                   << "/pics/march.jpg" << true;
        QTest::newRow("capitals") << 1 << "JanPicFile"
                                  << "/pics/JAN.JPG" << true;
        QTest::newRow("bmp") << 12 << "DecPicFile"
                             << "/pics/dec.bmp" << true;
        QTest::newRow("jpeg") << 6 << "JunPicFile"
                              << "/pics/jun.jpeg" << true;
        QTest::newRow("png") << 7 << "JulPicFile"
                             << "/pics/jul.Png" << true;
        QTest::newRow("gif gives ostrel.jpg") << 3 << "MarPicFile"
                                              << "/pics/march.gif" << false;
        QTest::newRow("no extension") << 4 << "AprPicFile"
                                      << "/pics/april" << false;
        QTest::newRow("nothing stored") << 5 << "MayPicFile"
                                        << "" << false;
        QTest::newRow("calculator") << 13 << "CalPicFile"
                                    << "/pics/calc.jpg" << true;
    }
    // The key name is checked first, then the path is stored under it so MonthPictureFile reads it
    // back. None of the stored paths exist on disk, so a kept row gets its path back on the
    // extension alone.
    void monthPictureFile()
    {
        QFETCH(int, index);
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(bool, kept);
        QCOMPARE(monthPictureKey(index), key);
        writeSetting(key, stored);
        QCOMPARE(MonthPictureFile(index), kept ? stored : programFile(QStringLiteral("ostrel.jpg")));
    }

    // Indexes 0 and 14 lie outside 1 to 13 and give an empty string, not the fallback picture.
    void monthPictureFileOutOfRange()
    {
        QCOMPARE(MonthPictureFile(0), QString());
        QCOMPARE(MonthPictureFile(14), QString());
    }

    // The first call must create the folder, which the fresh TestHome does not yet hold; the
    // second call, made after a file is placed inside, must leave that file where it is.
    void picturesFolder()
    {
        const QString folder = programFile(QStringLiteral("Pictures"));
        QVERIFY(!QFileInfo::exists(folder));
        EnsurePicturesFolder();
        QVERIFY(QFileInfo(folder).isDir());
        touch(folder + QStringLiteral("/mine.jpg"));
        EnsurePicturesFolder(); // a second call leaves what is there
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/mine.jpg")));
    }

    // Rows give the short pattern, the input text, the monthFirst flag and the expected text. With
    // monthFirst, 25/12/2003 becomes 12/25/2003 and 5/3/2004 becomes 03/05/2004, each part padded
    // to two digits. Without it, 2003-12-25 is rewritten in the short pattern. Empty or non-date
    // text comes back unchanged.
    void formatDateText_data()
    {
        QTest::addColumn<QString>("shortFormat");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("monthFirst");
        QTest::addColumn<QString>("result");
        QTest::newRow("empty") << "dd/mm/yyyy"
                               << "" << true << "";
        QTest::newRow("to month first") << "dd/mm/yyyy"
                                        << "25/12/2003" << true << "12/25/2003";
        QTest::newRow("to the short pattern") << "dd/mm/yyyy"
                                              << "2003-12-25" << false << "25/12/2003";
        QTest::newRow("one-digit day") << "dd/mm/yyyy"
                                       << "5/3/2004" << true << "03/05/2004";
        QTest::newRow("month-first machine") << "mm/dd/yyyy"
                                             << "12/25/2003" << false << "12/25/2003";
        QTest::newRow("not a date") << "dd/mm/yyyy"
                                    << "someday" << true << "someday";
    }
    // Both patterns are set to the row's value, so the result cannot depend on what init left in
    // either of them.
    void formatDateText()
    {
        QFETCH(QString, shortFormat);
        QFETCH(QString, text);
        QFETCH(bool, monthFirst);
        QFETCH(QString, result);
        Ostrel::ShortDateFormat = shortFormat;
        Ostrel::DateDisplayFormat = shortFormat;
        QCOMPARE(FormatDateText(text, monthFirst), result);
    }

    // An existing folder comes back as the same path, while a file that does not exist gives an
    // empty string.
    void shortPathName()
    {
        QCOMPARE(ShortPathName(m_home->path()), m_home->path());
        QCOMPARE(ShortPathName(m_home->file(QStringLiteral("missing.jpg"))), QString());
    }

    // The wallpaper goes through the desktop's own setting: here a stand-in "gsettings" on PATH that
    // records what it is asked.
    void wallpaper()
    {
        // The gsettings script written into bin appends each of its arguments followed by '|',
        // then a newline, to the log, so every call becomes one line such as
        // "set|schema|key|value|".
        const QString bin = m_home->file(QStringLiteral("bin"));
        QDir().mkpath(bin);
        const QString log = m_home->file(QStringLiteral("gsettings.log"));
        QFile script(bin + QStringLiteral("/gsettings"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s|' \"$@\" >> '%1'\necho >> '%1'\n").arg(log).toUtf8());
        script.close();
        // Without the owner's execute bit the script on PATH could not be run.
        script.setPermissions(script.permissions() | QFile::ExeOwner);
        // Both variables are saved so they can be restored before QVERIFY(set). A failing QVERIFY
        // returns from the function at once and would otherwise leave them changed for later
        // tests.
        const QByteArray oldPath = qgetenv("PATH");
        const QByteArray oldDesktop = qgetenv("XDG_CURRENT_DESKTOP");
        qputenv("PATH", QFile::encodeName(bin) + ':' + oldPath);
        // A desktop list naming GNOME, so the call expected in the log is to the GNOME background
        // schema.
        qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");

        // A missing picture must fail before gsettings is ever run, which the absent log proves.
        QVERIFY(!SetWallpaper(m_home->file(QStringLiteral("missing.jpg"))));
        QVERIFY(!QFileInfo::exists(log));

        // The picture is 40 by 20 pixels; that size is checked later on the copy, to show the
        // image was really converted and not just an empty file written.
        const QString picture = m_home->file(QStringLiteral("holiday.png"));
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(picture));
        const bool set = SetWallpaper(picture);
        qputenv("PATH", oldPath);
        qputenv("XDG_CURRENT_DESKTOP", oldDesktop);
        QVERIFY(set);

        // SetWallpaper is expected to leave a BMP copy named TempWall.bmp in the program folder
        // and to pass that copy, not the original PNG, to gsettings as a fully encoded file URI.
        const QString copy = programFile(QStringLiteral("TempWall.bmp"));
        QCOMPARE(QImage(copy).size(), QSize(40, 20));
        QFile calls(log);
        QVERIFY(calls.open(QIODevice::ReadOnly));
        const QString uri = QUrl::fromLocalFile(copy).toString(QUrl::FullyEncoded);
        const QString recorded = QString::fromUtf8(calls.readAll());
        // The trailing '|' after the URI stops a longer value from matching as a prefix; on
        // failure the whole log is printed.
        QVERIFY2(
            recorded.contains(QStringLiteral("set|org.gnome.desktop.background|picture-uri|") + uri + QLatin1Char('|')),
            qPrintable(recorded));
    }

private:
    // A failing QVERIFY here returns only from this helper, so the calling test records the
    // failure and carries on.
    static void touch(const QString& path)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

    std::unique_ptr<TestHome> m_home;
};

QTEST_GUILESS_MAIN(TestUtilities)
#include "test_utilities.moc"
