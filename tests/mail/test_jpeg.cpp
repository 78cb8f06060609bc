// SPDX-License-Identifier: GPL-3.0-or-later
// The bitmap buffer and the JPEG writer: row padding, the picture upright and in true colours after a
// round trip, error 26001, and a file that existed keeping its permissions and times.

#include "DIBSection.h"
#include "JpegFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <turbojpeg.h>

namespace {

// Decodes a JPEG file with TurboJPEG into an upright RGB picture.
QImage decode(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QImage();
    const QByteArray bytes = f.readAll();
    tjhandle tj = tjInitDecompress();
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    QImage image;
    if (tjDecompressHeader3(tj, reinterpret_cast<const unsigned char*>(bytes.constData()), (unsigned long)bytes.size(),
                            &width, &height, &subsampling, &colourspace)
        == 0) {
        // The image is allocated at the size read from the header, and TurboJPEG writes RGB rows
        // straight into image.bits() using the QImage's own stride, so any row padding Qt adds is
        // respected.
        image = QImage(width, height, QImage::Format_RGB888);
        // A failed decompression replaces the half-filled image with a null QImage, so the
        // caller's size comparison fails instead of checking colours in garbage.
        if (tjDecompress2(tj, reinterpret_cast<const unsigned char*>(bytes.constData()), (unsigned long)bytes.size(),
                          image.bits(), width, int(image.bytesPerLine()), height, TJPF_RGB, 0)
            != 0)
            image = QImage();
    }
    // The handle is released on every path after tjInitDecompress, whether the header read and
    // decompression succeeded or failed.
    tjDestroy(tj);
    return image;
}

// Allows up to 39 per channel of difference, so the lossy shifts of JPEG compression at quality 90
// still count as the same colour.
bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40
        && std::abs(a.blue() - b.blue()) < 40;
}

// White, with a red block at the top left and a blue block at the bottom right.
QImage corners(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Each block is a quarter of each dimension, rounded down. For 65 by 47 that gives blocks of
    // 16 by 11, so the points the round trip samples at (2, 2) and (62, 44) lie inside them.
    for (int y = 0; y < height / 4; ++y)
        for (int x = 0; x < width / 4; ++x) {
            image.setPixelColor(x, y, Qt::red);
            // The mirrored coordinates fill the blue block flush against the bottom-right corner
            // in the same loop as the red one.
            image.setPixelColor(width - 1 - x, height - 1 - y, Qt::blue);
        }
    return image;
}

} // namespace

class TestJpeg : public QObject {
    Q_OBJECT

private slots:
    // Expected stride is width times 3 bytes, rounded up to a multiple of 4. For example, 5 pixels
    // take 15 bytes, padded to 16, and 4 pixels take exactly 12.
    void rowsArePaddedToFourBytes_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("bytes");
        QTest::newRow("1 pixel: 3 bytes and 1 of padding") << 1 << 4;
        QTest::newRow("2 pixels") << 2 << 8;
        QTest::newRow("3 pixels") << 3 << 12;
        QTest::newRow("4 pixels: no padding") << 4 << 12;
        QTest::newRow("5 pixels") << 5 << 16;
    }
    void rowsArePaddedToFourBytes()
    {
        QFETCH(int, width);
        QFETCH(int, bytes);
        cDIBSection dib;
        QVERIFY(dib.Create(width, 3));
        QCOMPARE(dib.BytesPerScanLine(), bytes);
        QCOMPARE(dib.Width(), width);
        QCOMPARE(dib.Height(), 3);
        QVERIFY(dib.DIBSectionBitsPtr() != nullptr);
    }

    // In a 2 by 2 picture each row holds 6 bytes of pixels padded to 8. The first 8 bytes of the
    // buffer are therefore one row and the next 8 the other. Only the first 6 bytes of each row
    // are compared, so padding content is not pinned.
    void bufferHoldsBottomRowFirstInBlueGreenRed()
    {
        QImage picture(2, 2, QImage::Format_RGB32);
        picture.setPixelColor(0, 0, QColor(10, 20, 30)); // top left
        picture.setPixelColor(1, 0, QColor(40, 50, 60));
        picture.setPixelColor(0, 1, QColor(70, 80, 90)); // bottom left
        picture.setPixelColor(1, 1, QColor(100, 110, 120));
        cDIBSection dib;
        QVERIFY(dib.CreateFromPicture(picture));
        const uchar* bits = dib.DIBSectionBitsPtr();
        // The first 8 bytes are expected to be the picture's bottom row, with each pixel stored
        // blue first.
        const QByteArray bottom(reinterpret_cast<const char*>(bits), 8);
        const QByteArray top(reinterpret_cast<const char*>(bits) + 8, 8);
        QCOMPARE(bottom.left(6), QByteArray("\x5A\x50\x46\x78\x6E\x64", 6));
        QCOMPARE(top.left(6), QByteArray("\x1E\x14\x0A\x3C\x32\x28", 6));
        // toImage undoes the bottom-up, blue-first layout, checked at the bottom-right pixel.
        QCOMPARE(dib.toImage().pixelColor(1, 1), QColor(100, 110, 120));
    }

    // Zero or negative sizes and a null picture must fail and leave no buffer. ClearUp after a
    // successful Create returns the object to the null state with zero width.
    void badSizesMakeNoBuffer()
    {
        cDIBSection dib;
        QVERIFY(!dib.Create(0, 5));
        QVERIFY(!dib.Create(5, -1));
        QVERIFY(!dib.CreateFromPicture(QImage()));
        QVERIFY(dib.DIBSectionBitsPtr() == nullptr);
        QVERIFY(dib.Create(3, 3));
        dib.ClearUp();
        QVERIFY(dib.isNull());
        QCOMPARE(dib.Width(), 0);
    }

    void loadPictureBltCopiesARegionToTheTopLeft()
    {
        // In a 40 by 40 picture the blue block covers 30 to 39 on both axes. A 10 by 10 copy from
        // (30, 30) should therefore be blue from its (0, 0) to its (9, 9) if it lands at the top
        // left.
        const QImage source = corners(40, 40);
        cDIBSection dib;
        QVERIFY(dib.Create(10, 10));
        dib.LoadPictureBlt(source, 30, 30, -1, -1); // the blue corner
        const QImage copy = dib.toImage();
        QCOMPARE(copy.pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(copy.pixelColor(9, 9), QColor(Qt::blue));
    }

    void roundTripKeepsTheCornersUprightAndTrue_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // 64 pixels make 192-byte rows with no padding, and 65 make 195 padded to 196. The 255 by
        // 330 case is taller than wide, so swapped dimensions would change the decoded size.
        QTest::newRow("even width") << 64 << 48;
        QTest::newRow("padded rows") << 65 << 47;
        QTest::newRow("page shape") << 255 << 330;
    }
    void roundTripKeepsTheCornersUprightAndTrue()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("EmailFile.jpg"));
        cDIBSection dib;
        QVERIFY(dib.CreateFromPicture(corners(width, height)));
        JpegError error;
        QVERIFY2(SaveJpegFile(dib, file, 90, &error), qPrintable(error.description));
        const QImage back = decode(file);
        QCOMPARE(back.size(), QSize(width, height));
        // Red at top left and blue at bottom right show the rows were not written upside down and
        // red and blue were not swapped. The two white corners catch a mirrored picture.
        QVERIFY(near(back.pixelColor(2, 2), Qt::red));
        QVERIFY(near(back.pixelColor(width - 3, height - 3), Qt::blue));
        QVERIFY(near(back.pixelColor(width - 3, 2), Qt::white));
        QVERIFY(near(back.pixelColor(2, height - 3), Qt::white));
    }

    void failureIsError26001()
    {
        QTemporaryDir dir;
        // A folder where the file should be: it cannot be written.
        const QString file = dir.filePath(QStringLiteral("EmailFile.jpg"));
        // The target path is made a folder, so the save must fail. The folder must still be there
        // afterwards, so a failed save removes nothing at that path.
        QVERIFY(QDir().mkpath(file));
        cDIBSection dib;
        QVERIFY(dib.Create(8, 8));
        JpegError error;
        QVERIFY(!SaveJpegFile(dib, file, 90, &error));
        QCOMPARE(error.number, 26001);
        QVERIFY(error.source.endsWith(QLatin1String(".mIntelJPEGLibrary")));
        QVERIFY2(error.description.startsWith(QLatin1String("Failed to save to JPG ")), qPrintable(error.description));
        QVERIFY(QFileInfo(file).isDir());

        // A buffer that was never created must fail with the same number and must not leave an
        // empty file behind.
        cDIBSection empty;
        QVERIFY(!SaveJpegFile(empty, dir.filePath(QStringLiteral("empty.jpg")), 90, &error));
        QCOMPARE(error.number, 26001);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("empty.jpg"))));
    }

    void existingFileKeepsPermissionsAndTimes()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("EmailFile.jpg"));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old picture");
        }
        // Both times are set well in the past, the modification time with an extra 123 ms. A save
        // that rewrote the file without restoring them would be noticed. The checks compare whole
        // seconds.
        const QDateTime modified = QDateTime::currentDateTime().addDays(-40).addMSecs(-123);
        const QDateTime accessed = QDateTime::currentDateTime().addDays(-3);
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(modified, QFileDevice::FileModificationTime));
            QVERIFY(f.setFileTime(accessed, QFileDevice::FileAccessTime));
        }
        const QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
        QVERIFY(QFile::setPermissions(file, permissions));

        cDIBSection dib;
        QVERIFY(dib.CreateFromPicture(corners(16, 16)));
        QByteArray jpeg;
        // The fifth argument receives the encoded bytes, so the file's new size can be checked
        // against them. No error object is passed here.
        QVERIFY(SaveJpegFile(dib, file, 90, nullptr, &jpeg));
        const QFileInfo after(file);
        QCOMPARE(after.size(), qint64(jpeg.size()));
        QCOMPARE(QFile::permissions(file) & 0x7077, permissions & 0x7077);
        QCOMPARE(after.lastModified().toMSecsSinceEpoch() / 1000, modified.toMSecsSinceEpoch() / 1000);
        QCOMPARE(after.lastRead().toMSecsSinceEpoch() / 1000, accessed.toMSecsSinceEpoch() / 1000);
    }

    void newFileIsAPlainJpeg()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("new.jpg"));
        cDIBSection dib;
        QVERIFY(dib.Create(1, 1));
        // With no file at the path, the save must create the file. The folder must then hold only
        // that file, so nothing else is left beside it.
        QVERIFY(SaveJpegFile(dib, file, 90));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith("\xFF\xD8\xFF"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("new.jpg") });
    }
};

QTEST_GUILESS_MAIN(TestJpeg)
#include "test_jpeg.moc"
