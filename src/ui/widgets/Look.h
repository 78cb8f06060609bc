// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Colours a window sets for itself, kept readable whatever the desktop's palette: wherever the program paints
// a background of its own it also gives the text on it a colour that reads there, and a text colour of its own
// on the desktop's background is kept only where it reads on that background. Everything else follows the
// desktop's palette.

#include <QColor>

class QWidget;

namespace Look {

// Fills the widget's background with `background`; its texts and those of the labels, check boxes and option
// buttons on it are written in `text`, or in a colour that reads on `background` when `text` does not.
void setBackground(QWidget* widget, const QColor& background, const QColor& text = QColor());

// An edit field's, list's or grid's background; what is typed or listed in it is written in a colour that reads
// on it (`text` when it does). A disabled field keeps the greying it has.
void setFieldBackground(QWidget* widget, const QColor& base, const QColor& text = QColor());

// Writes the widget's text in `text` where that reads on the background it is drawn on (the window colour
// it has from its parents); on a background where it does not, the same hue darker or lighter.
void setTextColour(QWidget* widget, const QColor& text);

// A button that draws no face of its own (flat, or raised only under the mouse) writes its text on its
// parent's background: its text colour is made to read there, and the face it shows under the mouse takes that
// background's colour.
void setFaceless(QWidget* button);

} // namespace Look
