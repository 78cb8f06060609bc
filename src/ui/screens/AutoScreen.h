// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Auto screen (frmAuto): the one wide record of the AUTO table on a tall surface (12000 by 28000
// twips) scrolled inside the window; no grid and no record buttons. The record is created when the table
// is empty and the fields are saved when the screen closes.

#include "AutoFields.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QString>
#include <QWidget>

class AttachmentStrip;
class FieldBinding;
class QLabel;
class QScrollBar;

inline constexpr int AutoSurfaceWidth = 12000; // twips
inline constexpr int AutoSurfaceHeight = 28000; // twips

// The surface's picture "auto.jpg" of the program folder, drawn (a car on the road) and saved there when
// it is missing. Returns the file's path, or "" when it neither exists nor could be written.
QString ensureAutoPicture();

// The record: "SELECT * FROM [AUTO]"; an empty table gets its one record. The ID, or -1 with `error`.
qint64 loadAutoRecord(const QString& dataPath, QString* error = nullptr);

class AutoScreen : public QWidget {
    Q_OBJECT

public:
    // The screen holds one record: it is shown whatever record of AUTO is asked for.
    Q_INVOKABLE bool showRecordId(qint64) { return m_id >= 0; }
    explicit AutoScreen(QWidget* parent = nullptr);
    ~AutoScreen() override;

    bool load();
    // Writes the fields into the record; false (with `failure`) when it could not.
    bool saveFields(QString* failure = nullptr);
    void layoutSurface(); // the scrolling layout
    // Scrolls the surface so that `w` (a field on it) stands inside the visible area.
    void ensureVisible(QWidget* w);
    QWidget* editor(const QString& field) const;
    // Scrolls to the editor of `field` and puts the focus there.
    Q_INVOKABLE void showField(const QString& field);
    qint64 recordId() const { return m_id; }

    QWidget* picOuter = nullptr;
    QWidget* picInner = nullptr;
    QScrollBar* HBar = nullptr;
    QScrollBar* VBar = nullptr;
    QWidget* panInfo1 = nullptr;
    QLabel* Image2 = nullptr;
    AttachmentStrip* attachments() const { return m_attachments; }

signals:
    void screenClosed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSurface();
    FieldBinding* m_binding = nullptr;
    AttachmentStrip* m_attachments = nullptr; // the record's files, along the foot of the window
    QStringList m_columns; // the record's field names, by column
    QVector<QVariant> m_values; // the record as stored, by column
    qint64 m_id = -1;
    bool m_loaded = false;
    bool m_closed = false;
    int m_wheelRemainder = 0; // the part of a wheel turn (in eighths of a degree) not yet scrolled
};
