// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the calculator, calendar and jotter windows share: placement over the main window, twips
// geometry and the colour and picture choices (replaceable for tests).

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace ToolWindows {

// Sets a child's geometry in twips.
void place(QWidget* w, int left, int top, int width, int height);

// Centres a tool window over the part of the main window right of its left panel:
// left = main left + 50 + panel width / 2 + (main width - panel left) / 2 - own width / 2,
// top = main top + 720 + panel top + panel height / 2 - own height / 2.
// Nothing happens without a main window or panel.
void placeOverMainWindow(QWidget* window, QWidget* mainWindow, QWidget* leftPanel);

// Shows a tool's one window: made the first time (deleted when it closes) and placed over the main
// window, then brought to the front.
template <class Window>
void showOnce(QPointer<Window>& window, QWidget* mainWindow, QWidget* leftPanel)
{
    if (!window) {
        window = new Window(mainWindow);
        window->setAttribute(Qt::WA_DeleteOnClose);
        placeOverMainWindow(window, mainWindow, leftPanel);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

// The colour dialog (full view, any colour, `initial` preselected); nothing when cancelled.
extern std::function<std::optional<QColor>(const QColor& initial, QWidget* parent)> chooseColour;

// The picture chooser with its calling protocol: SelectedPicture = `current`, the chooser shown modally
// with `caption`; the result is SelectedPicture as it left it (empty: no picture), for the caller to
// store. Tests replace it.
extern std::function<QString(QWidget* parent, const QString& caption, const QString& current)> choosePicture;

// The picture the chooser starts from for month picture `index` (13 the calculator's): the remembered
// path even when its file has gone, so that Auto Search has the name to look for; else the one shown.
QString pictureToChooseFrom(int index, const QString& shown);

} // namespace ToolWindows
