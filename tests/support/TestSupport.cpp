#include "TestSupport.h"

#include "Globals.h"
#include "ProgramFolder.h"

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
