#include "WindowFit.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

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

void installForAllWindows()
{
    static ShowFilter* filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new ShowFilter(qApp);
    qApp->installEventFilter(filter);
}

} // namespace WindowFit
