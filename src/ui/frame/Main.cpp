#include "Main.h"

#include "Backup.h"
#include "BookPassphrase.h"
#include "Booklet.h"
#include "CommandLine.h"
#include "EmailWindow.h"
#include "Globals.h"
#include "InstanceLock.h"
#include "Files.h"
#include "PlayCommand.h"
#include "ProgramFolder.h"
#include "MessageBoxPrompt.h"
#include "PreviewWindow.h"
#include "PrintScriptFolder.h"
#include "ProgressDialog.h"
#include "Prompt.h"
#include "SealedBook.h"
#include "Settings.h"
#include "SplashWindow.h"
#include "Startup.h"
#include "WindowFit.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QTemporaryFile>
#include <QTimer>

namespace {

// Whether files can be created in the program folder (checked by creating one: modes alone do not tell).
bool folderWritable(const QString& folder)
{
    QTemporaryFile probe(folder + QStringLiteral("/.ostrel-write-test-XXXXXX"));
    return probe.open();
}

// The start-up sequence of the windowed program.
int runProgram(QApplication& app)
{
    if (!folderWritable(programFolder())) {
        tell(QStringLiteral("Ostrel cannot write to its folder:\n%1\n\nYour records, settings and notes are kept "
                            "there. Start Ostrel with a folder you may write to, for example:\n"
                            "ostrel --home ~/ostrel")
                 .arg(QDir::toNativeSeparators(programFolder())),
             PromptIcon::Critical);
        return 1;
    }

    // A second running copy ends at once, without a message; a lock written on another computer is asked about.
    InstanceLock lock(programFolder());
    switch (lock.acquire()) {
    case InstanceLock::State::Held:
        break;
    case InstanceLock::State::RunningHere:
    case InstanceLock::State::Declined:
        return 0;
    case InstanceLock::State::Failed:
        tell(lock.errorString(), PromptIcon::Critical);
        return 1;
    }
    // With the lock held no other copy runs on this folder: a restore cut short is finished or undone, and
    // what a crash left behind can go.
    Backup::finishInterruptedRestore();
    RemoveLeftovers(programFolder());
    Print::removeLeftoverPrintScripts();

    QApplication::setOverrideCursor(Qt::WaitCursor);
    InitialiseGlobals();
    if (!OfferSetAsideBook()) {
        QApplication::restoreOverrideCursor();
        return 1;
    }
    SplashWindow splash;
    if (SettingTrue(readSetting(QStringLiteral("ShowSplashScreen")), true)) {
        splash.show();
        QApplication::processEvents();
    }
    ResetDatabasePaths();
    QApplication::processEvents();
    // An encrypted book is opened in memory before anything reads it; a wrong passphrase changes nothing.
    if (OpenEncryptedBook(Ostrel::DataPath) == BookOpening::Refused) {
        QApplication::restoreOverrideCursor();
        return 1;
    }
    const bool carryOn = CheckDatabases();
    QApplication::restoreOverrideCursor();
    if (!carryOn)
        return 1;
    TellOpenBookFiles();
    TellBookBesideProgram(QCoreApplication::applicationDirPath());
    ProbeImportSources();

    QObject::connect(&splash, &SplashWindow::handOver, &splash, [&splash] {
        LoadOstrel(&splash);
        // For the start-up benchmark: end once the main window is shown and every pending event has run.
        if (qEnvironmentVariableIsSet("OSTREL_QUIT_WHEN_IDLE"))
            QTimer::singleShot(0, qApp, [] { QApplication::quit(); });
    });
    splash.startHandOver();
    app.setQuitOnLastWindowClosed(true);
    const int exitCode = QApplication::exec();
    SealedBook::closeAll();
    Print::removePrintScriptFolder();
    return exitCode;
}

} // namespace

int ostrelMain(int argc, char** argv)
{
    // Before anything is written: the book, its settings, journals and exports are for this user alone.
    usePrivateFileModes();
    QStringList rawArguments;
    for (int i = 0; i < argc; ++i)
        rawArguments << QString::fromLocal8Bit(argv[i]);
    // --help, --version and a mistaken command line answer before the toolkit starts: no window, no display.
    const bool printingForm = Print::isPlayCommand(rawArguments) || Print::isBookCommand(rawArguments)
        || Backup::isBackupCommand(rawArguments);
    if (!printingForm) {
        const int exitCode = CommandLine::answerImmediately(CommandLine::parse(rawArguments));
        if (exitCode >= 0)
            return exitCode;
    }

    installMessageBoxPrompt();
    Print::installPreviewWindow();
    installEmailWindow();
    // "--play SCRIPT --pdf OUT.pdf": print a script to PDF without opening any window.
    if (Print::isPlayCommand(rawArguments)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
            && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Ostrel"));
        QApplication::setOrganizationName(QStringLiteral("Ostrel"));
        return Print::runPlayCommand(QApplication::arguments());
    }
    // "--book OUT.pdf": print the booklet with the saved options to PDF, without opening any window.
    if (Print::isBookCommand(rawArguments)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
            && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("OSTREL_UNATTENDED", "1");  // messages go to stderr; nobody is there to answer
        QApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Ostrel"));
        QApplication::setOrganizationName(QStringLiteral("Ostrel"));
        return Print::runBookCommand(QApplication::arguments());
    }
    // "--backup FILE" / "--restore FILE": the book to or from an archive, without opening any window.
    if (Backup::isBackupCommand(rawArguments)) {
        qputenv("OSTREL_UNATTENDED", "1");
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Ostrel"));
        QCoreApplication::setOrganizationName(QStringLiteral("Ostrel"));
        return Backup::runBackupCommand(QCoreApplication::arguments());
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ostrel"));
    QApplication::setOrganizationName(QStringLiteral("Ostrel"));
    QApplication::setApplicationVersion(CommandLine::programVersion());
    WindowFit::installForAllWindows(); // every window inside the screen's available area
    // The desktop finds the entry, and with it the icon, by this name; the built-in icon serves a
    // program run from its build folder.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.ostrel.Ostrel"));
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
    installProgressDialog(); // the printing forms above keep their progress on standard error
    const QStringList args = QApplication::arguments();
    resolveProgramFolder(args);
    return runProgram(app);
}
