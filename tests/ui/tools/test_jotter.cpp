// SPDX-License-Identifier: GPL-3.0-or-later
// The jotter: first start, placement with its minimums, keeping on the screen, the note's round trip
// with its formatting, a note that cannot be saved, and printing through the print pipeline.

#include "Globals.h"
#include "Jotter.h"
#include "JotterWindow.h"
#include "PrintDevice.h"
#include "Prompt.h"
#include "Settings.h"
#include "TestSupport.h"
#include "Units.h"

#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTextCursor>
#include <QTextEdit>
#include <QtTest>

// Qt Test runs each private slot below as one test, and a slot ending in _data feeds its rows, one
// run per row, to the slot of the same name through QFETCH; every test that touches files first
// builds its own TestHome, whose file() and path() name the locations the test then checks.
class TestJotter : public QObject {
    Q_OBJECT

private slots:
    // With nothing stored, the window takes the default place and size: the origin and 4825 by
    // 3000 twips turned into pixels. Building the window alone is enough to create Jotter.txt, and
    // the title is compared character for character, trailing space included.
    void firstStart()
    {
        TestHome home;
        JotterWindow w;
        QCOMPARE(w.pos(), QPoint(0, 0));
        QCOMPARE(w.size(), QSize(twipsToPixelsX(4825), twipsToPixelsY(3000)));
        QVERIFY(w.RichTextBox1->toPlainText().isEmpty());
        QVERIFY(QFile::exists(home.file(QStringLiteral("Jotter.txt"))));
        QCOMPARE(w.windowTitle(), QStringLiteral("Quick Note Jotter - use you right mouse to select display options "));
    }

    // Never placed before, the jotter opens in its main window's lower right, clear of the menus; a stored
    // place is kept.
    void firstPlacementClearOfTheMenus()
    {
        TestHome home;
        QWidget main;
        main.setGeometry(100, 80, 1000, 700);
        main.show();
        {
            JotterWindow w(&main);
            const QRect frame = main.frameGeometry();
            QVERIFY2(frame.contains(w.frameGeometry()), qPrintable(QStringLiteral("%1,%2").arg(w.x()).arg(w.y())));
            // The window's top-left must be past one third of the parent frame on each axis. For a
            // frame about 1000 pixels wide starting near x 100, x must exceed about 433.
            QVERIFY(w.y() > frame.top() + frame.height() / 3);
            QVERIFY(w.x() > frame.left() + frame.width() / 3);
        }
        // The first window was destroyed at the end of the block above, so this second one reads
        // the stored place. The stored values are twips, so 1500 is expected as
        // twipsToPixelsX(1500) and twipsToPixelsY(1500) pixels.
        writeSetting(QStringLiteral("JotterXLOCATION"), QStringLiteral("1500"));
        writeSetting(QStringLiteral("JotterYLOCATION"), QStringLiteral("1500"));
        JotterWindow w(&main);
        QCOMPARE(w.pos(), QPoint(twipsToPixelsX(1500), twipsToPixelsY(1500)));
    }

    // The minimums are 4825 twips wide and 3000 high. A width under the minimum is raised to it, a
    // height of exactly 3000 is kept, values one above the minimums pass through, and text that is
    // no number, or empty, falls back to the minimums.
    void placementMinimums_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<int>("expectedWidth");
        QTest::addColumn<int>("expectedHeight");
        QTest::newRow("too narrow") << "2000"
                                    << "4000" << 4825 << 4000;
        QTest::newRow("height 3000 or less") << "6000"
                                             << "3000" << 6000 << 3000;
        QTest::newRow("just above the minimums") << "4826"
                                                 << "3001" << 4826 << 3001;
        QTest::newRow("not a number") << "wide"
                                      << "" << 4825 << 3000;
    }

    void placementMinimums()
    {
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(int, expectedWidth);
        QFETCH(int, expectedHeight);
        TestHome home;
        writeSetting(QStringLiteral("JotterWIDTH"), width);
        writeSetting(QStringLiteral("JotterHEIGHT"), height);
        // readJotterPlacement is called without any window, so only the parsing and the minimums
        // of the stored strings are checked.
        const JotterPlacement p = readJotterPlacement();
        QCOMPARE(p.width, expectedWidth);
        QCOMPARE(p.height, expectedHeight);
    }

    // Each row is judged against a screen of 0,0 1000x800. A window crossing an edge is moved,
    // never resized: x 900 plus width 200 ends at 1100, 100 past 1000, so x becomes 800. A window
    // bigger than the screen stays at 0,0.
    void keepOnScreen_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("kept");
        const QRect screen(0, 0, 1000, 800);
        QTest::newRow("inside") << QRect(10, 10, 200, 100) << QRect(10, 10, 200, 100);
        QTest::newRow("off the right") << QRect(900, 10, 200, 100) << QRect(800, 10, 200, 100);
        QTest::newRow("off the bottom") << QRect(10, 750, 200, 100) << QRect(10, 700, 200, 100);
        QTest::newRow("off the top and left") << QRect(-50, -20, 200, 100) << QRect(0, 0, 200, 100);
        QTest::newRow("larger than the screen") << QRect(0, 0, 1200, 900) << QRect(0, 0, 1200, 900);
    }

    void keepOnScreen()
    {
        QFETCH(QRect, window);
        QFETCH(QRect, kept);
        // The :: prefix calls the free function keepOnScreen, not this test slot of the same name.
        QCOMPARE(::keepOnScreen(window, QRect(0, 0, 1000, 800)), kept);
    }

    void draggedOffTheRightComesBack()
    {
        TestHome home;
        JotterWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QRect screen = w.screen()->availableGeometry();
        // Half the frame now lies past the right edge of the available area. The timer handler is
        // called directly rather than waiting for the timer, and it must pull the frame back so
        // its right edge meets the screen's.
        w.move(screen.right() - w.frameGeometry().width() / 2, 10);
        w.Timer1_Timer();
        QCOMPARE(w.frameGeometry().right(), screen.right());
    }

    void roundTripWithFormatting()
    {
        TestHome home;
        writeSetting(QStringLiteral("JotterXLOCATION"), QStringLiteral("0")); // the settings file exists
        {
            JotterWindow w;
            w.show();
            QTextCursor c(w.RichTextBox1->document());
            c.insertText(QStringLiteral("plain "));
            QTextCharFormat bold;
            bold.setFontWeight(QFont::Bold);
            c.insertText(QStringLiteral("bold <&>"), bold);
            // Size and place are set in pixels derived from twips; closing the window stores them
            // with the note.
            w.resize(twipsToPixelsX(6000), twipsToPixelsY(4000));
            w.move(twipsToPixelsX(300), twipsToPixelsY(600));
            QVERIFY(w.close());
        }
        // The stored width is twips read back from pixels, so the expected value goes through the
        // same round trip and qRound instead of being 6000, since pixel rounding can shift a few
        // twips.
        QCOMPARE(readSetting(QStringLiteral("JotterWIDTH")).toInt(), qRound(pixelsToTwipsX(twipsToPixelsX(6000))));
        JotterWindow again;
        QCOMPARE(again.RichTextBox1->toPlainText(), QStringLiteral("plain bold <&>"));
        QTextCursor c(again.RichTextBox1->document());
        // charFormat gives the format of the character before the cursor: at 8 that is the o of
        // "bold", which starts at 6, and at 3 it is in "plain".
        c.setPosition(8);
        QCOMPARE(c.charFormat().fontWeight(), int(QFont::Bold));
        c.setPosition(3);
        QCOMPARE(c.charFormat().fontWeight(), int(QFont::Normal));
        QCOMPARE(again.size(), QSize(twipsToPixelsX(6000), twipsToPixelsY(4000)));
    }

    void plainTextFileIsReadAsText()
    {
        TestHome home;
        QFile f(home.file(QStringLiteral("Jotter.txt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The text holds & and <, so the file must load as plain text and not be parsed as markup.
        f.write("milk & eggs\nif a < b then\n");
        f.close();
        JotterWindow w;
        QCOMPARE(w.RichTextBox1->toPlainText(), QStringLiteral("milk & eggs\nif a < b then\n"));
    }

    void unsavableNoteIsNotDropped()
    {
        TestHome home;
        // A folder where the note file should be: it can be neither read nor replaced.
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Jotter.txt")));
        ScriptedPrompt prompt;
        // The answers are used in order: No for the first close, Yes for the second.
        prompt.setNextAnswers({ PromptAnswer::No, PromptAnswer::Yes });
        JotterWindow w;
        w.show();
        w.RichTextBox1->insertPlainText(QStringLiteral("keep me"));
        QVERIFY(!w.close()); // No: the jotter stays open with its text
        // Only the first close has asked so far, and it asked one question.
        QCOMPARE(prompt.questions().size(), 1);
        QVERIFY(prompt.questions().first().text.contains(QStringLiteral("could not be saved")));
        QCOMPARE(w.RichTextBox1->toPlainText(), QStringLiteral("keep me"));
        QVERIFY(w.close()); // Yes: closed knowingly
    }

    void printAsksAndPrintsToPdf()
    {
        TestHome home;
        ScriptedPrompt prompt;
        // Limiting output to the PDF printer with a set file lets the real print path be checked
        // by the file it writes.
        Print::Printer().usePdfPrinterOnly();
        const QString pdf = home.file(QStringLiteral("jotter.pdf"));
        Print::Printer().setPdfOutput(pdf);
        JotterWindow w;
        w.RichTextBox1->setPlainText(QStringLiteral("first line\nsecond line"));

        prompt.setNextAnswers({ PromptAnswer::No });
        w.cmdPrint_Click();
        // Answering No leaves no file.
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(prompt.questions().first().text, QStringLiteral("Do you wish to print the Jotter data?"));
        QCOMPARE(prompt.questions().first().title, QStringLiteral("Calvaro 2006 - Print Jotter Data"));
        QCOMPARE(prompt.questions().first().buttons, PromptButtons::YesNo);

        // Only the selection goes to the printer when there is one.
        QString printed;
        // printDocument is a replaceable callable; it is kept so the real printing path can be
        // restored.
        const auto realPrint = w.printDocument;
        w.printDocument = [&](const QTextDocument& doc, QString*) {
            printed = doc.toPlainText();
            return true;
        };
        QTextCursor c(w.RichTextBox1->document());
        // "first line\n" is 11 characters, so 11 to 17 selects "second".
        c.setPosition(11);
        c.setPosition(17, QTextCursor::KeepAnchor);
        w.RichTextBox1->setTextCursor(c);
        prompt.setNextAnswers({ PromptAnswer::Yes });
        w.cmdPrint_Click();
        QCOMPARE(printed, QStringLiteral("second"));

        // The whole text, on the real printer path: a PDF file.
        w.printDocument = realPrint;
        // A fresh cursor at the start has no selection, so the whole text is printed.
        w.RichTextBox1->setTextCursor(QTextCursor(w.RichTextBox1->document()));
        prompt.setNextAnswers({ PromptAnswer::Yes });
        w.cmdPrint_Click();
        QFile out(pdf);
        QVERIFY(out.open(QIODevice::ReadOnly));
        // PDF files start with the bytes %PDF.
        QVERIFY(out.read(5).startsWith("%PDF"));
        // The PDF output path is cleared again at the end of the test.
        Print::Printer().setPdfOutput(QString());
    }
};

// The moc include is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestJotter)
#include "test_jotter.moc"
