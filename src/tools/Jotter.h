// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The jotter's note file and placement without the window: "Jotter.txt" in the program folder and the
// four placement keys with their minimums.

#include <QRect>
#include <QString>

// Placement in twips as the settings keep it.
struct JotterPlacement {
    int left = 0;
    int top = 0;
    int width = 4825;
    int height = 3000;
    bool remembered = false; // a place was stored (else the window picks one clear of the menus)
};
inline constexpr int JotterMinWidth = 4825;
inline constexpr int JotterMinHeight = 3000;

// "JotterXLOCATION", "JotterYLOCATION", "JotterWIDTH", "JotterHEIGHT" with the minimums applied (a
// stored height of 3000 or less gives 3000, a width below 4825 gives 4825).
JotterPlacement readJotterPlacement();
// Writes the four keys (whole twips); nothing when the settings file does not exist.
void writeJotterPlacement(const JotterPlacement& placement);

// The window moved back onto the screen: a bottom or right edge beyond the screen moves it up or left,
// a top or left edge before the screen's moves it down or right (the top and left win when it is larger
// than the screen).
QRect keepOnScreen(const QRect& window, const QRect& screen);

// "Jotter.txt" in the program folder.
QString jotterFile();
