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

std::function<bool(const QUrl&)> openWithSystem = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

namespace {

// Text for the page, safe inside elements and inside quoted attributes.
QString escaped(const QString& text)
{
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

int calendarPictureWidth(const QSizeF& fitted)
{
    const double w = fitted.width();
    const double h = fitted.height();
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
    QStringList lines;
    // The month name is in the user's language: say how the page is encoded.
    lines << QStringLiteral("<meta charset='utf-8'>");
    lines << QStringLiteral("<p>") << QStringLiteral("</tr>")
          << QStringLiteral("<table border='1' cellpadding='0' cellspacing='0' style='border-collapse: collapse' "
                            "bordercolor='#111111' width='100%' id='AutoNumber2' height='490'>")
          << QStringLiteral("<tr>") << QStringLiteral("<td width='142%' colspan='7' align='center' height='33'>");
    const QString title = QLocale().monthName(month, QLocale::LongFormat) + QLatin1Char(' ') + QString::number(year);
    lines << QStringLiteral("<font face='Arial' size= 6 ><b>") + escaped(title) + QStringLiteral("</b></font></td>");
    lines << QStringLiteral("</tr>") << QStringLiteral("<tr>");
    static const char* const days[7] = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
    for (int d = 0; d < 7; ++d)
        lines << QStringLiteral(
                     "<td width='%1%' align='center' height='29'><b><font face='Arial' size='4'>%2</font></b></td>")
                     .arg(d >= 5 ? 15 : 14)
                     .arg(QLatin1String(days[d]));
    const QStringList cells = monthCells(QDate(year, month, 1));
    for (int week = 0; week < 6; ++week) {
        lines << QStringLiteral("</tr>") << QStringLiteral("<tr>");
        for (int d = 0; d < 7; ++d)
            // No "float" on the cells: a browser that honours it breaks the grid apart.
            lines << QStringLiteral("<td width='14%' align='left' height='72' valign='top'><b>"
                                    "<font face='Arial' size='5'>")
                    + escaped(cells.value(week * 7 + d)) + QStringLiteral("</font></b></td>");
    }
    lines << QStringLiteral("</tr>") << QStringLiteral("</table>");
    if (!picturePath.isEmpty()) {
        const QString url = QUrl::fromLocalFile(QFileInfo(picturePath).absoluteFilePath()).toString(QUrl::FullyEncoded);
        lines << QStringLiteral("<p></i></p>")
              << QStringLiteral("<address>")
              // One arg() call: the address holds "%" escapes that a second call would take for markers.
              << QStringLiteral("<p><img border='0' src='%1' width=%2 height=%3 align='right'></i></p>")
                     .arg(escaped(url), QString::number(calendarPictureWidth(fitted)),
                          QString::number(CalendarPictureHeight))
              << QStringLiteral("</address>");
    }
    lines << QStringLiteral(
        "<p><font face='Arial' size='1'>Made with Ostrel 2006, the household organiser.</font></p>");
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
    if (!writeFileAtomically(file, calendarHtml(year, month, picture, fitted).toUtf8(), error))
        return false;
    if (openWithSystem)
        openWithSystem(QUrl::fromLocalFile(file));
    return true;
}
