// SPDX-License-Identifier: GPL-3.0-or-later
#include "ValidAsOf.h"

#include "ChangeLog.h"
#include "DateText.h"
#include "Globals.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace Print::ValidAsOf {

namespace {

    // Change times are looked up by table and record ID; page holds the newest change among
    // records noted on the page now being recorded, and current holds the record still in progress
    // so it can open the next page.
    struct State {
        bool active = false;
        QHash<QString, QDateTime> times;
        QDateTime newest;
        QDateTime page;
        QDateTime current; // the record being printed
    };
    State& state()
    {
        // One state for the whole run, built on first use.
        static State s;
        return s;
    }

    QString tableOf(const QSqlQuery& query)
    {
        // Takes the first table name after FROM, with or without brackets, in any letter case; a
        // query with no match yields an empty name.
        static const QRegularExpression from(QStringLiteral("\\bFROM\\s+\\[?([A-Za-z_][A-Za-z0-9_]*)\\]?"),
                                             QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = from.match(query.lastQuery());
        return m.hasMatch() ? m.captured(1) : QString();
    }

} // namespace

void begin(const QString& dataPath)
{
    State& s = state();
    // Everything from a previous booklet is dropped before the new change times are read.
    s = State {};
    s.active = true;
    s.times = ChangeLog::changeTimes(dataPath);
    s.newest = ChangeLog::newestChange(dataPath);
}

void end()
{
    state() = State {};
}

bool active()
{
    return state().active;
}

void record(const QSqlQuery& query)
{
    State& s = state();
    if (!s.active || s.times.isEmpty())
        return;
    const int id = query.record().indexOf(QStringLiteral("ID"));
    if (id < 0)
        return;
    s.current = s.times.value(ChangeLog::key(tableOf(query), query.value(id).toLongLong()));
    // The page keeps the newest of the times noted on it; records with no known change leave it as
    // it is.
    if (s.current.isValid() && (!s.page.isValid() || s.current > s.page))
        s.page = s.current;
}

void recordDone()
{
    state().current = QDateTime();
}

QDateTime takePage()
{
    State& s = state();
    const QDateTime page = s.page;
    // The page is advanced even when inactive; the next page begins with the current record's
    // time, or null after recordDone.
    s.page = s.current;
    return s.active ? page : QDateTime();
}

QDateTime newest()
{
    return state().active ? state().newest : QDateTime();
}

QString text(const QDateTime& when)
{
    return QCoreApplication::translate("Booklet", "Valid as of ") + DateText::format(when.toLocalTime().date(), Ostrel::DateDisplayFormat);
}

} // namespace Print::ValidAsOf
