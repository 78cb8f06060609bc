// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every window of the program fits inside the available area of its screen (the screen less its panels and
// docks): a window larger than that area is made smaller, and one that reaches over its edges is moved in.

#include <QRect>
#include <QSize>

#include <optional>
#include <utility>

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

// Where `mover` goes so that it no longer covers `still`, inside `area`: beside it on the right or the left,
// or below or above it, whichever is nearest; nothing when no side has the room (or they do not overlap).
std::optional<QRect> clearOf(const QRect& still, const QRect& mover, const QRect& area);
// Both windows side by side within `area`, `first` on the left, centred as a pair; where the area is too
// narrow for both they overlap as little as it allows.
std::pair<QRect, QRect> sideBySide(const QRect& first, const QRect& second, const QRect& area);
// Moves the window `mover` off the window `still` (frames); when neither fits beside the other, both move
// to stand side by side. Nothing happens when either is missing or hidden or they do not overlap.
void moveClearOf(QWidget* still, QWidget* mover);

// Fits every top-level window when it is shown (menus, tool tips and other pop-ups aside). Installed once by
// the program at start; safe to call more than once.
void installForAllWindows();

} // namespace WindowFit
