// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureChooserWindow.h"

#include "FileSearch.h"
#include "Globals.h"
#include "PictureChooser.h"
#include "PictureUtilities.h"
#include "ProgramFolder.h"
#include "Settings.h"
#include "TextFormatMenu.h"
#include "Units.h"
#include "Utilities.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QPushButton>
#include <QSaveFile>
#include <QToolButton>
#include <QVBoxLayout>

// The picture box: reports the mouse button released on it.
class PictureBox : public QLabel {
public:
    explicit PictureBox(QWidget* parent)
        : QLabel(parent)
    {
    }
    // Left empty, releases are only passed on to QLabel.
    std::function<void(Qt::MouseButton, const QPoint& globalPos)> released;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Only a release inside the box counts, so pressing on the picture and dragging off it
        // does nothing; the global position is passed for placing a popup menu.
        if (released && rect().contains(event->position().toPoint()))
            released(event->button(), event->globalPosition().toPoint());
        QLabel::mouseReleaseEvent(event);
    }
};

namespace {

// The title used when choosePicture is given an empty caption.
constexpr const char* DefaultCaption = " Select Picture or Sound File as appropriate";
// Extensions are listed in both cases because a case-sensitive file system would otherwise hide
// "PHOTO.JPG" behind "*.jpg".
constexpr const char* PictureFilter
    = "Pictures (*.bmp *.jpg *.jpeg *.gif *.png *.BMP *.JPG *.JPEG *.GIF *.PNG);;All files (*)";
// The background before any stored colour is read.
const QColor DarkGrey(64, 64, 64);

bool namesFile(const QString& path)
{
    // True only for an existing regular file; a blank path is rejected without asking the file
    // system, and a folder gives false.
    return !path.trimmed().isEmpty() && QFileInfo(path).isFile();
}

// Extensions of the pictures the chooser shows.
bool isPictureName(const QString& path)
{
    // Only the last suffix counts and its case is folded: "a.tar.Png" gives "PNG" and passes,
    // "photo" gives "" and fails.
    const QString ext = QFileInfo(path).suffix().toUpper();
    return ext == QLatin1String("BMP") || ext == QLatin1String("JPG") || ext == QLatin1String("GIF")
        || ext == QLatin1String("JPEG") || ext == QLatin1String("PNG");
}

QPushButton* commandButton(QWidget* parent, const char* name, const QString& caption, const QString& tooltip)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tooltip);
    b->setAccessibleName(tooltip.trimmed());
    // Without this, whichever button had focus would become the default and Enter would press it.
    b->setAutoDefault(false);
    return b;
}

// A default picture: a soft sky over hills with a frame, drawn at `size`.
QImage drawDefaultPicture(const QSize& size)
{
    // Every coordinate is a fraction of the size, so the 640x480 and 240x180 pictures show the
    // same scene; at 640x480 the sun is centred at (499.2, 120) with radius 48.
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(120, 170, 230));
    sky.setColorAt(1, QColor(225, 240, 255));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 220, 90));
    p.drawEllipse(QPointF(size.width() * 0.78, size.height() * 0.25), size.height() * 0.1, size.height() * 0.1);
    QPainterPath far;
    far.moveTo(0, size.height() * 0.7);
    far.cubicTo(size.width() * 0.3, size.height() * 0.45, size.width() * 0.6, size.height() * 0.8, size.width(),
                size.height() * 0.6);
    far.lineTo(size.width(), size.height());
    far.lineTo(0, size.height());
    p.setBrush(QColor(90, 150, 90));
    p.drawPath(far);
    QPainterPath near;
    near.moveTo(0, size.height() * 0.85);
    near.cubicTo(size.width() * 0.4, size.height() * 0.7, size.width() * 0.7, size.height() * 0.95, size.width(),
                 size.height() * 0.8);
    near.lineTo(size.width(), size.height());
    near.lineTo(0, size.height());
    p.setBrush(QColor(60, 120, 60));
    p.drawPath(near);
    p.setPen(QPen(QColor(0, 0, 128), 3));
    p.setBrush(Qt::NoBrush);
    // A 3-pixel pen is centred on its path, so a rectangle inset by 1.5 puts the frame's outer
    // edge on the image border.
    p.drawRect(QRectF(1.5, 1.5, size.width() - 3, size.height() - 3));
    return image;
}

void writeMissingPicture(const QString& path, const QSize& size)
{
    // An existing file is never replaced, whatever it holds.
    if (QFileInfo::exists(path))
        return;
    // QSaveFile writes aside and replaces the target only on commit, so a failed open or encode
    // leaves no half-written picture.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && drawDefaultPicture(size).save(&file, "JPG", 90))
        file.commit();
}

} // namespace

QString defaultLargePicture()
{
    return programFile(QStringLiteral("DefaultL.jpg"));
}

QString defaultSmallPicture()
{
    return programFile(QStringLiteral("DefaultS.jpg"));
}

void ensureDefaultPictures()
{
    writeMissingPicture(defaultLargePicture(), QSize(640, 480));
    writeMissingPicture(defaultSmallPicture(), QSize(240, 180));
}

QString choosePicture(const QString& caption, const QString& currentPath, QWidget* parent)
{
    // Set before the window is built, because the constructor reads SelectedPicture to fill
    // Selected Path and decide whether Apply starts enabled.
    Ostrel::SelectedPicture = currentPath;
    PictureChooserWindow window(parent);
    if (!caption.isEmpty())
        window.setWindowTitle(caption);
    // This then puts currentPath in both path labels, overwriting what the constructor chose for
    // Selected Path.
    window.setCurrentPath(currentPath);
    window.exec();
    // Whatever the window's actions last left in the global: Apply and Remove set it before
    // accepting, and Search and Auto Search set it too.
    return Ostrel::SelectedPicture;
}

PictureChooserWindow::PictureChooserWindow(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDataPath"));
    setModal(true);
    setWindowTitle(QString::fromLatin1(DefaultCaption));
    resize(twipsToPixelsX(7200), twipsToPixelsY(5400));
    // Called on every construction; it only draws the files that are missing.
    ensureDefaultPictures();

    // These hooks are members the window calls only when they are set, so they can be replaced
    // after construction.
    chooseFile = [](QWidget* p, const QString& start, const QString& filter) {
        return QFileDialog::getOpenFileName(p, QString(), start, filter);
    };
    chooseColour = [](const QColor& initial, QWidget* p) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(initial, p, QString());
        return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
    };
    startProgram = [](const QStringList& command) {
        // The first entry is the program and the rest its arguments; an empty command starts
        // nothing and reports false.
        return !command.isEmpty() && QProcess::startDetached(command.first(), command.mid(1));
    };
    fileSystems = [] { return localFileSystems(); };

    m_captionCurrent = new QLabel(tr("Current Path"), this);
    m_lblCurrentPath = new QLabel(this);
    m_lblCurrentPath->setObjectName(QStringLiteral("lblCurrentPath"));
    m_captionSelected = new QLabel(tr("Selected Path"), this);
    m_lblSelectedPath = new QLabel(this);
    m_lblSelectedPath->setObjectName(QStringLiteral("lblSelectedPath"));
    // Plain text stops a path containing '<' from being read as markup; selection and tab focus
    // let keyboard users reach and copy the paths.
    for (QLabel* l : { m_lblCurrentPath, m_lblSelectedPath }) {
        l->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        l->setFocusPolicy(Qt::TabFocus);
        l->setTextFormat(Qt::PlainText);
    }
    m_lblCurrentPath->setAccessibleName(tr("Current Path"));
    m_lblSelectedPath->setAccessibleName(tr("Selected Path"));
    m_captionCurrent->setBuddy(m_lblCurrentPath);
    m_captionSelected->setBuddy(m_lblSelectedPath);

    m_picImage = new PictureBox(this);
    m_picImage->setObjectName(QStringLiteral("picImage"));
    m_picImage->setAutoFillBackground(true);
    m_picImage->setToolTip(tr(" Double Click to Edit "));
    m_picImage->setAccessibleName(tr("Picture"));
    m_picImage->hide();
    // Left release edits the picture, right release opens the wallpaper menu, and other buttons
    // are ignored.
    m_picImage->released = [this](Qt::MouseButton button, const QPoint& globalPos) {
        if (button == Qt::LeftButton)
            editPicture();
        else if (button == Qt::RightButton)
            wallpaperMenu(globalPos);
    };

    m_cmdSearch = commandButton(this, "cmdSearch", tr("&Search"), tr(" Search for a Picture "));
    m_cmdRemove = commandButton(this, "cmdRemove", tr("&Remove"), tr("Remove this picture "));
    m_cmdApply = commandButton(this, "cmdApply", tr("&Apply"), tr(" Apply this picture selection "));
    m_cmdAutoSearch
        = commandButton(this, "cmdAutoSearch", tr("Auto Searc&h"), tr(" Search the drives for a picture that has moved "));
    m_cmdColor = new QToolButton(this);
    m_cmdColor->setObjectName(QStringLiteral("cmdColor"));
    m_cmdColor->setText(QStringLiteral("..."));
    m_cmdColor->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    m_cmdColor->setToolTip(tr(" Change Page Colour "));
    m_cmdColor->setAccessibleName(tr("Change Page Colour"));
    connect(m_cmdSearch, &QPushButton::clicked, this, &PictureChooserWindow::search);
    connect(m_cmdRemove, &QPushButton::clicked, this, &PictureChooserWindow::remove);
    connect(m_cmdApply, &QPushButton::clicked, this, &PictureChooserWindow::apply);
    connect(m_cmdAutoSearch, &QPushButton::clicked, this, &PictureChooserWindow::autoSearch);
    connect(m_cmdColor, &QToolButton::clicked, this, &PictureChooserWindow::chooseBackColour);

    m_fraDrive = new QGroupBox(tr("Auto Search Start Drive"), this);
    m_fraDrive->setObjectName(QStringLiteral("fraDrive"));
    m_drvDrive = new QComboBox(m_fraDrive);
    m_drvDrive->setObjectName(QStringLiteral("drvDrive"));
    m_drvDrive->setToolTip(tr(" Select a Start drive to speed up the picture search "));
    m_drvDrive->setAccessibleName(tr("Auto Search Start Drive"));
    auto* driveLayout = new QVBoxLayout(m_fraDrive);
    driveLayout->addWidget(m_drvDrive);
    // The start-drive list stays hidden until the first Auto Search press.
    m_fraDrive->hide();

    m_lblMessage = new QLabel(this);
    m_lblMessage->setObjectName(QStringLiteral("lblMessage"));
    QFont messageFont(QStringLiteral("Arial"));
    messageFont.setPointSizeF(14.25);
    messageFont.setBold(true);
    m_lblMessage->setFont(messageFont);
    m_lblMessage->setAlignment(Qt::AlignCenter);
    m_lblMessage->setAutoFillBackground(true);
    QPalette yellow = m_lblMessage->palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 0));
    yellow.setColor(QPalette::WindowText, Qt::black);
    // The message keeps fixed black on yellow, so applyBackColour's label loop never touches it.
    m_lblMessage->setPalette(yellow);
    m_lblMessage->setFrameShape(QFrame::Box);
    m_lblMessage->hide();

    // Load.
    applyBackColour(DarkGrey);
    // DarkGrey is applied first so every widget has a palette even when nothing is stored; the
    // flag then records that no stored colour was used.
    m_hasBackColour = false;
    const QString stored = readSetting(QStringLiteral("FileBackColour"), QString());
    if (!stored.trimmed().isEmpty()) {
        // The stored value is read as a number, the form chooseBackColour writes; text that is not
        // a number parses as 0 and is still applied.
        applyBackColour(colourFromLong(stored.trimmed().toLongLong()));
        m_hasBackColour = true;
    }
    m_lblSelectedPath->clear();
    const QString selected = Ostrel::SelectedPicture;
    // A default picture does not count as a selection: the label stays empty and Apply starts
    // disabled.
    if (!selected.isEmpty() && !isDefaultPicture(selected)) {
        m_lblSelectedPath->setText(selected);
        m_cmdApply->setEnabled(true);
    } else {
        m_cmdApply->setEnabled(false);
    }
    setTabOrder(m_lblCurrentPath, m_lblSelectedPath);
    setTabOrder(m_lblSelectedPath, m_cmdSearch);
    setTabOrder(m_cmdSearch, m_cmdRemove);
    setTabOrder(m_cmdRemove, m_cmdApply);
    setTabOrder(m_cmdApply, m_cmdAutoSearch);
    setTabOrder(m_cmdAutoSearch, m_drvDrive);
    setTabOrder(m_drvDrive, m_cmdColor);
}

void PictureChooserWindow::setCurrentPath(const QString& path)
{
    m_lblCurrentPath->setText(path);
    m_lblSelectedPath->setText(path);
    // Relaying out also shows the picture when SelectedPicture is not empty.
    layoutControls();
}

QString PictureChooserWindow::currentPath() const
{
    return m_lblCurrentPath->text();
}

QString PictureChooserWindow::selectedPath() const
{
    return m_lblSelectedPath->text();
}

bool PictureChooserWindow::startListShown() const
{
    // isHidden reflects an explicit hide even before the dialog itself is shown, unlike isVisible.
    return !m_fraDrive->isHidden();
}

QString PictureChooserWindow::messageText() const
{
    // Empty whenever the box is hidden, whatever text it last held.
    return m_lblMessage->isHidden() ? QString() : m_lblMessage->text();
}

QLabel* PictureChooserWindow::picture() const
{
    return m_picImage;
}

bool PictureChooserWindow::isDefaultPicture(const QString& path) const
{
    // Matches only full paths, ignoring case; a relative or differently spelt path to the same
    // file does not count.
    return path.compare(defaultLargePicture(), Qt::CaseInsensitive) == 0
        || path.compare(defaultSmallPicture(), Qt::CaseInsensitive) == 0;
}

void PictureChooserWindow::applyBackColour(const QColor& colour)
{
    m_backColour = colour;
    // The picture box takes the colour too, so any space around a smaller picture matches the
    // window.
    for (QWidget* w : { static_cast<QWidget*>(this), static_cast<QWidget*>(m_picImage) }) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, colour);
        w->setPalette(pal);
    }
    setAutoFillBackground(true);
    // Text on the window stays readable on any background.
    const QColor text = colour.lightnessF() < 0.5 ? Qt::white : Qt::black;
    for (QLabel* l : { m_captionCurrent, m_captionSelected, m_lblCurrentPath, m_lblSelectedPath }) {
        if (!l)
            continue;
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, text);
        l->setPalette(pal);
    }
}

void PictureChooserWindow::resizeEvent(QResizeEvent* event)
{
    // The base handler runs first so width() and height() below are the new size.
    QDialog::resizeEvent(event);
    layoutControls();
}

void PictureChooserWindow::layoutControls()
{
    const int gap = twipsToPixelsY(20);
    const int W = width();
    const int H = height();
    m_cmdColor->adjustSize();
    // The colour button sits in the top-right corner, and the path labels stop short of it.
    m_cmdColor->move(W - m_cmdColor->width() - gap, gap);

    const int buttonW = std::max({ m_cmdSearch->sizeHint().width(), m_cmdAutoSearch->sizeHint().width(),
                                   m_cmdApply->sizeHint().width(), m_cmdRemove->sizeHint().width() });
    const int buttonH = m_cmdApply->sizeHint().height();
    const int buttonLeft = W - buttonW - gap;
    int top = H - buttonH - gap;
    for (QPushButton* b : { m_cmdApply, m_cmdRemove, m_cmdSearch, m_cmdAutoSearch }) {
        b->setGeometry(buttonLeft, top, buttonW, buttonH);
        // Buttons stack upward from the bottom: with gap 2 and height 30 in a 400-high window,
        // Apply is at 368, Remove 336, Search 304 and Auto Search 272.
        top -= buttonH + gap;
    }

    const int margin = twipsToPixelsX(100);
    const int captionW = std::max(m_captionCurrent->sizeHint().width(), m_captionSelected->sizeHint().width());
    const int lineH = std::max(m_captionCurrent->sizeHint().height(), m_lblCurrentPath->sizeHint().height());
    const int pathLeft = margin + captionW + margin;
    // Never below 10 pixels, even when the colour button crowds the captions.
    const int pathW = std::max(10, m_cmdColor->x() - pathLeft - margin);
    m_captionCurrent->setGeometry(margin, margin, captionW, lineH);
    m_lblCurrentPath->setGeometry(pathLeft, margin, pathW, lineH);
    m_captionSelected->setGeometry(margin, margin + lineH + gap, captionW, lineH);
    m_lblSelectedPath->setGeometry(pathLeft, margin + lineH + gap, pathW, lineH);

    const int driveTop = margin + 2 * (lineH + gap);
    m_fraDrive->adjustSize();
    const int driveW
        = std::min(std::max(m_fraDrive->sizeHint().width(), twipsToPixelsX(3000)), buttonLeft - 2 * margin);
    m_fraDrive->setGeometry(margin, driveTop, std::max(10, driveW), m_fraDrive->sizeHint().height());

    placeMessage();

    // The picture is fitted again on every resize once something is selected.
    if (!Ostrel::SelectedPicture.isEmpty())
        showSelectedPicture();
}

// Shows SelectedPicture centred left of the buttons, below the path lines.
void PictureChooserWindow::showSelectedPicture()
{
    const int margin = twipsToPixelsX(100);
    // The picture area begins below the drive list while it is shown, else below the Selected Path
    // line.
    const int areaTop = m_fraDrive->isHidden() ? m_lblSelectedPath->geometry().bottom() + margin
                                               : m_fraDrive->geometry().bottom() + margin;
    const int areaW = std::max(10, m_cmdApply->x() - 2 * margin);
    const int areaH = std::max(10, height() - areaTop - margin);
    QString path = Ostrel::SelectedPicture; // a copy: a missing file must not clear the caller's path
    // The pixel area is handed over in twips, converted back from the layout.
    ShowPictureFile(m_picImage, path, int(pixelsToTwipsX(margin)), int(pixelsToTwipsY(areaTop)),
                    int(pixelsToTwipsX(areaW)), int(pixelsToTwipsY(areaH)) + 40, true);
    // Centred in the area.
    m_picImage->move(margin + (areaW - m_picImage->width()) / 2, areaTop + (areaH - m_picImage->height()) / 2);
    GetTipInfo();
}

void PictureChooserWindow::GetTipInfo()
{
    const QString path = Ostrel::SelectedPicture;
    // With nothing selected the tooltip and enabled state stay as they were.
    if (path.isEmpty())
        return;
    if (isDefaultPicture(path)) {
        m_picImage->setToolTip(QString());
        // Disabling the box for a default picture blocks both the editor and the wallpaper menu,
        // since a disabled widget gets no mouse releases.
        m_picImage->setEnabled(false);
    } else {
        m_picImage->setToolTip(QStringLiteral(" ") + path + tr(" CLICK TO EDIT "));
        m_picImage->setEnabled(true);
    }
}

void PictureChooserWindow::placeMessage()
{
    // The box is at least its usual size and as large as its text (wrapped when the window is narrower),
    // centred in the window.
    const int W = width();
    const int H = height();
    const QFontMetrics metrics(m_lblMessage->font());
    // Two average character widths plus the frame, on each side of the text.
    const int pad = 2 * metrics.averageCharWidth() + 2 * m_lblMessage->frameWidth();
    const int textWidth = metrics.horizontalAdvance(m_lblMessage->text()) + 2 * pad;
    // The box grows to fit its text but stays 20 pixels narrower than the window: a 500-pixel text
    // in a 300-wide window gives a 280-wide box, and wrapping switches on.
    const int width = std::min(std::max(twipsToPixelsX(1965) + 80, textWidth), std::max(10, W - 20));
    m_lblMessage->setWordWrap(textWidth > width);
    // heightForWidth is only used once word wrap is on, so wrap is set first.
    const int textHeight = m_lblMessage->wordWrap() ? m_lblMessage->heightForWidth(width) : metrics.height();
    const int height = std::max(twipsToPixelsY(705), textHeight + 2 * pad);
    // Centred; in a window smaller than the box the offsets go negative.
    m_lblMessage->setGeometry((W - width) / 2, (H - height) / 2, width, height);
}

void PictureChooserWindow::showMessage(const QString& text)
{
    m_lblMessage->setText(text);
    placeMessage();
    m_lblMessage->show();
    m_lblMessage->raise();
    // repaint paints now, because autoSearch goes straight into a blocking search that would delay
    // an update() until it finished.
    m_lblMessage->repaint();
}

void PictureChooserWindow::hideMessage()
{
    m_lblMessage->hide();
}

void PictureChooserWindow::search()
{
    hideMessage();
    const QString current = m_lblCurrentPath->text();
    // The file dialog opens at the current file when it exists, else in the program folder.
    const QString start = namesFile(current) ? current : programFolder();
    QString chosen = chooseFile ? chooseFile(this, start, QString::fromLatin1(PictureFilter)) : QString();
    if (chosen.isEmpty())
        return; // cancelled: nothing changes
    if (chosen.contains(QLatin1Char('*')))
        chosen.clear();
    m_lblSelectedPath->setText(chosen);
    // A file that is not a picture is shown as a path only, and SelectedPicture keeps its previous
    // value.
    if (isPictureName(chosen)) {
        Ostrel::SelectedPicture = chosen;
        showSelectedPicture();
    } else {
        m_picImage->hide();
    }
    m_cmdApply->setEnabled(true);
    m_cmdRemove->setEnabled(true);
}

void PictureChooserWindow::apply()
{
    if (!namesFile(m_lblSelectedPath->text()))
        m_lblSelectedPath->setText(defaultSmallPicture());
    Ostrel::SelectedPicture = m_lblSelectedPath->text();
    // Accepting ends exec in choosePicture, which then returns SelectedPicture.
    accept();
}

void PictureChooserWindow::remove()
{
    m_lblCurrentPath->clear();
    m_lblSelectedPath->clear();
    // An empty SelectedPicture is what tells the caller the picture was removed.
    Ostrel::SelectedPicture.clear();
    m_cmdApply->setEnabled(false);
    m_picImage->clear();
    accept();
}

void PictureChooserWindow::editPicture()
{
    // A disabled box means a default picture, which is never opened for editing.
    if (!m_picImage->isEnabled())
        return;
    const QString path = m_lblSelectedPath->text();
    if (!namesFile(path))
        return;
    const QStringList command = pictureEditorCommand(ShortPathName(path));
    // Whether the editor actually started is not checked.
    if (!command.isEmpty() && startProgram)
        startProgram(command);
}

void PictureChooserWindow::wallpaperMenu(const QPoint& globalPos)
{
    // Stored first because the wallpaper handler below reads SelectedPicture, not the label.
    Ostrel::SelectedPicture = m_lblSelectedPath->text();
    TextFormatMenu& menu = TextFormatMenu::shared();
    // The menu is shared; its editing mode is switched off only while it serves this window and
    // restored afterwards.
    menu.setEditing(false);
    // The wallpaper item acts for this picture only while the menu is up.
    const auto wallpaper = connect(&menu, &TextFormatMenu::wallpaperRequested, this, [this](QWidget* control) {
        // Requests made for any other control are ignored.
        if (control == m_picImage)
            SetWallpaper(Ostrel::SelectedPicture);
    });
    menu.setTarget(m_picImage);
    menu.exec(globalPos);
    // exec blocks until the menu closes, so disconnecting here keeps later wallpaper requests from
    // other windows from reaching this one.
    disconnect(wallpaper);
    menu.setEditing(true);
}

void PictureChooserWindow::chooseBackColour()
{
    const std::optional<QColor> colour = chooseColour ? chooseColour(m_backColour, this) : std::nullopt;
    if (!colour)
        return;
    applyBackColour(*colour);
    m_hasBackColour = true;
    // Saved as the number the constructor parses back at the next opening.
    writeSetting(QStringLiteral("FileBackColour"), QString::number(colourToLong(*colour)));
    if (!Ostrel::SelectedPicture.isEmpty())
        showSelectedPicture();
    GetTipInfo();
}

void PictureChooserWindow::autoSearch()
{
    // Auto Search takes two presses: the first only shows the start list, the second searches.
    if (m_fraDrive->isHidden()) {
        // First press: the start list, with the file system of the current path chosen.
        const QStringList roots = fileSystems ? fileSystems() : QStringList();
        m_drvDrive->clear();
        m_drvDrive->addItems(roots);
        const qsizetype at = roots.indexOf(rootHolding(roots, m_lblCurrentPath->text()));
        // When no root holds the current path, indexOf gives -1 and the list stays on its first
        // entry.
        if (at >= 0)
            m_drvDrive->setCurrentIndex(int(at));
        hideMessage();
        m_fraDrive->show();
        layoutControls();
        return;
    }

    Ostrel::FileFound = false;
    // Both flags are cleared so that only SearchFileSystems, when it runs, can set them.
    Ostrel::SearchCancelled = false;
    QStringList roots;
    for (int i = 0; i < m_drvDrive->count(); ++i)
        roots << m_drvDrive->itemText(i);
    // The chosen start root is moved to the front of the search order.
    roots = startRootFirst(roots, m_drvDrive->currentText());

    const QString current = m_lblCurrentPath->text();
    if (!current.trimmed().isEmpty()) {
        // Both separators are tried; with neither, cut is -1 and mid(0) takes the whole string, so
        // "C:\pics\sea.jpg" gives "sea.jpg".
        const qsizetype cut = std::max(current.lastIndexOf(QLatin1Char('/')), current.lastIndexOf(QLatin1Char('\\')));
        const QString name = current.mid(cut + 1);
        if (!name.trimmed().isEmpty()) {
            showMessage(tr(" Searching ... Please wait "));
            QApplication::setOverrideCursor(Qt::WaitCursor);
            SearchFileSystems(roots, name);
            hideMessage();
            QApplication::restoreOverrideCursor();
            if (!Ostrel::FileFound) {
                if (!Ostrel::SearchCancelled)
                    showMessage(tr(" Sorry Picture Not Found "));
                return;
            }
        }
    }
    // Found, or nothing to search for: the path found (by the last search of this run, if any).
    Ostrel::SelectedPicture = Ostrel::FoundFilePath;
    m_lblCurrentPath->setText(Ostrel::FoundFilePath);
    m_lblSelectedPath->setText(Ostrel::FoundFilePath);
    // Hiding the list means the next press rebuilds it from fresh file systems.
    m_fraDrive->hide();
    m_cmdApply->setEnabled(true);
    layoutControls();
    if (Ostrel::SelectedPicture.isEmpty())
        m_picImage->hide();
}
