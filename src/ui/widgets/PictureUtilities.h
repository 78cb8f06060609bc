// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Showing a picture file in a picture box, shrunk to fit with its proportions kept.
//
// A picture box is a QLabel; positions and sizes are in twips, as the windows that call these give them,
// and become pixels of the label's parent through the one twips helper.

#include <QImage>
#include <QString>

class QLabel;

// Shows `path` in `picImage` placed at (left, top) and fitted into width x height twips (a negative size
// counts as 10; 40 twips of the height are kept for the border). A path naming no existing file becomes
// empty. Unless `pictureChooser` is set, a blank path or one holding "*" falls back to the program
// folder's "ostrel.jpg" (or to nothing when that file is missing). An empty path leaves the box hidden;
// a file that exists but cannot be read as a picture shows the box empty. `path` is changed in place.
void ShowPictureFile(QLabel* picImage, QString& path, int left, int top, int width, int height,
                     bool pictureChooser = false);

// Paints `source` into `target`, shrunk (never enlarged) to fit the target's current size with its
// proportions kept; the target then takes the size of the painted picture and is shown. A null source
// leaves the target empty.
void FitPicture(const QImage& source, QLabel* target);

// The size that `FitPicture` gives a picture of `source` in a box of `box` (both in the same unit).
QSizeF fittedSize(const QSizeF& source, const QSizeF& box);
