#include "AddressGrid.h"

#include "GridCursor.h"
#include "WindowShapes.h"

#include "Database.h"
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

QString isoToShown(const QString& iso, const QString& pattern)
{
    if (iso.isEmpty())
        return QString();
    const QDate d = QDate::fromString(iso.left(10), Qt::ISODate);
    return d.isValid() ? DateText::format(d, pattern) : iso;
}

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
            date->setStoredText(isoToShown(text, date->displayPattern()));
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
// FilteredRecordSet

FilteredRecordSet::FilteredRecordSet(QObject* parent)
    : RecordTableModel(parent)
{
}

FilteredRecordSet::~FilteredRecordSet() = default;

QString FilteredRecordSet::selectText() const
{
    QString sql = QStringLiteral("SELECT * FROM %1").arg(bracketName(m_table));
    if (!m_where.isEmpty())
        sql += QStringLiteral(" WHERE ") + m_where;
    if (!m_order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + m_order;
    return sql;
}

bool FilteredRecordSet::setQuery(const QString& table, const QString& where, const QVariantList& params,
                                 const QString& order, QString* error, bool run)
{
    if (!m_conn) {
        if (error)
            *error = QStringLiteral("The database is not open.");
        return false;
    }
    m_table = table;
    m_where = where;
    m_params = params;
    m_order = order;
    if (m_record.isEmpty()) {
        beginResetModel();
        const bool ok = readFields(table, error);
        endResetModel();
        if (!ok)
            return false;
    }
    return run ? requery(error) : true;
}

bool FilteredRecordSet::requery(QString* error)
{
    beginResetModel();
    m_ids.clear();
    m_rows.clear();
    m_markedRow = -1;
    bool ok = m_conn != nullptr;
    if (ok) {
        QSqlQuery q(m_conn->db());
        q.setForwardOnly(true);
        ok = q.prepare(selectText());
        if (ok) {
            for (const QVariant& v : m_params)
                q.addBindValue(v);
            ok = q.exec();
        }
        if (!ok) {
            if (error)
                *error = q.lastError().text();
        } else {
            const QSqlRecord rec = q.record();
            QVector<int> map(m_record.count());
            for (int c = 0; c < m_record.count(); ++c)
                map[c] = rec.indexOf(m_record.fieldName(c));
            const int idColumn = rec.indexOf(QStringLiteral("ID"));
            while (q.next()) {
                QVector<QVariant> values(m_record.count());
                for (int c = 0; c < values.size(); ++c)
                    if (map[c] >= 0)
                        values[c] = q.value(map[c]);
                m_ids.append(q.value(idColumn).toLongLong());
                m_rows.append(values);
            }
        }
    }
    endResetModel();
    return ok;
}

void FilteredRecordSet::setNewRecordLine(bool on, const QHash<QString, QVariant>& defaults)
{
    beginResetModel();
    m_blankLine = on;
    m_defaults = defaults;
    endResetModel();
}

void FilteredRecordSet::setDateColumn(const QString& field, const QString& displayPattern)
{
    const int c = fieldIndex(field);
    if (c >= 0)
        m_datePatterns.insert(c, displayPattern);
}

int FilteredRecordSet::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : recordCount() + (m_blankLine ? 1 : 0);
}

QVariant FilteredRecordSet::value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_record.count())
        return QVariant();
    return m_rows[row][column];
}

QVariant FilteredRecordSet::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: {
        const QVariant v = value(index.row(), index.column());
        if (v.isNull())
            return QString();
        if (m_datePatterns.contains(index.column()))
            return isoToShown(v.toString(), m_datePatterns.value(index.column()));
        return v.toString();
    }
    case Qt::EditRole: {
        const QVariant v = value(index.row(), index.column());
        return v.isNull() ? QString() : v.toString();
    }
    case Qt::BackgroundRole:
        if (isNewRecordLine(index.row()))
            return QVariant();
        return m_cellBackground.isValid() ? QVariant(m_cellBackground) : QVariant();
    case Qt::AccessibleTextRole:
        return data(index, Qt::DisplayRole);
    default:
        return QVariant();
    }
}

bool FilteredRecordSet::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    QString error;
    if (isNewRecordLine(index.row())) {
        if (value.toString().isEmpty())
            return true;
        if (appendRecord({ { index.column(), value } }, &error) < 0) {
            emit writeFailed(error);
            return false;
        }
        return true;
    }
    if (value.toString() == this->value(index.row(), index.column()).toString()
        && value.isNull() == this->value(index.row(), index.column()).isNull())
        return true;
    if (!writeValues(index.row(), { { index.column(), value } }, &error)) {
        emit writeFailed(error);
        return false;
    }
    return true;
}

bool FilteredRecordSet::writeValues(int row, const QHash<int, QVariant>& values, QString* error)
{
    QList<int> columns;
    if (!updateRecord(row, values, columns, error))
        return false;
    if (columns.isEmpty())
        return true;
    for (int c : columns)
        m_rows[row][c] = values.value(c);
    emit dataChanged(index(row, columns.first()), index(row, columns.last()));
    return true;
}

int FilteredRecordSet::appendRecord(const QHash<int, QVariant>& values, QString* error)
{
    if (!m_conn) {
        if (error)
            *error = QStringLiteral("The database is not open.");
        return -1;
    }
    QHash<int, QVariant> all;
    for (auto it = m_defaults.constBegin(); it != m_defaults.constEnd(); ++it)
        if (const int c = fieldIndex(it.key()); c >= 0)
            all.insert(c, it.value());
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        all.insert(it.key(), it.value());
    QSqlQuery q(m_conn->db());
    if (all.isEmpty()) {
        if (!q.exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(bracketName(m_table)))) {
            if (error)
                *error = q.lastError().text();
            return -1;
        }
    } else {
        QList<int> columns = all.keys();
        std::sort(columns.begin(), columns.end());
        QStringList names, marks;
        for (int c : columns) {
            names << bracketName(m_record.fieldName(c));
            marks << QStringLiteral("?");
        }
        q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(bracketName(m_table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
        for (int c : columns)
            q.addBindValue(all.value(c));
        if (!q.exec()) {
            if (error)
                *error = q.lastError().text();
            return -1;
        }
    }
    const qint64 id = q.lastInsertId().toLongLong();
    q.finish();
    // Read the record back as the table holds it (defaults included).
    QSqlQuery back(m_conn->db());
    back.prepare(QStringLiteral("SELECT * FROM %1 WHERE [ID] = ?").arg(bracketName(m_table)));
    back.addBindValue(id);
    QVector<QVariant> row(m_record.count());
    if (back.exec() && back.next()) {
        const QSqlRecord rec = back.record();
        for (int c = 0; c < row.size(); ++c)
            if (const int i = rec.indexOf(m_record.fieldName(c)); i >= 0)
                row[c] = back.value(i);
    }
    const int r = recordCount();
    beginInsertRows(QModelIndex(), r, r);
    m_ids.append(id);
    m_rows.append(row);
    endInsertRows();
    emit recordAppended(r);
    return r;
}

bool FilteredRecordSet::removeRecord(int row, QString* error)
{
    return deleteRecord(row, error, [this](int r) { m_rows.remove(r); });
}

// ---------------------------------------------------------------------------------------------------------
// GridScreen

GridScreen::GridScreen(QWidget* parent)
    : QWidget(parent)
{
    m_model = new FilteredRecordSet(this);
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
    QPalette pal = m_grid->palette();
    pal.setColor(QPalette::Base, emptyArea);
    m_grid->setPalette(pal);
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
    Bound b;
    b.field = field;
    b.kind = kind;
    b.editor = editor;
    b.label = label;
    if (label) {
        label->setBuddy(editor);
        editor->setAccessibleName(label->text());
    }
    // The first edit on the new-record line adds the record, as on the category screens.
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        connect(line, &QLineEdit::textEdited, this, &GridScreen::onFieldEdited);
    else if (auto* multi = qobject_cast<QPlainTextEdit*>(editor))
        connect(multi, &QPlainTextEdit::textChanged, this, &GridScreen::onFieldEdited);
    else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (combo->lineEdit())
            connect(combo->lineEdit(), &QLineEdit::textEdited, this, &GridScreen::onFieldEdited);
        connect(combo, &QComboBox::activated, this, &GridScreen::onFieldEdited);
    } else if (auto* check = qobject_cast<QCheckBox*>(editor))
        connect(check, &QCheckBox::clicked, this, &GridScreen::onFieldEdited);
    m_bound << b;
    return int(m_bound.size() - 1);
}

void GridScreen::attachFields()
{
    for (Bound& b : m_bound) {
        b.column = m_model->fieldIndex(b.field);
        const int size = m_model->fieldSize(b.column);
        if (size > 0 && (b.limit <= 0 || size < b.limit))
            b.limit = size;
        if (auto* line = qobject_cast<FieldLineEdit*>(b.editor)) {
            if (line->limit() <= 0 || (b.limit > 0 && b.limit < line->limit()))
                line->setLimit(b.limit);
            b.limit = line->limit();
        }
        if (auto* multi = qobject_cast<FieldTextEdit*>(b.editor)) {
            if (multi->limit() <= 0 || (b.limit > 0 && b.limit < multi->limit()))
                multi->setLimit(b.limit);
            b.limit = multi->limit();
        }
        if (auto* combo = qobject_cast<QComboBox*>(b.editor))
            if (auto* line = qobject_cast<FieldLineEdit*>(combo->lineEdit()))
                if (b.limit > 0)
                    line->setLimit(qMin(line->limit() > 0 ? line->limit() : b.limit, b.limit));
        if (auto* date = qobject_cast<DateField*>(b.editor))
            date->setPatterns(Ostrel::DateDisplayFormat, Ostrel::ShortDateFormat);
        if (b.column < 0)
            b.editor->setEnabled(false);
    }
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
    QScopedValueRollback guard(m_switching, true);
    if (row < 0) {
        m_grid->selectionModel()->clear();
        return;
    }
    const int column = gridCursorColumn(m_grid);
    m_grid->setCurrentIndex(m_model->index(row, column));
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
    for (Bound& b : m_bound) {
        const QVariant v = row >= 0 && b.column >= 0 ? m_model->value(row, b.column)
            : newLine && b.column >= 0             ? m_model->newRecordValue(b.column)
                                                   : QVariant();
        const QString text = v.isNull() ? QString() : v.toString();
        switch (b.kind) {
        case BoundKind::Line:
            static_cast<FieldLineEdit*>(b.editor)->setStoredText(text);
            break;
        case BoundKind::Multi:
            static_cast<FieldTextEdit*>(b.editor)->setStoredText(text);
            break;
        case BoundKind::Date:
            static_cast<DateField*>(b.editor)->setStoredText(text);
            break;
        case BoundKind::IsoDate: {
            auto* date = static_cast<DateField*>(b.editor);
            date->setStoredText(isoToShown(text, date->displayPattern()));
            break;
        }
        case BoundKind::Combo:
            static_cast<QComboBox*>(b.editor)->setEditText(text);
            break;
        case BoundKind::Check:
            static_cast<QCheckBox*>(b.editor)->setChecked(v.toLongLong() != 0 || SettingTrue(text, false));
            break;
        }
    }
}

QString GridScreen::editorValue(const Bound& b, bool* ok)
{
    *ok = true;
    switch (b.kind) {
    case BoundKind::Line:
        return static_cast<FieldLineEdit*>(b.editor)->text();
    case BoundKind::Multi:
        return static_cast<FieldTextEdit*>(b.editor)->toPlainText();
    case BoundKind::Combo:
        return static_cast<QComboBox*>(b.editor)->currentText();
    case BoundKind::Check:
        return static_cast<QCheckBox*>(b.editor)->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    case BoundKind::Date:
    case BoundKind::IsoDate: {
        auto* date = static_cast<DateField*>(b.editor);
        QString shown;
        if (!date->value(&shown)) {
            *ok = false;
            return QString();
        }
        if (b.kind == BoundKind::Date)
            return shown;
        if (shown.isEmpty())
            return QString();
        const QDate d = DateText::parse(shown, date->displayPattern(), date->displayPattern());
        return d.isValid() ? d.toString(Qt::ISODate) : QString();
    }
    }
    return QString();
}

bool GridScreen::savePending(QString* failure)
{
    const int row = currentRow();
    const bool newLine = row < 0 && onNewRecordLine();
    if ((row < 0 && !newLine) || !m_loaded)
        return true;
    QHash<int, QVariant> changes;
    for (Bound& b : m_bound) {
        if (b.column < 0)
            continue;
        bool ok = true;
        const QString now = editorValue(b, &ok);
        if (!ok) {
            auto* date = static_cast<DateField*>(b.editor);
            tellNotADate(date->text(), b.label ? b.label->text() : date->accessibleName(), date->editPattern());
            date->revert();
            continue;
        }
        const QVariant old = newLine ? m_model->newRecordValue(b.column) : m_model->value(row, b.column);
        if (b.kind == BoundKind::Check) {
            const bool was = old.toLongLong() != 0;
            if (was != (now == QLatin1String("1")))
                changes.insert(b.column, now.toInt());
            continue;
        }
        if (b.kind == BoundKind::IsoDate) {
            if (now != old.toString())
                changes.insert(b.column, now.isEmpty() ? QVariant() : QVariant(now));
            continue;
        }
        if (b.kind == BoundKind::Date && b.limit > 0 && now.size() > b.limit) {
            tellTextTooLong(int(now.size()), b.limit);
            static_cast<DateField*>(b.editor)->revert();
            continue;
        }
        if (now != old.toString())
            changes.insert(b.column, now);
    }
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
    if (m_loaded && !m_closed) {
        QString failure;
        if (!savePending(&failure)) {
            const PromptAnswer answer = ask(
                QStringLiteral("The changes to this record could not be saved.\n\n%1\n\nClose the screen anyway and "
                               "lose these changes?")
                    .arg(failure),
                PromptButtons::YesNo, PromptIcon::Exclamation, QString(), PromptAnswer::No);
            if (answer != PromptAnswer::Yes) {
                event->ignore();
                return;
            }
        }
    }
    m_closed = true;
    emit screenClosed();
    event->accept();
}
