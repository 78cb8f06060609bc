// SPDX-License-Identifier: GPL-3.0-or-later
#include "CalculatorWindow.h"

#include "PictureUtilities.h"
#include "ProgramFolder.h"
#include "Settings.h"
#include "ToolWindowKit.h"
#include "UnitConversion.h"
#include "Units.h"
#include "Utilities.h"

#include "WindowShapes.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

using ToolWindows::place;

namespace {

// A guarded pointer: Qt sets it to null once the window object is destroyed. That way current()
// and closeCalculator() never reach a deleted window.
QPointer<CalculatorWindow> g_calculator;

// The window's size (twips) and the calculator panel's.
constexpr int WindowWidth = 8400;
// Sizes are in twips and become pixels through twipsToPixelsX/Y, so the window keeps its
// proportions at any screen resolution.
constexpr int WindowHeight = 6300;
// The calculator panel's width also sets where layoutWindow puts the panel and how wide
// DisplayPicture makes the picture box. Changing it moves both.
constexpr int CalcPanelWidth = 3300;
constexpr int CalcPanelHeight = 3700;
// The conversion panel sits along the bottom of the window at this height, with a 50-twip margin.
// Example: y = 6300 - 50 - 1700 = 4550 twips.
constexpr int ConversionHeight = 1700;

// The style hint lets Qt substitute a sans-serif face when the named family is not installed.
// showDisplay calls this repeatedly to measure the text at smaller sizes.
QFont displayFont(double points)
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

// A panel or label that keeps its clicks: only the window's own background closes the calculator.
template <typename W> W* keepClicks(W* w)
{
    // Mouse events the widget does not handle stop here instead of being passed up to the window,
    // whose mousePressEvent closes the calculator.
    w->setAttribute(Qt::WA_NoMousePropagation);
    return w;
}

// Setting a buddy makes the caption's mnemonic move focus to that control. The caption's text also
// names the control for assistive tools.
QLabel* captionLabel(QWidget* parent, const QString& text, QWidget* buddy = nullptr)
{
    auto* l = keepClicks(new QLabel(text, parent));
    if (buddy) {
        l->setBuddy(buddy);
        // A label showing a value keeps the value as its name; the caption describes it.
        if (qobject_cast<QLabel*>(buddy))
            buddy->setAccessibleDescription(text.trimmed());
        else
            buddy->setAccessibleName(text.trimmed());
    }
    return l;
}

} // namespace

// Null when no calculator has been opened or the last one was destroyed.
CalculatorWindow* CalculatorWindow::current()
{
    return g_calculator;
}

// showOnce receives the guarded pointer, so repeated calls reuse the one window while it exists.
void CalculatorWindow::showCalculator(QWidget* mainWindow, QWidget* leftPanel)
{
    ToolWindows::showOnce(g_calculator, mainWindow, leftPanel);
}

// Does nothing when no calculator exists.
void CalculatorWindow::closeCalculator()
{
    if (g_calculator)
        g_calculator->close();
}

// Children are built first, then the window is shaped, and only then are the colour, calculator
// state, layout and unit lists loaded. The loading steps use Readout, the panels and the lists, so
// they must come after buildCalculator and buildConversion.
CalculatorWindow::CalculatorWindow(QWidget* parent)
    // Fixed, not movable, without a title bar: the rounded window closes by a click on its background.
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmCalculator"));
    setWindowTitle(tr("Calculator and Metric Converter"));
    setAccessibleName(windowTitle());
    setFixedSize(twipsToPixelsX(WindowWidth), twipsToPixelsY(WindowHeight));
    setAutoFillBackground(true);

    // The event filter sends clicks and Space/Return/Enter on the picture to GetFilePath. Tab
    // focus lets keyboard users reach it.
    picImage = keepClicks(new QLabel(this));
    picImage->setObjectName(QStringLiteral("picImage"));
    picImage->setCursor(Qt::PointingHandCursor);
    picImage->setToolTip(tr(" Change the picture "));
    picImage->setAccessibleName(tr("Change the picture"));
    picImage->setFocusPolicy(Qt::TabFocus);
    picImage->setAutoFillBackground(true);
    picImage->installEventFilter(this);
    // A hidden label holding the path DisplayPicture last used; pictureFile() reads it back.
    lblPictureFile = new QLabel(this);
    lblPictureFile->setObjectName(QStringLiteral("lblPictureFile"));
    lblPictureFile->hide();

    cmdColor = new QToolButton(this);
    cmdColor->setObjectName(QStringLiteral("cmdColor"));
    cmdColor->setToolTip(tr(" Change Page Colour "));
    cmdColor->setAccessibleName(tr("Change Page Colour"));
    cmdColor->setText(QStringLiteral("\u25A0"));
    // Set after setText: setting a button's text can replace its shortcut with a mnemonic.
    cmdColor->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B)); // after the text, which sets a button's mnemonic
    connect(cmdColor, &QToolButton::clicked, this, &CalculatorWindow::chooseColour);

    buildCalculator();
    buildConversion();

    ROUND_FORM(this, 12, 1, 1);

    // Loading: background colour, a fresh calculator, the picture and the unit lists.
    const QString colour = readSetting(QStringLiteral("CalculatorBackColour"), QStringLiteral("0"));
    // An empty stored value leaves the default palette. Per QString::toLongLong, a non-numeric
    // value parses as 0.
    if (!colour.isEmpty())
        setBackColour(colourFromLong(colour.toLongLong()));
    // Starts the calculation fresh. showDisplay then puts its display text into Readout, which
    // buildCalculator has already created.
    m_calc.clear();
    showDisplay();
    // Positions the panels and loads the picture, because layoutWindow ends by calling
    // DisplayPicture.
    layoutWindow();
    lstFrom->addItems(fromUnits());
    // currentRowChanged is already connected in buildConversion, so this row change fills lstTo
    // through GetList. The explicit call below also covers an empty unit list, where no row
    // becomes current and the signal never fires.
    lstFrom->setCurrentRow(0);
    GetList();
}

// Every position here is in twips relative to panCalculator, through place. The 19 buttons are
// laid out on a 5-by-4 grid at the end.
void CalculatorWindow::buildCalculator()
{
    panCalculator = keepClicks(new QFrame(this));
    panCalculator->setObjectName(QStringLiteral("panCalculator"));
    panCalculator->setFrameShape(QFrame::Panel);
    panCalculator->setFrameShadow(QFrame::Raised);
    panCalculator->setAutoFillBackground(true);
    // The calculator keeps the system's face colour whatever colour the window takes.
    QPalette face = panCalculator->palette();
    // Uses the application palette's button colours, so setBackColour, which never touches this
    // panel, cannot recolour it.
    face.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    face.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::ButtonText));
    panCalculator->setPalette(face);
    panCalculator->resize(twipsToPixelsX(CalcPanelWidth), twipsToPixelsY(CalcPanelHeight));

    auto* title = captionLabel(panCalculator, tr("Calculator"));
    place(title, 150, 60, 3000, 280);

    Readout = keepClicks(new QLabel(panCalculator));
    Readout->setObjectName(tr("Readout"));
    // The number shown is the label's accessible name (no fixed name hides it from a screen reader).
    Readout->setAccessibleDescription(tr("Readout"));
    Readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Readout->setAutoFillBackground(true);
    Readout->setFrameShape(QFrame::Panel);
    Readout->setFrameShadow(QFrame::Sunken);
    QPalette p = Readout->palette();
    // A fixed yellow-on-black readout, independent of the window colour.
    p.setColor(QPalette::Window, QColor(255, 255, 0));
    p.setColor(QPalette::WindowText, Qt::black);
    Readout->setPalette(p);
    Readout->setFont(displayFont(13.5));
    place(Readout, 150, 360, 3000, 480);

    // Rows: C CE % / | 7 8 9 X | 4 5 6 - | 1 2 3 + | 0 . =
    auto button = [this](const QString& caption, const QString& name, const QString& tip) {
        auto* b = new QPushButton(caption, panCalculator);
        b->setObjectName(name);
        b->setFocusPolicy(Qt::StrongFocus);
        if (!tip.isEmpty()) {
            b->setToolTip(tip);
            b->setAccessibleName(tip);
        }
        return b;
    };
    // Qt's key codes for 0 to 9 are consecutive, so Qt::Key_0 + n is the key for digit n.
    for (int n = 0; n < 10; ++n) {
        Number[n] = button(QString::number(n), QStringLiteral("Number%1").arg(n), QString());
        Number[n]->setShortcut(QKeySequence(Qt::Key_0 + n));
        // n is captured by value, so each button keeps its own digit after the loop ends.
        connect(Number[n], &QPushButton::clicked, this, [this, n] {
            m_calc.digit(n);
            showDisplay();
        });
    }
    // The order fixes the Operator indices: 0 "/", 1 "+", 2 "X", 3 "-", 4 "=". keyPressEvent and
    // the grid below rely on it. The caption text itself is what operatorKey receives, so
    // multiplication reaches the calculator as "X".
    static const char* const captions[5] = { "/", "+", "X", "-", "=" };
    const QString tips[5] = { tr("Divide"), tr("Add"), tr("Multiply"), tr("Minus"), tr("Equals") };
    for (int i = 0; i < 5; ++i) {
        const QString caption = QString::fromLatin1(captions[i]);
        Operator[i] = button(caption, QStringLiteral("Operator%1").arg(i), tips[i]);
        // Parallel to captions: keys[i] is the shortcut of Operator[i].
        static const Qt::Key keys[5] = { Qt::Key_Slash, Qt::Key_Plus, Qt::Key_Asterisk, Qt::Key_Minus, Qt::Key_Equal };
        Operator[i]->setShortcut(QKeySequence(keys[i]));
        connect(Operator[i], &QPushButton::clicked, this, [this, caption] {
            m_calc.operatorKey(caption);
            showDisplay();
        });
    }
    cmdPoint = button(QStringLiteral("."), QStringLiteral("cmdPoint"), QStringLiteral("Point"));
    cmdPoint->setShortcut(QKeySequence(Qt::Key_Period));
    connect(cmdPoint, &QPushButton::clicked, this, [this] {
        m_calc.point();
        showDisplay();
    });
    cmdPercent = button(QStringLiteral("%"), QStringLiteral("cmdPercent"), QStringLiteral("Percent"));
    cmdPercent->setShortcut(QKeySequence(Qt::Key_Percent));
    connect(cmdPercent, &QPushButton::clicked, this, [this] {
        m_calc.percent();
        showDisplay();
    });
    // CE answers the Delete key and C answers the C key. Neither has a tip, so their captions name
    // them.
    cmdCE = button(QStringLiteral("CE"), QStringLiteral("cmdCE"), QString());
    cmdCE->setShortcut(QKeySequence(Qt::Key_Delete));
    connect(cmdCE, &QPushButton::clicked, this, [this] {
        m_calc.clearEntry();
        showDisplay();
    });
    cmdC = button(QStringLiteral("C"), QStringLiteral("cmdC"), QString());
    cmdC->setShortcut(QKeySequence(Qt::Key_C));
    connect(cmdC, &QPushButton::clicked, this, [this] {
        m_calc.clear();
        showDisplay();
    });

    // The grid mirrors the button rows shown on screen. A nullptr leaves the last cell of the
    // bottom row empty, so "=" can span two columns.
    QPushButton* grid[5][4] = {
        { cmdC, cmdCE, cmdPercent, Operator[0] },         { Number[7], Number[8], Number[9], Operator[2] },
        { Number[4], Number[5], Number[6], Operator[3] }, { Number[1], Number[2], Number[3], Operator[1] },
        { Number[0], cmdPoint, Operator[4], nullptr },
    };
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 4; ++col)
            if (QPushButton* b = grid[row][col]) {
                // "=" is wide: two 720-twip cells plus the 60-twip gap of the 780 step. Example:
                // column 2 starts at 150 + 2*780 = 1710 and ends at 3210, inside the 3300-twip
                // panel. The last row, at 960 + 4*540 = 3120, ends at 3600, inside 3700.
                const bool wide = b == Operator[4];
                place(b, 150 + col * 780, 960 + row * 540, wide ? 1500 : 720, 480);
            }
}

// The two unit lists, the input, the result and the Convert button are placed in twips inside
// panConversion, then wired so that conversion follows each change.
void CalculatorWindow::buildConversion()
{
    panConversion = keepClicks(new QFrame(this));
    panConversion->setObjectName(QStringLiteral("panConversion"));
    panConversion->setFrameShape(QFrame::Panel);
    panConversion->setFrameShadow(QFrame::Raised);
    panConversion->setAutoFillBackground(true);

    auto* title = captionLabel(panConversion, tr("Metric Conversion"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    place(title, 100, 60, 2400, 280);

    lstFrom = new QListWidget(panConversion);
    lstFrom->setObjectName(QStringLiteral("lstFrom"));
    // Sorted lists put added items in text order, so row 0 is the first unit alphabetically rather
    // than the first one fromUnits returns.
    lstFrom->setSortingEnabled(true);
    lstTo = new QListWidget(panConversion);
    lstTo->setObjectName(QStringLiteral("lstTo"));
    lstTo->setSortingEnabled(true);
    txtConvert = new QLineEdit(panConversion);
    txtConvert->setObjectName(QStringLiteral("txtConvert"));
    // More digits than a double holds would only show invented ones.
    txtConvert->setMaxLength(15);
    // Every key pressed in the input goes through eventFilter, which asks convertKeyAllowed before
    // the line edit sees it.
    txtConvert->installEventFilter(this);
    lblResult = keepClicks(new QLabel(panConversion));
    lblResult->setObjectName(QStringLiteral("lblResult"));
    lblResult->setAutoFillBackground(true);
    lblResult->setFrameShape(QFrame::Panel);
    lblResult->setFrameShadow(QFrame::Sunken);
    // Lets the user select and copy the result.
    lblResult->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPalette p = lblResult->palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, QColor(0, 0, 255));
    lblResult->setPalette(p);
    lblResult->setFont(bold);
    cmdConvert = new QPushButton(tr("Con&vert"), panConversion);
    cmdConvert->setObjectName(QStringLiteral("cmdConvert"));

    auto* lblFrom = captionLabel(panConversion, tr("From"), lstFrom);
    auto* lblTo = captionLabel(panConversion, tr("To"), lstTo);
    auto* lblConvert = captionLabel(panConversion, tr(" Convert What ?"), txtConvert);
    auto* lblResultCaption = captionLabel(panConversion, tr("Result "), lblResult);
    // The result is a QLabel buddy, so captionLabel gave it its caption as a description. Tab
    // focus lets keyboard users reach and read it.
    lblResult->setFocusPolicy(Qt::TabFocus);

    place(lblFrom, 100, 380, 1800, 240);
    place(lstFrom, 100, 620, 1800, 800);
    place(lblTo, 2000, 380, 1800, 240);
    place(lstTo, 2000, 620, 1800, 800);
    place(lblConvert, 3950, 380, 1800, 240);
    place(txtConvert, 3950, 620, 1800, 330);
    place(lblResultCaption, 3950, 1000, 1800, 240);
    // The width 1800 + 1150 + 50 = 3000 twips runs from 3950 to 6950, under both the input and the
    // Convert button.
    place(lblResult, 3950, 1240, 1800 + 1150 + 50, 330);
    place(cmdConvert, 5850, 620, 1150, 330);

    // The lists follow the mouse and the keyboard alike.
    connect(lstFrom, &QListWidget::currentRowChanged, this, [this] { GetList(); });
    connect(lstTo, &QListWidget::currentRowChanged, this, [this] { Convert(); });
    connect(cmdConvert, &QPushButton::clicked, this, &CalculatorWindow::Convert);
    connect(txtConvert, &QLineEdit::textChanged, this, &CalculatorWindow::Convert);
}

// The font shrinks in 0.5-point steps from 13.5 until the text fits or the size reaches 6. The
// most this takes is (13.5 - 6) / 0.5 = 15 steps, and below that size the text may overflow.
void CalculatorWindow::showDisplay()
{
    const QString text = m_calc.display();
    // The display holds every text the calculator shows: a long one gets a smaller font.
    double points = 13.5;
    // Leaves 8 pixels inside the readout's contents rectangle as margin.
    const int room = Readout->contentsRect().width() - 8;
    while (points > 6 && QFontMetrics(displayFont(points)).horizontalAdvance(text) > room)
        points -= 0.5;
    Readout->setFont(displayFont(points));
    Readout->setText(text);
}

// The window, the picture box and the conversion panel take the colour; panCalculator keeps its
// button-face palette.
void CalculatorWindow::setBackColour(const QColor& colour)
{
    for (QWidget* w :
         { static_cast<QWidget*>(this), static_cast<QWidget*>(picImage), static_cast<QWidget*>(panConversion) }) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, colour);
        w->setPalette(p);
    }
    // Captions on the window's colour stay readable on any colour.
    const QColor text = colour.lightnessF() < 0.5 ? Qt::white : Qt::black;
    // Only direct children of panConversion, which are its captions plus lblResult. picImage is
    // added for its "Click here" text.
    QList<QLabel*> captions = panConversion->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    captions << picImage;
    for (QLabel* l : captions) {
        // The result keeps its own blue-on-white palette.
        if (l == lblResult)
            continue;
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, text);
        l->setPalette(p);
    }
}

// Empty until DisplayPicture first runs. It holds the cover file's path when no picture was
// chosen.
QString CalculatorWindow::pictureFile() const
{
    return lblPictureFile->text();
}

// Example at the fixed 8400 by 6300 twips: the box is 8400 - 3300 - 700 = 4400 twips wide and
// int(0.66 * 6300) = 4158 high, starting at 200 twips. That leaves a gap before the panel at 4800.
void CalculatorWindow::DisplayPicture()
{
    // The window picture 13; without one, the program folder's "cover.jpg".
    QString path
        = readSetting(monthPictureKey(13)).isEmpty() ? programFile(QStringLiteral("cover.jpg")) : MonthPictureFile(13);
    const int innerWidth = qRound(pixelsToTwipsX(width()));
    const int innerHeight = qRound(pixelsToTwipsY(height()));
    const int boxWidth = innerWidth - CalcPanelWidth - 700;
    const int boxHeight = int(0.66 * innerHeight);
    ShowPictureFile(picImage, path, 200, 200, boxWidth, boxHeight);
    // ShowPictureFile leaves picImage hidden when nothing could be shown. The box is then placed
    // and labelled by hand.
    if (picImage->isHidden()) {
        // No picture at all: the box stays there to be clicked for one.
        place(picImage, 200, 200, boxWidth, boxHeight);
        picImage->setText(tr("Click here to choose a picture"));
        picImage->setAlignment(Qt::AlignCenter);
        picImage->show();
    }
    // The path is stored even when the file could not be shown.
    lblPictureFile->setText(path);
}

// Closing hides the window; it is destroyed only if its attributes say so.
void CalculatorWindow::QuitMe()
{
    close();
}

void CalculatorWindow::GetFilePath()
{
    // The chooser hands back the new path; an empty one means no picture.
    const QString chosen = ToolWindows::choosePicture(this, QStringLiteral("CalcPic"),
                                    ToolWindows::pictureToChooseFrom(13, pictureFile()));
    // An empty choice is written too. That clears the setting, so DisplayPicture falls back to the
    // program folder's cover file.
    writeSetting(monthPictureKey(13), chosen);
    DisplayPicture();
}

// Clearing lstTo can change its current row and so run Convert through the signal. Clearing
// lblResult last leaves the result blank until a target unit is picked.
void CalculatorWindow::GetList()
{
    lstTo->clear();
    const QListWidgetItem* from = lstFrom->currentItem();
    if (from)
        lstTo->addItems(toUnits(from->text()));
    lblResult->clear();
}

// A missing selection reaches convertedText as an empty unit name, so convertedText alone decides
// what to show in that case.
void CalculatorWindow::Convert()
{
    lblResult->clear();
    const QListWidgetItem* from = lstFrom->currentItem();
    const QListWidgetItem* to = lstTo->currentItem();
    lblResult->setText(convertedText(from ? from->text() : QString(), to ? to->text() : QString(), txtConvert->text()));
}

void CalculatorWindow::chooseColour()
{
    // The panel is shown again afterwards whether a colour was chosen or not.
    panConversion->hide();
    const auto colour = ToolWindows::chooseColour(palette().color(QPalette::Window), this);
    if (colour) {
        setBackColour(*colour);
        // Stored as colourToLong's integer, which the constructor reads back through
        // colourFromLong.
        writeSetting(QStringLiteral("CalculatorBackColour"), QString::number(colourToLong(*colour)));
        DisplayPicture();
    }
    panConversion->show();
}

// Example at 8400 by 6300 twips: the calculator panel's left edge is 8400 - 3300 - 300 = 4800
// twips. The conversion panel is 8300 twips wide at y 4550. cmdColor is a 300-twip square 2 pixels
// from the top-right corner.
void CalculatorWindow::layoutWindow()
{
    // A minimized window's size does not describe its layout, so nothing is moved then.
    if (isMinimized())
        return;
    const int innerWidth = qRound(pixelsToTwipsX(width()));
    const int innerHeight = qRound(pixelsToTwipsY(height()));
    cmdColor->setGeometry(width() - twipsToPixelsX(300) - 2, 2, twipsToPixelsX(300), twipsToPixelsY(300));
    panCalculator->move(twipsToPixelsX(innerWidth - CalcPanelWidth - 300), twipsToPixelsY(400));
    place(panConversion, 50, innerHeight - 50 - ConversionHeight, innerWidth - 100, ConversionHeight);
    DisplayPicture();
}

void CalculatorWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Every resize re-lays the controls and reloads the picture for the new box size.
    layoutWindow();
}

void CalculatorWindow::mousePressEvent(QMouseEvent* event)
{
    // A click on the window's own background closes the calculator.
    if (childAt(event->position().toPoint()) == nullptr) {
        QuitMe();
        return;
    }
    QWidget::mousePressEvent(event);
}

// Handles keys that reach the window without being used by a shortcut or the focused widget.
// Comma, 'x', Return and Enter have no button shortcut of their own. animateClick shows the press
// and emits clicked, so the same slot runs as for a mouse click.
void CalculatorWindow::keyPressEvent(QKeyEvent* event)
{
    // The keyboard works the calculator as the buttons do; Escape closes it.
    const QString t = event->text();
    QPushButton* target = nullptr;
    if (event->key() == Qt::Key_Escape) {
        QuitMe();
        return;
    }
    // Return and Enter produce a one-character text, so they reach the "=" branch inside this
    // block.
    if (t.size() == 1) {
        const QChar c = t.at(0);
        if (c.isDigit())
            target = Number[c.digitValue()];
        else if (c == QLatin1Char('.') || c == QLatin1Char(','))
            target = cmdPoint;
        else if (c == QLatin1Char('/'))
            target = Operator[0];
        else if (c == QLatin1Char('+'))
            target = Operator[1];
        else if (c == QLatin1Char('*') || c.toUpper() == QLatin1Char('X'))
            target = Operator[2];
        else if (c == QLatin1Char('-'))
            target = Operator[3];
        else if (c == QLatin1Char('=') || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            target = Operator[4];
        else if (c == QLatin1Char('%'))
            target = cmdPercent;
    }
    if (target) {
        target->animateClick();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool CalculatorWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Computes the text that would remain and the insert position, then lets convertKeyAllowed
    // judge the key against the current source unit. Example: in "12.5" with "2." selected, at = 1
    // and rest = "15".
    if (watched == txtConvert && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // What stays of the text when the key replaces the selection, and where the key lands.
        QString rest = txtConvert->text();
        int at = txtConvert->cursorPosition();
        if (txtConvert->hasSelectedText()) {
            at = txtConvert->selectionStart();
            rest.remove(at, txtConvert->selectedText().size());
        }
        const QListWidgetItem* from = lstFrom->currentItem();
        if (!convertKeyAllowed(key->key(), key->text(), from ? from->text() : QString(), rest, at))
            return true; // every other key is dropped
    } else if (watched == picImage && event->type() == QEvent::MouseButtonRelease) {
        GetFilePath();
        return true;
    } else if (watched == picImage && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            GetFilePath();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
