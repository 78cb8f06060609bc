// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolWindowKit.h"

#include "PictureChooser.h"
#include "Settings.h"
#include "Units.h"
#include "Utilities.h"

#include <QColorDialog>
#include <QWidget>

namespace ToolWindows {

void place(QWidget* w, int left, int top, int width, int height)
{
    // Left and width go through the X conversion and top and height through the Y one, so a value
    // of 1440 gives different pixel counts on the two axes wherever the conversions differ.
    w->setGeometry(twipsToPixelsX(left), twipsToPixelsY(top), twipsToPixelsX(width), twipsToPixelsY(height));
}

void placeOverMainWindow(QWidget* window, QWidget* main, QWidget* panel)
{
    // A missing main window or panel leaves the window where Qt put it; nothing is moved.
    if (!window || !main || !panel)
        return;
    const QRect frame = main->frameGeometry();
    const QPoint panelTop = panel->mapTo(main, QPoint(0, 0));
    // For example, with frame left 100, panel width 200, frame width 1000, panel at x 0 and a
    // 400-wide window: 100 + 50 twips + 100 + 500 - 200 = 500 pixels plus 50 twips.
    const int left = frame.left() + twipsToPixelsX(50) + panel->width() / 2 + (frame.width() - panelTop.x()) / 2
        - window->width() / 2;
    const int top = frame.top() + twipsToPixelsY(720) + panelTop.y() + panel->height() / 2 - window->height() / 2;
    // Both coordinates are clamped at 0, so a large window or a main window partly off screen
    // never puts the tool window's corner at negative coordinates.
    window->move(std::max(left, 0), std::max(top, 0));
}

std::function<std::optional<QColor>(const QColor&, QWidget*)> chooseColour
    = [](const QColor& initial, QWidget* parent) -> std::optional<QColor> {
    // QColorDialog::getColor returns an invalid colour when the user cancels, which becomes the
    // empty optional.
    const QColor c = QColorDialog::getColor(initial, parent);
    if (!c.isValid())
        return std::nullopt;
    return c;
};

std::function<QString(QWidget*, const QString&, const QString&)> choosePicture
    = [](QWidget* parent, const QString& caption, const QString& current) {
          // The leading :: reaches the global choosePicture declared in PictureChooser.h; without
          // it the name would mean this std::function itself.
          return ::choosePicture(caption, current, parent);
      };

QString pictureToChooseFrom(int index, const QString& shown)
{
    const QString remembered = readSetting(monthPictureKey(index));
    // A remembered value that is only whitespace counts as none; whether the remembered file still
    // exists is deliberately not checked.
    return remembered.trimmed().isEmpty() ? shown : remembered;
}

} // namespace ToolWindows
