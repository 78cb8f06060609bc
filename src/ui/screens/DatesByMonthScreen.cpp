// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatesByMonthScreen.h"

#include "AttachmentStrip.h"

#include "ContactImport.h"
#include "Database.h"
#include "DatesByMonth.h"
#include "DatesByMonthReport.h"
#include "FieldEditors.h"
#include "Globals.h"
#include "ImportSources.h"
#include "Look.h"
#include "Prompt.h"
#include "RecordNavigator.h"
#include "RecordScreens.h"
#include "ScreenPictures.h"
#include "Units.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QSqlQuery>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QToolButton>

namespace {

// Screen background colour, converted through colourFromLong in the constructor.
constexpr qint64 ScreenColour = 0x00FBD7FF;
// Colour handed to buildGrid for the grid's area without rows.
constexpr qint64 GridEmptyColour = 0x00E3DFE0;
// Height of the information panel along the bottom, in twips. The constructor sizes the panel from
// it and layoutScreen places it from it, so the grid, navigator and buttons all sit above this
// band.
constexpr int InfoHeight = 825; // twips

// A small printer: the picture of the print button.
QPixmap printerPicture(int size)
{
    // The square starts transparent, so only the drawn printer shows on the button. Every
    // coordinate is a fraction of `size`: at size 40 the top sheet starts at (11.2, 4) and is 17.6
    // by 12 pixels.
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(QPen(QColor(70, 70, 70), s / 28.0));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(s * 0.28, s * 0.10, s * 0.44, s * 0.30));
    p.setBrush(QColor(150, 160, 180));
    p.drawRoundedRect(QRectF(s * 0.10, s * 0.36, s * 0.80, s * 0.34), s * 0.06, s * 0.06);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(s * 0.26, s * 0.60, s * 0.48, s * 0.30));
    p.setPen(QPen(QColor(120, 140, 190), s / 24.0));
    // Three lines on the output sheet, spaced 0.07 of the size apart: at 0.68, 0.75 and 0.82 of
    // the height.
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(s * 0.32, s * (0.68 + 0.07 * i)), QPointF(s * 0.68, s * (0.68 + 0.07 * i)));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 170, 0));
    p.drawEllipse(QPointF(s * 0.78, s * 0.46), s * 0.04, s * 0.04);
    return pm;
}

// Labels are right-aligned so their text ends next to the editor that layoutScreen places 100
// twips to their right.
QLabel* fieldLabel(QWidget* parent, const QString& text, const QString& name)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFont(screenFont(9, true));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

// Builds and binds the widgets only. No record is read until load. Each label is appended to
// m_labels just before its bind, so m_labels.last() is that field's label. The Date, Name,
// Occasion order is the order layoutScreen pairs labels with editors.
DatesByMonthScreen::DatesByMonthScreen(QWidget* parent)
    : GridScreen(parent)
{
    setObjectName(QStringLiteral("frmDatesByMonth"));
    setWindowTitle(tr("Dates by Month"));
    setAccessibleName(windowTitle());
    Look::setBackground(this, colourFromLong(ScreenColour));

    lblMonth = new QLabel(this);
    lblMonth->setObjectName(QStringLiteral("lblMonth"));
    lblMonth->setFont(screenFont(15.75, true));
    lblMonth->setAlignment(Qt::AlignCenter);
    Look::setTextColour(lblMonth, colourFromLong(0x00FF0000));

    m_labels << fieldLabel(this, tr("Date"), QStringLiteral("lblDate"));
    txtDate = new DateField(this);
    txtDate->setObjectName(QStringLiteral("txtDate"));
    txtDate->setFont(screenFont(9, true));
    setFieldBackground(txtDate, Qt::white);
    // Bound as IsoDate: the record keeps an ISO date, and the field shows and takes it in the
    // display pattern.
    bind(QStringLiteral("DATE"), BoundKind::IsoDate, txtDate, m_labels.last());

    m_labels << fieldLabel(this, tr("Name"), QStringLiteral("lblName"));
    // 50 is the editor's own limit. When attach runs, it lowers it to the table column's size if
    // that is smaller.
    txtName1 = new FieldLineEdit(50, this);
    txtName1->setObjectName(QStringLiteral("txtName1"));
    txtName1->setFont(screenFont(9, true));
    bind(QStringLiteral("NAME"), BoundKind::Line, txtName1, m_labels.last());
    addHighlight(txtName1);

    m_labels << fieldLabel(this, tr("Occasion"), QStringLiteral("lblOccasion"));
    cboEditOccasion1 = new QComboBox(this);
    cboEditOccasion1->setObjectName(QStringLiteral("cboEditOccasion1"));
    cboEditOccasion1->setEditable(true);
    // A FieldLineEdit is used as the combo's line edit so that attach finds it through lineEdit()
    // and limits the occasion text too (100 here, or the column size if smaller).
    cboEditOccasion1->setLineEdit(new FieldLineEdit(100, cboEditOccasion1));
    // Typed occasions are not added to the list. The list is only what fillLists reads.
    cboEditOccasion1->setInsertPolicy(QComboBox::NoInsert);
    cboEditOccasion1->setFont(screenFont(9, true));
    setFieldBackground(cboEditOccasion1, Qt::white);
    setFieldBackground(cboEditOccasion1->lineEdit(), Qt::white);
    // The completer shares the combo's own model, so it offers whatever fillLists last put in the
    // list, matching without regard to case.
    auto* completer = new QCompleter(cboEditOccasion1->model(), cboEditOccasion1);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::InlineCompletion);
    cboEditOccasion1->setCompleter(completer);
    bind(QStringLiteral("OCCASION"), BoundKind::Combo, cboEditOccasion1, m_labels.last());
    cboEditOccasion1->lineEdit()->setAccessibleName(tr("Occasion"));

    buildGrid(QStringLiteral("grdMonth"), colourFromLong(GridEmptyColour));
    m_grid->setAccessibleName(tr("Dates of the month"));
    navigator()->setObjectName(QStringLiteral("dtaMonth"));

    // Picture size for the five record buttons, derived from 750 twips in pixels less 12.
    const int side = twipsToPixelsY(750) - 12;
    cmdNew = pictureButton(this, QStringLiteral("cmdNew"), tr(" Creates a new blank record "),
                           ScreenPictures::newRecord(side));
    cmdDelete = pictureButton(this, QStringLiteral("cmdDelete"), tr(" Deletes this record "),
                              ScreenPictures::deleteRecord(side));
    cmdUpdate = pictureButton(this, QStringLiteral("cmdUpdate"), tr(" Updates and Saves this Record "),
                              ScreenPictures::updateRecord(side));
    cmdImport = pictureButton(this, QStringLiteral("cmdImport"),
                              tr(" Displays relevant information on this module "),
                              ScreenPictures::importServices(side));
    cmdPrint
        = pictureButton(this, QStringLiteral("cmdPrint"), tr(" Prints this Jotter "), printerPicture(side));
    connect(cmdNew, &QToolButton::clicked, this, &DatesByMonthScreen::addNewRecord);
    connect(cmdDelete, &QToolButton::clicked, this, &DatesByMonthScreen::deleteRecord);
    connect(cmdUpdate, &QToolButton::clicked, this, &DatesByMonthScreen::updateRecord);
    connect(cmdImport, &QToolButton::clicked, this, &DatesByMonthScreen::importDates);
    connect(cmdPrint, &QToolButton::clicked, this, &DatesByMonthScreen::printRecords);

    // Square month buttons, 525 twips on each side, showing a triangle glyph at 12 points.
    auto arrow = [this](const QString& name, const QString& glyph, const QString& accessible) {
        auto* b = new QPushButton(glyph, this);
        b->setObjectName(name);
        b->setAccessibleName(accessible);
        b->setToolTip(accessible);
        b->setFixedSize(twipsToPixelsX(525), twipsToPixelsY(525));
        QFont f = b->font();
        f.setPointSize(12);
        b->setFont(f);
        return b;
    };
    cmdDeduct = arrow(QStringLiteral("cmdDeduct"), QStringLiteral("\u25C0"), tr("Previous month"));
    cmdAdd = arrow(QStringLiteral("cmdAdd"), QStringLiteral("\u25B6"), tr("Next month"));
    // Alt+Left and Alt+Right step the month the same way the arrow buttons do.
    cmdDeduct->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    cmdAdd->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    // One row: the month arrows in the middle, the record buttons right-aligned with New rightmost. Tab takes
    // them from left to right.
    setTabOrder(cmdDeduct, cmdAdd);
    setTabOrder(cmdAdd, cmdPrint);
    setTabOrder(cmdPrint, cmdImport);
    setTabOrder(cmdImport, cmdUpdate);
    setTabOrder(cmdUpdate, cmdDelete);
    setTabOrder(cmdDelete, cmdNew);
    connect(cmdDeduct, &QPushButton::clicked, this, &DatesByMonthScreen::previousMonth);
    connect(cmdAdd, &QPushButton::clicked, this, &DatesByMonthScreen::nextMonth);

    // The panel's text is fixed here. Its height is InfoHeight less 10 pixels.
    buildInfoPanel(
        tr("Enter any date and occasion here that you would like printed in your book. You can also import "
                       "dates from Calvaro or your contacts folder if they are installed and in use on your system. This "
                       "section will allow you to view on a monthly basis all of the birthdays etc for each month."),
        twipsToPixelsY(InfoHeight) - 10);

    // These columns of the DATES table are kept out of the grid.
    hideFieldsInGrid({ QStringLiteral("ID"), QStringLiteral("MONTH"), QStringLiteral("IDNUM") });
    buildAttachments(tr("Dates"));
    resize(1000, 700);
}

bool DatesByMonthScreen::load(const QDate& today)
{
    // Fails without a message of its own when openModel cannot open the records.
    if (!openModel(tr("Dates by Month")))
        return false;
    // Starting month derived from `today`. It is also the value bound into MonthWhere just below.
    m_month = DatesByMonth::firstMonth(today);
    QString error;
    if (!m_model->setQuery(QStringLiteral("DATES"), DatesByMonth::MonthWhere, { m_month }, DatesByMonth::MonthOrder,
                           &error, false)) {
        tell(tr("The dates could not be read.\n\n%1").arg(error), PromptIcon::Critical);
        return false;
    }
    m_model->setNewRecordLine(true);
    // The DATE column is shown in the display pattern. setGridDateColumn receives its index, which
    // is -1 when the table lacks the field.
    m_model->setDateColumn(QStringLiteral("DATE"), Ostrel::DateDisplayFormat);
    setGridDateColumn(m_model->fieldIndex(QStringLiteral("DATE")));
    attachFields();
    // Comes before showMonth because loadMonth reads nothing while m_loaded is false.
    setLoaded();
    // Shown only when at least one import source is installed.
    cmdImport->setVisible(Ostrel::CalvaroInstalled || Ostrel::OutlookInstalled);
    // The button follows the sources when Setup changes them while the screen is open.
    connect(ImportSourcesNotifier::instance(), &ImportSourcesNotifier::changed, this,
            [this] { cmdImport->setVisible(Ostrel::CalvaroInstalled || Ostrel::OutlookInstalled); });
    // The month is read here, and layoutScreen reads it again since the screen is now loaded.
    showMonth();
    fillLists();
    layoutScreen();
    return true;
}

void DatesByMonthScreen::showMonth()
{
    // Pending messages run here, and a layout they bring reads the month itself: no second read inside.
    if (m_showingMonth)
        return;
    // Holds m_showingMonth true for the whole call and restores it on return, so a nested call
    // from the event processing below returns at once.
    QScopedValueRollback guard(m_showingMonth, true);
    lblMonth->setText(DatesByMonth::monthName(m_month));
    // Lets the new month name paint before the query runs. User input is left queued so no click
    // acts on a half-changed screen.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    loadMonth();
}

void DatesByMonthScreen::loadMonth()
{
    if (!m_loaded)
        return;
    // Pending edits are written first. If that fails, the set is not re-read, though m_month and
    // the label already show the new month.
    if (!savePending())
        return;
    // Only the bound month changes. The query, order and columns set in load stay.
    m_model->setWhere(DatesByMonth::MonthWhere, { m_month });
    // Example: with m_month 3, a record added on the new line defaults to the current year's 1
    // March, whatever year the shown records hold.
    requery();
    // A date typed on the grid's new line without its date would belong to no month and never show
    // again: it starts on the first of the month shown. Set once the set is read, so that the line's
    // old date is not taken for an edit.
    m_model->setNewRecordDefaults(
        { { QStringLiteral("DATE"), QDate(QDate::currentDate().year(), m_month, 1).toString(Qt::ISODate) } });
    m_grid->viewport()->update();
}

bool DatesByMonthScreen::showRecordId(qint64 id)
{
    // Only an id missing from the shown month needs a database lookup. A found row keeps the
    // current month.
    if (model() && model()->rowOfId(id) < 0) {
        // A separate read-only connection is used just to learn the record's month.
        DbConnection conn(Ostrel::DataPath, DbConnection::ReadOnly);
        QSqlQuery q(conn.db());
        q.prepare(QStringLiteral("SELECT MONTH([DATE]) FROM [Dates] WHERE [ID] = ?"));
        q.addBindValue(id);
        if (!q.exec() || !q.next())
            return false;
        // A NULL date yields 0 here, so such a record falls in no month and the call returns
        // false.
        const int month = q.value(0).toInt();
        if (month < 1 || month > 12)
            return false;
        m_month = month;
        // Re-reads the set for the record's month so GridScreen::showRecordId can find its row.
        showMonth();
    }
    return GridScreen::showRecordId(id);
}

void DatesByMonthScreen::nextMonth()
{
    m_month = DatesByMonth::nextMonth(m_month);
    showMonth();
}

void DatesByMonthScreen::previousMonth()
{
    m_month = DatesByMonth::previousMonth(m_month);
    showMonth();
}

void DatesByMonthScreen::addNewRecord()
{
    // The new date starts on the first of the month shown (the new line's default), so it stays in view;
    // the date field takes the focus for the real day.
    if (!addRecord())
        return;
    txtDate->setFocus();
    // Selecting the whole default date lets the first keystrokes replace it.
    txtDate->selectAll();
}

void DatesByMonthScreen::deleteRecord()
{
    // Deletion, and any question before it, is left to the grid screen.
    deleteGridRow();
}

bool DatesByMonthScreen::updateRecord()
{
    // Saving is all the Update button does. The result tells the caller whether the edits were
    // stored.
    return savePending();
}

void DatesByMonthScreen::importDates()
{
    // Edits are written before importing, so the imported rows are not read over unsaved changes.
    if (!savePending())
        return;
    ContactImport::runDateImport();
    // Re-reading shows any imported dates that fall in the month on screen.
    loadMonth();
}

void DatesByMonthScreen::printRecords()
{
    if (!savePending())
        return;
    // The printed list is read from the data file, so pending edits are saved first. The label
    // text goes along with the month number.
    DatesByMonth::printRecords(Ostrel::DataPath, m_month, lblMonth->text());
}

void DatesByMonthScreen::fillLists()
{
    QString error;
    // A failed read leaves `error` unused and the list empty.
    const QStringList list = DatesByMonth::occasionList(Ostrel::DataPath, &error);
    // m_loadingFields is held true while the combo is refilled and restored afterwards.
    QScopedValueRollback guard(m_loadingFields, true);
    // clear() empties the edit text as well, so the occasion on screen is kept and put back after
    // the refill.
    const QString shown = cboEditOccasion1->currentText();
    cboEditOccasion1->clear();
    cboEditOccasion1->addItems(list);
    cboEditOccasion1->setEditText(shown);
}

void DatesByMonthScreen::showRecordState()
{
    // Both the edit fields and the Delete and Update buttons depend only on whether the shown
    // month has any rows.
    const bool flag = m_model->recordCount() > 0;
    // The date and occasion fields go with the name: with no record there is nothing to type into.
    txtName1->setEnabled(flag);
    txtDate->setEnabled(flag);
    cboEditOccasion1->setEnabled(flag);
    cmdDelete->setEnabled(flag);
    cmdUpdate->setEnabled(flag);
}

void DatesByMonthScreen::sizeColumns()
{
    const int date = m_model->fieldIndex(QStringLiteral("DATE"));
    const int name = m_model->fieldIndex(QStringLiteral("NAME"));
    const int occasion = m_model->fieldIndex(QStringLiteral("OCCASION"));
    // Sizing is skipped when any of the three columns is missing from the set.
    if (date < 0 || name < 0 || occasion < 0)
        return;
    m_model->setHeaderCaption(date, tr("Date"));
    m_model->setHeaderCaption(name, tr("Name"));
    m_model->setHeaderCaption(occasion, tr("Occasion"));
    m_grid->setColumnWidth(date, twipsToPixelsX(1600));
    m_grid->setColumnWidth(name, twipsToPixelsX(3500));
    // The rest of the grid less 700 twips (the record selectors), inside the grid's frame.
    const int rest = m_grid->width() - 2 * m_grid->frameWidth() - twipsToPixelsX(1600) - twipsToPixelsX(3500)
        - twipsToPixelsX(700);
    // Example: a grid whose inside is 7000 twips wide gives Occasion 7000 - 1600 - 3500 - 700 =
    // 1200 twips. At 6500 the rest would be 700, so the 1000-twip floor applies.
    m_grid->setColumnWidth(occasion, qMax(twipsToPixelsX(1000), rest));
}

void DatesByMonthScreen::layoutScreen()
{
    // A minimized window has no usable size to lay out from.
    if (window()->isMinimized())
        return;
    const int W = width();
    const int H = height();
    const int P = twipsToPixelsY(InfoHeight);
    panInfo->setGeometry(0, H - P, W, P);

    const int newH = cmdNew->height();
    const int top = H - P - newH - twipsToPixelsY(20);
    // The buttons run right to left from New, 20 twips in from the right edge, with 20 twips
    // between each pair and their top 20 twips above the information panel.
    int left = W - cmdNew->width() - twipsToPixelsX(20);
    cmdNew->move(left, top);
    for (QToolButton* b : { cmdDelete, cmdUpdate, cmdImport, cmdPrint }) {
        left -= twipsToPixelsX(20) + b->width();
        b->move(left, top);
    }
    // The two arrows meet at the centre: Next starts at W/2 and Previous ends there.
    cmdAdd->move(W / 2, top);
    cmdDeduct->move(W / 2 - cmdDeduct->width(), top);

    // The month label, then the three fields, centred over the grid.
    const QFontMetrics fm(screenFont(9, true));
    // Rows are 315 twips tall, or taller when the 9-point bold font needs more than that less 6
    // pixels.
    const int rowH = qMax(twipsToPixelsY(315), fm.height() + 6);
    const int monthH = QFontMetrics(lblMonth->font()).height() + 6;
    lblMonth->setGeometry(0, twipsToPixelsY(60), W, monthH);
    const int labelW = twipsToPixelsX(1200);
    // The 6500-twip block of labels and editors is centred. At widths narrower than that it starts
    // at the left edge.
    const int fieldsLeft = qMax(0, (W - twipsToPixelsX(6500)) / 2);
    const QList<QWidget*> editors = { txtDate, txtName1, cboEditOccasion1 };
    const QList<int> widths = { 1800, 5000, 5000 };
    int y = twipsToPixelsY(60) + monthH + twipsToPixelsY(60);
    for (int i = 0; i < editors.size(); ++i) {
        // m_labels[i] is the label built for editors[i] in the constructor.
        m_labels[i]->setGeometry(fieldsLeft, y, labelW, rowH);
        editors[i]->setGeometry(fieldsLeft + labelW + twipsToPixelsX(100), y, twipsToPixelsX(widths[i]), rowH);
        y += rowH + twipsToPixelsY(40);
    }
    const int occasionBottom = cboEditOccasion1->geometry().bottom() + 1;

    const int navH = m_nav->sizeHint().height();
    // The navigator sits directly above the button row, on the same 20-twip gap.
    const int navTop = H - P - navH - newH - twipsToPixelsY(20);
    const int gridTop = occasionBottom + twipsToPixelsY(50);
    // The grid, strip and navigator share a centred band three quarters of the screen's width.
    const int gridW = int(0.75 * W);
    const int gridLeft = (W - gridW) / 2;
    // The attachments strip takes the top of the grid's room.
    const int room = qMax(0, navTop - gridTop - twipsToPixelsY(20));
    // Example: 300 pixels of room gives a 110-pixel strip and a 190-pixel grid. 160 pixels gives
    // 80 and 80.
    const int stripH = qMin(110, room / 2);
    m_attachments->setGeometry(gridLeft, gridTop, gridW, stripH);
    m_grid->setGeometry(gridLeft, gridTop + stripH, gridW, room - stripH);
    m_nav->setGeometry(gridLeft, navTop, gridW, navH);
    sizeColumns();
    // The month's records are read again at every layout.
    if (m_loaded)
        showMonth();
}

void DatesByMonthScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Every resize lays the screen out again, which also re-reads the month once loaded.
    layoutScreen();
}

void DatesByMonthScreen::closeEvent(QCloseEvent* event)
{
    // GridScreen decides whether the screen closes. Only an accepted close goes on to the
    // selection below.
    GridScreen::closeEvent(event);
    if (!event->isAccepted())
        return;
    // The shared selection is cleared only while it still names this screen.
    if (Ostrel::CurrentSelection == QLatin1String("DatesByMonth"))
        Ostrel::CurrentSelection.clear();
}

bool DatesByMonthScreen::eventFilter(QObject* watched, QEvent* event)
{
    // A click released on Image2 opens the information window and is consumed there.
    if (watched == Image2 && event->type() == QEvent::MouseButtonRelease) {
        showInfoWindow();
        return true;
    }
    return GridScreen::eventFilter(watched, event);
}
