// SPDX-License-Identifier: GPL-3.0-or-later
#include "SplashWindow.h"
#include "TestSupport.h"
#include "WindowShapes.h"

#include "CalendarWindow.h"
#include "MainWindow.h"
#include "Navigator.h"
#include "Settings.h"

#include <QElapsedTimer>
#include <thread>

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

// Each test makes its own TestHome, so settings written by one row do not reach the next.
class TestSplash : public QObject {
    Q_OBJECT

private slots:
    void calendarAtStartUp_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("shown");
        // An empty setting means the key is never written, so this row checks the behaviour when
        // the key is absent.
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
            // A missing window can only be shown by waiting: 600 ms passes first, then the test
            // checks that no calendar appeared.
            QTest::qWait(600);
            QVERIFY(!CalendarWindow::current());
        }
        // The QPointer becomes null once the main window is deleted; the calendar must go with it.
        main->close();
        QTRY_VERIFY(!main);
        QTRY_VERIFY(!CalendarWindow::current());
    }

    void handsOverAfter75Ticks_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("splash shown") << true;
        // The hand-over runs whether or not the splash is visible, and 703 checks that it does not
        // change the visibility.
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
        // 13 ms × 75 ticks gives 975 ms; a precise timer keeps each tick close to 13 ms.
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
        // The tick count is a floating value, so it is compared with 75.0.
        QCOMPARE(splash.ticks(), 75.0);
        QVERIFY(!timer.isActive());
        // Waiting 50 ms more with no extra signal or tick shows that the timer really stopped at
        // the hand-over.
        QTest::qWait(50);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(ticks.count(), 75);
        QCOMPARE(splash.isVisible(), shown);
    }

    // Work given to the pause (building the main window) runs while the ticks are counted: a tick it holds up
    // is caught up at once, so the pause keeps its length, and the hand-over waits for work longer than the
    // pause.
    void workDuringThePause_data()
    {
        QTest::addColumn<int>("workMs");
        QTest::newRow("shorter than the pause") << 400;
        QTest::newRow("longer than the pause") << 1300;
    }

    void workDuringThePause()
    {
        QFETCH(int, workMs);
        TestHome home;
        SplashWindow splash;
        splash.show();
        QSignalSpy spy(&splash, &SplashWindow::handOver);
        QSignalSpy ticks(&splash.handOverTimer(), &QTimer::timeout);
        QElapsedTimer clock;
        qint64 workEnded = -1;
        clock.start();
        // The work sleeps on the GUI thread and so blocks the timer; ticks it delays must be
        // caught up afterwards.
        splash.startHandOver([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(workMs));
            workEnded = clock.elapsed();
        });
        QVERIFY(spy.wait(10000));
        const qint64 handedOver = clock.elapsed();
        QVERIFY(workEnded >= 0);
        QVERIFY(handedOver >= workEnded);
        // The hand-over never comes before HandOverTicks × TickInterval (975 ms), even when the
        // work is short.
        QVERIFY(handedOver >= SplashWindow::HandOverTicks * SplashWindow::TickInterval);
        // With 400 ms of work, catching up keeps the hand-over under 1200 ms; with 1300 ms of
        // work, only handedOver ≥ workEnded applies.
        if (workMs < SplashWindow::HandOverTicks * SplashWindow::TickInterval)
            // Counted from the previous tick, the pause would end after the work plus about 75 ticks (1375 ms).
            QVERIFY2(handedOver < 1200, qPrintable(QString::number(handedOver)));
        QTest::qWait(50);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(ticks.count(), SplashWindow::HandOverTicks);
        QCOMPARE(splash.ticks(), 75.0);
        QVERIFY(!splash.handOverTimer().isActive());
    }

    // The main window and the navigator built during the pause are the ones the hand-over shows: hidden until
    // then, maximised as "Screen" asks, and the splash closed.
    void preparedWindowsShownAtHandOver()
    {
        TestHome home;
        writeSetting(QStringLiteral("CalendarStart"), QStringLiteral("FALSE"));
        SplashWindow splash;
        splash.show();
        // PrepareOstrel builds the main window and the navigator but keeps both hidden; it is
        // registered as the instance at once.
        QPointer<MainWindow> prepared = PrepareOstrel();
        QVERIFY(prepared);
        QCOMPARE(MainWindow::instance(), prepared.data());
        QVERIFY(!prepared->isVisible());
        QVERIFY(currentNavigator());
        QVERIFY(!currentNavigator()->isVisible());
        // Given the prepared window, LoadOstrel shows and returns that same window instead of
        // building another.
        QCOMPARE(LoadOstrel(&splash, prepared), prepared.data());
        QCOMPARE(MainWindow::instance(), prepared.data());
        QVERIFY(prepared->isVisible());
        QVERIFY(prepared->isMaximized());
        QVERIFY(navigatorVisible());
        // The splash may close after LoadOstrel returns, so the test polls for it.
        QTRY_VERIFY(!splash.isVisible());
        prepared->close();
        QTRY_VERIFY(!prepared);
    }

    void showsTitleAndBuild()
    {
        TestHome home;
        SplashWindow splash;
        QStringList texts;
        for (QLabel* label : splash.findChildren<QLabel*>())
            texts << label->text();
        // The labels must match exactly, including the trailing space in the source line and the
        // leading space in " Build #".
        QVERIFY(texts.contains("Ostrel 2006"));
        QVERIFY(texts.contains("Your immediate Ostrel source "));
        QVERIFY(std::any_of(texts.begin(), texts.end(), [](const QString& t) { return t.startsWith(" Build #"); }));
    }

    void translucencyLevels_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("result");
        QTest::addColumn<double>("opacity");
        // A level in range sets the opacity to level/255 (235 gives about 0.92) and returns 0.
        QTest::newRow("235") << 235 << 0 << 235 / 255.0;
        QTest::newRow("0") << 0 << 0 << 0.0;
        // Levels outside 0–255 return 1 and leave the opacity at 1.0.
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
        // The opacity is compared within 0.01, since the window may not store the exact value that
        // was set.
        QVERIFY(qAbs(w.windowOpacity() - opacity) < 0.01);
    }
};

QTEST_MAIN(TestSplash)
#include "test_splash.moc"
