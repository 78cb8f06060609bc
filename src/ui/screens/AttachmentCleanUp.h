// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tools ▸ Clean Up Attachments: the files in the book's store that no record uses any more (their records were
// deleted, or the files removed from them, while the user chose to keep the files), each with its picture, kind
// and size, and a button that removes them once the user agrees.

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

class AttachmentCleanUp : public QDialog {
    Q_OBJECT

public:
    explicit AttachmentCleanUp(QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    // Asks first (No by default), then removes the files listed that are still unused. Returns how many went.
    int removeListed();

private:
    void fill();

    QStringList m_unused;
    QLabel* m_summary = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_remove = nullptr;
};
