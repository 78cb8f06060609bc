#pragma once
// Every window of the program fits inside the available area of its screen (the screen less its panels and
// docks): a window larger than that area is made smaller, and one that reaches over its edges is moved in.

#include <QRect>
#include <QSize>

class QWidget;

namespace WindowFit {

// The available area of the screen a window is on (the primary screen when it is on none), in global
// coordinates.
QRect availableArea(const QWidget* window);

// The largest size a window's client area can have with its frame inside the available area.
QSize roomFor(const QWidget* window);

// Shrinks a top-level window (its frame included) to the available area and moves it inside; a maximised
// or full-screen window is left as it is. Windows call this after they set their own size and place.
void fitWindow(QWidget* window);

// True when the window's frame lies inside the available area.
bool fitsInside(const QWidget* window);

// Fits every top-level window when it is shown (menus, tool tips and other pop-ups aside). Installed once by
// the program at start; safe to call more than once.
void installForAllWindows();

} // namespace WindowFit
