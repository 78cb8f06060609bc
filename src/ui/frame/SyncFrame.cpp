// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncFrame.h"

#include "DavDiscovery.h"
#include "Prompt.h"
#include "SecretStore.h"
#include "Settings.h"
#include "SyncBook.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>

#include <atomic>
#include <memory>

namespace {


void fill(QComboBox* box, const QList<DavCollection>& found, const QString& current)
{
    // Clearing also drops the Qt::UserRole + 1 flags that findCollections set, so they must be set
    // again after every fill.
    box->clear();
    for (const DavCollection& c : found)
        box->addItem(c.displayName, c.url.toString());
    box->addItem(QCoreApplication::translate("SyncFrame", "Make a new one"), QString());
    // Nothing chosen yet: the first one found.
    const int at = current.isEmpty() && !found.isEmpty() ? 0 : box->findData(current);
    if (at >= 0)
        box->setCurrentIndex(at);
    else if (!current.isEmpty()) {
        box->insertItem(0, current, current);
        box->setCurrentIndex(0);
    }
}

} // namespace

SyncFrame::SyncFrame(QWidget* parent) : QGroupBox(tr(" Sync "), parent)
{
    setObjectName(QStringLiteral("fraSync"));
    auto* form = new QFormLayout(this);
    // Each row gets a buddy label, the given object name, and an accessible name without the
    // access-key ampersand ("&Server" becomes "Server").
    auto add = [&](const QString& caption, QWidget* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        auto* label = new QLabel(caption, this);
        label->setBuddy(w);
        w->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
        form->addRow(label, w);
    };
    txtServer = new QLineEdit(this);
    txtServer->setPlaceholderText(QStringLiteral("https://dav.example.org/"));
    add(tr("&Server"), txtServer, "txtSyncServer");
    txtUser = new QLineEdit(this);
    add(tr("&User"), txtUser, "txtSyncUser");
    txtPassword = new QLineEdit(this);
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setPlaceholderText(tr("kept in the desktop's secret store"));
    add(tr("&Password"), txtPassword, "txtSyncPassword");
    cmdFind = new QPushButton(tr("&Find address books and calendars"), this);
    cmdFind->setObjectName(QStringLiteral("cmdSyncFind"));
    form->addRow(QString(), cmdFind);
    cboAddressBook = new QComboBox(this);
    add(tr("&Address book"), cboAddressBook, "cboSyncAddressBook");
    cboCalendar = new QComboBox(this);
    add(tr("&Calendar"), cboCalendar, "cboSyncCalendar");
    chkAtStart = new QCheckBox(tr("Sync when the program &starts"), this);
    chkAtStart->setObjectName(QStringLiteral("chkSyncAtStart"));
    form->addRow(QString(), chkAtStart);
    txtEveryMinutes = new QSpinBox(this);
    // 0 to 1440 minutes; the minimum, 0, shows as "never" through the special value text.
    txtEveryMinutes->setRange(0, 1440);
    txtEveryMinutes->setSpecialValueText(tr("never"));
    add(tr("Sync &every (minutes)"), txtEveryMinutes, "txtSyncEveryMinutes");
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblSyncStatus"));
    lblStatus->setWordWrap(true);
    form->addRow(QString(), lblStatus);
    connect(cmdFind, &QPushButton::clicked, this, &SyncFrame::findCollections);
}

// The password box is left empty here. The lists get no server collections either, so they hold
// only the saved URL and "Make a new one" until Find is pressed.
void SyncFrame::load()
{
    txtServer->setText(readSetting(QStringLiteral("SyncServer")));
    txtUser->setText(readSetting(QStringLiteral("SyncUser")));
    fill(cboAddressBook, {}, readSetting(QStringLiteral("SyncAddressBook")));
    fill(cboCalendar, {}, readSetting(QStringLiteral("SyncCalendar")));
    // A missing SyncAtStart reads as "False" and a missing SyncEveryMinutes as "0", so both
    // automatic syncs start off.
    chkAtStart->setChecked(SettingTrue(readSetting(QStringLiteral("SyncAtStart"), QStringLiteral("False"))));
    txtEveryMinutes->setValue(readSetting(QStringLiteral("SyncEveryMinutes"), QStringLiteral("0")).toInt());
}

void SyncFrame::save()
{
    const QString server = txtServer->text().trimmed();
    const QString user = txtUser->text().trimmed();
    // Compared with the stored values before they are overwritten below. A different server or
    // user resets both incremental flags to "False".
    if (server != readSetting(QStringLiteral("SyncServer")) || user != readSetting(QStringLiteral("SyncUser"))) {
        writeSetting(QStringLiteral("SyncAddressBookIncremental"), QStringLiteral("False"));
        writeSetting(QStringLiteral("SyncCalendarIncremental"), QStringLiteral("False"));
    }
    writeSetting(QStringLiteral("SyncServer"), server);
    writeSetting(QStringLiteral("SyncUser"), user);
    const QString book = cboAddressBook->currentData().toString();
    // Only a changed choice rewrites its incremental flag, taken from the item's Qt::UserRole + 1
    // data set by findCollections. Items without that data, such as the saved URL put in by load
    // or "Make a new one", read as false.
    if (book != readSetting(QStringLiteral("SyncAddressBook")))
        writeSetting(QStringLiteral("SyncAddressBookIncremental"),
                     cboAddressBook->currentData(Qt::UserRole + 1).toBool() ? QStringLiteral("True")
                                                                              : QStringLiteral("False"));
    writeSetting(QStringLiteral("SyncAddressBook"), book);
    const QString calendar = cboCalendar->currentData().toString();
    if (calendar != readSetting(QStringLiteral("SyncCalendar")))
        writeSetting(QStringLiteral("SyncCalendarIncremental"),
                     cboCalendar->currentData(Qt::UserRole + 1).toBool() ? QStringLiteral("True")
                                                                          : QStringLiteral("False"));
    writeSetting(QStringLiteral("SyncCalendar"), calendar);
    writeSetting(QStringLiteral("SyncAtStart"), chkAtStart->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
    writeSetting(QStringLiteral("SyncEveryMinutes"), QString::number(txtEveryMinutes->value()));
    // A new interval counts from now, not from the end of the old one.
    for (QWidget* window : QApplication::topLevelWidgets())
        for (SyncTimer* timer : window->findChildren<SyncTimer*>())
            timer->arm();
    // An empty box leaves the kept password untouched. A failure to store it is told after all the
    // other settings are already written.
    if (!txtPassword->text().isEmpty() && !server.isEmpty()) {
        QString error;
        if (!MailSecret::store(server, user, txtPassword->text(), &error))
            tell(tr("The password could not be kept in the desktop's secret store. %1").arg(error),
                 PromptIcon::Exclamation);
    }
}

// The password comes from the box, else from the secret store, else it is empty. The button stays
// disabled until the answer arrives.
void SyncFrame::findCollections()
{
    DavAccount account;
    account.server = QUrl(txtServer->text().trimmed());
    account.user = txtUser->text().trimmed();
    account.password = txtPassword->text();
    if (account.password.isEmpty())
        account.password = MailSecret::lookup(account.server.toString(), account.user).value_or(QString());
    cmdFind->setEnabled(false);
    lblStatus->setText(tr("Asking the server..."));
    // The worker holds only a QPointer to the frame, so an answer arriving after the frame is gone
    // is dropped.
    QPointer<SyncFrame> self(this);
    QThread* worker = QThread::create([self, account] {
        DavClient client(account);
        const DavDiscovery found = discover(client);
        // Posted to the application object, so the closure runs on qApp's thread, and only there
        // does it touch the widgets.
        QMetaObject::invokeMethod(qApp, [self, found] {
            if (!self)
                return;
            self->cmdFind->setEnabled(true);
            if (!found.ok) {
                self->lblStatus->setText(found.error);
                return;
            }
            fill(self->cboAddressBook, found.addressBooks, self->cboAddressBook->currentData().toString());
            fill(self->cboCalendar, found.calendars, self->cboCalendar->currentData().toString());
            // The flags are set after fill, because fill clears the items. Each item is found by
            // its URL, and save() reads the flag as that collection's incremental setting. Each
            // list keeps its current choice through the refill, because the chosen URL is passed
            // to fill as `current`.
            for (int i = 0; i < found.addressBooks.size(); ++i)
                self->cboAddressBook->setItemData(self->cboAddressBook->findData(found.addressBooks[i].url.toString()),
                                                  found.addressBooks[i].syncCollection, Qt::UserRole + 1);
            for (int i = 0; i < found.calendars.size(); ++i)
                self->cboCalendar->setItemData(self->cboCalendar->findData(found.calendars[i].url.toString()),
                                               found.calendars[i].syncCollection, Qt::UserRole + 1);
            self->lblStatus->setText(tr("%1 address books and %2 calendars found.")
                                         .arg(found.addressBooks.size())
                                         .arg(found.calendars.size()));
            emit self->collectionsFound();
        });
    });
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

namespace {

// Set on the window thread before a sync thread starts and cleared when that thread finishes, so
// runSyncNow runs at most one sync at a time.
bool running = false;
// Empty until setSyncPasswordLookup puts a function in; while empty, runSyncNow asks the secret
// store.
SyncPasswordLookup passwordLookup;
// Milliseconds per minute, shared by every SyncTimer.
int minuteLength = 60000;

} // namespace

bool syncRunning() { return running; }

void setSyncPasswordLookup(SyncPasswordLookup lookup) { passwordLookup = std::move(lookup); }

// Clamped to at least 1 ms, so a timer interval is never 0.
void SyncTimer::setMinute(int milliseconds) { minuteLength = std::max(1, milliseconds); }

// Parented to the window, so it is deleted with it. The timer is single-shot and fire re-arms it.
// The start-up sync is quiet and runs StartUpDelay (2000 ms) after construction, only when
// SyncAtStart reads as true.
SyncTimer::SyncTimer(QWidget* window) : QObject(window), m_window(window), m_timer(this)
{
    setObjectName(QStringLiteral("syncTimer"));
    m_timer.setObjectName(QStringLiteral("tmrSync"));
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SyncTimer::fire);
    arm();
    if (SettingTrue(readSetting(QStringLiteral("SyncAtStart"), QStringLiteral("False"))))
        QTimer::singleShot(StartUpDelay, Qt::PreciseTimer, this, [this] { runSyncNow(m_window, true); });
}

void SyncTimer::arm()
{
    // Off: look again in a minute whether Setup turned it on.
    const int minutes = readSetting(QStringLiteral("SyncEveryMinutes"), QStringLiteral("0")).toInt();
    // For example, 15 minutes gives 15 × 60,000 = 900,000 ms.
    m_timer.start(std::max(1, minutes) * minuteLength);
}

void SyncTimer::fire()
{
    // The setting is read afresh on each fire, so a sync runs only while it is above 0. The timer
    // is armed again either way.
    if (readSetting(QStringLiteral("SyncEveryMinutes"), QStringLiteral("0")).toInt() > 0)
        runSyncNow(m_window, true);
    arm();
}

void runSyncNow(QWidget* parent, bool quiet)
{
    // A call made while a sync runs does nothing. A missing server is told only to a call that is
    // not quiet, but a missing password is told even to a quiet one.
    if (running)
        return;
    const QString server = readSetting(QStringLiteral("SyncServer"));
    if (server.isEmpty()) {
        if (!quiet)
            tell(QCoreApplication::translate("SyncFrame", "No sync server is set up: enter one in Setup, on the Sync tab."), PromptIcon::Information,
                 QCoreApplication::translate("SyncFrame", "Sync"));
        return;
    }
    QString error;
    const QString user = readSetting(QStringLiteral("SyncUser"));
    // A lookup put in by setSyncPasswordLookup takes the store's place. Either one may fill
    // `error`, which the message shows.
    const std::optional<QString> password
        = passwordLookup ? passwordLookup(server, user, &error) : MailSecret::lookup(server, user, &error);
    if (!password) {
        tell(QCoreApplication::translate("SyncFrame", "No password is kept for %1. Enter it in Setup, on the Sync tab. %2").arg(server, error),
             PromptIcon::Exclamation, QCoreApplication::translate("SyncFrame", "Sync"));
        return;
    }
    running = true;
    // Shared with the worker thread. The atomic flag is set on the window thread and read by the
    // sync. The outcome is written by the worker and read once the thread finishes.
    auto cancel = std::make_shared<std::atomic_bool>(false);
    auto outcome = std::make_shared<SyncBook::Outcome>();
    // A range of 0 to 0 makes the progress window a busy indicator with no percentage.
    auto* dialog = new QProgressDialog(QCoreApplication::translate("SyncFrame", "Syncing the book with %1...").arg(server),
                                       QCoreApplication::translate("SyncFrame", "Cancel"), 0, 0, parent);
    dialog->setWindowTitle(QCoreApplication::translate("SyncFrame", "Sync"));
    dialog->setObjectName(QStringLiteral("dlgSyncProgress"));
    // A quiet sync shows the window only when it lasts over a minute; a sync the user asked for
    // shows it after half a second.
    dialog->setMinimumDuration(quiet ? 60000 : 500);
    QObject::connect(dialog, &QProgressDialog::canceled, dialog, [cancel] { *cancel = true; });
    // The window closing stops the sync as Cancel does.
    QObject::connect(dialog, &QObject::destroyed, [cancel] { *cancel = true; });
    const QString pw = *password;
    const QPointer<QProgressDialog> shown(dialog);
    // Called from the worker. Each message is posted to the window thread and is dropped once the
    // progress window is gone.
    const SyncProgress progress = [shown](const QString& what) {
        QMetaObject::invokeMethod(qApp, [shown, what] {
            if (shown)
                shown->setLabelText(what);
        });
    };
    QThread* worker
        = QThread::create([cancel, outcome, pw, progress] { *outcome = SyncBook::run(pw, cancel.get(), progress); });
    // Told on the application, so that the end is seen also when the window went meanwhile.
    QObject::connect(worker, &QThread::finished, qApp, [dialog = QPointer<QProgressDialog>(dialog), worker, outcome, quiet] {
        // Cleared before any message is told, so a new sync can start while the outcome is still
        // being shown.
        running = false;
        if (dialog) {
            dialog->reset();
            dialog->deleteLater();
        }
        worker->deleteLater();
        // A failure is told even for a quiet sync, with the error and whatever summaries were
        // gathered. A success is told only when the sync is not quiet.
        if (!outcome->ok)
            tell(QCoreApplication::translate("SyncFrame", "The sync failed: %1\n\n%2").arg(outcome->error, outcome->summaries.join(QLatin1Char('\n'))),
                 PromptIcon::Exclamation, QCoreApplication::translate("SyncFrame", "Sync"));
        else if (!quiet)
            tell(outcome->summaries.join(QLatin1Char('\n')), PromptIcon::Information, QCoreApplication::translate("SyncFrame", "Sync"));
    });
    worker->start();
}
