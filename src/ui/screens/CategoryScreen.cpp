// SPDX-License-Identifier: GPL-3.0-or-later
#include "CategoryScreen.h"

#include "AttachmentStrip.h"

#include "GridCursor.h"
#include "Look.h"
#include "WindowShapes.h"

#include "CellDelegates.h"
#include "FieldBinding.h"
#include "FieldEditors.h"
#include "Globals.h"
#include "Prompt.h"
#include "RecordCursor.h"
#include "RecordNavigator.h"
#include "RecordScreens.h"
#include "RecordSetModel.h"
#include "ScreenPictures.h"
#include "ServiceSeeding.h"
#include "Units.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScopedValueRollback>
#include <QTableView>
#include <QToolButton>

namespace {

// Values given to colourFromLong. Fields start in TextFieldColour, or in WhiteColour when their
// definition says white. A nameHighlight field turns HighlightColour on focus-in and WhiteColour
// on focus-out, whatever colour it started with.
constexpr qint64 TextFieldColour = 0x00C0FFFF;
constexpr qint64 HighlightColour = 0x0000FFFF;
constexpr qint64 WhiteColour = 0x00FFFFFF;
// Passed with the field name "Emerg" to the model's row colour rule in buildGrid.
constexpr qint64 RowAlertColour = 255; // red

} // namespace

// Builds every widget but reads no data; load() opens the table, starts the cursor and runs the
// first layout. The model must exist before the cursor. The binding must exist before the cursor
// gets the pending-edits hook that calls it.
CategoryScreen::CategoryScreen(const ScreenDefinition& definition, QWidget* parent)
    : QWidget(parent)
    , m_def(definition)
{
    setObjectName(m_def.form);
    setWindowTitle(screenText(m_def.caption));
    setAccessibleName(screenText(m_def.caption));
    if (m_def.background)
        Look::setBackground(this, colourFromLong(*m_def.background));
    m_model = new RecordSetModel(this);
    m_cursor = new RecordCursor(m_model, this);
    m_cursor->setNoRecordIsNewLine(true);
    m_binding = new FieldBinding(this);
    connect(m_binding, &FieldBinding::edited, this, &CategoryScreen::onFieldEdited);
    // The cursor calls this hook to learn which edited fields differ from the stored values it
    // passes in, so saving through the cursor always sees what the binding holds.
    m_cursor->setPendingEdits([this](const RecordCursor::ValueOf& stored) { return m_binding->changes(stored); });
    // A new current record re-enables the controls by record count, and new values refill the
    // editors under the loading guard.
    connect(m_cursor, &RecordCursor::currentChanged, this, &CategoryScreen::showRecordState);
    connect(m_cursor, &RecordCursor::valuesChanged, this, &CategoryScreen::showFields);
    m_fieldsPanel = new QWidget(this);
    m_fieldsPanel->setObjectName(QStringLiteral("fraFields"));
    buildFields();
    // Under the fields, and after them in the Tab order.
    m_attachments = new AttachmentStrip(this);
    // Connected after showRecordState, so on each record change the controls are updated before
    // the strip is pointed at the new table and id.
    connect(m_cursor, &RecordCursor::currentChanged, this,
            [this] { m_attachments->setRecord(m_def.table, m_cursor->id()); });
    buildGrid();
    buildButtons();
    resize(900, 640);
    ROUND_FORM(this, 12, 1, 1);
}

CategoryScreen::~CategoryScreen()
{
    // Closing normally saves; a screen destroyed without closing still keeps what was typed.
    if (m_loaded && !m_closed) {
        // Disconnecting before the save keeps the save's signals from reaching slots that would
        // touch child widgets while the screen is being destroyed.
        m_cursor->disconnect(this); // nothing is shown any more
        savePending();
    }
}

// ---------------------------------------------------------------------------------------------------------
// Building

void CategoryScreen::buildFields()
{
    // f.def points into m_def.fields, so these pointers stay valid only while m_def's field list
    // is left unchanged.
    for (const FieldDefinition& def : m_def.fields) {
        BoundField f;
        f.def = &def;
        f.label = new QLabel(screenText(def.label), m_fieldsPanel);
        // The label's name swaps the control's first three characters for "lbl": a control named
        // "txtName" gives "lblName".
        f.label->setObjectName(QStringLiteral("lbl") + def.control.mid(3));
        f.label->setFont(screenFont(9, true));
        f.label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Each of the four kinds must set f.editor, because every line after the switch uses it
        // directly.
        switch (def.kind) {
        case FieldKind::Text:
            f.line = new FieldLineEdit(def.maxLength, m_fieldsPanel);
            f.editor = f.line;
            break;
        case FieldKind::MultiLine:
            f.multi = new FieldTextEdit(def.maxLength, m_fieldsPanel);
            f.editor = f.multi;
            break;
        case FieldKind::Date:
            f.date = new DateField(m_fieldsPanel);
            f.editor = f.date;
            break;
        case FieldKind::ServiceList: {
            f.combo = new QComboBox(m_fieldsPanel);
            f.combo->setEditable(true);
            // The combo's editing line is a FieldLineEdit, so the field's length limit applies to
            // typed text; both f.line and f.combo are set.
            f.line = new FieldLineEdit(def.maxLength, f.combo);
            f.combo->setLineEdit(f.line);
            f.combo->setCompleter(nullptr); // any text is taken as typed, nothing completed
            f.combo->setInsertPolicy(QComboBox::NoInsert);
            f.combo->setDuplicatesEnabled(true); // Enter keeps the text as typed, not a listed spelling
            f.combo->setMaxVisibleItems(20);
            f.editor = f.combo;
            f.line->setAccessibleName(screenText(def.label));
            break;
        }
        }
        // The kind is chosen by elimination. A ServiceList field also has f.line, so combo is
        // tested before the fallback to Line, which only Text fields reach.
        m_binding->bind(def.field,
                        f.multi ? BoundKind::Multi
                            : f.date ? BoundKind::Date
                            : f.combo ? BoundKind::Combo
                                      : BoundKind::Line,
                        f.editor, screenText(def.label));
        f.editor->setObjectName(def.control);
        f.editor->setFont(screenFont(9, true));
        f.editor->setAccessibleName(screenText(def.label));
        f.label->setBuddy(f.editor);
        setFieldBackground(f, colourFromLong(def.white ? WhiteColour : TextFieldColour));
        if (def.nameHighlight)
            (f.line ? static_cast<QWidget*>(f.line) : f.editor)->installEventFilter(this);
        m_fields << f;
    }
}

void CategoryScreen::buildGrid()
{
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grdData"));
    m_grid->setAccessibleName(tr("%1 records").arg(screenText(m_def.caption)));
    m_grid->setModel(m_model);
    // The delegate saves pending field edits before it opens any cell editor, so values typed into
    // the fields are not lost when a cell is edited.
    m_grid->setItemDelegate(new CategoryCellDelegate(m_def, m_model, [this] { return savePending(); }, this));
    setUpRecordGrid(m_grid, QAbstractItemView::SelectRows, colourFromLong(m_def.gridBackColour));
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_grid->setCornerButtonEnabled(false);
    if (auto* corner = m_grid->findChild<QAbstractButton*>())
        corner->setAccessibleName(tr("Record selectors"));
    QHeaderView* selectors = m_grid->verticalHeader();
    Look::setBackground(selectors, colourFromLong(m_def.gridBackColour));
    Look::setFieldBackground(selectors, colourFromLong(m_def.gridBackColour));
    m_model->setAddRowShown(true);
    m_model->setRowColourRule(QStringLiteral("Emerg"), colourFromLong(RowAlertColour));
    // Watched so that eventFilter can turn the Delete key into deleteRecord.
    m_grid->installEventFilter(this);
    linkGridToCursor(m_grid, m_cursor);
    // Runs after each requery, when the columns may be new. ID and IDNUM, in any case, are hidden,
    // and a header defined for the screen wins. Otherwise a column is renamed only when its
    // field's label translates to something different: label "Name" shown as "Nom" gives "NOM". A
    // column whose label is not translated keeps its field name.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        for (int c = 0; c < m_model->columnCount(); ++c) {
            const QString name = m_model->fieldName(c);
            const bool hidden = name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0
                || name.compare(QLatin1String("IDNUM"), Qt::CaseInsensitive) == 0;
            m_grid->setColumnHidden(c, hidden);
            if (m_def.headers.contains(name))
                m_model->setHeaderCaption(c, screenText(m_def.headers.value(name)));
            else if (const FieldDefinition* def = m_def.fieldDefinition(name);
                     def && screenText(def->label) != def->label)
                // The grid names its columns by their fields; in another language, by the field's own label.
                m_model->setHeaderCaption(c, screenText(def->label).toUpper());
        }
        // Widths are set after hiding because sizeColumns skips hidden columns.
        sizeColumns();
    });

    m_nav = new RecordNavigator(tr("<Previous - Next>"), this);
    m_nav->setObjectName(QStringLiteral("dtaData"));
    linkNavigatorToCursor(m_nav, m_cursor);
}

void CategoryScreen::buildButtons()
{
    const QSize buttonSize(twipsToPixelsX(675), twipsToPixelsY(750));
    // The icon leaves 10 pixels of the button's shorter side uncovered.
    const int iconSide = qMin(buttonSize.width(), buttonSize.height()) - 10;
    auto make = [&](const QString& name, const QString& tip, const QPixmap& picture) {
        return pictureButton(this, name, tip, picture, 675, 10);
    };
    m_cmdDelete = make(QStringLiteral("cmdDelete"), tr(" Deletes this record "),
                       ScreenPictures::deleteRecord(iconSide));
    m_cmdUpdate = make(QStringLiteral("cmdUpdate"), tr(" Updates and Saves this Record "),
                       ScreenPictures::updateRecord(iconSide));
    m_cmdNew = make(QStringLiteral("cmdNew"), tr(" Creates a new blank record "),
                    ScreenPictures::newRecord(iconSide));
    connect(m_cmdDelete, &QToolButton::clicked, this, &CategoryScreen::deleteRecord);
    connect(m_cmdUpdate, &QToolButton::clicked, this, &CategoryScreen::updateRecord);
    connect(m_cmdNew, &QToolButton::clicked, this, &CategoryScreen::addNewRecord);
    // Without Import, m_cmdImport stays null; the tab-order check below and layoutScreen's button
    // loop both skip it.
    if (m_def.hasImport) {
        m_cmdImport = make(QStringLiteral("cmdImport"), tr(" Import the entire list of preset Services "),
                           ScreenPictures::importServices(iconSide));
        connect(m_cmdImport, &QToolButton::clicked, this, &CategoryScreen::importServices);
    }
    // The buttons stand right-aligned in a row: Tab takes them from left to right.
    if (m_cmdImport)
        setTabOrder(m_cmdImport, m_cmdDelete);
    setTabOrder(m_cmdDelete, m_cmdUpdate);
    setTabOrder(m_cmdUpdate, m_cmdNew);

    // This fixed size is the designed one; layoutScreen replaces it to fit the info text.
    m_panInfo = new QFrame(this);
    m_panInfo->setObjectName(QStringLiteral("panInfo"));
    m_panInfo->setFrameShape(QFrame::Panel);
    m_panInfo->setFrameShadow(QFrame::Sunken);
    m_panInfo->setFixedSize(twipsToPixelsX(5580), twipsToPixelsY(825));
    auto* infoLayout = new QHBoxLayout(m_panInfo);
    infoLayout->setContentsMargins(4, 2, 4, 2);
    infoLayout->setSpacing(6);
    m_image2 = new QLabel(m_panInfo);
    m_image2->setObjectName(QStringLiteral("Image2"));
    // The picture is kept at least 6 pixels shorter than the panel's height.
    const int pictureSide = qMin(twipsToPixelsX(720), m_panInfo->height() - 6);
    m_image2->setPixmap(ScreenPictures::info(pictureSide));
    m_image2->setFixedSize(pictureSide, pictureSide);
    // Only in this case is the picture filtered, so a mouse release on it opens the info window;
    // otherwise clicking it does nothing.
    if (m_def.infoOpensWindow) {
        m_image2->setToolTip(tr("Info notes"));
        m_image2->setAccessibleName(tr("Info notes"));
        m_image2->setCursor(Qt::PointingHandCursor);
        m_image2->installEventFilter(this);
    } else {
        m_image2->setAccessibleName(tr("Information"));
    }
    m_lblInfo = new QLabel(screenText(m_def.infoText), m_panInfo);
    m_lblInfo->setObjectName(QStringLiteral("lblInfo"));
    m_lblInfo->setWordWrap(true);
    m_lblInfo->setFont(screenFont(9, false));
    m_lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    infoLayout->addWidget(m_image2, 0, Qt::AlignVCenter);
    infoLayout->addWidget(m_lblInfo, 1);
}

// ---------------------------------------------------------------------------------------------------------
// Loading

bool CategoryScreen::load()
{
    QString error;
    // The key query is tried here too, so that a table the engine cannot read stops the opening.
    const bool ok = m_model->open(Ostrel::DataPath, &error) && m_model->setTable(m_def.table, m_def.orderBy, &error)
        && m_model->requery(&error);
    if (!ok) {
        tell(tr("The records database could not be read, so the %1 screen cannot be opened.\n\n%2\n\n%3")
                 .arg(screenText(m_def.caption), QDir::toNativeSeparators(Ostrel::DataPath), error),
             PromptIcon::Critical);
        return false;
    }
    // Each field stops at the smaller of its own size and the table's.
    m_binding->attach([this](const QString& name) { return m_model->fieldIndex(name); },
                      [this](int column) { return m_model->fieldSize(column); }, Ostrel::DateDisplayFormat,
                      Ostrel::ShortDateFormat);
    // Index i pairs m_fields with the binding's list, because buildFields bound each field as it
    // appended it. showRecordState only toggles fields whose column here is not negative.
    for (int i = 0; i < m_fields.size(); ++i)
        m_fields[i].column = m_binding->fields()[i].column;
    // Set before the cursor starts, so from here on closing or destroying the screen saves pending
    // edits.
    m_loaded = true;
    m_cursor->setActive(true);
    m_cursor->start(m_def.openOnLast ? RecordCursor::Start::Last : RecordCursor::Start::First);
    if (m_def.fillServiceList)
        fillList();
    // Laid out only now, because column widths and header captions depend on the opened table.
    layoutScreen();
    return true;
}

void CategoryScreen::loadRecords()
{
    m_cursor->requery(m_def.openOnLast ? RecordCursor::Start::Last : RecordCursor::Start::First);
}

void CategoryScreen::fillList()
{
    for (BoundField& f : m_fields) {
        if (!f.combo)
            continue;
        // The guard holds the loading flag while clear and addItems change the combo's text, so
        // those changes are not taken as typing.
        QScopedValueRollback guard(m_loadingFields, true);
        f.combo->clear();
        f.combo->addItems(distinctServices(Ostrel::DataPath));
    }
    // Clearing the combo also clears its text, so the current record's values are shown again.
    showFields();
}

// ---------------------------------------------------------------------------------------------------------
// The current record

int CategoryScreen::currentRow() const
{
    return m_cursor->row();
}

bool CategoryScreen::showRecordId(qint64 id)
{
    return m_cursor->showRecordId(id);
}

void CategoryScreen::moveFirst()
{
    m_cursor->moveFirst();
}

void CategoryScreen::movePrevious()
{
    m_cursor->movePrevious();
}

void CategoryScreen::moveNext()
{
    m_cursor->moveNext();
}

void CategoryScreen::moveLast()
{
    m_cursor->moveLast();
}

// ---------------------------------------------------------------------------------------------------------
// Fields

void CategoryScreen::setFieldBackground(BoundField& f, const QColor& colour)
{
    // A combo's colour goes on both the combo and its line edit. For a Text field both are the
    // same widget, and a null line is skipped.
    for (QWidget* w : { f.editor, static_cast<QWidget*>(f.line) })
        if (w)
            ::setFieldBackground(w, colour);
}

void CategoryScreen::showFields()
{
    // Filling the editors can raise edited signals; the flag keeps onFieldEdited from treating
    // them as typing.
    QScopedValueRollback guard(m_loadingFields, true);
    m_binding->show([this](int column) { return m_cursor->value(column); });
}

void CategoryScreen::showRecordState()
{
    // With no records, Update and Delete are disabled, as are the grid and any disabledWhenEmpty
    // fields whose column was found. New stays enabled so a first record can be added.
    const bool flag = m_model->recordCount() > 0;
    for (BoundField& f : m_fields)
        if (f.def->disabledWhenEmpty && f.column >= 0)
            f.editor->setEnabled(flag);
    if (m_def.gridDisabledWhenEmpty)
        m_grid->setEnabled(flag);
    m_cmdDelete->setEnabled(flag);
    m_cmdUpdate->setEnabled(flag);
}

void CategoryScreen::onFieldEdited()
{
    // Typing into a field with no record starts the record it belongs to, so nothing typed is lost.
    if (!m_loadingFields)
        m_cursor->editStarted();
}

bool CategoryScreen::savePending(QString* failure)
{
    return m_cursor->savePending(failure);
}

// ---------------------------------------------------------------------------------------------------------
// Buttons

void CategoryScreen::addNewRecord()
{
    // When a record is added, focus goes to the first enabled editor in definition order, passing
    // over fields disabled for an empty table.
    if (!m_cursor->addRecord())
        return;
    for (BoundField& f : m_fields) {
        if (f.editor->isEnabled()) {
            f.editor->setFocus();
            break;
        }
    }
}

bool CategoryScreen::updateRecord()
{
    return savePending();
}

void CategoryScreen::deleteRecord()
{
    // The id and the attachment check are taken before deleting, while the record is still
    // current. The attachments are forgotten only when the delete went through.
    const qint64 id = m_cursor->id();
    const bool hadAttachments = AttachmentStrip::recordHasAttachments(m_def.table, id);
    if (m_cursor->deleteCurrent() && hadAttachments)
        AttachmentStrip::forgetRecord(m_def.table, id);
}

void CategoryScreen::importServices()
{
    // Typed edits are saved first; if they cannot be, nothing is imported.
    if (!savePending())
        return;
    const SeedResult result = seedServices(Ostrel::DataPath);
    if (!result.ok)
        tell(tr("The preset services could not be added to the services directory; nothing was "
                            "changed.\n\n%1\n\n%2")
                 .arg(QDir::toNativeSeparators(Ostrel::DataPath), result.error),
             PromptIcon::Critical);
    // The records are re-read whether or not seeding succeeded.
    loadRecords();
}

// ---------------------------------------------------------------------------------------------------------
// Closing and events

void CategoryScreen::closeEvent(QCloseEvent* event)
{
    // acceptScreenClose receives the loaded and closed flags and the save. When it returns false,
    // the rest is skipped and screenClosed is not emitted.
    if (!acceptScreenClose(event, m_loaded, m_closed, [this](QString* failure) { return savePending(failure); },
                           tr("The changes to this record could not be saved.")))
        return;
    // The shared selection is cleared only when this is the QuickReference screen and that is what
    // is currently selected.
    if (m_def.word == QLatin1String("QuickReference") && Ostrel::CurrentSelection == QLatin1String("QuickReference"))
        Ostrel::CurrentSelection.clear();
    emit screenClosed();
}

bool CategoryScreen::eventFilter(QObject* watched, QEvent* event)
{
    // The filter is installed on the picture only when it opens a window, and the release is
    // consumed.
    if (watched == m_image2 && event->type() == QEvent::MouseButtonRelease) {
        showInfoWindow();
        return true;
    }
    // Delete pressed on the grid itself deletes the current record and is consumed, so the view
    // does not also handle the key.
    if (watched == m_grid && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        deleteRecord();
        return true;
    }
    // Focus changes on a nameHighlight field swap its colour. The event is still passed on, so the
    // editor keeps its own focus handling.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        for (BoundField& f : m_fields) {
            if (!f.def->nameHighlight || (watched != f.editor && watched != f.line))
                continue;
            setFieldBackground(f, colourFromLong(event->type() == QEvent::FocusIn ? HighlightColour : WhiteColour));
        }
    }
    return QWidget::eventFilter(watched, event);
}
