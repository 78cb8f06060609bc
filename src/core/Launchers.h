// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shortcuts to the program: freedesktop launchers ("<name>.desktop") on the desktop, in the
// applications menu and in the autostart folder.

#include <QString>
#include <QStringList>

// Where a launcher goes: the shell's special folders of old, by number.
enum class LinkDestination {
    Desktop = 0, // the desktop folder (xdg-user-dir DESKTOP, else ~/Desktop)
    Programs = 1, // the applications menu (~/.local/share/applications)
    StartMenu = 2, // the same
    StartUp = 3, // ~/.config/autostart: started when the user logs in
};

// What a launcher starts.
struct Launcher {
    QString name; // shown under the icon, and the file name without ".desktop"
    QString program; // the executable
    QStringList arguments;
    QString icon; // an icon name of the theme or an absolute path to a picture
    QString workingFolder;
    QString comment;
};

// The folder of a destination (without creating it).
QString linkFolder(LinkDestination destination);
// The launcher file of `name` in a destination (and its sub-folder, when given).
QString linkFile(LinkDestination destination, const QString& name, const QString& subFolder = {});

// The text of a desktop entry for the launcher, quoted as the desktop entry format asks.
QByteArray desktopEntryText(const Launcher& launcher);
// One argument of an Exec line: quoted when it holds a reserved character, "%" doubled.
QString quoteExecArgument(const QString& argument);

// Writes the launcher atomically (creating the folder and sub-folder when missing). A launcher on the
// desktop is made executable, as desktops ask before they start one. False when it could not be written.
bool CreateLink(LinkDestination destination, const Launcher& launcher, const QString& subFolder = {},
                QString* error = nullptr);
// Whether the launcher file of `name` exists in the destination.
bool bIsLink(LinkDestination destination, const QString& name, const QString& subFolder = {});
// Removes that launcher file (and nothing else) when it is there. False when it stays.
bool DeleteLink(LinkDestination destination, const QString& name, const QString& subFolder = {});
