// SPDX-License-Identifier: GPL-3.0-or-later
#include "SecurityFrame.h"

#include "BookPassphrase.h"
#include "BookSecurity.h"
#include "Globals.h"
#include "MainWindow.h"
#include "Prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace {

std::optional<QString> askOne(const QString& text)
{
    // A cancelled prompt gives nothing; an accepted one gives its password, which may be empty.
    if (auto answer = askPassword(text))
        return answer->password;
    return std::nullopt;
}

// A new passphrase, typed twice; nothing when cancelled or when the two differ (said so). `remember` tells whether
// the user asked to keep it in the secret store.
std::optional<QString> askNew(bool* remember = nullptr)
{
    // Whether a secret store exists goes to the prompt with the question.
    const std::optional<PasswordAnswer> answer = askPassword(QCoreApplication::translate("SecurityFrame", "The new passphrase:"), hasPassphraseStore());
    if (!answer)
        return std::nullopt;
    const std::optional<QString> first = answer->password;
    // `remember` is written as soon as the first prompt is answered, also when a later check
    // returns nothing; callers use it only when a passphrase comes back.
    if (remember)
        *remember = answer->remember;
    // An empty passphrase is refused before the second prompt is asked.
    if (first->isEmpty()) {
        tell(QCoreApplication::translate("SecurityFrame", "An empty passphrase does not protect anything."), PromptIcon::Exclamation);
        return std::nullopt;
    }
    const std::optional<QString> again = askOne(QCoreApplication::translate("SecurityFrame", "The new passphrase once more:"));
    if (!again)
        return std::nullopt;
    if (*again != *first) {
        tell(QCoreApplication::translate("SecurityFrame", "The two passphrases differ; nothing was changed."), PromptIcon::Exclamation);
        return std::nullopt;
    }
    return first;
}

// Record screens hold connections to the book as it is now: they close (saving their edits) first.
bool closeScreens()
{
    MainWindow* main = MainWindow::instance();
    // Without a main window there is nothing to close, so the work may go on; otherwise its answer
    // decides.
    return !main || main->closeRecordScreens();
}

void report(bool done, const QString& doneText, const QString& error)
{
    // An empty error text still tells the user something: that nothing changed.
    if (done)
        tell(doneText, PromptIcon::Information);
    else
        tell(error.isEmpty() ? QCoreApplication::translate("SecurityFrame", "Nothing was changed.") : error, PromptIcon::Exclamation);
}

} // namespace

SecurityFrame::SecurityFrame(QWidget* parent)
    : QGroupBox(tr(" Security "), parent)
{
    setObjectName(QStringLiteral("fraSecurity"));
    auto* layout = new QVBoxLayout(this);
    lblState = new QLabel(this);
    lblState->setObjectName(QStringLiteral("lblSecurityState"));
    lblState->setWordWrap(true);
    layout->addWidget(lblState);
    auto* buttons = new QHBoxLayout;
    auto make = [&](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // The accessible name drops the mnemonic and the ellipsis: "&Encrypt the book..." becomes
        // "Encrypt the book ".
        b->setAccessibleName(QString(caption).remove(QLatin1Char('&')).remove(QStringLiteral("...")));
        buttons->addWidget(b);
        return b;
    };
    cmdEncrypt = make(tr("&Encrypt the book..."), "cmdEncrypt");
    cmdChange = make(tr("C&hange passphrase..."), "cmdChangePassphrase");
    cmdDecrypt = make(tr("&Stop encrypting..."), "cmdDecrypt");
    layout->addLayout(buttons);
    chkRemember = new QCheckBox(tr("&Remember the passphrase in the desktop's secret store"), this);
    chkRemember->setObjectName(QStringLiteral("chkRememberPassphrase"));
    layout->addWidget(chkRemember);
    // clicked, unlike toggled, is not emitted by setChecked, so load can set the box without
    // starting rememberToggled.
    connect(chkRemember, &QCheckBox::clicked, this, &SecurityFrame::rememberToggled);
    connect(cmdEncrypt, &QPushButton::clicked, this, &SecurityFrame::turnOn);
    connect(cmdChange, &QPushButton::clicked, this, &SecurityFrame::change);
    connect(cmdDecrypt, &QPushButton::clicked, this, &SecurityFrame::turnOff);
}

void SecurityFrame::load()
{
    // Every control's state comes from the book file itself, so calling load after any action
    // shows what the file now is.
    const bool encrypted = BookSecurity::isEncrypted(Ostrel::DataPath);
    lblState->setText(encrypted ? tr("The book is encrypted: it opens only with its passphrase.")
                                : tr("The book is not encrypted."));
    cmdEncrypt->setEnabled(!encrypted);
    cmdChange->setEnabled(encrypted);
    cmdDecrypt->setEnabled(encrypted);
    chkRemember->setEnabled(encrypted && hasPassphraseStore());
    // The box is ticked only when the book is encrypted and a passphrase is stored for its path.
    chkRemember->setChecked(encrypted && rememberedPassphrase(Ostrel::DataPath).has_value());
}

void SecurityFrame::rememberToggled(bool on)
{
    if (on) {
        const std::optional<QString> pass = askOne(tr("The passphrase of the book, to remember:"));
        // The passphrase is tried against the book before it is stored, so a mistyped one is never
        // remembered; a cancelled prompt does nothing.
        if (pass && !BookSecurity::opensBook(Ostrel::DataPath, *pass))
            tell(tr("The passphrase is wrong; nothing was remembered."), PromptIcon::Exclamation);
        else if (pass && !rememberPassphrase(Ostrel::DataPath, *pass))
            tell(tr("The desktop's secret store cannot be reached; nothing was remembered."),
                 PromptIcon::Exclamation);
    } else {
        forgetPassphrase(Ostrel::DataPath);
    }
    // load sets the box back to what is really stored, so after a wrong passphrase or a cancel the
    // box is unticked again.
    load();
}

void SecurityFrame::turnOn()
{
    if (!closeScreens())
        return;
    bool remember = false;
    const std::optional<QString> pass = askNew(&remember);
    if (!pass)
        return;
    QString error;
    // The wait cursor covers only the rewrite, not the prompts before it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = BookSecurity::turnOn(Ostrel::DataPath, *pass, &error);
    QApplication::restoreOverrideCursor();
    // The passphrase goes to the secret store only after the book was encrypted with it, and only
    // when the user asked.
    if (done && remember)
        rememberPassphrase(Ostrel::DataPath, *pass);
    report(done,
           tr("The book is encrypted. Keep the passphrase safe: without it the book cannot be opened."),
           error);
    load();
}

void SecurityFrame::change()
{
    if (!closeScreens())
        return;
    // The present passphrase is asked before the new one; askNew gets no pointer, so no remember
    // choice is offered here.
    const std::optional<QString> old = askOne(tr("The present passphrase:"));
    if (!old)
        return;
    const std::optional<QString> pass = askNew();
    if (!pass)
        return;
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = BookSecurity::changePassphrase(Ostrel::DataPath, *old, *pass, &error);
    QApplication::restoreOverrideCursor();
    report(done, tr("The passphrase is changed."), error);
    load();
}

void SecurityFrame::turnOff()
{
    if (!closeScreens())
        return;
    // The default answer is No, so pressing Enter leaves the book encrypted.
    if (ask(tr("Store the book without encryption? Anyone who can read its file can then read your "
                           "records."),
            PromptButtons::YesNo, PromptIcon::Question, QString(), PromptAnswer::No)
        != PromptAnswer::Yes)
        return;
    const std::optional<QString> pass = askOne(tr("The passphrase of the book:"));
    if (!pass)
        return;
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The passphrase is needed to read the book before it is written back without encryption.
    const bool done = BookSecurity::turnOff(Ostrel::DataPath, *pass, &error);
    QApplication::restoreOverrideCursor();
    report(done, tr("The book is no longer encrypted."), error);
    load();
}
