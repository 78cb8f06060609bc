// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreviewWindow.h"

#include "Database.h"
#include "Globals.h"
#include "Look.h"
#include "Player.h"
#include "PrintDevice.h"
#include "PrintScriptFolder.h"
#include "PrintUnits.h"
#include "Recorder.h"
#include "Settings.h"
#include "SetupInfo.h"
#include "Units.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QLocale>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "StandardKeys.h"
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSqlQuery>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace Print {

QString readMailServerSetting()
{
    return readMailServer(Ostrel::DataPath);
}

// Turns the 1-based number typed in the page box into a 0-based page index, rounded and kept
// within the script. With 10 pages, "3" gives 2, "0" gives 0 and "25" gives 9. With no pages,
// every number gives 0.
int pageFromBox(const QString& text, int pageTotal)
{
    const double n = readNumber(text);
    const int page = int(std::lround(n - 1));
    return std::clamp(page, 0, std::max(0, pageTotal - 1));
}

// Draws the player's current page image at the top-left, over white; PreviewLayoutPage sizes this
// widget to the image.
void PreviewPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QImage& page = previewPlayer().page;
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(0, 0, page);
}

namespace {

void setAccessible(QWidget* w, const QString& name)
{
    w->setAccessibleName(name);
}

QString withoutMnemonic(QString caption)
{
    return caption.remove(QLatin1Char('&'));
}

QPushButton* barButton(QWidget* parent, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    setAccessible(b, withoutMnemonic(caption));
    // Not auto-default, so Enter pressed elsewhere in the dialog clicks none of the bar's buttons.
    b->setAutoDefault(false);
    return b;
}

} // namespace

PreviewWindow::PreviewWindow(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Print Preview"));
    setObjectName(QStringLiteral("frmPreview"));
    setAccessibleName(windowTitle());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    PNL_Control = new QWidget(this);
    PNL_Control->setObjectName(QStringLiteral("PNL_Control"));
    PNL_Control->setAutoFillBackground(true);
    auto* bar = new QHBoxLayout(PNL_Control);
    bar->setContentsMargins(4, 1, 4, 1);
    bar->setSpacing(4);
    cmdPrint = barButton(PNL_Control, tr("&Print"));
    cmdSetup = barButton(PNL_Control, tr("P&ages"));
    cmdEmail = barButton(PNL_Control, tr("E&Mail"));
    cmdExit = barButton(PNL_Control, tr("&Exit"));
    for (QPushButton* b : {cmdPrint, cmdSetup, cmdEmail, cmdExit})
        bar->addWidget(b);
    bar->addSpacing(24);
    const char* captions[4] = {"|<", "<", ">", ">|"};
    const QString tips[4] = { tr("First Page"), tr("Previous Page"), tr("Next Page"), tr("Last Page") };
    // Button i passes i to PreviewGoToPage: 0 for first, 1 for previous, 2 for next, 3 for last.
    for (int i = 0; i < 4; ++i) {
        CMD_Move[i] = new QToolButton(PNL_Control);
        CMD_Move[i]->setText(QString::fromLatin1(captions[i]));
        CMD_Move[i]->setToolTip(tips[i]);
        setAccessible(CMD_Move[i], tips[i]);
        CMD_Move[i]->setMinimumWidth(28);
        // First, previous, next and last page, as the record screens move through their records.
        static const QKeyCombination keys[4] = { Qt::CTRL | Qt::SHIFT | Qt::Key_PageUp, Qt::CTRL | Qt::Key_PageUp,
                                                 Qt::CTRL | Qt::Key_PageDown, Qt::CTRL | Qt::SHIFT | Qt::Key_PageDown };
        CMD_Move[i]->setShortcut(QKeySequence(keys[i]));
    }
    txtPage = new QLineEdit(PNL_Control);
    txtPage->setObjectName(QStringLiteral("txtPage"));
    txtPage->setFixedWidth(52);
    txtPage->setAlignment(Qt::AlignCenter);
    txtPage->setToolTip(tr("Go to page"));
    setAccessible(txtPage, tr("Go to page"));
    bar->addWidget(CMD_Move[0]);
    bar->addWidget(CMD_Move[1]);
    bar->addWidget(txtPage);
    bar->addWidget(CMD_Move[2]);
    bar->addWidget(CMD_Move[3]);
    bar->addSpacing(12);
    LBL_Page = new QLabel(tr("Page"), PNL_Control);
    LBL_Page->setObjectName(QStringLiteral("LBL_Page"));
    Look::setTextColour(LBL_Page, QColor(0, 0, 255));
    setAccessible(LBL_Page, tr("Page"));
    bar->addWidget(LBL_Page);
    bar->addSpacing(24);
    auto* zoomLabel = new QLabel(tr("&Zoom:"), PNL_Control);
    cboZoom = new QComboBox(PNL_Control);
    cboZoom->setObjectName(QStringLiteral("cboZoom"));
    // The keys are kept as item data and in the PreviewZoom setting. Items 0 and 1 fit the page to
    // the window, and items 2 to 7 are fixed percentages, with 100 % at item 4.
    static const char* const zoomKeys[] = {"WholePage", "FitWidth", "50", "75", "100", "125", "150", "200"};
    // The sizes in per cent written as the user's language writes them.
    const QString zoomCaptions[] = { tr("Whole page"), tr("Fit width") };
    for (int i = 0; i < 8; ++i)
        cboZoom->addItem(i < 2 ? zoomCaptions[i] : QLocale().toString(QString::fromLatin1(zoomKeys[i]).toInt()) + QStringLiteral(" %"),
                         QString::fromLatin1(zoomKeys[i]));
    zoomLabel->setBuddy(cboZoom);
    setAccessible(cboZoom, tr("Zoom"));
    // MatchFixedString makes the match case-insensitive. A stored key that matches no item, or no
    // stored key at all, gives 100 %.
    const int stored = cboZoom->findData(readSetting(QStringLiteral("PreviewZoom")).trimmed(), Qt::UserRole,
                                         Qt::MatchFixedString);
    cboZoom->setCurrentIndex(stored >= 0 ? stored : cboZoom->findData(QStringLiteral("100")));
    bar->addWidget(zoomLabel);
    bar->addWidget(cboZoom);
    bar->addStretch(1);

    Frame = new QWidget(this);
    Frame->setObjectName(QStringLiteral("Frame"));
    Frame->setAutoFillBackground(true);
    QPalette grey = Frame->palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    Frame->setPalette(grey);
    setAccessible(Frame, tr("Page view"));
    Page = new PreviewPage(Frame);
    Page->setObjectName(tr("Page"));
    setAccessible(Page, tr("Page"));
    // Hidden until PreviewLayoutPage has a page image to size it by.
    Page->hide();

    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    setAccessible(HScroll1, tr("Scroll across"));
    setAccessible(VScroll1, tr("Scroll down"));
    HScroll1->hide();
    // The bars show only once PreviewArrange knows which of them are in use.
    VScroll1->hide();

    connect(cmdPrint, &QPushButton::clicked, this, &PreviewWindow::cmdPrint_Click);
    connect(cmdSetup, &QPushButton::clicked, this, &PreviewWindow::cmdSetup_Click);
    connect(cmdEmail, &QPushButton::clicked, this, &PreviewWindow::cmdEmail_Click);
    connect(cmdExit, &QPushButton::clicked, this, &PreviewWindow::PreviewClose);
    // The desktop's keys beside the buttons' own access keys.
    const auto clickIfEnabled = [](QAbstractButton* b) {
        return [b] {
            if (b->isEnabled())
                b->click();
        };
    };
    addStandardKey(this, QKeySequence::Print, clickIfEnabled(cmdPrint));
    addStandardKey(this, QKeySequence::Close, clickIfEnabled(cmdExit));
    // Zooming steps through the percentages (items 2 on); from a whole page or the width it starts at 100 %, and
    // out of 50 % it shows the whole page.
    addStandardKey(this, QKeySequence::ZoomIn, [this] {
        const int i = cboZoom->currentIndex();
        // For example, 150 % (item 6) goes to 200 % (item 7), and 200 % stays where it is.
        cboZoom->setCurrentIndex(i < 2 ? 4 : std::min(i + 1, cboZoom->count() - 1));
    });
    addStandardKey(this, QKeySequence::ZoomOut, [this] {
        const int i = cboZoom->currentIndex();
        // Fit width (item 1) also goes to the whole page (item 0), and 75 % (item 3) goes to 50 %.
        cboZoom->setCurrentIndex(i <= 2 ? 0 : i - 1);
    });
    for (int i = 0; i < 4; ++i)
        connect(CMD_Move[i], &QToolButton::clicked, this, [this, i] { PreviewGoToPage(i); });
    // Typing in the box moves at once (mode 4). Text set by code is set under a QSignalBlocker, so
    // it does not come back here.
    connect(txtPage, &QLineEdit::textChanged, this, [this] { PreviewGoToPage(4); });
    connect(cboZoom, &QComboBox::currentIndexChanged, this, [this] {
        // Written before the zoom is applied, so the next preview opens at the same choice.
        writeSetting(QStringLiteral("PreviewZoom"), cboZoom->currentData().toString());
        applyZoom();
    });
    // Scrolling moves the page widget inside the frame by minus the bar's value, so the frame acts
    // as the viewport.
    connect(HScroll1, &QScrollBar::valueChanged, this, [this](int v) { Page->move(-v, Page->y()); });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int v) { Page->move(Page->x(), -v); });

    // Loading: the e-mail button only with a mail server.
    if (mailServerSetting().trimmed().isEmpty())
        cmdEmail->hide();

    // The player's page-layout hook is pointed at this window. The destructor empties it, so the
    // hook never reaches a destroyed window.
    previewPlayer().layoutPage = [this] { PreviewLayoutPage(); };
    // The window sees every key first.
    qApp->installEventFilter(this);
    {
        const QSignalBlocker block(txtPage);
        // The box shows the page counted from 1, while the player counts from 0.
        txtPage->setText(QString::number(previewPlayer().CurrentPage + 1));
    }
    Form_Resize();
    // The player drew the first page before the window existed (at 100 %): drawn again at the chosen zoom.
    if (previewPlayer().script.isOpen()) {
        PreviewLayoutPage();
        applyZoom();
    }
}

PreviewWindow::~PreviewWindow()
{
    qApp->removeEventFilter(this);
    previewPlayer().layoutPage = nullptr;
}

QSize PreviewWindow::screenSize() const
{
    // Falls back to the primary screen, and to 1024 × 768 when there is no screen at all.
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry().size() : QSize(1024, 768);
}

int PreviewWindow::twipsX(double twips) const
{
    return twipsToPixelsX(twips);
}

int PreviewWindow::twipsY(double twips) const
{
    return twipsToPixelsY(twips);
}

// Uses the screen's size, not the window's. The bar gets the screen's width less 100 twips, and
// the frame sits 60 twips below the bar with the page back at its top-left.
void PreviewWindow::Form_Resize()
{
    const QSize screen = screenSize();
    PNL_Control->setGeometry(0, 0, screen.width() - twipsX(100), twipsY(ButtonBarHeight));
    Frame->move(twipsX(75), PNL_Control->height() + twipsY(60));
    Page->move(0, 0);
    PreviewArrange();
    // The fitting zooms follow the window's size.
    const QString zoom = cboZoom ? cboZoom->currentData().toString() : QString();
    if (zoom == QLatin1String("FitWidth") || zoom == QLatin1String("WholePage"))
        applyZoom();
}

// The vertical bar sits at the right and the horizontal bar along the bottom. A bar not in use
// gives its room to the frame, so the frame is vLeft wide with the vertical bar and vLeft +
// barWidth without it. Raising keeps both bars above the frame they overlap.
void PreviewWindow::PreviewArrange()
{
    const QSize screen = screenSize();
    const int barWidth = VScroll1->sizeHint().width();
    const int barHeight = HScroll1->sizeHint().height();
    const int vLeft = screen.width() - barWidth - twipsX(100);
    const int hTop = screen.height() - barHeight - twipsY(370);
    const int frameWidth = vLeft + (vScrollInUse ? 0 : barWidth);
    const int frameHeight = hTop - twipsY(500) + (hScrollInUse ? 0 : barHeight);
    Frame->resize(std::max(1, frameWidth), std::max(1, frameHeight));
    VScroll1->setGeometry(vLeft, Frame->y(), barWidth, Frame->height());
    HScroll1->setGeometry(0, hTop, vLeft, barHeight);
    VScroll1->setVisible(vScrollInUse);
    HScroll1->setVisible(hScrollInUse);
    VScroll1->raise();
    HScroll1->raise();
}

void PreviewWindow::PreviewLayoutPage()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const QImage& image = previewPlayer().page;
    Page->resize(image.size());
    Page->show();
    Page->update();
    // The vertical bar is always in use; the horizontal one only when the printer's orientation
    // reads 2.
    vScrollInUse = true;
    hScrollInUse = Printer().orientation() == 2;
    PreviewArrange();
    // Ranges and steps are rounded and held to -32768..32767. For example, a page 1200 px high in
    // a frame 800 px high gives the vertical bar a range of 0 to 400, a step of 20 and a page step
    // of 800.
    auto clamp16 = [](double v) { return int(std::clamp(std::lround(v), -32768L, 32767L)); };
    HScroll1->setRange(0, std::max(0, clamp16(Page->width() - Frame->width())));
    HScroll1->setSingleStep(std::max(1, clamp16(Page->width() / 60.0)));
    HScroll1->setPageStep(std::max(1, clamp16(Frame->width())));
    // Each newly laid-out page starts scrolled to its top-left.
    HScroll1->setValue(0);
    VScroll1->setRange(0, std::max(0, clamp16(Page->height() - Frame->height())));
    VScroll1->setSingleStep(std::max(1, clamp16(Page->height() / 60.0)));
    VScroll1->setPageStep(std::max(1, clamp16(Frame->height())));
    VScroll1->setValue(0);
    Page->move(-HScroll1->value(), -VScroll1->value());
    LBL_Page->setText(previewPlayer().pageLabel);
    QGuiApplication::restoreOverrideCursor();
}

// Modes 0 to 3 are the four move buttons, mode 4 reads the page box, and any other mode changes
// nothing. Next stops at the last page and previous at the first. After the move, the page is
// played to the screen and put back at the frame's left edge, keeping its vertical offset.
void PreviewWindow::PreviewGoToPage(int mode)
{
    PreviewPlayer& pl = previewPlayer();
    const int last = std::max(0, pl.PageTotal - 1);
    switch (mode) {
    case 0: pl.CurrentPage = 0; break;
    case 1: pl.CurrentPage = std::max(0, pl.CurrentPage - 1); break;
    case 2:
        if (pl.CurrentPage < last)
            pl.CurrentPage += 1;
        break;
    case 3: pl.CurrentPage = last; break;
    case 4: pl.CurrentPage = pageFromBox(txtPage->text(), pl.PageTotal); break;
    default: return;
    }
    // The page box shows the page shown (typing in it goes there by itself).
    if (mode != 4) {
        const QSignalBlocker block(txtPage);
        txtPage->setText(QString::number(pl.CurrentPage + 1));
    }
    PreviewPlay(TargetScreen);
    Page->move(0, Page->y());
}

void PreviewWindow::applyZoom()
{
    PreviewPlayer& pl = previewPlayer();
    // Does nothing while no script is open.
    if (!pl.script.isOpen())
        return;
    // The page at 100 %, in pixels, and the room the viewport gives it (beside the vertical bar).
    const double base = pl.pageDpi * pl.ZoomFactor / 1440;
    const double pageW = std::max(1.0, Printer().pageWidthTwips() * base);
    const double pageH = std::max(1.0, Printer().pageHeightTwips() * base);
    // The room is the same whether or not the vertical bar shows, because the frame widens by the
    // bar's width when the bar is hidden. 8 px are kept as a margin, and the room never drops
    // below 50 px.
    const double roomW = std::max(50, Frame->width() - (vScrollInUse ? 0 : VScroll1->sizeHint().width()) - 8);
    const double roomH = std::max(50, Frame->height() - 8);
    const QString key = cboZoom->currentData().toString();
    double zoom = 1;
    // Fit width with 1000 px of room and the 816 px page above gives a zoom of about 1.23. A fixed
    // item gives its key divided by 100, so "75" gives 0.75.
    if (key == QLatin1String("FitWidth"))
        zoom = roomW / pageW;
    else if (key == QLatin1String("WholePage"))
        zoom = std::min(roomW / pageW, roomH / pageH);
    else
        zoom = key.toDouble() / 100;
    zoom = std::clamp(zoom, 0.05, 8.0);
    // An unchanged zoom (within 1e-6) is not drawn again once a page image exists.
    if (std::abs(zoom - pl.viewZoom) < 1e-6 && !pl.page.isNull())
        return;
    pl.viewZoom = zoom;
    sizePagePicture();
    PreviewPlay(TargetScreen);
}

void PreviewWindow::PreviewClose()
{
    // Moves the printer's current position back to 0, 0 before closing; done() then does the
    // clean-up.
    Printer().currentX = 0;
    Printer().currentY = 0;
    accept();
}

void PreviewWindow::done(int result)
{
    // However the window closes (Exit, its close box, Escape), the script with the whole booklet goes.
    PreviewPlayer& pl = previewPlayer();
    // The name is read before the script is closed. Only a name ending in ".TMP", in any letter
    // case, is passed to removePrintScript.
    const QString name = pl.scriptName;
    closePlayerScript();
    if (name.endsWith(QLatin1String(".TMP"), Qt::CaseInsensitive))
        removePrintScript(name);
    releaseMemoryScript();
    QDialog::done(result);
}

void PreviewWindow::cmdPrint_Click()
{
    PreviewPlay(TargetPrinter);
}

void PreviewWindow::cmdSetup_Click()
{
    PreviewPlayer& pl = previewPlayer();
    const int from = pl.FromPage;
    const int to = pl.ToPage;
    PreviewPagesDialog dialog(this);
    dialog.exec();
    // Prints only when the dialog left From or To different from their values before it opened.
    if (pl.FromPage != from || pl.ToPage != to)
        PreviewPlay(TargetPrinter);
}

void PreviewWindow::cmdEmail_Click()
{
    // The script is played to the e-mail target first. The mail window opens only when a handler
    // is set in PreviewEmailWindow.
    PreviewPlay(TargetEmail);
    if (PreviewEmailWindow)
        PreviewEmailWindow(this);
}

// An application-wide filter that looks only at key presses made while this window is active and
// aimed at it or a widget inside it. Page Up/Down and Up/Down go to the vertical bar, and
// Left/Right to the horizontal one, so the page scrolls whichever control has focus. A key is left
// alone when its bar is hidden or already has focus, because the bar then handles it itself.
bool PreviewWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !isActiveWindow())
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || (widget != this && !isAncestorOf(widget)))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    QScrollBar* bar = nullptr;
    switch (key->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (VScroll1->hasFocus() || !VScroll1->isVisible())
            return false;
        bar = VScroll1;
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (!HScroll1->isVisible() || HScroll1->hasFocus())
            return false;
        bar = HScroll1;
        break;
    default: return false;
    }
    // The bar takes the focus and gets a copy of the key. Returning true keeps the original key
    // from reaching the widget it was aimed at.
    bar->setFocus(Qt::OtherFocusReason);
    QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
    QCoreApplication::sendEvent(bar, &copy);
    return true;
}

void PreviewWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Every resize and every show lays the window out again and refits a fitting zoom.
    Form_Resize();
}

void PreviewWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Resize();
}

PreviewPagesDialog::PreviewPagesDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Set Pages"));
    setObjectName(QStringLiteral("frmPreviewPages"));
    // A title bar with no close box, so the dialog closes through OK, Cancel or Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAccessibleName(windowTitle());

    auto* pages = new QGroupBox(tr("Pages"), this);
    optAll = new QRadioButton(tr("All"), pages);
    optFrom = new QRadioButton(tr("From:"), pages);
    TXT_From = new QLineEdit(pages);
    TXT_To = new QLineEdit(pages);
    auto* toLabel = new QLabel(tr("To:"), pages);
    toLabel->setBuddy(TXT_To);
    setAccessible(optAll, tr("All"));
    setAccessible(optFrom, tr("From:"));
    setAccessible(TXT_From, tr("From:"));
    setAccessible(TXT_To, tr("To:"));
    for (QLineEdit* box : {TXT_From, TXT_To}) {
        box->setFixedWidth(60);
        // The filter on both boxes handles their focus colour, text selection and range check.
        box->installEventFilter(this);
    }
    optAll->setChecked(true);
    auto* grid = new QVBoxLayout(pages);
    grid->addWidget(optAll);
    auto* row = new QHBoxLayout;
    row->addWidget(optFrom);
    row->addWidget(TXT_From);
    row->addWidget(toLabel);
    row->addWidget(TXT_To);
    row->addStretch(1);
    grid->addLayout(row);

    auto* control = new QGroupBox(tr("Control"), this);
    cmdOK = new QPushButton(tr("&OK"), control);
    cmdCancel = new QPushButton(tr("&Cancel"), control);
    setAccessible(cmdOK, tr("OK"));
    setAccessible(cmdCancel, tr("Cancel"));
    cmdOK->setDefault(true);
    auto* buttons = new QVBoxLayout(control);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(pages);
    layout->addWidget(control);

    connect(cmdOK, &QPushButton::clicked, this, &PreviewPagesDialog::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &PreviewPagesDialog::cmdCancel_Click);

    // Loading: a range end outside the script becomes the last page.
    PreviewPlayer& pl = previewPlayer();
    // A To beyond the script or below From becomes the last page, and the player keeps that value.
    if (pl.ToPage > pl.PageTotal || pl.ToPage < pl.FromPage)
        pl.ToPage = pl.PageTotal;
    TXT_From->setText(QString::number(pl.FromPage));
    TXT_To->setText(QString::number(pl.ToPage));
}

void PreviewPagesDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred on its screen each time it is shown.
    if (QScreen* s = screen())
        move(s->geometry().center() - rect().center());
}

bool PreviewPagesDialog::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return false;
    // Entering a box selects its text, gives it palette colour 11 and picks "From:". Leaving a box
    // lowers a number above the page total to the total and gives back palette colour 15.
    // Returning false lets the box handle focus as usual.
    if (event->type() == QEvent::FocusIn) {
        QPalette p = box->palette();
        p.setColor(QPalette::Base, PaletteColour(11));
        box->setPalette(p);
        box->selectAll();
        optFrom->setChecked(true);
    } else if (event->type() == QEvent::FocusOut) {
        const int total = previewPlayer().PageTotal;
        if (readNumber(box->text()) > total)
            box->setText(QString::number(total));
        QPalette p = box->palette();
        p.setColor(QPalette::Base, PaletteColour(15));
        box->setPalette(p);
    }
    return false;
}

void PreviewPagesDialog::cmdOK_Click()
{
    PreviewPlayer& pl = previewPlayer();
    // "All" means pages 1 to PageTotal; otherwise the boxes' numbers are used, rounded.
    if (optAll->isChecked()) {
        pl.FromPage = 1;
        pl.ToPage = pl.PageTotal;
    } else {
        pl.FromPage = int(std::lround(readNumber(TXT_From->text())));
        pl.ToPage = int(std::lround(readNumber(TXT_To->text())));
    }
    accept();
}

void PreviewPagesDialog::cmdCancel_Click()
{
    reject();
}

void PreviewPagesDialog::reject()
{
    // Cancel, Escape and anything else that rejects the dialog set both ends of the range to 0.
    PreviewPlayer& pl = previewPlayer();
    pl.FromPage = 0;
    pl.ToPage = 0;
    QDialog::reject();
}

void installPreviewWindow()
{
    setDefaultPreviewWindow(&runPreviewWindow);
}

void runPreviewWindow()
{
    // Without a QApplication, no window is made.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // Modal and maximised, over the active window. The window lives on the stack, so it is
    // destroyed when exec returns, and that clears the player's hook and the event filter.
    PreviewWindow window(QApplication::activeWindow());
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
    window.exec();
}

} // namespace Print
