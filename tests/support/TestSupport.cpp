// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestSupport.h"

#include "Globals.h"
#include "ProgramFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

// Points the program folder and the book, PDB and ini globals into this object's temporary
// directory, so each TestHome gives a test its own files.
TestHome::TestHome()
{
    setProgramFolder(m_dir.path());
    Ostrel::IniFile = programFile(QStringLiteral("OL.ini"));
    Ostrel::DataPath = programFile(QStringLiteral("OSTREL.MDB"));
    Ostrel::DataPDBPath = programFile(QStringLiteral("OLP.MDB"));
    Ostrel::PasswordConnect = QStringLiteral(";pwd=QUENBOLT");
}

QString testSourceDir()
{
    return qEnvironmentVariable("OSTREL_TEST_SOURCE");
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file gives an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool anyFileHolds(const QString& folder, const QByteArray& text)
{
    // Hidden and system files count too; the walk stops at the first file that holds the text.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        if (bytesOf(it.next()).contains(text))
            return true;
    }
    return false;
}
