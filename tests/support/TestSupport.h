#pragma once
// Shared helpers for the test programs.

#include "Globals.h"

#include <QString>
#include <QTemporaryDir>

// A fresh program folder in a temporary directory, with IniFile, DataPath and DataPDBPath pointing into it.
class TestHome {
public:
    TestHome();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// The source tree (for fixtures kept in the repository).
QString testSourceDir();
