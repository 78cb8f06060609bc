// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the Setup dialog shows and keeps: the start-up options, the shortcuts, the date display, the
// e-mail program, the thirteen picture paths and the mail server of the "Setup" table.

#include "Launchers.h"

#include <QString>
#include <QStringList>

struct SetupInfo {
    bool promptScreen = true; // "PromptScreen": the navigator at start-up
    bool calendarStart = true; // "CalendarStart"
    bool splashScreen = true; // "ShowSplashScreen"
    bool maximised = true; // "Screen" = 2
    bool desktopLink = false; // a launcher on the desktop
    bool startupLink = false; // a launcher in the autostart folder
    int dateEntry = 0; // 0: ShortDateFormat, 1: MediumDateFormat
    QString emailClient = QStringLiteral("Outlook Express");
    QStringList pictures; // JanPicFile ... DecPicFile, CalPicFile (13)
    QString mailServer; // at most 70 characters
};

inline constexpr int MailServerLength = 70;

// The launcher name and the two places a launcher is made.
inline constexpr const char* LauncherName = "Ostrel";

// The two entries of the date display list: 25 December 2003 in the short and the medium pattern.
QStringList dateDisplayEntries();
// The e-mail programs offered.
QStringList emailClients();

// Reads everything the dialog shows (LoadSetupInfo's steps). Makes the "Pictures" folder.
SetupInfo LoadSetupInfo();

// Writes everything back (SaveSetupInfo's steps): month pictures that name no file become the
// program folder's "DefaultL.jpg" (in `info` too); the mail server goes to the "Setup" table (a row
// is added when it has none); DateDisplayFormat changes; CurrentSelection is cleared. Each step goes on
// when one fails. Returns false when the settings file could not be written, so that the user's
// choices would be lost; `failedFile` then names it.
bool SaveSetupInfo(SetupInfo& info, QString* failedFile = nullptr);

// The mail server of the first row of the "Setup" table in the records database; empty when there is
// no row, no table or no file.
QString readMailServer(const QString& databasePath);
// Stores it in the first row (adding one when the table is empty). False when it could not be stored.
bool writeMailServer(const QString& databasePath, const QString& server);

// The launcher that starts this program with its program folder.
Launcher ostrelLauncher(const QString& icon);
// Creates or removes the launcher of a destination at once, as the Setup boxes do.
bool setLauncher(LinkDestination destination, bool present, const QString& icon);
