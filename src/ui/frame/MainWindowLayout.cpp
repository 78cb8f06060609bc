// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's clock and calendar thumbnail, its background (colour and pictures) and the layout of
// the left panel and the bottom bar.

#include "MainWindow.h"

#include "Look.h"

#include "Globals.h"
#include "MainWindowLogic.h"
#include "MainWindowPictures.h"
#include "MainWindowWidgets.h"
#include "Navigator.h"
#include "Settings.h"
#include "Units.h"

#include <QColorDialog>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QMdiArea>
#include <QToolBar>
#include <QToolButton>

using namespace MainWindowLogic;

// ---- Clock and thumbnail ------------------------------------------------------------------------

void MainWindow::PositionClock()
{
    // The clock is a square of 2000 twips, centred across the left panel and 100 twips below its
    // top. Its Window colour is copied from the panel so that the areas around the face blend in.
    const int size = twipsToPixelsX(2000);
    m_picClock->setGeometry((m_panLeft->width() - size) / 2, twipsToPixelsY(100), size, twipsToPixelsY(2000));
    const QColor back = m_panLeft->palette().color(QPalette::Window);
    // The palette is set only when the colour differs, which spares the clock a palette change on
    // every layout.
    if (m_picClock->palette().color(QPalette::Window) != back) {
        QPalette pal = m_picClock->palette();
        pal.setColor(QPalette::Window, back);
        m_picClock->setPalette(pal);
    }
    m_picClock->setVisible(true);
    // DrawClockFace also sets the hands to the current time and recolours the toolbar.
    DrawClockFace();
}

void MainWindow::DrawClockFace()
{
    m_picClock->drawClockFace();
    tick();
    repaintToolbar();
}

void MainWindow::DrawCalendarThumbnail()
{
    const int w = twipsToPixelsX(2300);
    const int h = twipsToPixelsY(2000);
    // The thumbnail is 2300 by 2000 twips, centred across the panel and placed 100 twips below the
    // clock's current bottom edge, so it follows wherever the clock was last put.
    m_picCalendar->setGeometry((m_panLeft->width() - w) / 2, m_picClock->geometry().bottom() + 1 + twipsToPixelsY(100),
                               w, h);
    const QColor back = m_panLeft->palette().color(QPalette::Window);
    if (m_picCalendar->palette().color(QPalette::Window) != back) {
        QPalette pal = m_picCalendar->palette();
        pal.setColor(QPalette::Window, back);
        m_picCalendar->setPalette(pal);
    }
    // The Calendar button sits 20 twips in from the thumbnail's left and bottom edges.
    m_cmdCalendar->move(twipsToPixelsX(20), h - m_cmdCalendar->height() - twipsToPixelsY(20));
    m_picCalendar->update();
}

void MainWindow::thumbnailReleased(Qt::MouseButton button, const QPointF& twips)
{
    // thumbnailClick takes the current CalendarDate, today's date, whether the right button was
    // used, the click point in twips and the thumbnail's scale width, and returns the new date.
    // The new date is stored globally, then the thumbnail is redrawn.
    Ostrel::CalendarDate = thumbnailClick(Ostrel::CalendarDate, QDate::currentDate(), button == Qt::RightButton,
                                          twips.x(), twips.y(), m_picCalendar->scaleWidth());
    DrawCalendarThumbnail();
}

void MainWindow::tick()
{
    // A single reading of the time feeds the hands, the AM/PM text and the time label, so all
    // three agree.
    const QTime now = QTime::currentTime();
    m_picClock->setHands(clockHandAngles(now), amPmText(now));
    m_lblTime->setText(timeLabelText(now));
}

bool MainWindow::clockRunning() const
{
    // The clock counts as running while m_timer4 is active; layoutWindow stops the timer when the
    // window is minimised and starts it again on restore.
    return m_timer4->isActive();
}

// ---- Background ----------------------------------------------------------------------------

void MainWindow::setBackColour(const QColor& colour)
{
    m_backColour = colour;
    // Setting a plain colour replaces any picture brush on the MDI background.
    m_mdi->setBackground(colour);
    repaintToolbar();
}

bool MainWindow::showBackgroundPicture(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    // The picture is read from its file once; a resize only scales it again.
    const QFileInfo file(path);
    // The file is read again only when the path changes, the file's modification time changes, or
    // the last read produced no picture. The same path with a newer time on disk is therefore
    // reloaded.
    if (path != m_backgroundFile || file.lastModified() != m_backgroundFileTime || m_backgroundOriginal.isNull()) {
        m_backgroundOriginal = QPixmap(path);
        m_backgroundFile = path;
        m_backgroundFileTime = file.lastModified();
    }
    const QPixmap& original = m_backgroundOriginal;
    // A file that exists but cannot be read as an image returns false, and the caller falls back
    // to the colour.
    if (original.isNull())
        return false;
    // The size is raised to at least 1 by 1 so that a viewport not yet laid out never yields an
    // empty scaled pixmap.
    const QSize area = m_mdi->viewport()->size().expandedTo(QSize(1, 1));
    // The picture is stretched to fill the viewport exactly, ignoring its aspect ratio.
    m_mdi->setBackground(QBrush(original.scaled(area, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    m_mdi->viewport()->update();
    m_hasPicture = true;
    return true;
}

void MainWindow::applyBackground()
{
    // The stored picture is tried first; without one, the stored colour is used.
    const QString path = readSetting(QStringLiteral("BackgroundPicture"), QString());
    if (showBackgroundPicture(path))
        return;
    m_hasPicture = false;
    setBackColour(colourFromLong(readSetting(QStringLiteral("BackColour"), QStringLiteral("16777215")).toLongLong()));
}

void MainWindow::nextBackground()
{
    // The new path is saved even when the picture failed to show, so applyBackground later falls
    // back to the colour for it as well.
    m_backgroundNumber = nextBackgroundNumber(m_backgroundNumber);
    const QString path = defaultBackgroundPath(m_backgroundNumber);
    if (!showBackgroundPicture(path)) {
        // No number, or a missing file: the stored colour and no picture.
        m_hasPicture = false;
        setBackColour(
            colourFromLong(readSetting(QStringLiteral("BackColour"), QStringLiteral("16777215")).toLongLong()));
    }
    writeSetting(QStringLiteral("BackgroundPicture"), path);
    DrawCalendarThumbnail();
    repaintToolbar();
    DrawClockFace();
}

void MainWindow::chooseBackgroundColour()
{
    // chooseColour is a callable that may be unset; an unset chooser, a cancelled choice or an
    // invalid colour all leave everything unchanged.
    const std::optional<QColor> chosen = chooseColour ? chooseColour(m_backColour, this) : std::nullopt;
    if (!chosen || !chosen->isValid())
        return;
    m_backColour = *chosen;
    // While a picture is shown, the chosen colour is only stored and used for the toolbar; the
    // picture stays in place.
    if (!m_hasPicture)
        m_mdi->setBackground(*chosen);
    repaintToolbar();
    // The colour is stored as a number through colourToLong; applyBackground and nextBackground
    // read it back with colourFromLong.
    writeSetting(QStringLiteral("BackColour"), QString::number(colourToLong(*chosen)));
}

void MainWindow::repaintToolbar()
{
    // The window's background colour shows behind the category buttons.
    const QColor c = m_backColour;
    // For colours with lightness above 128 the edge is drawn darker and the text dark; otherwise
    // the edge is lighter and the text light. White, at lightness 255, gets darker(115) and dark
    // text.
    const QColor edge = c.lightness() > 128 ? c.darker(115) : c.lighter(130);
    const QColor text = c.lightness() > 128 ? QColor(0x1a, 0x1f, 0x2b) : QColor(0xf4, 0xf6, 0xfa);
    const QString sheet = QStringLiteral("QToolBar#TB2 { background: %1; border: none; border-bottom: 1px solid %2;"
                                         " spacing: 2px; padding: 2px 4px; }"
                                         " QToolBar#TB2 QToolButton { color: %3; padding: 2px 6px; }")
                              .arg(c.name(), edge.name(), text.name());
    // A new style sheet polishes the toolbar and every button on it again: only when the colours change.
    if (m_TB2->styleSheet() != sheet)
        m_TB2->setStyleSheet(sheet);
    m_TB2->update();
}

// ---- Layout ----------------------------------------------------------------------------------

void MainWindow::layoutWindow()
{
    // When minimised, the clock timer stops and the Navigator closes, and no layout is done.
    if (isMinimized()) {
        m_timer4->stop();
        closeTool(Tool::Navigator);
        return;
    }
    if (!m_timer4->isActive())
        m_timer4->start();
    applyBackground();
    // The category label is made to cover the whole banner.
    m_lblCategory->setGeometry(m_picture1->rect());
    DrawCalendarThumbnail();
    repaintToolbar();
    PositionClock();
    layoutBottomBar();
    layoutLeftPanel();
}

void MainWindow::layoutLeftPanel()
{
    // The Print Book picture is centred across the panel, 200 twips below the thumbnail.
    m_picPrint->move((m_panLeft->width() - m_picPrint->width()) / 2,
                     m_picCalendar->geometry().bottom() + 1 + twipsToPixelsY(200));
}

void MainWindow::layoutBottomBar()
{
    const int barH = m_statusBar1->height();
    const int gap = twipsToPixelsX(40);
    // At least the classic widths, wider when the date pattern or the font needs it.
    auto fit = [](QLabel* label, int twips) {
        // Each label is the larger of its twip width and its text width plus 12 pixels. A date
        // text measuring 100 px makes a label 112 px wide whenever the twip width converts to
        // fewer pixels.
        return std::max(twipsToPixelsX(twips), label->fontMetrics().horizontalAdvance(label->text()) + 12);
    };
    m_lblDate->setGeometry(gap, 1, fit(m_lblDate, 1035), barH - 2);
    m_lblTime->setGeometry(
        m_lblDate->geometry().right() + 1 + gap, 1,
        std::max(fit(m_lblTime, 795), m_lblTime->fontMetrics().horizontalAdvance(QStringLiteral("00:00 PM")) + 12),
        barH - 2);
    const int buttonTop = (barH - m_cmdMenu->height()) / 2;
    // The buttons are placed right to left with no gaps: Menu sits 200 twips from the right edge,
    // then File Backup, Background, List Colour, Calculator and Jotter, each directly to the left
    // of the one before.
    int left = m_statusBar1->width() - m_cmdMenu->width() - twipsToPixelsX(200);
    m_cmdMenu->move(left, buttonTop);
    for (QToolButton* b : { m_cmdFileBackup, m_cmdBackground, m_cmdListColour, m_cmdCalculator, m_cmdJotter }) {
        left -= b->width();
        b->move(left, buttonTop);
    }
    const int panelLeft = m_lblTime->geometry().right() + 1 + gap;
    // The message panel runs from just after the time label to 200 twips short of the Jotter
    // button; on a narrow window its width is clamped to 0.
    m_panInfo->setGeometry(panelLeft, 1, std::max(0, m_cmdJotter->x() - twipsToPixelsX(200) - panelLeft), barH - 2);
}

