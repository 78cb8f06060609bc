#include "SplashWindow.h"
#include "TestSupport.h"
#include "WindowShapes.h"
#include <QElapsedTimer>

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

class TestSplash : public QObject {
    Q_OBJECT

private slots:
    void handsOverAfter75Ticks_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("splash shown") << true;
        QTest::newRow("splash hidden") << false;
    }

    void handsOverAfter75Ticks()
    {
        QFETCH(bool, shown);
        TestHome home;
        SplashWindow splash;
        if (shown)
            splash.show();
        QSignalSpy spy(&splash, &SplashWindow::handOver);
        QElapsedTimer shownFor;
        shownFor.start();
        splash.startHandOver();
        QVERIFY(spy.wait(10000));
        QCOMPARE(spy.count(), 1);
        QVERIFY2(shownFor.elapsed() >= 900, "the 75 ticks last about a second");
        QCOMPARE(splash.ticks(), 75.0);
        QTest::qWait(50);
        QCOMPARE(spy.count(), 1); // the timer stopped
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
