// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFit.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace WindowFit {

namespace {

    // The frame's extra size around the client area: known once the window exists, else none.
    QMargins frameMargins(const QWidget* window)
    {
        const QRect frame = window->frameGeometry();
        const QRect inner = window->geometry();
        return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                        frame.bottom() - inner.bottom());
    }

    bool isPopup(const QWidget* w)
    {
        const Qt::WindowType type = w->windowType();
        return type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop || type == Qt::SubWindow;
    }

    constexpr char PlacedByDesktop[] = "ostrelPlacedByDesktop";

    class ShowFilter : public QObject {
    public:
        using QObject::QObject;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (!watched->isWidgetType())
                return QObject::eventFilter(watched, event);
            auto* w = static_cast<QWidget*>(watched);
            if (!w->isWindow() || isPopup(w))
                return QObject::eventFilter(watched, event);
            if (event->type() == QEvent::Show) {
                fitWindow(w);
                // A window manager places a new window itself, frame and all, after it is shown: the first
                // move it makes is fitted too (later moves are the user's own).
                w->setProperty(PlacedByDesktop, true);
            } else if (event->type() == QEvent::Move && w->property(PlacedByDesktop).toBool()) {
                w->setProperty(PlacedByDesktop, QVariant());
                // The frame's size may be learnt a moment later than the place: fitted again then.
                QTimer::singleShot(0, w, [w] { fitWindow(w); });
                QTimer::singleShot(250, w, [w] { fitWindow(w); });
            } else if ((event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange)
                       && w->isVisible()) {
                // The desktop gives a maximised window back its normal size, or puts its frame around a
                // window, after the window was shown: fit again once that size and frame are known.
                QTimer::singleShot(0, w, [w] { fitWindow(w); });
            }
            return QObject::eventFilter(watched, event);
        }
    };

} // namespace

QRect availableArea(const QWidget* window)
{
    // The screen under the window's middle: a window placed on another screen before it is first shown
    // still counts as being on the primary one.
    const QScreen* screen = window ? QGuiApplication::screenAt(window->frameGeometry().center()) : nullptr;
    if (!screen && window)
        screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QSize roomFor(const QWidget* window)
{
    const QRect area = availableArea(window);
    if (area.isEmpty())
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QMargins m = frameMargins(window);
    return QSize(area.width() - m.left() - m.right(), area.height() - m.top() - m.bottom());
}

void fitWindow(QWidget* window)
{
    if (!window || !window->isWindow())
        return;
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    const QRect area = availableArea(window);
    if (area.isEmpty())
        return;
    const QMargins m = frameMargins(window);
    const QSize room = roomFor(window);
    QSize size = window->size();
    if (size.width() > room.width() || size.height() > room.height()) {
        size = size.boundedTo(room);
        // A fixed or minimum size larger than the screen gives way too.
        window->setMinimumSize(window->minimumSize().boundedTo(size));
        window->resize(size);
    }
    QRect frame(window->pos(), window->size().grownBy(m));
    if (frame.right() > area.right())
        frame.moveRight(area.right());
    if (frame.bottom() > area.bottom())
        frame.moveBottom(area.bottom());
    if (frame.left() < area.left())
        frame.moveLeft(area.left());
    if (frame.top() < area.top())
        frame.moveTop(area.top());
    if (frame.topLeft() != window->pos())
        window->move(frame.topLeft());
}

bool fitsInside(const QWidget* window)
{
    return window && availableArea(window).contains(window->frameGeometry());
}

std::optional<QRect> clearOf(const QRect& still, const QRect& mover, const QRect& area)
{
    if (!still.intersects(mover))
        return std::nullopt;
    constexpr int gap = 8;
    std::optional<QRect> best;
    int bestDistance = 0;
    const auto consider = [&](QRect r) {
        // Kept within the area along the other axis.
        if (r.left() < area.left())
            r.moveLeft(area.left());
        if (r.right() > area.right())
            r.moveRight(area.right());
        if (r.top() < area.top())
            r.moveTop(area.top());
        if (r.bottom() > area.bottom())
            r.moveBottom(area.bottom());
        if (!area.contains(r) || r.intersects(still))
            return;
        const int distance = (r.topLeft() - mover.topLeft()).manhattanLength();
        if (!best || distance < bestDistance) {
            best = r;
            bestDistance = distance;
        }
    };
    consider(mover.translated(still.right() + gap - mover.left() + 1, 0));
    consider(mover.translated(still.left() - gap - mover.right() - 1, 0));
    consider(mover.translated(0, still.bottom() + gap - mover.top() + 1));
    consider(mover.translated(0, still.top() - gap - mover.bottom() - 1));
    return best;
}

std::pair<QRect, QRect> sideBySide(const QRect& first, const QRect& second, const QRect& area)
{
    constexpr int gap = 8;
    const int total = first.width() + gap + second.width();
    int left = area.left() + std::max(0, (area.width() - total) / 2);
    QRect a(QPoint(left, first.top()), first.size());
    QRect b(QPoint(a.right() + 1 + gap, second.top()), second.size());
    if (b.right() > area.right())
        b.moveRight(area.right());
    for (QRect* r : { &a, &b }) {
        if (r->bottom() > area.bottom())
            r->moveBottom(area.bottom());
        if (r->top() < area.top())
            r->moveTop(area.top());
    }
    return { a, b };
}

void moveClearOf(QWidget* still, QWidget* mover)
{
    if (!still || !mover || !still->isVisible() || !mover->isVisible())
        return;
    const QRect area = availableArea(mover);
    const QRect a = still->frameGeometry();
    const QRect b = mover->frameGeometry();
    if (!a.intersects(b))
        return;
    if (const std::optional<QRect> place = clearOf(a, b, area)) {
        mover->move(place->topLeft());
        return;
    }
    const auto [first, second] = sideBySide(a, b, area);
    still->move(first.topLeft());
    mover->move(second.topLeft());
}

void installForAllWindows()
{
    static ShowFilter* filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new ShowFilter(qApp);
    qApp->installEventFilter(filter);
}

} // namespace WindowFit
