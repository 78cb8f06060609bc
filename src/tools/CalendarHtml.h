// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calendar's export of one month as an HTML page ("CALENDAR.HTML" in the program folder), opened
// with the system's browser.

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <functional>

// The width in pixels the page gives a picture last fitted on screen at `fitted` (any unit); its
// height is always 110. Two to one wide gives 165, square 185, two to one high 55.
int calendarPictureWidth(const QSizeF& fitted);
inline constexpr int CalendarPictureHeight = 110;

// The page of a month: title, weekday header, six weeks of cells and, when `picturePath` is not
// empty, the month's picture (as a file:// address) at the width above. Every text is escaped.
QString calendarHtml(int year, int month, const QString& picturePath, const QSizeF& fitted);

// "CALENDAR.HTML" in the program folder.
QString calendarHtmlFile();

// Opens a file or address with the system's handler; tests replace it.
extern std::function<bool(const QUrl&)> openWithSystem;

// ShowBlankCalendar: writes the page of the month (atomically) and opens it. False, with the reason in
// `error`, when the page could not be written.
bool ShowBlankCalendar(int year, int month, const QString& picturePath, const QSizeF& fitted, QString* error = nullptr);
