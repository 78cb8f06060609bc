// SPDX-License-Identifier: GPL-3.0-or-later
#include "MailSettingsFrame.h"

#include "MailSettings.h"
#include "Prompt.h"
#include "SecretStore.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Makes the label the editor's buddy, so a "&" in the label gives a shortcut to the editor. The
// accessible name is the label with every "&" removed; "Mail &server" becomes "Mail server". The
// editor is returned so the caller can keep it.
template <typename W> W* row(QFormLayout* form, const QString& label, W* editor)
{
    auto* caption = new QLabel(label);
    caption->setBuddy(editor);
    QString name = label;
    // remove() changes only the copy `name`, not the label's text.
    editor->setAccessibleName(name.remove(QLatin1Char('&')));
    form->addRow(caption, editor);
    return editor;
}

} // namespace

MailSettingsFrame::MailSettingsFrame(QWidget* parent)
    : QGroupBox(tr(" E-mail "), parent)
{
    setObjectName(QStringLiteral("fraEmail"));
    auto* form = new QFormLayout(this);
    txtMailServer = row(form, tr("Mail server"), new QLineEdit);
    txtMailServer->setObjectName(QStringLiteral("txtMailServer"));
    txtMailServer->setMaxLength(MailServerMaxLength);
    txtMailServer->setPlaceholderText(QStringLiteral("smtp.example.com"));
    txtMailPort = row(form, tr("Port"), new QSpinBox);
    txtMailPort->setObjectName(QStringLiteral("txtMailPort"));
    // Port 0 is the spin box's minimum, so it shows as "Usual" instead of the number.
    txtMailPort->setRange(0, 65535);
    txtMailPort->setSpecialValueText(tr("Usual"));
    cboMailSecurity = row(form, tr("Security"), new QComboBox);
    cboMailSecurity->setObjectName(QStringLiteral("cboMailSecurity"));
    // Each item keeps its MailSecurity value as an int. load() finds the row by that value and
    // save() reads it back.
    cboMailSecurity->addItem(tr("None"), int(MailSecurity::None));
    cboMailSecurity->addItem(QStringLiteral("STARTTLS"), int(MailSecurity::StartTls));
    cboMailSecurity->addItem(QStringLiteral("TLS"), int(MailSecurity::Tls));
    txtMailUser = row(form, tr("User name"), new QLineEdit);
    txtMailUser->setObjectName(QStringLiteral("txtMailUser"));
    txtMailFrom = row(form, tr("Sender address"), new QLineEdit);
    txtMailFrom->setObjectName(QStringLiteral("txtMailFrom"));
    txtMailFrom->setMaxLength(254);
    cmdForgetPassword = new QPushButton(tr("&Forget Password"));
    cmdForgetPassword->setObjectName(QStringLiteral("cmdForgetPassword"));
    cmdForgetPassword->setAccessibleName(tr("Forget Password"));
    cmdForgetPassword->setToolTip(tr("Forget the remembered password of this user"));
    form->addRow(QString(), cmdForgetPassword);
    connect(cmdForgetPassword, &QPushButton::clicked, this, [this] {
        QString why;
        // The password is forgotten for the server and user name typed now, which may not yet be
        // saved.
        if (MailSecret::forget(txtMailServer->text(), txtMailUser->text(), &why))
            tell(tr("The remembered password is forgotten."), PromptIcon::Information);
        else
            // The store's own reason is a message of the desktop's bus, meaningless to most users.
            tell(tr("The desktop's password store (keyring) is not running, so no password of this "
                                "user is remembered here and there is nothing to forget."),
                 PromptIcon::Information);
    });
    // A password is remembered for a user name: without one there is nothing to forget.
    const auto followUser = [this] { cmdForgetPassword->setEnabled(!txtMailUser->text().trimmed().isEmpty()); };
    // The button follows the user name as it is typed.
    connect(txtMailUser, &QLineEdit::textChanged, this, followUser);
    load();
    // This sets the button for the user name that load() put in the box.
    followUser();
}

void MailSettingsFrame::load()
{
    const MailSettings s = loadMailSettings();
    txtMailServer->setText(s.server);
    txtMailPort->setValue(s.port);
    // findData() gives −1 for a stored value that has no row; std::max turns that into row 0,
    // "None".
    cboMailSecurity->setCurrentIndex(std::max(0, cboMailSecurity->findData(int(s.security))));
    txtMailUser->setText(s.user);
    txtMailFrom->setText(s.from);
}

bool MailSettingsFrame::save()
{
    MailSettings s = loadMailSettings(); // keeps what the frame does not show (the CA file)
    s.server = txtMailServer->text().trimmed();
    s.port = txtMailPort->value();
    // The security is read from the chosen row's data, not from its text.
    s.security = MailSecurity(cboMailSecurity->currentData().toInt());
    s.user = txtMailUser->text().trimmed();
    s.from = txtMailFrom->text().trimmed();
    // The result is whatever saveMailSettings() reports.
    return saveMailSettings(s);
}
