// SPDX-License-Identifier: GPL-3.0-or-later
// The preview window: page label, the move buttons and the page box, scroll bars, keys, the e-mail
// button, the page range dialog, printing from the window and closing it.

#include "Player.h"
#include "PreviewWindow.h"
#include "PrintDevice.h"
#include "PrintTestSupport.h"
#include "PrintUnits.h"
#include "Prompt.h"
#include "Recorder.h"
#include "Settings.h"
#include "TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace Print;

namespace {

// Builds a preview script of n pages in the same orientation. Each page has a heading, a thin
// rule, a filled bar in colour 14, twenty name and phone lines and a page number. For example,
// pages(2) gives 4 header lines, 46 lines per page, one NEWPAGE and ENDDOC: 98 lines in all.
QStringList pages(int n, int orientation = 1)
{
    // The orientation value is passed on as it is; scrollBars uses 1 for portrait and 2 for
    // landscape.
    QStringList s{QStringLiteral("ORIENTATION = %1").arg(orientation), QStringLiteral("FONTNAME = \"Arial\""),
                  QStringLiteral("FONTSIZE = 16"), QStringLiteral("SCALEMODE = 6")};
    for (int k = 1; k <= n; ++k) {
        // The heading text "Ostrel - Page k" is what the printing test later searches for in the
        // PDF. The bar from (10,28) to 180 wide and 4 high is the yellow area whose pixel is
        // checked there.
        s << QStringLiteral("CPRINT 100,15, \"Ostrel - Page %1\"").arg(k) << QStringLiteral("LINE (10,25)-STEP(180,0),0,")
          << QStringLiteral("LINE (10,28)-STEP(180,4),14,BF") << QStringLiteral("FONTSIZE = 10");
        // Rows start at y 40 and go down 6 units each, so the last of the 20 sits at y 154. The
        // phone number pads the row to two digits, so row 19 prints "Phone: 555-0119" on every
        // page.
        for (int line = 0; line < 20; ++line)
            s << QStringLiteral("LPRINT 15,%1, \"Name %2-%3\"").arg(40 + line * 6).arg(k).arg(line)
              << QStringLiteral("LPRINT 70,%1, \"Phone: 555-01%2\"").arg(40 + line * 6).arg(line, 2, 10, QLatin1Char('0'));
        // Font size goes back to 16 so that each page starts in the same state as the first.
        s << QStringLiteral("CPRINT 100,270, \" %1\"").arg(k) << QStringLiteral("FONTSIZE = 16");
        // NEWPAGE only goes between pages, so n pages are produced and not n plus an empty one.
        if (k < n)
            s << QStringLiteral("NEWPAGE");
    }
    s << QStringLiteral("ENDDOC");
    return s;
}

// With OSTREL_TEST_SNAPSHOTS set to a folder, the windows are saved there as PNG files to look at.
void snapshot(QWidget* widget, const QString& name)
{
    // With the variable unset or empty, nothing is written and the test runs the same.
    const QString folder = qEnvironmentVariable("OSTREL_TEST_SNAPSHOTS");
    if (!folder.isEmpty())
        widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

// Each test opens a script with open() and then builds a window. The init slot restores the shared
// preview state before every test and every data row.
class TestPreview : public QObject {
    Q_OBJECT

private:
    // Writes the lines as PRINT.TMP, resets the player, opens the script and renders page 0 to the
    // screen. Resetting comes before opening, and CurrentPage is set before PreviewPlay so that
    // the first page is the one rendered.
    void open(const QStringList& lines)
    {
        writeScript(QStringLiteral("PRINT.TMP"), lines);
        // The player is given one empty variable value.
        previewPlayer().PlayVariables = QStringList{QString()};
        PreviewReset();
        QVERIFY(PreviewOpenScript(QStringLiteral("PRINT.TMP"), nullptr));
        previewPlayer().CurrentPage = 0;
        QVERIFY(PreviewPlay(TargetScreen));
    }

private slots:
    // Runs before each test function and each data row, so state left by one row, such as a page
    // range or a mail hook, never reaches the next.
    void init()
    {
        installPreviewWindow();
        resetPrinter();
        // An empty mail server setting is the default, so the e-mail button starts hidden unless a
        // test sets a server.
        mailServerSetting = [] { return QString(); };
        PreviewEmailWindow = nullptr;
    }

    // Modes 0 to 3 are the indexes of CMD_Move: first, previous, next, last. Mode 4 types into the
    // page box. Expected pages are 0-based, and the typed box text is 1-based.
    void navigation_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("expected");
        QTest::newRow("first") << 3 << 0 << QString() << 0;
        QTest::newRow("previous") << 3 << 1 << QString() << 2;
        QTest::newRow("previous stays on the first") << 0 << 1 << QString() << 0;
        QTest::newRow("next") << 1 << 2 << QString() << 2;
        QTest::newRow("next stays on the last") << 4 << 2 << QString() << 4;
        QTest::newRow("last") << 0 << 3 << QString() << 4;
        // Page box "3" is index 2. "2.6" rounds to page 3, so it also lands on index 2.
        QTest::newRow("box 3") << 0 << 4 << QStringLiteral("3") << 2;
        QTest::newRow("box 0 shows page 1") << 2 << 4 << QStringLiteral("0") << 0;
        QTest::newRow("empty box shows page 1") << 2 << 4 << QString() << 0;
        QTest::newRow("not a number shows page 1") << 2 << 4 << QStringLiteral("abc") << 0;
        QTest::newRow("beyond the last shows the last") << 0 << 4 << QStringLiteral("99") << 4;
        QTest::newRow("rounded") << 0 << 4 << QStringLiteral("2.6") << 2;
    }

    void navigation()
    {
        QFETCH(int, start);
        QFETCH(int, mode);
        QFETCH(QString, box);
        QFETCH(int, expected);
        ScriptFolder folder;
        open(pages(5));
        PreviewWindow window;
        window.show();
        previewPlayer().CurrentPage = start;
        if (mode == 4) {
            // Blocking the box's signals keeps setText from moving the page itself, so only
            // PreviewGoToPage(4) reads the text.
            const QSignalBlocker block(window.txtPage);
            window.txtPage->setText(box);
            window.PreviewGoToPage(4);
        } else {
            window.CMD_Move[mode]->click();
        }
        QCOMPARE(previewPlayer().CurrentPage, expected);
        // The label is 1-based. For example, start 3 with "previous" gives index 2 and "Page 3 of
        // 5".
        QCOMPARE(window.LBL_Page->text(), QStringLiteral("Page %1 of 5").arg(expected + 1));
    }

    // The page box shows the page being shown, however it was reached.
    void pageBoxFollows()
    {
        ScriptFolder folder;
        open(pages(5));
        PreviewWindow window;
        window.show();
        QCOMPARE(window.txtPage->text(), QStringLiteral("1"));
        // CMD_Move[3] is the last-page button, so the box shows 5. Previous then shows 4.
        window.CMD_Move[3]->click();
        QCOMPARE(window.txtPage->text(), QStringLiteral("5"));
        window.CMD_Move[1]->click();
        QCOMPARE(window.txtPage->text(), QStringLiteral("4"));
        QCOMPARE(window.LBL_Page->text(), QStringLiteral("Page 4 of 5"));
    }

    // The zoom list's 100 % is the page's own zoom and 50 % half of it; "Whole page" puts all of the page in
    // the view; the choice is there again at the next opening.
    void zoomKeptBetweenOpenings()
    {
        TestHome home;
        ScriptFolder folder;
        open(pages(3));
        // The full size is taken at the zoom open() used, before any window changes it, so it can
        // serve as the 100 % size.
        const QSize full = previewPlayer().page.size();
        {
            PreviewWindow window;
            window.show();
            QCOMPARE(window.cboZoom->currentText(), QStringLiteral("100 %"));
            QCOMPARE(previewPlayer().page.size(), full);
            window.cboZoom->setCurrentIndex(window.cboZoom->findText(QStringLiteral("50 %")));
            // Half of the width is allowed one pixel of rounding.
            QVERIFY(std::abs(previewPlayer().page.width() - full.width() / 2) <= 1);
            QCOMPARE(window.Page->size(), previewPlayer().page.size());
            window.cboZoom->setCurrentIndex(window.cboZoom->findText(QStringLiteral("Whole page")));
            QVERIFY(window.Page->width() <= window.Frame->width() && window.Page->height() <= window.Frame->height());
            // Checks that "Whole page" fills more than half of the frame's height and does not
            // merely shrink the page.
            QVERIFY(window.Page->height() > window.Frame->height() / 2);
            window.PreviewClose();
        }
        // The zoom is read after the block ends, so it is the value stored when the window closed.
        QCOMPARE(readSetting(QStringLiteral("PreviewZoom")), QStringLiteral("WholePage"));
        // The script is opened again because a new window needs a played page.
        open(pages(3));
        PreviewWindow again;
        again.show();
        QCOMPARE(again.cboZoom->currentText(), QStringLiteral("Whole page"));
        QVERIFY(again.Page->width() <= again.Frame->width() && again.Page->height() <= again.Frame->height());
        // The zoom list has a name and is reached from its label.
        QCOMPARE(again.cboZoom->accessibleName(), QStringLiteral("Zoom"));
    }

    // The desktop's zoom and close keys, with the focus anywhere in the window.
    void standardKeys()
    {
        TestHome home;
        ScriptFolder folder;
        open(pages(2));
        PreviewWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.cboZoom->setCurrentIndex(window.cboZoom->findText(QStringLiteral("100 %")));
        QWidget* focus = window.txtPage;
        focus->setFocus();
        QTest::keySequence(focus, QKeySequence::ZoomIn);
        // One ZoomIn step from 100 % gives 125 %. Three ZoomOut steps from there reach 50 %, so
        // exactly one list entry lies between 100 % and 50 %.
        QCOMPARE(window.cboZoom->currentText(), QStringLiteral("125 %"));
        QTest::keySequence(focus, QKeySequence::ZoomOut);
        QTest::keySequence(focus, QKeySequence::ZoomOut);
        QTest::keySequence(focus, QKeySequence::ZoomOut);
        QCOMPARE(window.cboZoom->currentText(), QStringLiteral("50 %"));
        QTest::keySequence(focus, QKeySequence::ZoomOut);
        // Below 50 % the next step out is "Whole page", and one step in from there returns to 100
        // %.
        QCOMPARE(window.cboZoom->currentText(), QStringLiteral("Whole page"));
        QTest::keySequence(focus, QKeySequence::ZoomIn);
        QCOMPARE(window.cboZoom->currentText(), QStringLiteral("100 %"));
        // The buttons keep their own access keys.
        QCOMPARE(window.cmdPrint->shortcut(), QKeySequence(QStringLiteral("Alt+P")));
        QTest::keySequence(focus, QKeySequence::Close);
        // QTRY polls because the window may hide only after the key's events have been handled.
        QTRY_VERIFY(!window.isVisible());
    }

    void typingInThePageBoxGoesThere()
    {
        ScriptFolder folder;
        open(pages(5));
        PreviewWindow window;
        window.show();
        // Selecting first makes the typed "4" replace the "1" the box shows. Typing alone moves to
        // index 3.
        window.txtPage->selectAll();  // the box shows the page shown: the typed number replaces it
        QTest::keyClicks(window.txtPage, QStringLiteral("4"));
        QCOMPARE(previewPlayer().CurrentPage, 3);
        QCOMPARE(window.LBL_Page->text(), QStringLiteral("Page 4 of 5"));
    }

    void onePageDocument()
    {
        ScriptFolder folder;
        open(pages(1));
        PreviewWindow window;
        window.show();
        // With one page, next and previous both stay on index 0.
        window.CMD_Move[2]->click();
        window.CMD_Move[1]->click();
        QCOMPARE(previewPlayer().CurrentPage, 0);
        QCOMPARE(window.LBL_Page->text(), QStringLiteral("Page 1 of 1"));
    }

    void scrollBars_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("horizontal");
        QTest::newRow("portrait: vertical only") << 1 << false;
        QTest::newRow("landscape: both") << 2 << true;
    }

    void scrollBars()
    {
        QFETCH(int, orientation);
        QFETCH(bool, horizontal);
        ScriptFolder folder;
        open(pages(2, orientation));
        PreviewWindow window;
        window.show();
        window.PreviewLayoutPage();
        QVERIFY(window.VScroll1->isVisible());
        QCOMPARE(window.HScroll1->isVisible(), horizontal);
        QVERIFY(window.Page->isVisible());
        QCOMPARE(window.Page->size(), previewPlayer().page.size());
        // The scroll range is the page height that does not fit in the frame. A page step is one
        // frame height.
        QCOMPARE(window.VScroll1->maximum(), window.Page->height() - window.Frame->height());
        QCOMPARE(window.VScroll1->pageStep(), window.Frame->height());
        // The single step is a sixtieth of the page height, so a page 1200 pixels high steps by
        // 20.
        QCOMPARE(window.VScroll1->singleStep(), qRound(window.Page->height() / 60.0));
        window.VScroll1->setValue(40);
        // The scroll value moves the page up by the same number of pixels.
        QCOMPARE(window.Page->y(), -40);
        window.CMD_Move[2]->click();  // a new page goes back to the top
        QCOMPARE(window.Page->pos(), QPoint(0, 0));
        snapshot(&window, QStringLiteral("preview_%1").arg(orientation));
    }

    // PageDown pressed on a button scrolls the page and hands the focus to the vertical bar. The
    // bar then answers Up by one single step.
    void pageDownFromAButtonScrolls()
    {
        ScriptFolder folder;
        open(pages(2));
        PreviewWindow window;
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.cmdPrint->setFocus();
        QTest::keyClick(window.cmdPrint, Qt::Key_PageDown);
        // A short page cannot scroll a full page step, so the expected move is capped at the bar's
        // maximum.
        const int down = qMin(window.VScroll1->pageStep(), window.VScroll1->maximum());
        QVERIFY(down > 0);
        QCOMPARE(window.VScroll1->value(), down);
        QVERIFY(window.VScroll1->hasFocus());
        QTest::keyClick(window.VScroll1, Qt::Key_Up);
        QCOMPARE(window.VScroll1->value(), down - window.VScroll1->singleStep());
        QCOMPARE(window.Page->y(), -window.VScroll1->value());
    }

    void emailButtonNeedsAMailServer()
    {
        ScriptFolder folder;
        open(pages(1));
        {
            PreviewWindow window;
            window.show();
            QVERIFY(!window.cmdEmail->isVisible());
        }
        // A server name padded with spaces still counts as set and shows the button.
        mailServerSetting = [] { return QStringLiteral(" mail.example.org "); };
        PreviewWindow window;
        window.show();
        QVERIFY(window.cmdEmail->isVisible());
        QWidget* handedTo = nullptr;
        // The hook records which widget the e-mail window is opened for. The test expects the
        // preview itself.
        PreviewEmailWindow = [&](QWidget* preview) { handedTo = preview; };
        window.cmdEmail->click();
        QCOMPARE(handedTo, &window);
    }

    // Cancel expects both pages at 0, the values the dialog found. Those same values are shown as
    // 1 to 4.
    void pagesDialog_data()
    {
        QTest::addColumn<bool>("all");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("fromPage");
        QTest::addColumn<int>("toPage");
        QTest::newRow("OK with All") << true << QString() << QString() << true << 1 << 4;
        QTest::newRow("OK with a range") << false << QStringLiteral("2") << QStringLiteral("3") << true << 2 << 3;
        QTest::newRow("Cancel") << false << QStringLiteral("2") << QStringLiteral("3") << false << 0 << 0;
    }

    void pagesDialog()
    {
        QFETCH(bool, all);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, ok);
        QFETCH(int, fromPage);
        QFETCH(int, toPage);
        ScriptFolder folder;
        open(pages(4));
        PreviewPagesDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Set Pages"));
        QVERIFY(dialog.optAll->isChecked());
        QCOMPARE(dialog.TXT_From->text(), QStringLiteral("1"));
        QCOMPARE(dialog.TXT_To->text(), QStringLiteral("4"));  // ToPage 0 shows as the last page
        if (!all) {
            dialog.optFrom->setChecked(true);
            dialog.TXT_From->setText(from);
            dialog.TXT_To->setText(to);
        }
        (ok ? dialog.cmdOK : dialog.cmdCancel)->click();
        QCOMPARE(previewPlayer().FromPage, fromPage);
        QCOMPARE(previewPlayer().ToPage, toPage);
    }

    // Focusing the To box picks the range option, colours the box with palette colour 11 and
    // selects its text.
    void pagesBoxFocus()
    {
        ScriptFolder folder;
        open(pages(4));
        PreviewPagesDialog dialog;
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.TXT_To->setFocus();
        snapshot(&dialog, QStringLiteral("preview_pages"));
        QVERIFY(dialog.optFrom->isChecked());
        QCOMPARE(dialog.TXT_To->palette().color(QPalette::Base), PaletteColour(11));
        QCOMPARE(dialog.TXT_To->selectedText(), QStringLiteral("4"));
        QTest::keyClicks(dialog.TXT_To, QStringLiteral("9"));
        dialog.TXT_From->setFocus();
        // Typing 9 replaces the selected 4. Leaving the box clamps 9 to the last page, 4, and
        // restores colour 15.
        QCOMPARE(dialog.TXT_To->text(), QStringLiteral("4"));  // beyond the last page: the last page
        QCOMPARE(dialog.TXT_To->palette().color(QPalette::Base), PaletteColour(15));
    }

    // Print and Pages print to the PDF file the print dialog names; a cancelled range prints nothing.
    void printingFromTheWindow()
    {
        ScriptFolder folder;
        open(pages(4));
        // Counts how often the PDF file is asked for. Zero means nothing went to print.
        int asked = 0;
        const QString pdf = folder.file(QStringLiteral("booklet.pdf"));
        Printer().pdfFileChooser = [&] {
            ++asked;
            return pdf;
        };
        PreviewWindow window;
        window.show();
        // Escape in the range dialog is a Cancel: nothing is printed.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<PreviewPagesDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        window.cmdSetup->click();
        QCOMPARE(asked, 0);
        QVERIFY(!QFile::exists(pdf));
        // FromPage 1 with ToPage 0 is the whole document, so Print gives all 4 pages.
        previewPlayer().FromPage = 1;
        previewPlayer().ToPage = 0;

        window.cmdPrint->click();
        QCOMPARE(asked, 1);
        QCOMPARE(pdfPageCount(pdf), 4);
        // pdfText is 1-based here: page 3 holds "Ostrel - Page 3", and row 19 of each page holds
        // the phone 555-0119.
        QVERIFY(pdfText(pdf, 3).contains(QLatin1String("Ostrel - Page 3")));
        QVERIFY(pdfText(pdf, 3).contains(QLatin1String("Phone: 555-0119")));
        const QImage page = pdfPage(pdf, 1, 50);
        // The millimetre point is divided by 25.4 and multiplied by 50, giving x = int(209.35) =
        // 209 and y = int(71.56) = 71 on page 1 rendered at 50. The point (100,30) lies inside the
        // filled bar in colour 14, which is expected to be yellow.
        QCOMPARE(page.pixelColor(int((100 + 6.35) / 25.4 * 50), int((30 + 6.35) / 25.4 * 50)), QColor(255, 255, 0));

        // A range chosen in the dialog, then printed again with Print.
        QFile::remove(pdf);
        // Range 2 to 3 gives a two-page PDF, and its first page is document page 2.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<PreviewPagesDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->optFrom->setChecked(true);
            dialog->TXT_From->setText(QStringLiteral("2"));
            dialog->TXT_To->setText(QStringLiteral("3"));
            dialog->cmdOK->click();
        });
        window.cmdSetup->click();
        QCOMPARE(pdfPageCount(pdf), 2);
        QVERIFY(pdfText(pdf, 1).contains(QLatin1String("Ostrel - Page 2")));

        QFile::remove(pdf);
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<PreviewPagesDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->cmdCancel->click();
        });
        // Cancel must not ask for a file, so the count starts again at zero.
        asked = 0;
        window.cmdSetup->click();
        QCOMPARE(asked, 0);
        QVERIFY(!QFile::exists(pdf));
        // The chooser is cleared so that later tests do not print to this folder.
        Printer().pdfFileChooser = nullptr;
    }

    // The whole road: the recorder's PreviewEndDoc shows the modal window; Exit deletes the script, and
    // the next document gets a fresh window.
    void endDocShowsThePreviewAndExitDeletesTheScript()
    {
        // Each round records a two-page document through the recorder calls. It shows the modal
        // window with PreviewEndDoc, leaves it one of four ways, and checks that the script file
        // is gone.
        ScriptFolder folder;
        // Exit twice, then the window's close box and Escape: each way deletes the script.
        for (int round = 0; round < 4; ++round) {
            PreviewDestination(QStringLiteral("SCREEN"));
            PreviewFontName(QStringLiteral("Arial"));
            PreviewFontSize(14);
            PreviewScaleMode(6);
            PreviewCurrentY(10);
            PreviewAlignPrint(100, QStringLiteral("C"), QStringLiteral("Ostrel - Round %1").arg(round), true);
            PreviewLine(10, 20, QStringLiteral("STEP"), 180, 5, qint64(9), QStringLiteral("BF"));
            PreviewNewPage();
            PreviewAlignPrint(10, QStringLiteral("L"), QStringLiteral("second"), true);
            // seen and label are filled by the timer while the modal window is open, because
            // PreviewEndDoc returns only after it closes.
            PreviewWindow* seen = nullptr;
            QString label;
            QTimer::singleShot(0, [&] {
                seen = qobject_cast<PreviewWindow*>(QApplication::activeModalWidget());
                QVERIFY(seen);
                label = seen->LBL_Page->text();
                QVERIFY(QFile::exists(QStringLiteral("PRINT.TMP")));
                snapshot(seen, QStringLiteral("preview_window"));
                // Rounds 0 and 1 use Exit, round 2 the close box and round 3 Escape.
                if (round < 2)
                    seen->cmdExit->click();
                else if (round == 2)
                    seen->close();
                else
                    QTest::keyClick(seen, Qt::Key_Escape);
            });
            // Blocks until the preview window is left. Afterwards recording has stopped and the
            // player's script is closed.
            PreviewEndDoc();
            QVERIFY(seen);
            QCOMPARE(label, QStringLiteral("Page 1 of 2"));
            QVERIFY(!QFile::exists(QStringLiteral("PRINT.TMP")));
            QVERIFY(!previewRecorder().recording());
            QVERIFY(!previewPlayer().script.isOpen());
        }
    }
};

// QTEST_MAIN creates the application and runs each private slot. The moc include is needed because
// the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(TestPreview)
#include "test_preview.moc"
