// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The sync tests' own book: the user the server is started with, and SQL run on the book open for the run.
namespace SyncTestBook {

inline const QString User = QStringLiteral("ann");
inline const QString Password = QStringLiteral("s3cret pw");
// Runs `sql` on the book; a failure fails the test with SQLite's message.
void exec(const QString& sql);
// The rows of `sql`, each as its cells joined by "|".
QStringList rows(const QString& sql);

} // namespace SyncTestBook
