#pragma once
// The program folder: where OL.ini, the databases, notes, logs and shipped pictures live.

#include <QString>
#include <QStringList>

// Chooses the program folder from `--home DIR`, then OSTREL_HOME, then the executable's folder when it
// is writable and the program is not installed (a copy kept on a removable drive), then the per-user
// data folder; creates it when missing and remembers it.
QString resolveProgramFolder(const QStringList& arguments);

// The remembered program folder (without a trailing separator).
QString programFolder();
void setProgramFolder(const QString& folder);

// A file of the program folder.
QString programFile(const QString& name);
