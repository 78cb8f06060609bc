// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Print > Changes Since the Last Booklet: the records added, changed and deleted since the booklet was last
// made, under their category, so the pages to print again are known. Enter opens a record that is still there.

#include "ChangesSince.h"

#include <QDialog>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

class ChangesWindow : public QDialog {
    Q_OBJECT

public:
    explicit ChangesWindow(QWidget* parent = nullptr);

    QLabel* lblSince = nullptr;
    QTreeWidget* lstChanges = nullptr;
    const QList<ChangesSince::Line>& lines() const { return m_lines; }
    void refresh();

signals:
    void openRecord(const QString& word, qint64 id);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void openItem(QTreeWidgetItem* item);
    QList<ChangesSince::Line> m_lines;
};
