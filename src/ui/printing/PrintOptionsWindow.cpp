// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintOptionsWindow.h"

#include "BookletOptions.h"
#include "Look.h"
#include "PictureUtilities.h"
#include "PrintUnits.h"
#include "ProgramFolder.h"
#include "Settings.h"
#include "Units.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace Print {

namespace {

    // Shown in the hint panel at load time, and again by ShowPic whenever the cover picture is not
    // wider than it is tall.
    QString hintText() { return QCoreApplication::translate("Print::PrintOptionsWindow", "Tick the sections you want in the booklet and number them in the order they are to be printed."); }
    QString tallPictureHint() { return QCoreApplication::translate("Print::PrintOptionsWindow", "A picture where the height is greater than the width is recommended.\r\nYou could use Microsoft Paint to "
        "perform this task!"); }

    // The one open options window; QPointer turns null once the window is deleted on close, so
    // showBookletOptions then builds a new one.
    QPointer<PrintOptionsWindow> g_window;

    // Ten significant digits in the shortest form, so 2 becomes "2" and 1.5 becomes "1.5",
    // matching the margin list entries and the saved font size.
    QString numberText(double v)
    {
        return QString::number(v, 'g', 10);
    }

} // namespace

void showBookletOptions(QWidget* parent)
{
    // An existing window is reused and only brought to the front; the parent given on later calls
    // is ignored.
    if (!g_window) {
        g_window = new PrintOptionsWindow(parent);
        // Closing deletes the window: closeEvent saves the settings first, then the destructor
        // sees m_closed and does not save again.
        g_window->setAttribute(Qt::WA_DeleteOnClose);
    }
    g_window->show();
    g_window->raise();
    g_window->activateWindow();
}

void PrintOptionsWindow::place(QWidget* w, int left, int top, int width, int height)
{
    // Every position and size in this window is given in twips and converted to pixels here, so
    // the layout numbers below are all twips.
    w->setGeometry(twipsX(left), twipsY(top), twipsX(width), twipsY(height));
}

PrintOptionsWindow::PrintOptionsWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(tr("Ostrel Book - Printout"));
    setAccessibleName(windowTitle());
    // Ratio of the widget font's point size to 9, never below 1: a 12 pt font gives about 1.33, an
    // 8 pt font gives 1.0.
    m_fontScale = std::max(1.0, QFontInfo(font()).pointSizeF() / 9.0);
    setFixedSize(twipsX(9120), twipsY(6960));
    setAutoFillBackground(true);

    // The font dialog, the picture chooser and the print call are replaceable members; the click
    // handlers call each one only when it is set.
    chooseFont = [this](const QFont& initial) -> std::optional<QFont> {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, initial, this, tr("Font"));
        return ok ? std::optional<QFont>(f) : std::nullopt;
    };
    choosePicture = [this](const QString& start) {
        return QFileDialog::getOpenFileName(this, tr("Change Book Cover Picture"), start,
                                            tr("Pictures (*.bmp *.jpg *.gif)"));
    };
    // The default print hands the options straight to PrintBook.
    printBook = [](const BookOptions& o) { PrintBook(o); };

    auto label
        = [this](const QString& text, int left, int top, int width, int height = 255, QWidget* parent = nullptr) {
              auto* l = new QLabel(text, parent ? parent : this);
              place(l, left, top, width, height);
              return l;
          };
    auto button = [this](const QString& text, const QString& tip, QWidget* parent = nullptr) {
        auto* b = new QPushButton(text, parent ? parent : this);
        if (!tip.isEmpty())
            b->setToolTip(tip);
        // Strips the mnemonic ampersands, so "&Font" is read out as "Font".
        b->setAccessibleName(QString(text).remove(QLatin1Char('&')));
        return b;
    };

    // Font and margins.
    QLabel* fontNameCaption = label(tr("Font Name"), 120, 270, 1680);
    QLabel* fontSizeCaption = label(tr("Font Size"), 1830, 270, 840);
    lblFontName = new QLabel(this);
    lblFontName->setFrameShape(QFrame::Panel);
    lblFontName->setFrameShadow(QFrame::Sunken);
    place(lblFontName, 120, 510, 1680, 315);
    lblFontName->setAccessibleName(tr("Font Name"));
    fontNameCaption->setBuddy(lblFontName);
    lblFontSize = new QLabel(this);
    lblFontSize->setFrameShape(QFrame::Panel);
    lblFontSize->setFrameShadow(QFrame::Sunken);
    place(lblFontSize, 1830, 510, 840, 315);
    lblFontSize->setAccessibleName(tr("Font Size"));
    fontSizeCaption->setBuddy(lblFontSize);
    cmdContactsFont = button(tr("&Font"), QString());
    place(cmdContactsFont, 2700, 510, 675, 315);

    label(tr("Margins (cms)"), 3450, 30, 1900);
    QLabel* leftCaption = label(tr("Left"), 3450, 270, 900);
    QLabel* topCaption = label(tr("Top"), 4440, 270, 900);
    cboLeftMargin = new QComboBox(this);
    cboTopMargin = new QComboBox(this);
    cboLinesPerPage = new QComboBox(this);
    // The two margin lists are editable, so the user may type values that are not in the list;
    // SaveSettings writes whatever text they hold.
    for (QComboBox* c : { cboLeftMargin, cboTopMargin, cboLinesPerPage })
        c->setEditable(true);
    place(cboLeftMargin, 3450, 510, 900, 315);
    place(cboTopMargin, 4440, 510, 900, 315);
    cboLeftMargin->setAccessibleName(tr("Left margin (cms)"));
    cboTopMargin->setAccessibleName(tr("Top margin (cms)"));
    cboLinesPerPage->setAccessibleName(tr("Lines per page"));
    leftCaption->setBuddy(cboLeftMargin);
    topCaption->setBuddy(cboTopMargin);
    // Lines per page has no visible control, but it is still filled, changed by the book size
    // preset and saved.
    cboLinesPerPage->hide();

    // Heading colours.
    QLabel* backCaption = label(tr(" Heading Background Color"), 630, 870, 2600);
    QLabel* foreCaption = label(tr(" Heading Font Color"), 3300, 870, 1880);
    cboAddressHeadingColor = new QComboBox(this);
    place(cboAddressHeadingColor, 630, 1110, 2115, 315);
    cboAddressHeadingColor->setAccessibleName(tr("Heading Background Color"));
    backCaption->setBuddy(cboAddressHeadingColor);
    cboAddressHeadingFontColor = new QComboBox(this);
    place(cboAddressHeadingFontColor, 3300, 1110, 1605, 315);
    cboAddressHeadingFontColor->setAccessibleName(tr("Heading Font Color"));
    foreCaption->setBuddy(cboAddressHeadingFontColor);
    lblExample = new QLabel(tr("Example"), this);
    lblExample->setFrameShape(QFrame::Box);
    lblExample->setAlignment(Qt::AlignCenter);
    lblExample->setAutoFillBackground(true);
    lblExample->setAccessibleName(tr("Example"));
    place(lblExample, 5190, 1110, 1245, 315);

    // The sections.
    SSFrame1 = new QGroupBox(tr(" Booking Print Options"), this);
    place(SSFrame1, 240, 1560, 6465, 3345);
    label(tr("Order"), 1980, 270, 700, 240, SSFrame1);
    label(tr("Order"), 5100, 270, 700, 240, SSFrame1);
    // Two columns of tick boxes; those with an order list have it beside them.
    static const int column[14] = { 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1 };
    // Rows 4 and 5 are swapped for boxes 11 and 12: box 12 sits at y = 510 + 300×4 = 1710 and box
    // 11 at 2010.
    static const int row[14] = { 0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 5, 4, 6 };
    for (const BookletBox& box : bookletBoxes()) {
        const int i = box.index;
        // The caption is translated in the "Booklet" context for display only; currentOptions
        // still passes the untranslated caption.
        const QString caption = QCoreApplication::translate("Booklet", box.caption.toUtf8().constData());
        auto* chk = new QCheckBox(caption, SSFrame1);
        chk->setAccessibleName(caption);
        // For column 0 the order list lands at 150 + 1830 = 1980 and for column 1 at 3270 + 1830 =
        // 5100, under the two "Order" captions.
        const int x = column[i] == 0 ? 150 : 3270;
        const int y = 510 + 300 * row[i];
        place(chk, x, y, 1800, 285);
        chkBookPrintOptions[i] = chk;
        connect(chk, &QCheckBox::clicked, this, [this, i](bool on) { chkBookPrintOptions_Click(i, on); });
        // Only boxes with an order key get an order list; the cboDisplayNum slots of the others
        // stay null, and every loop over them checks for null.
        if (!box.orderKey.isEmpty()) {
            auto* order = new QComboBox(SSFrame1);
            place(order, x + 1830, y - 15, 675, 315);
            order->setToolTip(tr(" This determines the maximum number of lines to be printed per page "));
            order->setAccessibleName(tr("Order of %1").arg(caption));
            cboDisplayNum[i] = order;
        }
    }
    QLabel* sizeCaption = label(tr("Book size"), 150, 2950, 950, 255, SSFrame1);
    cboBooksize = new QComboBox(SSFrame1);
    cboBooksize->setAccessibleName(tr("Book size"));
    sizeCaption->setBuddy(cboBooksize);
    cmdDefault = button(tr("&Default Display Numbers"),
                        tr(" Clicking will allot the default order of preference "), SSFrame1);
    place(cmdDefault, 3270, 2560, 3000, 330);
    cmdClear = button(tr("C&lear Display Numbers"), tr(" Clicking will remove all numbers "),
                      SSFrame1);
    place(cmdClear, 3270, 2920, 3000, 330);
    place(cboBooksize, 1110, 2920, 2000, 315);

    // The cover picture.
    lblCoverPicture = label(tr("Cover Picture"), 6960, 30, 1800);
    lblCoverPicture->setAlignment(Qt::AlignCenter);
    picImage = new QLabel(this);
    picImage->setToolTip(tr(" Click to Locate a Picture "));
    picImage->setAccessibleName(tr("Click to Locate a Picture"));
    picImage->setFrameShape(QFrame::Box);
    picImage->setCursor(Qt::PointingHandCursor);
    picImage->installEventFilter(this);
    place(picImage, 6960, 270, 1800, 2200);
    cmdPic = button(tr("Change Book &Cover Picture"), QString());
    lblPictureFile = new QLabel(this);
    // The hidden label holds the cover picture path that ShowPic, the picture chooser and
    // SaveSettings share.
    lblPictureFile->hide();

    // The appendix of attached files.
    auto* attachmentsFrame = new QGroupBox(tr(" Attachments"), this);
    attachmentsFrame->setObjectName(QStringLiteral("fraAttachments"));
    place(attachmentsFrame, 6960, 3060, 1980, 1080);
    chkAttachments = new QCheckBox(tr("L&ist them"), attachmentsFrame);
    chkAttachments->setObjectName(QStringLiteral("chkAttachments"));
    chkAttachments->setAccessibleName(tr("List the attachments"));
    chkAttachments->setToolTip(tr(" Adds pages listing each record's attached files "));
    place(chkAttachments, 150, 330, 1750, 285);
    chkAttachmentPictures = new QCheckBox(tr("With pict&ures"), attachmentsFrame);
    chkAttachmentPictures->setObjectName(QStringLiteral("chkAttachmentPictures"));
    chkAttachmentPictures->setAccessibleName(tr("With the pictures of the attachments"));
    chkAttachmentPictures->setToolTip(tr(" Adds the pictures and the first page of each PDF, one per half page "));
    place(chkAttachmentPictures, 150, 660, 1750, 285);
    // Unticking "List them" greys out the picture option; currentOptions also ignores the picture
    // option unless listing is on.
    connect(chkAttachments, &QCheckBox::toggled, chkAttachmentPictures, &QWidget::setEnabled);

    cmdSave = button(tr("&Save Settings"), tr(" Saves the settings "));
    place(cmdSave, 5280, 5280, 1500, 555);
    cmdStandardWithout
        = button(tr("Print Standard Page Book - with&out settings"),
                 tr(" This option prints the a standard page book with single page printing"));
    cmdPrintStandardWith
        = button(tr("Print Standard Page Book - &with settings"),
                 tr("  This option prints the a standard page book with front and back page printing"));
    place(cmdStandardWithout, 270, 4980, 4800, 555);
    place(cmdPrintStandardWith, 270, 5550, 4800, 555);

    // The hint panel.
    panInfo1 = new QFrame(this);
    panInfo1->setFrameShape(QFrame::StyledPanel);
    panInfo1->setAutoFillBackground(true);
    place(panInfo1, 0, 6960 - 765, 9120, 765);
    Image2 = new QLabel(panInfo1);
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(twipsY(480)));
    Image2->setToolTip(tr(" Information "));
    Image2->setAccessibleName(tr("Information"));
    Image2->setCursor(Qt::PointingHandCursor);
    Image2->installEventFilter(this);
    place(Image2, 120, 120, 540, 540);
    lblInfo = new QLabel(hintText(), panInfo1);
    lblInfo->setFont(QFont(QStringLiteral("Verdana"), 9));
    lblInfo->setWordWrap(true);
    lblInfo->setAccessibleName(tr("Hint"));
    place(lblInfo, 780, 60, 8220, 645);

    connect(cmdContactsFont, &QPushButton::clicked, this, &PrintOptionsWindow::cmdContactsFont_Click);
    connect(cmdPic, &QPushButton::clicked, this, &PrintOptionsWindow::cmdPic_Click);
    connect(cmdDefault, &QPushButton::clicked, this, &PrintOptionsWindow::cmdDefault_Click);
    connect(cmdClear, &QPushButton::clicked, this, &PrintOptionsWindow::cmdClear_Click);
    connect(cmdSave, &QPushButton::clicked, this, &PrintOptionsWindow::cmdSave_Click);
    connect(cmdPrintStandardWith, &QPushButton::clicked, this, &PrintOptionsWindow::cmdPrintStandardWith_Click);
    connect(cmdStandardWithout, &QPushButton::clicked, this, &PrintOptionsWindow::cmdStandardWithout_Click);
    // activated fires only on a user choice, so Form_Load calls UpdateExample itself after setting
    // the indexes.
    connect(cboAddressHeadingColor, &QComboBox::activated, this, &PrintOptionsWindow::UpdateExample);
    connect(cboAddressHeadingFontColor, &QComboBox::activated, this, &PrintOptionsWindow::UpdateExample);
    connect(cboBooksize, &QComboBox::currentTextChanged, this, [this] {
        // While Form_Load fills and selects the book size, the preset must not run, or it would
        // overwrite the margins and lines just read from the settings.
        if (!m_loading)
            BookSizeChanged();
    });

    // Runs after every connection is made, so it relies on m_loading to hold back the book size
    // handler.
    Form_Load();
}

PrintOptionsWindow::~PrintOptionsWindow()
{
    // Taken down with its parent rather than closed: the settings are saved all the same.
    if (!m_closed)
        SaveSettings();
}

void PrintOptionsWindow::Form_Load()
{
    m_loading = true;
    // Centres the window on the main window's frame when there is a parent; without one it keeps
    // its default place.
    if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr) {
        const QRect m = main->frameGeometry();
        move(m.center() - QPoint(width() / 2, height() / 2));
    }
    cboAddressHeadingColor->clear();
    cboAddressHeadingFontColor->clear();
    cboAddressHeadingColor->addItems(ColourNames);
    cboAddressHeadingFontColor->addItems(ColourNames);
    cboBooksize->clear();
    cboBooksize->addItems(BookSizes);
    cboBooksize->setCurrentIndex(readIntSetting(QStringLiteral("OstrelBookSize")));

    for (QComboBox* c : { cboLeftMargin, cboTopMargin }) {
        c->clear();
        // Seven entries from 1 to 4 in steps of 0.5; these values are exact in binary, so the loop
        // reaches 4 exactly.
        for (double v = 1; v <= 4; v += 0.5)
            c->addItem(numberText(v));
    }
    cboLinesPerPage->clear();
    for (int n = 25; n <= 50; ++n)
        cboLinesPerPage->addItem(QString::number(n));

    lblPictureFile->setText(readSetting(QStringLiteral("BookCoverPicture")));

    const QString fontName = readSetting(QStringLiteral("AddressBookFont"));
    lblFontName->setText(fontName);
    lblFontName->setFont(QFont(fontName, 9));
    const QString fontSize = readSetting(QStringLiteral("AddressBookSize"));
    lblFontSize->setText(fontSize);
    QFont sizeFont = font();
    const double points = textValue(fontSize);
    // A size outside 0 to 12 points, or text that is not a number, is still written in the box but
    // drawn at 9 pt so it fits: "14" is drawn at 9 pt and "10" at 10 pt.
    sizeFont.setPointSizeF(points > 0 && points <= 12 ? points : 9);
    lblFontSize->setFont(sizeFont);

    cboLinesPerPage->setCurrentText(readSetting(QStringLiteral("AddressLinesPerPage")));
    cboTopMargin->setCurrentText(QString::number(readNumberSetting(QStringLiteral("AddressTopMargin"))));
    cboLeftMargin->setCurrentText(QString::number(readNumberSetting(QStringLiteral("AddressLeftMargin"))));

    cboAddressHeadingColor->setCurrentIndex(
        readIntSetting(QStringLiteral("AddressHeadingColor")));
    cboAddressHeadingFontColor->setCurrentIndex(
        readIntSetting(QStringLiteral("AddressHeadingFontColor")));
    UpdateExample();

    for (const BookletBox& box : bookletBoxes()) {
        // A missing tick setting defaults to "1", so a section is ticked until it is saved as
        // unticked; the attachment ticks below default to "0".
        const bool ticked = SettingTrue(readSetting(tickKey(box.index), QStringLiteral("1")), true);
        chkBookPrintOptions[box.index]->setChecked(ticked);
        if (QComboBox* order = cboDisplayNum[box.index]) {
            order->clear();
            // The blank first entry stands for "no order", the value cmdClear_Click and unticking
            // set.
            order->addItem(QString());
            for (int n = 1; n <= 12; ++n)
                order->addItem(QString::number(n));
            order->setCurrentText(readSetting(box.orderKey));
            // An unticked section's order list is disabled, as chkBookPrintOptions_Click does on a
            // click.
            order->setEnabled(ticked);
        }
    }
    chkAttachments->setChecked(SettingTrue(readSetting(QString::fromLatin1(AttachmentsSettingKey), QStringLiteral("0")), false));
    chkAttachmentPictures->setChecked(
        SettingTrue(readSetting(QString::fromLatin1(AttachmentPicturesSettingKey), QStringLiteral("0")), false));
    chkAttachmentPictures->setEnabled(chkAttachments->isChecked());
    m_loading = false;
    // Runs after loading ends, so the picture and button layout use the path that was just read.
    ShowPic();
}

void PrintOptionsWindow::UpdateExample()
{
    QPalette p = lblExample->palette();
    // A negative index (no selection) leaves that colour of the example unchanged.
    if (cboAddressHeadingColor->currentIndex() >= 0)
        p.setColor(QPalette::Window, PaletteColour(cboAddressHeadingColor->currentIndex()));
    if (cboAddressHeadingFontColor->currentIndex() >= 0)
        p.setColor(QPalette::WindowText, PaletteColour(cboAddressHeadingFontColor->currentIndex()));
    lblExample->setPalette(p);
}

void PrintOptionsWindow::chkBookPrintOptions_Click(int index, bool ticked)
{
    // Cover, calendar and index ignore the click and return before any order list is touched.
    if (index == CoverBox || index == CalendarBox || index == IndexBox)
        return;
    QComboBox* order = cboDisplayNum[index];
    if (!order)
        return;
    order->setEnabled(ticked);
    if (!ticked)
        order->setCurrentText(QString());
}

void PrintOptionsWindow::cmdDefault_Click()
{
    for (const BookletBox& box : bookletBoxes())
        if (QComboBox* order = cboDisplayNum[box.index])
            order->setCurrentText(box.defaultOrder);
}

void PrintOptionsWindow::cmdClear_Click()
{
    for (QComboBox* order : cboDisplayNum)
        if (order)
            order->setCurrentText(QString());
}

void PrintOptionsWindow::BookSizeChanged()
{
    // The current margins, lines and font size go in; applyBookSizePreset may change any of them,
    // and all four are copied back to the controls.
    BookletFields f { cboLeftMargin->currentText(), cboTopMargin->currentText(), cboLinesPerPage->currentText(),
                      lblFontSize->text() };
    applyBookSizePreset(cboBooksize->currentText(), f);
    cboLeftMargin->setCurrentText(f.leftMargin);
    cboTopMargin->setCurrentText(f.topMargin);
    cboLinesPerPage->setCurrentText(f.lines);
    lblFontSize->setText(f.fontSize);
}

void PrintOptionsWindow::cmdContactsFont_Click()
{
    QFont initial(lblFontName->text());
    // Truncated to whole points, so "10.5" becomes 10; a size of zero or a non-number leaves the
    // font's own size.
    const int size = int(textValue(lblFontSize->text()));
    if (size > 0)
        initial.setPointSize(size);
    const std::optional<QFont> chosen = chooseFont ? chooseFont(initial) : std::nullopt;
    // Cancelling the dialog, or having no chooser, leaves the font unchanged.
    if (!chosen)
        return;
    const QString family = chosen->family();
    lblFontName->setText(family);
    lblFontName->setFont(QFont(family, 9));
    const double points = chosen->pointSizeF();
    lblFontSize->setText(numberText(points));
    QFont sizeFont = lblFontSize->font();
    // Unlike Form_Load, only sizes above 12 are drawn at 9 pt; the text still shows the real size,
    // for example "14".
    sizeFont.setPointSizeF(points > 12 ? 9 : points);
    lblFontSize->setFont(sizeFont);
    QFont example = lblExample->font();
    // The example heading takes only the chosen family, not the size.
    example.setFamily(family);
    lblExample->setFont(example);
}

void PrintOptionsWindow::cmdPic_Click()
{
    // The chooser opens at the last picture path; an empty result (cancel) changes nothing.
    const QString file = choosePicture ? choosePicture(PicturePath) : QString();
    if (file.isEmpty())
        return;
    PicturePath = file;
    // The picture setting is written at once, before Save Settings is pressed.
    writeSetting(QStringLiteral("BookCoverPicture"), file);
    lblPictureFile->setText(file);
    ShowPic();
}

void PrintOptionsWindow::ShowPic()
{
    QString path = lblPictureFile->text();
    // Works in twips so the picture sits 2000 twips in from the right edge, the same column the
    // constructor used.
    const int innerWidth = int(std::lround(pixelsToTwipsX(width())));
    ShowPictureFile(picImage, path, innerWidth - 2000, 270, 1800, 2200);
    // The button sits under the picture, centred on it.
    const QRect box = picImage->isVisible() || !picImage->pixmap().isNull()
        ? picImage->geometry()
        : QRect(twipsX(innerWidth - 2000), twipsY(270), twipsX(1800), twipsY(2160));
    // At least 1800 twips or the button's preferred width, but never wider than the window less 8
    // pixels.
    const int buttonWidth = std::min(width() - 8, std::max(twipsX(1800), cmdPic->sizeHint().width()));
    // The std::max keeps the upper bound at or above the lower one, which std::clamp needs: with a
    // width of 600, a button of 200 and a centre of 500, the left edge becomes 400 and is clamped
    // to 396.
    const int left = std::clamp(box.center().x() - buttonWidth / 2, 4, std::max(4, width() - 4 - buttonWidth));
    cmdPic->setGeometry(left, box.bottom() + twipsY(20), buttonWidth, twipsY(375));
    lblCoverPicture->setGeometry(box.left(), box.top() - twipsY(255), box.width(), twipsY(240));
    const QPixmap shown = picImage->pixmap();
    // The hint switches to the tall picture advice only when the shown picture is wider than it is
    // tall.
    if (!shown.isNull() && shown.width() > shown.height())
        lblInfo->setText(tallPictureHint());
    else
        lblInfo->setText(hintText());
}

void PrintOptionsWindow::SaveSettings()
{
    // Applies the chosen book size's preset first, so the values written below are those the
    // preset leaves.
    BookSizeChanged();
    const QString fontName = lblFontName->text().trimmed();
    // An empty or blank font name is saved as Arial.
    writeSetting(QStringLiteral("AddressBookFont"), fontName.isEmpty() ? QStringLiteral("Arial") : fontName);
    const QString size = savedFontSize(lblFontSize->text());
    // The normalised size and line count are written back to the controls too, so currentOptions
    // reads the same values that were saved.
    lblFontSize->setText(size);
    writeSetting(QStringLiteral("AddressBookSize"), size);
    const QString lines = savedLines(cboLinesPerPage->currentText());
    cboLinesPerPage->setCurrentText(lines);
    writeSetting(QStringLiteral("AddressLinesPerPage"), lines);
    writeSetting(QStringLiteral("AddressTopMargin"), cboTopMargin->currentText());
    writeSetting(QStringLiteral("AddressLeftMargin"), cboLeftMargin->currentText());
    // The colours and the book size are stored as list indexes, which Form_Load reads back with
    // setCurrentIndex.
    writeSetting(QStringLiteral("AddressHeadingColor"), QString::number(cboAddressHeadingColor->currentIndex()));
    writeSetting(QStringLiteral("AddressHeadingFontColor"),
                 QString::number(cboAddressHeadingFontColor->currentIndex()));
    writeSetting(QStringLiteral("OstrelBookSize"), QString::number(cboBooksize->currentIndex()));
    writeSetting(QStringLiteral("BookCoverPicture"), lblPictureFile->text());
    PicturePath = lblPictureFile->text();
    // One slot per box index; slots of boxes without an order list stay empty when passed to
    // buildSectionOrder.
    QStringList orders(14, QString());
    for (const BookletBox& box : bookletBoxes()) {
        writeSetting(tickKey(box.index),
                     chkBookPrintOptions[box.index]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        if (QComboBox* order = cboDisplayNum[box.index]) {
            orders[box.index] = order->currentText();
            writeSetting(box.orderKey, order->currentText());
        }
    }
    // The order numbers reach the print only through SectionOrder; BookOptions carries no order.
    SectionOrder = buildSectionOrder(orders);
    writeSetting(QString::fromLatin1(AttachmentsSettingKey), chkAttachments->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    writeSetting(QString::fromLatin1(AttachmentPicturesSettingKey),
                 chkAttachmentPictures->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

BookOptions PrintOptionsWindow::currentOptions(bool withSettings) const
{
    BookOptions o;
    o.fontName = lblFontName->text();
    o.fontSize = textValue(lblFontSize->text());
    o.leftMargin = textValue(cboLeftMargin->currentText());
    o.topMargin = textValue(cboTopMargin->currentText());
    o.pageSize = cboBooksize->currentText();
    o.withSettings = withSettings;
    o.index = chkBookPrintOptions[IndexBox]->isChecked();
    o.calendar = chkBookPrintOptions[CalendarBox]->isChecked();
    o.coverPage = chkBookPrintOptions[CoverBox]->isChecked();
    o.attachments = chkAttachments->isChecked();
    // Pictures are asked for only when listing is also ticked.
    o.attachmentPictures = o.attachments && chkAttachmentPictures->isChecked();
    for (const BookletBox& box : bookletBoxes())
        if (cboDisplayNum[box.index] && chkBookPrintOptions[box.index]->isChecked())
            o.sections << box.caption;
    return o;
}

void PrintOptionsWindow::print(bool withSettings)
{
    // Saving first normalises the controls and sets SectionOrder, so the options read next match
    // what was stored.
    SaveSettings();
    if (printBook)
        printBook(currentOptions(withSettings));
}

void PrintOptionsWindow::cmdSave_Click()
{
    SaveSettings();
}

void PrintOptionsWindow::cmdPrintStandardWith_Click()
{
    print(true);
}

void PrintOptionsWindow::cmdStandardWithout_Click()
{
    print(false);
}

void PrintOptionsWindow::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (m_background.isNull())
        return;
    QPainter painter(this);
    // Stretched to the whole window with no regard for the picture's aspect ratio.
    painter.drawPixmap(rect(), m_background);
}

void PrintOptionsWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The window's background picture, stretched over the whole window.
    const QString file = programFile(QStringLiteral("defaultscreen6.jpg"));
    // Read from disk on every resize; when the file is absent, paintEvent draws nothing extra and
    // the default palette is restored.
    m_background = QFileInfo(file).isFile() ? QPixmap(file) : QPixmap();
    // The texts on the window are written in a colour that reads on the picture's own colour on average.
    if (!m_background.isNull())
        Look::setBackground(this, m_background.toImage()
                                      .scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                      .pixelColor(0, 0));
    else
        setPalette(QPalette());
    update();
}

void PrintOptionsWindow::closeEvent(QCloseEvent* event)
{
    // Saves on every close, whether by the close button or otherwise, before the window is
    // deleted.
    SaveSettings();
    m_closed = true;
    event->accept();
}

bool PrintOptionsWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Acts on release rather than press, and consumes the event so the label does nothing else
    // with it.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == picImage) {
            cmdPic_Click();
            return true;
        }
        if (watched == Image2) {
            // With no info window installed, the click is still consumed and does nothing.
            if (BookletInfoWindow)
                BookletInfoWindow();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace Print
