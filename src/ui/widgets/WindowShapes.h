// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Window effects: a rounded outline with a thin navy frame, translucency, and the frame of a dialog.

#include <Qt>

class QWidget;

// A dialog's frame: a title and a close button, no minimise or maximise buttons (window managers give a
// dialog without these hints every button of a main window).
inline constexpr Qt::WindowFlags DialogFrame
    = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// Cuts the window to a rounded rectangle of its own size (corner ellipses corner × corner pixels) and
// draws a navy frame of the given widths along the cut, kept when the window is resized.
void ROUND_FORM(QWidget* window, int corner, double verticalBorder, double horizontalBorder);

// Makes a window translucent: level 0 (transparent) to 255 (opaque). Returns 0 when applied, 1 when the
// level is outside 0 to 255 (nothing changes), 2 when the window system could not apply it.
int Translucency(QWidget* window, int level);
