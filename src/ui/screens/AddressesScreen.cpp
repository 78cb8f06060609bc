// SPDX-License-Identifier: GPL-3.0-or-later
#include "AddressesScreen.h"

#include "AttachmentStrip.h"

#include "ContactImport.h"
#include "FieldEditors.h"
#include "Globals.h"
#include "ImportSources.h"
#include "Look.h"
#include "Prompt.h"
#include "RecordNavigator.h"
#include "RecordScreens.h"
#include "ScreenPictures.h"
#include "Units.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTableView>
#include <QToolButton>

namespace {

// Runs the address book screen over the ADDRESS table. The constructor creates labelled editors
// bound to the table's columns, the grid, the attachments strip and a row of picture buttons, and
// load() opens the model, sorts it by name and shows every record. loadRecords switches the
// model's filter between all addresses and those whose PRINT column is non-zero, saving pending
// edits first, and m_showsAll remembers which filter is in force so showRecordId can widen it.
// layoutScreen places each widget by hand from twip measures and runs on every resize; it expects
// m_labels to hold the eight labels in the order they were created. TextFieldColour fills every
// text editor and GridEmptyColour the grid's empty area.
constexpr qint64 TextFieldColour = 0x00C0FFFF;
constexpr qint64 GridEmptyColour = 0x00C0E0FF;
constexpr int GridTop = 3030; // twips, where the grid was designed to start

// An open book with a tick: the picture of the listing switch.
QPixmap bookPicture(int size)
{
    // The picture is drawn on a transparent square so the button face shows round the book, and
    // every coordinate is a fraction of size, so it scales with the button: at size 60 both pages
    // meet at x 30, from y 18 down to y 50.4.
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(QPen(QColor(40, 60, 120), s / 28.0));
    p.setBrush(QColor(250, 250, 240));
    QPainterPath left, right;
    left.moveTo(s * 0.5, s * 0.30);
    left.quadTo(s * 0.30, s * 0.20, s * 0.08, s * 0.26);
    left.lineTo(s * 0.08, s * 0.80);
    left.quadTo(s * 0.30, s * 0.74, s * 0.5, s * 0.84);
    left.closeSubpath();
    right.moveTo(s * 0.5, s * 0.30);
    right.quadTo(s * 0.70, s * 0.20, s * 0.92, s * 0.26);
    right.lineTo(s * 0.92, s * 0.80);
    right.quadTo(s * 0.70, s * 0.74, s * 0.5, s * 0.84);
    right.closeSubpath();
    p.drawPath(left);
    p.drawPath(right);
    // The tick goes on last, over both pages, with a pen a ninth of the size wide and rounded
    // ends.
    p.setPen(QPen(QColor(0, 140, 0), s / 9.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(
        QPolygonF({ QPointF(s * 0.30, s * 0.50), QPointF(s * 0.45, s * 0.64), QPointF(s * 0.74, s * 0.36) }));
    return pm;
}

} // namespace

// The six addLine calls and the two addMulti calls must keep this order, because they fill
// m_labels with indices 0 to 5 for the lines, 6 for Address and 7 for Other, and layoutScreen
// reads the labels by those indices.
AddressesScreen::AddressesScreen(QWidget* parent)
    : GridScreen(parent)
{
    setObjectName(QStringLiteral("frmAddresses"));
    setWindowTitle(tr("Ostrel - Addresses"));
    setAccessibleName(windowTitle());
    Look::setBackground(this, colourFromLong(0x00C0E0FF));

    // The third argument goes to the editor as its limit, so Name is given 150 and the phone, fax
    // and email fields 50.
    txtName = addLine(tr("Name"), QStringLiteral("txtName"), 150);
    txtEmail = addLine(tr("Email"), QStringLiteral("txtEmail"), 50);
    txtHomePhone = addLine(tr("Home Phone"), QStringLiteral("txtHomePhone"), 50);
    txtWorkPhone = addLine(tr("Work Phone"), QStringLiteral("txtWorkPhone"), 50);
    txtCellPhone = addLine(tr("Cell Phone"), QStringLiteral("txtCellPhone"), 50);
    txtFax = addLine(tr("Fax"), QStringLiteral("txtFax"), 50);
    txtAddress = addMulti(tr("Address"), QStringLiteral("txtAddress"), 250);
    txtOther = addMulti(tr("Other"), QStringLiteral("txtOther"), 250);
    SSCheck1 = new QCheckBox(tr("Include in Book"), this);
    SSCheck1->setObjectName(QStringLiteral("SSCheck1"));
    SSCheck1->setFont(screenFont(9, true));
    SSCheck1->setToolTip(tr(" Un check if you do NOT want this record included in the book "));
    SSCheck1->setAccessibleName(tr("Include in Book"));
    // PRINT is bound as a Check field. showRecordState leaves Check fields out, so this box stays
    // enabled even when the listing is empty.
    bind(QStringLiteral("PRINT"), BoundKind::Check, SSCheck1);

    buildGrid(QStringLiteral("grdData"), colourFromLong(GridEmptyColour));
    m_grid->setAccessibleName(tr("Addresses"));
    m_grid->setWordWrap(true);
    navigator()->setObjectName(QStringLiteral("dtaData"));

    // The button pictures are 12 pixels smaller than 750 twips. Where 750 twips come to 50 pixels,
    // side is 38.
    const int side = twipsToPixelsY(750) - 12;
    cmdNew = pictureButton(this, QStringLiteral("cmdNew"), tr(" Creates a new blank record "),
                           ScreenPictures::newRecord(side), 795);
    cmdDelete = pictureButton(this, QStringLiteral("cmdDelete"), tr(" Deletes this record "),
                              ScreenPictures::deleteRecord(side), 795);
    cmdUpdate = pictureButton(this, QStringLiteral("cmdUpdate"), tr(" Updates and Saves this Record "),
                              ScreenPictures::updateRecord(side), 795);
    cmdInclude
        = pictureButton(this, QStringLiteral("cmdInclude"),
                        tr(" Refreshes the data with include in Book addresses "), bookPicture(side), 675);
    // The Include button shows its caption under the icon because showListingState writes the
    // listing's word there. The icon is shrunk by 14 pixels to leave room for that text.
    cmdInclude->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    cmdInclude->setIconSize(QSize(side - 14, side - 14));
    cmdInclude->setFont(screenFont(7, true));
    cmdImport = pictureButton(this, QStringLiteral("cmdImport"),
                              tr(" Displays relevant information on this module "),
                              ScreenPictures::importServices(side), 675);
    // The buttons stand right-aligned in a row, New rightmost: Tab takes them from left to right.
    setTabOrder(cmdImport, cmdInclude);
    setTabOrder(cmdInclude, cmdUpdate);
    setTabOrder(cmdUpdate, cmdDelete);
    setTabOrder(cmdDelete, cmdNew);
    connect(cmdNew, &QToolButton::clicked, this, &AddressesScreen::addNewRecord);
    connect(cmdUpdate, &QToolButton::clicked, this, &AddressesScreen::updateRecord);
    // Delete deletes the current record after the question, as the Delete key in the grid does.
    connect(cmdDelete, &QToolButton::clicked, this, &AddressesScreen::deleteGridRow);
    connect(cmdInclude, &QToolButton::clicked, this, &AddressesScreen::switchListing);
    connect(cmdImport, &QToolButton::clicked, this, &AddressesScreen::importContacts);

    // The info panel keeps a fixed size. The size passed to buildInfoPanel is capped at the panel
    // height less 6 pixels, so it can never be taller than the panel.
    const QSize infoSize(twipsToPixelsX(5580), twipsToPixelsY(825));
    buildInfoPanel(tr("Enter all of your names and addresses that you wish to be listed in the Book. If "
                                  "you have Calvaro installed then you can import the addresses direct."),
                   qMin(twipsToPixelsX(720), infoSize.height() - 6));
    panInfo->setFixedSize(infoSize);

    // ID, IDNUM and PRINT are hidden from the grid. PRINT is still edited through the check box.
    hideFieldsInGrid({ QStringLiteral("ID"), QStringLiteral("IDNUM"), QStringLiteral("PRINT") });
    buildAttachments(tr("Address"));
    resize(1000, 700);
}

// Creates a right-aligned label and a line editor, appends the label to m_labels, and binds the
// editor to a column picked by the editor's name. The label's name is "lbl" plus the name from its
// fourth character on, so txtHomePhone gives lblHomePhone. Any name other than the five tested
// here binds to FAX, so a new line field needs its own branch.
FieldLineEdit* AddressesScreen::addLine(const QString& label, const QString& name, int limit)
{
    auto* lbl = new QLabel(label, this);
    lbl->setObjectName(QStringLiteral("lbl") + name.mid(3));
    lbl->setFont(screenFont(9, true));
    lbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* edit = new FieldLineEdit(limit, this);
    edit->setObjectName(name);
    edit->setFont(screenFont(9, true));
    setFieldBackground(edit, colourFromLong(TextFieldColour));
    m_labels << lbl;
    bind(name == QLatin1String("txtName")            ? QStringLiteral("NAME")
             : name == QLatin1String("txtEmail")     ? QStringLiteral("EMAIL")
             : name == QLatin1String("txtHomePhone") ? QStringLiteral("HOMEPHONE")
             : name == QLatin1String("txtWorkPhone") ? QStringLiteral("WORKPHONE")
             : name == QLatin1String("txtCellPhone") ? QStringLiteral("CELLPHONE")
                                                     : QStringLiteral("FAX"),
         BoundKind::Line, edit, lbl);
    return edit;
}

// Works like addLine, but the label is top-aligned to sit beside the first line of a multi-line
// box. Any name other than txtAddress binds to OTHER.
FieldTextEdit* AddressesScreen::addMulti(const QString& label, const QString& name, int limit)
{
    auto* lbl = new QLabel(label, this);
    lbl->setObjectName(QStringLiteral("lbl") + name.mid(3));
    lbl->setFont(screenFont(9, true));
    lbl->setAlignment(Qt::AlignRight | Qt::AlignTop);
    auto* edit = new FieldTextEdit(limit, this);
    edit->setObjectName(name);
    edit->setFont(screenFont(9, true));
    // With this set, Tab moves the focus on to the next control instead of typing a tab character
    // into the address.
    edit->setTabChangesFocus(true);
    setFieldBackground(edit, colourFromLong(TextFieldColour));
    m_labels << lbl;
    bind(name == QLatin1String("txtAddress") ? QStringLiteral("ADDRESS") : QStringLiteral("OTHER"), BoundKind::Multi,
         edit, lbl);
    return edit;
}

// The rows are sorted case-insensitively by name, and then by ID so that equal names keep a stable
// order. A failed query is reported to the user and returns false before anything is bound.
bool AddressesScreen::load()
{
    if (!openModel(tr("Addresses")))
        return false;
    QString error;
    if (!m_model->setQuery(QStringLiteral("ADDRESS"), QString(), {}, QStringLiteral("[NAME] COLLATE NOCASE, [ID]"),
                           &error, false)) {
        tell(tr("The address book could not be read.\n\n%1").arg(error), PromptIcon::Critical);
        return false;
    }
    // Rows typed into the grid's new-record line start with PRINT at 1, the same as rows made by
    // cmdNew.
    m_model->setNewRecordLine(true, { { QStringLiteral("PRINT"), 1 } });
    attachFields();
    setLoaded();
    // The screen opens on the full listing. The import button shows only while at least one of the
    // two import sources is flagged.
    loadRecords(true);
    cmdImport->setVisible(Ostrel::CalvaroInstalled || Ostrel::OutlookInstalled);
    // The button follows the sources when Setup changes them while the screen is open.
    connect(ImportSourcesNotifier::instance(), &ImportSourcesNotifier::changed, this,
            [this] { cmdImport->setVisible(Ostrel::CalvaroInstalled || Ostrel::OutlookInstalled); });
    showRecordState();
    layoutScreen();
    return true;
}

// If the record is not among the loaded rows and only marked rows are listed, the full list is
// loaded first so the base class can find it. For example, an unmarked address asked for while the
// marked listing is shown has rowOfId -1 and triggers loadRecords(true). When all rows are already
// shown, no reload happens.
bool AddressesScreen::showRecordId(qint64 id)
{
    if (model() && model()->rowOfId(id) < 0 && !m_showsAll)
        loadRecords(true);
    return GridScreen::showRecordId(id);
}

// Pending edits are saved before the filter changes. If the save refuses, both the filter and
// m_showsAll stay as they were. An empty where clause lists every row; "[PRINT] <> 0" keeps only
// the marked rows.
void AddressesScreen::loadRecords(bool all)
{
    if (!savePending())
        return;
    m_showsAll = all;
    m_model->setWhere(all ? QString() : QStringLiteral("[PRINT] <> 0"), {});
    requery();
}

// With no records, every bound editor that has a model column is disabled, except the check box.
// The grid stays enabled so a first record can still be typed into its new-record line.
void AddressesScreen::showRecordState()
{
    const bool flag = m_model->recordCount() > 0;
    for (const FieldBinding::Field& f : m_binding->fields())
        if (f.kind != BoundKind::Check && f.column >= 0)
            f.editor->setEnabled(flag);
    m_grid->setEnabled(true); // the new-record line stays reachable
    cmdDelete->setEnabled(flag);
    cmdUpdate->setEnabled(flag);
}

// The PRINT column's index, mapped to 1, is passed as the initial value, so a new address starts
// marked. The Name field gets the focus only if addRecord succeeded.
void AddressesScreen::addNewRecord()
{
    // A new address is marked for the book.
    if (!addRecord({ { m_model->fieldIndex(QStringLiteral("PRINT")), 1 } }))
        return;
    txtName->setFocus();
}

// The result is whatever savePending reports.
bool AddressesScreen::updateRecord()
{
    return savePending();
}

// The caption names the listing shown. "Include" means only marked addresses are listed, so a
// click lists all of them and the caption becomes "Exclude"; any other caption switches to the
// marked listing.
void AddressesScreen::switchListing()
{
    if (cmdInclude->text() == tr("Include")) {
        showListingState(true);
        loadRecords(true);
    } else {
        showListingState(false);
        loadRecords(false);
    }
}

void AddressesScreen::showListingState(bool all)
{
    // The caption is the word of the listing shown ("Include": only the addresses in the Book); the tip says
    // it in full, and what a click does.
    cmdInclude->setText(all ? tr("Exclude") : tr("Include"));
    // The spaces around the tooltip text are trimmed off for the accessible description.
    const QString state = all ? tr(" Listing all addresses - click to list only the addresses included "
                                               "in the Book ")
                              : tr(" Listing only the addresses included in the Book - click to list all "
                                               "addresses ");
    cmdInclude->setToolTip(state);
    cmdInclude->setAccessibleDescription(state.trimmed());
}

// Pending edits are saved first, and a refused save cancels the import. The listing then switches
// to marked addresses only.
void AddressesScreen::importContacts()
{
    if (!savePending())
        return;
    ContactImport::runAddressImport();
    // The import ends on the marked addresses; the switch shows that listing's word.
    showListingState(false);
    loadRecords(false);
}

// Widths are given in twips and keyed by upper-cased field name, so a column name in any case
// matches. Columns with no entry, such as the hidden ID ones, keep their current width.
void AddressesScreen::sizeColumns()
{
    const QHash<QString, int> widths = { { QStringLiteral("NAME"), 3500 },      { QStringLiteral("EMAIL"), 3500 },
                                         { QStringLiteral("HOMEPHONE"), 2000 }, { QStringLiteral("WORKPHONE"), 2000 },
                                         { QStringLiteral("CELLPHONE"), 2000 }, { QStringLiteral("FAX"), 2000 },
                                         { QStringLiteral("OTHER"), 2000 },     { QStringLiteral("ADDRESS"), 4500 } };
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const QString name = m_model->fieldName(c).toUpper();
        if (widths.contains(name))
            m_grid->setColumnWidth(c, twipsToPixelsX(widths.value(name)));
    }
}

// Nothing is placed while the window is minimized, so the last geometry stays until the next
// resize. Each row is at least 315 twips high, or the font height plus 6 pixels if that is taller.
void AddressesScreen::layoutScreen()
{
    if (window()->isMinimized())
        return;
    const int W = width();
    const int H = height();
    const QFontMetrics fm(screenFont(9, true));
    const int rowH = qMax(twipsToPixelsY(315), fm.height() + 6);
    const int gap = twipsToPixelsY(30);
    const int labelLeft = twipsToPixelsX(100);
    // The labels keep their designed widths, wider only where a caption (in another language) needs it.
    int labelW = twipsToPixelsX(1300);
    for (int i = 0; i < 7; ++i)
        labelW = qMax(labelW, fm.horizontalAdvance(m_labels[i]->text()) + 4);
    const int otherLabelW = qMax(twipsToPixelsX(800), fm.horizontalAdvance(m_labels[7]->text()) + 4);
    const int fieldLeft = labelLeft + labelW + twipsToPixelsX(100);
    const int gridTop = twipsToPixelsY(GridTop);

    int y = twipsToPixelsY(90);
    const QList<QWidget*> lines = { txtName, txtEmail, txtHomePhone, txtWorkPhone, txtCellPhone, txtFax };
    const QList<int> widths = { 5200, 4200, 2600, 2600, 2600, 2600 };
    for (int i = 0; i < lines.size(); ++i) {
        m_labels[i]->setGeometry(labelLeft, y, labelW, rowH);
        lines[i]->setGeometry(fieldLeft, y, twipsToPixelsX(widths[i]), rowH);
        y += rowH + gap;
    }
    // The address box reaches down to 60 twips above the grid's top, but is never less than one
    // row high.
    const int addressH = qMax(rowH, gridTop - twipsToPixelsY(60) - y);
    m_labels[6]->setGeometry(labelLeft, y + 3, labelW, rowH);
    txtAddress->setGeometry(fieldLeft, y, twipsToPixelsX(5200), addressH);

    // Second column: Other, and the book mark under it.
    const int left2 = fieldLeft + twipsToPixelsX(5200) + twipsToPixelsX(300);
    const int otherLeft = left2 + qMax(twipsToPixelsX(900), otherLabelW + twipsToPixelsX(100));
    const int otherTop = twipsToPixelsY(90);
    m_labels[7]->setGeometry(left2, otherTop + 3, otherLabelW, rowH);
    const int otherW = qMax(twipsToPixelsX(1500), W - twipsToPixelsX(100) - otherLeft);
    const int otherH = y - gap - otherTop;
    txtOther->setGeometry(otherLeft, otherTop, otherW, otherH);
    SSCheck1->setGeometry(otherLeft, y, qMax(SSCheck1->sizeHint().width(), twipsToPixelsX(2000)), rowH);

    const int navH = m_nav->sizeHint().height();
    const int newH = cmdNew->height();
    // This is the height left between the grid top and the navigator plus the buttons. It is
    // clamped at 0 so that a small window gives empty widgets rather than negative heights. For
    // example, with H 700, navH 24, gridTop 202, newH 50 and 7 pixels of margin, roomH is 417, the
    // strip gets 110 pixels and the grid 307.
    const int roomH = qMax(0, H - navH - gridTop - newH - twipsToPixelsY(100));
    // The attachments strip takes the top of the grid's room.
    const int stripH = qMin(110, roomH / 2);
    m_attachments->setGeometry(0, gridTop, W, stripH);
    const int gridH = roomH - stripH;
    m_grid->setGeometry(0, gridTop + stripH, W, gridH);
    m_nav->setGeometry(0, gridTop + stripH + gridH, W, navH);

    // The buttons are placed right to left starting from cmdNew, each 20 twips left of the one
    // before. The result matches the Tab order set in the constructor.
    const int top = H - twipsToPixelsY(50) - newH;
    int left = W - twipsToPixelsX(29) - cmdNew->width();
    cmdNew->move(left, top);
    for (QToolButton* b : { cmdDelete, cmdUpdate, cmdInclude, cmdImport }) {
        left -= twipsToPixelsX(20) + b->width();
        b->move(left, top);
    }
    // The info panel is pinned to the bottom-left corner.
    panInfo->move(twipsToPixelsX(20), H - panInfo->height());
}

void AddressesScreen::resizeEvent(QResizeEvent* event)
{
    // The base handler runs first, then the whole screen is laid out again at the new size.
    QWidget::resizeEvent(event);
    layoutScreen();
}

// A mouse release over Image2 opens the info window and is consumed. Every other event goes to the
// base class.
bool AddressesScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image2 && event->type() == QEvent::MouseButtonRelease) {
        showInfoWindow();
        return true;
    }
    return GridScreen::eventFilter(watched, event);
}
