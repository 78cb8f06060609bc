#include "AddressGrid.h"

#include "GridCursor.h"
#include "Look.h"
#include "WindowShapes.h"

#include "Database.h"
#include "FieldBinding.h"
#include "FieldEditors.h"
#include "Globals.h"
#include "Prompt.h"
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
#include <QStyledItemDelegate>
#include <QTableView>

namespace {

// Cells are edited with the limits of the edit fields; a date column takes a typed date.
class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(GridScreen* screen, FilteredRecordSet* model)
        : QStyledItemDelegate(screen)
        , m_screen(screen)
        , m_model(model)
    {
    }

    void setDateColumn(int column) { m_dateColumn = column; }
    void setDateEditorName(const QString& name) { m_dateEditorName = name; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        if (!m_screen->savePending())
            return nullptr;
        if (index.column() == m_dateColumn) {
            auto* date = new DateField(parent);
            date->setObjectName(m_dateEditorName);
            date->setAccessibleName(QStringLiteral("Date"));
            date->setPatterns(Ostrel::DateDisplayFormat, Ostrel::ShortDateFormat);
            date->setAutoFillBackground(true);
            // Yellow while it has the focus, white after.
            setFieldBackground(date, colourFromLong(0x0000FFFF));
            return date;
        }
        const int limit = m_model->fieldSize(index.column());
        auto* line = new FieldLineEdit(limit > 0 ? limit : 32767, parent);
        line->setAccessibleName(m_model->headerData(index.column(), Qt::Horizontal).toString());
        return line;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QString text = index.data(Qt::EditRole).toString();
        if (auto* date = qobject_cast<DateField*>(editor))
            date->setStoredText(isoDateShown(text, date->displayPattern()));
        else if (auto* line = qobject_cast<FieldLineEdit*>(editor))
            line->setStoredText(text);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* date = qobject_cast<DateField*>(editor)) {
            QString shown;
            if (!date->value(&shown)) {
                tellNotADate(date->text(), m_model->headerData(index.column(), Qt::Horizontal).toString(),
                             date->editPattern());
                return;
            }
            const QDate d = DateText::parse(shown, date->displayPattern(), date->displayPattern());
            const QString iso = d.isValid() ? d.toString(Qt::ISODate) : QString();
            if (iso != index.data(Qt::EditRole).toString())
                model->setData(index, iso.isEmpty() ? QVariant() : QVariant(iso));
        } else if (auto* line = qobject_cast<FieldLineEdit*>(editor)) {
            if (line->text() != index.data(Qt::EditRole).toString())
                model->setData(index, line->text());
        }
    }

private:
    GridScreen* m_screen;
    FilteredRecordSet* m_model;
    int m_dateColumn = -1;
    QString m_dateEditorName;
};

} // namespace

QFont screenFont(double points, bool bold)
{
    QFont f;
    f.setFamilies({ QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans") });
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// ---------------------------------------------------------------------------------------------------------
// GridScreen

GridScreen::GridScreen(QWidget* parent)
    : QWidget(parent)
{
    m_model = new FilteredRecordSet(this);
    m_binding = new FieldBinding(this);
    // The first edit on the new-record line adds the record, as on the category screens.
    connect(m_binding, &FieldBinding::edited, this, &GridScreen::onFieldEdited);
    ROUND_FORM(this, 12, 1, 1);
}

GridScreen::~GridScreen()
{
    if (m_loaded && !m_closed)
        savePending();
}

bool GridScreen::openModel(const QString& caption)
{
    QString error;
    if (!m_model->open(Ostrel::DataPath, &error)) {
        tell(QStringLiteral("The records database could not be read, so the %1 screen cannot be opened.\n\n%2\n\n%3")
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
    auto* delegate = new GridDelegate(this, m_model);
    delegate->setDateEditorName(QStringLiteral("txtDate1"));
    m_grid->setItemDelegate(delegate);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    m_grid->setWordWrap(false);
    m_grid->setTabKeyNavigation(false);
    QHeaderView* header = m_grid->horizontalHeader();
    header->setSectionsMovable(false);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setHighlightSections(false);
    QHeaderView* selectors = m_grid->verticalHeader();
    selectors->setSectionResizeMode(QHeaderView::Interactive);
    selectors->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    selectors->setFixedWidth(twipsToPixelsX(688));
    selectors->setHighlightSections(false);
    Look::setFieldBackground(m_grid, emptyArea);
    m_model->setCellBackground(Qt::white);
    m_grid->installEventFilter(this);

    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) { onCurrentChanged(current); });
    connect(m_model, &FilteredRecordSet::dataChanged, this, &GridScreen::onModelDataChanged);
    connect(m_model, &FilteredRecordSet::writeFailed, this,
            [this](const QString& error) { tellDbError(QStringLiteral("The change could not be saved."), error); });
    connect(m_model, &FilteredRecordSet::recordAppended, this, [this](int row) {
        // A record typed into the new-record line becomes the current one.
        if (m_switching)
            return;
        QScopedValueRollback guard(m_switching, true);
        const int column = gridCursorColumn(m_grid);
        m_grid->setCurrentIndex(m_model->index(row, column));
        m_currentId = m_model->idAt(row);
        m_newLine = false;
        m_model->setMarkedRow(row);
        showFields();
        showRecordState();
    });

    m_nav = new RecordNavigator(QStringLiteral("<Previous - Next>"), this);
    connect(m_nav, &RecordNavigator::moveFirst, this, &GridScreen::moveFirst);
    connect(m_nav, &RecordNavigator::movePrevious, this, &GridScreen::movePrevious);
    connect(m_nav, &RecordNavigator::moveNext, this, &GridScreen::moveNext);
    connect(m_nav, &RecordNavigator::moveLast, this, &GridScreen::moveLast);
}

int GridScreen::bind(const QString& field, BoundKind kind, QWidget* editor, QLabel* label)
{
    if (label) {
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
    static_cast<GridDelegate*>(m_grid->itemDelegate())->setDateColumn(column);
}

void GridScreen::addHighlight(QWidget* w)
{
    m_highlighted << w;
    w->installEventFilter(this);
    setFieldBackground(w, Qt::white);
}

int GridScreen::currentRow() const
{
    return m_model->rowOfId(m_currentId);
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
    Image2->setToolTip(QStringLiteral("Info notes"));
    Image2->setAccessibleName(QStringLiteral("Info notes"));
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
    connect(m_model, &QAbstractItemModel::modelReset, this, [this, fields] {
        for (int c = 0; c < m_model->columnCount(); ++c)
            m_grid->setColumnHidden(c, fields.contains(m_model->fieldName(c).toUpper()));
        sizeColumns();
    });
}

void GridScreen::setCurrentQuietly(int row)
{
    setGridCurrentQuietly(m_grid, m_model, row, m_switching);
}

void GridScreen::syncCurrent()
{
    const QModelIndex current = m_grid->currentIndex();
    m_currentId = current.isValid() ? m_model->idAt(current.row()) : -1;
    m_newLine = current.isValid() && m_model->isNewRecordLine(current.row());
    m_model->setMarkedRow(currentRow());
    showFields();
    showRecordState();
}

void GridScreen::requery()
{
    if (!savePending())
        return;
    QString error;
    {
        QScopedValueRollback guard(m_switching, true);
        if (!m_model->requery(&error))
            tellDbError(QStringLiteral("The records could not be read."), error);
        setCurrentQuietly(m_model->recordCount() == 0 ? -1 : 0);
    }
    syncCurrent();
}

void GridScreen::moveTo(int row)
{
    moveGridTo(m_grid, m_model, row);
}

bool GridScreen::showRecordId(qint64 id)
{
    const int row = m_model ? m_model->rowOfId(id) : -1;
    if (row < 0)
        return false;
    moveTo(row);
    return currentId() == id;
}

void GridScreen::moveFirst()
{
    moveTo(0);
}

void GridScreen::movePrevious()
{
    moveTo(qMax(0, currentRow() - 1));
}

void GridScreen::moveNext()
{
    moveTo(qMin(m_model->recordCount() - 1, currentRow() + 1));
}

void GridScreen::moveLast()
{
    moveTo(m_model->recordCount() - 1);
}

void GridScreen::onCurrentChanged(const QModelIndex& current)
{
    if (m_switching)
        return;
    const qint64 id = current.isValid() ? m_model->idAt(current.row()) : -1;
    if (id == m_currentId)
        return;
    if (!savePending()) {
        // The record that could not be saved stays current, with what was typed still in its fields.
        setCurrentQuietly(onNewRecordLine() ? m_model->recordCount() : currentRow());
        return;
    }
    m_currentId = id;
    m_newLine = current.isValid() && m_model->isNewRecordLine(current.row());
    m_model->setMarkedRow(currentRow());
    showFields();
    showRecordState();
}

void GridScreen::onModelDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    const int row = currentRow();
    if (m_loadingFields || row < topLeft.row() || row > bottomRight.row())
        return;
    showFields();
}

bool GridScreen::onNewRecordLine() const
{
    return m_currentId < 0 && m_newLine;
}

bool GridScreen::addFromNewLine(const QHash<int, QVariant>& values, QString* error)
{
    int row;
    {
        QScopedValueRollback guard(m_switching, true);
        row = m_model->appendRecord(values, error);
        if (row < 0)
            return false;
        setCurrentQuietly(row);
    }
    m_currentId = m_model->idAt(row);
    m_newLine = false;
    m_model->setMarkedRow(row);
    showRecordState();
    return true;
}

void GridScreen::onFieldEdited()
{
    if (m_loadingFields || !m_loaded || !onNewRecordLine())
        return;
    // What is being typed stays in the fields and is written with the record's next save.
    QString error;
    if (!addFromNewLine({}, &error))
        tellDbError(QStringLiteral("A new record could not be added."), error);
}

void GridScreen::showFields()
{
    QScopedValueRollback guard(m_loadingFields, true);
    const int row = currentRow();
    const bool newLine = onNewRecordLine();
    m_binding->show([this, row, newLine](int column) {
        return row >= 0 ? m_model->value(row, column) : newLine ? m_model->newRecordValue(column) : QVariant();
    });
}

bool GridScreen::savePending(QString* failure)
{
    const int row = currentRow();
    const bool newLine = row < 0 && onNewRecordLine();
    if ((row < 0 && !newLine) || !m_loaded)
        return true;
    const QHash<int, QVariant> changes = m_binding->changes([this, row, newLine](int column) {
        return newLine ? m_model->newRecordValue(column) : m_model->value(row, column);
    });
    if (changes.isEmpty())
        return true;
    QString error;
    bool ok;
    {
        QScopedValueRollback guard(m_loadingFields, true);
        // Typing on the new-record line that did not add its record yet (a text set from outside) adds it now.
        ok = newLine ? addFromNewLine(changes, &error) : m_model->writeValues(row, changes, &error);
    }
    if (!ok) {
        if (failure)
            *failure = error;
        else
            tellDbError(QStringLiteral("The changes to this record could not be saved; they are still in the fields."),
                        error);
        return false;
    }
    showFields();
    return true;
}

bool GridScreen::addRecord()
{
    if (!savePending())
        return false;
    QString error;
    if (!addFromNewLine({}, &error)) {
        tellDbError(QStringLiteral("A new record could not be added."), error);
        return false;
    }
    showFields();
    m_grid->scrollTo(m_grid->currentIndex());
    return true;
}

void GridScreen::deleteGridRow()
{
    const int count = m_model->recordCount();
    const PromptAnswer answer = ask(QStringLiteral("Do you want to Delete this Record ?"), PromptButtons::YesNo,
                                    PromptIcon::Critical, QStringLiteral("Question?"), PromptAnswer::No);
    const int row = currentRow();
    if (count == 0 || answer != PromptAnswer::Yes || row < 0)
        return;
    const qint64 deletedId = m_currentId;
    {
        QScopedValueRollback guard(m_switching, true);
        m_currentId = -1;
        QString error;
        if (!m_model->removeRecord(row, &error)) {
            m_currentId = deletedId;
            tellDbError(QStringLiteral("The record could not be deleted."), error);
            return;
        }
        const int n = m_model->recordCount();
        setCurrentQuietly(n == 0 ? -1 : qMin(row, n - 1));
    }
    syncCurrent();
}

void GridScreen::tellDbError(const QString& what, const QString& error)
{
    tell(what + QStringLiteral("\n\n") + error, PromptIcon::Critical);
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
        setFieldBackground(static_cast<QWidget*>(watched),
                           colourFromLong(event->type() == QEvent::FocusIn ? 0x0000FFFF : 0x00FFFFFF));
    }
    return QWidget::eventFilter(watched, event);
}

void GridScreen::closeEvent(QCloseEvent* event)
{
    if (m_loaded && !m_closed
        && !saveBeforeClosing([this](QString* failure) { return savePending(failure); },
                              QStringLiteral("The changes to this record could not be saved."))) {
        event->ignore();
        return;
    }
    m_closed = true;
    emit screenClosed();
    event->accept();
}
