// SPDX-License-Identifier: GPL-3.0-or-later
#include "SplashWindow.h"
#include "TestSupport.h"
#include "WindowShapes.h"

#include "CalendarWindow.h"
#include "MainWindow.h"
#include "Settings.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

class TestSplash : public QObject {
    Q_OBJECT

private slots:
    void calendarAtStartUp_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("shown");
        QTest::newRow("default") << QString() << true;
        QTest::newRow("ticked") << "TRUE" << true;
        QTest::newRow("not ticked") << "FALSE" << false;
    }

    void calendarAtStartUp()
    {
        QFETCH(QString, setting);
        QFETCH(bool, shown);
        TestHome home;
        writeSetting(QStringLiteral("PromptScreen"), QStringLiteral("FALSE"));
        if (!setting.isEmpty())
            writeSetting(QStringLiteral("CalendarStart"), setting);
        SplashWindow splash;
        LoadOstrel(&splash);
        QPointer<MainWindow> main = MainWindow::instance();
        QVERIFY(main);
        if (shown) {
            QTRY_VERIFY(CalendarWindow::current() && CalendarWindow::current()->isVisible());
        } else {
            QTest::qWait(600);
            QVERIFY(!CalendarWindow::current());
        }
        main->close();
        QTRY_VERIFY(!main);
        QTRY_VERIFY(!CalendarWindow::current());
    }

    void handsOverAfter75Ticks_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("splash shown") << true;
        QTest::newRow("splash hidden") << false;
    }

    // The hand-over comes at the 75th tick of the timer, whose interval keeps the splash up for about a second
    // (75 × 13 ms); the timer stops there.
    void handsOverAfter75Ticks()
    {
        QFETCH(bool, shown);
        TestHome home;
        SplashWindow splash;
        if (shown)
            splash.show();
        const QTimer& timer = splash.handOverTimer();
        QCOMPARE(timer.interval(), 13);
        QCOMPARE(timer.timerType(), Qt::PreciseTimer);
        QVERIFY(!timer.isActive());
        QSignalSpy spy(&splash, &SplashWindow::handOver);
        QSignalSpy ticks(&timer, &QTimer::timeout);
        splash.startHandOver();
        QVERIFY(timer.isActive());
        QVERIFY(spy.wait(10000));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(ticks.count(), 75);
        QCOMPARE(splash.ticks(), 75.0);
        QVERIFY(!timer.isActive());
        QTest::qWait(50);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(ticks.count(), 75);
        QCOMPARE(splash.isVisible(), shown);
    }

    void showsTitleAndBuild()
    {
        TestHome home;
        SplashWindow splash;
        QStringList texts;
        for (QLabel* label : splash.findChildren<QLabel*>())
            texts << label->text();
        QVERIFY(texts.contains("Ostrel 2006"));
        QVERIFY(texts.contains("Your immediate Ostrel source "));
        QVERIFY(std::any_of(texts.begin(), texts.end(), [](const QString& t) { return t.startsWith(" Build #"); }));
    }

    void translucencyLevels_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("result");
        QTest::addColumn<double>("opacity");
        QTest::newRow("235") << 235 << 0 << 235 / 255.0;
        QTest::newRow("0") << 0 << 0 << 0.0;
        QTest::newRow("300 changes nothing") << 300 << 1 << 1.0;
        QTest::newRow("-1 changes nothing") << -1 << 1 << 1.0;
    }

    void translucencyLevels()
    {
        QFETCH(int, level);
        QFETCH(int, result);
        QFETCH(double, opacity);
        QWidget w;
        QCOMPARE(Translucency(&w, level), result);
        QVERIFY(qAbs(w.windowOpacity() - opacity) < 0.01);
    }
};

QTEST_MAIN(TestSplash)
#include "test_splash.moc"
