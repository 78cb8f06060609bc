#include "Look.h"

#include "Colours.h"

#include <QPalette>
#include <QWidget>

namespace Look {

namespace {

constexpr QPalette::ColorGroup Groups[] = { QPalette::Active, QPalette::Inactive };

} // namespace

void setBackground(QWidget* widget, const QColor& background, const QColor& text)
{
    const QColor ink = Colours::readableText(background, text);
    QPalette p = widget->palette();
    for (auto group : Groups) {
        p.setColor(group, QPalette::Window, background);
        p.setColor(group, QPalette::WindowText, ink);
    }
    p.setColor(QPalette::Disabled, QPalette::Window, background);
    widget->setPalette(p);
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
    QPalette p = widget->palette();
    for (auto group : Groups)
        p.setColor(group, QPalette::WindowText, Colours::readableText(p.color(group, QPalette::Window), text));
    widget->setPalette(p);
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
