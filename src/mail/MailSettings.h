// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The outgoing mail settings: the server in the records database's Setup table (MailServer), the port,
// security, user name and sender address in the settings file (MailPort, MailSecurity, MailUser,
// MailFrom, and MailCAFile for certificates of a private authority).

#include "SmtpSender.h"

#include <QString>

struct MailSettings {
    QString server;
    int port = 0; // 0: the security's usual port
    MailSecurity security = MailSecurity::StartTls;
    QString user;
    QString from;
    QString caFile;
};

inline constexpr int MailServerMaxLength = 70;

MailSettings loadMailSettings();
// Stores every value; false when the server could not be written to the Setup table.
bool saveMailSettings(const MailSettings& settings);

// The Setup table's MailServer (blank when the database, the table or the row is missing).
QString readMailServer();
// Writes MailServer into the first row of the Setup table, adding the row when the table is empty.
bool writeMailServer(const QString& server);

// The account the sender uses for these settings (without the password).
MailAccount mailAccount(const MailSettings& settings);
