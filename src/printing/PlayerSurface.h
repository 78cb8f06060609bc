// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One drawing surface of the player: the printer at true size or the preview's page picture at
// ZoomFactor. Positions come in the script's scale mode and are turned into the device's pixels here.

#include "PrintDevice.h"
#include "PrintUnits.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QSet>
#include <memory>
#include <optional>
#include <vector>

namespace Print {

// A font a play has drawn with, as the painter resolves it for its device, with its measures and the texts it
// has laid out. A booklet draws a few fonts over and over (bold labels, plain values), and most of its texts
// come back many times: a text drawn a second time is laid out once and kept as glyphs, so that drawing it
// again costs no shaping.
struct SurfaceFont {
    QString name;
    double size = 0;
    bool bold = false;
    bool underline = false;
    QFont font;
    QFontMetricsF fm;
    double ascent = 0;
    struct Laid {
        QList<QGlyphRun> runs; // glyph positions relative to the start of the baseline
        double advance = -1;   // the text's width, once asked for
    };
    QHash<QString, Laid> laid;
    QSet<size_t> seen; // texts drawn once, by their hash
};

struct Surface {
    QPainter* painter = nullptr;
    DrawState* st = nullptr;
    double dpiX = 96;
    double dpiY = 96;
    double zoom = 1;
    bool keepGlyphs = false; // keep the glyphs of texts that come back (a print job; a page picture is one page)
    bool fontDirty = true; // a setting changed: the font is looked up again before the next text
    std::vector<std::unique_ptr<SurfaceFont>> fonts; // for the painter's device at its resolution then
    SurfaceFont* current = nullptr;
    SurfaceFont* painterFont = nullptr; // the font last set on the painter
    const QPaintDevice* fontDevice = nullptr;
    int fontDpi = 0;

    // The painter has begun again (a new page picture or a print job): its font is set again before use.
    void painterBegun()
    {
        fontDirty = true;
        painterFont = nullptr;
    }

    double pxX(double units) const { return unitsToPixels(units * zoom, st->scaleMode, false, dpiX); }
    double pxY(double units) const { return unitsToPixels(units * zoom, st->scaleMode, true, dpiY); }

    void ensureFont();
    void usePainterFont();
    // The kept glyphs of `s` in the current font, laid out now when it is the text's second time; null when it
    // is drawn as text.
    SurfaceFont::Laid* laidOut(const QString& s);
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
