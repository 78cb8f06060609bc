// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenPictures.h"

#include "Units.h"

#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace ScreenPictures {

namespace {

    QPixmap blank(int size)
    {
        // The pixmap starts fully transparent, so only the drawn shapes show on the button.
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        return pm;
    }

    // A sheet of paper with a folded corner, in a box of `size`.
    void drawSheet(QPainter& p, int size)
    {
        // Every coordinate is a fraction of size, so the picture scales. For example, at size 32
        // the sheet runs from x 5.76 to 26.24.
        const qreal s = size;
        QPainterPath sheet;
        sheet.moveTo(s * 0.18, s * 0.06);
        sheet.lineTo(s * 0.62, s * 0.06);
        sheet.lineTo(s * 0.82, s * 0.26);
        sheet.lineTo(s * 0.82, s * 0.94);
        sheet.lineTo(s * 0.18, s * 0.94);
        sheet.closeSubpath();
        // The outline pen is size/24 wide: 1.5 pixels at 36.
        p.setPen(QPen(QColor(90, 90, 90), s / 24.0));
        p.setBrush(Qt::white);
        p.drawPath(sheet);
        QPainterPath fold;
        // The fold is a grey triangle drawn over the sheet's cut corner.
        fold.moveTo(s * 0.62, s * 0.06);
        fold.lineTo(s * 0.62, s * 0.26);
        fold.lineTo(s * 0.82, s * 0.26);
        p.setBrush(QColor(220, 220, 220));
        p.drawPath(fold);
        p.setPen(QPen(QColor(160, 180, 210), s / 20.0));
        // Four ruled lines are drawn at 0.40, 0.52, 0.64 and 0.76 of the height.
        for (int i = 0; i < 4; ++i) {
            const qreal y = s * (0.40 + 0.12 * i);
            p.drawLine(QPointF(s * 0.28, y), QPointF(s * 0.72, y));
        }
    }

    // The sheet with a round badge at its lower right carrying two white strokes (a plus or a cross).
    QPixmap sheetWithBadge(int size, const QColor& badge, qreal strokeWidth, const QList<QLineF>& strokes)
    {
        QPixmap pm = blank(size);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        drawSheet(p, size);
        const qreal s = size;
        p.setPen(Qt::NoPen);
        p.setBrush(badge);
        // The badge spans 0.48 to 0.96 on both axes, so its centre is (0.72, 0.72) and its radius
        // 0.24. The strokes passed in are laid out around that centre.
        p.drawEllipse(QRectF(s * 0.48, s * 0.52, s * 0.48, s * 0.48));
        // Round caps keep the ends of the short strokes soft at small sizes.
        p.setPen(QPen(Qt::white, strokeWidth, Qt::SolidLine, Qt::RoundCap));
        for (const QLineF& line : strokes)
            p.drawLine(line);
        return pm;
    }

} // namespace

QPixmap newRecord(int size)
{
    // A green plus at the lower right.
    const qreal s = size;
    // The plus is 0.28 of size on each arm and stroked size/9 wide, about 4 pixels at 36. The
    // badge covers the lower right lines of the sheet.
    return sheetWithBadge(size, QColor(30, 150, 50), s / 9.0,
                          { QLineF(s * 0.72, s * 0.62, s * 0.72, s * 0.90),
                            QLineF(s * 0.58, s * 0.76, s * 0.86, s * 0.76) });
}

QPixmap updateRecord(int size)
{
    QPixmap pm = blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // A diskette.
    QPainterPath disk;
    disk.moveTo(s * 0.10, s * 0.08);
    disk.lineTo(s * 0.78, s * 0.08);
    disk.lineTo(s * 0.92, s * 0.22);
    disk.lineTo(s * 0.92, s * 0.92);
    disk.lineTo(s * 0.10, s * 0.92);
    disk.closeSubpath();
    p.setPen(QPen(QColor(20, 40, 90), s / 24.0));
    p.setBrush(QColor(45, 90, 170));
    p.drawPath(disk);
    p.setBrush(QColor(235, 235, 235));
    p.setPen(Qt::NoPen);
    // A light rectangle at the top, with a blue slot drawn over its right part.
    p.drawRect(QRectF(s * 0.26, s * 0.10, s * 0.46, s * 0.26));
    p.setBrush(QColor(45, 90, 170));
    p.drawRect(QRectF(s * 0.56, s * 0.14, s * 0.10, s * 0.18));
    p.setBrush(Qt::white);
    // A white label across the lower half carries the green tick.
    p.drawRect(QRectF(s * 0.22, s * 0.52, s * 0.58, s * 0.36));
    // Round caps and joins keep the tick's corner smooth; NoBrush leaves the open path unfilled.
    p.setPen(QPen(QColor(30, 150, 50), s / 10.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath tick;
    tick.moveTo(s * 0.34, s * 0.70);
    tick.lineTo(s * 0.46, s * 0.81);
    tick.lineTo(s * 0.68, s * 0.58);
    p.drawPath(tick);
    return pm;
}

QPixmap deleteRecord(int size)
{
    // A red cross at the lower right.
    const qreal s = size;
    // Two diagonals, 0.20 of size on each axis, cross at (0.72, 0.76).
    return sheetWithBadge(size, QColor(200, 30, 30), s / 10.0,
                          { QLineF(s * 0.62, s * 0.66, s * 0.82, s * 0.86),
                            QLineF(s * 0.82, s * 0.66, s * 0.62, s * 0.86) });
}

QPixmap importServices(int size)
{
    QPixmap pm = blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    drawSheet(p, size);
    const qreal s = size;
    // A blue arrow pointing into the list.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 100, 200));
    QPainterPath arrow;
    // The arrow starts at the left edge and overlaps the sheet's left side, so its point lies
    // among the lines.
    arrow.moveTo(s * 0.02, s * 0.40);
    arrow.lineTo(s * 0.30, s * 0.40);
    arrow.lineTo(s * 0.30, s * 0.28);
    arrow.lineTo(s * 0.52, s * 0.50);
    arrow.lineTo(s * 0.30, s * 0.72);
    arrow.lineTo(s * 0.30, s * 0.60);
    arrow.lineTo(s * 0.02, s * 0.60);
    arrow.closeSubpath();
    p.drawPath(arrow);
    return pm;
}

QPixmap info(int size)
{
    QPixmap pm = blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // The gradient's centre sits above and left of the middle, so the disc is lighter at its upper
    // left.
    QRadialGradient g(QPointF(s * 0.4, s * 0.35), s * 0.6);
    g.setColorAt(0, QColor(110, 170, 240));
    g.setColorAt(1, QColor(30, 80, 170));
    p.setPen(QPen(QColor(20, 50, 120), s / 30.0));
    p.setBrush(g);
    p.drawEllipse(QRectF(s * 0.05, s * 0.05, s * 0.90, s * 0.90));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // A white dot over a rounded bar, both centred on x 0.50.
    p.drawEllipse(QRectF(s * 0.43, s * 0.18, s * 0.14, s * 0.14));
    p.drawRoundedRect(QRectF(s * 0.43, s * 0.38, s * 0.14, s * 0.42), s * 0.04, s * 0.04);
    return pm;
}

} // namespace ScreenPictures

QToolButton* pictureButton(QWidget* parent, const QString& name, const QString& tip, const QPixmap& picture,
                           int widthTwips, int inset)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setAccessibleName(tip.trimmed());
    // The button's size comes from twips, 750 twips high. The icon is a square of the smaller side
    // less `inset`: if the conversion gives 45 by 50 pixels, the icon is 45 - 12 = 33 pixels.
    const QSize size(twipsToPixelsX(widthTwips), twipsToPixelsY(750));
    const int side = qMin(size.width(), size.height()) - inset;
    b->setIcon(QIcon(picture));
    b->setIconSize(QSize(side, side));
    b->setFixedSize(size);
    // StrongFocus lets the button take the focus by both Tab and click.
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}
