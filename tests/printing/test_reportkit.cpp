// SPDX-License-Identifier: GPL-3.0-or-later
// The page kit of the booklet sections: ReportSetup, the footer, the rule line, the two bands and the
// index, checked on the lines they record.

#include "PrintDevice.h"
#include "PrintTestSupport.h"
#include "PrintUnits.h"
#include "Recorder.h"
#include "ReportKit.h"

#include <QtTest>

using namespace Print;

// Qt Test case for the page kit. Each private slot runs as one test, and init() runs before each
// one, so every test starts from the same printer, layout and index.
class TestReportKit : public QObject {
    Q_OBJECT

private slots:
    // init() resets the printer and sets known layout numbers: left margin 720, top margin 600,
    // page width 11905 and heading colour 14. The expected commands in the tests below are worked
    // out from these numbers.
    void init()
    {
        resetPrinter();
        // The show handler is replaced with one that does nothing, so ending a document does not
        // display the preview.
        previewRecorder().showHandler = [](const QString&, const QStringList&, const QString&) {};
        BookLayout = BookLayoutState();
        BookLayout.LeftMargin = 720;
        BookLayout.TopMargin = 600;
        BookLayout.PageWidth = 11905;
        BookLayout.HeadingColour = 14;
        BookIndex.clear();
    }

    void reportSetupDefaults()
    {
        ScriptFolder folder;
        double size = 0;
        int scale = 0;
        int orientation = 0;
        // When every argument is zero, ReportSetup fills in defaults: size 10, scale mode 6 and
        // orientation 1, with Arial as the book font.
        ReportSetup(size, scale, orientation);
        endReportPointer();
        QCOMPARE(size, 10.0);
        QCOMPARE(scale, 6);
        QCOMPARE(orientation, 1);
        QCOMPARE(BookLayout.BookFontName, QStringLiteral("Arial"));
        QCOMPARE(PreviewGetDestination(), QStringLiteral("SCREEN"));
        // ENDDOC is the last expected command, so the script is read only after the document has
        // been ended.
        PreviewEndDoc();
        QCOMPARE(scriptCommands(), QStringList({QStringLiteral("FONTNAME = \"Arial\""), QStringLiteral("FONTSIZE = 10"),
                                                QStringLiteral("ORIENTATION = 1"), QStringLiteral("SCALEMODE = 6"),
                                                QStringLiteral("ENDDOC")}));
    }

    void reportSetupKeepsGivenValues()
    {
        ScriptFolder folder;
        BookLayout.BookFontName = QStringLiteral("Times New Roman");
        double size = 12;
        int scale = 1;
        int orientation = 2;
        // These arguments are not zero, so they stay as given. The font name already set in
        // BookLayout is kept instead of being replaced by Arial.
        ReportSetup(size, scale, orientation);
        endReportPointer();
        QCOMPARE(scale, 1);
        QCOMPARE(PreviewGetOrientation(), 2);
        PreviewEndDoc();
        QCOMPARE(scriptCommands().first(), QStringLiteral("FONTNAME = \"Times New Roman\""));
        QCOMPARE(scriptCommands().at(1), QStringLiteral("FONTSIZE = 12"));
    }

    // Page 7's footer: a blank and 7, centred on half the page width (halves to the even neighbour).
    void pageFooter()
    {
        ScriptFolder folder;
        PreviewBegin();
        PreviewScaleMode(1);
        for (int i = 0; i < 6; ++i)
            PreviewNewPage();
        // Bold is switched on before the footer is drawn, to check that PageFooter turns it off
        // for the page number and then restores it.
        PreviewFontBold(true);
        PageFooter();
        QVERIFY(PreviewGetFontBold());
        PreviewEndDoc();
        // The footer line is two top margins above the bottom of the page: scale height minus 2 ×
        // 600 = 1200.
        const double y = PreviewScaleHeight() - 2 * 600;
        const QStringList cmds = scriptCommands();
        // The index is greater than 0 because the page-turning commands come first in the script.
        const qsizetype at = cmds.indexOf(QStringLiteral("FONTBOLD = FALSE"));
        QVERIFY(at > 0);
        QCOMPARE(cmds.mid(at, 4), QStringList({QStringLiteral("FONTBOLD = FALSE"), QStringLiteral("FORECOLOR = 0"),
                                               QStringLiteral("CPRINT 5952,%1, \" 7\"").arg(formatNumber(y)),
                                               QStringLiteral("FONTBOLD = TRUE")}));
        // 11905 / 2 = 5952.5 rounds down to the even 5952, and 11907 / 2 = 5953.5 rounds up to the
        // even 5954. An exact half such as 12000 / 2 = 6000 is unchanged.
        QCOMPARE(halfWidth(11905), 5952);
        QCOMPARE(halfWidth(11907), 5954);
        QCOMPARE(halfWidth(12000), 6000);
    }

    void ruleLine()
    {
        ScriptFolder folder;
        PreviewScaleMode(1);
        PreviewCurrentY(1000);
        // RuleLine moves down 50 (1000 → 1050) and draws a line from the left margin, 720. Its
        // width of 10465 equals the page width 11905 minus twice 720.
        RuleLine();
        QCOMPARE(PreviewGetCurrentY(), 1050.0);
        PreviewEndDoc();
        QCOMPARE(scriptCommands().mid(1, 2),
                 QStringList({QStringLiteral("FORECOLOR = 0"), QStringLiteral("LINE (720,1050)-STEP(10465,0),0,")}));
    }

    void headingBand()
    {
        ScriptFolder folder;
        PreviewFontName(QStringLiteral("Arial"));
        PreviewFontSize(11);
        PreviewScaleMode(1);
        PreviewCurrentY(1000);
        // The heading band draws three lines: a rule at 1050, a filled box in colour 14 at 1070
        // that is 50 high, and a rule at 1140. It records 1050 as BandTop and ColumnTop, and 1140
        // as BandBottom.
        HeadingBand();
        QCOMPARE(BookLayout.BandTop, 1050);
        QCOMPARE(BookLayout.ColumnTop, 1050);
        QCOMPARE(BookLayout.BandBottom, 1140);
        // After the band, the current Y sits 0.35 of the height of a "W" below the bottom rule.
        // That is why the font is set at the start of the test.
        QCOMPARE(PreviewGetCurrentY(), 1140 + 0.35 * PreviewTextHeight(QStringLiteral("W")));
        PreviewEndDoc();
        QCOMPARE(scriptCommands().mid(3, 3), QStringList({QStringLiteral("LINE (720,1050)-STEP(10465,0),0,"),
                                                          QStringLiteral("LINE (720,1070)-STEP(10465,50),14,BF"),
                                                          QStringLiteral("LINE (720,1140)-STEP(10465,0),0,")}));
    }

    void separatorBand()
    {
        ScriptFolder folder;
        PreviewScaleMode(1);
        PreviewCurrentY(2000);
        BookLayout.BandTop = -1;
        // The separator band draws the same three lines as the heading band, starting at 2000. It
        // ends at 2190, 50 below the bottom rule at 2140, and leaves BandTop at its marker value
        // -1.
        SeparatorBand();
        QCOMPARE(PreviewGetCurrentY(), 2190.0);
        QCOMPARE(BookLayout.BandTop, -1);  // records no positions
        PreviewEndDoc();
        QCOMPARE(scriptCommands().mid(1, 3), QStringList({QStringLiteral("LINE (720,2050)-STEP(10465,0),0,"),
                                                          QStringLiteral("LINE (720,2070)-STEP(10465,50),14,BF"),
                                                          QStringLiteral("LINE (720,2140)-STEP(10465,0),0,")}));
    }

    void bookIndex()
    {
        // Slot 0 of the index lists is always an empty entry. Entries start at slot 1, and count
        // excludes slot 0.
        QCOMPARE(BookIndex.count, 0);
        AddIndexEntry(QStringLiteral("Addresses"), QStringLiteral("2"));
        AddIndexEntry(QStringLiteral(" - A"), QStringLiteral("2"));
        QCOMPARE(BookIndex.count, 2);
        QCOMPARE(BookIndex.topics, QStringList({QString(), QStringLiteral("Addresses"), QStringLiteral(" - A")}));
        QCOMPARE(BookIndex.pages, QStringList({QString(), QStringLiteral("2"), QStringLiteral("2")}));
        // clear() sets the count back to 0 but keeps the empty slot 0, so the topic list still has
        // one element.
        BookIndex.clear();
        QCOMPARE(BookIndex.count, 0);
        QCOMPARE(BookIndex.topics.size(), 1);
    }
};

// QTEST_MAIN supplies main(), which runs every private slot of TestReportKit in turn.
QTEST_MAIN(TestReportKit)
#include "test_reportkit.moc"
