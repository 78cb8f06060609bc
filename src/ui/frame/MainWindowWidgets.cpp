// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowWidgets.h"

#include "MonthDrawing.h"
#include "Units.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTime>

#include <cmath>

using namespace MainWindowLogic;

ClockFace::ClockFace(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("picClock"));
    setAccessibleName(tr("Clock"));
    QFont f = font();
    f.setPointSize(10);
    f.setBold(true);
    setFont(f);
    // The widget paints every pixel itself: the kept dial, or a window-colour fill before one
    // exists.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(true);
}

void ClockFace::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    drawClockFace();
}

void ClockFace::drawClockFace()
{
    // m_drawing blocks a nested call while the dial is being painted. A zero-sized widget has
    // nothing to draw.
    if (m_drawing || width() <= 0 || height() <= 0)
        return;
    const qreal ratio = devicePixelRatioF();
    const QColor background = palette().color(QPalette::Window);
    // The kept dial still matches: same pixel size (logical size times ratio), same ratio,
    // background and font. Only the hands are forced to repaint.
    if (!m_dial.isNull() && m_dial.size() == size() * ratio && m_dial.devicePixelRatio() == ratio
        && m_dialBackground == background && m_dialFont == font()) {
        m_lastSecondAngle = -1;
        update();
        return;
    }
    m_drawing = true;
    // Counts real redraws only, not cache hits. It is exposed through dialDrawCount.
    ++m_dialDraws;
    m_centre = clockCentre(width(), height());
    const double cx = m_centre.x(), cy = m_centre.y();

    // The pixmap is in device pixels with its ratio set, so painting stays in logical units. A
    // 100×100 widget at ratio 2 gets a 200×200 pixmap.
    m_dial = QPixmap(size() * ratio);
    m_dial.setDevicePixelRatio(ratio);
    m_dial.fill(background);
    m_dialBackground = background;
    m_dialFont = font();
    QPainter p(&m_dial);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font());
    const QFontMetricsF metrics(font());
    for (const DialTick& tick : dialTicks(cx, cy)) {
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), tick.width, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(tick.inner, tick.outer);
        if (tick.numeral > 0) {
            const QString text = QString::number(tick.numeral);
            const double w = metrics.horizontalAdvance(text);
            const double h = metrics.height();
            p.setPen(Qt::black);
            // Centres the numeral on numeralCentre. The text's top is centre minus half the
            // height, and adding the ascent gives the baseline.
            p.drawText(QPointF(tick.numeralCentre.x() - w / 2, tick.numeralCentre.y() - h / 2 + metrics.ascent()),
                       text);
        }
    }
    p.end();
    // Makes the next setHands call repaint even when the second angle has not changed.
    m_lastSecondAngle = -1;
    m_drawing = false;
    update();
}

bool ClockFace::setHands(const HandAngles& angles, const QString& amPm)
{
    // The same second angle as last time means no repaint, and false is returned.
    if (angles.second == m_lastSecondAngle)
        return false;
    m_lastSecondAngle = angles.second;
    m_angles = angles;
    m_amPm = amPm;
    m_handsSet = true;
    update();
    return true;
}

void ClockFace::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!m_dial.isNull())
        p.drawPixmap(0, 0, m_dial);
    else
        p.fillRect(rect(), palette().color(QPalette::Window));
    // Until the first setHands call only the dial is shown.
    if (!m_handsSet)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font());
    p.setPen(Qt::black);
    p.drawText(QPointF(0, QFontMetricsF(font()).ascent()), m_amPm);
    const double cx = m_centre.x(), cy = m_centre.y();
    const QColor blue = colourFromLong(0xFF0000);
    const QColor red = colourFromLong(255);
    struct Hand {
        double angle, length;
        int width;
        QColor colour;
    };
    // Hour, minute and second hands as fractions of the radius handed to handEnd (0.5, 0.85, 1.0),
    // with pen widths 7, 3 and 1.
    const Hand hands[3]
        = { { m_angles.hour, 0.5, 7, blue }, { m_angles.minute, 0.85, 3, blue }, { m_angles.second, 1.0, 1, red } };
    for (const Hand& h : hands) {
        p.setPen(QPen(h.colour, h.width, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(cx, cy), handEnd(cx, cy, h.length, h.angle));
    }
}

MonthThumbnail::MonthThumbnail(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("picCalendar"));
    setAccessibleName(tr("Month"));
    setAutoFillBackground(true);
}

double MonthThumbnail::scaleWidth() const
{
    // The widget's pixel width expressed in twips, the unit DrawMonth and the released signal use.
    return pixelsToTwipsX(width());
}

double MonthThumbnail::scaleHeight() const
{
    return pixelsToTwipsY(height());
}

void MonthThumbnail::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(rect(), palette().color(QPalette::Window));
    // The last argument is 15% of the width in twips, rounded. A 2000-twip-wide thumbnail passes
    // 300.
    DrawMonth(p, QSizeF(scaleWidth(), scaleHeight()), int(std::lround(0.15 * scaleWidth())));
}

void MonthThumbnail::mouseReleaseEvent(QMouseEvent* event)
{
    // Both coordinates are converted to twips, matching scaleWidth and scaleHeight.
    emit released(event->button(),
                  QPointF(pixelsToTwipsX(event->position().x()), pixelsToTwipsY(event->position().y())));
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // Clicked only on a left-button release inside the label, so dragging off before release does
    // nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
