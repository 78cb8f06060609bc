// SPDX-License-Identifier: GPL-3.0-or-later
#include "CalendarHtml.h"

#include "Files.h"
#include "MonthDrawing.h"
#include "ProgramFolder.h"

#include <QDate>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>

// The default hands the address to the desktop's handler for its scheme. ShowBlankCalendar skips
// the call when this holds no function, so an empty one turns opening off.
std::function<bool(const QUrl&)> openWithSystem = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

namespace {

// Text for the page, safe inside elements and inside quoted attributes.
QString escaped(const QString& text)
{
    // The text is read in one pass, so the '&' of an entity written for another character is never
    // escaped a second time. For example, "Tom & 'Jo'" gives "Tom &amp; &#39;Jo&#39;".
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QStringLiteral("&amp;");
            break;
        case '<':
            out += QStringLiteral("&lt;");
            break;
        case '>':
            out += QStringLiteral("&gt;");
            break;
        case '"':
            out += QStringLiteral("&quot;");
            break;
        case '\'':
            out += QStringLiteral("&#39;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

// The ratio is rounded to whole hundredths before use. When the fit is wide or square, the width
// runs from 220 at ratio 0 to 440 at ratio 1, is halved, and is capped at 185; a 200 by 100 fit
// gives r = 50 and (110 + 220) / 2 = 165. When the fit is tall, the width is 220 times the ratio,
// halved; a 100 by 200 fit gives r = 50 and 110 / 2 = 55.
int calendarPictureWidth(const QSizeF& fitted)
{
    const double w = fitted.width();
    const double h = fitted.height();
    // A fit with no area, such as an empty QSizeF, takes the square width.
    if (w <= 0 || h <= 0)
        return 185;
    if (w >= h) {
        const double r = std::round(h / w * 100);
        return std::min(185, int(std::round(std::round(r / 100 * 220 + 220) / 2)));
    }
    const double r = std::round(w / h * 100);
    return std::min(220, int(std::round(std::round(r / 100 * 220) / 2)));
}

QString calendarHtml(int year, int month, const QString& picturePath, const QSizeF& fitted)
{
    // A standards-mode page: the look of the month (Arial, a ruled grid 490 pixels high, the title row,
    // the weekday row, six weeks of cells) comes from the style sheet rather than from attributes.
    const QString title = QLocale().monthName(month, QLocale::LongFormat) + QLatin1Char(' ') + QString::number(year);
    QStringList lines;
    // The page's language tag follows the current locale, the same one that names the month in the
    // title.
    lines << QStringLiteral("<!DOCTYPE html>") << QStringLiteral("<html lang='%1'>").arg(escaped(QLocale().bcp47Name()))
          << QStringLiteral("<head>") << QStringLiteral("<meta charset='utf-8'>")
          << QStringLiteral("<title>") + escaped(title) + QStringLiteral("</title>") << QStringLiteral("<style>")
          << QStringLiteral("body { font-family: Arial, sans-serif; }")
          << QStringLiteral("table { border-collapse: collapse; width: 100%; height: 490px; }")
          << QStringLiteral("th, td { border: 1px solid #111111; padding: 0; font-weight: bold; }")
          << QStringLiteral("th.month { height: 33px; font-size: xx-large; text-align: center; }")
          << QStringLiteral("th.day { width: 14%; height: 29px; font-size: large; text-align: center; }")
          << QStringLiteral("th.wide { width: 15%; }")
          << QStringLiteral("td { width: 14%; height: 72px; font-size: x-large; text-align: left; vertical-align: top; }")
          << QStringLiteral("img { float: right; border: 0; }")
          << QStringLiteral("footer { clear: both; font-size: x-small; }") << QStringLiteral("</style>")
          << QStringLiteral("</head>") << QStringLiteral("<body>") << QStringLiteral("<table id='AutoNumber2'>")
          << QStringLiteral("<tr><th class='month' colspan='7'>") + escaped(title) + QStringLiteral("</th></tr>")
          << QStringLiteral("<tr>");
    // The weekdays in the same language as the month's name in the title; the week starts on Sunday.
    for (int d = 0; d < 7; ++d)
        lines << QStringLiteral("<th class='%1'>%2</th>")
                     .arg(d >= 5 ? QStringLiteral("day wide") : QStringLiteral("day"),
                          escaped(QLocale().dayName(d == 0 ? 7 : d, QLocale::ShortFormat)));
    // With d running from 0 to 6 and day 0 mapped to 7 (Qt's Sunday), the header reads Sunday to
    // Saturday. Days 5 and 6, Friday and Saturday, take the 15% "wide" class.
    lines << QStringLiteral("</tr>");
    // cells.value() gives an empty text for any index past the list's end, so the table always has
    // six rows of seven cells.
    const QStringList cells = monthCells(QDate(year, month, 1));
    for (int week = 0; week < 6; ++week) {
        lines << QStringLiteral("<tr>");
        for (int d = 0; d < 7; ++d)
            lines << QStringLiteral("<td>") + escaped(cells.value(week * 7 + d)) + QStringLiteral("</td>");
        lines << QStringLiteral("</tr>");
    }
    lines << QStringLiteral("</table>");
    if (!picturePath.isEmpty()) {
        // The path is made absolute because a relative src would resolve against the page's own
        // folder. It is fully encoded, so a space becomes "%20", and escaped() then guards the
        // attribute's quotes.
        const QString url = QUrl::fromLocalFile(QFileInfo(picturePath).absoluteFilePath()).toString(QUrl::FullyEncoded);
        // One arg() call: the address holds "%" escapes that a second call would take for markers.
        lines << QStringLiteral("<p><img src='%1' width='%2' height='%3' alt='%4'></p>")
                     .arg(escaped(url), QString::number(calendarPictureWidth(fitted)),
                          QString::number(CalendarPictureHeight), escaped(QStringLiteral("Picture of ") + title));
    }
    // The footer's style clears the picture's float, so the footer sits below the picture.
    lines << QStringLiteral("<footer>Made with Ostrel 2006, the household organiser.</footer>")
          << QStringLiteral("</body>") << QStringLiteral("</html>");
    // Lines end in CR LF, and the last line has one too.
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString calendarHtmlFile()
{
    return programFile(QStringLiteral("CALENDAR.HTML"));
}

bool ShowBlankCalendar(int year, int month, const QString& picturePath, const QSizeF& fitted, QString* error)
{
    const QString file = calendarHtmlFile();
    // Like the short form of a path, a picture whose file is gone gives no picture.
    const QString picture = QFileInfo::exists(picturePath) ? picturePath : QString();
    // The page is written as UTF-8, the charset its meta element declares. When writing fails,
    // nothing is opened.
    if (!writeFileAtomically(file, calendarHtml(year, month, picture, fitted).toUtf8(), error))
        return false;
    // The handler's answer is not checked: once the page is written the result is true, whether or
    // not a browser opened it.
    if (openWithSystem)
        openWithSystem(QUrl::fromLocalFile(file));
    return true;
}
