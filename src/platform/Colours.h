// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Readable text on a coloured background: the contrast of two colours as displays show it, and the text
// colour to put on a background the program chooses (dark on light, light on dark).

#include <QColor>

namespace Colours {

// The relative luminance of a colour (0 black to 1 white), sRGB channels linearised.
double luminance(const QColor& colour);

// The contrast ratio of two colours, from 1 (the same) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b);

// Normal text needs 4.5 : 1 against its background, large text (18 points, or 14 points bold) 3 : 1.
double requiredContrast(double pointSize, bool bold);

// A text colour that reads on `background` (4.5 : 1): `preferred` when it does; else `preferred` made darker or
// lighter (its hue kept) until it does; with no preference, near-black or white, whichever reads better.
QColor readableText(const QColor& background, const QColor& preferred = QColor());

} // namespace Colours
