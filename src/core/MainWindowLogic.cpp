// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowLogic.h"

#include "ProgramFolder.h"
#include "TextDecoding.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStandardPaths>

#include <cmath>
#include <numbers>

namespace MainWindowLogic {

QString productCaption()
{
    return QStringLiteral("Ostrel 2006");
}

// ---- Clock ----------------------------------------------------------------------------------

HandAngles clockHandAngles(const QTime& time)
{
    // Whole seconds only, so that the second hand moves once a second and the dial is redrawn
    // only then.
    const double dayFraction = (time.isValid() ? time.msecsSinceStartOfDay() / 1000 : 0) / 86400.0;
    HandAngles a;
    // The angles are not reduced to 0-360. For 15:00:00 the day fraction is 0.625, which gives
    // hour 450 (one full turn plus 90, pointing at three), minute 5400 (fifteen turns, at twelve)
    // and second 324000. An invalid time gives 0 for all three.
    a.hour = 720.0 * dayFraction;
    a.minute = 12.0 * a.hour;
    a.second = 60.0 * a.minute;
    return a;
}

QPointF handEnd(double cx, double cy, double length, double angleDegrees)
{
    // Zero degrees points up and angles grow clockwise: x uses sin, and y subtracts cos because
    // screen y grows downward.
    const double theta = angleDegrees * std::numbers::pi / 180.0;
    // Each radius is scaled separately, so on a non-square picture the hand ends on an ellipse.
    // For example, cx = cy = 100, length 0.8 and angle 90 give (180, 100).
    return { cx + length * cx * std::sin(theta), cy - length * cy * std::cos(theta) };
}

QPointF clockCentre(double width, double height)
{
    // For example, 200 x 150 gives (98, 74): 0.98 * 150 / 2 = 73.5, and std::round rounds halves
    // away from zero.
    return { std::round(0.98 * width / 2.0), std::round(0.98 * height / 2.0) };
}

QList<DialTick> dialTicks(double cx, double cy)
{
    // Either loop bound stops the loop after 60 ticks, one per minute.
    QList<DialTick> ticks;
    // width carries over from one tick to the next. It starts at 3 so that the first tick, an hour
    // tick, is thick.
    int width = 3;
    int k = 0;
    // The angle runs from 8.9 radians (one o'clock) down in steps of pi/30, clockwise on screen.
    for (double a = 8.9; a >= 2.7 && k < 60; a -= 0.1047198) {
        ++k;
        DialTick tick;
        tick.inner = { cx + 0.9 * cx * std::sin(a), cy + 0.9 * cy * std::cos(a) };
        tick.outer = { cx + cx * std::sin(a), cy + cy * std::cos(a) };
        tick.width = width;
        // The ticks k = 1, 6, ..., 56 are the hour ticks, and k / 5 + 1 numbers them 1 to 12. Each
        // hour tick is drawn with the width already set, then width drops to 1 for the four minute
        // ticks that follow. At k = 5, 10, ... width is set back to 3, but only after that minute
        // tick has taken width 1, so the thick width reaches the next hour tick.
        if (k % 5 == 1) {
            tick.numeral = k / 5 + 1;
            tick.numeralCentre = { cx + 0.75 * cx * std::sin(a), cy + 0.75 * cy * std::cos(a) };
            width = 1;
        }
        if (k % 5 == 0)
            width = 3;
        ticks.append(tick);
    }
    return ticks;
}

// ---- Hints file ----------------------------------------------------------------------------

QStringList readFreeFormatFields(const QString& text)
{
    QStringList fields;
    QString content = text;
    // CRLF and lone CR both become LF, so files from any platform split into the same lines.
    content.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (content.endsWith(QLatin1Char('\n')))
        content.chop(1); // the last line's break ends no further field
    if (content.isEmpty())
        return fields;

    const QStringList lines = content.split(QLatin1Char('\n'));
    // A blank line still yields one empty field, because the loop below always appends before it
    // looks for a comma.
    for (const QString& line : lines) {
        qsizetype i = 0;
        const qsizetype n = line.size();
        while (true) {
            while (i < n && (line[i] == QLatin1Char(' ') || line[i] == QLatin1Char('\t')))
                ++i;
            QString field;
            if (i < n && line[i] == QLatin1Char('"')) {
                const qsizetype close = line.indexOf(QLatin1Char('"'), i + 1);
                if (close < 0) { // an unclosed quote runs to the end of the line
                    field = line.mid(i + 1);
                    i = n;
                } else {
                    field = line.mid(i + 1, close - i - 1);
                    i = close + 1;
                    // Whatever follows the closing quote up to the next comma is not part of the field.
                    while (i < n && line[i] != QLatin1Char(','))
                        ++i;
                }
            } else {
                // Example: a , "b,c" x, ,d gives "a", "b,c", "" and "d". A trailing comma, as in
                // "a,", adds a final empty field.
                const qsizetype comma = line.indexOf(QLatin1Char(','), i);
                const qsizetype end = comma < 0 ? n : comma;
                field = line.mid(i, end - i).trimmed();
                i = end;
            }
            fields.append(field);
            if (i < n && line[i] == QLatin1Char(',')) {
                ++i;
                continue; // another field follows on this line (possibly an empty one)
            }
            break;
        }
    }
    return fields;
}

QStringList LoadHints(const QString& path)
{
    // All 51 entries exist from the start, so callers can index any hint even when the file is
    // short or missing.
    QStringList hints(HintCount);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return hints;
    const QByteArray bytes = file.readAll();
    file.close();

    // An older file in a one-byte code page is read as Windows-1252.
    const QString text = TextDecoding::utf8OrWindows1252(bytes);
    const QStringList fields = readFreeFormatFields(text);
    for (qsizetype n = 0; n < fields.size() && n < HintCount; ++n)
        hints[n] = fields[n] + QStringLiteral(" ..........");
    return hints;
}

QString hintsText(const QStringList& hints)
{
    QString text;
    // Only the first 28 hints are listed, numbered from 1, as in "1 - <hint 0>". hints.value gives
    // "" when the list is shorter. The text ends with " ..........END" and no line break.
    for (int i = 0; i < HintsShown; ++i)
        text += QString::number(i + 1) + QStringLiteral(" - ") + hints.value(i) + QLatin1Char('\n');
    text += QStringLiteral(" ..........") + QStringLiteral("END");
    return text;
}

QByteArray shippedHints()
{
    QFile file(QStringLiteral(":/ostrel/hints.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool installShippedHints(const QString& path)
{
    // A file that is already there is kept as it is, without being read, even when it is empty.
    if (QFileInfo::exists(path))
        return true;
    QSaveFile file(path);
    // QSaveFile writes to a temporary file that only commit() moves to `path`, so a failed write
    // leaves no partial hints file behind.
    return file.open(QIODevice::WriteOnly) && file.write(shippedHints()) >= 0 && file.commit();
}

// ---- Background ----------------------------------------------------------------------------

int nextBackgroundNumber(int current)
{
    const int next = current + 1;
    // For example, 9 goes to 10, 10 goes to 0 and 0 goes to 1. Any value above 10 also goes to 0.
    return next > DefaultBackgroundCount ? 0 : next;
}

QString defaultBackgroundPath(int number)
{
    // Number 0 means no picture, so there is no file to name.
    if (number == 0)
        return {};
    return programFile(QStringLiteral("defaultscreen%1.jpg").arg(number));
}

// ---- Month thumbnail -----------------------------------------------------------------------

QDate thumbnailClick(const QDate& shown, const QDate& today, bool rightButton, double x, double y, double width)
{
    if (rightButton)
        return today;
    // The coordinates are in twips, and both arrows lie in one band of the row, y from 1450 to
    // 1900. For width 3000, x = 2500 goes back a month and x = 2800 goes forward one.
    const bool arrowRow = y >= 1450 && y <= 1900;
    if (arrowRow && x >= width - 600 && x <= width - 300)
        return shown.addMonths(-1);
    // The arrows' ranges overlap from width - 305 to width - 300. A click there goes back a month,
    // because the left arrow is tested first.
    if (arrowRow && x >= width - 305 && x <= width)
        return shown.addMonths(1);
    return shown;
}

// ---- Dates and programs ----------------------------------------------------------------------

QString formatOldStyleDate(const QDate& date, const QString& pattern)
{
    if (!date.isValid())
        return {};
    // A default-constructed QLocale gives day and month names in the program's default language.
    const QLocale locale;
    QString out;
    for (qsizetype i = 0; i < pattern.size();) {
        // Letters are compared after lowering their case, so "DD" acts like "dd". A run of equal
        // letters is read as one token, and its length chooses the form.
        const QChar c = pattern[i].toLower();
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run].toLower() == c)
            ++run;
        if (c == QLatin1Char('d')) {
            if (run == 1)
                out += QString::number(date.day());
            else if (run == 2)
                out += QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
            else if (run == 3)
                out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else
                out += locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
        } else if (c == QLatin1Char('m')) {
            if (run == 1)
                out += QString::number(date.month());
            else if (run == 2)
                out += QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
            else if (run == 3)
                out += locale.monthName(date.month(), QLocale::ShortFormat);
            else
                out += locale.monthName(date.month(), QLocale::LongFormat);
        } else if (c == QLatin1Char('y')) {
            // One or two "y"s give the year modulo 100, padded to two digits. Three or more give
            // the whole year.
            if (run <= 2)
                out += QStringLiteral("%1").arg(date.year() % 100, 2, 10, QLatin1Char('0'));
            else
                out += QString::number(date.year());
        } else {
            // Any other run, whether separators or letters outside d, m and y, is copied
            // unchanged.
            out += pattern.mid(i, run);
        }
        i += run;
    }
    return out;
}

QString timeLabelText(const QTime& time)
{
    // In another language the clock reads as that language writes the time (German: "15:07").
    const QLocale locale;
    // Only the C and English locales use the fixed 12-hour form. For example, 15:07 becomes "03:07
    // PM", with the AM/PM text taken from the C locale.
    if (locale.language() != QLocale::C && locale.language() != QLocale::English)
        return locale.toString(time, QLocale::ShortFormat);
    return QLocale::c().toString(time, QStringLiteral("hh:mm AP"));
}

QString amPmText(const QTime& time)
{
    // The trailing space is part of the returned text.
    return (time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM")) + QLatin1Char(' ');
}

namespace {

    QStringList firstOnPath(const QList<QStringList>& candidates)
    {
        for (const QStringList& command : candidates) {
            // findExecutable searches PATH, and the candidates are tried in order, so their order
            // is the preference.
            const QString program = QStandardPaths::findExecutable(command.first());
            if (!program.isEmpty()) {
                QStringList found = command;
                // Only the program name is replaced by its full path. The arguments of that
                // candidate are kept.
                found[0] = program;
                return found;
            }
        }
        return {};
    }

} // namespace

QStringList wordProcessorCommand()
{
    // lowriter is preferred over libreoffice. libreoffice alone needs --writer to open the word
    // processor.
    return firstOnPath({ { QStringLiteral("lowriter") },
                         { QStringLiteral("libreoffice"), QStringLiteral("--writer") },
                         { QStringLiteral("abiword") },
                         { QStringLiteral("calligrawords") },
                         { QStringLiteral("gnome-text-editor") },
                         { QStringLiteral("gedit") },
                         { QStringLiteral("kwrite") },
                         { QStringLiteral("mousepad") } });
}

QStringList dateTimeSettingsCommand()
{
    // The first program found on PATH wins, whichever desktop is running, so the list's order
    // decides between settings tools when several are installed.
    return firstOnPath({ { QStringLiteral("gnome-control-center"), QStringLiteral("datetime") },
                         { QStringLiteral("kcmshell6"), QStringLiteral("kcm_clock") },
                         { QStringLiteral("kcmshell5"), QStringLiteral("clock") },
                         { QStringLiteral("time-admin") },
                         { QStringLiteral("mate-time-admin") } });
}

} // namespace MainWindowLogic
