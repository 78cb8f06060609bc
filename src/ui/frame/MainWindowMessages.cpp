// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's messages line (the backup reminder, what runs out soon, taking turns) and the Coming Up
// window it opens.

#include "MainWindow.h"

#include "ChangesWindow.h"
#include "ComingUpWindow.h"
#include "FileCommands.h"
#include "MainWindowWidgets.h"

#include "DesktopNotice.h"
#include "Expiry.h"
#include "Globals.h"
#include "Settings.h"

#include <QTimer>
#include <QTreeWidget>

namespace {

// Each message stays in the messages line for 6000 ms, that is six seconds, before the timer moves
// on to the next one.
constexpr int TurnMs = 6000;

} // namespace

// Messages are kept in order of first arrival, one per key. When keys repeat, the loop keeps the
// last match. A known key keeps its place and gets new text and action. A new key goes to the end.
void MainWindow::setMessage(const QString& key, const QString& text, std::function<void()> action)
{
    qsizetype at = -1;
    for (qsizetype i = 0; i < m_messages.size(); ++i)
        if (m_messages[i].key == key)
            at = i;
    // Empty text means "withdraw this message". Withdrawing a key that is not present changes
    // nothing.
    if (text.isEmpty()) {
        if (at >= 0)
            m_messages.removeAt(at);
    } else if (at >= 0) {
        m_messages[at].text = text;
        m_messages[at].action = std::move(action);
    } else {
        m_messages.append({ key, text, std::move(action) });
        at = m_messages.size() - 1;
    }
    // The rotation timer is made on the first call. Its timeout asks for the next index, and
    // showMessage wraps that back to 0 after the last message.
    if (!m_messageTimer) {
        m_messageTimer = new QTimer(this);
        m_messageTimer->setObjectName(QStringLiteral("tmrMessages"));
        m_messageTimer->setInterval(TurnMs);
        connect(m_messageTimer, &QTimer::timeout, this, [this] { showMessage(m_messageIndex + 1); });
    }
    // The newest word is shown at once; the others come round in turn.
    showMessage(text.isEmpty() ? m_messageIndex : int(at));
    // Rotation runs only while two or more messages exist. With one message or none the timer is
    // stopped, so a lone message stays put.
    if (m_messages.size() > 1)
        m_messageTimer->start();
    else
        m_messageTimer->stop();
}

// Any index outside the list falls back to 0. With three messages showing index 2, the next tick
// asks for 3 and shows message 0. After a removal, the kept index may point past the end and also
// lands on 0.
void MainWindow::showMessage(int index)
{
    // With no messages the index is set to -1, which messageShown and clickMessages treat as
    // "nothing shown".
    if (m_messages.isEmpty()) {
        m_messageIndex = -1;
        m_panInfo->setText(tr("  Click to View Messages"));
        return;
    }
    m_messageIndex = index < 0 || index >= m_messages.size() ? 0 : index;
    m_panInfo->setText(m_messages[m_messageIndex].text);
}

QString MainWindow::messageShown() const
{
    // Returns an empty string whenever no message is on show.
    return m_messageIndex >= 0 && m_messageIndex < m_messages.size() ? m_messages[m_messageIndex].text : QString();
}

void MainWindow::clickMessages()
{
    if (m_messageIndex >= 0 && m_messageIndex < m_messages.size() && m_messages[m_messageIndex].action) {
        // A copy is called rather than the stored function, because the action may remove or
        // replace its own entry while it runs.
        const auto action = m_messages[m_messageIndex].action; // the action may change the messages
        action();
        return;
    }
    // When the message shown has no action, or none is shown, a click opens the hints instead.
    showHints();
}

// A failed or empty look-ahead gives empty text, which removes the "comingUp" message. The return
// value tells whether a line is now shown. Any items gathered are handed back through read.
bool MainWindow::checkComingUp(const QDate& today, QList<Expiry::Item>* read)
{
    const int days = Expiry::comingUpDays();
    QList<Expiry::Item> items;
    const QString text
        = Expiry::comingUp(Ostrel::DataPath, today, days, &items) ? Expiry::messageLine(items, days) : QString();
    if (read)
        *read = items;
    setMessage(QStringLiteral("comingUp"), text, [this] { showComingUp(); });
    return !text.isEmpty();
}

bool MainWindow::noticeComingUp(const QDate& today, const QList<Expiry::Item>* known)
{
    // Recording the day here means the timer below fires the check once per change of date. The
    // check calls back into this method, which stores the new day.
    m_noticeDay = today;
    if (!m_noticeTimer) {
        // Once a day while the program runs: the day is looked at now and then, not waited for.
        m_noticeTimer = new QTimer(this);
        m_noticeTimer->setObjectName(QStringLiteral("tmrNotices"));
        // The timer checks every 10 × 60 × 1000 = 600000 ms, ten minutes. It is made and started
        // once, before the setting check, so the daily check runs even while desktop notices are
        // switched off.
        m_noticeTimer->setInterval(10 * 60 * 1000);
        connect(m_noticeTimer, &QTimer::timeout, this, [this] {
            const QDate now = QDate::currentDate();
            if (now != m_noticeDay) {
                QList<Expiry::Item> items;
                // Items read for the messages line are passed on, so the data is read only once
                // per day change.
                checkComingUp(now, &items);
                noticeComingUp(now, &items);
            }
        });
        m_noticeTimer->start();
    }
    // The setting defaults to on when it has never been stored.
    if (!SettingTrue(readSetting(QStringLiteral("ExpiryNotifications")), true))
        return false;
    const int days = Expiry::comingUpDays();
    QList<Expiry::Item> items;
    // Items supplied by the caller are used as given. Otherwise they are read here, and a failed
    // read shows no notice.
    if (known)
        items = *known;
    else if (!Expiry::comingUp(Ostrel::DataPath, today, days, &items))
        return false;
    QString summary, body;
    if (!Expiry::noticeText(items, days, &summary, &body))
        return false;
    // Returns true only when there was something to say and the desktop notice was shown.
    return DesktopNotice::show(summary, body);
}

void MainWindow::showComingUp()
{
    // A single Coming Up window is shared. A new one deletes itself when closed. An existing one
    // is refreshed before being shown again.
    if (!m_comingUp) {
        m_comingUp = new ComingUpWindow(this);
        m_comingUp->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_comingUp, &ComingUpWindow::openRecord, this,
                [this](const QString& word, qint64 id, const QString& field) {
                    m_fileCommands->openRecord(word, id, field);
                });
    } else {
        m_comingUp->refresh();
    }
    // Showing, raising and activating the window brings it to the front even when it is already
    // open, and focus goes to its list.
    m_comingUp->show();
    m_comingUp->raise();
    m_comingUp->activateWindow();
    m_comingUp->lstItems->setFocus();
}

ComingUpWindow* MainWindow::comingUpWindow() const
{
    return m_comingUp;
}

void MainWindow::showChangesSinceBooklet()
{
    // Unlike Coming Up, a new ChangesWindow is made on every call, and each deletes itself when
    // closed.
    auto* window = new ChangesWindow(this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &ChangesWindow::openRecord, this,
            [this](const QString& word, qint64 id) { m_fileCommands->openRecord(word, id); });
    window->show();
    window->raise();
    window->activateWindow();
}
