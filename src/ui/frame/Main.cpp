// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncCommand.h"
#include "Main.h"

#include "Backup.h"
#include "BookPassphrase.h"
#include "Booklet.h"
#include "CommandLine.h"
#include "EmailWindow.h"
#include "EmergencyPage.h"
#include "IceCards.h"
#include "ImportCommand.h"
#include "EncryptCommand.h"
#include "ExpiryCommand.h"
#include "Globals.h"
#include "InstanceLock.h"
#include "FileCommands.h"
#include "MainWindow.h"
#include "Files.h"
#include "PlayCommand.h"
#include "ProgramFolder.h"
#include "MessageBoxPrompt.h"
#include "PreviewWindow.h"
#include "PrintScriptFolder.h"
#include "ProgressDialog.h"
#include "Prompt.h"
#include "SealedBook.h"
#include "SecretStore.h"
#include "Settings.h"
#include "SplashWindow.h"
#include "Translations.h"
#include "Startup.h"
#include "WindowFit.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QPointer>
#include <QTemporaryFile>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// Whether files can be created in the program folder (checked by creating one: modes alone do not tell).
bool folderWritable(const QString& folder)
{
    QTemporaryFile probe(folder + QStringLiteral("/.ostrel-write-test-XXXXXX"));
    return probe.open();
}

// For the start-up benchmark: when $OSTREL_START_TIMES names a file, a line "<moment> <nanoseconds>" of the
// monotonic clock is added to it for the start and the end of the splash's pause.
void noteStartMoment(const char* moment)
{
    static const QByteArray file = qgetenv("OSTREL_START_TIMES");
    if (file.isEmpty())
        return;
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (FILE* f = std::fopen(file.constData(), "a")) {
        std::fprintf(f, "%s %lld\n", moment, static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fclose(f);
    }
}

// The start-up sequence of the windowed program.
int runProgram(QApplication& app)
{
    if (!folderWritable(programFolder())) {
        tell(QCoreApplication::translate("Main", "Ostrel cannot write to its folder:\n%1\n\nYour records, settings and notes are kept "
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
        // A file opened with Ostrel while it runs is not lost without a word.
        if (const QStringList files = CommandLine::parse(QApplication::arguments()).files; !files.isEmpty())
            tell(QCoreApplication::translate("Main", "Ostrel is already open. To bring %1 into the book, use File \u25B8 Import... in its "
                                "window.")
                     .arg(files.size() == 1 ? QDir::toNativeSeparators(files.first())
                                            : QStringLiteral("these %1 files").arg(files.size())),
                 PromptIcon::Information);
        return 0;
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
    const bool carryOn = CheckDatabases();
    QApplication::restoreOverrideCursor();
    if (!carryOn)
        return 1;
    TellOpenBookFiles();
    TellBookBesideProgram(QCoreApplication::applicationDirPath());
    ProbeImportSources();

    // Files given on the command line (the desktop's "Open with") are imported once the window is up.
    const QStringList files = CommandLine::parse(QApplication::arguments()).files;
    // The main window is built while the splash counts its ticks, and only shown at the hand-over.
    QPointer<MainWindow> prepared;
    QObject::connect(&splash, &SplashWindow::handOver, &splash, [&splash, &prepared, files] {
        noteStartMoment("hand-over");
        MainWindow* main = LoadOstrel(&splash, prepared);
        if (!files.isEmpty())
            QTimer::singleShot(0, main, [main, files] { main->fileCommands()->importFiles(files); });
        // For the start-up benchmark: end once the main window is shown and every pending event has run.
        if (qEnvironmentVariableIsSet("OSTREL_QUIT_WHEN_IDLE"))
            QTimer::singleShot(0, qApp, [] { QApplication::quit(); });
    });
    noteStartMoment("pause");
    splash.startHandOver([&prepared] { prepared = PrepareOstrel(); });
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
    // A passphrase the user asked to remember lives in the desktop's secret store, for windows and headless runs.
    installPassphraseStore({ [](const QString& book) { return BookSecret::lookup(book); },
                             [](const QString& book, const QString& pass) { return BookSecret::store(book, pass); },
                             [](const QString& book) { return BookSecret::forget(book); } });
    QStringList rawArguments;
    for (int i = 0; i < argc; ++i)
        rawArguments << QString::fromLocal8Bit(argv[i]);
    // "--passphrase-fd N" serves every form below; it is taken off before they read their own options.
    QString fdError;
    const int passphraseFd = takePassphraseFdOption(rawArguments, &fdError);
    if (passphraseFd == -2) {
        std::fprintf(stderr, "ostrel: %s\n", qPrintable(fdError));
        return 2;
    }
    std::vector<QByteArray> keptArguments;
    std::vector<char*> keptArgv;
    if (passphraseFd >= 0) {
        usePassphraseDescriptor(passphraseFd);
        for (const QString& a : std::as_const(rawArguments))
            keptArguments.push_back(a.toLocal8Bit());
        for (QByteArray& a : keptArguments)
            keptArgv.push_back(a.data());
        keptArgv.push_back(nullptr);
        argc = int(keptArguments.size());
        argv = keptArgv.data();
    }
    // --help, --version and a mistaken command line answer before the toolkit starts: no window, no display.
    const bool printingForm = Print::isPlayCommand(rawArguments) || Print::isBookCommand(rawArguments)
        || Print::isEmergencyCommand(rawArguments) || Print::isIceCardsCommand(rawArguments)
        || Backup::isBackupCommand(rawArguments) || ContactImport::isImportCommand(rawArguments)
        || EncryptCommand::isEncryptCommand(rawArguments) || ExpiryCommand::isExpiryCommand(rawArguments)
        || SyncCommand::isSyncCommand(rawArguments);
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
        Translations::install(QLocale::system());
        return Print::runPlayCommand(QApplication::arguments());
    }
    // "--book OUT.pdf" / "--emergency OUT.pdf": the booklet with the saved options, or the emergency page, to
    // PDF without opening any window.
    if (Print::isBookCommand(rawArguments) || Print::isEmergencyCommand(rawArguments)
        || Print::isIceCardsCommand(rawArguments)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
            && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("OSTREL_UNATTENDED", "1");  // messages go to stderr; nobody is there to answer
        QApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Ostrel"));
        QApplication::setOrganizationName(QStringLiteral("Ostrel"));
        Translations::install(QLocale::system());
        if (Print::isEmergencyCommand(rawArguments))
            return Print::runEmergencyCommand(QApplication::arguments());
        if (Print::isIceCardsCommand(rawArguments))
            return Print::runIceCardsCommand(QApplication::arguments());
        return Print::runBookCommand(QApplication::arguments());
    }
    // "--encrypt" / "--decrypt": the book's encryption turned on or off, without opening any window.
    if (EncryptCommand::isEncryptCommand(rawArguments)) {
        qputenv("OSTREL_UNATTENDED", "1");
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Ostrel"));
        QCoreApplication::setOrganizationName(QStringLiteral("Ostrel"));
        Translations::install(QLocale::system());
        return EncryptCommand::run(QCoreApplication::arguments());
    }
    // "--backup FILE" / "--restore FILE": the book to or from an archive, without opening any window.
    if (Backup::isBackupCommand(rawArguments)) {
        qputenv("OSTREL_UNATTENDED", "1");
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Ostrel"));
        QCoreApplication::setOrganizationName(QStringLiteral("Ostrel"));
        Translations::install(QLocale::system());
        return Backup::runBackupCommand(QCoreApplication::arguments());
    }
    // "--sync": one sync of the book with its server, without opening any window.
    if (SyncCommand::isSyncCommand(rawArguments)) {
        qputenv("OSTREL_UNATTENDED", "1");
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Ostrel"));
        QCoreApplication::setOrganizationName(QStringLiteral("Ostrel"));
        Translations::install(QLocale::system());
        QCoreApplication::setApplicationVersion(CommandLine::programVersion());
        return SyncCommand::run(QCoreApplication::arguments());
    }
    // "--import FILE...": contacts and their dates into the book, without opening any window.
    if (ContactImport::isImportCommand(rawArguments)) {
        qputenv("OSTREL_UNATTENDED", "1");
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Ostrel"));
        QCoreApplication::setOrganizationName(QStringLiteral("Ostrel"));
        Translations::install(QLocale::system());
        return ContactImport::runImportCommand(QCoreApplication::arguments());
    }
    // "--coming-up [DAYS]": what runs out soon, read from the book without opening any window.
    if (ExpiryCommand::isExpiryCommand(rawArguments)) {
        qputenv("OSTREL_UNATTENDED", "1");
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Ostrel"));
        QCoreApplication::setOrganizationName(QStringLiteral("Ostrel"));
        Translations::install(QLocale::system());
        return ExpiryCommand::run(QCoreApplication::arguments());
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ostrel"));
    QApplication::setOrganizationName(QStringLiteral("Ostrel"));
    // Every form speaks the user's language (windows, printed pages, messages); --help and a mistaken command
    // line answer in English before this.
    Translations::install(QLocale::system());
    QApplication::setApplicationVersion(CommandLine::programVersion());
    WindowFit::installForAllWindows(); // every window inside the screen's available area
    // The desktop finds the entry, and with it the icon, by this name; the built-in icon serves a
    // program run from its build folder.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.ostrel.ostrel"));
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
    installProgressDialog(); // the printing forms above keep their progress on standard error
    const QStringList args = QApplication::arguments();
    resolveProgramFolder(args);
    return runProgram(app);
}
