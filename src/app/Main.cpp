#include "Main.h"

#include "ProgramFolder.h"

#include <QApplication>
#include <QMainWindow>

int ostrelMain(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ostrel"));
    QApplication::setOrganizationName(QStringLiteral("Ostrel"));
    resolveProgramFolder(QApplication::arguments());
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Ostrel 2006"));
    window.show();
    return QApplication::exec();
}
