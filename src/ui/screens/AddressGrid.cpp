// SPDX-License-Identifier: GPL-3.0-or-later
#include "AddressGrid.h"

#include "AttachmentStrip.h"

#include "GridCursor.h"
#include "Look.h"
#include "WindowShapes.h"

#include "CellDelegates.h"
#include "Database.h"
#include "FieldBinding.h"
#include "FieldEditors.h"
#include "Globals.h"
#include "Prompt.h"
#include "RecordCursor.h"
#include "RecordNavigator.h"
#include "RecordScreens.h"
#include "ScreenPictures.h"
#include "Settings.h"
#include "Units.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>

// ---------------------------------------------------------------------------------------------------------
// GridScreen

GridScreen::GridScreen(QWidget* parent)
    : QWidget(parent)
{
    m_model = new FilteredRecordSet(this);
    m_cursor = new RecordCursor(m_model, this);
    m_binding = new FieldBinding(this);
    // The first edit on the new-record line adds the record, as on the category screens.
    connect(m_binding, &FieldBinding::edited, this, [this] {
        if (!m_loadingFields)
            m_cursor->editStarted();
    });
    // The cursor obtains the pending changes through this callback, handing over a way to read the
    // stored values.
    m_cursor->setPendingEdits([this](const RecordCursor::ValueOf& stored) { return m_binding->changes(stored); });
    connect(m_cursor, &RecordCursor::currentChanged, this, &GridScreen::showRecordState);
    connect(m_cursor, &RecordCursor::valuesChanged, this, &GridScreen::showFields);
    ROUND_FORM(this, 12, 1, 1);
}

GridScreen::~GridScreen()
{
    // Only a screen that was loaded and not already closed through closeEvent saves here; the
    // cursor is disconnected first so its signals no longer reach this half-destroyed screen.
    if (m_loaded && !m_closed) {
        m_cursor->disconnect(this); // nothing is shown any more
        savePending();
    }
}

bool GridScreen::openModel(const QString& caption)
{
    QString error;
    // On failure the user sees the data path and the error; a false return tells the caller not to
    // go on building the screen.
    if (!m_model->open(Ostrel::DataPath, &error)) {
        tell(tr("The records database could not be read, so the %1 screen cannot be opened.\n\n%2\n\n%3")
                 .arg(caption, QDir::toNativeSeparators(Ostrel::DataPath), error),
             PromptIcon::Critical);
        return false;
    }
    return true;
}

void GridScreen::buildGrid(const QString& gridName, const QColor& emptyArea)
{
    m_grid = new QTableView(this);
    m_grid->setObjectName(gridName);
    m_grid->setModel(m_model);
    // The delegate gets a callback to savePending, so edits made in the grid are written through
    // the same cursor as the bound fields.
    auto* delegate = new GridCellDelegate(m_model, [this] { return savePending(); }, this);
    delegate->setDateEditorName(QStringLiteral("txtDate1"));
    m_grid->setItemDelegate(delegate);
    setUpRecordGrid(m_grid, QAbstractItemView::SelectItems, emptyArea);
    // Lets eventFilter catch the Delete key before the view handles it.
    m_grid->installEventFilter(this);
    linkGridToCursor(m_grid, m_cursor);

    m_nav = new RecordNavigator(tr("<Previous - Next>"), this);
    linkNavigatorToCursor(m_nav, m_cursor);
}

int GridScreen::bind(const QString& field, BoundKind kind, QWidget* editor, QLabel* label)
{
    if (label) {
        // The label's text becomes the editor's accessible name and the binding's name for it;
        // without a label, the editor's existing accessible name is used.
        label->setBuddy(editor);
        editor->setAccessibleName(label->text());
    }
    return m_binding->bind(field, kind, editor, label ? label->text() : editor->accessibleName());
}

void GridScreen::attachFields()
{
    m_binding->attach([this](const QString& name) { return m_model->fieldIndex(name); },
                      [this](int column) { return m_model->fieldSize(column); }, Ostrel::DateDisplayFormat,
                      Ostrel::ShortDateFormat);
}

void GridScreen::setGridDateColumn(int column)
{
    static_cast<GridCellDelegate*>(m_grid->itemDelegate())->setDateColumn(column);
}

void GridScreen::addHighlight(QWidget* w)
{
    m_highlighted << w;
    w->installEventFilter(this);
    setFieldBackground(w, Qt::white);
}

int GridScreen::currentRow() const
{
    return m_cursor->row();
}

qint64 GridScreen::currentId() const
{
    return m_cursor->id();
}

void GridScreen::setLoaded()
{
    m_loaded = true;
    m_cursor->setActive(true);
}

void GridScreen::buildInfoPanel(const QString& text, int pictureSide)
{
    panInfo = new QFrame(this);
    panInfo->setObjectName(QStringLiteral("panInfo"));
    panInfo->setFrameShape(QFrame::Panel);
    panInfo->setFrameShadow(QFrame::Sunken);
    auto* infoLayout = new QHBoxLayout(panInfo);
    infoLayout->setContentsMargins(4, 2, 4, 2);
    Image2 = new QLabel(panInfo);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(ScreenPictures::info(pictureSide));
    Image2->setFixedSize(pictureSide, pictureSide);
    Image2->setToolTip(tr("Info notes"));
    Image2->setAccessibleName(tr("Info notes"));
    Image2->setCursor(Qt::PointingHandCursor);
    Image2->installEventFilter(this);
    lblInfo = new QLabel(text, panInfo);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    lblInfo->setFont(screenFont(9, false));
    infoLayout->addWidget(Image2, 0, Qt::AlignVCenter);
    infoLayout->addWidget(lblInfo, 1);
}

void GridScreen::hideFieldsInGrid(const QStringList& fields)
{
    // Runs after every model reset, i.e. each time the records are read anew; field names are
    // upper-cased before matching, so `fields` must be upper case, and the columns are sized
    // afterwards.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this, fields] {
        for (int c = 0; c < m_model->columnCount(); ++c)
            m_grid->setColumnHidden(c, fields.contains(m_model->fieldName(c).toUpper()));
        sizeColumns();
    });
}

void GridScreen::requery()
{
    m_cursor->requery();
}

void GridScreen::moveTo(int row)
{
    m_cursor->moveTo(row);
}

bool GridScreen::showRecordId(qint64 id)
{
    return m_cursor->showRecordId(id);
}

void GridScreen::moveFirst()
{
    m_cursor->moveFirst();
}

void GridScreen::movePrevious()
{
    m_cursor->movePrevious();
}

void GridScreen::moveNext()
{
    m_cursor->moveNext();
}

void GridScreen::moveLast()
{
    m_cursor->moveLast();
}

void GridScreen::showFields()
{
    // The rollback restores the flag's previous value when the function returns, so edits
    // signalled during the fill are ignored.
    QScopedValueRollback guard(m_loadingFields, true);
    m_binding->show([this](int column) { return m_cursor->value(column); });
}

bool GridScreen::savePending(QString* failure)
{
    return m_cursor->savePending(failure);
}

bool GridScreen::addRecord(const QHash<int, QVariant>& values)
{
    return m_cursor->addRecord(values);
}

void GridScreen::deleteGridRow()
{
    const qint64 id = m_cursor->id();
    // Checked before deleting, since the id no longer exists afterwards; the attachments are
    // forgotten only when the delete actually succeeded.
    const bool hadAttachments = m_attachments && AttachmentStrip::recordHasAttachments(m_attachmentTable, id);
    if (m_cursor->deleteCurrent() && hadAttachments)
        AttachmentStrip::forgetRecord(m_attachmentTable, id);
}

void GridScreen::buildAttachments(const QString& table)
{
    m_attachmentTable = table;
    m_attachments = new AttachmentStrip(this);
    // Each change of current record points the strip at the new record's id in `table`.
    connect(m_cursor, &RecordCursor::currentChanged, this,
            [this] { m_attachments->setRecord(m_attachmentTable, m_cursor->id()); });
    // The strip stands over the grid: Tab reaches it just before the grid.
    if (m_grid)
        m_attachments->placeInTabOrderBefore(m_grid);
}

bool GridScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        deleteGridRow();
        return true;
    }
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        && m_highlighted.contains(static_cast<QWidget*>(watched))) {
        // Focus in and focus out set the two background colours; the event is not consumed and
        // still reaches the widget.
        setFieldBackground(static_cast<QWidget*>(watched),
                           colourFromLong(event->type() == QEvent::FocusIn ? 0x0000FFFF : 0x00FFFFFF));
    }
    return QWidget::eventFilter(watched, event);
}

void GridScreen::closeEvent(QCloseEvent* event)
{
    // screenClosed is emitted only when acceptScreenClose accepts the close, with pending edits
    // saved through savePending.
    if (acceptScreenClose(event, m_loaded, m_closed, [this](QString* failure) { return savePending(failure); },
                          tr("The changes to this record could not be saved.")))
        emit screenClosed();
}
