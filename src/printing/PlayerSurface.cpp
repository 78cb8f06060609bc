// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlayerSurface.h"

#include <QTextLayout>
#include <algorithm>

namespace Print {

// Draws a print script's text, lines, boxes and pictures through a QPainter, turning script units
// into device pixels at the surface's zoom. Fonts are cached per painter device and resolution in
// `fonts`. ensureFont picks `current` from that cache, usePainterFont sets it on the painter only
// when it differs from `painterFont`, and laidOut keeps glyph runs per font for texts drawn more
// than once. text calls ensureFont before laidOut because laidOut reads `current`. line lets
// modeColour change the composition mode and then puts it back.
void Surface::ensureFont()
{
    // The font is looked up again only after fontDirty is raised or when no font has been chosen
    // yet.
    if (!fontDirty && current)
        return;
    fontDirty = false;
    // The size is at least one point, then scaled: size 0.5 at zoom 2 gives 2 points, and size 10
    // at zoom 1.5 gives 15.
    const double size = std::max(1.0, st->fontSize) * zoom;
    auto same = [&](const SurfaceFont& f) {
        return f.size == size && f.bold == st->bold && f.underline == st->underline && f.name == st->fontName;
    };
    // Any setting or new page marks the font for a look; most leave it as it was.
    const QPaintDevice* device = painter->device();
    // Cached metrics and glyph runs were measured for one device at one resolution, so a new
    // device or DPI drops them all, together with the pointers into the vector.
    if (device != fontDevice || device->logicalDpiY() != fontDpi) {
        fonts.clear();
        current = painterFont = nullptr;
        fontDevice = device;
        fontDpi = device->logicalDpiY();
    }
    // The dirty flag was raised, but the settings still give the same font.
    if (current && same(*current))
        return;
    current = nullptr;
    // A linear scan is enough because the list never holds more than 32 fonts, and a match returns
    // before any duplicate is pushed.
    for (const auto& f : fonts)
        if (same(*f))
            current = f.get();
    if (current)
        return;
    // On a 33rd distinct font the whole cache is dropped rather than one entry; painterFont
    // pointed into it, and current is already null.
    if (fonts.size() >= 32) {
        fonts.clear();
        painterFont = nullptr;
    }
    QFont f(st->fontName);
    f.setPointSizeF(size);
    f.setBold(st->bold);
    f.setUnderline(st->underline);
    // The font as the painter resolves it for its device: what drawText draws with.
    painter->setFont(f);
    auto made = std::make_unique<SurfaceFont>(
        SurfaceFont { st->fontName, size, st->bold, st->underline, painter->font(), QFontMetricsF(f, device), 0, {}, {} });
    // The ascent is cached because text adds it to every top position to find the baseline.
    made->ascent = made->fm.ascent();
    fonts.push_back(std::move(made));
    current = painterFont = fonts.back().get();
}

void Surface::usePainterFont()
{
    // Consecutive texts in one font skip setFont; painterBegun clears painterFont so that the
    // first text after a new begin sets it again.
    if (painterFont == current)
        return;
    painter->setFont(current->font);
    painterFont = current;
}

namespace {

// Texts whose glyphs can be kept: left-to-right text without controls, drawn without decorations (as a glyph
// run draws it exactly as drawText does). Anything else is drawn as text every time.
bool keepable(const SurfaceFont& f, const QString& s)
{
    // Underlined fonts are never kept, since glyph runs draw no underline.
    if (s.isEmpty() || f.underline)
        return false;
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        // C0 and C1 control characters and the soft hyphen send the text to drawText.
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0xAD)
            return false;
        // From U+0590 up, only U+2010 to U+2027 and U+20AC pass.
        if (u >= 0x0590 && !(u >= 0x2010 && u <= 0x2027) && u != 0x20AC)
            return false;
    }
    return true;
}

} // namespace

SurfaceFont::Laid* Surface::laidOut(const QString& s)
{
    if (!keepGlyphs)
        return nullptr;
    SurfaceFont& f = *current;
    // A text already kept is found by its full string, before the character scan or the hash.
    if (const auto known = f.laid.find(s); known != f.laid.end())
        return &*known;
    if (!keepable(f, s))
        return nullptr;
    // The first time a text is only noted: most texts that come once never come again.
    const size_t key = qHash(s);
    if (!f.seen.contains(key)) {
        // Both caches are cleared whole when full: at 200000 hashes and at 20000 laid texts.
        if (f.seen.size() >= 200000)
            f.seen.clear();
        f.seen.insert(key);
        return nullptr;
    }
    if (f.laid.size() >= 20000)
        f.laid.clear();
    // The layout uses this font on the painter's device, so glyph positions are in that device's
    // pixels.
    QTextLayout layout(s, f.font, painter->device());
    QTextOption option;
    // One unwrapped line, with trailing spaces counted, forced left to right and absolutely
    // left-aligned, so the first glyph starts at x 0.
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    // Without a line, the text is drawn as text.
    if (!line.isValid())
        return nullptr;
    SurfaceFont::Laid laid;
    laid.runs = line.glyphRuns();
    // The glyph runs are moved up by the ascent so that y 0 is the baseline: with an ascent of 30,
    // a glyph at y 30 ends up at 0.
    const double baseline = line.ascent();
    for (QGlyphRun& run : laid.runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& p : positions)
            p.ry() -= baseline;
        run.setPositions(positions);
    }
    return &*f.laid.insert(s, std::move(laid));
}

void Surface::text(int align, double x, double y, const QString& s)
{
    ensureFont();
    SurfaceFont::Laid* laid = laidOut(s);
    double left = pxX(x);
    if (align != 0) {
        double width = 0;
        if (laid) {
            // A negative advance means it has not been measured yet; it is measured once per kept
            // text, only when alignment needs it.
            if (laid->advance < 0)
                laid->advance = current->fm.horizontalAdvance(s);
            width = laid->advance;
        } else {
            width = current->fm.horizontalAdvance(s);
        }
        // Align 1 moves left by half the width and any other nonzero value by the whole width:
        // with a width of 200 px, align 1 starts 100 px left of x and align 2 starts 200 px left.
        left -= align == 1 ? width / 2 : width;
    }
    painter->setPen(rgbColour(st->foreColor));
    // pxY gives the top, and adding the ascent gives the baseline that both drawText and
    // drawGlyphRun expect.
    const QPointF at(left, pxY(y) + current->ascent);
    // Glyph runs carry their own font, so the painter's font is neither set nor changed here.
    if (laid) {
        for (const QGlyphRun& run : laid->runs)
            painter->drawGlyphRun(at, run);
        return;
    }
    usePainterFont();
    painter->drawText(at, s);
}

QPen Surface::pen(const QColor& colour) const
{
    // Seven entries, indexed by drawStyle 0 to 6; any other value draws solid.
    static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                          Qt::DashDotDotLine, Qt::NoPen, Qt::SolidLine};
    QPen p(colour);
    // A cosmetic pen keeps its width in device pixels whatever the painter's transform is, and the
    // width is never below 1.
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
    // Inverts the colour: red (255, 0, 0) becomes (0, 255, 255).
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
    // When nothing is to be drawn, the composition mode is left untouched.
    if (!modeColour(colour, raster))
        return;
    const QPointF a(pxX(x1), pxY(y1));
    const QPointF b(pxX(x2), pxY(y2));
    if (box == 0) {
        painter->setPen(pen(colour));
        painter->drawLine(a, b);
    } else {
        // Normalizing lets the corners come in any order.
        const QRectF r = QRectF(a, b).normalized();
        // Box 2 fills and then outlines with the same pen; any other nonzero box draws only the
        // outline.
        if (box == 2)
            painter->fillRect(r, colour);
        painter->setPen(pen(colour));
        painter->drawRect(r);
    }
    // Puts back the composition mode modeColour may have set, so later drawing is not affected.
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
        // An image without a resolution counts as 96 dpi: a 192-pixel-wide image is 2 inches, or
        // 1200 px at dpiX 600 and zoom 1.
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
