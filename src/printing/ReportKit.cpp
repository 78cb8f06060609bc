#include "ReportKit.h"

#include "Recorder.h"

#include <QCursor>
#include <QGuiApplication>
#include <cmath>

namespace Print {

namespace {

bool g_pointerShown = false;

void thinLine()
{
    const BookLayoutState& b = BookLayout;
    PreviewLine(b.LeftMargin, PreviewGetCurrentY(), QStringLiteral("STEP"), b.PageWidth - 2 * b.LeftMargin, 0,
                QStringLiteral("0"), QString());
}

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

int yNow()
{
    return int(std::nearbyint(PreviewGetCurrentY()));
}

} // namespace

int halfWidth(int width)
{
    return int(std::nearbyint(width / 2.0));
}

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
    const bool bold = PreviewGetFontBold();
    PreviewFontBold(false);
    PreviewForeColor(0);
    PreviewCurrentY(PreviewScaleHeight() - 2 * BookLayout.TopMargin);
    PreviewAlignPrint(halfWidth(BookLayout.PageWidth), QStringLiteral("C"),
                      QLatin1Char(' ') + QString::number(PreviewPageNumber()), true);
    PreviewFontBold(bold);
}

void RuleLine()
{
    PreviewForeColor(0);
    addY(50);
    const double y = PreviewGetCurrentY();
    thinLine();
    PreviewCurrentY(y);
}

void HeadingBand()
{
    addY(50);
    thinLine();
    BookLayout.BandTop = BookLayout.ColumnTop = BookLayout.BandBottom = yNow();
    addY(20);
    filledBar();
    addY(20);
    BookLayout.BandBottom = yNow();
    thinLine();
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
