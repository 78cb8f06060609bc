// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowPictures.h"

#include "Files.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <cmath>
#include <numbers>

namespace MainWindowPictures {

namespace {

    constexpr double Pi = std::numbers::pi;

    // Blends each colour channel in a straight line: t = 0 gives a and t = 1 gives b. For red 0x2c
    // to 0x9f at t = 0.5 the result is about 0x65. Alpha is not blended, so the result is opaque.
    QColor mix(const QColor& a, const QColor& b, double t)
    {
        return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                                float(a.greenF() + (b.greenF() - a.greenF()) * t),
                                float(a.blueF() + (b.blueF() - a.blueF()) * t));
    }

    void verticalGradient(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom)
    {
        // The gradient runs from the top edge of r to its bottom edge, so the colour changes only
        // from top to bottom.
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, top);
        g.setColorAt(1, bottom);
        p.fillRect(r, g);
    }

    // The colour is taken by value, so the alpha set below does not reach the caller's colour.
    void softGlow(QPainter& p, const QPointF& centre, double radius, QColor colour, double alpha)
    {
        // The glow fades from colour at the given alpha in the centre to fully transparent at the
        // radius. With no pen, no hard edge shows.
        QRadialGradient g(centre, radius);
        colour.setAlphaF(float(alpha));
        g.setColorAt(0, colour);
        colour.setAlphaF(0);
        g.setColorAt(1, colour);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(centre, radius, radius);
    }

    // A band under a sine-like ridge line, filled down to the bottom edge.
    void ridge(QPainter& p, double w, double h, double base, double amplitude, double waves, double phase,
               const QColor& top, const QColor& bottom)
    {
        QPainterPath path;
        // The outline starts at the bottom-left corner and traces 65 points across the ridge. It
        // then drops to the bottom-right corner and closes, so the area below the ridge is filled.
        path.moveTo(0, h);
        for (int x = 0; x <= 64; ++x) {
            const double fx = x / 64.0;
            // y grows downward, so base is the ridge's mean height. waves counts full periods of
            // the main sine across the width. A smaller, faster sine at 0.35 of the amplitude
            // roughens the line.
            const double y = base + amplitude * std::sin(fx * waves * 2 * Pi + phase)
                + amplitude * 0.35 * std::sin(fx * waves * 5.3 * Pi + phase * 1.7);
            path.lineTo(fx * w, y);
        }
        path.lineTo(w, h);
        path.closeSubpath();
        // The gradient begins at the crest of the main sine, so the top colour lies along the
        // ridge and the bottom colour at the image's lower edge.
        QLinearGradient g(0, base - amplitude, 0, h);
        g.setColorAt(0, top);
        g.setColorAt(1, bottom);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(path);
    }

    void drawScreen(QPainter& p, int number, double w, double h)
    {
        // A fixed seed per number, for example 4099 × 1 + 17 = 4116 for screen 1, makes every
        // screen come out the same each time. Adding or reordering rnd calls in a case changes
        // every random value after them in that picture.
        QRandomGenerator rng(quint32(4099 * number + 17));
        // Maps generateDouble, which lies in [0, 1), onto the range from lo up to, but not
        // including, hi.
        auto rnd = [&rng](double lo, double hi) { return lo + (hi - lo) * rng.generateDouble(); };

        switch (number) {
        case 1: { // morning blue with soft light circles
            QLinearGradient g(0, 0, w, h);
            g.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
            g.setColorAt(0.55, QColor(0x4f, 0x8f, 0xc9));
            g.setColorAt(1, QColor(0xb9, 0xdc, 0xf2));
            p.fillRect(QRectF(0, 0, w, h), g);
            for (int i = 0; i < 28; ++i)
                softGlow(p, QPointF(rnd(0, w), rnd(0, h)), rnd(h * 0.04, h * 0.22), Qt::white, rnd(0.08, 0.3));
            break;
        }
        case 2: { // sunset bands
            QLinearGradient g(0, 0, 0, h);
            g.setColorAt(0, QColor(0x2b, 0x1b, 0x4f));
            g.setColorAt(0.45, QColor(0xc8, 0x4b, 0x5e));
            g.setColorAt(0.75, QColor(0xf6, 0xa5, 0x5b));
            g.setColorAt(1, QColor(0xfd, 0xe3, 0xa7));
            p.fillRect(QRectF(0, 0, w, h), g);
            softGlow(p, QPointF(w * 0.68, h * 0.62), h * 0.45, QColor(0xff, 0xe9, 0xb0), 0.7);
            // Ridges are drawn from back to front. Each one lies lower and darker and covers the
            // foot of the one before.
            ridge(p, w, h, h * 0.74, h * 0.03, 1.3, 0.4, QColor(0x7a, 0x2f, 0x4f), QColor(0x3a, 0x17, 0x36));
            ridge(p, w, h, h * 0.84, h * 0.025, 2.1, 2.0, QColor(0x4a, 0x1c, 0x3c), QColor(0x1e, 0x0d, 0x22));
            break;
        }
        case 3: { // green hills
            verticalGradient(p, QRectF(0, 0, w, h), QColor(0xcf, 0xea, 0xf7), QColor(0xf4, 0xfa, 0xe8));
            softGlow(p, QPointF(w * 0.2, h * 0.18), h * 0.3, QColor(0xff, 0xfb, 0xe0), 0.9);
            ridge(p, w, h, h * 0.52, h * 0.05, 0.9, 1.0, QColor(0xa6, 0xd3, 0x8c), QColor(0x7d, 0xb8, 0x6a));
            ridge(p, w, h, h * 0.66, h * 0.05, 1.4, 3.0, QColor(0x6e, 0xb0, 0x5a), QColor(0x4a, 0x8f, 0x3f));
            ridge(p, w, h, h * 0.8, h * 0.04, 1.1, 5.0, QColor(0x3f, 0x85, 0x3a), QColor(0x2a, 0x63, 0x2b));
            break;
        }
        case 4: { // teal rings
            // Outside the radius the gradient keeps its end colour, so corners beyond 0.7 × w stay
            // the dark teal.
            QRadialGradient g(QPointF(w * 0.5, h * 0.5), w * 0.7);
            g.setColorAt(0, QColor(0x7f, 0xe0, 0xd6));
            g.setColorAt(1, QColor(0x0b, 0x4f, 0x5c));
            p.fillRect(QRectF(0, 0, w, h), g);
            p.setBrush(Qt::NoBrush);
            for (int i = 1; i < 22; ++i) {
                // Ring alpha falls from 39 for i = 1 to 19 for i = 21. Pen width cycles 3, 4, 2.
                // The largest ring's radius is 21 × 0.035 = 0.735 of the width.
                QColor c(255, 255, 255, 40 - i);
                p.setPen(QPen(c, 2 + i % 3));
                p.drawEllipse(QPointF(w * 0.5, h * 0.5), i * w * 0.035, i * w * 0.035);
            }
            break;
        }
        case 5: { // aurora
            verticalGradient(p, QRectF(0, 0, w, h), QColor(0x0b, 0x10, 0x2e), QColor(0x1c, 0x2b, 0x5a));
            for (int band = 0; band < 4; ++band) {
                QPainterPath path;
                // Each of the four bands sits 0.09 of the height below the one before, starting at
                // 0.3. Adding the band number to the sine's phase offsets their waves.
                const double base = h * (0.3 + band * 0.09);
                path.moveTo(0, base);
                for (int x = 1; x <= 48; ++x) {
                    const double fx = x / 48.0;
                    path.lineTo(fx * w, base + h * 0.08 * std::sin(fx * 2.3 * Pi + band));
                }
                const QColor colours[4] = { QColor(0x5b, 0xf5, 0xb0), QColor(0x3d, 0xc8, 0xe6),
                                            QColor(0xa2, 0x7b, 0xf0), QColor(0x7d, 0xf0, 0x8a) };
                QColor c = colours[band];
                c.setAlpha(70);
                // Each band is stroked twice: a narrow, stronger line and then a wide, faint one
                // around it, which reads as a glow.
                p.setPen(QPen(c, h * 0.06, Qt::SolidLine, Qt::RoundCap));
                p.setBrush(Qt::NoBrush);
                p.drawPath(path);
                c.setAlpha(35);
                p.setPen(QPen(c, h * 0.14, Qt::SolidLine, Qt::RoundCap));
                p.drawPath(path);
            }
            for (int i = 0; i < 160; ++i) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(255, 255, 255, int(rnd(60, 220))));
                const double r = rnd(0.6, 1.8);
                // Stars keep to the top 90% of the height.
                p.drawEllipse(QPointF(rnd(0, w), rnd(0, h * 0.9)), r, r);
            }
            break;
        }
        case 6: { // warm dunes
            verticalGradient(p, QRectF(0, 0, w, h), QColor(0xfb, 0xe7, 0xc6), QColor(0xf3, 0xc9, 0x8b));
            softGlow(p, QPointF(w * 0.8, h * 0.2), h * 0.35, QColor(0xff, 0xf6, 0xe0), 0.9);
            ridge(p, w, h, h * 0.55, h * 0.06, 0.7, 0.5, QColor(0xec, 0xb8, 0x73), QColor(0xd9, 0x98, 0x52));
            ridge(p, w, h, h * 0.7, h * 0.05, 1.0, 2.3, QColor(0xdb, 0x9a, 0x55), QColor(0xc0, 0x7a, 0x3c));
            ridge(p, w, h, h * 0.85, h * 0.04, 1.3, 4.1, QColor(0xc2, 0x7c, 0x3e), QColor(0xa3, 0x60, 0x2b));
            break;
        }
        case 7: { // low-poly triangles in slate blues
            // A grid of 13 × 9 points makes 12 × 8 cells. Points on the border get no jitter, so
            // the triangles still reach every edge. Inside points move by up to 0.3 of a cell.
            const int cols = 12, rows = 8;
            QList<QPointF> pts;
            for (int r = 0; r <= rows; ++r)
                for (int c = 0; c <= cols; ++c) {
                    const double jx = (c == 0 || c == cols) ? 0 : rnd(-0.3, 0.3);
                    const double jy = (r == 0 || r == rows) ? 0 : rnd(-0.3, 0.3);
                    pts.append(QPointF((c + jx) * w / cols, (r + jy) * h / rows));
                }
            const QColor a(0x2c, 0x3e, 0x66), b(0x9f, 0xb8, 0xdb);
            p.setPen(Qt::NoPen);
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols; ++c) {
                    // Points are stored row by row, so point (r, c) is at index r × (cols + 1) +
                    // c.
                    const QPointF p00 = pts[r * (cols + 1) + c], p10 = pts[r * (cols + 1) + c + 1];
                    const QPointF p01 = pts[(r + 1) * (cols + 1) + c], p11 = pts[(r + 1) * (cols + 1) + c + 1];
                    // t grows from 0 in the top-left cell to (11/12 + 7/8) / 2 ≈ 0.90 in the
                    // bottom-right cell. Each triangle adds its own jitter of ±0.08, clamped to
                    // [0, 1].
                    const double t = (double(c) / cols + double(r) / rows) / 2;
                    p.setBrush(mix(a, b, std::clamp(t + rnd(-0.08, 0.08), 0.0, 1.0)));
                    // Each cell is split along its p00–p11 diagonal into two triangles, shaded
                    // separately.
                    p.drawPolygon(QPolygonF({ p00, p10, p11 }));
                    p.setBrush(mix(a, b, std::clamp(t + rnd(-0.08, 0.08), 0.0, 1.0)));
                    p.drawPolygon(QPolygonF({ p00, p11, p01 }));
                }
            break;
        }
        case 8: { // sky with soft clouds
            verticalGradient(p, QRectF(0, 0, w, h), QColor(0x5a, 0x9b, 0xd8), QColor(0xd8, 0xec, 0xfa));
            // Nine clouds, each made of nine overlapping white glows scattered around a random
            // centre.
            for (int cloud = 0; cloud < 9; ++cloud) {
                const QPointF centre(rnd(0, w), rnd(h * 0.1, h * 0.8));
                for (int puff = 0; puff < 9; ++puff)
                    softGlow(p, centre + QPointF(rnd(-w * 0.08, w * 0.08), rnd(-h * 0.03, h * 0.03)),
                             rnd(h * 0.06, h * 0.12), Qt::white, 0.45);
            }
            break;
        }
        case 9: { // pastel diagonal stripes
            p.fillRect(QRectF(0, 0, w, h), QColor(0xf7, 0xf3, 0xee));
            const QColor colours[5] = { QColor(0xf4, 0xc7, 0xc3), QColor(0xc6, 0xe2, 0xd9), QColor(0xd7, 0xd0, 0xf0),
                                        QColor(0xfb, 0xe3, 0xb4), QColor(0xbf, 0xdb, 0xf2) };
            p.setPen(Qt::NoPen);
            // Stripes are one-fourteenth of the width apart and 0.7 of that step wide. Each leans
            // left by 0.6 of the height from top to bottom, so stripes starting past the right
            // edge still cover its lower part.
            const double step = w / 14;
            for (int i = -10; i < 24; ++i) {
                // The offset of 10 keeps the colour index non-negative, since % on a negative int
                // gives a negative result in C++.
                p.setBrush(colours[(i + 10) % 5]);
                QPolygonF band({ QPointF(i * step, 0), QPointF(i * step + step * 0.7, 0),
                                 QPointF(i * step + step * 0.7 - h * 0.6, h), QPointF(i * step - h * 0.6, h) });
                p.drawPolygon(band);
            }
            // A white veil, stronger at the top, softens the stripes from top to bottom.
            QLinearGradient veil(0, 0, 0, h);
            veil.setColorAt(0, QColor(255, 255, 255, 90));
            veil.setColorAt(1, QColor(255, 255, 255, 10));
            p.fillRect(QRectF(0, 0, w, h), veil);
            break;
        }
        // Every number outside 1 to 9, including 10, draws this night sky.
        default: { // night sky with stars and a moon
            verticalGradient(p, QRectF(0, 0, w, h), QColor(0x06, 0x0b, 0x23), QColor(0x24, 0x35, 0x6b));
            for (int i = 0; i < 260; ++i) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(255, 255, 240, int(rnd(50, 255))));
                const double r = rnd(0.5, 2.0);
                p.drawEllipse(QPointF(rnd(0, w), rnd(0, h)), r, r);
            }
            softGlow(p, QPointF(w * 0.78, h * 0.24), h * 0.2, QColor(0xff, 0xf4, 0xd0), 0.5);
            p.setBrush(QColor(0xfb, 0xf3, 0xdc));
            // The moon disc, radius 0.06 of the height, sits in the middle of its larger glow.
            p.drawEllipse(QPointF(w * 0.78, h * 0.24), h * 0.06, h * 0.06);
            ridge(p, w, h, h * 0.86, h * 0.03, 1.6, 0.7, QColor(0x10, 0x16, 0x30), QColor(0x05, 0x08, 0x15));
            break;
        }
        }
    }

    // Icons are drawn on a 64 x 64 canvas and scaled by QIcon.
    QPixmap canvas(int size = 64)
    {
        // A new QPixmap's contents are undefined, so it is cleared to transparent before drawing.
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        return pm;
    }

    QPen outline(const QColor& c, double width = 2.5)
    {
        // Round caps and joins keep thick strokes smooth when icons are scaled down.
        return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    }

    QLinearGradient fillGradient(const QRectF& r, const QColor& top, const QColor& bottom)
    {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, top);
        g.setColorAt(1, bottom);
        return g;
    }

    // Draws a head disc of radius 7 × scale and a dome-shaped body whose flat base lies 25 × scale
    // below the head's centre and spans 13 × scale on each side. At scale 0.8 the base is 20 below
    // the head and 20.8 wide.
    void person(QPainter& p, const QPointF& head, double scale, const QColor& colour)
    {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(head, 7 * scale, 7 * scale);
        QPainterPath body;
        body.moveTo(head + QPointF(-13 * scale, 25 * scale));
        body.cubicTo(head + QPointF(-13 * scale, 8 * scale), head + QPointF(13 * scale, 8 * scale),
                     head + QPointF(13 * scale, 25 * scale));
        body.closeSubpath();
        p.drawPath(body);
    }

    // All coordinates are on the 64 × 64 canvas. Words are matched exactly, and any unmatched word
    // gets the Info picture.
    void drawCategory(QPainter& p, const QString& word)
    {
        p.setRenderHint(QPainter::Antialiasing);
        const QColor dark(0x33, 0x3d, 0x4f);
        if (word == QLatin1String("DatesByMonth")) {
            const QRectF page(8, 10, 48, 46);
            p.setPen(outline(dark, 2));
            p.setBrush(fillGradient(page, Qt::white, QColor(0xe8, 0xee, 0xf6)));
            p.drawRoundedRect(page, 5, 5);
            // The red header is drawn over the top of the page, with rounded corners to match.
            p.setBrush(fillGradient(QRectF(8, 10, 48, 13), QColor(0xf0, 0x5a, 0x4f), QColor(0xc4, 0x2b, 0x2b)));
            p.drawRoundedRect(QRectF(8, 10, 48, 14), 5, 5);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x4a, 0x5a, 0x75));
            // Fifteen day squares sit 8.5 apart in three rows of five. The square in row 1, column
            // 2 is then redrawn in red.
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 5; ++c)
                    p.drawRect(QRectF(13 + c * 8.5, 29 + r * 8.5, 5, 5));
            p.setBrush(QColor(0xc4, 0x2b, 0x2b));
            p.drawRect(QRectF(13 + 2 * 8.5, 29 + 8.5, 5, 5));
            p.setPen(outline(dark, 3));
            // Two binder rings stand above the header.
            p.drawLine(QPointF(20, 6), QPointF(20, 15));
            p.drawLine(QPointF(44, 6), QPointF(44, 15));
        } else if (word == QLatin1String("QuickReference")) {
            const QRectF book(12, 6, 40, 52);
            p.setPen(outline(dark, 2));
            p.setBrush(fillGradient(book, QColor(0x4d, 0x9d, 0xe0), QColor(0x1f, 0x5f, 0xa8)));
            p.drawRoundedRect(book, 4, 4);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 230));
            p.drawRoundedRect(QRectF(20, 14, 26, 10), 2, 2);
            p.setBrush(QColor(0xff, 0xd5, 0x4f));
            QPolygonF bolt({ QPointF(35, 28), QPointF(25, 42), QPointF(32, 42), QPointF(28, 54), QPointF(40, 38),
                             QPointF(33, 38) });
            p.drawPolygon(bolt);
            p.setPen(outline(QColor(0x12, 0x3c, 0x6e), 3));
            p.drawLine(QPointF(16, 8), QPointF(16, 56));
        } else if (word == QLatin1String("Addresses")) {
            const QRectF card(6, 12, 52, 40);
            p.setPen(outline(dark, 2));
            p.setBrush(fillGradient(card, QColor(0xff, 0xf6, 0xdc), QColor(0xf2, 0xdc, 0xa8)));
            p.drawRoundedRect(card, 5, 5);
            person(p, QPointF(22, 26), 0.8, QColor(0x3f, 0x6f, 0xb5));
            p.setPen(outline(QColor(0x8a, 0x70, 0x40), 2.5));
            p.drawLine(QPointF(36, 24), QPointF(52, 24));
            p.drawLine(QPointF(36, 32), QPointF(52, 32));
            p.drawLine(QPointF(36, 40), QPointF(48, 40));
        } else if (word == QLatin1String("Restaurants")) {
            p.setPen(outline(QColor(0x80, 0x86, 0x90), 2));
            p.setBrush(fillGradient(QRectF(10, 10, 44, 44), Qt::white, QColor(0xdd, 0xe2, 0xea)));
            p.drawEllipse(QRectF(12, 10, 40, 44));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(19, 17, 26, 30));
            p.setPen(outline(QColor(0x6b, 0x45, 0x20), 3));
            p.drawLine(QPointF(6, 10), QPointF(6, 54));
            p.drawLine(QPointF(3, 10), QPointF(3, 22));
            p.drawLine(QPointF(9, 10), QPointF(9, 22));
            p.drawLine(QPointF(3, 22), QPointF(9, 22));
            p.setPen(outline(QColor(0x6b, 0x45, 0x20), 4));
            p.drawLine(QPointF(59, 30), QPointF(59, 54));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x6b, 0x45, 0x20));
            // Angles are in sixteenths of a degree. The chord runs 180° anticlockwise from 12
            // o'clock, leaving the left half of the ellipse as a blade above the handle line at x
            // = 59.
            p.drawChord(QRectF(55, 8, 10, 44), 90 * 16, 180 * 16);
        } else if (word == QLatin1String("Bankcards")) {
            const QRectF card(4, 14, 56, 36);
            p.setPen(outline(QColor(0x1d, 0x4d, 0x3a), 2));
            QLinearGradient g(card.topLeft(), card.bottomRight());
            g.setColorAt(0, QColor(0x3c, 0xb3, 0x87));
            g.setColorAt(1, QColor(0x1b, 0x6f, 0x8c));
            p.setBrush(g);
            p.drawRoundedRect(card, 5, 5);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x15, 0x2a, 0x33));
            p.drawRect(QRectF(5, 20, 54, 6));
            p.setBrush(fillGradient(QRectF(10, 30, 11, 9), QColor(0xff, 0xe3, 0x8a), QColor(0xd4, 0xa0, 0x2a)));
            p.drawRoundedRect(QRectF(10, 30, 11, 9), 2, 2);
            p.setBrush(QColor(255, 255, 255, 200));
            for (int i = 0; i < 4; ++i)
                p.drawRect(QRectF(26 + i * 8, 42, 6, 3));
        } else if (word == QLatin1String("Emergency")) {
            p.setPen(outline(QColor(0x9a, 0x1c, 0x1c), 2));
            p.setBrush(fillGradient(QRectF(4, 4, 56, 56), Qt::white, QColor(0xf1, 0xe4, 0xe4)));
            p.drawRoundedRect(QRectF(5, 5, 54, 54), 10, 10);
            p.setPen(Qt::NoPen);
            p.setBrush(fillGradient(QRectF(12, 12, 40, 40), QColor(0xf2, 0x4a, 0x3f), QColor(0xc0, 0x1e, 0x1e)));
            QPainterPath cross;
            cross.addRoundedRect(QRectF(24, 12, 16, 40), 3, 3);
            cross.addRoundedRect(QRectF(12, 24, 40, 16), 3, 3);
            // Under the path's default odd-even fill, the overlap of the two bars would show as a
            // hole. simplified() merges them into one outline.
            p.drawPath(cross.simplified());
        } else if (word == QLatin1String("Family")) {
            person(p, QPointF(22, 18), 1.2, QColor(0x3f, 0x6f, 0xb5));
            person(p, QPointF(42, 20), 1.1, QColor(0xd2, 0x5b, 0x8a));
            person(p, QPointF(32, 36), 0.85, QColor(0xf0, 0xa0, 0x30));
        } else if (word == QLatin1String("Insurance")) {
            QPainterPath shield;
            // The outline starts at the top point and runs through four curves: right shoulder,
            // down to the tip, up the left side, and back.
            shield.moveTo(32, 5);
            shield.cubicTo(42, 11, 50, 12, 56, 12);
            shield.cubicTo(56, 36, 48, 50, 32, 59);
            shield.cubicTo(16, 50, 8, 36, 8, 12);
            shield.cubicTo(14, 12, 22, 11, 32, 5);
            p.setPen(outline(QColor(0x1e, 0x3f, 0x7a), 2));
            p.setBrush(fillGradient(QRectF(8, 5, 48, 54), QColor(0x5e, 0x8f, 0xe0), QColor(0x25, 0x4e, 0xa0)));
            p.drawPath(shield);
            p.setPen(outline(Qt::white, 5));
            p.drawPolyline(QPolygonF({ QPointF(20, 32), QPointF(29, 41), QPointF(45, 23) }));
        } else if (word == QLatin1String("Auto")) {
            QPainterPath body;
            body.moveTo(4, 44);
            body.lineTo(4, 34);
            body.cubicTo(6, 30, 10, 29, 14, 28);
            body.lineTo(20, 18);
            body.cubicTo(22, 16, 24, 15, 28, 15);
            body.lineTo(42, 15);
            body.cubicTo(46, 15, 48, 17, 50, 20);
            body.lineTo(55, 28);
            body.cubicTo(59, 29, 60, 31, 60, 35);
            body.lineTo(60, 44);
            body.closeSubpath();
            p.setPen(outline(QColor(0x7a, 0x16, 0x16), 2));
            p.setBrush(fillGradient(QRectF(4, 15, 56, 29), QColor(0xf0, 0x5a, 0x4a), QColor(0xb3, 0x22, 0x22)));
            p.drawPath(body);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xd8, 0xee, 0xfb));
            p.drawPolygon(QPolygonF({ QPointF(22, 27), QPointF(26, 19), QPointF(32, 19), QPointF(32, 27) }));
            p.drawPolygon(QPolygonF({ QPointF(35, 27), QPointF(35, 19), QPointF(44, 19), QPointF(49, 27) }));
            // The wheels, centred at x = 16 and x = 48 on y = 45, are drawn after the body so they
            // overlap its bottom edge at y = 44.
            for (double x : { 16.0, 48.0 }) {
                p.setBrush(QColor(0x22, 0x22, 0x28));
                p.drawEllipse(QPointF(x, 45), 8, 8);
                p.setBrush(QColor(0xc8, 0xcc, 0xd4));
                p.drawEllipse(QPointF(x, 45), 3.5, 3.5);
            }
        } else if (word == QLatin1String("Warranty")) {
            const QRectF paper(8, 4, 40, 50);
            p.setPen(outline(dark, 2));
            p.setBrush(fillGradient(paper, Qt::white, QColor(0xee, 0xf0, 0xe6)));
            p.drawRoundedRect(paper, 3, 3);
            p.setPen(outline(QColor(0x9a, 0xa3, 0xb3), 2.5));
            for (int i = 0; i < 4; ++i)
                p.drawLine(QPointF(15, 13 + i * 7), QPointF(41, 13 + i * 7));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x2f, 0x7f, 0xc4));
            p.drawPolygon(QPolygonF({ QPointF(38, 46), QPointF(34, 62), QPointF(41, 57), QPointF(44, 52) }));
            p.drawPolygon(QPolygonF({ QPointF(50, 46), QPointF(54, 62), QPointF(47, 57), QPointF(44, 52) }));
            p.setPen(outline(QColor(0xa0, 0x6a, 0x10), 1.5));
            // The seal's gradient centre is offset up and left of the disc, so its lighter colour
            // falls toward that side.
            QRadialGradient seal(QPointF(42, 42), 11);
            seal.setColorAt(0, QColor(0xff, 0xe0, 0x70));
            seal.setColorAt(1, QColor(0xe0, 0xa0, 0x20));
            p.setBrush(seal);
            p.drawEllipse(QPointF(44, 44), 10, 10);
        } else if (word == QLatin1String("Other")) {
            p.setPen(outline(QColor(0x9a, 0x6a, 0x10), 2));
            p.setBrush(fillGradient(QRectF(6, 10, 52, 44), QColor(0xf8, 0xc8, 0x50), QColor(0xe0, 0x9a, 0x20)));
            // The back of the folder, with its tab, is drawn first. The lighter front panel then
            // covers its lower part.
            QPainterPath back;
            back.moveTo(6, 52);
            back.lineTo(6, 14);
            back.lineTo(24, 14);
            back.lineTo(28, 19);
            back.lineTo(58, 19);
            back.lineTo(58, 52);
            back.closeSubpath();
            p.drawPath(back);
            p.setBrush(fillGradient(QRectF(6, 24, 52, 30), QColor(0xff, 0xdf, 0x7a), QColor(0xf2, 0xb2, 0x38)));
            p.drawRoundedRect(QRectF(6, 25, 52, 28), 3, 3);
        } else { // Info
            QRadialGradient g(QPointF(26, 22), 34);
            g.setColorAt(0, QColor(0x6f, 0xb2, 0xf5));
            g.setColorAt(1, QColor(0x1c, 0x5c, 0xb8));
            p.setPen(outline(QColor(0x12, 0x3f, 0x85), 2));
            p.setBrush(g);
            p.drawEllipse(QRectF(5, 5, 54, 54));
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(32, 18), 4.5, 4.5);
            p.drawRoundedRect(QRectF(27.5, 27, 9, 24), 3, 3);
        }
    }

    void drawButton(QPainter& p, const QString& name)
    {
        // Button names are matched exactly. Any unknown name falls through to the calendar
        // picture.
        p.setRenderHint(QPainter::Antialiasing);
        const QColor dark(0x33, 0x3d, 0x4f);
        if (name == QLatin1String("cmdJotter")) {
            p.setPen(outline(dark, 3));
            p.setBrush(fillGradient(QRectF(10, 6, 38, 52), QColor(0xff, 0xfb, 0xc8), QColor(0xf5, 0xe6, 0x8c)));
            p.drawRoundedRect(QRectF(10, 6, 38, 52), 3, 3);
            p.setPen(outline(QColor(0x9c, 0x8a, 0x3c), 3));
            for (int i = 0; i < 4; ++i)
                p.drawLine(QPointF(17, 18 + i * 9), QPointF(41, 18 + i * 9));
            p.setPen(outline(QColor(0x2f, 0x6f, 0xc4), 7));
            // The pencil is a single 7-wide round-capped stroke across the notepad.
            p.drawLine(QPointF(56, 20), QPointF(34, 50));
        } else if (name == QLatin1String("cmdCalculator")) {
            p.setPen(outline(dark, 3));
            p.setBrush(fillGradient(QRectF(12, 4, 40, 56), QColor(0x6a, 0x74, 0x88), QColor(0x3a, 0x42, 0x52)));
            p.drawRoundedRect(QRectF(12, 4, 40, 56), 5, 5);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xc9, 0xe8, 0xc0));
            p.drawRect(QRectF(17, 9, 30, 11));
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c) {
                    // The right-hand column of keys is orange and the rest are light grey.
                    p.setBrush(c == 2 ? QColor(0xf0, 0x9a, 0x3a) : QColor(0xee, 0xee, 0xee));
                    p.drawRoundedRect(QRectF(17 + c * 11, 25 + r * 11, 8, 8), 1.5, 1.5);
                }
        } else if (name == QLatin1String("cmdListColour")) {
            p.setPen(outline(QColor(0x8a, 0x63, 0x2a), 3));
            p.setBrush(fillGradient(QRectF(4, 8, 56, 48), QColor(0xf4, 0xd9, 0xa8), QColor(0xdf, 0xb5, 0x73)));
            QPainterPath palette;
            palette.addEllipse(QRectF(4, 8, 56, 48));
            QPainterPath hole;
            hole.addEllipse(QRectF(36, 36, 10, 10));
            // Subtracting the hole cuts a thumb opening through the palette, so the transparent
            // canvas shows through it.
            p.drawPath(palette.subtracted(hole));
            p.setPen(Qt::NoPen);
            const QColor dots[5] = { QColor(0xe5, 0x39, 0x35), QColor(0xfb, 0xc0, 0x2d), QColor(0x43, 0xa0, 0x47),
                                     QColor(0x1e, 0x88, 0xe5), QColor(0x8e, 0x24, 0xaa) };
            const QPointF at[5]
                = { QPointF(17, 22), QPointF(30, 16), QPointF(44, 20), QPointF(15, 37), QPointF(25, 46) };
            for (int i = 0; i < 5; ++i) {
                p.setBrush(dots[i]);
                p.drawEllipse(at[i], 5.5, 5.5);
            }
        } else if (name == QLatin1String("cmdBackground")) {
            p.setPen(outline(dark, 3));
            p.setBrush(fillGradient(QRectF(4, 10, 56, 44), QColor(0x7c, 0xc0, 0xf0), QColor(0xd8, 0xf0, 0xfb)));
            p.drawRoundedRect(QRectF(4, 10, 56, 44), 4, 4);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xff, 0xd5, 0x4f));
            p.drawEllipse(QPointF(46, 22), 6, 6);
            p.setBrush(QColor(0x3f, 0x91, 0x4a));
            p.drawPolygon(QPolygonF({ QPointF(6, 52), QPointF(24, 26), QPointF(38, 52) }));
            p.setBrush(QColor(0x5f, 0xb0, 0x5c));
            p.drawPolygon(QPolygonF({ QPointF(26, 52), QPointF(42, 32), QPointF(58, 52) }));
        } else if (name == QLatin1String("cmdFileBackup")) {
            p.setPen(outline(QColor(0x1c, 0x36, 0x66), 3));
            p.setBrush(fillGradient(QRectF(6, 6, 52, 52), QColor(0x4a, 0x78, 0xc8), QColor(0x26, 0x4a, 0x8e)));
            QPainterPath disk;
            disk.moveTo(6, 6);
            disk.lineTo(48, 6);
            disk.lineTo(58, 16);
            disk.lineTo(58, 58);
            disk.lineTo(6, 58);
            disk.closeSubpath();
            p.drawPath(disk);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xd6, 0xdc, 0xe6));
            // The shutter sits at the top of the disk. The white label below carries a small clock
            // face with two hands.
            p.drawRect(QRectF(16, 6, 28, 16));
            p.setBrush(Qt::white);
            p.drawRoundedRect(QRectF(14, 32, 36, 22), 2, 2);
            p.setPen(outline(QColor(0xc0, 0x2b, 0x2b), 3));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(32, 43), 7, 7);
            p.drawLine(QPointF(32, 43), QPointF(32, 39));
            p.drawLine(QPointF(32, 43), QPointF(35, 45));
        } else if (name == QLatin1String("cmdMenu")) {
            p.setPen(outline(dark, 3));
            p.setBrush(fillGradient(QRectF(6, 6, 52, 52), Qt::white, QColor(0xe4, 0xea, 0xf2)));
            p.drawRoundedRect(QRectF(6, 6, 52, 52), 5, 5);
            for (int i = 0; i < 4; ++i) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(0x2f, 0x7f, 0xc4));
                p.drawEllipse(QPointF(16, 17 + i * 10), 3.5, 3.5);
                p.setPen(outline(QColor(0x4a, 0x5a, 0x75), 3.5));
                p.drawLine(QPointF(24, 17 + i * 10), QPointF(50, 17 + i * 10));
            }
        } else { // cmdCalendar
            drawCategory(p, QStringLiteral("DatesByMonth"));
        }
    }

} // namespace

QImage drawDefaultScreen(int number, const QSize& size)
{
    // RGB32 has no alpha, and a new QImage's contents are undefined, so it is filled white before
    // the picture is painted.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawScreen(p, number, size.width(), size.height());
    return image;
}

// Writes defaultscreen1.jpg to defaultscreen10.jpg into folder, skipping any that already exist so
// those files are left alone. Returns how many files were written. If 3 and 7 are missing and both
// save, the result is 2.
int createMissingDefaultScreens(const QString& folder)
{
    int written = 0;
    for (int n = 1; n <= 10; ++n) {
        const QString path = QDir(folder).filePath(QStringLiteral("defaultscreen%1.jpg").arg(n));
        if (QFileInfo::exists(path))
            continue;
        QByteArray bytes;
        QBuffer buffer(&bytes);
        // The picture is encoded as JPEG at quality 90 in memory first, so the file is written in
        // one step.
        buffer.open(QIODevice::WriteOnly);
        // A failed encode or write skips only that number. The loop goes on to the rest.
        if (!drawDefaultScreen(n).save(&buffer, "JPG", 90))
            continue;
        if (writeFileAtomically(path, bytes))
            ++written;
    }
    return written;
}

QIcon categoryIcon(const QString& selectionWord)
{
    QIcon icon;
    // The picture is drawn on a 64-pixel canvas in both passes. The 64 entry is used as is, and
    // the 32 entry is a smooth downscale.
    for (int size : { 64, 32 }) {
        QPixmap pm = canvas(64);
        {
            QPainter p(&pm);
            drawCategory(p, selectionWord);
        }
        icon.addPixmap(size == 64 ? pm : pm.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    return icon;
}

QIcon buttonIcon(const QString& buttonName)
{
    QPixmap pm = canvas(64);
    {
        QPainter p(&pm);
        drawButton(p, buttonName);
    }
    // The icon carries 64, 32 and 16 pixel versions, all scaled from one 64-pixel drawing.
    QIcon icon(pm);
    icon.addPixmap(pm.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    icon.addPixmap(pm.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return icon;
}

QPixmap bannerPixmap(const QSize& size)
{
    // expandedTo raises each side to at least 1, so an empty or zero size still yields a drawable
    // pixmap.
    QPixmap pm(size.expandedTo(QSize(1, 1)));
    QPainter p(&pm);
    const double w = pm.width(), h = pm.height();
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(0xf7, 0xfa, 0xfe));
    g.setColorAt(0.5, QColor(0xe2, 0xeb, 0xf7));
    g.setColorAt(1, QColor(0xc9, 0xd8, 0xee));
    p.fillRect(QRectF(0, 0, w, h), g);
    // A blue tint at both ends fades to clear at the middle, over the vertical gradient.
    QLinearGradient sheen(0, 0, w, 0);
    sheen.setColorAt(0, QColor(0x9c, 0xb8, 0xe0, 110));
    sheen.setColorAt(0.5, QColor(255, 255, 255, 0));
    sheen.setColorAt(1, QColor(0x9c, 0xb8, 0xe0, 110));
    p.fillRect(QRectF(0, 0, w, h), sheen);
    p.setPen(QColor(0x8f, 0xa8, 0xcc));
    // Offsets of half a pixel centre the 1-pixel lines on the last and first pixel rows.
    p.drawLine(QPointF(0, h - 0.5), QPointF(w, h - 0.5));
    p.setPen(QColor(255, 255, 255, 200));
    p.drawLine(QPointF(0, 0.5), QPointF(w, 0.5));
    return pm;
}

QPixmap printBookPixmap(const QSize& size)
{
    QPixmap pm(size.expandedTo(QSize(1, 1)));
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = pm.width(), h = pm.height();
    // A card with an open booklet on it.
    const QRectF card(1, 1, w - 2, h - 2);
    p.setPen(QPen(QColor(0x8f, 0xa3, 0xbf), 1));
    p.setBrush(fillGradient(card, QColor(0xfd, 0xfe, 0xff), QColor(0xd9, 0xe4, 0xf2)));
    p.drawRoundedRect(card, 8, 8);

    // The booklet is 0.7 of the width and half the height, with its spine at the centre and 0.12
    // of the height down. For 100 × 80 that is 70 × 40 with the spine top at (50, 9.6).
    const double bw = w * 0.7, bh = h * 0.5;
    const QPointF spineTop(w / 2, h * 0.12);
    const QColor cover(0x2f, 0x5f, 0xa8);
    p.setPen(QPen(QColor(0x1d, 0x3c, 0x70), 1.5));
    p.setBrush(cover);
    QPainterPath covers;
    // The cover is drawn first, 4 pixels wider on each side and slightly lower than the pages, so
    // its edges show around them.
    covers.moveTo(spineTop + QPointF(0, bh + 6));
    covers.lineTo(spineTop + QPointF(-bw / 2 - 4, bh + 2));
    covers.lineTo(spineTop + QPointF(-bw / 2 - 4, 6));
    covers.lineTo(spineTop + QPointF(0, 10));
    covers.lineTo(spineTop + QPointF(bw / 2 + 4, 6));
    covers.lineTo(spineTop + QPointF(bw / 2 + 4, bh + 2));
    covers.closeSubpath();
    p.drawPath(covers);
    // side −1 draws the left page and +1 the right one. Each page's curved edges meet at the
    // spine.
    for (int side : { -1, 1 }) {
        QPainterPath page;
        page.moveTo(spineTop + QPointF(0, bh));
        page.cubicTo(spineTop + QPointF(side * bw * 0.2, bh - 8), spineTop + QPointF(side * bw * 0.35, bh - 6),
                     spineTop + QPointF(side * bw / 2, bh - 4));
        page.lineTo(spineTop + QPointF(side * bw / 2, 0));
        page.cubicTo(spineTop + QPointF(side * bw * 0.35, -2), spineTop + QPointF(side * bw * 0.2, -4),
                     spineTop + QPointF(0, 4));
        page.closeSubpath();
        p.setPen(QPen(QColor(0x9a, 0xa6, 0xb8), 1));
        // The fill rectangle is only 1 wide because the gradient uses only its vertical span.
        p.setBrush(fillGradient(QRectF(spineTop, QSizeF(1, bh)), Qt::white, QColor(0xee, 0xf1, 0xf6)));
        p.drawPath(page);
        p.setPen(QPen(QColor(0xa8, 0xb4, 0xc8), 1.5));
        for (int i = 0; i < 5; ++i) {
            const double y = spineTop.y() + bh * (0.2 + i * 0.14);
            const double x0 = spineTop.x() + side * bw * 0.08;
            // Five text lines are drawn per page, and the last one is shorter.
            const double x1 = spineTop.x() + side * bw * (i == 4 ? 0.3 : 0.42);
            p.drawLine(QPointF(x0, y), QPointF(x1, y));
        }
    }
    p.setPen(QPen(QColor(0xc0, 0x2b, 0x2b), 3, Qt::SolidLine, Qt::FlatCap));
    // The red ribbon hangs 0.3 of the booklet's width right of the spine, from just above the
    // pages to 0.45 of their height.
    p.drawLine(spineTop + QPointF(bw * 0.3, -2), spineTop + QPointF(bw * 0.3, bh * 0.45));
    return pm;
}

} // namespace MainWindowPictures
