/*
 * Entry point of the program. With "--play", it builds an application without a window, preferring
 * the offscreen platform when no display is known, and returns what Print::runPlayCommand returns.
 * Otherwise it resolves the program folder from the arguments and runs the event loop over a plain
 * titled main window.
 */
#include "Main.h"

#include "PlayCommand.h"
#include "ProgramFolder.h"

#include <QApplication>
#include <QMainWindow>

int ostrelMain(int argc, char** argv)
{
    // "--play SCRIPT --pdf OUT.pdf": print a script to PDF without opening any window.
    QStringList rawArguments;
    // The raw argv is copied before QApplication exists, because the choice of platform has to be
    // made before it is constructed.
    for (int i = 0; i < argc; ++i)
        rawArguments << QString::fromLocal8Bit(argv[i]);
    if (Print::isPlayCommand(rawArguments)) {
        // Offscreen is forced only when no platform was chosen and neither an X11 nor a Wayland
        // display is set, so a desktop session still gets a real platform.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
            && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Ostrel"));
        QApplication::setOrganizationName(QStringLiteral("Ostrel"));
        return Print::runPlayCommand(QApplication::arguments());
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ostrel"));
    QApplication::setOrganizationName(QStringLiteral("Ostrel"));
    resolveProgramFolder(QApplication::arguments());
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Ostrel 2006"));
    window.show();
    return QApplication::exec();
}
