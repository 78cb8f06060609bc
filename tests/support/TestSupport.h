// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared helpers for the test programs.

#include "Globals.h"

#include <QByteArray>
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

// The bytes of a file (empty when it cannot be read).
QByteArray bytesOf(const QString& path);
// Whether any file under `folder`, hidden ones and sub-folders included, holds `text`.
bool anyFileHolds(const QString& folder, const QByteArray& text);
