// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator window: its buttons drive the calculator, the converter's lists and key filter, the
// colour and picture kept in the settings, and closing by a click on the background.

#include "CalculatorWindow.h"
#include "Globals.h"
#include "Prompt.h"
#include "Settings.h"
#include "TestSupport.h"
#include "ToolWindowKit.h"
#include "Units.h"

#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Returns the first item whose whole text equals `text`, or nullptr when no item has that text.
QListWidgetItem* item(QListWidget* list, const QString& text)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

class TestCalculatorWindow : public QObject {
    Q_OBJECT

private slots:
    // 7 + 5 = 12 is entered with the mouse and 8 / 0 with the keyboard, so both input paths reach
    // the same calculator.
    void buttonsDriveTheDisplay()
    {
        TestHome home;
        ScriptedPrompt prompt;
        CalculatorWindow w;
        w.show();
        // A fresh readout shows "0." with a trailing point, while the sum below reads "12" without
        // one.
        QCOMPARE(w.Readout->text(), QStringLiteral("0."));
        QTest::mouseClick(w.Number[7], Qt::LeftButton);
        QTest::mouseClick(w.Operator[1], Qt::LeftButton); // "+"
        QTest::mouseClick(w.Number[5], Qt::LeftButton);
        QTest::mouseClick(w.Operator[4], Qt::LeftButton); // "="
        QCOMPARE(w.Readout->text(), QStringLiteral("12"));
        // Division by zero from the keyboard: the message, and the display keeps 8.
        QTest::mouseClick(w.cmdC, Qt::LeftButton);
        // The keys go to the window itself, not to a button, so the window's own key handling
        // turns "8/0=" into presses.
        QTest::keyClicks(&w, QStringLiteral("8/0="));
        // QTRY_COMPARE re-checks while events run, so the comparison waits for the display to
        // settle on 8.
        QTRY_COMPARE(w.Readout->text(), QStringLiteral("8"));
        // The scripted prompt records every question it is asked, so exactly one message means the
        // whole key sequence raised one complaint only.
        QCOMPARE(prompt.questions().size(), 1);
        QCOMPARE(prompt.questions().first().text, QStringLiteral("Can't divide by zero"));
        // The divide button's caption "/" and its accessible name "Divide" differ, so a screen
        // reader hears a word rather than a symbol.
        QCOMPARE(w.Operator[0]->accessibleName(), QStringLiteral("Divide"));
        QCOMPARE(w.Operator[0]->text(), QStringLiteral("/"));
    }

    void converter()
    {
        TestHome home;
        CalculatorWindow w;
        w.show();
        // The From list starts with 17 units and Celsius selected, and the To list then offers
        // only one unit.
        QCOMPARE(w.lstFrom->count(), 17);
        QCOMPARE(w.lstFrom->currentItem()->text(), QStringLiteral("Celsius"));
        QCOMPARE(w.lstTo->count(), 1);
        // Clearing the calculator three times leaves the converter's unit lists as they were.
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(w.cmdC, Qt::LeftButton);
        QCOMPARE(w.lstFrom->count(), 17);

        w.lstFrom->setCurrentItem(item(w.lstFrom, QStringLiteral("Centimetres")));
        // Picking Centimetres refills the To list with the 5 units it converts to.
        QCOMPARE(w.lstTo->count(), 5);
        w.lstTo->setCurrentItem(item(w.lstTo, QStringLiteral("Feet")));
        w.txtConvert->setFocus();
        // The key filter drops the letter, the minus and the comma, so only "100" is typed: 100 cm
        // / 30.48 = 3.2808 ft, shown as 3.28.
        QTest::keyClicks(w.txtConvert, QStringLiteral("1a0-0,"));
        QCOMPARE(w.txtConvert->text(), QStringLiteral("100"));
        QCOMPARE(w.lblResult->text(), QStringLiteral("3.28"));
        // Backspace leaves "10", and 10 / 30.48 = 0.328 shows as 0.33, so the result follows every
        // edit.
        QTest::keyClick(w.txtConvert, Qt::Key_Backspace);
        QCOMPARE(w.lblResult->text(), QStringLiteral("0.33"));
        QCOMPARE(w.txtConvert->accessibleName(), QStringLiteral("Convert What ?"));

        // A temperature takes a leading minus; 0 degrees is a temperature too.
        w.lstFrom->setCurrentItem(item(w.lstFrom, QStringLiteral("Celsius")));
        w.lstTo->setCurrentItem(item(w.lstTo, QStringLiteral("Farenheight")));
        w.txtConvert->clear();
        // The first minus is kept and the second is dropped, giving "-10": -10 × 9 / 5 + 32 = 14.
        QTest::keyClicks(w.txtConvert, QStringLiteral("-1-0"));
        QCOMPARE(w.txtConvert->text(), QStringLiteral("-10"));
        QCOMPARE(w.lblResult->text(), QStringLiteral("14"));
        // setText with no key presses still updates the result, and 0 °C gives 32 rather than an
        // empty result.
        w.txtConvert->setText(QStringLiteral("0"));
        QCOMPARE(w.lblResult->text(), QStringLiteral("32"));
    }

    // What the user reads reaches a screen reader: the readout's and the result's accessible name is
    // the number shown, after every change.
    void valuesReachAssistiveTechnology()
    {
        TestHome home;
        CalculatorWindow w;
        w.show();
        // Gives "(no interface)" when the widget has no accessible interface, so a failed
        // comparison says why.
        auto name = [](QWidget* widget) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
            return a ? a->text(QAccessible::Name) : QStringLiteral("(no interface)");
        };
        QCOMPARE(name(w.Readout), QStringLiteral("0."));
        // Typing 4 then 2 replaces the initial "0." and does not append to it.
        QTest::mouseClick(w.Number[4], Qt::LeftButton);
        QTest::mouseClick(w.Number[2], Qt::LeftButton);
        QCOMPARE(name(w.Readout), QStringLiteral("42"));
        w.lstFrom->setCurrentItem(item(w.lstFrom, QStringLiteral("Feet")));
        w.lstTo->setCurrentItem(item(w.lstTo, QStringLiteral("Inches")));
        // 2 feet × 12 = 24 inches.
        w.txtConvert->setText(QStringLiteral("2"));
        QCOMPARE(w.lblResult->text(), QStringLiteral("24"));
        QCOMPARE(name(w.lblResult), QStringLiteral("24"));
        QCOMPARE(w.lblResult->accessibleDescription(), QStringLiteral("Result"));
    }

    void colourAndPictureAreKept()
    {
        TestHome home;
        QImage(40, 20, QImage::Format_RGB32).save(home.file(QStringLiteral("wide.jpg")));
        // The chooser hooks are kept here and put back below, so the fixed answers given to this
        // test do not reach later ones.
        const auto savedColour = ToolWindows::chooseColour;
        const auto savedPicture = ToolWindows::choosePicture;
        QString askedCaption;
        // The colour chooser answers at once with a fixed colour, so no dialog opens.
        ToolWindows::chooseColour = [](const QColor&, QWidget*) { return std::optional<QColor>(QColor(0, 128, 255)); };
        // The picture chooser records the caption it was asked with and returns the saved 40 × 20
        // image.
        ToolWindows::choosePicture = [&](QWidget*, const QString& caption, const QString&) {
            askedCaption = caption;
            return home.file(QStringLiteral("wide.jpg"));
        };
        {
            CalculatorWindow w;
            w.show();
            QCOMPARE(w.palette().color(QPalette::Window), QColor(0, 0, 0)); // default "0": black
            w.chooseColour();
            // The colour is kept as one number, red + green × 256 + blue × 65536: 0 + 32768 +
            // 16711680 = 16744448.
            QCOMPARE(readSetting(QStringLiteral("CalculatorBackColour")), QString::number(0 + 128 * 256 + 255 * 65536));
            QCOMPARE(w.panConversion->palette().color(QPalette::Window), QColor(0, 128, 255));
            QVERIFY(w.panConversion->isVisible());
            // A click on the picture opens the picture chooser.
            QTest::mouseClick(w.picImage, Qt::LeftButton);
            QCOMPARE(askedCaption, QStringLiteral("CalcPic"));
            QCOMPARE(readSetting(QStringLiteral("CalPicFile")), home.file(QStringLiteral("wide.jpg")));
            QCOMPARE(w.pictureFile(), home.file(QStringLiteral("wide.jpg")));
            QVERIFY(!w.picImage->pixmap().isNull());
        }
        ToolWindows::chooseColour = savedColour;
        ToolWindows::choosePicture = savedPicture;
        // The next opening shows the kept colour.
        CalculatorWindow again;
        QCOMPARE(again.palette().color(QPalette::Window), QColor(0, 128, 255));
    }

    void backgroundClickCloses()
    {
        TestHome home;
        // showCalculator opens the shared window, and current() returns it while it is open.
        CalculatorWindow::showCalculator(nullptr);
        // The QPointer turns null once the window is deleted, so it shows deletion and not just
        // hiding.
        QPointer<CalculatorWindow> w = CalculatorWindow::current();
        QVERIFY(w);
        // A click on a panel keeps it open; one on the window's own background closes it.
        QTest::mouseClick(w->panCalculator, Qt::LeftButton, {}, QPoint(3, 3));
        QVERIFY(w && w->isVisible());
        // Top centre, 3 pixels down, lands on the window's own background and on no panel.
        QTest::mouseClick(w.data(), Qt::LeftButton, {}, QPoint(w->width() / 2, 3));
        QTRY_VERIFY(!w);
        // The shared window is forgotten as well, so the next showCalculator starts a new one.
        QVERIFY(!CalculatorWindow::current());
    }
};

// QTEST_MAIN creates the application and runs each private slot in turn.
QTEST_MAIN(TestCalculatorWindow)
#include "test_calculatorwindow.moc"
