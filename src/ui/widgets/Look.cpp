// SPDX-License-Identifier: GPL-3.0-or-later
#include "Look.h"

#include "Colours.h"

#include <QEvent>
#include <QPalette>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace Look {

namespace {

// The Disabled group is left out here, so disabled text keeps the colours the palette already had.
constexpr QPalette::ColorGroup Groups[] = { QPalette::Active, QPalette::Inactive };
constexpr char WantedTextProperty[] = "lookWantedText";

void applyTextColour(QWidget* widget, const QColor& text)
{
    QPalette p = widget->palette();
    bool changed = false;
    for (auto group : Groups) {
        // Each group's ink is worked out against that group's own window colour, so active and
        // inactive text can end up different.
        const QColor ink = Colours::readableText(p.color(group, QPalette::Window), text);
        changed = changed || p.color(group, QPalette::WindowText) != ink;
        p.setColor(group, QPalette::WindowText, ink);
    }
    if (changed) // setting the same colours again would only announce another change
        widget->setPalette(p);
}

// A text colour chosen against the desktop's background is chosen again when the widget's palette changes
// (the desktop turning from light to dark, say), once the widget has taken the new palette.
class DesktopPaletteWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange) {
            QPointer<QWidget> widget = qobject_cast<QWidget*>(watched);
            QTimer::singleShot(0, this, [widget] {
                if (!widget)
                    return;
                // Deferred by a zero-length timer so the widget has finished taking its new
                // palette; the QPointer makes the call a no-op if the widget is deleted first. The
                // setPalette inside may raise another PaletteChange, but once the colours match,
                // applyTextColour sets nothing and the cycle stops.
                applyTextColour(widget, widget->property(WantedTextProperty).value<QColor>());
            });
        }
        // Returning false lets the widget still receive every event, the palette change included.
        return false;
    }
};

DesktopPaletteWatch* paletteWatch()
{
    // A single watcher serves every widget; it is created on first use, has no parent and is never
    // deleted.
    static auto* watch = new DesktopPaletteWatch;
    return watch;
}

} // namespace

void setBackground(QWidget* widget, const QColor& background, const QColor& text)
{
    const QColor ink = Colours::readableText(background, text);
    QPalette p = widget->palette();
    for (auto group : Groups) {
        p.setColor(group, QPalette::Window, background);
        p.setColor(group, QPalette::WindowText, ink);
    }
    // The disabled background is set too, so a disabled widget keeps the painted colour instead of
    // the desktop's.
    p.setColor(QPalette::Disabled, QPalette::Window, background);
    widget->setPalette(p);
    // Without auto-fill the Window colour would not be painted behind the widget.
    widget->setAutoFillBackground(true);
}

void setFieldBackground(QWidget* widget, const QColor& base, const QColor& text)
{
    const QColor ink = Colours::readableText(base, text);
    QPalette p = widget->palette();
    for (auto group : Groups) {
        p.setColor(group, QPalette::Base, base);
        p.setColor(group, QPalette::Text, ink);
    }
    widget->setPalette(p);
}

void setTextColour(QWidget* widget, const QColor& text)
{
    // The property is invalid only before a widget's first call, so the watcher is installed once
    // per widget however often this runs.
    if (!widget->property(WantedTextProperty).isValid())
        widget->installEventFilter(paletteWatch());
    // Stored before applying, so a later palette change re-applies the latest wanted colour.
    widget->setProperty(WantedTextProperty, text);
    applyTextColour(widget, text);
}

void setFaceless(QWidget* button)
{
    QPalette p = button->palette();
    for (auto group : Groups) {
        const QColor background = p.color(group, QPalette::Window);
        p.setColor(group, QPalette::Button, background);
        p.setColor(group, QPalette::ButtonText, Colours::readableText(background));
    }
    button->setPalette(p);
}

} // namespace Look
