// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The edit fields of a record screen bound to the fields of its record: what the three screen designs
// (the category screens, the grid screens of Addresses and Dates by Month, and Auto) share. It shows a
// record's values in the editors, tells when the user edits one, and reads back what changed with the
// guards every screen keeps: a date that cannot be read and a text longer than its field are refused by
// the field's name and keep their old value, while the other fields' edits go on to be saved.

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

class QCloseEvent;
class QWidget;

// How a bound editor shows and stores its value.
enum class BoundKind {
    Line, // FieldLineEdit
    Multi, // FieldTextEdit
    Date, // DateField; the record holds the date as text in the display pattern
    IsoDate, // DateField; the record holds an ISO date
    Combo, // editable QComboBox
    Check, // QCheckBox; the record holds 0 or 1
};

class FieldBinding : public QObject {
    Q_OBJECT

public:
    struct Field {
        QString field; // the record's field name
        BoundKind kind = BoundKind::Line;
        QWidget* editor = nullptr;
        QString name; // the field as the user knows it, for messages
        int column = -1; // in the record, -1 when the record has no such field
        int limit = 0; // the most characters the field holds, 0 for no limit
    };
    using ValueOf = std::function<QVariant(int column)>;

    explicit FieldBinding(QObject* parent = nullptr);

    // Binds `editor` to `field`; `name` names it in messages. Returns its index.
    int bind(const QString& field, BoundKind kind, QWidget* editor, const QString& name);
    // The record's columns and sizes: each field stops at the smaller of its editor's limit and its size in
    // the table; date fields take the display and edit patterns; an editor of a field the record lacks is
    // disabled.
    void attach(const std::function<int(const QString&)>& columnOf, const std::function<int(int)>& sizeOf,
                const QString& displayPattern, const QString& editPattern);

    // Shows a record's values (`valueOf` gives a column's value; a null value shows empty).
    void show(const ValueOf& valueOf);
    // What the editors hold that differs from `valueOf`, column -> value to store. Refused texts are told
    // and their editors show the old value again.
    QHash<int, QVariant> changes(const ValueOf& valueOf);
    // The value an editor holds, as it would be stored; false when it cannot be stored (no date, too long).
    bool editorValue(const Field& f, QVariant* value) const;

    bool isShowing() const { return m_showing; }
    QList<Field>& fields() { return m_fields; }
    const QList<Field>& fields() const { return m_fields; }
    const Field* fieldOf(const QWidget* editor) const;

signals:
    // The user changed an editor (not while a record is being shown).
    void edited();

private:
    void setEditorValue(Field& f, const QVariant& value);
    void refuse(Field& f, const QVariant& old);
    QList<Field> m_fields;
    bool m_showing = false;
};

// The close handling of every record screen: `save` writes the pending edits; when it cannot (it gives
// the reason), the user is asked, with No as the default, whether to close anyway and lose them. True
// when the screen may close.
bool saveBeforeClosing(const std::function<bool(QString* failure)>& save, const QString& couldNotSave);
// A record screen's closeEvent: a loaded screen not closed yet writes its edits first (saveBeforeClosing).
// True, with the event accepted and `closed` set, when the screen closes; false, the event ignored, when
// the user keeps it open.
bool acceptScreenClose(QCloseEvent* event, bool loaded, bool& closed,
                       const std::function<bool(QString* failure)>& save, const QString& couldNotSave);
