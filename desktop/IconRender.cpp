// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the program's icon (an SVG file) as square PNG files of the given sizes:
//   ostrel_icon_render ICON.svg OUTPUT_FOLDER SIZE...
// writes OUTPUT_FOLDER/SIZExSIZE/<icon name>.png for each size. Used by the build.

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fputs("usage: ostrel_icon_render ICON.svg OUTPUT_FOLDER SIZE...\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen"); // no display is needed to draw into images
    QGuiApplication app(argc, argv);
    const QString svg = QString::fromLocal8Bit(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "ostrel_icon_render: %s is not a valid SVG file\n", argv[1]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        const int size = QByteArray(argv[i]).toInt();
        if (size <= 0) {
            std::fprintf(stderr, "ostrel_icon_render: %s is no size\n", argv[i]);
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, size, size));
        painter.end();
        const QString sub = QStringLiteral("%1x%1").arg(size);
        QDir(folder).mkpath(sub);
        const QString out = QDir(folder).filePath(sub + QLatin1Char('/') + QFileInfo(svg).completeBaseName() + ".png");
        if (!image.save(out, "PNG")) {
            std::fprintf(stderr, "ostrel_icon_render: cannot write %s\n", qPrintable(out));
            return 1;
        }
    }
    return 0;
}
