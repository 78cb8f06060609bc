// SPDX-License-Identifier: GPL-3.0-or-later
// The recorder: the exact lines it writes to "PRINT.TMP", its line breaking, wrapping, page breaks and
// its queries, measured on the printer.

#include "BookEncryption.h"
#include "Database.h"
#include "Files.h"
#include "Globals.h"
#include "Player.h"
#include "SealedBook.h"
#include "TestSupport.h"
#include "PrintDevice.h"
#include "PrintScriptFolder.h"
#include "PrintTestSupport.h"
#include "PrintUnits.h"
#include "Prompt.h"
#include "Recorder.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QRandomGenerator>
#include <QtTest>
#include <cmath>
#include <sys/stat.h>
#include <unistd.h>

using namespace Print;

namespace {

// Points XDG_RUNTIME_DIR at a folder for the life of the object.
class RuntimeFolder {
public:
    // Records whether XDG_RUNTIME_DIR existed before replacing it, because qgetenv gives an empty
    // value both for an unset variable and for one set to nothing, and the destructor must tell
    // those apart.
    explicit RuntimeFolder(const QString& folder)
        : m_was(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")), m_saved(qgetenv("XDG_RUNTIME_DIR"))
    {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
    }
    // Puts the environment back as it was: the saved value if the variable existed, otherwise it
    // removes the variable rather than leaving it set to an empty string.
    ~RuntimeFolder()
    {
        if (m_was)
            qputenv("XDG_RUNTIME_DIR", m_saved);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }

private:
    // True only if XDG_RUNTIME_DIR was present at construction; m_saved alone cannot say so.
    bool m_was;
    QByteArray m_saved;
};

} // namespace

// Drives the recorder through the Preview* calls and checks the command lines it leaves in the
// script, the hand-off at EndDoc, and the sizes it measures on the printer. Most tests work inside
// a ScriptFolder so the script lands in a throwaway folder.
class TestRecorder : public QObject {
    Q_OBJECT

private:
    // Filled in by the show handler from the most recent EndDoc hand-off, so a test can check what
    // would have been shown and with which variables.
    QString m_shownTarget;
    QStringList m_shownVariables;
    int m_shows = 0;

    // Replaces the window that EndDoc would open with a lambda that only counts the call and keeps
    // its target and variables, so the tests observe the hand-off without any user interface.
    void stopBeforeWindow()
    {
        previewRecorder().showHandler = [this](const QString&, const QStringList& variables, const QString& target) {
            ++m_shows;
            m_shownTarget = target;
            m_shownVariables = variables;
        };
    }

private slots:
    // Runs before every test; the handler is installed again here because some tests swap in their
    // own handler and would otherwise leave it for the next one.
    void init()
    {
        resetPrinter();
        stopBeforeWindow();
        m_shows = 0;
    }

    // Six lines are four header comment lines plus NEWPAGE and ENDDOC, and every line must end in
    // CR LF.
    void headerAndLineEnds()
    {
        ScriptFolder folder;
        PreviewBegin();
        PreviewNewPage();
        PreviewEndDoc();
        bool crlf = false;
        const QStringList lines = readScriptLines(QStringLiteral("PRINT.TMP"), &crlf);
        QVERIFY(crlf);
        QCOMPARE(lines.size(), 6);
        // Each header line starts with an apostrophe, so the player reads the whole header as
        // comments.
        const QString stars = QStringLiteral("'") + QString(62, QLatin1Char('*'));
        QCOMPARE(lines[0], stars);
        // The timestamp changes with every run, so only its shape is checked: dd/dd/dddd followed
        // by hh:mm:ss.
        QVERIFY2(QRegularExpression(QStringLiteral("^'\\*      GENERATED: \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"))
                     .match(lines[1])
                     .hasMatch(),
                 qPrintable(lines[1]));
        QCOMPARE(lines[2], QStringLiteral("'* SOURCE PROGRAM: ") + programTitle());
        QCOMPARE(lines[3], stars);
        QCOMPARE(lines.mid(4), QStringList({QStringLiteral("NEWPAGE"), QStringLiteral("ENDDOC")}));
    }

    // The short script of the format description, line by line.
    void shortScript()
    {
        // Shows the forms the recorder writes: the font name is trimmed and quoted, the current y
        // becomes the text's y, and a line with colour "0" and no box text ends in ",0,".
        ScriptFolder folder;
        // The target given here is what the show handler receives at EndDoc.
        PreviewDestination(QStringLiteral("SCREEN"));
        PreviewFontName(QStringLiteral("  Arial "));
        PreviewFontSize(10);
        PreviewOrientation(1);
        PreviewScaleMode(6);
        PreviewCurrentY(10);
        PreviewAlignPrint(105, QStringLiteral("C"), QStringLiteral("Bank Cards"), false);
        PreviewLine(15, 16, QStringLiteral("STEP"), 180, 0, QStringLiteral("0"), QString());
        PreviewCurrentY(20);
        PreviewAlignPrint(15, QStringLiteral("L"), QStringLiteral("Name"), false);
        PreviewNewPage();
        PreviewEndDoc();
        QCOMPARE(scriptCommands(), QStringList({
                                       QStringLiteral("FONTNAME = \"Arial\""),
                                       QStringLiteral("FONTSIZE = 10"),
                                       QStringLiteral("ORIENTATION = 1"),
                                       QStringLiteral("SCALEMODE = 6"),
                                       QStringLiteral("CPRINT 105,10, \"Bank Cards\""),
                                       QStringLiteral("LINE (15,16)-STEP(180,0),0,"),
                                       QStringLiteral("LPRINT 15,20, \"Name\""),
                                       QStringLiteral("NEWPAGE"),
                                       QStringLiteral("ENDDOC"),
                                   }));
        // EndDoc hands over exactly once; with no variables given, the list holds one empty
        // string.
        QCOMPARE(m_shows, 1);
        QCOMPARE(m_shownTarget, QStringLiteral("SCREEN"));
        QCOMPARE(m_shownVariables, QStringList{QString()});
        QVERIFY(!previewRecorder().recording());
        // Closing the document also returns the current position to 0,0.
        QCOMPARE(PreviewGetCurrentX(), 0.0);
        QCOMPARE(PreviewGetCurrentY(), 0.0);
    }

    void destinationNeverSetPrints()
    {
        ScriptFolder folder;
        PreviewEndDoc();  // a document with no other operation still gets a header and ENDDOC
        // With no destination call the target defaults to PRINTER.
        QCOMPARE(m_shownTarget, QStringLiteral("PRINTER"));
        QCOMPARE(PreviewGetDestination(), QStringLiteral("PRINTER"));
        // scriptCommands returns only the lines after the header, so here it holds ENDDOC alone.
        QCOMPARE(scriptCommands(), QStringList{QStringLiteral("ENDDOC")});
    }

    void quotePlaceholder()
    {
        ScriptFolder folder;
        // A double quote inside the text would end the quoted item early, so the recorder writes
        // each one as U+00FF and withoutQuotePlaceholder turns them back: say "hi" becomes say
        // ÿhiÿ. Item 0 of the commands is SCALEMODE = 1.
        PreviewScaleMode(1);
        PreviewCurrentY(100);
        PreviewAlignPrint(200, QStringLiteral("L"), QStringLiteral("say \"hi\""), false);
        PreviewEndDoc();
        QCOMPARE(scriptCommands().at(1), QStringLiteral("LPRINT 200,100, \"say \u00FFhi\u00FF\""));
        QCOMPARE(withoutQuotePlaceholder(QStringLiteral("say \u00FFhi\u00FF")), QStringLiteral("say \"hi\""));
    }

    // Each of the three line-end forms must split the text into two LPRINT lines, never write a
    // raw line end.
    void crLfSplitsLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("CR LF") << QStringLiteral("ab\r\ncd");
        // Texts typed on this system end their lines with LF alone: never a raw line end in the script.
        QTest::newRow("LF alone") << QStringLiteral("ab\ncd");
        QTest::newRow("CR alone") << QStringLiteral("ab\rcd");
    }

    // After the break, the second part starts at x 0 one line lower: with the start at (300,500)
    // and line height h, "cd" is written at (0, 500 + h).
    void crLfSplitsLines()
    {
        QFETCH(QString, text);
        ScriptFolder folder;
        PreviewScaleMode(1);
        PreviewCurrentX(300);
        PreviewCurrentY(500);
        PreviewLPrint(text);
        const double h = PreviewTextHeight(QStringLiteral("A"));
        // The second part began at x 0, so the current x ends at exactly the width of "cd".
        QCOMPARE(PreviewGetCurrentX(), PreviewTextWidth(QStringLiteral("cd")));
        QCOMPARE(PreviewGetCurrentY(), 500 + h);
        PreviewEndDoc();
        // The y is written through formatNumber because 500 + h need not be a whole number.
        QCOMPARE(scriptCommands().mid(1), QStringList({QStringLiteral("LPRINT 300,500, \"ab\""),
                                                QStringLiteral("LPRINT 0,") + formatNumber(500 + h) + QStringLiteral(", \"cd\""),
                                                QStringLiteral("ENDDOC")}));
    }

    // A text made only of a line end moves to x 0 and one line down but writes no command; an
    // empty text writes nothing at all.
    void crLfAloneOnlyMoves()
    {
        ScriptFolder folder;
        PreviewScaleMode(1);
        PreviewCurrentX(300);
        PreviewCurrentY(500);
        PreviewLPrint(QStringLiteral("\r\n"));
        QCOMPARE(PreviewGetCurrentX(), 0.0);
        QCOMPARE(PreviewGetCurrentY(), 500 + PreviewTextHeight(QStringLiteral("A")));
        PreviewLPrint(QString());
        PreviewEndDoc();
        QCOMPARE(scriptCommands(), QStringList({QStringLiteral("SCALEMODE = 1"), QStringLiteral("ENDDOC")}));
    }

    // A right-aligned print at 5000 still moves the current x past the text, to 5000 plus its
    // width. A trailing line end on centred text returns x to 0 and moves down one line. A null
    // text and the unknown justification "X" each leave no line.
    void rightAndCentredText()
    {
        ScriptFolder folder;
        PreviewScaleMode(1);
        PreviewCurrentY(100);
        PreviewAlignPrint(5000, QStringLiteral("R"), QStringLiteral("Total"), false);
        QCOMPARE(PreviewGetCurrentX(), 5000 + PreviewTextWidth(QStringLiteral("Total")));
        PreviewCurrentX(4000);
        PreviewCPrint(QStringLiteral("Title\r\n"));
        QCOMPARE(PreviewGetCurrentX(), 0.0);
        QCOMPARE(PreviewGetCurrentY(), 100 + PreviewTextHeight(QStringLiteral("A")));
        PreviewCurrentX(4000);
        PreviewCurrentY(1000);
        PreviewCPrint(QStringLiteral("a\rb"));
        PreviewRPrint(QString());  // a null text records nothing
        PreviewAlignPrint(10, QStringLiteral("X"), QStringLiteral("nothing"), false);
        PreviewEndDoc();
        QCOMPARE(scriptCommands().mid(1), QStringList({QStringLiteral("RPRINT 5000,100, \"Total\""),
                                                       QStringLiteral("CPRINT 4000,100, \"Title\""),
                                                       QStringLiteral("CPRINT 4000,1000, \"a\""),
                                                       QStringLiteral("ENDDOC")}));
    }

    // Widths are counted in characters. For example, at width 10, "abcd efgh" (9 characters) fits,
    // so "ijkl" starts the next line. A word longer than the width is cut at exactly 10
    // characters, and lines made only of blanks are dropped.
    void wrap_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("three words at width 10") << 10 << QStringLiteral("abcd efgh ijkl")
                                                 << QStringList{QStringLiteral("abcd efgh"), QStringLiteral("ijkl")};
        QTest::newRow("paragraph break leaves no empty line")
            << 20 << QStringLiteral("first line\r\n\r\nsecond")
            << QStringList{QStringLiteral("first line"), QStringLiteral("second")};
        QTest::newRow("LF line ends") << 20 << QStringLiteral("12 High Street\nSpringfield")
                                      << QStringList{QStringLiteral("12 High Street"), QStringLiteral("Springfield")};
        QTest::newRow("long word cut at the width, nothing lost")
            << 10 << QStringLiteral("abcdefghijklmnopqrstuvwxy z")
            << QStringList{QStringLiteral("abcdefghij"), QStringLiteral("klmnopqrst"), QStringLiteral("uvwxy z")};
        QTest::newRow("line end straddling the width") << 10 << QStringLiteral("abcdefghi\r\nxyz")
                                                       << QStringList{QStringLiteral("abcdefghi"), QStringLiteral("xyz")};
        QTest::newRow("fits whole") << 30 << QStringLiteral("short text")
                                    << QStringList{QStringLiteral("short text")};
        QTest::newRow("blank lines vanish") << 5 << QStringLiteral("     \r\n   ") << QStringList{};
        // At width 4 the blank after "abcd" falls at the start of the next window and is dropped
        // rather than starting the line.
        QTest::newRow("blank at the window start") << 4 << QStringLiteral("abcd efgh")
                                                   << QStringList{QStringLiteral("abcd"), QStringLiteral("efgh")};
    }

    // Each wrapped line becomes an LPRINT at x 700, with y going down by one line height from 0:
    // line i is at i * h.
    void wrap()
    {
        QFETCH(int, width);
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        ScriptFolder folder;
        PreviewScaleMode(1);
        PreviewCurrentY(0);
        PreviewWrapPrint(QStringLiteral("L"), 700, width, text);
        PreviewEndDoc();
        const double h = PreviewTextHeight(QStringLiteral("A"));
        QStringList expected{QStringLiteral("SCALEMODE = 1")};
        for (int i = 0; i < lines.size(); ++i)
            expected << QStringLiteral("LPRINT 700,%1, \"%2\"").arg(formatNumber(i * h), lines[i]);
        expected << QStringLiteral("ENDDOC");
        QCOMPARE(scriptCommands(), expected);
    }

    // Lower-case "step" is accepted and written as STEP, and an empty colour leaves an empty
    // field. Afterwards the current point is the line's end: STEP(100,0) from (0,0) leaves
    // (100,0), and the absolute end (30,40) leaves (30,40).
    void lineWithLowerCaseStep()
    {
        ScriptFolder folder;
        PreviewLine(0, 0, QStringLiteral("step"), 100, 0);
        QCOMPARE(PreviewGetCurrentX(), 100.0);
        QCOMPARE(PreviewGetCurrentY(), 0.0);
        PreviewLine(10, 20, QString(), 30, 40, qint64(255), QStringLiteral("B"));
        QCOMPARE(PreviewGetCurrentX(), 30.0);
        QCOMPARE(PreviewGetCurrentY(), 40.0);
        PreviewEndDoc();
        QCOMPARE(scriptCommands(), QStringList({QStringLiteral("LINE (0,0)-STEP(100,0),,"),
                                                QStringLiteral("LINE (10,20)-(30,40),255,B"), QStringLiteral("ENDDOC")}));
    }

    // A size of 0 keeps 12.5 on the printer and still writes a FONTSIZE line, with the size kept.
    void fontSizeZeroKeepsCurrent()
    {
        ScriptFolder folder;
        PreviewFontSize(12.5);
        PreviewFontSize(0);
        QCOMPARE(Printer().state.fontSize, 12.5);
        PreviewEndDoc();
        QCOMPARE(scriptCommands().mid(0, 2),
                 QStringList({QStringLiteral("FONTSIZE = 12.5"), QStringLiteral("FONTSIZE = 12.5")}));
    }

    // Booleans are written TRUE or FALSE, and a picture line has the form [path](x)<y>, followed
    // by "w,h," when a size is given. A picture without a size writes no size and sets
    // LastPictureWidth back to 0.
    void settingsLines()
    {
        ScriptFolder folder;
        PreviewFontBold(true);
        QVERIFY(PreviewGetFontBold());
        PreviewFontBold(false);
        PreviewForeColor(255);
        PreviewOrientation(2);
        QCOMPARE(PreviewGetOrientation(), 2);
        PreviewOrientation(1);
        PreviewScaleMode(7);
        QCOMPARE(PreviewGetScaleMode(), 7);
        PreviewPaintPicture(QStringLiteral("/pics/cover.jpg"), 10, 20.5, PictureArgs{30, 40});
        QCOMPARE(previewRecorder().LastPictureWidth, 30.0);
        QCOMPARE(previewRecorder().LastPictureHeight, 40.0);
        PreviewPaintPicture(QStringLiteral("/pics/b.jpg"), 1, 2);
        QCOMPARE(previewRecorder().LastPictureWidth, 0.0);
        PreviewEndDoc();
        QCOMPARE(scriptCommands(), QStringList({
                                       QStringLiteral("FONTBOLD = TRUE"),
                                       QStringLiteral("FONTBOLD = FALSE"),
                                       QStringLiteral("FORECOLOR = 255"),
                                       QStringLiteral("ORIENTATION = 2"),
                                       QStringLiteral("ORIENTATION = 1"),
                                       QStringLiteral("SCALEMODE = 7"),
                                       QStringLiteral("PAINTPICTURE [/pics/cover.jpg](10)<20.5>30,40,"),
                                       QStringLiteral("PAINTPICTURE [/pics/b.jpg](1)<2>"),
                                       QStringLiteral("ENDDOC"),
                                   }));
    }

    // A line that ends exactly at the printable height still fits; one a hair lower breaks the page, after
    // left, centred and right-aligned text alike.
    void pageBreakBoundary_data()
    {
        // How far the current x moves after printing, in widths of the text. For example, a CPRINT
        // at 77 leaves x at 77 plus half the width.
        QTest::addColumn<QString>("justify");
        QTest::addColumn<double>("advance"); // of current x, in widths of the text
        QTest::newRow("left") << "L" << 1.0;
        QTest::newRow("centred") << "C" << 0.5;
        QTest::newRow("right") << "R" << 1.0;
    }
    // The break test is y + h > scale height. The first text sits on the last y that passes it,
    // and the second sits one unit past the limit. The overflowing text is still recorded at its
    // own position, and the NEWPAGE follows it.
    void pageBreakBoundary()
    {
        QFETCH(QString, justify);
        QFETCH(double, advance);
        ScriptFolder folder;
        PreviewBegin();
        PreviewScaleMode(1);
        const double h = PreviewTextHeight(QStringLiteral("A"));
        const double sh = PreviewScaleHeight();
        // sh - h can round up, so fits is stepped down one representable double at a time until
        // fits + h no longer exceeds sh.
        double fits = sh - h;
        while (fits + h > sh)
            fits = std::nextafter(fits, 0.0);
        PreviewCurrentY(fits);
        PreviewAlignPrint(100, justify, QStringLiteral("fits"), false);
        QCOMPARE(PreviewPageNumber(), 1);
        QCOMPARE(PreviewGetCurrentY(), fits);

        // This is one unit past the limit, so after the print the page number is 2 and y is back
        // at 0.
        PreviewCurrentY(sh - h + 1);
        PreviewAlignPrint(77, justify, QStringLiteral("over"), false);
        QCOMPARE(PreviewPageNumber(), 2);
        QCOMPARE(PreviewGetCurrentY(), 0.0);
        // The break resets only y; x keeps the advance the justification gives.
        QCOMPARE(PreviewGetCurrentX(), 77 + advance * PreviewTextWidth(QStringLiteral("over")));  // x does not change
        PreviewNewPage();
        QCOMPARE(PreviewPageNumber(), 3);
        PreviewEndDoc();
        const QStringList cmds = scriptCommands();
        // The six commands are SCALEMODE, the fitting text, the overflowing text, the break it
        // caused, the explicit NEWPAGE and ENDDOC.
        QCOMPARE(cmds.size(), 6);
        QVERIFY(cmds.at(2).startsWith(justify + QStringLiteral("PRINT 77,")));
        QCOMPARE(cmds.at(3), QStringLiteral("NEWPAGE"));
        QCOMPARE(cmds.at(4), QStringLiteral("NEWPAGE"));
    }

    // An empty text writes no line but still applies the test.
    void emptyTextBreaksPage()
    {
        // With y at the full scale height, even an empty text triggers the overflow test. That
        // gives a NEWPAGE and page 2, while x stays at 77 and no print line is written.
        ScriptFolder folder;
        PreviewBegin();
        PreviewScaleMode(1);
        PreviewCurrentX(77);
        PreviewCurrentY(PreviewScaleHeight());
        PreviewLPrint(QString());
        QCOMPARE(PreviewPageNumber(), 2);
        QCOMPARE(PreviewGetCurrentX(), 77.0);
        PreviewEndDoc();
        QCOMPARE(scriptCommands(),
                 QStringList({QStringLiteral("SCALEMODE = 1"), QStringLiteral("NEWPAGE"), QStringLiteral("ENDDOC")}));
    }

    // PreviewBegin deletes any earlier PRINT.TMP at once, so none of its lines can reach the new
    // script.
    void newDocumentReplacesOldScript()
    {
        ScriptFolder folder;
        writeScript(QStringLiteral("PRINT.TMP"), {QStringLiteral("LPRINT 1,1, \"old\"")});
        PreviewBegin();
        QVERIFY(!QFile::exists(QStringLiteral("PRINT.TMP")));
        PreviewEndDoc();
        QVERIFY(!scriptCommands().join(QLatin1Char('\n')).contains(QLatin1String("old")));
    }

    // A script that cannot be written is reported, not shown.
    void unwritableScriptIsReported()
    {
        // A folder in the file's place makes the write fail. The recorder then asks one prompt
        // naming PRINT.TMP, never calls the show handler and stops recording.
        ScriptFolder folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("PRINT.TMP")));  // a folder where the file should go
        ScriptedPrompt prompt;
        PreviewAlignPrint(10, QStringLiteral("L"), QStringLiteral("lost?"), true);
        PreviewEndDoc();
        QCOMPARE(m_shows, 0);
        QCOMPARE(prompt.questions().size(), 1);
        QVERIFY(prompt.questions().at(0).text.contains(QLatin1String("PRINT.TMP")));
        QVERIFY(!previewRecorder().recording());
    }

    // Without a folder set by a test, the script (the whole booklet as text) goes to this copy's private folder
    // in the runtime folder: never the current folder, never readable by others, gone with the preview.
    void scriptGoesToAPrivateFolder()
    {
        // Clearing the folder set for tests makes the recorder choose its default place under the
        // runtime folder given by RuntimeFolder.
        QTemporaryDir runtime;
        ScriptFolder current;
        Print::setPrintScriptFolder(QString());
        const RuntimeFolder use(runtime.path());
        // A umask of 022 would leave new files at 0644 and folders at 0755, so the 0600 and 0700
        // checked below must come from modes the recorder sets itself.
        const mode_t previousMask = ::umask(022);
        QString shown;
        int shownMode = -1;
        // The mode is read at hand-off, while the script is at the path it was shown under.
        previewRecorder().showHandler = [&](const QString& script, const QStringList&, const QString&) {
            shown = script;
            shownMode = fileMode(script);
        };
        // The card number serves as a marker for finding the script's content on disk.
        PreviewAlignPrint(10, QStringLiteral("L"), QStringLiteral("Card 4929 0000 1234"), true);
        PreviewEndDoc();
        ::umask(previousMask);
        // Each process gets its own folder, ostrel/print-<pid>, inside the runtime folder.
        const QString folder = runtime.filePath(QStringLiteral("ostrel/print-%1").arg(::getpid()));
        QCOMPARE(shown, folder + QStringLiteral("/PRINT.TMP"));
        QCOMPARE(shownMode, 0600);
        QCOMPARE(fileMode(runtime.filePath(QStringLiteral("ostrel"))), 0700);
        QCOMPARE(fileMode(folder), 0700);
        QVERIFY(scriptCommands(shown).join(QLatin1Char(' ')).contains(QLatin1String("4929")));
        // The current folder must stay empty: the script went only to the private folder.
        QVERIFY(QDir::current().entryList(QDir::Files).isEmpty());

        // Removing the script also removes its per-process folder but keeps the shared ostrel
        // folder.
        removePrintScript(shown);
        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(QFileInfo::exists(runtime.filePath(QStringLiteral("ostrel"))));
    }

    // While the book is encrypted the script never reaches a folder: it is handed over as a file in memory, which
    // the player reads, and which goes when the preview lets it go.
    void encryptedBookKeepsTheScriptInMemory()
    {
        // This builds a real encrypted book with one table, opens it sealed and points DataPath at
        // it, so the recorder sees an encrypted book in use.
        QTemporaryDir runtime;
        ScriptFolder current;
        Print::setPrintScriptFolder(QString());
        const RuntimeFolder use(runtime.path());
        QTemporaryDir home;
        const QString book = home.filePath(QStringLiteral("OSTREL.MDB"));
        {
            DbConnection c(book, DbConnection::ReadWriteCreate);
            QVERIFY(QSqlQuery(c.db()).exec(QStringLiteral("CREATE TABLE T (A TEXT)")));
        }
        QVERIFY(encryptBookFile(book, QStringLiteral("pass"), nullptr, KeyCost::lowest()));
        QVERIFY(SealedBook::open(book, QStringLiteral("pass")));
        const QString savedPath = Ostrel::DataPath;
        Ostrel::DataPath = book;
        QString shown;
        QByteArray seen;
        QStringList onDisk;
        // Inside the hand-off the script is read through its path, and three folders are searched
        // for the marker. Any folder that holds it would show that the script touched the disk.
        previewRecorder().showHandler = [&](const QString& script, const QStringList&, const QString&) {
            shown = script;
            QFile f(script);
            if (f.open(QIODevice::ReadOnly))
                seen = f.readAll();
            for (const QString& folder : { runtime.path(), home.path(), QDir::currentPath() })
                if (anyFileHolds(folder, "4929"))
                    onDisk << folder;
        };
        PreviewAlignPrint(10, QStringLiteral("L"), QStringLiteral("Card 4929 0000 1234"), true);
        PreviewEndDoc();
        // DataPath and the sealed books are restored before the checks, so a failing check cannot
        // leave them changed for later tests.
        Ostrel::DataPath = savedPath;
        SealedBook::closeAll();
        // The path names a descriptor of this process, not a file in any folder.
        QVERIFY2(shown.startsWith(QLatin1String("/proc/self/fd/")), qPrintable(shown));
        QVERIFY(seen.contains("Card 4929 0000 1234"));
        QVERIFY(seen.contains("ENDDOC"));
        QCOMPARE(onDisk, QStringList());
        // The player can open the in-memory script by that path like any file and count its single
        // page.
        QVERIFY(PreviewOpenScript(shown, nullptr));
        QCOMPARE(previewPlayer().PageTotal, 1);
        // The player lets go of the script first. Once the memory script is released as well, the
        // path no longer opens.
        closePlayerScript();
        releaseMemoryScript();
        QVERIFY(!QFile(shown).open(QIODevice::ReadOnly));
    }

    // A crash leaves its script folder; the next start removes it, never that of a copy still running.
    void leftoverScriptsOfDeadCopiesAreRemoved()
    {
        // Four folders under ostrel are set up: the one named dead, the parent process's, this
        // process's own, and one whose name is not in the print-<pid> form.
        QTemporaryDir runtime;
        const RuntimeFolder use(runtime.path());
        const QString base = runtime.filePath(QStringLiteral("ostrel"));
        const QString dead = QStringLiteral("print-999999999");
        const QString running = QStringLiteral("print-%1").arg(::getppid());
        const QString own = QStringLiteral("print-%1").arg(::getpid());
        for (const QString& name : {dead, running, own, QStringLiteral("other-1")}) {
            QVERIFY(QDir().mkpath(base + QLatin1Char('/') + name));
            writeScript(base + QLatin1Char('/') + name + QStringLiteral("/PRINT.TMP"), {QStringLiteral("ENDDOC")});
        }
        // Only the dead copy's folder is removed, and the return value lists exactly what was
        // removed.
        QCOMPARE(removeLeftoverPrintScripts(), QStringList{dead});
        QStringList left = QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        left.sort();
        QStringList expected{running, own, QStringLiteral("other-1")};
        expected.sort();
        QCOMPARE(left, expected);

        // At the end of a run the copy removes its own folder too.
        removePrintScriptFolder();  // this copy's, at the end of its run
        QVERIFY(!QFileInfo::exists(base + QLatin1Char('/') + own));
    }

    // Numbers are written with at most seven significant digits, no exponent, and halves rounded
    // away from zero. For example, 123456789 becomes 123456800, 999999.96 carries to 1000000, and
    // 123456.25 becomes 123456.3; negative zero is written as 0.
    void numberForms_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("integer") << 1440.0 << "1440";
        QTest::newRow("half") << 12.5 << "12.5";
        QTest::newRow("seven digits") << 25.4 / 72.0 << "0.3527778";
        QTest::newRow("negative") << -3.25 << "-3.25";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("large") << 123456789.0 << "123456800";
        QTest::newRow("tiny") << 0.000001234 << "0.000001234";
        QTest::newRow("rounds up to a power of ten") << 999999.96 << "1000000";
        QTest::newRow("halfway, away from zero") << 123456.25 << "123456.3";
        QTest::newRow("small, leading zeros") << -0.00123456789 << "-0.001234568";
    }

    void numberForms()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        // appendNumber must add exactly the same characters after bytes already present.
        QCOMPARE(formatNumber(value), text);
        QByteArray bytes("x");
        appendNumber(bytes, value);
        QCOMPARE(bytes, "x" + text.toLatin1());
    }

    // The form written into a line's bytes is the text form, over every size of number the pages hold.
    void numberFormInBytesIsTheTextForm()
    {
        // The fixed seed gives the same 200000 values on every run. Scales run from 1e-8 to 1e9,
        // and subtracting 0.3 makes about three in ten values negative.
        QRandomGenerator random(1440);
        for (int i = 0; i < 200000; ++i) {
            const double scale = std::pow(10.0, random.bounded(-8, 10));
            double value = (random.generateDouble() - 0.3) * scale;
            if (i % 3 == 0)
                value = std::round(value * 20) / 20;  // halves, twentieths and whole numbers, as positions are
            else if (i % 3 == 1)
                value = std::round(value * 64) / 64 * 1.2;  // pixels in 64ths turned into twips at 1200 dpi
            // Adding 0.00005 to a value rounded to four decimals puts it near a rounding halfway
            // point, where the two forms are most likely to differ.
            if (i % 7 == 0)
                value = std::round(value * 1e4) / 1e4 + 0.00005;  // near halfway at the seventh digit
            QByteArray bytes;
            appendNumber(bytes, value);
            QCOMPARE(QString::fromLatin1(bytes), formatNumber(value));
        }
    }

    // Text is measured on the printer, converted to the scale mode in one place.
    void measuresInTheScaleMode()
    {
        // Every width and height is taken in twips and converted, and 1440 twips make one inch.
        // For example, a width of 1440 twips is 25.4 in scale mode 6.
        PreviewFontName(QStringLiteral("Arial"));
        PreviewFontSize(10);
        PreviewScaleMode(1);
        const double twips = PreviewTextWidth(QStringLiteral("Measure me"));
        const double sw = PreviewScaleWidth();
        PreviewScaleMode(6);
        QVERIFY(qAbs(PreviewTextWidth(QStringLiteral("Measure me")) - twips / 1440.0 * 25.4) < 1e-9);
        QVERIFY(qAbs(PreviewScaleWidth() - sw / 1440.0 * 25.4) < 1e-9);
        PreviewScaleMode(2);
        const double points = PreviewTextHeight(QStringLiteral("A"));
        // Scale mode 2 measures in points, and the height of a 10-point line falls between 10 and
        // 13.
        QVERIFY2(points > 10 && points < 13, qPrintable(QString::number(points)));  // a 10 point line
        PreviewScaleMode(1);
        // A4 less the quarter-inch edges of the PDF printer.
        QVERIFY(qAbs(Printer().pageWidthTwips() - 210 / 25.4 * 1440) < 10);
        QVERIFY(qAbs(PreviewScaleWidth() - (Printer().pageWidthTwips() - 720)) < 2);
        QVERIFY(PreviewPrinterReady());
        previewRecorder().file.reset();
    }

    void fontsResolveToTheMetricTwins()
    {
        PreviewFontName(QStringLiteral("Arial"));
        // The fonts named in scripts resolve on the printer to their metric twins: Arial to
        // Liberation Sans and Times New Roman to Liberation Serif.
        QCOMPARE(QFontInfo(Printer().font()).family(), QStringLiteral("Liberation Sans"));
        PreviewFontName(QStringLiteral("Times New Roman"));
        QCOMPARE(QFontInfo(Printer().font()).family(), QStringLiteral("Liberation Serif"));
        previewRecorder().file.reset();
    }
};

// QTEST_MAIN runs every private slot in turn, with init before each.
QTEST_MAIN(TestRecorder)
#include "test_recorder.moc"
