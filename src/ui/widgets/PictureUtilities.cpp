// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureUtilities.h"

#include "ProgramFolder.h"
#include "Units.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <cmath>

namespace {

// A blank or whitespace-only path counts as missing without touching the disk, and a directory
// counts as missing because only regular files pass.
bool fileExists(const QString& path)
{
    return !path.trimmed().isEmpty() && QFileInfo(path).isFile();
}

QImage readPicture(const QString& path)
{
    QImageReader reader(path);
    // Orientation stored in the file is applied on reading, so the returned image already has its
    // upright width and height.
    reader.setAutoTransform(true);
    return reader.read(); // a null image when the file is not a readable picture
}

} // namespace

// For a 400x200 source in a 100x100 box: ratio 2, w=100, h=100, and 100/100 is not above 2, so h
// becomes 100/2 and the result is 100x50. A 100x400 source in a 200x200 box gives w=100, h=200,
// 0.5 > 0.25, so w becomes 50 and the result is 50x200.
QSizeF fittedSize(const QSizeF& source, const QSizeF& box)
{
    if (source.width() <= 0 || source.height() <= 0)
        return QSizeF(0, 0);
    const double ratio = source.width() / source.height();
    // Pictures are shrunk, never enlarged.
    double w = std::min(box.width(), source.width());
    double h = std::min(box.height(), source.height());
    // Whichever side is too long for the source's proportions is cut down to match the other side.
    // The h > 0 test keeps the division off a zero height.
    if (h > 0 && w / h > ratio)
        w = ratio * h;
    else if (ratio > 0)
        h = w / ratio;
    else
        w = ratio * h;
    // A box with a negative side would give negative values, which are clamped to zero.
    return QSizeF(std::max(0.0, w), std::max(0.0, h));
}

void FitPicture(const QImage& source, QLabel* target)
{
    if (!target)
        return;
    // The label is hidden and cleared before the null check, so a null source leaves it hidden as
    // well as empty.
    target->hide();
    target->clear();
    if (source.isNull())
        return;
    // The picture fits inside the label's frame and margins, not its outer size.
    const QSizeF size = fittedSize(QSizeF(source.size()), QSizeF(target->contentsRect().size()));
    // Each side is rounded and kept at least 1 pixel, so scaling never asks for an empty image.
    const QSize px(std::max(1, int(std::lround(size.width()))), std::max(1, int(std::lround(size.height()))));
    const QMargins frame = target->contentsMargins();
    // IgnoreAspectRatio is harmless here because px already carries the fitted proportions.
    target->setPixmap(QPixmap::fromImage(source.scaled(px, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    // The label shrinks to the picture plus its margins. A later FitPicture on the same label fits
    // into that smaller size unless the label is resized first.
    target->resize(px.width() + frame.left() + frame.right(), px.height() + frame.top() + frame.bottom());
    target->show();
}

void ShowPictureFile(QLabel* picImage, QString& path, int left, int top, int width, int height, bool pictureChooser)
{
    if (!picImage)
        return;
    picImage->hide();
    picImage->move(twipsToPixelsX(left), twipsToPixelsY(top));
    const int w = width < 0 ? 10 : width;
    // Both sizes are in twips. A height of 1000 becomes 960 after the 40 kept for the border, and
    // the result is never below 10.
    const int h = height < 0 ? 10 : height - 40;
    picImage->resize(std::max(1, twipsToPixelsX(w)), std::max(1, twipsToPixelsY(std::max(10, h))));

    // The caller's string is cleared here, so the caller sees that the file was missing.
    if (!path.trimmed().isEmpty() && !QFileInfo(path).isFile())
        path.clear();
    if (!pictureChooser && (path.trimmed().isEmpty() || path.contains(QLatin1Char('*')))) {
        const QString fallback = programFile(QStringLiteral("ostrel.jpg"));
        path = QFileInfo(fallback).isFile() ? fallback : QString();
    }
    // After the clearing above, this mostly catches an empty path, which leaves the box hidden and
    // empty.
    if (!fileExists(path) || path.contains(QLatin1Char('*'))) {
        picImage->clear();
        if (!path.trimmed().isEmpty())
            picImage->show();
        return;
    }
    // The box keeps the size it was given: a larger picture is shrunk into it, a smaller one keeps its size.
    const QImage picture = readPicture(path);
    // The file exists but does not decode as a picture, so the box is shown blank.
    if (picture.isNull()) {
        picImage->clear();
        picImage->show();
        return;
    }
    FitPicture(picture, picImage);
}
