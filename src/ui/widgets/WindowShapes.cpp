// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowShapes.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <cmath>

namespace {

// Keeps the shape in step with the window's size and paints the frame over its contents.
class RoundShape : public QObject {
public:
    // The filter is parented to the window, so it is destroyed with it and needs no delete; the
    // shape is applied once at once, before any resize arrives.
    RoundShape(QWidget* window, int corner, int frameX, int frameY)
        : QObject(window)
        , m_window(window)
        , m_corner(corner)
        , m_frameX(frameX)
        , m_frameY(frameY)
    {
        window->installEventFilter(this);
        apply();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window) {
            if (event->type() == QEvent::Resize)
                apply();
            else if (event->type() == QEvent::Paint) {
                // Let the window paint first, then draw the frame along the cut.
                m_window->removeEventFilter(this);
                // The filter is taken off while the paint event is sent again, so the window
                // paints its own contents without this filter catching that same event a second
                // time.
                QCoreApplication::sendEvent(m_window, event);
                m_window->installEventFilter(this);
                paintFrame();
                // Returning true stops the original paint event, which has already been delivered
                // by the call above.
                return true;
            }
        }
        return false;
    }

private:
    QPainterPath outline() const
    {
        QPainterPath path;
        // The radii are half of corner, so each corner is a corner × corner ellipse: a corner of
        // 20 gives radii of 10.
        path.addRoundedRect(QRectF(m_window->rect()), m_corner / 2.0, m_corner / 2.0);
        return path;
    }

    // On a platform whose name contains offscreen or minimal, a top-level window gets no mask,
    // only the repaint; a child widget is masked on every platform.
    void apply()
    {
        // Platforms without window shapes (offscreen, minimal) only get the painted frame.
        static const bool shapes = !QGuiApplication::platformName().contains(QLatin1String("offscreen"))
            && !QGuiApplication::platformName().contains(QLatin1String("minimal"));
        if (shapes || !m_window->isWindow())
            m_window->setMask(QRegion(outline().toFillPolygon().toPolygon()));
        m_window->update();
    }

    void paintFrame()
    {
        QPainter p(m_window);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(QColor(0, 0, 128));
        // The stroke is centred on the outline, so a frame of 3 gives a 6-pixel pen, of which 3
        // pixels lie inside the window.
        pen.setWidthF(std::max(m_frameX, m_frameY) * 2.0); // half of it falls outside the mask
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(outline());
    }

    QPointer<QWidget> m_window;
    int m_corner;
    int m_frameX;
    int m_frameY;
};

} // namespace

void ROUND_FORM(QWidget* window, int corner, double verticalBorder, double horizontalBorder)
{
    if (!window)
        return;
    // The RoundShape is owned by the window as its parent, so nothing keeps or deletes the pointer
    // here.
    new RoundShape(window, corner, int(std::lround(verticalBorder)), int(std::lround(horizontalBorder)));
}

// Opacity is level / 255, so 255 gives 1.0 and 128 about 0.5; a bad level is checked before a null
// window.
int Translucency(QWidget* window, int level)
{
    if (level < 0 || level > 255)
        return 1;
    if (!window)
        return 2;
    window->setWindowOpacity(level / 255.0);
    return 0;
}
