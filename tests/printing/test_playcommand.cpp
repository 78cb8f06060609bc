// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line player: usage, errors and exit codes, and a hand-written script printed to a PDF
// whose rendered page shows what the script says.

#include "PlayCommand.h"
#include "PrintTestSupport.h"

#include <QFile>
#include <QDir>
#include <QProcess>
#include <QtTest>

using namespace Print;

namespace {

// A three-page script. The title is centred on x = 100, there is one horizontal rule, a filled box
// spans x 15 to 75 and y 30 to 50, and a card-number line sits on page 1. Two NEWPAGE commands
// split it into pages. handWrittenScriptToPdf samples pixels inside and outside that box and
// around x = 100, and inProcess counts on the third page's text, so changing these coordinates or
// the page breaks changes what those tests expect.
QStringList handWritten()
{
    return {QStringLiteral("' a script written by hand"),
            QStringLiteral("FONTNAME = \"Arial\""),
            QStringLiteral("FONTSIZE = 18"),
            QStringLiteral("ORIENTATION = 1"),
            QStringLiteral("SCALEMODE = 6"),
            QStringLiteral("CPRINT 100,10, \"Bank Cards\""),
            QStringLiteral("LINE (15,20)-STEP(170,0),0,"),
            QStringLiteral("LINE (15,30)-STEP(60,20),12,BF"),
            QStringLiteral("FONTSIZE = 10"),
            QStringLiteral("LPRINT 15,60, \"Card Number: 4111\""),
            QStringLiteral("NEWPAGE"),
            QStringLiteral("LPRINT 15,10, \"Second page\""),
            QStringLiteral("NEWPAGE"),
            QStringLiteral("LPRINT 15,10, \"Third page\""),
            QStringLiteral("ENDDOC")};
}

// The code stays -1 until runBinary fills it in.
struct Run {
    int code = -1;
    QString out;
    QString err;
};

// Runs the built program as a separate process with the given arguments and returns its exit code,
// standard output and standard error. It waits up to 60 seconds for the process to finish. The
// code is -2 when the process did not exit normally, so a crash never looks like one of the exit
// codes 0, 1 or 2 that the tests expect.
Run runBinary(const QStringList& args)
{
    QProcess p;
    // Without --home the program folder is the folder the test works in, never the user's own.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("OSTREL_HOME"), QDir::currentPath());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(OSTREL_BINARY), args);
    p.waitForFinished(60000);
    // An abnormal exit, such as a crash, is reported as -2 instead of an exit code that could be
    // mistaken for a real result.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2, QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

} // namespace

// Drives the player in two ways: through the built program in its own process (runBinary) and
// in-process through runPlayCommand. It checks exit codes, error text and the PDFs they produce.
class TestPlayCommand : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init before each test function, so the printer starts every test in the same
    // state.
    void init() { resetPrinter(); }

    // Each row gives the arguments and a piece of text that standard error must contain. Every row
    // is a command-line mistake, so the program must exit with code 2 before it reads any script.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("no pdf") << QStringList{QStringLiteral("--play"), QStringLiteral("s.tmp")} << QStringLiteral("--pdf");
        QTest::newRow("play without a name") << QStringList{QStringLiteral("--pdf"), QStringLiteral("o.pdf"), QStringLiteral("--play")}
                                             << QStringLiteral("--play needs");
        QTest::newRow("unknown argument") << QStringList{QStringLiteral("--play"), QStringLiteral("s.tmp"), QStringLiteral("--pdf"),
                                                         QStringLiteral("o.pdf"), QStringLiteral("--fast")}
                                          << QStringLiteral("unknown argument");
        // Zero for --from is rejected as a usage error, not as a missing page.
        QTest::newRow("from zero") << QStringList{QStringLiteral("--play"), QStringLiteral("s.tmp"), QStringLiteral("--pdf"),
                                                  QStringLiteral("o.pdf"), QStringLiteral("--from"), QStringLiteral("0")}
                                   << QStringLiteral("--from");
        QTest::newRow("to before from") << QStringList{QStringLiteral("--play"), QStringLiteral("s.tmp"), QStringLiteral("--pdf"),
                                                       QStringLiteral("o.pdf"), QStringLiteral("--from"), QStringLiteral("3"),
                                                       QStringLiteral("--to"), QStringLiteral("2")}
                                        << QStringLiteral("before");
    }

    // A usage error must print the named problem together with the usage line, and must not leave
    // o.pdf behind.
    void usageErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        ScriptFolder folder;
        const Run r = runBinary(args);
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(message) && r.err.contains(QLatin1String("usage: ostrel")), qPrintable(r.err));
        QVERIFY(!QFile::exists(QStringLiteral("o.pdf")));
    }

    // Each row gives the script lines, any extra arguments and the expected error text. An empty
    // script list means no file is written at all.
    void failures_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing script") << QStringList{} << QStringList{} << QStringLiteral("cannot be read");
        QTest::newRow("malformed line") << QStringList{QStringLiteral("LPRINT 1,1, \"ok\""), QStringLiteral("LINE (1,2)-(3")}
                                        << QStringList{} << QStringLiteral("line 2");
        QTest::newRow("unknown picture") << QStringList{QStringLiteral("PAINTPICTURE [/no/such/cover.jpg](1)<1>")}
                                         << QStringList{} << QStringLiteral("/no/such/cover.jpg");
        // The script has one page, so asking to start at page 2 fails.
        QTest::newRow("page beyond the script") << QStringList{QStringLiteral("LPRINT 1,1, \"ok\""), QStringLiteral("ENDDOC")}
                                                << QStringList{QStringLiteral("--from"), QStringLiteral("2")}
                                                << QStringLiteral("there is no page 2");
        // The script sets a font size but draws nothing, and that counts as a failure, not as an
        // empty PDF.
        QTest::newRow("nothing drawn") << QStringList{QStringLiteral("FONTSIZE = 10"), QStringLiteral("ENDDOC")}
                                       << QStringList{} << QStringLiteral("nothing was printed");
    }

    void failures()
    {
        QFETCH(QStringList, script);
        QFETCH(QStringList, extra);
        QFETCH(QString, message);
        ScriptFolder folder;
        // Without this file, s.tmp does not exist, which gives the "cannot be read" row.
        if (!script.isEmpty())
            writeScript(QStringLiteral("s.tmp"), script);
        const Run r = runBinary(QStringList{QStringLiteral("--play"), QStringLiteral("s.tmp"), QStringLiteral("--pdf"),
                                            QStringLiteral("o.pdf")}
                                + extra);
        // Exit code 1 marks a failure while playing, as distinct from code 2 for bad arguments.
        // Either way no PDF is left.
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(!QFile::exists(QStringLiteral("o.pdf")));
    }

    // The program itself turns a hand-written script into a PDF; its page shows what the script says.
    void handWrittenScriptToPdf()
    {
        // Unlike the other runs, this one passes --home explicitly. --to 2 keeps only the first
        // two of the script's three pages.
        ScriptFolder folder;
        writeScript(QStringLiteral("hand.tmp"), handWritten());
        const Run r = runBinary({QStringLiteral("--home"), folder.path(), QStringLiteral("--play"), QStringLiteral("hand.tmp"),
                                 QStringLiteral("--pdf"), QStringLiteral("hand.pdf"), QStringLiteral("--to"), QStringLiteral("2")});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(r.out.contains(QLatin1String("Printed 2 page(s)")));
        QCOMPARE(pdfPageCount(QStringLiteral("hand.pdf")), 2);
        const QString text = pdfText(QStringLiteral("hand.pdf"), 1);
        QVERIFY(text.contains(QLatin1String("Bank Cards")));
        QVERIFY(text.contains(QLatin1String("Card Number: 4111")));
        QVERIFY(pdfText(QStringLiteral("hand.pdf"), 2).contains(QLatin1String("Second page")));
        // A low resolution keeps the rendering fast while still resolving millimetre-scale
        // regions.
        const int dpi = 60;
        const QImage page = pdfPage(QStringLiteral("hand.pdf"), 1, dpi);
        // Adds 6.35 to each coordinate, then converts millimetres to pixels at 60 dpi. For
        // example, at(45, 40) reads pixel (int(51.35/25.4*60), int(46.35/25.4*60)) = (121, 109).
        auto at = [&](double xmm, double ymm) {
            return page.pixelColor(int((xmm + 6.35) / 25.4 * dpi), int((ymm + 6.35) / 25.4 * dpi));
        };
        // (45, 40) lies inside the filled box and must be red. (100, 40) lies outside every drawn
        // shape and must stay white.
        QCOMPARE(at(45, 40), QColor(255, 0, 0));
        QCOMPARE(at(100, 40), QColor(255, 255, 255));
        // The title is centred on 100 mm: ink on both sides of the centre in its row.
        int inkLeft = 0, inkRight = 0;
        // Samples 80 points at y = 14 mm in 0.5 mm steps, 40 on each side of x = 100. A point
        // counts as ink when its lightness is below 160.
        for (double x = 80; x < 120; x += 0.5) {
            const bool ink = at(x, 14).lightness() < 160;
            (x < 100 ? inkLeft : inkRight) += ink ? 1 : 0;
        }
        QVERIFY(inkLeft > 3 && inkRight > 3);
    }

    // A script in the classic single-byte form (Windows-1252) prints its accents, and 0xFF as a double
    // quote; the same script in UTF-8 prints the same.
    void singleByteScript_data()
    {
        // Two rows hold the same text, one as single-byte bytes and one as UTF-8. Both must print
        // the identical string checked in singleByteScript.
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("Windows-1252") << QByteArray("Caf\xe9 \x93" "Cr\xe8me\x94 \xff" "Br\xfbl\xe9" "e\xff \x80" "5");
        QTest::newRow("UTF-8") << QString::fromUtf8("Café “Crème” \u00ffBrûlée\u00ff €5").toUtf8();
    }
    void singleByteScript()
    {
        QFETCH(QByteArray, text);
        ScriptFolder folder;
        QFile f(QStringLiteral("classic.tmp"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The bytes go into the file unconverted, with CRLF line endings, so the player itself
        // must decide how to decode them.
        f.write("FONTNAME = \"Arial\"\r\nFONTSIZE = 14\r\nSCALEMODE = 6\r\nLPRINT 15,20, \"" + text + "\"\r\nENDDOC\r\n");
        f.close();
        // The argument list begins with the program name, as a real argv does. The call returns
        // the exit code in the same process.
        QCOMPARE(runPlayCommand({QStringLiteral("ostrel"), QStringLiteral("--play"), QStringLiteral("classic.tmp"),
                                 QStringLiteral("--pdf"), QStringLiteral("classic.pdf")}),
                 0);
        const QString printed = pdfText(QStringLiteral("classic.pdf"), 1);
        QVERIFY2(printed.contains(QString::fromUtf8("Café “Crème” \"Brûlée\" €5")), qPrintable(printed));
    }

    // Giving --from 2 without --to prints from page 2 to the end, so the three-page script yields
    // two pages and the second of them is the script's third page.
    void inProcess()
    {
        ScriptFolder folder;
        writeScript(QStringLiteral("hand.tmp"), handWritten());
        QCOMPARE(runPlayCommand({QStringLiteral("ostrel"), QStringLiteral("--play"), QStringLiteral("hand.tmp"),
                                 QStringLiteral("--pdf"), QStringLiteral("all.pdf"), QStringLiteral("--from"), QStringLiteral("2")}),
                 0);
        QCOMPARE(pdfPageCount(QStringLiteral("all.pdf")), 2);
        QVERIFY(pdfText(QStringLiteral("all.pdf"), 2).contains(QLatin1String("Third page")));
        // With the program name, --play and a script name, the list is taken as a play command. A
        // list holding only "--play" is not.
        QVERIFY(isPlayCommand({QStringLiteral("ostrel"), QStringLiteral("--play"), QStringLiteral("x")}));
        QVERIFY(!isPlayCommand({QStringLiteral("--play")}));
    }
};

// Generates main, which runs every private slot of TestMonthReport with init before each one.
QTEST_MAIN(TestPlayCommand)
#include "test_playcommand.moc"
