// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record set of the Addresses and Dates by Month screens: one table with the screen's filter (a fixed
// WHERE with bound values) and order, read whole; an empty new-record line at the foot whose first value
// adds a record with the line's defaults; a date column kept as ISO text and shown in a date pattern.

#include "RecordTableModel.h"

#include <QHash>
#include <QVariant>
#include <QVector>

// An ISO date ("2026-03-05") in a date pattern of the settings' notation; another text as it is.
QString isoDateShown(const QString& iso, const QString& pattern);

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
    bool requery(QString* error = nullptr) override;
    QString selectText() const;
    QVariantList params() const { return m_params; }

    // The empty line below the records: typing into it adds a record (with these values too).
    void setNewRecordLine(bool on, const QHash<QString, QVariant>& defaults = {});
    void setNewRecordDefaults(const QHash<QString, QVariant>& defaults) { m_defaults = defaults; }
    bool isNewRecordLine(int row) const { return isBlankLine(row); }
    // What a record added on the new line holds in `column` before anything is typed.
    QVariant newRecordValue(int column) const override { return m_defaults.value(fieldName(column)); }
    // A field holding an ISO date shown in a date pattern (the settings' notation).
    void setDateColumn(const QString& field, const QString& displayPattern);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    QVariant value(int row, int column) const override;
    QVariant value(int row, const QString& field) const { return value(row, fieldIndex(field)); }

    bool writeValues(int row, const QHash<int, QVariant>& values, QString* error = nullptr) override;
    int appendRecord(const QHash<int, QVariant>& values, QString* error = nullptr) override;
    bool removeRecord(int row, QString* error = nullptr) override;

private:
    QString m_where, m_order;
    QVariantList m_params;
    QVector<QVector<QVariant>> m_rows;
    QHash<int, QString> m_datePatterns;
    QHash<QString, QVariant> m_defaults;
};
