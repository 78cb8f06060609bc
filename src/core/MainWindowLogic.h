// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's rules that need no window: clock geometry, the hints file, the background
// cycle, the thumbnail's arrows and the programs it starts.

#include <QDate>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QTime>

namespace MainWindowLogic {

// Product name and major version, shown in the frame's caption ("Ostrel 2006").
QString productCaption();

// ---- Clock ----------------------------------------------------------------------------------

// Angles of the hands in degrees, clockwise from twelve o'clock. The hour hand turns twice a day.
struct HandAngles {
    double hour = 0;
    double minute = 0;
    double second = 0;
};
HandAngles clockHandAngles(const QTime& time);

// The end of a hand of `angleDegrees` and length factor `length` drawn from the centre (cx, cy),
// which are also the dial's horizontal and vertical radii.
QPointF handEnd(double cx, double cy, double length, double angleDegrees);

// The dial's centre for a clock picture of the given size: the integers nearest to 0.98 * size / 2.
QPointF clockCentre(double width, double height);

// One tick of the dial: a line from inner to outer; hour ticks are thick and carry a numeral,
// whose centre is numeralCentre.
struct DialTick {
    QPointF inner;
    QPointF outer;
    int width = 1;
    int numeral = 0; // 1 to 12 on hour ticks, 0 elsewhere
    QPointF numeralCentre;
};
QList<DialTick> dialTicks(double cx, double cy);

// ---- Hints file ----------------------------------------------------------------------------

inline constexpr int HintCount = 51; // Hints(0 To 50)
inline constexpr int HintsShown = 28; // the hints window lists 0 to 27

// The free-format fields of a hints file: a field ends at a comma or at the end of a line; a field
// in double quotes keeps its commas (the quotes are dropped); blanks around unquoted fields go.
QStringList readFreeFormatFields(const QString& text);

// Hints 0 to 50 from the file at `path`: field n followed by " .........."; entries not read stay
// empty; fields beyond the 51st are ignored. A missing or unreadable file gives 51 empty hints.
QStringList LoadHints(const QString& path);

// The text of the hints window for the given hints.
QString hintsText(const QStringList& hints);

// The hints file that comes with the program (the resource ":/ostrel/hints.txt").
QByteArray shippedHints();
// Writes the shipped hints file to `path` when no file is there (a first start); a file that is there is
// never replaced. False when it was missing and could not be written.
bool installShippedHints(const QString& path);

// ---- Background ----------------------------------------------------------------------------

inline constexpr int DefaultBackgroundCount = 10;

// BackgroundNumber after one click of the background button: 1 to 10, then 0 (no picture).
int nextBackgroundNumber(int current);

// "defaultscreen<n>.jpg" in the program folder, or "" for 0.
QString defaultBackgroundPath(int number);

// ---- Month thumbnail -----------------------------------------------------------------------

// The month shown after a mouse release at (x, y) twips inside a thumbnail of scale width
// `width`: right button = today, the left arrow one month back, the right arrow one forward.
QDate thumbnailClick(const QDate& shown, const QDate& today, bool rightButton, double x, double y, double width);

// ---- Dates and programs ----------------------------------------------------------------------

// A date written with an old-style pattern ("dd/mm/yyyy", "mmm", "mmmm", ...).
QString formatOldStyleDate(const QDate& date, const QString& pattern);

// The time as the bottom bar shows it: "hh:mm AM/PM" on a 12-hour clock.
QString timeLabelText(const QTime& time);
// "AM " or "PM ".
QString amPmText(const QTime& time);

// The first word processor found on PATH as program and arguments; empty when there is none.
QStringList wordProcessorCommand();
// The first date and time settings program found on PATH; empty when there is none.
QStringList dateTimeSettingsCommand();

} // namespace MainWindowLogic
