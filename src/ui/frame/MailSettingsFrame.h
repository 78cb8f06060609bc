// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Setup's " E-mail " frame: the outgoing mail server, its port and security, the user name and the
// sender address. It loads and saves itself (MailSettings); the password is never kept here.

#include <QGroupBox>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

class MailSettingsFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit MailSettingsFrame(QWidget* parent = nullptr);

    QLineEdit* txtMailServer = nullptr;
    QSpinBox* txtMailPort = nullptr;
    QComboBox* cboMailSecurity = nullptr;
    QLineEdit* txtMailUser = nullptr;
    QLineEdit* txtMailFrom = nullptr;
    QPushButton* cmdForgetPassword = nullptr;

    void load();
    // Writes every value; false when the server could not be stored in the Setup table.
    bool save();
};
