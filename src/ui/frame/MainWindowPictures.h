// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures the main window ships, all drawn by code: the ten default background pictures
// (written once into the program folder, where the background button and other windows look for
// them), the toolbar and button icons, the banner and the "Print Book" picture.

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace MainWindowPictures {

// Default background picture number 1 to 10, drawn at `size`.
QImage drawDefaultScreen(int number, const QSize& size = QSize(1280, 800));

// Writes every missing "defaultscreen1.jpg" to "defaultscreen10.jpg" into `folder` (atomically).
// Pictures already there are left alone, so the user may replace them. Returns how many were written.
int createMissingDefaultScreens(const QString& folder);

// The icon of a category toolbar button, by its selection word ("Addresses", "Info", ...).
QIcon categoryIcon(const QString& selectionWord);

// The icon of a bottom-bar button or of the thumbnail's calendar button, by the button's name
// ("cmdJotter", "cmdCalculator", "cmdListColour", "cmdBackground", "cmdFileBackup", "cmdMenu",
// "cmdCalendar").
QIcon buttonIcon(const QString& buttonName);

// The banner strip under the toolbar.
QPixmap bannerPixmap(const QSize& size);

// The "Print Book" picture of the left panel.
QPixmap printBookPixmap(const QSize& size);

} // namespace MainWindowPictures
