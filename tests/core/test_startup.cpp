// SPDX-License-Identifier: GPL-3.0-or-later
#include "DbHelpers.h"
#include "Files.h"
#include "Globals.h"
#include "ProgramFolder.h"
#include "Prompt.h"
#include "Settings.h"
#include "Startup.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Follows the program's start order: the globals are read from settings first, then the database
// paths are checked, then the databases are checked or created.
void startUp()
{
    InitialiseGlobals();
    ResetDatabasePaths();
    QVERIFY(CheckDatabases());
}

// Returns true only when the file opened and every byte was written.
bool writeBytes(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

QString ostrelExecutable()
{
    // The path of the built program comes from the OSTREL_EXE build definition.
    return QStringLiteral(OSTREL_EXE);
}

QProcessEnvironment programEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program run without a display. OSTREL_UNATTENDED is set for
    // every copy the tests start.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("OSTREL_UNATTENDED", "1");
    return env;
}

// Checks the condition every 50 ms and gives up once more than ms has passed; with 20000 that is
// about 400 checks.
bool waitFor(const std::function<bool()>& condition, int ms = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(50);
    }
    return true;
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    // A first start writes both database paths into the program folder and creates both databases
    // at version 9. It makes no backup and asks nothing.
    void firstStartCreatesSettingsAndBothDatabases()
    {
        TestHome home;
        ScriptedPrompt prompt;
        startUp();
        QCOMPARE(ReadSetting(Ostrel::IniFile, "Settings", "DataPath", ""), programFile("OSTREL.MDB"));
        QCOMPARE(ReadSetting(Ostrel::IniFile, "Settings", "DataPDBPath", ""), programFile("OLP.MDB"));
        QCOMPARE(DatabaseVersion(Ostrel::DataPath), 9);
        QCOMPARE(DatabaseVersion(Ostrel::DataPDBPath), 9);
        QVERIFY(!QFile::exists(programFile("OSTREL.BAK")));
        QVERIFY(prompt.questions().isEmpty());
    }

    void badDatabasePathsAreReset_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("blank") << "   ";
        QTest::newRow("removed drive") << "/media/gone/OSTREL.MDB";
        QTest::newRow("a folder") << "FOLDER";
    }

    void badDatabasePathsAreReset()
    {
        QFETCH(QString, value);
        TestHome home;
        // "FOLDER" is a marker in the data table; it is replaced by a real directory here because
        // the folder exists only once TestHome does.
        if (value == "FOLDER") {
            QDir(home.path()).mkdir("afolder");
            value = home.file("afolder");
        }
        // A path that is blank, on a missing drive or a directory is reset to the program folder's
        // OSTREL.MDB, and the reset is written back to the settings.
        QVERIFY(WriteSetting(home.file("OL.ini"), "Settings", "DataPath", value));
        InitialiseGlobals();
        ResetDatabasePaths();
        QCOMPARE(Ostrel::DataPath, programFile("OSTREL.MDB"));
        QCOMPARE(ReadSetting(Ostrel::IniFile, "Settings", "DataPath", ""), programFile("OSTREL.MDB"));
    }

    void existingPathIsKeptAsRead()
    {
        TestHome home;
        QDir(home.path()).mkdir("elsewhere");
        const QString other = home.file("elsewhere/MINE.MDB");
        QFile f(other);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // An empty file at that path is enough for the path to be kept as read.
        QVERIFY(WriteSetting(home.file("OL.ini"), "Settings", "DataPath", other));
        InitialiseGlobals();
        ResetDatabasePaths();
        QCOMPARE(Ostrel::DataPath, other);
    }

    void detectDateFormats_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("shortFormat");
        QTest::addColumn<QString>("mediumFormat");
        QTest::newRow("en_US month first") << "en_US" << "mm/dd/yyyy" << "mmm dd yyyy";
        QTest::newRow("en_GB day first") << "en_GB" << "dd/mm/yyyy" << "dd mmm yyyy";
        QTest::newRow("de_DE day first") << "de_DE" << "dd/mm/yyyy" << "dd mmm yyyy";
        // A year-first locale gets the month-first formats.
        QTest::newRow("ja_JP year first counts as month first") << "ja_JP" << "mm/dd/yyyy" << "mmm dd yyyy";
    }

    void detectDateFormats()
    {
        QFETCH(QString, locale);
        QFETCH(QString, shortFormat);
        QFETCH(QString, mediumFormat);
        DetectDateFormats(QLocale(locale));
        QCOMPARE(Ostrel::ShortDateFormat, shortFormat);
        QCOMPARE(Ostrel::MediumDateFormat, mediumFormat);
    }

    // Detecting a month-first machine changes only the short and medium formats. DateDisplay stays
    // day-first until a stored setting says otherwise.
    void dateDisplayStaysDayFirstOnMonthFirstMachine()
    {
        TestHome home;
        InitialiseGlobals();
        DetectDateFormats(QLocale("en_US"));
        QCOMPARE(Ostrel::DateDisplayFormat, QString("dd/mm/yyyy"));
        QCOMPARE(Ostrel::ShortDateFormat, QString("mm/dd/yyyy"));
        QVERIFY(WriteSetting(Ostrel::IniFile, "Settings", "DateDisplay", "mm/dd/yyyy"));
        InitialiseGlobals();
        QCOMPARE(Ostrel::DateDisplayFormat, QString("mm/dd/yyyy"));
    }

    void currentDatabaseIsNotTouched()
    {
        TestHome home;
        startUp();
        const QDateTime before = QFileInfo(Ostrel::DataPath).lastModified();
        // The 20 ms pause makes a rewrite during the second start show as a different modification
        // time.
        QThread::msleep(20);
        startUp();
        QCOMPARE(QFileInfo(Ostrel::DataPath).lastModified(), before);
        QVERIFY(!QFile::exists(programFile("OSTREL.BAK")));
        QVERIFY(!QFile::exists(programFile("NEWDB.MDB")));
    }

    // What a crash leaves under the program's own names goes; the user's files, names that only look alike and a
    // work folder that a running copy holds stay.
    void leftoversOfACrashAreRemoved()
    {
        TestHome home;
        // The ".restore-" and ".backup-" folders are removed together with their contents.
        QVERIFY(QDir(home.path()).mkpath(".restore-Ab12Cd/pictures"));
        QVERIFY(QDir(home.path()).mkpath(".backup-Ab12Cd"));
        QVERIFY(writeBytes(home.file(".backup-Ab12Cd/OSTREL.MDB"), "x"));
        const QStringList leftovers = {"cdb1A2.TMP", "cdb1A2.TMP-journal", "cdb1A2.ldb", "NEWDB.MDB",
                                       "NEWDB.MDB-journal", "book.pdf.part", ".book.pdf.1a2b3c4d.part",
                                       ".ostrel-write-test-AbC123"};
        // These names look like leftovers but are kept: a "cdb" prefix with another ending, a
        // prefix before "cdb", "NEWDB.MDB" with more after it, and the set-aside copy of a
        // restore.
        const QStringList kept = {"OSTREL.MDB", "OL.ini", "OSTREL.BAK", "cdb-notes.txt", "mycdb1.TMP", "NEWDB.MDB.txt",
                                  "OSTREL.MDB.before-restore-20260101-120000", ".restore-notes.txt"};
        for (const QString& name : leftovers + kept)
            QVERIFY(writeBytes(home.file(name), "x"));
        QVERIFY(QDir(home.path()).mkpath(".ostrel-work-dead01/sub"));
        QVERIFY(writeBytes(home.file(".ostrel-work-dead01/sub/PRINT.TMP"), "x"));
        // A lock whose owner is gone (a PID that no process has).
        QVERIFY(QDir(home.path()).mkpath(".ostrel-work-stale1"));
        // The ".held" file names PID 999999999, which has no process, so this work folder counts
        // as abandoned.
        QVERIFY(writeBytes(home.file(".ostrel-work-stale1/.held"), "999999999\nostrel\n\n"));
        // The WorkFolder stays alive while RemoveLeftovers runs, so its folder and PRINT.TMP must
        // survive.
        WorkFolder held;  // a running copy's work folder
        QVERIFY(held.isValid());
        QVERIFY(writeBytes(held.path() + "/PRINT.TMP", "x"));

        const QStringList removed = RemoveLeftovers(home.path());
        // Hidden entries are listed too. The held folder is dropped from the list by name because
        // that name is only known at run time.
        QStringList left = QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        left.removeOne(QFileInfo(held.path()).fileName());
        // Comparing as sets ignores the order of the listing.
        QCOMPARE(QSet<QString>(left.begin(), left.end()), QSet<QString>(kept.begin(), kept.end()));
        QVERIFY(removed.contains(".ostrel-work-dead01"));
        QVERIFY(removed.contains(".restore-Ab12Cd"));
        QVERIFY(removed.contains(".backup-Ab12Cd"));
        QVERIFY(removed.contains(".ostrel-work-stale1"));
        QVERIFY(QFileInfo::exists(held.path() + "/PRINT.TMP"));
    }

    // The book is gone but a restore set a copy of it aside: the start asks before it makes an empty book.
    void missingBookWithSetAsideCopyIsAskedAbout_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("carryOn");
        QTest::addColumn<bool>("copyBack");
        QTest::newRow("put the copy back") << int(PromptAnswer::Yes) << true << true;
        QTest::newRow("start with an empty book") << int(PromptAnswer::No) << true << false;
        QTest::newRow("stop") << int(PromptAnswer::Cancel) << false << false;
    }
    void missingBookWithSetAsideCopyIsAskedAbout()
    {
        QFETCH(int, answer);
        QFETCH(bool, carryOn);
        QFETCH(bool, copyBack);
        TestHome home;
        startUp();
        // The set-aside copy is named after the book with ".before-restore-" and a stamp added.
        const QString aside = Ostrel::DataPath + ".before-restore-20260101-120000";
        QVERIFY(QFile::rename(Ostrel::DataPath, aside));
        ScriptedPrompt prompt;
        prompt.addAnswer(PromptAnswer(answer));
        InitialiseGlobals();
        QCOMPARE(OfferSetAsideBook(), carryOn);
        QCOMPARE(prompt.questions().size(), 1);
        QVERIFY(prompt.questions().first().text.contains(QDir::toNativeSeparators(aside)));
        QCOMPARE(QFileInfo::exists(programFile("OSTREL.MDB")), copyBack);
        QCOMPARE(QFileInfo::exists(aside), !copyBack);
        if (copyBack)
            QCOMPARE(DatabaseVersion(programFile("OSTREL.MDB")), 9);
        // Without a set-aside copy nothing is asked.
        prompt.clear();
        // After Yes the copy was renamed back, so removing it fails; copyBack accepts that case.
        QVERIFY(QFile::remove(aside) || copyBack);
        QFile::remove(programFile("OSTREL.MDB"));
        // Without a set-aside copy the start goes on at once and asks nothing.
        QVERIFY(OfferSetAsideBook());
        QVERIFY(prompt.questions().isEmpty());
    }

    // A book that other users can read is said once, and left as it is.
    void openBookIsToldOnceAndLeftAsItIs_data()
    {
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<int>("iniMode");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("private book") << 0700 << 0600 << QStringList();
        // The folder's mode appears on its own, and the settings file appears with its name.
        QTest::newRow("open folder and settings") << 0755 << 0644 << QStringList{"(0755)", "OL.ini (0644)"};
        QTest::newRow("settings readable by the group") << 0700 << 0640 << QStringList{"OL.ini (0640)"};
    }

    void openBookIsToldOnceAndLeftAsItIs()
    {
        QFETCH(int, folderMode);
        QFETCH(int, iniMode);
        QFETCH(QStringList, told);
        TestHome home;
        ScriptedPrompt prompt;
        startUp();
        // Both databases are made private, so only the folder and the settings file vary between
        // rows.
        for (const QString& db : {Ostrel::DataPath, Ostrel::DataPDBPath})
            QVERIFY(::chmod(QFile::encodeName(db).constData(), 0600) == 0);
        QVERIFY(::chmod(QFile::encodeName(home.path()).constData(), mode_t(folderMode)) == 0);
        QVERIFY(::chmod(QFile::encodeName(Ostrel::IniFile).constData(), mode_t(iniMode)) == 0);

        // Returns true only when it reported something, and it asks at most one question.
        QCOMPARE(TellOpenBookFiles(), !told.isEmpty());
        QCOMPARE(prompt.questions().size(), told.isEmpty() ? 0 : 1);
        for (const QString& part : told)
            QVERIFY2(prompt.questions().at(0).text.contains(part), qPrintable(prompt.questions().at(0).text));
        // The modes are unchanged: the files are only reported, not fixed.
        QCOMPARE(fileMode(home.path()), folderMode);
        QCOMPARE(fileMode(Ostrel::IniFile), iniMode);

        // Once said, never again, even though nothing changed.
        QVERIFY(!TellOpenBookFiles());
        // The second call returns false and adds no question.
        QCOMPARE(prompt.questions().size(), told.isEmpty() ? 0 : 1);
    }

    // The program itself, started with the common umask 022 on a folder that does not exist yet: everything it
    // makes, the archive of a backup too, is for its user alone.
    void programMakesAPrivateBook()
    {
        QTemporaryDir dir;
        const QString home = dir.filePath("new/book");
        const QString archive = dir.filePath("book.tar.gz");
        QVERIFY(writeBytes(archive, "an older archive"));
        // An older archive made readable by others is meant to end up 0600 after the backup.
        QVERIFY(::chmod(QFile::encodeName(archive).constData(), 0644) == 0);
        // The umask set in this process is inherited by the child and restored once the child has
        // ended.
        const mode_t previous = ::umask(022);
        QProcess p;
        p.setProcessEnvironment(programEnvironment());
        p.start(ostrelExecutable(), {"--home", home, "--backup", archive});
        QVERIFY(p.waitForFinished(60000));
        ::umask(previous);
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        // Both new folders are 0700 in spite of umask 022, which would otherwise give 0755.
        QCOMPARE(fileMode(dir.filePath("new")), 0700);
        QCOMPARE(fileMode(home), 0700);
        for (const char* name : {"OL.ini", "OSTREL.MDB", "OLP.MDB"})
            QCOMPARE(fileMode(home + "/" + name), 0600);
        QCOMPARE(fileMode(archive), 0600);
        // No SQLite "-journal" file is left once the program has ended.
        QCOMPARE(QDir(home).entryList(QDir::Files | QDir::Hidden).filter("-journal"), QStringList());
    }

    // A book beside the program that is not the one in use is said once; one asked for (portable) is not.
    void bookLeftBesideTheProgramIsToldOnce_data()
    {
        QTest::addColumn<bool>("book");
        QTest::addColumn<bool>("portable");
        QTest::addColumn<bool>("told");
        QTest::newRow("a book there") << true << false << true;
        QTest::newRow("a portable book there") << true << true << false;
        QTest::newRow("nothing there") << false << false << false;
    }

    void bookLeftBesideTheProgramIsToldOnce()
    {
        QFETCH(bool, book);
        QFETCH(bool, portable);
        QFETCH(bool, told);
        TestHome home;
        // A temporary folder stands in for the program's folder.
        QTemporaryDir bin;
        if (book)
            QVERIFY(writeBytes(bin.filePath("OSTREL.MDB"), "records"));
        if (portable)
            QVERIFY(writeBytes(bin.filePath("portable"), ""));
        ScriptedPrompt prompt;
        InitialiseGlobals();
        QCOMPARE(TellBookBesideProgram(bin.path()), told);
        QCOMPARE(prompt.questions().size(), told ? 1 : 0);
        if (told)
            QVERIFY(prompt.questions().at(0).text.contains(bin.path()));
        // The second call reports nothing, whatever the row.
        QVERIFY(!TellBookBesideProgram(bin.path()));
        QCOMPARE(prompt.questions().size(), told ? 1 : 0);
        // The book beside the program is neither moved nor removed.
        QCOMPARE(QFileInfo::exists(bin.filePath("OSTREL.MDB")), book);
    }

    void importProbes()
    {
        TestHome home;
        InitialiseGlobals();
        QDir(home.path()).mkdir("contacts");
        // An existing contacts folder sets OutlookInstalled. A settings path for Calvaro that
        // names no file leaves CalvaroInstalled false.
        QVERIFY(writeSetting("ContactsFolder", home.file("contacts")));
        QVERIFY(writeSetting("CalvaroSettingsFile", home.file("CVR.INI")));
        ProbeImportSources();
        QVERIFY(Ostrel::OutlookInstalled);
        QVERIFY(!Ostrel::CalvaroInstalled);
        // Once that file exists with a DataPath and the contacts folder is missing, both flags
        // flip.
        QVERIFY(WriteSetting(home.file("CVR.INI"), "Settings", "DataPath", "x"));
        QVERIFY(writeSetting("ContactsFolder", home.file("nothing-here")));
        ProbeImportSources();
        QVERIFY(!Ostrel::OutlookInstalled);
        QVERIFY(Ostrel::CalvaroInstalled);
    }

    // The program itself, started on an empty folder: settings and both databases appear; a second copy
    // ends at once without a message.
    void programStartsOnEmptyFolderAndRefusesSecondCopy()
    {
        QTemporaryDir dir;
        // A crashed run left a work copy of the records and the compaction's copy behind.
        QVERIFY(writeBytes(dir.filePath("cdb7F3.TMP"), "card numbers"));
        QVERIFY(writeBytes(dir.filePath("NEWDB.MDB"), "half a database"));
        QProcess first;
        first.setProcessEnvironment(programEnvironment());
        first.start(ostrelExecutable(), {"--home", dir.path()});
        QVERIFY(first.waitForStarted());
        // Waits until OLP.MDB reaches version 9, then checks OSTREL.MDB and the stored DataPath.
        QVERIFY(waitFor([&] { return DatabaseVersion(dir.filePath("OLP.MDB")) == 9; }));
        QCOMPARE(DatabaseVersion(dir.filePath("OSTREL.MDB")), 9);
        QCOMPARE(ReadSetting(dir.filePath("OL.ini"), "Settings", "DataPath", ""), dir.filePath("OSTREL.MDB"));
        // The start removed both leftovers of the crashed run.
        QVERIFY(!QFile::exists(dir.filePath("cdb7F3.TMP")));
        QVERIFY(!QFile::exists(dir.filePath("NEWDB.MDB")));

        QProcess second;
        second.setProcessEnvironment(programEnvironment());
        // The second copy on the same folder must end within 10 s with exit code 0 and no "cannot"
        // message.
        second.start(ostrelExecutable(), {"--home", dir.path()});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(second.readAllStandardError().indexOf("cannot") < 0);

        // The first copy would not end on its own, so it is killed.
        first.kill();
        first.waitForFinished();
    }

    // A contacts file opened with the program (the desktop's "Open with") is imported once the window is up;
    // opened while a copy runs, the user hears where to import it instead of nothing happening.
    void fileOpenedWithTheProgramIsImported()
    {
        QTemporaryDir dir;
        const QString card = dir.filePath("friend.vcf");
        QVERIFY(writeBytes(card, "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Opened Withfriend\r\nTEL:555 0101\r\nEND:VCARD\r\n"));
        const QString home = dir.filePath("book");
        QProcessEnvironment env = programEnvironment();
        // Makes the program end once it has nothing left to do, so waitForFinished can return.
        env.insert("OSTREL_QUIT_WHEN_IDLE", "1");
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(ostrelExecutable(), {"--home", home, card});
        QVERIFY(p.waitForFinished(60000));
        const QByteArray said = p.readAllStandardError();
        QVERIFY2(p.exitCode() == 0, said.constData());
        // The import asked about the card and ended; unattended, the question took the answer that changes
        // nothing.
        QVERIFY2(said.contains("Opened Withfriend") && said.contains("friend.vcf has ended"), said.constData());

        QProcess first;
        first.setProcessEnvironment(programEnvironment());
        first.start(ostrelExecutable(), {"--home", home});
        QVERIFY(first.waitForStarted());
        // The lock names the running copy once it holds the folder.
        QVERIFY(waitFor([&] {
            QFile lock(home + "/ostrel.lock");
            return lock.open(QIODevice::ReadOnly) && lock.readAll().contains(QByteArray::number(first.processId()));
        }));
        QProcess second;
        second.setProcessEnvironment(programEnvironment());
        second.start(ostrelExecutable(), {"--home", home, card});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 0);
        // Started with the card while the first copy holds the folder, the second copy ends
        // normally and its message contains "already open".
        QVERIFY2(second.readAllStandardError().contains("already open"), "the second copy says where to import");
        first.kill();
        first.waitForFinished();
    }

    // A lock file written on another computer (a folder copied from there) is asked about, not obeyed
    // silently; nobody answers here, so the program stops and the folder stays as it was.
    void lockOfAnotherComputerIsAskedAbout()
    {
        QTemporaryDir dir;
        // The lock holds a PID and another computer's name. Unattended, the question gets no
        // answer and the program stops.
        QVERIFY(writeBytes(dir.filePath("ostrel.lock"), "4242\nostrel\nanother-computer\n"));
        QProcess p;
        p.setProcessEnvironment(programEnvironment());
        p.start(ostrelExecutable(), {"--home", dir.path()});
        QVERIFY(p.waitForFinished(20000));
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        QVERIFY2(err.contains("another-computer"), qPrintable(err));
        // No database is created and the lock stays, so the folder is exactly as it was.
        QVERIFY(!QFile::exists(dir.filePath("OSTREL.MDB")));
        QVERIFY(QFile::exists(dir.filePath("ostrel.lock")));
    }

    // Where the book is kept when no --home or OSTREL_HOME names it: beside the program only when asked for
    // (a "portable" file there), else the user's data folder; a book an older version kept beside the program
    // moves there once, nothing lost. Run on a copy of the program in a folder of its own.
    void bookBesideTheProgram_data()
    {
        QTest::addColumn<bool>("otherFileSystem");  // the program on /dev/shm: the book is copied, not renamed
        QTest::addColumn<bool>("portable");
        QTest::addColumn<bool>("dataHasBook");
        QTest::addColumn<bool>("moved");
        QTest::newRow("moves to the data folder") << false << false << false << true;
        QTest::newRow("moves across file systems") << true << false << false << true;
        QTest::newRow("portable use keeps it") << false << true << false << false;
        QTest::newRow("data folder has a book already") << false << false << true << false;
    }

    void bookBesideTheProgram()
    {
        QFETCH(bool, otherFileSystem);
        QFETCH(bool, portable);
        QFETCH(bool, dataHasBook);
        QFETCH(bool, moved);
        if (otherFileSystem && !QFileInfo(QStringLiteral("/dev/shm")).isWritable())
            QSKIP("no /dev/shm");
        QTemporaryDir user;
        // With an empty template the folder goes to the usual temporary location; with the
        // /dev/shm template it lands on another file system.
        QTemporaryDir programDir(otherFileSystem ? QStringLiteral("/dev/shm/ostrel-test-XXXXXX") : QString());
        const QString bin = programDir.path();
        const QString data = user.filePath("data/ostrel");
        const QString settings = user.filePath("config/ostrel/OL.ini");
        // A copy of the program in a folder of its own makes "beside the program" a folder that
        // the test controls.
        QVERIFY(QFile::copy(ostrelExecutable(), bin + "/ostrel"));
        QVERIFY(QFile::setPermissions(bin + "/ostrel", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        if (portable)
            QVERIFY(writeBytes(bin + "/portable", ""));
        // An older version's book: records, settings that name them with full paths, a note.
        {
            // The databases and settings are made under a throwaway TestHome and copied next to
            // the program. ShowSplashScreen=False marks the settings so the test can check that a
            // move carries them over.
            TestHome old;
            startUp();
            QVERIFY(WriteSetting(Ostrel::IniFile, "Settings", "ShowSplashScreen", "False"));
            for (const char* name : {"OSTREL.MDB", "OLP.MDB", "OL.ini"})
                QVERIFY(QFile::copy(old.file(name), bin + "/" + name));
        }
        // The settings name the book beside the program with full paths, as an older version's
        // settings would.
        QVERIFY(WriteSetting(bin + "/OL.ini", "Settings", "DataPath", bin + "/OSTREL.MDB"));
        QVERIFY(WriteSetting(bin + "/OL.ini", "Settings", "DataPDBPath", bin + "/OLP.MDB"));
        QVERIFY(writeBytes(bin + "/Jotter.txt", "call the garage"));
        QFile records(bin + "/OSTREL.MDB");
        QVERIFY(records.open(QIODevice::ReadOnly));
        const QByteArray recordsBytes = records.readAll();
        records.close();
        if (dataHasBook) {
            QVERIFY(QDir().mkpath(data));
            // An empty OSTREL.MDB in the data folder is not a database, so that row may exit with
            // an error.
            QVERIFY(writeBytes(data + "/OSTREL.MDB", ""));
        }

        const auto run = [&] {
            QProcess p;
            QProcessEnvironment env = programEnvironment();
            // Removing OSTREL_HOME and pointing HOME and the XDG folders into the user's temporary
            // folder lets the program choose the book's place itself.
            env.remove("OSTREL_HOME");
            env.insert("HOME", user.path());
            env.insert("XDG_DATA_HOME", user.filePath("data"));
            env.insert("XDG_CONFIG_HOME", user.filePath("config"));
            p.setProcessEnvironment(env);
            p.start(bin + "/ostrel", {"--backup", user.filePath("book.tar.gz")});
            p.waitForFinished(60000);
            return QPair<int, QString>(p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError()));
        };
        // Each run is started with --backup and waited on for up to 60 s.
        const auto [code, err] = run();
        QVERIFY2(code == 0 || dataHasBook, qPrintable(err));  // an empty file in the data folder is no database
        const QString bookFolder = moved || dataHasBook ? data : bin;
        QCOMPARE(QFileInfo::exists(bin + "/OSTREL.MDB"), !moved);
        QCOMPARE(err.contains("Moved there"), moved);
        if (moved) {
            QFile now(data + "/OSTREL.MDB");
            QVERIFY(now.open(QIODevice::ReadOnly));
            QCOMPARE(now.readAll(), recordsBytes);
            for (const char* name : {"OLP.MDB", "Jotter.txt"}) {
                QVERIFY2(QFileInfo(data + "/" + name).isFile(), name);
                QVERIFY2(!QFileInfo::exists(bin + "/" + name), name);
            }
            // After the move no OL.ini remains beside the program or in the data folder; the
            // settings are now in the config folder.
            QVERIFY(!QFileInfo::exists(bin + "/OL.ini"));
            QVERIFY(!QFileInfo::exists(data + "/OL.ini"));
            QCOMPARE(ReadSetting(settings, "Settings", "DataPath", ""), data + "/OSTREL.MDB");
            QCOMPARE(ReadSetting(settings, "Settings", "DataPDBPath", ""), data + "/OLP.MDB");
            QCOMPARE(ReadSetting(settings, "Settings", "ShowSplashScreen", ""), QString("False"));
            // Said once: the next start finds nothing beside the program.
            const auto [again, err2] = run();
            QCOMPARE(again, 0);
            QVERIFY2(!err2.contains("Moved"), qPrintable(err2));
        } else if (portable) {
            // In portable use no data folder is created, and the settings still name the book
            // beside the program.
            QVERIFY(!QFileInfo::exists(data));
            QCOMPARE(ReadSetting(bin + "/OL.ini", "Settings", "DataPath", ""), bin + "/OSTREL.MDB");
        } else {
            QFile kept(bin + "/OSTREL.MDB");
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), recordsBytes);
        }
        QVERIFY(QFileInfo(bookFolder + "/OSTREL.MDB").isFile());
    }

    void readOnlyProgramFolderGivesClearMessage()
    {
        if (QStandardPaths::findExecutable("setpriv").isEmpty())
            QSKIP("setpriv is not installed");
        QTemporaryDir dir;
        // The outer folder is 0705 so that user 65534 can enter it.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadOther | QFileDevice::ExeOther);
        const QString ro = dir.filePath("readonly");
        QVERIFY(QDir().mkpath(ro));
        // The inner folder is 0505, so its permission bits deny writing to everyone, the owner
        // included.
        QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                      QFileDevice::ExeOther);
        QProcess p;
        p.setProcessEnvironment(programEnvironment());
        const QStringList args = {"--reuid=65534", "--regid=65534", "--clear-groups", ostrelExecutable(), "--home", ro};
        // Root ignores permission bits, so as root the program is run as uid and gid 65534 through
        // setpriv; otherwise it is run directly.
        if (::geteuid() == 0)
            p.start("setpriv", args);
        else
            p.start(ostrelExecutable(), {"--home", ro});
        QVERIFY(p.waitForFinished(20000));
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        // The program exits with 1, names its unwritable folder, and leaves no file in it, hidden
        // files included.
        QCOMPARE(p.exitCode(), 1);
        QVERIFY2(err.contains("Ostrel cannot write to its folder"), qPrintable(err));
        QVERIFY(QDir(ro).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "test_startup.moc"
