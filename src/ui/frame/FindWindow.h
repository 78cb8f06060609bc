// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Find window: one box; as the user types, every record of every category that holds the words.
// The search runs on its own thread, and a search still running is abandoned for the newer one, so
// typing stays fluid on a large book. Enter or a double click opens the record's screen at the record.

#include "RecordSearch.h"

#include <QDialog>

#include <atomic>
#include <memory>

class QLabel;
class QLineEdit;
class QThread;
class QTreeWidget;
class QTreeWidgetItem;
class FindWorker;

class FindWindow : public QDialog {
    Q_OBJECT

public:
    explicit FindWindow(QWidget* parent = nullptr);
    ~FindWindow() override;

    QLineEdit* txtFind = nullptr;
    QTreeWidget* lstResults = nullptr;
    QLabel* lblStatus = nullptr;

    // The hits shown (for tests and the window's own use).
    const QList<RecordSearch::Hit>& hits() const { return m_hits; }
    // True while a search asked for has not answered yet.
    bool searching() const { return m_pending; }

    // The text of a hit with every match marked (HTML, escaped).
    static QString markedText(const RecordSearch::Hit& hit);

signals:
    // The user chose a record: the screen of `word` should open at record `id`.
    void openRecord(const QString& word, qint64 id);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void startSearch();
    void showHits(int generation, const QList<RecordSearch::Hit>& hits, const QString& error);
    void openItem(QTreeWidgetItem* item);

    QThread* m_thread = nullptr;
    FindWorker* m_worker = nullptr;
    std::shared_ptr<std::atomic<int>> m_generation;
    QList<RecordSearch::Hit> m_hits;
    bool m_pending = false;
};
