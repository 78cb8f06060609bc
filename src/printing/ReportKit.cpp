// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportKit.h"
#include "ValidAsOf.h"

#include "PrintProfiles.h"

#include "PrintUnits.h"
#include "Recorder.h"

#include <QCursor>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>

namespace Print {

namespace {

// Set when ReportSetup pushes the wait cursor, so a second ReportSetup before endReportPointer
// pushes no second override and endReportPointer pops only what was pushed.
bool g_pointerShown = false;

void thinLine()
{
    const BookLayoutState& b = BookLayout;
    PreviewLine(b.LeftMargin, PreviewGetCurrentY(), QStringLiteral("STEP"), b.PageWidth - 2 * b.LeftMargin, 0,
                QStringLiteral("0"), QString());
}

// The same span as thinLine, but 50 high and drawn in HeadingColour.
void filledBar()
{
    const BookLayoutState& b = BookLayout;
    PreviewLine(b.LeftMargin, PreviewGetCurrentY(), QStringLiteral("STEP"), b.PageWidth - 2 * b.LeftMargin, 50,
                qint64(b.HeadingColour), QStringLiteral("BF"));
}

void addY(double dy)
{
    PreviewCurrentY(PreviewGetCurrentY() + dy);
}

// The current y rounded to the nearest integer in the current rounding mode, for the integer
// fields of BookLayout.
int yNow()
{
    return int(std::nearbyint(PreviewGetCurrentY()));
}

} // namespace

// With the default rounding mode, 12240 gives 6120, 11 gives 6 and 13 gives 6.
int halfWidth(int width)
{
    return int(std::nearbyint(width / 2.0));
}

// Count goes up first, so the first entry lands at index 1 and index 0 stays empty; both lists
// grow together with blanks until that index exists. The same topic added twice gets two entries.
void AddIndexEntry(const QString& topic, const QString& page)
{
    BookIndex.count += 1;
    while (BookIndex.topics.size() <= BookIndex.count) {
        BookIndex.topics.append(QString());
        BookIndex.pages.append(QString());
    }
    BookIndex.topics[BookIndex.count] = topic;
    BookIndex.pages[BookIndex.count] = page;
}

void ReportSetup(double& fontSize, int& scaleMode, int& orientation)
{
    // The wait cursor is only set in a GUI application; in a console run the flag stays false and
    // endReportPointer does nothing.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && !g_pointerShown) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        g_pointerShown = true;
    }
    PreviewDestination(QStringLiteral("SCREEN"));
    if (BookLayout.BookFontName.isEmpty())
        BookLayout.BookFontName = QStringLiteral("Arial");
    PreviewFontName(BookLayout.BookFontName);
    if (fontSize == 0)
        fontSize = 10;
    PreviewFontSize(fontSize);
    if (orientation == 0)
        orientation = 1;
    PreviewOrientation(orientation);
    if (scaleMode == 0)
        scaleMode = 6;
    PreviewScaleMode(scaleMode);
}

void endReportPointer()
{
    if (g_pointerShown) {
        QGuiApplication::restoreOverrideCursor();
        g_pointerShown = false;
    }
}

void PageFooter()
{
    // The caller's bold setting is saved here and put back at the end; the colour is left at 0 and
    // the current y at FooterY.
    const bool bold = PreviewGetFontBold();
    PreviewFontBold(false);
    PreviewForeColor(0);
    PreviewCurrentY(FooterY());
    // The date of the newest change among the records the page shows, at the left of the page number.
    if (const QDateTime newest = ValidAsOf::takePage(); newest.isValid())
        PreviewAlignPrint(BookLayout.LeftMargin, QStringLiteral("L"), ValidAsOf::text(newest), false);
    // A copy printed with a profile says so on every page, at the right.
    const QString profile = currentProfile().name;
    // The first built-in profile is the plain one and prints no label.
    if (profile != builtInProfileNames().constFirst())
        PreviewAlignPrint(BookLayout.PageWidth - BookLayout.LeftMargin, QStringLiteral("R"),
                          QStringLiteral("%1 copy").arg(profile), false);
    PreviewAlignPrint(halfWidth(BookLayout.PageWidth), QStringLiteral("C"),
                      QLatin1Char(' ') + QString::number(PreviewPageNumber()), true);
    PreviewFontBold(bold);
}

double FooterY()
{
    const double height = PreviewScaleHeight();
    // Page height 15840 and top margin 1440 give 2880, within 567 and 3960, so the number sits at
    // 12960. The max keeps the upper bound from falling below 567 on a very short page, where the
    // lift is then 567.
    const double lift = std::clamp(2.0 * BookLayout.TopMargin, 567.0, std::max(567.0, height / 4));
    return height - lift;
}

bool PastFoot(double height, double under)
{
    return PreviewGetCurrentY() + height + under > FooterY();
}

namespace {

    // The most characters of `text` from the start whose width stays within `width` (0 when not even one).
    qsizetype fittingLength(const QString& text, double width, const QString& ending = QString())
    {
        // Binary search over prefix lengths, assuming longer prefixes are never narrower; mid
        // rounds up so that low = mid always moves and the loop ends.
        qsizetype low = 0;
        qsizetype high = text.size();
        while (low < high) {
            const qsizetype mid = (low + high + 1) / 2;
            if (PreviewTextWidth(text.left(mid) + ending) <= width)
                low = mid;
            else
                high = mid - 1;
        }
        return low;
    }

} // namespace

QString FitText(const QString& text, double width)
{
    // Empty text comes back as it is, without an ellipsis.
    if (text.isEmpty() || PreviewTextWidth(text) <= width)
        return text;
    const QString ellipsis(QChar(0x2026));
    const qsizetype keep = fittingLength(text, width, ellipsis);
    // When not even one character fits before the ellipsis, the ellipsis alone is given if it
    // fits, else an empty string.
    if (keep == 0)
        return PreviewTextWidth(ellipsis) <= width ? ellipsis : QString();
    QString cut = text.left(keep);
    // Blanks at the cut are dropped so the ellipsis follows the last word.
    while (cut.endsWith(QLatin1Char(' ')))
        cut.chop(1);
    return cut + ellipsis;
}

QStringList WrapToWidth(const QString& text, double width, int maxChars)
{
    const QString whole = withCrLfBreaks(text);
    QStringList out;
    for (QString line :
         wrapLines(whole, maxChars > 0 ? maxChars : int(std::min<qsizetype>(whole.size() + 1, 1 << 30)))) {
        while (PreviewTextWidth(line) > width) {
            // At least one character is taken each round, so a character wider than the column
            // still moves the loop on.
            qsizetype keep = std::max<qsizetype>(1, fittingLength(line, width));
            // Break at the last blank that fits, when there is one after the first word.
            const qsizetype blank = line.left(keep + 1).lastIndexOf(QLatin1Char(' '));
            qsizetype next = keep;
            if (blank > 0) {
                keep = blank;
                next = blank + 1;
            }
            const QString head = line.left(keep);
            if (!head.trimmed().isEmpty())
                out.append(head);
            line = line.mid(next);
        }
        if (!line.trimmed().isEmpty())
            out.append(line);
    }
    return out;
}

void RuleLine()
{
    PreviewForeColor(0);
    addY(50);
    // The line's y is put back after drawing, whatever position PreviewLine leaves.
    const double y = PreviewGetCurrentY();
    thinLine();
    PreviewCurrentY(y);
}

void HeadingBand()
{
    addY(50);
    thinLine();
    // All three start at the upper rule; BandBottom is moved to the lower rule once the bar is
    // drawn.
    BookLayout.BandTop = BookLayout.ColumnTop = BookLayout.BandBottom = yNow();
    addY(20);
    filledBar();
    addY(20);
    BookLayout.BandBottom = yNow();
    thinLine();
    // Air under the band of a little over a third of a capital letter's height.
    addY(0.35 * PreviewTextHeight(QStringLiteral("W")));
}

void SeparatorBand()
{
    addY(50);
    thinLine();
    addY(20);
    filledBar();
    addY(20);
    thinLine();
    addY(50);
}

} // namespace Print
