// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lengths in twips (1440 to the inch) and colours in the old red-low-byte notation,
// translated to what Qt uses in this one place.

#include <QColor>

// Twips to screen pixels (and back) with the primary screen's logical DPI (96 when there is no screen).
int twipsToPixelsX(double twips);
int twipsToPixelsY(double twips);
double pixelsToTwipsX(double pixels);
double pixelsToTwipsY(double pixels);

// A colour literal &H00BBGGRR& or a decimal colour of the settings (red + 256 * green + 65536 * blue).
QColor colourFromLong(qint64 value);
// The same notation back from a colour.
qint64 colourToLong(const QColor& colour);
