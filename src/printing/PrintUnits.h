// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small pieces of the print script format shared by the recorder and the player: scale modes,
// the number forms, the quote placeholder and the 16-colour palette.

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringView>

namespace Print {

// Scale modes of the printer and of the preview page.
enum ScaleMode { ScaleUser = 0, ScaleTwips = 1, ScalePoints = 2, ScalePixels = 3, ScaleCharacters = 4,
                 ScaleInches = 5, ScaleMillimetres = 6, ScaleCentimetres = 7 };

// How many units of `scaleMode` make one inch along one axis of a device with `deviceDpi` dots per inch.
// The one place where lengths change unit: twips 1440, points 72, pixels the device's dpi, characters
// 120 twips across and 240 twips down, inches 1, millimetres 25.4, centimetres 2.54; the user scale
// counts as twips.
double unitsPerInch(int scaleMode, bool vertical, double deviceDpi);

// Device pixels -> units of the scale mode, and back.
double pixelsToUnits(double pixels, int scaleMode, bool vertical, double deviceDpi);
double unitsToPixels(double units, int scaleMode, bool vertical, double deviceDpi);

// A text in a script can hold no double quote: it is written as this character and turned back on play.
inline constexpr QChar QuotePlaceholder = QChar(0xFF);
QString withQuotePlaceholder(QString text);
QString withoutQuotePlaceholder(QString text);

// Line breaks as the recorder knows them: a lone LF or CR (as texts typed on this system hold) becomes
// CR LF, so that no text ever carries a raw line end into the one-line-per-command script.
QString withCrLfBreaks(const QString& text);

// The shortest decimal form of a single-precision value: at most 7 significant digits, "." as the
// decimal point, no thousands separators, no leading blank ("1440", "12.5", "0.3527778").
QString formatNumber(double value);
// The same form appended to bytes, without making a string on the way (the recorder writes a position on
// every line).
void appendNumber(QByteArray& bytes, double value);

// Reads a number as the player does: blanks skipped, optional sign, digits, ".", exponent; stops at the
// first other character. `ok` (optional) says whether any digit was read; no number reads as 0.
double readNumber(QStringView text, qsizetype* consumed = nullptr, bool* ok = nullptr);

// The colour of index 0 to 15 of the standard 16-colour palette (black for any other index).
QColor PaletteColour(int index);

// A 24-bit colour value red + 256 x green + 65536 x blue (anything else, such as a system colour, is black).
QColor rgbColour(qint64 value);

// A date/time written with a date pattern in the program's notation ("dd/mm/yyyy", "mmm" the short month
// name, ...) and then " HH:MM:SS" in 24 hours.
QString formatGeneratedStamp(const QDateTime& when, const QString& datePattern);

} // namespace Print
