// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the screenshot that the AppStream description shows: the main window with the Addresses screen
// over a few made-up addresses, in a fresh program folder.
//   ostrel_screenshot OUT.png
// Run by scripts/screenshot.sh; the result is kept in desktop/screenshots/.

#include "Database.h"
#include "Globals.h"
#include "MainWindow.h"
#include "MessageBoxPrompt.h"
#include "ProgramFolder.h"
#include "Settings.h"
#include "Startup.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

// Builds a fresh, throwaway program folder, seeds its records database with eight made-up
// addresses, shows the main window on the Addresses screen and saves a grab of it. It exits 0 when
// the PNG was written, 1 when the database check or the save fails, and 2 on wrong usage.
int main(int argc, char** argv)
{
    // Exactly one argument, the output path, is taken; anything else is a usage error.
    if (argc != 2) {
        std::fputs("usage: ostrel_screenshot OUT.png\n", stderr);
        return 2;
    }
    // Both variables must be set before QApplication is built, because the platform plugin is
    // chosen during its construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("OSTREL_UNATTENDED", "1");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ostrel"));
    QApplication::setOrganizationName(QStringLiteral("Ostrel"));
    installMessageBoxPrompt();
    // QTemporaryDir removes the folder when `home` goes out of scope at the end of main, so each
    // run starts empty and leaves nothing behind.
    QTemporaryDir home;
    // The folder is set first, then the globals and the database paths, then the databases are
    // checked. runBackupCommand in Backup.cpp uses the same order once it has chosen its folder.
    setProgramFolder(home.path());
    InitialiseGlobals();
    ResetDatabasePaths();
    if (!CheckDatabases())
        return 1;
    writeSetting(QStringLiteral("PromptScreen"), QStringLiteral("False"));
    {
        // The connection and its query belong to this block and are gone before the window is
        // built.
        DbConnection conn(Ostrel::DataPath, DbConnection::ReadWrite);
        QSqlQuery q(conn.db());
        // The five placeholders match the five strings in each row below, and PRINT is fixed at 1
        // for every row.
        q.prepare(QStringLiteral("INSERT INTO ADDRESS (NAME, EMAIL, HOMEPHONE, CELLPHONE, ADDRESS, PRINT) "
                                 "VALUES (?, ?, ?, ?, ?, 1)"));
        const char* const rows[][5] = {
            { "Abbott, Clara", "clara@abbott.example", "01632 960101", "07700 900101",
              "12 Mill Lane\nHarford HF1 2AB" },
            { "Baker's Garage", "service@bakers.example", "01632 960202", "", "Unit 4, Station Road\nHarford HF2 9CD" },
            { "Dr Patel (family doctor)", "", "01632 960303", "", "The Surgery, High Street\nHarford HF1 1AA" },
            { "Evans, Tom and Ruth", "evans@home.example", "01632 960404", "07700 900404",
              "3 Orchard Close\nWellby WB3 4EF" },
            { "Harford Insurance", "claims@harford.example", "0808 157 0505", "", "PO Box 55\nHarford HF9 9ZZ" },
            { "Morgan, Aunt Jo", "jo.morgan@mail.example", "01632 960606", "07700 900606",
              "Rose Cottage\nLittle Dene LD1 7GH" },
            { "Nguyen, Lan", "lan@nguyen.example", "", "07700 900707", "Flat 2, 40 River View\nWellby WB1 2JK" },
            { "School office", "office@school.example", "01632 960808", "", "Park Road\nHarford HF3 5LM" },
        };
        // The row's values are bound in column order, then the insert runs once per row.
        for (const auto& r : rows) {
            for (const char* v : r)
                q.addBindValue(QString::fromUtf8(v));
            q.exec();
        }
    }
    MainWindow window;
    // This size becomes the size of the screenshot, because grab() captures the whole window.
    window.resize(1280, 800);
    window.show();
    window.selectCategory(QStringLiteral("Addresses"));
    QString out = QString::fromLocal8Bit(argv[1]);
    bool saved = false;
    // The 500 ms delay lets the event loop lay out and paint the window before it is grabbed.
    // quit() then ends app.exec(), so `saved` is read only after the lambda has run.
    QTimer::singleShot(500, &app, [&] {
        saved = window.grab().save(out, "PNG");
        app.quit();
    });
    app.exec();
    if (!saved)
        std::fprintf(stderr, "ostrel_screenshot: cannot write %s\n", argv[1]);
    return saved ? 0 : 1;
}
