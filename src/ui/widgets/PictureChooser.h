// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture chooser: a modal window with which the user picks a picture file for another window
// (the calculator, a calendar month). It is handed the current picture and hands back the choice
// through Ostrel::SelectedPicture.

#include <QString>

class QWidget;

// Runs the chooser for a caller: SelectedPicture = currentPath, the caption is set, both path labels
// show currentPath, and the window is shown modally. Returns SelectedPicture as the window left it:
// the new picture path, empty when the picture was removed, or the caller's path when the window was
// closed by its frame. The caller stores it (the calculator under "CalPicFile", the calendar under
// the month's key).
QString choosePicture(const QString& caption, const QString& currentPath, QWidget* parent = nullptr);

// The program folder's default pictures: "DefaultL.jpg" (large) and "DefaultS.jpg" (small).
QString defaultLargePicture();
QString defaultSmallPicture();
// Draws the two default pictures into the program folder when they are missing.
void ensureDefaultPictures();
