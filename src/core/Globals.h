// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Process-wide state fixed at start-up; every later window reads it.

#include <QDate>
#include <QString>

namespace Ostrel {

inline constexpr int CurrentSchemaVersion = 9;

inline QString IniFile;             // the settings file, OL.ini (settingsFile())
inline QString PasswordConnect;     // ";pwd=" + the passwords database password (setting, see Startup)
inline QString DateDisplayFormat = QStringLiteral("dd/mm/yyyy");
inline QString ShortDateFormat = QStringLiteral("dd/mm/yyyy");
inline QString MediumDateFormat = QStringLiteral("dd mmm yyyy");
inline QString DataPath;            // records database
inline QString DataPDBPath;         // passwords database
inline QString DefaultBackColour = QStringLiteral("16777215");
inline bool OutlookInstalled = false;  // the contacts folder exists
inline bool CalvaroInstalled = false;  // the sibling product's settings file exists
inline bool TestDbMode = false;        // "/TESTDB" on the command line

inline QString CurrentSelection;    // selection word of the last toolbar click
inline QDate CalendarDate;          // month of the main window's thumbnail
inline QString SelectedPicture;     // picture handed between the picture chooser and its callers

} // namespace Ostrel
