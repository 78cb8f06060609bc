#include "MailSettings.h"

#include "Database.h"
#include "Globals.h"
#include "Settings.h"

#include <QFile>
#include <QSqlQuery>

QString readMailServer()
{
    if (Ostrel::DataPath.isEmpty() || !QFile::exists(Ostrel::DataPath))
        return QString();
    DbConnection conn(Ostrel::DataPath, DbConnection::ReadOnly);
    if (!conn.isOpen())
        return QString();
    QSqlQuery query(conn.db());
    if (query.exec(QStringLiteral("SELECT [MailServer] FROM [Setup] ORDER BY rowid LIMIT 1")) && query.next())
        return query.value(0).toString();
    return QString();
}

bool writeMailServer(const QString& server)
{
    if (Ostrel::DataPath.isEmpty() || !QFile::exists(Ostrel::DataPath))
        return false;
    DbConnection conn(Ostrel::DataPath, DbConnection::ReadWrite);
    if (!conn.isOpen())
        return false;
    const QString value = server.trimmed().left(MailServerMaxLength);
    QSqlQuery query(conn.db());
    if (!query.exec(QStringLiteral("SELECT rowid FROM [Setup] ORDER BY rowid LIMIT 1")))
        return false;
    if (query.next()) {
        const qint64 row = query.value(0).toLongLong();
        QSqlQuery update(conn.db());
        update.prepare(QStringLiteral("UPDATE [Setup] SET [MailServer] = ? WHERE rowid = ?"));
        update.addBindValue(value);
        update.addBindValue(row);
        return update.exec();
    }
    QSqlQuery insert(conn.db());
    insert.prepare(QStringLiteral("INSERT INTO [Setup] ([MailServer]) VALUES (?)"));
    insert.addBindValue(value);
    return insert.exec();
}

MailSettings loadMailSettings()
{
    MailSettings s;
    s.server = readMailServer().trimmed();
    bool ok = false;
    const int port = readSetting(QStringLiteral("MailPort")).toInt(&ok);
    s.port = ok && port > 0 && port < 65536 ? port : 0;
    s.security = securityFromName(readSetting(QStringLiteral("MailSecurity")));
    s.user = readSetting(QStringLiteral("MailUser"));
    s.from = readSetting(QStringLiteral("MailFrom"));
    s.caFile = readSetting(QStringLiteral("MailCAFile"));
    return s;
}

bool saveMailSettings(const MailSettings& s)
{
    writeSetting(QStringLiteral("MailPort"), s.port > 0 ? QString::number(s.port) : QString());
    writeSetting(QStringLiteral("MailSecurity"), securityName(s.security));
    writeSetting(QStringLiteral("MailUser"), s.user.simplified());
    writeSetting(QStringLiteral("MailFrom"), s.from.simplified());
    writeSetting(QStringLiteral("MailCAFile"), s.caFile.simplified());
    return writeMailServer(s.server);
}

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
