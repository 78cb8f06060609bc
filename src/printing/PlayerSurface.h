// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One drawing surface of the player: the printer at true size or the preview's page picture at
// ZoomFactor. Positions come in the script's scale mode and are turned into the device's pixels here.

#include "PrintDevice.h"
#include "PrintUnits.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <optional>

namespace Print {

struct Surface {
    QPainter* painter = nullptr;
    DrawState* st = nullptr;
    double dpiX = 96;
    double dpiY = 96;
    double zoom = 1;
    bool fontDirty = true;
    std::optional<QFontMetricsF> fm;
    const QPaintDevice* fmDevice = nullptr; // the device `fm` measures for, at its resolution then
    int fmDpi = 0;

    double pxX(double units) const { return unitsToPixels(units * zoom, st->scaleMode, false, dpiX); }
    double pxY(double units) const { return unitsToPixels(units * zoom, st->scaleMode, true, dpiY); }

    void ensureFont();
    // Text with its reference point at x (left 0, centre 1 or right 2) and its top at y.
    void text(int align, double x, double y, const QString& s);
    QPen pen(const QColor& colour) const;
    // Draw mode: the pen colour it leaves on paper (raster operations only where the surface has them);
    // false when nothing is drawn.
    bool modeColour(QColor& colour, bool raster) const;
    // A line, or a box (1) or filled box (2) with these corners.
    void line(double x1, double y1, double x2, double y2, QColor colour, int box, bool raster);
    // A picture at x, y: w by h, or its own size in inches when no size is given.
    void picture(const QImage& image, double x, double y, double w, double h);
};

} // namespace Print
