// SPDX-License-Identifier: GPL-3.0-or-later
// The calendar window: the grid of day labels, moves, Find, a day click, the month's colour and
// picture kept under the month's keys, and the export button.

#include "CalendarHtml.h"
#include "CalendarWindow.h"
#include "Globals.h"
#include "Prompt.h"
#include "Settings.h"
#include "TestSupport.h"
#include "ToolWindowKit.h"
#include "Units.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

class TestCalendarWindow : public QObject {
    Q_OBJECT

private slots:
    void init() { Ostrel::ShortDateFormat = QStringLiteral("dd/mm/yyyy"); }

    void gridOfTheMonth()
    {
        TestHome home;
        CalendarWindow w(nullptr, QDate(2006, 3, 15));
        w.show();
        QCOMPARE(w.lblInfo->text(), QLocale().monthName(3) + QStringLiteral(" 2006"));
        QCOMPARE(w.LBL_Date[2]->text(), QString());
        QCOMPARE(w.LBL_Date[3]->text(), QStringLiteral("1"));
        QCOMPARE(w.LBL_Date[33]->text(), QStringLiteral("31"));
        QCOMPARE(w.scrollYear->value(), 2006);
        QCOMPARE(w.scrollMonth->value(), 3);
        QCOMPARE(w.cboYear->currentText(), QStringLiteral("2006"));
        QCOMPARE(w.cboMonth->currentText(), QStringLiteral("Mar"));
        // Today stands out in the window's colour with red text.
        QCOMPARE(w.LBL_Date[17]->palette().color(QPalette::WindowText), QColor(Qt::red));
        // Labels are side by side, 630 x 495 twips each.
        QCOMPARE(w.LBL_Date[1]->x() - w.LBL_Date[0]->x(), twipsToPixelsX(20 + 630) - twipsToPixelsX(20));

        // The month scroll bar moves on; nothing is picked, so nothing stands out.
        w.scrollMonth->setValue(4);
        QCOMPARE(w.lblInfo->text(), QLocale().monthName(4) + QStringLiteral(" 2006"));
        QCOMPARE(w.month().dateText(), QStringLiteral("01-04-2006"));
        QCOMPARE(w.LBL_Date[6]->text(), QStringLiteral("1")); // April 2006 starts on a Saturday

        // The year list shows that year's month.
        w.cboYear->setCurrentIndex(w.cboYear->findText(QStringLiteral("2008")));
        w.cboYear_Click();
        QCOMPARE(w.scrollYear->value(), 2008);
        QCOMPARE(w.lblInfo->text(), QLocale().monthName(4) + QStringLiteral(" 2008"));
    }

    // The year list and the year scroll bar offer the same years: a year picked in the list is the year
    // shown, exported and stepped on from.
    void oneRangeOfYears_data()
    {
        QTest::addColumn<int>("year");
        QTest::newRow("first") << 1100;
        QTest::newRow("before the old scroll range") << 1500;
        QTest::newRow("after the old scroll range") << 2500;
        QTest::newRow("last") << 3000;
    }
    void oneRangeOfYears()
    {
        QFETCH(int, year);
        TestHome home;
        ScriptedPrompt prompt;
        CalendarWindow w(nullptr, QDate(2006, 3, 15));
        w.show();
        QCOMPARE(w.scrollYear->minimum(), w.cboYear->itemText(0).toInt());
        QCOMPARE(w.scrollYear->maximum(), w.cboYear->itemText(w.cboYear->count() - 1).toInt());
        w.cboYear->setCurrentIndex(w.cboYear->findText(QString::number(year)));
        w.cboYear_Click();
        QCOMPARE(w.scrollYear->value(), year);
        QCOMPARE(w.month().year(), year);
        const auto savedOpen = openWithSystem;
        openWithSystem = [](const QUrl&) { return true; };
        QVERIFY(w.ShowBlankCalendar());
        openWithSystem = savedOpen;
        QFile page(calendarHtmlFile());
        QVERIFY(page.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(page.readAll()).contains(QLocale().monthName(3) + QLatin1Char(' ') + QString::number(year)));
        w.scrollYear->triggerAction(year < 3000 ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
        const int next = year < 3000 ? year + 1 : year - 1;
        QCOMPARE(w.month().year(), next);
        QCOMPARE(w.cboYear->currentText(), QString::number(next));
        // A date the calendar cannot show is not a date to find.
        w.txtDate->setText(QStringLiteral("01/01/0999"));
        w.cmdFind_Click();
        QCOMPARE(w.month().year(), next);
        QCOMPARE(prompt.questions().size(), 1);
        QCOMPARE(prompt.questions().first().text, QStringLiteral("Invalid Date"));
    }

    void findAndDayClick()
    {
        TestHome home;
        ScriptedPrompt prompt;
        CalendarWindow w(nullptr, QDate(2006, 3, 15));
        w.show();
        QTest::keyClicks(w.txtDate, QStringLiteral("not a date"));
        QTest::mouseClick(w.cmdFind, Qt::LeftButton);
        QCOMPARE(prompt.questions().size(), 1);
        QCOMPARE(prompt.questions().first().text, QStringLiteral("Invalid Date"));
        QCOMPARE(w.scrollMonth->value(), 3);

        w.txtDate->setText(QStringLiteral("29/02/2008"));
        QTest::mouseClick(w.cmdFind, Qt::LeftButton);
        QCOMPARE(w.scrollYear->value(), 2008);
        QCOMPARE(w.scrollMonth->value(), 2);
        QCOMPARE(w.LBL_Date[5 + 28]->text(), QStringLiteral("29"));

        // A click on a day: dark red, and the date text is day-month-year without leading zeros.
        QTest::mouseClick(w.LBL_Date[5 + 8], Qt::LeftButton);
        QCOMPARE(w.month().dateText(), QStringLiteral("9-2-2008"));
        QCOMPARE(w.LBL_Date[5 + 8]->palette().color(QPalette::Window), QColor(128, 0, 0));
        QCOMPARE(w.LBL_Date[5 + 9]->palette().color(QPalette::Window), QColor(255, 255, 128));
        // An empty label does nothing.
        QTest::mouseClick(w.LBL_Date[0], Qt::LeftButton);
        QCOMPARE(w.month().dateText(), QStringLiteral("9-2-2008"));
    }

    // A month picture whose file was moved: the chooser still starts from its remembered name, which is what
    // its Auto Search looks for.
    void movedPictureKeepsItsName()
    {
        TestHome home;
        const QString gone = home.file(QStringLiteral("moved/march.jpg"));
        writeSetting(QStringLiteral("MarPicFile"), gone);
        const auto savedPicture = ToolWindows::choosePicture;
        QString startedFrom;
        ToolWindows::choosePicture = [&](QWidget*, const QString&, const QString& current) {
            startedFrom = current;
            return current;
        };
        CalendarWindow w(nullptr, QDate(2006, 3, 15));
        w.show();
        QTest::mouseClick(w.picImage, Qt::LeftButton);
        ToolWindows::choosePicture = savedPicture;
        QCOMPARE(startedFrom, gone);
        QCOMPARE(readSetting(QStringLiteral("MarPicFile")), gone);
    }

    void colourAndPicturePerMonth()
    {
        TestHome home;
        QImage(60, 30, QImage::Format_RGB32).save(home.file(QStringLiteral("march.jpg")));
        const auto savedColour = ToolWindows::chooseColour;
        const auto savedPicture = ToolWindows::choosePicture;
        QString askedCaption;
        ToolWindows::chooseColour = [](const QColor&, QWidget*) { return std::optional<QColor>(QColor(10, 20, 30)); };
        ToolWindows::choosePicture = [&](QWidget*, const QString& caption, const QString&) {
            askedCaption = caption;
            return home.file(QStringLiteral("march.jpg"));
        };
        CalendarWindow w(nullptr, QDate(2006, 3, 15));
        w.show();
        w.cmdColor_Click();
        QCOMPARE(readSetting(QStringLiteral("MarchBackColour")), QString::number(10 + 20 * 256 + 30 * 65536));
        QTest::mouseClick(w.picImage, Qt::LeftButton);
        QCOMPARE(askedCaption, QStringLiteral("Calendar Picture Selection"));
        QCOMPARE(readSetting(QStringLiteral("MarPicFile")), home.file(QStringLiteral("march.jpg")));
        QCOMPARE(w.pictureFile(), home.file(QStringLiteral("march.jpg")));
        ToolWindows::chooseColour = savedColour;
        ToolWindows::choosePicture = savedPicture;

        // April keeps its own (default) colour and has no picture of its own.
        w.scrollMonth->setValue(4);
        QCOMPARE(w.palette().color(QPalette::Window), colourFromLong(Ostrel::DefaultBackColour.toLongLong()));
        QVERIFY(w.pictureFile() != home.file(QStringLiteral("march.jpg")));
        w.scrollMonth->setValue(3);
        QCOMPARE(w.palette().color(QPalette::Window), QColor(10, 20, 30));

        // The export: the page of March with its picture, two to one wide, at width 165.
        QList<QUrl> opened;
        const auto savedOpen = openWithSystem;
        openWithSystem = [&](const QUrl& url) {
            opened << url;
            return true;
        };
        QTest::mouseClick(w.cmdView, Qt::LeftButton);
        openWithSystem = savedOpen;
        QCOMPARE(opened.size(), 1);
        QFile page(home.file(QStringLiteral("CALENDAR.HTML")));
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        QVERIFY(html.contains(QLocale().monthName(3) + QStringLiteral(" 2006")));
        QVERIFY(html.contains(QStringLiteral("width='165' height='110'")));
    }
};

QTEST_MAIN(TestCalendarWindow)
#include "test_calendarwindow.moc"
