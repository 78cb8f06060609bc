// SPDX-License-Identifier: GPL-3.0-or-later
#include "MailSettings.h"

#include "Database.h"
#include "Globals.h"
#include "Settings.h"
#include "SetupInfo.h"

#include <QFile>
#include <QSqlQuery>

// Reads from the program's data folder through the overload that takes a path.
QString readMailServer()
{
    return readMailServer(Ostrel::DataPath);
}

bool writeMailServer(const QString& server)
{
    // The server is trimmed and cut to MailServerMaxLength (70) characters before it is stored.
    return writeMailServer(Ostrel::DataPath, server.trimmed().left(MailServerMaxLength));
}

MailSettings loadMailSettings()
{
    MailSettings s;
    s.server = readMailServer().trimmed();
    bool ok = false;
    const int port = readSetting(QStringLiteral("MailPort")).toInt(&ok);
    // A port that does not parse or lies outside 1 to 65535 loads as 0.
    s.port = ok && port > 0 && port < 65536 ? port : 0;
    s.security = securityFromName(readSetting(QStringLiteral("MailSecurity")));
    s.user = readSetting(QStringLiteral("MailUser"));
    s.from = readSetting(QStringLiteral("MailFrom"));
    s.caFile = readSetting(QStringLiteral("MailCAFile"));
    return s;
}

bool saveMailSettings(const MailSettings& s)
{
    // Port 0 is stored as an empty value, which loads back as 0 because `toInt` fails on it.
    writeSetting(QStringLiteral("MailPort"), s.port > 0 ? QString::number(s.port) : QString());
    writeSetting(QStringLiteral("MailSecurity"), securityName(s.security));
    // `simplified` trims and collapses inner blanks; the results of these setting writes are not
    // checked.
    writeSetting(QStringLiteral("MailUser"), s.user.simplified());
    writeSetting(QStringLiteral("MailFrom"), s.from.simplified());
    writeSetting(QStringLiteral("MailCAFile"), s.caFile.simplified());
    // The server is written last, and only its result decides the return value.
    return writeMailServer(s.server);
}

// The password is not carried here; it lives in the secret store.
MailAccount mailAccount(const MailSettings& s)
{
    MailAccount a;
    a.server = s.server;
    a.port = s.port;
    a.security = s.security;
    a.user = s.user;
    a.caFile = s.caFile;
    return a;
}
