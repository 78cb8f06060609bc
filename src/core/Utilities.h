// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small shared procedures without windows: month picture paths, the pictures folder, short paths,
// the tolerant number reader, the date reformatter, the picture editor and the desktop wallpaper.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

// The picture path kept for month i (1 to 12, "JanPicFile" ... "DecPicFile") or the calculator (13,
// "CalPicFile"); empty for any other i. A stored path that is not a BMP, JPG, JPEG or PNG file (by its
// extension, letter case ignored) gives the program folder's "ostrel.jpg".
QString MonthPictureFile(int i);
// The settings key of MonthPictureFile's index (empty for any other index).
QString monthPictureKey(int i);

// Creates the folder "Pictures" in the program folder when it is missing.
void EnsurePicturesFolder();

// The path a program accepts for a file: the path itself, or empty when it does not exist.
QString ShortPathName(const QString& path);

// A tolerant number: null or empty gives 0; a date written with "/" gives its day number (days since
// 30 December 1899); otherwise only the characters of "0123456789.-" are kept and their leading number
// is read (0 when none), made negative when the text is enclosed in parentheses.
double ParseNumber(const QVariant& value);

// The date a text holds, in the display, short or medium pattern or as ISO; invalid when none.
QDate dateFromText(const QString& text);
// The same without the slashed forms of dateFromText: the settings' three patterns (day and month also
// with one digit) and ISO dates and date-times.
QDate dateInSettingsPatterns(const QString& text);

// A date text written anew: "mm/dd/yyyy" when monthFirst, else ShortDateFormat. Empty stays empty;
// a text that holds no date comes back unchanged.
QString FormatDateText(const QString& text, bool monthFirst);

// The first picture editor found on PATH with `picture` as its argument; empty when none is there.
QStringList pictureEditorCommand(const QString& picture);

// Makes `picture` the desktop wallpaper through the desktop's own setting (GNOME, Cinnamon, MATE,
// Xfce, Plasma, LXQt/LXDE). The picture is first copied as "TempWall.bmp" into the program folder,
// so the wallpaper stays when the picture moves. Returns false when the picture does not exist or no
// desktop setting could be made.
bool SetWallpaper(const QString& picture);
