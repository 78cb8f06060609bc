// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncTestBook.h"

#include "Database.h"
#include "Globals.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace SyncTestBook {

void exec(const QString& sql)
{
    // Each call opens its own connection to whichever book Ostrel::DataPath names now. A failing
    // QVERIFY2 returns only from this helper, so the calling test carries on, although it is
    // marked failed.
    DbConnection conn(Ostrel::DataPath);
    QSqlQuery q(conn.db());
    QVERIFY2(q.exec(sql), qPrintable(q.lastError().text() + "\n" + sql));
}

QStringList rows(const QString& sql)
{
    QStringList out;
    DbConnection conn(Ostrel::DataPath, DbConnection::ReadOnly);
    QSqlQuery q(conn.db());
    // A failed query is not reported; it just gives no rows. NULL and '' both read back as empty
    // cells.
    q.exec(sql);
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << q.value(i).toString();
        out << cells.join('|');
    }
    return out;
}

} // namespace SyncTestBook
