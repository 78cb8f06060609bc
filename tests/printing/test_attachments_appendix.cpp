// SPDX-License-Identifier: GPL-3.0-or-later
// The booklet's "Attachments" appendix read back from the printed PDF: each record's files by name, size and date,
// and with pictures asked for, a picture per half page (an image, a PDF's first page; nothing for other files).

#include "Attachments.h"
#include "AttachmentsAppendix.h"
#include "Booklet.h"
#include "BookletFixture.h"
#include "Globals.h"
#include "PrintTestSupport.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QtTest>

using namespace Print;

namespace {

// A solid 400 x 300 PNG kept in memory; its colour tells the pictures apart on the rendered page.
QByteArray png(const QColor& colour)
{
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A one-page PDF filled red. p.end() finishes the document into the buffer before the bytes are
// returned.
QByteArray redPdf()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter p(&writer);
    p.fillRect(QRect(0, 0, writer.width(), writer.height()), Qt::red);
    p.end();
    return bytes;
}

// The images poppler finds in a PDF (their transparency masks not counted).
int imageCount(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfimages"), { QStringLiteral("-list"), pdf });
    p.waitForFinished();
    int n = 0;
    // pdfimages -list prints a table whose third column is the kind. Only "image" rows are
    // counted, so header lines and "smask" rows add nothing.
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        n += line.simplified().section(' ', 2, 2) == QLatin1String("image");
    return n;
}

} // namespace

class TestAttachmentsAppendix : public QObject {
    Q_OBJECT

private slots:
    void listedAndPictured_data()
    {
        QTest::addColumn<bool>("pictures");
        QTest::newRow("list only") << false;
        QTest::newRow("with pictures") << true;
    }
    void listedAndPictured()
    {
        QFETCH(bool, pictures);
        BookletFixture f;
        f.insert(QStringLiteral("Warranty"), { { QStringLiteral("NAME"), QStringLiteral("Fridge") } });
        f.insert(QStringLiteral("Insurance"), { { QStringLiteral("INSURANCETYPE"), QStringLiteral("Home") } });
        const QString w = QStringLiteral("Warranty");
        // The text file is 2500 bytes, which the listing must show as "2.5 kB".
        QVERIFY(Attachments::addData(Ostrel::DataPath, w, 1, png(Qt::green), "fridge receipt.png").ok);
        QVERIFY(Attachments::addData(Ostrel::DataPath, w, 1, QByteArray(2500, 'x'), "manual notes.txt").ok);
        QVERIFY(Attachments::addData(Ostrel::DataPath, "Insurance", 1, redPdf(), "home policy.pdf").ok);

        BookOptions o = f.options({});
        o.attachments = true;
        o.attachmentPictures = pictures;
        const QString pdf = f.pdf(o);
        const QString list = pdfText(pdf, 2);
        QVERIFY2(list.contains("Attachments"), qPrintable(list));
        QVERIFY2(list.contains("Warranty: Fridge") && list.contains("Insurance: Home"), qPrintable(list));
        // The attachments were added just now, so each is dated today in the locale's long form.
        const QString today = QLocale().toString(QDate::currentDate(), QLocale::LongFormat);
        QVERIFY2(list.contains("manual notes.txt \u00B7 2.5 kB \u00B7 " + today), qPrintable(list));
        QVERIFY2(list.contains("fridge receipt.png"), qPrintable(list));
        QVERIFY2(list.contains("home policy.pdf"), qPrintable(list));
        // Two pictures (the text file has none), one per half page: one more page.
        QCOMPARE(pdfPageCount(pdf), pictures ? 3 : 2);
        // The PNG and the policy's first page make two images; the text file adds none.
        QCOMPARE(imageCount(pdf), pictures ? 2 : 0);
        if (!pictures)
            return;
        const QString pictured = pdfText(pdf, 3);
        QVERIFY2(pictured.contains("fridge receipt.png") && pictured.contains("home policy.pdf"), qPrintable(pictured));
        // Records in the order of the book's tables: the policy's first page on the upper half, the receipt below.
        const QImage page = pdfPage(pdf, 3, 30);
        // Looks for a pixel of the given colour in the upper or lower half of the page, sampling
        // every second pixel in both directions.
        const auto has = [&](bool upper, auto isColour) {
            for (int y = upper ? 0 : page.height() / 2; y < (upper ? page.height() / 2 : page.height()); y += 2)
                for (int x = 0; x < page.width(); x += 2)
                    if (isColour(page.pixelColor(x, y)))
                        return true;
            return false;
        };
        // Wide limits accept colours that come out slightly off pure red or green after rendering.
        const auto isRed = [](const QColor& c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
        const auto isGreen = [](const QColor& c) { return c.green() > 200 && c.red() < 60 && c.blue() < 60; };
        // Red only above and green only below shows the policy (Insurance) came before the receipt
        // (Warranty).
        QVERIFY(has(true, isRed) && !has(true, isGreen));
        QVERIFY(has(false, isGreen) && !has(false, isRed));
    }

    void noAttachmentsNoAppendix()
    {
        BookletFixture f;
        f.insert(QStringLiteral("Warranty"), { { QStringLiteral("NAME"), QStringLiteral("Fridge") } });
        BookOptions o = f.options({});
        o.attachments = true;
        o.attachmentPictures = true;
        // With no files attached, the options turned on still add no appendix: the booklet is its
        // first page only.
        const QString pdf = f.pdf(o);
        QCOMPARE(pdfPageCount(pdf), 1);
    }
};

QTEST_MAIN(TestAttachmentsAppendix)
#include "test_attachments_appendix.moc"
