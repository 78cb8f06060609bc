// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Attachments strip of a record screen: the current record's files as thumbnails in their order, with Add
// (file chooser, drag and drop, a pasted picture), Open (the desktop's viewer), Save a copy, Remove and moves left
// and right.

#include <QWidget>

#include <functional>

class QListWidget;
class QToolButton;
class QUrl;

class AttachmentStrip : public QWidget {
    Q_OBJECT

public:
    // Puts the strip's controls in the Tab order just before `next` (the widget under the strip).
    void placeInTabOrderBefore(QWidget* next);
    explicit AttachmentStrip(QWidget* parent = nullptr);

    // Shows the attachments of record `recordId` of `table` (none, and nothing to add to, when the ID is -1).
    void setRecord(const QString& table, qint64 recordId);
    void refresh();
    QListWidget* list() const { return m_list; }

    // Adds files to the record, asking about each very large one. Returns how many were added.
    int addFiles(const QStringList& paths);
    bool addImage(const QImage& image); // a pasted picture, as PNG
    void openCurrent();
    void saveCurrentCopy(); // asks where through the file chooser
    bool saveCurrentCopyTo(const QString& target);
    void removeCurrent(); // asks first, No by default
    void moveCurrent(int step);

    // Before deleting record `recordId`: whether it has attachments. After the deletion, forgetRecord drops its links
    // and, when the user agrees, the files no other record uses.
    static bool recordHasAttachments(const QString& table, qint64 recordId);
    static void forgetRecord(const QString& table, qint64 recordId);

    // How a file reaches the desktop's viewer (tests replace it).
    static void setOpener(std::function<bool(const QUrl&)> opener);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void chooseFiles();
    void paste();
    void showState();

    QString m_table;
    qint64 m_recordId = -1;
    QListWidget* m_list = nullptr;
    QToolButton* m_add = nullptr;
    QToolButton* m_open = nullptr;
    QToolButton* m_save = nullptr;
    QToolButton* m_remove = nullptr;
    QToolButton* m_left = nullptr;
    QToolButton* m_right = nullptr;
};

// A thumbnail of attachment contents: a picture scaled down, the first page of a PDF, or nothing.
QImage attachmentThumbnail(const QByteArray& contents, const QString& name, const QSize& size);
