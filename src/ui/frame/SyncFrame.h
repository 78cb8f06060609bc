#pragma once
// Setup's " Sync " frame: the server, the user, the password (kept only in the desktop's secret store), the
// address book and calendar picked from those found on the server (or "Make a new one"), and when to sync
// by itself: at start-up, every N minutes.

#include <QGroupBox>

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
