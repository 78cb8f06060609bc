// SPDX-License-Identifier: GPL-3.0-or-later
#include "CalendarWindow.h"

#include "CalendarHtml.h"
#include "Fonts.h"
#include "Globals.h"
#include "PictureUtilities.h"
#include "ProgramFolder.h"
#include "Prompt.h"
#include "Settings.h"
#include "ToolWindowKit.h"
#include "Units.h"
#include "Utilities.h"

#include "WindowShapes.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

using ToolWindows::place;

namespace {

// A guarded pointer: Qt sets it to null when the window object is destroyed.
QPointer<CalendarWindow> g_calendar;

// All sizes are in twips. Seven 630-twip columns take 4410 of the grid's 4500, and six 495-twip
// rows from 540 end at 3510, inside 3540.
constexpr int WindowWidth = 9600;
constexpr int WindowHeight = 6000;
constexpr int GridLeft = 20;
constexpr int GridTop = 300;
constexpr int GridWidth = 4500;
constexpr int GridHeight = 3540;
constexpr int CellWidth = 630;
constexpr int CellHeight = 495;
constexpr int CellsTop = 540;

// Ordinary day cells are light yellow; a clicked day is dark red.
const QColor LightYellow(255, 255, 128);
const QColor DarkRed(128, 0, 0);

// The background shows only on labels with autoFillBackground set, as the day labels have.
void colourLabel(QLabel* label, const QColor& back, const QColor& text)
{
    QPalette p = label->palette();
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::WindowText, text);
    label->setPalette(p);
}

// The lines over the labels, drawn on a layer that lets every click through.
class GridLines : public QWidget {
public:
    explicit GridLines(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(Qt::black, 1));
        const int left = twipsToPixelsX(GridLeft);
        const int right = twipsToPixelsX(GridLeft + 7 * CellWidth);
        const int top = twipsToPixelsY(CellsTop);
        const int bottom = twipsToPixelsY(CellsTop + 6 * CellHeight);
        for (int i = 0; i <= 6; ++i) {
            const int y = twipsToPixelsY(CellsTop + CellHeight * i);
            p.drawLine(left, y, right, y);
        }
        for (int i = 0; i <= 7; ++i) {
            const int x = twipsToPixelsX(GridLeft + CellWidth * i);
            p.drawLine(x, top, x, bottom);
        }
    }
};

} // namespace

// Emits only for a left-button release inside the label, so dragging off the cell cancels the
// click.
void DayLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

// Space, Return and Enter act as a click for keyboard users.
void DayLabel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

CalendarWindow* CalendarWindow::current()
{
    return g_calendar;
}

void CalendarWindow::showCalendar(QWidget* mainWindow, QWidget* leftPanel)
{
    ToolWindows::showOnce(g_calendar, mainWindow, leftPanel);
}

void CalendarWindow::closeCalendar()
{
    if (g_calendar)
        g_calendar->close();
}

// m_month starts from the given date. Loading, rendering and layout run only after every control
// exists.
CalendarWindow::CalendarWindow(QWidget* parent, const QDate& today)
    // Fixed and not movable: no title bar; the main window closes it when it becomes active.
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_month(today)
{
    setObjectName(QStringLiteral("frmCalendar"));
    setWindowTitle(tr("Calendar"));
    setAccessibleName(windowTitle());
    setFixedSize(twipsToPixelsX(WindowWidth), twipsToPixelsY(WindowHeight));
    setAutoFillBackground(true);
    // picImage does not exist yet, so setBackColour skips it and finds no labels. UpdateTitle
    // later applies each month's stored colour.
    setBackColour(QColor(192, 192, 192));

    // The grid.
    sBox = new QFrame(this);
    sBox->setObjectName(QStringLiteral("sBox"));
    sBox->setFrameShape(QFrame::Box);
    place(sBox, GridLeft, GridTop, GridWidth, GridHeight);
    lblInfo = new QLabel(sBox);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setFont(arialFont(14.25, true));
    lblInfo->setAlignment(Qt::AlignCenter);
    place(lblInfo, 0, 20, GridWidth, 300);
    // Weekday names in the user's language, as the month's name above them; the week starts on Sunday.
    for (int d = 0; d < 7; ++d) {
        // QLocale numbers days 1 (Monday) to 7 (Sunday), so d = 0 maps to 7 and column 0 is
        // Sunday.
        lblDay[d] = new QLabel(QLocale().dayName(d == 0 ? 7 : d, QLocale::ShortFormat), sBox);
        lblDay[d]->setAlignment(Qt::AlignCenter);
        lblDay[d]->setFont(arialFont(9, true));
        place(lblDay[d], GridLeft + CellWidth * d, 320, CellWidth, 220);
    }
    // 42 cells are six weeks of seven days. Cell i sits at column i % 7 and row i / 7; for
    // example, i = 15 is column 1, row 2.
    for (int i = 0; i < 42; ++i) {
        auto* l = new DayLabel(sBox);
        l->setObjectName(QStringLiteral("LBL_Date%1").arg(i));
        l->setAlignment(Qt::AlignCenter);
        l->setFont(arialFont(20.25, true));
        l->setAutoFillBackground(true);
        l->setFocusPolicy(Qt::TabFocus);
        place(l, GridLeft + CellWidth * (i % 7), CellsTop + CellHeight * (i / 7), CellWidth, CellHeight);
        // i is captured by value so each cell reports its own index.
        connect(l, &DayLabel::clicked, this, [this, i] { LBL_Date_Click(i); });
        LBL_Date[i] = l;
    }
    // Created after the labels and raised, so the lines paint on top of them.
    auto* lines = new GridLines(sBox);
    lines->setGeometry(sBox->rect());
    lines->raise();

    // Moving and finding.
    scrollYear = new QScrollBar(Qt::Horizontal, this);
    scrollYear->setObjectName(QStringLiteral("scrollYear"));
    // The scroll bar and cboYear cover the same years; UpdateTitle matches the list to the year by
    // text.
    scrollYear->setRange(CalendarMonth::FirstYear, CalendarMonth::LastYear);
    scrollYear->setPageStep(10);
    auto* lblYear = new QLabel(tr("Year"), this);
    lblYear->setObjectName(QStringLiteral("lblYear"));
    cboYear = new QComboBox(this);
    cboYear->setObjectName(QStringLiteral("cboYear"));
    for (int y = CalendarMonth::FirstYear; y <= CalendarMonth::LastYear; ++y)
        cboYear->addItem(QString::number(y));
    scrollMonth = new QScrollBar(Qt::Horizontal, this);
    scrollMonth->setObjectName(QStringLiteral("scrollMonth"));
    scrollMonth->setRange(1, 12);
    scrollMonth->setPageStep(3);
    auto* lblMonth = new QLabel(tr("Month"), this);
    lblMonth->setObjectName(QStringLiteral("lblMonth"));
    cboMonth = new QComboBox(this);
    cboMonth->setObjectName(QStringLiteral("cboMonth"));
    for (int m = 1; m <= 12; ++m)
        cboMonth->addItem(QLocale().monthName(m, QLocale::ShortFormat));
    auto* lblSearch = new QLabel(tr("Enter Date eg 01/01/2002"), this);
    lblSearch->setObjectName(QStringLiteral("lblSearch"));
    txtDate = new QLineEdit(this);
    txtDate->setObjectName(QStringLiteral("txtDate"));
    txtDate->setMaxLength(10);
    cmdFind = new QPushButton(tr("&Find"), this);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    cmdFind->setToolTip(tr(" Find Date "));
    cmdToday = new QPushButton(tr("&Today"), this);
    cmdToday->setObjectName(QStringLiteral("cmdToday"));
    cmdToday->setToolTip(tr(" Go to Todays Date "));

    // Scroll bars and lists take their labels' names; the year and month lists are named after them too.
    lblYear->setBuddy(scrollYear);
    scrollYear->setAccessibleName(tr("Year"));
    cboYear->setAccessibleName(tr("Year list"));
    lblMonth->setBuddy(scrollMonth);
    scrollMonth->setAccessibleName(tr("Month"));
    cboMonth->setAccessibleName(tr("Month list"));
    lblSearch->setBuddy(txtDate);
    txtDate->setAccessibleName(lblSearch->text());

    // Each row is stacked below the last: y advances by the row's height plus a gap. Example: the
    // year bar sits at 300 + 3540 + 60 = 3900 twips, and the next row at 3900 + 285 = 4185.
    int y = GridTop + GridHeight + 60;
    place(scrollYear, GridLeft, y, GridWidth, 255);
    y += 255 + 30;
    place(lblYear, GridLeft, y, 700, 300);
    place(cboYear, GridLeft + 700, y, 1300, 300);
    place(cmdToday, GridLeft + 2300, y, 1100, 330);
    y += 330 + 30;
    place(scrollMonth, GridLeft, y, GridWidth, 255);
    y += 255 + 30;
    place(lblMonth, GridLeft, y, 700, 300);
    place(cboMonth, GridLeft + 700, y, 1300, 300);
    y += 300 + 40;
    place(lblSearch, GridLeft, y, GridWidth, 240); // alone on its line: the column's width, for larger fonts
    y += 240 + 20;
    place(txtDate, GridLeft, y, 1600, 315);
    place(cmdFind, GridLeft + 1700, y, 900, 330);

    // Colour, export, picture.
    cmdColor = new QToolButton(this);
    cmdColor->setObjectName(QStringLiteral("cmdColor"));
    cmdColor->setToolTip(tr(" Change Page Colour "));
    cmdColor->setAccessibleName(tr("Change Page Colour"));
    cmdColor->setText(QStringLiteral("\u25A0"));
    cmdColor->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B)); // after the text, which sets a button's mnemonic
    cmdView = new QPushButton(tr("&Web Page"), this);
    cmdView->setObjectName(QStringLiteral("cmdView"));
    cmdView->setToolTip(tr(" Dispays this Months calendar on your web browser "));
    cmdView->setAccessibleName(tr("Dispays this Months calendar on your web browser"));
    picImage = new QLabel(this);
    picImage->setObjectName(QStringLiteral("picImage"));
    picImage->setCursor(Qt::PointingHandCursor);
    picImage->setAutoFillBackground(true);
    picImage->setFocusPolicy(Qt::TabFocus);
    picImage->setToolTip(tr(" Change this month's picture "));
    picImage->setAccessibleName(tr("Change this month's picture"));
    picImage->installEventFilter(this);
    lblPictureFile = new QLabel(this);
    lblPictureFile->setObjectName(QStringLiteral("lblPictureFile"));
    lblPictureFile->hide();

    connect(scrollYear, &QScrollBar::valueChanged, this, &CalendarWindow::scrollYear_Change);
    connect(scrollMonth, &QScrollBar::valueChanged, this, &CalendarWindow::scrollMonth_Change);
    connect(cboMonth, &QComboBox::activated, this, &CalendarWindow::cboMonth_Click);
    connect(cboYear, &QComboBox::activated, this, &CalendarWindow::cboYear_Click);
    connect(cmdToday, &QPushButton::clicked, this, &CalendarWindow::cmdToday_Click);
    connect(cmdFind, &QPushButton::clicked, this, &CalendarWindow::cmdFind_Click);
    connect(txtDate, &QLineEdit::returnPressed, this, &CalendarWindow::cmdFind_Click);
    connect(cmdColor, &QToolButton::clicked, this, &CalendarWindow::cmdColor_Click);
    // The success flag ShowBlankCalendar returns is not used here; it reports failure itself.
    connect(cmdView, &QPushButton::clicked, this, [this] { ShowBlankCalendar(); });

    ROUND_FORM(this, 12, 1, 1);

    // Loading: today, picked.
    m_month.load();
    render();
    layoutWindow();
}

// m_backColour also colours the selected day in render and UpdateTitle. findChildren is recursive,
// so labels inside sBox are recoloured too, except the day labels.
void CalendarWindow::setBackColour(const QColor& colour)
{
    m_backColour = colour;
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
    if (picImage) {
        QPalette pp = picImage->palette();
        pp.setColor(QPalette::Window, colour);
        picImage->setPalette(pp);
    }
    // Captions on the window's colour stay readable on any colour; the day labels keep their own.
    const QColor text = colour.lightnessF() < 0.5 ? Qt::white : Qt::black;
    for (QLabel* l : findChildren<QLabel*>()) {
        if (qobject_cast<DayLabel*>(l))
            continue;
        QPalette lp = l->palette();
        lp.setColor(QPalette::WindowText, text);
        l->setPalette(lp);
    }
}

void CalendarWindow::render()
{
    // QStringList::value returns an empty string for a missing index, so a short list leaves the
    // remaining cells blank. Blank cells drop out of the tab order.
    const QStringList& cells = m_month.cells();
    for (int i = 0; i < 42; ++i) {
        DayLabel* l = LBL_Date[i];
        l->setText(cells.value(i));
        l->setAccessibleName(cells.value(i));
        l->setFocusPolicy(cells.value(i).isEmpty() ? Qt::NoFocus : Qt::TabFocus);
        QColor back = LightYellow;
        QColor text = Qt::black;
        if (i == m_month.markedCell()) {
            if (m_month.mark() == CalendarMonth::Mark::Clicked) {
                back = DarkRed;
                text = QApplication::palette().color(QPalette::Button);
            } else {
                // This uses m_backColour from before UpdateTitle loads the month's colour;
                // UpdateTitle recolours this cell afterwards.
                back = m_backColour;
                text = Qt::red;
            }
        }
        colourLabel(l, back, text);
    }
    UpdateTitle();
    // The blockers stop these setters from re-entering scrollYear_Change and the other handlers,
    // which would render again.
    const QSignalBlocker b1(scrollYear), b2(scrollMonth), b3(cboYear), b4(cboMonth);
    scrollYear->setValue(m_month.year());
    scrollMonth->setValue(m_month.month());
    cboMonth->setCurrentIndex(m_month.month() - 1);
}

void CalendarWindow::UpdateTitle()
{
    // Each month keeps its own colour setting. setBackColour leaves day labels alone, so the
    // selected cell is recoloured here with the new colour.
    const QString colour = readSetting(CalendarMonth::colourKey(m_month.month()), Ostrel::DefaultBackColour);
    if (!colour.isEmpty()) {
        setBackColour(colourFromLong(colour.toLongLong()));
        // The selected day shows in the window's colour.
        if (m_month.mark() == CalendarMonth::Mark::Selected && m_month.markedCell() >= 0)
            colourLabel(LBL_Date[m_month.markedCell()], m_backColour, Qt::red);
    }
    lblInfo->setText(m_month.title());
    const QSignalBlocker block(cboYear);
    // findText gives -1 for a year not in the list, which clears the selection.
    cboYear->setCurrentIndex(cboYear->findText(QString::number(m_month.year())));
}

void CalendarWindow::DefaultDate(const QString& dateText)
{
    m_month.defaultDate(dateText);
    render();
    DisplayPicture();
}

// The picture depends only on the month, so a year change does not reload it.
void CalendarWindow::scrollYear_Change()
{
    m_month.setYear(scrollYear->value());
    render();
}

void CalendarWindow::scrollMonth_Change()
{
    m_month.setMonth(scrollMonth->value());
    render();
    DisplayPicture();
}

void CalendarWindow::cboMonth_Click()
{
    // The current year text is passed too, so the month is resolved together with the year showing
    // in the list.
    m_month.monthListClicked(cboMonth->currentIndex(), cboYear->currentText());
    render();
    DisplayPicture();
}

void CalendarWindow::cboYear_Click()
{
    m_month.yearListClicked(cboYear->currentText());
    render();
}

void CalendarWindow::cmdToday_Click()
{
    m_month.today();
    render();
    DisplayPicture();
}

void CalendarWindow::cmdFind_Click()
{
    // On a failed find nothing is redrawn.
    if (!m_month.find(txtDate->text()))
        return;
    render();
    DisplayPicture();
}

void CalendarWindow::LBL_Date_Click(int index)
{
    if (!m_month.dayClicked(index))
        return;
    render();
}

void CalendarWindow::cmdColor_Click()
{
    const auto colour = ToolWindows::chooseColour(m_backColour, this);
    if (!colour)
        return;
    setBackColour(*colour);
    // Stored under the current month's key, so only this month takes the new colour.
    writeSetting(CalendarMonth::colourKey(m_month.month()), QString::number(colourToLong(*colour)));
    render();
    DisplayPicture();
}

QString CalendarWindow::pictureFile() const
{
    return lblPictureFile->text();
}

// The pixmap's size in device-independent pixels, or the box's own size when only text is shown.
// The HTML export uses it.
QSizeF CalendarWindow::fittedPictureSize() const
{
    const QPixmap pixmap = picImage->pixmap();
    if (!pixmap.isNull())
        return pixmap.deviceIndependentSize();
    return QSizeF(picImage->size());
}

// Example at 9600 by 6000 twips: x0 = 20 + 4500 + 20 = 4540, the box is 9600 - 4540 - 150 = 4910
// twips wide and int(0.66 * 6000) = 3960 high.
void CalendarWindow::DisplayPicture()
{
    QString path = MonthPictureFile(m_month.month());
    const int innerWidth = qRound(pixelsToTwipsX(width()));
    const int innerHeight = qRound(pixelsToTwipsY(height()));
    const int x0 = GridLeft + GridWidth + 20;
    const int boxWidth = innerWidth - x0 - 150;
    const int boxHeight = int(0.66 * innerHeight);
    ShowPictureFile(picImage, path, x0, 400, boxWidth, boxHeight);
    if (picImage->isHidden()) {
        // No picture at all: the box stays there to be clicked for one.
        place(picImage, x0, 400, boxWidth, boxHeight);
        picImage->setText(tr("Click here to choose a picture"));
        picImage->setAlignment(Qt::AlignCenter);
        picImage->setWordWrap(true);
    }
    // Centred in the space right of the grid.
    const int space = width() - twipsToPixelsX(x0);
    // Half the free width right of x0 is added, with a floor of 0, so a picture wider than the
    // space stays left-aligned at x0.
    picImage->move(twipsToPixelsX(x0) + std::max(0, (space - picImage->width()) / 2), picImage->y());
    lblPictureFile->setText(path);
    // Shown in every case, including after ShowPictureFile hid it for lack of a picture.
    picImage->show();
}

void CalendarWindow::GetFilePath()
{
    // The chooser hands back the new path; an empty one means no picture.
    const QString chosen
        = ToolWindows::choosePicture(this, tr("Calendar Picture Selection"),
                                    ToolWindows::pictureToChooseFrom(m_month.month(), pictureFile()));
    // Stored per month; an empty choice clears that month's picture setting.
    writeSetting(monthPictureKey(m_month.month()), chosen);
    DisplayPicture();
}

bool CalendarWindow::ShowBlankCalendar()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString why;
    const bool written
        = ::ShowBlankCalendar(scrollYear->value(), scrollMonth->value(), pictureFile(), fittedPictureSize(), &why);
    // The cursor is restored before any message, so the prompt does not show a wait cursor.
    QApplication::restoreOverrideCursor();
    if (!written)
        tell(tr("The calendar page could not be written to %1:\n%2")
                 .arg(QDir::toNativeSeparators(calendarHtmlFile()), why),
             PromptIcon::Exclamation);
    return written;
}

void CalendarWindow::layoutWindow()
{
    cmdColor->setGeometry(width() - twipsToPixelsX(300) - 2, 2, twipsToPixelsX(300), twipsToPixelsY(300));
    // At least 1300 twips wide, or wider when the translated caption needs it, anchored 20 twips
    // from the bottom-right corner.
    const QSize viewSize(std::max(cmdView->sizeHint().width(), twipsToPixelsX(1300)), twipsToPixelsY(375));
    cmdView->setGeometry(width() - viewSize.width() - twipsToPixelsX(20),
                         height() - viewSize.height() - twipsToPixelsY(20), viewSize.width(), viewSize.height());
    DisplayPicture();
}

void CalendarWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutWindow();
}

void CalendarWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the frameless window, which has no title bar button.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool CalendarWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Releasing the mouse over the picture opens the chooser; the event is consumed.
    if (watched == picImage && event->type() == QEvent::MouseButtonRelease) {
        GetFilePath();
        return true;
    }
    if (watched == picImage && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            GetFilePath();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
