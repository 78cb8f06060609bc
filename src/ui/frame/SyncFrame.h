// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Setup's " Sync " frame: the server, the user, the password (kept only in the desktop's secret store), the
// address book and calendar picked from those found on the server (or "Make a new one"), and when to sync
// by itself: at start-up, every N minutes.

#include <QGroupBox>
#include <QTimer>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class SyncFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit SyncFrame(QWidget* parent = nullptr);

    QLineEdit* txtServer = nullptr;
    QLineEdit* txtUser = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdFind = nullptr;
    QComboBox* cboAddressBook = nullptr;
    QComboBox* cboCalendar = nullptr;
    QCheckBox* chkAtStart = nullptr;
    QSpinBox* txtEveryMinutes = nullptr;
    QLabel* lblStatus = nullptr;

    void load();
    void save();
    // Asks the server for its collections off the window thread; the lists fill when the answer comes.
    void findCollections();

signals:
    void collectionsFound();
};

// Runs one sync of the book off the window thread, with a progress window whose Cancel stops it, and
// tells the outcome. `quiet`: a sync the program starts by itself, told only when it fails.
void runSyncNow(QWidget* parent, bool quiet = false);
// Whether a sync started by runSyncNow is under way.
bool syncRunning();

// Where runSyncNow finds the password of (server, user): the desktop's secret store, unless another lookup
// is put in its place (an empty function puts the store back).
using SyncPasswordLookup = std::function<std::optional<QString>(const QString& server, const QString& user, QString* error)>;
void setSyncPasswordLookup(SyncPasswordLookup lookup);

// The syncs the program starts by itself, for `window`: one soon after start-up when Setup says so, and one
// every N minutes (Setup's "Sync every"; read again each time the timer fires, so a change takes effect by
// the next minute, and at once when Setup saves). Its timer is the child "tmrSync".
class SyncTimer : public QObject {
    Q_OBJECT
public:
    explicit SyncTimer(QWidget* window);
    QTimer* timer() { return &m_timer; }
    // The length of a minute in milliseconds (60,000; shorter in the tests).
    static void setMinute(int milliseconds);
    static constexpr int StartUpDelay = 2000; // ms after the window opens
    // Starts the wait afresh with the minutes in Setup.
    void arm();

private:
    void fire();
    QWidget* m_window;
    QTimer m_timer;
};
