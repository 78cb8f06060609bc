#include "SecurityFrame.h"

#include "BookSecurity.h"
#include "Globals.h"
#include "MainWindow.h"
#include "Prompt.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace {

std::optional<QString> askOne(const QString& text)
{
    if (auto answer = askPassword(text))
        return answer->password;
    return std::nullopt;
}

// A new passphrase, typed twice; nothing when cancelled or when the two differ (said so).
std::optional<QString> askNew()
{
    const std::optional<QString> first = askOne(QStringLiteral("The new passphrase:"));
    if (!first)
        return std::nullopt;
    if (first->isEmpty()) {
        tell(QStringLiteral("An empty passphrase does not protect anything."), PromptIcon::Exclamation);
        return std::nullopt;
    }
    const std::optional<QString> again = askOne(QStringLiteral("The new passphrase once more:"));
    if (!again)
        return std::nullopt;
    if (*again != *first) {
        tell(QStringLiteral("The two passphrases differ; nothing was changed."), PromptIcon::Exclamation);
        return std::nullopt;
    }
    return first;
}

// Record screens hold connections to the book as it is now: they close (saving their edits) first.
bool closeScreens()
{
    MainWindow* main = MainWindow::instance();
    return !main || main->closeRecordScreens();
}

void report(bool done, const QString& doneText, const QString& error)
{
    if (done)
        tell(doneText, PromptIcon::Information);
    else
        tell(error.isEmpty() ? QStringLiteral("Nothing was changed.") : error, PromptIcon::Exclamation);
}

} // namespace

SecurityFrame::SecurityFrame(QWidget* parent)
    : QGroupBox(QStringLiteral(" Security "), parent)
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
        b->setAccessibleName(QString(caption).remove(QLatin1Char('&')).remove(QStringLiteral("...")));
        buttons->addWidget(b);
        return b;
    };
    cmdEncrypt = make(QStringLiteral("&Encrypt the book..."), "cmdEncrypt");
    cmdChange = make(QStringLiteral("C&hange passphrase..."), "cmdChangePassphrase");
    cmdDecrypt = make(QStringLiteral("&Stop encrypting..."), "cmdDecrypt");
    layout->addLayout(buttons);
    connect(cmdEncrypt, &QPushButton::clicked, this, &SecurityFrame::turnOn);
    connect(cmdChange, &QPushButton::clicked, this, &SecurityFrame::change);
    connect(cmdDecrypt, &QPushButton::clicked, this, &SecurityFrame::turnOff);
}

void SecurityFrame::load()
{
    const bool encrypted = BookSecurity::isEncrypted(Ostrel::DataPath);
    lblState->setText(encrypted ? QStringLiteral("The book is encrypted: it opens only with its passphrase.")
                                : QStringLiteral("The book is not encrypted."));
    cmdEncrypt->setEnabled(!encrypted);
    cmdChange->setEnabled(encrypted);
    cmdDecrypt->setEnabled(encrypted);
}

void SecurityFrame::turnOn()
{
    if (!closeScreens())
        return;
    const std::optional<QString> pass = askNew();
    if (!pass)
        return;
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = BookSecurity::turnOn(Ostrel::DataPath, *pass, &error);
    QApplication::restoreOverrideCursor();
    report(done,
           QStringLiteral("The book is encrypted. Keep the passphrase safe: without it the book cannot be opened."),
           error);
    load();
}

void SecurityFrame::change()
{
    if (!closeScreens())
        return;
    const std::optional<QString> old = askOne(QStringLiteral("The present passphrase:"));
    if (!old)
        return;
    const std::optional<QString> pass = askNew();
    if (!pass)
        return;
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = BookSecurity::changePassphrase(Ostrel::DataPath, *old, *pass, &error);
    QApplication::restoreOverrideCursor();
    report(done, QStringLiteral("The passphrase is changed."), error);
    load();
}

void SecurityFrame::turnOff()
{
    if (!closeScreens())
        return;
    if (ask(QStringLiteral("Store the book without encryption? Anyone who can read its file can then read your "
                           "records."),
            PromptButtons::YesNo, PromptIcon::Question, QString(), PromptAnswer::No)
        != PromptAnswer::Yes)
        return;
    const std::optional<QString> pass = askOne(QStringLiteral("The passphrase of the book:"));
    if (!pass)
        return;
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = BookSecurity::turnOff(Ostrel::DataPath, *pass, &error);
    QApplication::restoreOverrideCursor();
    report(done, QStringLiteral("The book is no longer encrypted."), error);
    load();
}
