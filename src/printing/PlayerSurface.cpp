// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlayerSurface.h"

#include <algorithm>

namespace Print {

void Surface::ensureFont()
{
    if (!fontDirty)
        return;
    QFont f(st->fontName);
    f.setPointSizeF(std::max(1.0, st->fontSize) * zoom);
    f.setBold(st->bold);
    f.setUnderline(st->underline);
    fontDirty = false;
    // Any setting or new page marks the font for a look; most leave it as it was, and then the painter's
    // font and its measures are kept.
    const QPaintDevice* device = painter->device();
    if (fm && fmDevice == device && fmDpi == device->logicalDpiY() && f == painter->font())
        return;
    painter->setFont(f);
    fm.emplace(f, painter->device());
    fmDevice = device;
    fmDpi = device->logicalDpiY();
}

void Surface::text(int align, double x, double y, const QString& s)
{
    ensureFont();
    double left = pxX(x);
    if (align == 1)
        left -= fm->horizontalAdvance(s) / 2;
    else if (align == 2)
        left -= fm->horizontalAdvance(s);
    painter->setPen(rgbColour(st->foreColor));
    painter->drawText(QPointF(left, pxY(y) + fm->ascent()), s);
}

QPen Surface::pen(const QColor& colour) const
{
    static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                          Qt::DashDotDotLine, Qt::NoPen, Qt::SolidLine};
    QPen p(colour);
    p.setCosmetic(true);
    p.setWidthF(std::max(1, st->drawWidth));
    p.setStyle(st->drawStyle >= 0 && st->drawStyle <= 6 ? styles[st->drawStyle] : Qt::SolidLine);
    return p;
}

bool Surface::modeColour(QColor& colour, bool raster) const
{
    switch (st->drawMode) {
    case 1: colour = Qt::black; return true;          // blackness
    case 16: colour = Qt::white; return true;         // whiteness
    case 11: return false;                            // no operation
    case 4: colour = QColor(255 - colour.red(), 255 - colour.green(), 255 - colour.blue()); return true;
    case 6:
        if (raster)
            painter->setCompositionMode(QPainter::RasterOp_NotDestination);
        return true;
    case 7:
        if (raster)
            painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        return true;
    case 9:
        if (raster)
            painter->setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        return true;
    case 15:
        if (raster)
            painter->setCompositionMode(QPainter::RasterOp_SourceOrDestination);
        return true;
    default: return true;
    }
}

void Surface::line(double x1, double y1, double x2, double y2, QColor colour, int box, bool raster)
{
    if (!modeColour(colour, raster))
        return;
    const QPointF a(pxX(x1), pxY(y1));
    const QPointF b(pxX(x2), pxY(y2));
    if (box == 0) {
        painter->setPen(pen(colour));
        painter->drawLine(a, b);
    } else {
        const QRectF r = QRectF(a, b).normalized();
        if (box == 2)
            painter->fillRect(r, colour);
        painter->setPen(pen(colour));
        painter->drawRect(r);
    }
    if (painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void Surface::picture(const QImage& image, double x, double y, double w, double h)
{
    QRectF target(pxX(x), pxY(y), 0, 0);
    if (w > 0 && h > 0) {
        target.setWidth(pxX(w));
        target.setHeight(pxY(h));
    } else {
        const double dpm = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : 96 / 0.0254;
        const double dpmY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() : 96 / 0.0254;
        const double inchesW = image.width() / (dpm * 0.0254);
        const double inchesH = image.height() / (dpmY * 0.0254);
        target.setWidth(inchesW * dpiX * zoom);
        target.setHeight(inchesH * dpiY * zoom);
    }
    painter->drawImage(target, image);
}

} // namespace Print
