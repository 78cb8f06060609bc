// SPDX-License-Identifier: GPL-3.0-or-later
// The player: page counting, page ranges printed to a real PDF (read back through poppler), colours,
// pictures, text items, the settings carried into a page, and malformed scripts.

#include "Player.h"
#include "PrintDevice.h"
#include "PrintTestSupport.h"
#include "PrintUnits.h"
#include "Prompt.h"
#include "Recorder.h"

#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QtTest>

using namespace Print;

namespace {

// n pages, each with "Page k" at the top.
QStringList pagesScript(int n)
{
    QStringList s{QStringLiteral("FONTNAME = \"Arial\""), QStringLiteral("FONTSIZE = 20"), QStringLiteral("SCALEMODE = 6")};
    for (int k = 1; k <= n; ++k) {
        s << QStringLiteral("LPRINT 20,20, \"Page %1\"").arg(k);
        if (k < n)
            s << QStringLiteral("NEWPAGE");
    }
    s << QStringLiteral("ENDDOC");
    return s;
}

bool near(QColor a, QColor b, int tolerance = 40)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
           && qAbs(a.blue() - b.blue()) <= tolerance;
}

// Pixel of a rendered PDF page at a position in millimetres from the printable area's corner.
QColor pdfPixel(const QImage& page, int dpi, double xmm, double ymm)
{
    const double edge = 6.35;
    return page.pixelColor(int((xmm + edge) / 25.4 * dpi), int((ymm + edge) / 25.4 * dpi));
}

QColor screenPixel(double xmm, double ymm)
{
    const PreviewPlayer& pl = previewPlayer();
    const double px = xmm * pl.ZoomFactor / 25.4 * pl.pageDpi;
    const double py = ymm * pl.ZoomFactor / 25.4 * pl.pageDpi;
    return pl.page.pixelColor(int(px), int(py));
}

} // namespace

class TestPlayer : public QObject {
    Q_OBJECT

private:
    void open(const QStringList& lines)
    {
        writeScript(QStringLiteral("PRINT.TMP"), lines);
        previewPlayer().PlayVariables = QStringList{QString()};
        PreviewReset();
        QString error;
        QVERIFY2(PreviewOpenScript(QStringLiteral("PRINT.TMP"), &error), qPrintable(error));
    }

private slots:
    void init() { resetPrinter(); }

    void pageTotal_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("total");
        QTest::newRow("one page") << QStringList{QStringLiteral("LPRINT 1,1, \"a\""), QStringLiteral("ENDDOC")} << 1;
        QTest::newRow("newpage before enddoc counts an empty page")
            << QStringList{QStringLiteral("LPRINT 1,1, \"a\""), QStringLiteral("NEWPAGE"), QStringLiteral("ENDDOC")} << 2;
        QTest::newRow("comments, blanks and case")
            << QStringList{QStringLiteral("' NEWPAGE"), QString(), QStringLiteral("  newpage  "), QStringLiteral("NewPage"),
                           QStringLiteral("NEWPAGEX"), QStringLiteral("ENDDOC")}
            << 3;
        QTest::newRow("five pages") << pagesScript(5) << 5;
    }

    void pageTotal()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, total);
        ScriptFolder folder;
        open(lines);
        QCOMPARE(previewPlayer().PageTotal, total);
    }

    void printRange_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<int>>("printed");
        QTest::newRow("all") << 1 << 0 << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("2 to 3 ends at page 4's NEWPAGE") << 2 << 3 << QList<int>{2, 3};
        QTest::newRow("last") << 5 << 5 << QList<int>{5};
        QTest::newRow("to beyond the end") << 4 << 99 << QList<int>{4, 5};
        QTest::newRow("to before from means to the end") << 3 << 1 << QList<int>{3, 4, 5};
        QTest::newRow("0 to 0 prints nothing") << 0 << 0 << QList<int>{};
    }

    void printRange()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<int>, printed);
        ScriptFolder folder;
        open(pagesScript(5));
        const QString pdf = folder.file(QStringLiteral("out.pdf"));
        Printer().setPdfOutput(pdf);
        previewPlayer().FromPage = from;
        previewPlayer().ToPage = to;
        const PlayResult result = playScript(TargetPrinter);
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(result.pagesPrinted, printed.size());
        if (printed.isEmpty()) {
            QVERIFY(!QFile::exists(pdf));
            return;
        }
        QCOMPARE(pdfPageCount(pdf), printed.size());
        for (int i = 0; i < printed.size(); ++i)
            QCOMPARE(pdfText(pdf, i + 1).trimmed(), QStringLiteral("Page %1").arg(printed[i]));
        // No temporary file is left beside the PDF.
        QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden).size(), 0);
    }

    // A script far longer than the blocks it is read in: its pages are found wherever their lines fall, a page
    // from the middle prints alone, and a last line without a line end is read too.
    void longScriptPagesFromTheMiddle_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("middle") << 1999 << 2001;
        QTest::newRow("last, its line without an end") << 4000 << 4000;
    }
    void longScriptPagesFromTheMiddle()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        ScriptFolder folder;
        QByteArray script = "FONTNAME = \"Arial\"\r\nFONTSIZE = 20\r\nSCALEMODE = 6\r\n";
        const QByteArray filler = "' " + QByteArray(200, '-') + "\r\n";
        for (int k = 1; k <= 4000; ++k) {
            script += QStringLiteral("LPRINT 20,20, \"Page %1\"\r\n").arg(k).toUtf8() + filler;
            if (k < 4000)
                script += "NEWPAGE\r\n";
        }
        script += "LPRINT 20,40, \"The end\"";
        QVERIFY(script.size() > 3 * 256 * 1024);
        QFile file(QStringLiteral("PRINT.TMP"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(script);
        file.close();
        previewPlayer().PlayVariables = QStringList{QString()};
        PreviewReset();
        QString error;
        QVERIFY2(PreviewOpenScript(QStringLiteral("PRINT.TMP"), &error), qPrintable(error));
        QCOMPARE(previewPlayer().PageTotal, 4000);
        const QString pdf = folder.file(QStringLiteral("long.pdf"));
        Printer().setPdfOutput(pdf);
        previewPlayer().FromPage = from;
        previewPlayer().ToPage = to;
        const PlayResult result = playScript(TargetPrinter);
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(pdfPageCount(pdf), to - from + 1);
        for (int k = from; k <= to; ++k)
            QVERIFY(pdfText(pdf, k - from + 1).contains(QStringLiteral("Page %1").arg(k)));
        QCOMPARE(pdfText(pdf, to - from + 1).contains(QLatin1String("The end")), to == 4000);
        // On the screen too: the page shown is read from where the index found it.
        previewPlayer().CurrentPage = from - 1;
        QVERIFY(playScript(TargetScreen).ok);
        QCOMPARE(previewPlayer().pageLabel, QStringLiteral("Page %1 of 4000").arg(from));
    }

    // Colours of lines and boxes, on paper and on the preview page.
    void colours()
    {
        ScriptFolder folder;
        open({QStringLiteral("SCALEMODE = 6"), QStringLiteral("LINE (10,10)-STEP(30,20),12,BF"),
              QStringLiteral("LINE (50,10)-(80,30),65280,BF"),  // an index beyond 15: black
              QStringLiteral("LINE (90,10)-(120,30),255,B"), QStringLiteral("FORECOLOR = 16711680"),
              QStringLiteral("LINE (10,40)-(120,40),,"), QStringLiteral("LINE (10,50)-(40,70),,BF"),
              QStringLiteral("LINE (50,50)-(80,70),3,X"), QStringLiteral("ENDDOC")});
        const QString pdf = folder.file(QStringLiteral("c.pdf"));
        Printer().setPdfOutput(pdf);
        QVERIFY(playScript(TargetPrinter).ok);
        const int dpi = 100;
        const QImage page = pdfPage(pdf, 1, dpi);
        QVERIFY(!page.isNull());
        QCOMPARE(pdfPixel(page, dpi, 25, 20), QColor(255, 0, 0));  // "BF" 12 is pure red
        QCOMPARE(pdfPixel(page, dpi, 65, 20), QColor(0, 0, 0));
        QCOMPARE(pdfPixel(page, dpi, 105, 20), QColor(255, 255, 255));  // "B" is an outline
        QVERIFY(near(pdfPixel(page, dpi, 90, 20), QColor(255, 0, 0), 120));
        QCOMPARE(pdfPixel(page, dpi, 25, 60), QColor(0, 0, 255));  // empty colour of a "BF": the fore colour
        QCOMPARE(pdfPixel(page, dpi, 65, 60), QColor(255, 255, 255));  // other box texts draw nothing
        bool blue = false;
        for (int dy = -2; dy <= 2; ++dy)
            blue = blue || near(pdfPixel(page, dpi, 60, 40 + dy * 0.25), QColor(0, 0, 255), 120);
        QVERIFY(blue);

        previewPlayer().CurrentPage = 0;
        QVERIFY(playScript(TargetScreen).ok);
        QCOMPARE(screenPixel(25, 20), QColor(255, 0, 0));
        QCOMPARE(screenPixel(105, 20), QColor(255, 255, 255));
        QCOMPARE(screenPixel(25, 60), QColor(0, 0, 255));  // empty colour: the page's fore colour, blue
    }

    // Text items: quoted, bracketed variables (outside the list: nothing), comments, the quote placeholder.
    void textItems()
    {
        ScriptFolder folder;
        open({QStringLiteral("FONTNAME = \"Arial\""), QStringLiteral("SCALEMODE = 6"),
              QStringLiteral("LPRINT 10,10, \"A\" [0];\"B\" [7] [-1] \"C\" ' a comment \"D\""),
              QStringLiteral("LPRINT 10,30, \"say \u00FFhi\u00FF\""), QStringLiteral("ENDDOC")});
        previewPlayer().PlayVariables = {QStringLiteral("x"), QStringLiteral("y")};
        const QString pdf = folder.file(QStringLiteral("t.pdf"));
        Printer().setPdfOutput(pdf);
        const PlayResult r = playScript(TargetPrinter);
        QVERIFY2(r.ok, qPrintable(r.message));
        const QString text = pdfText(pdf, 1);
        QVERIFY2(text.contains(QLatin1String("AxBC")), qPrintable(text));
        QVERIFY(!text.contains(QLatin1String("D")));
        QVERIFY(text.contains(QLatin1String("say \"hi\"")));
    }

    // Alignment on paper: LPRINT's left edge, CPRINT's centre and RPRINT's right edge at x.
    void alignmentOnPaper()
    {
        ScriptFolder folder;
        open({QStringLiteral("FONTNAME = \"Arial\""), QStringLiteral("FONTSIZE = 40"), QStringLiteral("SCALEMODE = 6"),
              QStringLiteral("LPRINT 100,10, \"IIII\""), QStringLiteral("CPRINT 100,40, \"IIII\""),
              QStringLiteral("RPRINT 100,70, \"IIII\""), QStringLiteral("ENDDOC")});
        const QString pdf = folder.file(QStringLiteral("a.pdf"));
        Printer().setPdfOutput(pdf);
        QVERIFY(playScript(TargetPrinter).ok);
        const int dpi = 100;
        const QImage page = pdfPage(pdf, 1, dpi);
        auto inkRange = [&](double ymm) {
            const int y = int((ymm + 6.35) / 25.4 * dpi);
            int first = -1, last = -1;
            for (int x = 0; x < page.width(); ++x)
                if (page.pixelColor(x, y).lightness() < 160) {
                    if (first < 0)
                        first = x;
                    last = x;
                }
            return std::pair<double, double>((first / double(dpi)) * 25.4 - 6.35, (last / double(dpi)) * 25.4 - 6.35);
        };
        const auto left = inkRange(18);
        const auto centre = inkRange(48);
        const auto right = inkRange(78);
        QVERIFY2(left.first >= 100 && left.first < 103, qPrintable(QString::number(left.first)));
        QVERIFY2(qAbs((centre.first + centre.second) / 2 - 100) < 1.5, qPrintable(QString::number(centre.first)));
        QVERIFY2(right.second <= 100 && right.second > 97, qPrintable(QString::number(right.second)));
    }

    void pictures()
    {
        ScriptFolder folder;
        QImage blue(200, 100, QImage::Format_RGB32);
        blue.fill(QColor(0, 0, 255));
        blue.setDotsPerMeterX(3937);  // 100 dpi: 2 by 1 inch at natural size
        blue.setDotsPerMeterY(3937);
        const QString file = folder.file(QStringLiteral("cover [2024] (1).png"));  // brackets in the name
        QVERIFY(blue.save(file));
        open({QStringLiteral("SCALEMODE = 6"), QStringLiteral("PAINTPICTURE [%1](10)<10>40,20,").arg(file),
              QStringLiteral("PAINTPICTURE [%1](100)<10>").arg(file), QStringLiteral("ENDDOC")});
        const QString pdf = folder.file(QStringLiteral("p.pdf"));
        Printer().setPdfOutput(pdf);
        const PlayResult r = playScript(TargetPrinter);
        QVERIFY2(r.ok, qPrintable(r.message));
        const int dpi = 100;
        const QImage page = pdfPage(pdf, 1, dpi);
        QVERIFY(near(pdfPixel(page, dpi, 48, 28), QColor(0, 0, 255)));    // inside 40 x 20 mm
        QVERIFY(near(pdfPixel(page, dpi, 52, 28), QColor(255, 255, 255)));  // outside
        QVERIFY(near(pdfPixel(page, dpi, 145, 30), QColor(0, 0, 255)));   // natural size: 50.8 x 25.4 mm
        QVERIFY(near(pdfPixel(page, dpi, 155, 30), QColor(255, 255, 255)));

        // Without a size on the line the last size given to the recorder is used.
        previewRecorder().LastPictureWidth = 10;
        previewRecorder().LastPictureHeight = 10;
        previewPlayer().CurrentPage = 0;
        QVERIFY(playScript(TargetScreen).ok);
        QVERIFY(near(screenPixel(105, 15), QColor(0, 0, 255)));
        QVERIFY(near(screenPixel(115, 15), QColor(255, 255, 255)));
    }

    // A page shown on its own looks as it does after paging there from the first page: the settings the
    // earlier pages leave carry over.
    void settingsCarryIntoLaterPages()
    {
        ScriptFolder folder;
        open({QStringLiteral("SCALEMODE = 6"), QStringLiteral("FORECOLOR = 255"), QStringLiteral("FONTSIZE = 30"),
              QStringLiteral("LINE (10,10)-(100,10),,"), QStringLiteral("NEWPAGE"), QStringLiteral("LINE (10,10)-(100,10),,"),
              QStringLiteral("LINE (10,20)-STEP(90,20),,BF"), QStringLiteral("NEWPAGE"), QStringLiteral("SCALEMODE = 1"),
              QStringLiteral("LINE (567,567)-STEP(2835,1134),4,BF"), QStringLiteral("ENDDOC")});
        PreviewPlayer& pl = previewPlayer();
        pl.CurrentPage = 1;
        QVERIFY(playScript(TargetScreen).ok);
        const QImage direct = pl.page.copy();
        QCOMPARE(pl.pageLabel, QStringLiteral("Page 2 of 3"));
        QCOMPARE(screenPixel(50, 10), QColor(255, 0, 0));
        QCOMPARE(Printer().state.fontSize, 30.0);  // the font settings reach the printer as well
        pl.CurrentPage = 0;
        QVERIFY(playScript(TargetScreen).ok);
        pl.CurrentPage = 1;
        QVERIFY(playScript(TargetScreen).ok);
        QCOMPARE(pl.page, direct);
        pl.CurrentPage = 2;
        QVERIFY(playScript(TargetScreen).ok);
        QCOMPARE(screenPixel(30, 30), QColor(128, 0, 0));  // twips on page 3: 20 mm from 10 mm
        QCOMPARE(screenPixel(30, 5), QColor(255, 255, 255));
    }

    // "EMAIL" reads the script through: the printer takes the settings, the page shown stays as it is.
    void emailPlayDrawsNothing()
    {
        ScriptFolder folder;
        open({QStringLiteral("SCALEMODE = 6"), QStringLiteral("LINE (10,10)-(100,40),12,BF"), QStringLiteral("NEWPAGE"),
              QStringLiteral("FONTNAME = \"Arial\""), QStringLiteral("FONTSIZE = 22"), QStringLiteral("FORECOLOR = 255"),
              QStringLiteral("LINE (10,10)-(100,40),,BF"), QStringLiteral("ENDDOC")});
        previewPlayer().CurrentPage = 0;
        QVERIFY(playScript(TargetScreen).ok);
        const QImage shown = previewPlayer().page.copy();
        QVERIFY(playScript(TargetEmail).ok);
        QCOMPARE(previewPlayer().page, shown);
        QCOMPARE(Printer().state.fontName, QStringLiteral("Arial"));
        QCOMPARE(Printer().state.fontSize, 22.0);
        QCOMPARE(Printer().state.foreColor, qint64(0));  // FORECOLOR is not one of the settings that always apply
    }

    void fontSizeIsZoomedOnScreen()
    {
        ScriptFolder folder;
        open({QStringLiteral("FONTNAME = \"Arial\""), QStringLiteral("FONTSIZE = 40"), QStringLiteral("SCALEMODE = 1"),
              QStringLiteral("LPRINT 0,0, \"MMMMMMMM\""), QStringLiteral("ENDDOC")});
        QVERIFY(playScript(TargetEmail).ok);
        QCOMPARE(Printer().state.fontSize, 40.0);
        // The text as drawn on the page picture is 40 x ZoomFactor points wide, not 40 points.
        previewPlayer().ZoomFactor = 0.5;
        QVERIFY(playScript(TargetScreen).ok);
        const QImage& page = previewPlayer().page;
        int right = -1;
        for (int y = 0; y < std::min(page.height(), 200); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (page.pixelColor(x, y).lightness() < 128)
                    right = std::max(right, x);
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(20);
        const double expected = QFontMetricsF(font, &page).horizontalAdvance(QStringLiteral("MMMMMMMM"));
        QVERIFY2(std::abs(right - expected) < expected * 0.08,
                 qPrintable(QStringLiteral("ink ends at %1, expected about %2").arg(right).arg(expected)));
    }

    void malformedLines_data()
    {
        QTest::addColumn<QString>("bad");
        QTest::newRow("text without y") << QStringLiteral("LPRINT 10");
        QTest::newRow("unclosed text") << QStringLiteral("CPRINT 10,20, \"abc");
        QTest::newRow("unquoted text") << QStringLiteral("RPRINT 10,20, abc");
        QTest::newRow("unclosed variable") << QStringLiteral("LPRINT 10,20, [0");
        QTest::newRow("truncated line") << QStringLiteral("LINE (10,20)-(30");
        QTest::newRow("picture without brackets") << QStringLiteral("PAINTPICTURE cover.jpg");
        QTest::newRow("unknown picture file") << QStringLiteral("PAINTPICTURE [no-such-picture.png](1)<2>");
        QTest::newRow("setting without value") << QStringLiteral("FONTSIZE =");
        QTest::newRow("font name without quotes") << QStringLiteral("FONTNAME = Arial");
    }

    // A bad line stops the play with a message naming the line; the other pages still show.
    void malformedLines()
    {
        QFETCH(QString, bad);
        ScriptFolder folder;
        ScriptedPrompt prompt;
        open({QStringLiteral("LPRINT 10,20, \"fine\""), QStringLiteral("NEWPAGE"), QStringLiteral("' comment"), bad,
              QStringLiteral("LPRINT 10,40, \"after\""), QStringLiteral("ENDDOC")});
        PreviewPlayer& pl = previewPlayer();
        pl.CurrentPage = 1;
        QVERIFY(!PreviewPlay(TargetScreen));
        QCOMPARE(prompt.questions().size(), 1);
        QVERIFY2(prompt.questions().at(0).text.contains(QLatin1String("line 4")), qPrintable(prompt.questions().at(0).text));
        pl.CurrentPage = 0;
        QVERIFY(PreviewPlay(TargetScreen));
        QCOMPARE(pl.pageLabel, QStringLiteral("Page 1 of 2"));

        // On the printer the job is abandoned: no half-written PDF.
        const QString pdf = folder.file(QStringLiteral("bad.pdf"));
        Printer().setPdfOutput(pdf);
        const PlayResult r = playScript(TargetPrinter);
        QVERIFY(!r.ok);
        QVERIFY(r.message.contains(QLatin1String("line 4")));
        QVERIFY(!QFile::exists(pdf));
    }

    void unreadableScriptShowsNothing()
    {
        ScriptFolder folder;
        ScriptedPrompt prompt;
        bool windowShown = false;
        previewPlayer().showWindow = [&] { windowShown = true; };
        PreviewShow(folder.file(QStringLiteral("missing.TMP")), {QString()}, TargetScreen);
        QVERIFY(!windowShown);
        QCOMPARE(prompt.questions().size(), 1);
        QVERIFY(prompt.questions().at(0).text.contains(QLatin1String("missing.TMP")));
    }

    // A text that comes back is drawn from the glyphs kept from its first layout: the third time (kept glyphs)
    // must land exactly where the first (drawn as text) and the second (laid out then) did, every word in the
    // same box, in the fore colour; texts that are not kept (right to left, underlined) draw the same as well.
    void textsThatComeBack_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("text");
        QTest::newRow("kerning pairs") << "LPRINT" << "" << "AVATAR Tower Wavy, yard";
        QTest::newRow("blanks at the end") << "LPRINT" << "" << "Phone (H):  ";
        QTest::newRow("centred, bold") << "CPRINT" << "FONTBOLD = TRUE" << "Ostrel - Addresses";
        QTest::newRow("right-aligned") << "RPRINT" << "" << "Page 12";
        QTest::newRow("cut with an ellipsis") << "LPRINT" << "" << QStringLiteral("Spare key with the neigh\u2026");
        QTest::newRow("accents") << "CPRINT" << "FONTSIZE = 9" << QStringLiteral("Zo\u00eb M\u00fcller, \u00c5lesund");
        QTest::newRow("right to left") << "LPRINT" << "" << QStringLiteral("\u05e9\u05dc\u05d5\u05dd Shalom");
        QTest::newRow("underlined") << "RPRINT" << "FONTUNDERLINE = TRUE" << "Underlined text";
    }
    void textsThatComeBack()
    {
        QFETCH(QString, command);
        QFETCH(QString, settings);
        QFETCH(QString, text);
        ScriptFolder folder;
        QStringList lines{QStringLiteral("FONTNAME = \"Arial\""), QStringLiteral("FONTSIZE = 14"),
                          QStringLiteral("SCALEMODE = 6"), QStringLiteral("FORECOLOR = 255")};
        for (int page = 1; page <= 3; ++page) {
            // A setting between the texts, as the booklet writes before every label.
            lines << (settings.isEmpty() ? QStringLiteral("FONTSIZE = 14") : settings)
                  << QStringLiteral("%1 100,30, \"%2\"").arg(command, text);
            if (page < 3)
                lines << QStringLiteral("NEWPAGE");
        }
        lines << QStringLiteral("ENDDOC");
        open(lines);
        const QString pdf = folder.file(QStringLiteral("again.pdf"));
        Printer().setPdfOutput(pdf);
        QVERIFY(playScript(TargetPrinter).ok);
        QList<PdfWord> pages[3];
        for (const PdfWord& w : pdfWords(pdf))
            pages[w.page - 1].append(w);
        QVERIFY(!pages[0].isEmpty());
        for (int page = 1; page < 3; ++page) {
            QCOMPARE(pages[page].size(), pages[0].size());
            for (qsizetype i = 0; i < pages[0].size(); ++i) {
                QCOMPARE(pages[page][i].text, pages[0][i].text);
                QCOMPARE(pages[page][i].box, pages[0][i].box);
            }
        }
        const int dpi = 50;
        const QImage last = pdfPage(pdf, 3, dpi);
        bool red = false;
        for (int y = 0; y < last.height() && !red; ++y)
            for (int x = 0; x < last.width() && !red; ++x)
                red = near(last.pixelColor(x, y), QColor(255, 0, 0), 90);
        QVERIFY(red);
    }

    // A recorded document, played to PDF: the fonts the script names are the metric twins.
    void recordedDocumentPrints()
    {
        ScriptFolder folder;
        const QString pdf = folder.file(QStringLiteral("doc.pdf"));
        Printer().setPdfOutput(pdf);
        PreviewFontName(QStringLiteral("Arial"));
        PreviewFontSize(12);
        PreviewScaleMode(1);
        PreviewCurrentY(720);
        PreviewAlignPrint(5000, QStringLiteral("C"), QStringLiteral("Ostrel - Bank Cards"), true);
        PreviewFontName(QStringLiteral("Times New Roman"));
        PreviewWrapPrint(QStringLiteral("L"), 720, 30, QStringLiteral("A longer note that the recorder wraps into lines of thirty characters."));
        PreviewNewPage();
        PreviewAlignPrint(720, QStringLiteral("L"), QStringLiteral("Second page"), true);
        PreviewEndDoc();  // destination never set: printed at once
        QCOMPARE(pdfPageCount(pdf), 2);
        const QString page1 = pdfText(pdf, 1);
        QVERIFY(page1.contains(QLatin1String("Ostrel - Bank Cards")));
        QVERIFY(page1.contains(QLatin1String("A longer note that the")));
        QVERIFY(pdfText(pdf, 2).contains(QLatin1String("Second page")));
        QProcess fonts;
        fonts.start(QStringLiteral("pdffonts"), {pdf});
        fonts.waitForFinished();
        const QString list = QString::fromUtf8(fonts.readAllStandardOutput());
        QVERIFY2(list.contains(QLatin1String("LiberationSans")) && list.contains(QLatin1String("LiberationSerif")),
                 qPrintable(list));
        QVERIFY(QFile::exists(QStringLiteral("PRINT.TMP")));  // stays until the preview's Exit
    }
};

QTEST_MAIN(TestPlayer)
#include "test_player.moc"
