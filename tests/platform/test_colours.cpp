// SPDX-License-Identifier: GPL-3.0-or-later
// Readable text colours: the contrast ratio of two colours and the text colour chosen for a background.

#include "Colours.h"

#include <QtTest>

class TestColours : public QObject {
    Q_OBJECT

private slots:
    void contrastRatio_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("either order") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
        QTest::newRow("the same") << QColor(0x80, 0x40, 0x20) << QColor(0x80, 0x40, 0x20) << 1.0;
        QTest::newRow("red on white") << QColor(Qt::red) << QColor(Qt::white) << 4.0;
        QTest::newRow("blue on white") << QColor(Qt::blue) << QColor(Qt::white) << 8.59;
        QTest::newRow("mid grey on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
    }

    void contrastRatio()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        QVERIFY2(std::abs(Colours::contrastRatio(a, b) - ratio) < 0.01, qPrintable(QString::number(Colours::contrastRatio(a, b))));
    }

    void readableText_data()
    {
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("preferred");
        QTest::addColumn<QColor>("expected"); // invalid: any colour of the preferred hue that reads
        // Light text of a dark desktop on the light backgrounds the screens paint: dark text instead.
        QTest::newRow("peach, desktop's light text") << QColor(0xff, 0xe0, 0xc0) << QColor(0xee, 0xee, 0xee) << QColor();
        QTest::newRow("yellow, no preference") << QColor(0xff, 0xff, 0xc0) << QColor() << QColor(0x10, 0x10, 0x10);
        QTest::newRow("dark, no preference") << QColor(0x2b, 0x2b, 0x2b) << QColor() << QColor(Qt::white);
        QTest::newRow("blue on peach is kept") << QColor(0xff, 0xe0, 0xc0) << QColor(Qt::blue) << QColor(Qt::blue);
        // The program's own blue on a dark desktop background: a lighter blue.
        QTest::newRow("blue on dark") << QColor(0x2b, 0x2b, 0x2b) << QColor(Qt::blue) << QColor();
        QTest::newRow("red on white") << QColor(Qt::white) << QColor(Qt::red) << QColor();
        QTest::newRow("grey on mid grey") << QColor(0x80, 0x80, 0x80) << QColor(0x70, 0x70, 0x70) << QColor();
    }

    void readableText()
    {
        QFETCH(QColor, background);
        QFETCH(QColor, preferred);
        QFETCH(QColor, expected);
        const QColor text = Colours::readableText(background, preferred);
        QVERIFY2(Colours::contrastRatio(text, background) >= 4.5, qPrintable(text.name()));
        if (expected.isValid())
            QCOMPARE(text, expected);
        else if (preferred.isValid() && preferred.hslSaturation() > 0)
            QVERIFY2(std::abs(text.hslHue() - preferred.hslHue()) <= 2, qPrintable(text.name()));
    }
};

QTEST_GUILESS_MAIN(TestColours)
#include "test_colours.moc"
