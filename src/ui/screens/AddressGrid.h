#pragma once
// The bound grid of the Addresses and Dates by Month screens: a record set over one table with the
// screen's filter (a fixed WHERE with bound values) and order, a grid with record selectors, cells edited
// in place, a new-record line at the foot and the Delete key; edit fields bound to the current record,
// saved whenever the current record changes, on Update and when the screen closes.

#include "RecordTableModel.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QWidget>
#include <memory>

class DateField;
class DbConnection;
class QFrame;
class FieldLineEdit;
class FieldTextEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QModelIndex;
class QTableView;
class RecordNavigator;

class FilteredRecordSet : public RecordTableModel {
    Q_OBJECT

public:
    explicit FilteredRecordSet(QObject* parent = nullptr);
    ~FilteredRecordSet() override;

    // "SELECT * FROM [table] WHERE <where> ORDER BY <order>": `where` and `order` are the screen's own
    // fixed SQL ("" for none); every value from outside is in `params`, bound to the "?" of `where`.
    // `run` false only prepares the query (run it with requery).
    bool setQuery(const QString& table, const QString& where, const QVariantList& params, const QString& order,
                  QString* error = nullptr, bool run = true);
    // A new filter for the next requery.
    void setWhere(const QString& where, const QVariantList& params)
    {
        m_where = where;
        m_params = params;
    }
    bool requery(QString* error = nullptr);
    QString selectText() const;
    QVariantList params() const { return m_params; }

    // The empty line below the records: typing into it adds a record (with these values too).
    void setNewRecordLine(bool on, const QHash<QString, QVariant>& defaults = {});
    void setNewRecordDefaults(const QHash<QString, QVariant>& defaults) { m_defaults = defaults; }
    bool isNewRecordLine(int row) const { return isBlankLine(row); }
    // What a record added on the new line holds in `column` before anything is typed.
    QVariant newRecordValue(int column) const { return m_defaults.value(fieldName(column)); }
    // A field holding an ISO date shown in a date pattern (the settings' notation).
    void setDateColumn(const QString& field, const QString& displayPattern);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& field) const { return value(row, fieldIndex(field)); }

    bool writeValues(int row, const QHash<int, QVariant>& values, QString* error = nullptr);
    // Adds a record with these values (and the new-line defaults) at the end of the set; its row or -1.
    int appendRecord(const QHash<int, QVariant>& values, QString* error = nullptr);
    bool removeRecord(int row, QString* error = nullptr);

signals:
    void writeFailed(const QString& error);
    void recordAppended(int row);

private:
    QString m_where, m_order;
    QVariantList m_params;
    QVector<QVector<QVariant>> m_rows;
    QHash<int, QString> m_datePatterns;
    QHash<QString, QVariant> m_defaults;
};

// How a bound edit field shows and stores its value.
enum class BoundKind { Line, Multi, Date, IsoDate, Combo, Check };

// The base of the two screens: the record set, the grid, the navigator and the bound edit fields.
class GridScreen : public QWidget {
    Q_OBJECT

public:
    explicit GridScreen(QWidget* parent = nullptr);
    ~GridScreen() override;

    FilteredRecordSet* model() const { return m_model; }
    QTableView* grid() const { return m_grid; }
    RecordNavigator* navigator() const { return m_nav; }
    int currentRow() const;
    qint64 currentId() const { return m_currentId; }
    void moveTo(int row);
    void moveFirst();
    void movePrevious();
    void moveNext();
    void moveLast();

    // Writes the edit fields into the current record; false (the user told) when it could not.
    bool savePending(QString* failure = nullptr);
    // Re-runs the query; the first record becomes current.
    void requery();
    // Deletes the current grid row after the question of the record screens.
    void deleteGridRow();
    // Adds a record with the new line's defaults at the end of the set and makes it current.
    bool addRecord();

    virtual void showRecordState() = 0;

signals:
    void screenClosed();

protected:
    struct Bound {
        QString field;
        BoundKind kind = BoundKind::Line;
        QWidget* editor = nullptr;
        QLabel* label = nullptr;
        int column = -1;
        int limit = 0;
    };

    // Binds an editor to a field (after the model is open). Returns the index in m_bound.
    int bind(const QString& field, BoundKind kind, QWidget* editor, QLabel* label = nullptr);
    // The fields' limits from the table, after setQuery.
    void attachFields();
    void showFields();
    void buildGrid(const QString& gridName, const QColor& emptyArea);
    bool openModel(const QString& caption);
    void tellDbError(const QString& what, const QString& error);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The grid column edited with a date control (txtDate1): shown in DateDisplayFormat, stored as ISO.
    void setGridDateColumn(int column);
    // The widgets that turn yellow while they have the focus and white after.
    void addHighlight(QWidget* w);
    // The sunken info panel at the foot: the info picture (a click opens the Info notes) and `text`.
    void buildInfoPanel(const QString& text, int pictureSide);
    // Grid columns of these fields (upper case) are hidden whenever the records are read anew.
    void hideFieldsInGrid(const QStringList& fields);
    // Sets the grid's column widths; run after the records are read anew.
    virtual void sizeColumns() { }

    FilteredRecordSet* m_model = nullptr;
    QTableView* m_grid = nullptr;
    RecordNavigator* m_nav = nullptr;
    QList<Bound> m_bound;
    QList<QWidget*> m_highlighted;
    qint64 m_currentId = -1;
    bool m_newLine = false; // the current row is the new-record line
    bool m_switching = false;
    bool m_loadingFields = false;
    bool m_loaded = false;
    bool m_closed = false;
    QFrame* panInfo = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* lblInfo = nullptr;

private:
    void onCurrentChanged(const QModelIndex& current);
    void onModelDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void onFieldEdited();
    // The grid stands on the new-record line: the fields show what a new record starts with.
    bool onNewRecordLine() const;
    // Adds the record the new line's fields hold (`values` besides its defaults) and makes it current.
    bool addFromNewLine(const QHash<int, QVariant>& values, QString* error);
    void setCurrentQuietly(int row);
    void syncCurrent();
    QString editorValue(const Bound& b, bool* ok);
};

// Bold Verdana 9 of the record screens (DejaVu Sans where Verdana is missing).
QFont screenFont(double points, bool bold);
