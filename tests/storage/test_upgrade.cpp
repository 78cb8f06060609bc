// SPDX-License-Identifier: GPL-3.0-or-later
#include "Database.h"
#include "DbHelpers.h"
#include "Files.h"
#include "ProgramFolder.h"
#include "Prompt.h"
#include "Schema.h"
#include "Startup.h"
#include "StorageFixtures.h"
#include "TestSupport.h"
#include "Upgrade.h"

#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>

namespace {

// QSqlRecord::indexOf returns -1 for a missing field, and the record of a missing table is empty,
// so both cases give false.
bool hasField(const QString& path, const QString& table, const QString& field)
{
    DbConnection c(path, DbConnection::ReadOnly);
    return c.db().record(table).indexOf(field) >= 0;
}

// Returns the first row of integrity_check, which is "ok" for a sound file, or "unreadable" when
// the query cannot run or yields no row.
QString integrity(const QString& path)
{
    DbConnection c(path, DbConnection::ReadOnly);
    QSqlQuery q(c.db());
    if (!q.exec("PRAGMA integrity_check") || !q.next())
        return "unreadable";
    return q.value(0).toString();
}

// A second process that holds an exclusive lock on a database until it is killed.
class LockHolder {
public:
    // `writing`: the holder has changed a row, so its journal lies beside the file until it ends.
    explicit LockHolder(const QString& path, bool writing = false)
    {
        // BEGIN EXCLUSIVE takes SQLite's exclusive lock, which the sleeping process then keeps.
        // The UPDATE appends argv[2] to every Dates name, so an empty argument leaves the values
        // unchanged while "x" really changes rows.
        m_process.start("python3", {"-c",
                                    "import sqlite3,sys,time\n"
                                    "c=sqlite3.connect(sys.argv[1],isolation_level=None)\n"
                                    "c.execute('BEGIN EXCLUSIVE')\n"
                                    "c.execute('UPDATE Dates SET NAME=NAME||?',(sys.argv[2],))\n"
                                    "print('locked',flush=True)\n"
                                    "time.sleep(600)\n",
                                    path, writing ? "x" : ""});
        // Waits up to 10 s for the first output. m_locked is true only if "locked" arrived in that
        // read, and a holder that could not start leaves it false.
        m_process.waitForReadyRead(10000);
        m_locked = m_process.readAll().contains("locked");
    }
    ~LockHolder() { release(); }
    bool locked() const { return m_locked; }
    // Kills the process with its transaction uncommitted, then waits up to 5 s. Calling it again
    // after the process has stopped does nothing, so the destructor is harmless after an explicit
    // release.
    void release()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

private:
    QProcess m_process;
    bool m_locked = false;
};

// Only files in the folder itself whose names contain ".damaged-" are listed.
QStringList filesMovedAside(const QString& folder)
{
    return QDir(folder).entryList({"*.damaged-*"}, QDir::Files);
}

} // namespace

class TestUpgrade : public QObject {
    Q_OBJECT

private slots:
    // A missing file counts as Rebuilt: version 9 with empty tables, no backup because nothing
    // existed to copy, and no question.
    void missingFileIsCreatedWithoutBackup()
    {
        TestHome home;
        ScriptedPrompt prompt;
        QCOMPARE(UpgradeRecordsDatabase(Ostrel::DataPath, 9), UpgradeResult::Rebuilt);
        QCOMPARE(DatabaseVersion(Ostrel::DataPath), 9);
        QCOMPARE(fixtures::count(Ostrel::DataPath, "Auto"), 0);
        QVERIFY(!QFile::exists(home.file("OSTREL.BAK")));
        QVERIFY(prompt.questions().isEmpty());
    }

    void version8KeepsRowsAndLeavesBackup()
    {
        TestHome home;
        ScriptedPrompt prompt;
        // Version 8 fixture with 5 Address, 4 Dates and 3 Services rows, matching the counts
        // checked below.
        fixtures::makeVersion8(Ostrel::DataPath, 5, 4, 3);
        {
            DbConnection c(Ostrel::DataPath);
            QSqlQuery q(c.db());
            // A table outside the schema, ostrel_kept, must come through the rebuild with both of
            // its rows.
            QVERIFY(q.exec("CREATE TABLE ostrel_kept (tbl TEXT, id INTEGER, uid TEXT)"));
            QVERIFY(q.exec("INSERT INTO ostrel_kept VALUES ('Address', 1, 'a'), ('Address', 2, 'b')"));
        }
        const QByteArray before = fixtures::readBytes(Ostrel::DataPath);
        const auto permissions = QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup;  // 0640
        QVERIFY(QFile::setPermissions(Ostrel::DataPath, permissions | QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(UpgradeRecordsDatabase(Ostrel::DataPath, 9), UpgradeResult::Rebuilt);
        QVERIFY(prompt.questions().isEmpty());
        // The mask keeps the low permission bits. ReadOwner (0x4000) and WriteOwner (0x2000) drop
        // out, leaving user and group bits to compare with the requested 0640.
        QCOMPARE(QFile::permissions(Ostrel::DataPath) & 0x0fff, permissions);  // the rebuilt file keeps them
        QCOMPARE(DatabaseVersion(Ostrel::DataPath), 9);
        QVERIFY(hasField(Ostrel::DataPath, "Address", "CELLPHONE"));
        QCOMPARE(fixtures::count(Ostrel::DataPath, "Address"), 5);
        QCOMPARE(fixtures::count(Ostrel::DataPath, "Dates"), 4);
        QCOMPARE(fixtures::count(Ostrel::DataPath, "Services"), 3);
        // After the rebuild no table named Obsolete exists, for which count gives -1.
        QCOMPARE(fixtures::count(Ostrel::DataPath, "Obsolete"), -1);
        QCOMPARE(fixtures::count(Ostrel::DataPath, "Database Info"), 1);
        QCOMPARE(fixtures::count(Ostrel::DataPath, "ostrel_kept"), 2);  // the program's own table stays whole
        // The backup is byte for byte the file as it was before the upgrade.
        QCOMPARE(fixtures::readBytes(home.file("OSTREL.BAK")), before);
        DbConnection c(Ostrel::DataPath);
        QSqlQuery q(c.db());
        QVERIFY(q.exec("SELECT NAME, PRINT, CELLPHONE FROM Address WHERE ID = 2"));
        QVERIFY(q.next());
        // Old values, apostrophe included, survive the copy, while the new CELLPHONE field is
        // null.
        QCOMPARE(q.value(0).toString(), QString("Name 1 O'Brien"));
        QCOMPARE(q.value(1).toInt(), 1);
        QVERIFY(q.value(2).isNull());
        // New rows continue the counter.
        QVERIFY(q.exec("INSERT INTO Address (NAME) VALUES ('new')"));
        QVERIFY(q.exec("SELECT MAX(ID) FROM Address"));
        QVERIFY(q.next());
        // With 5 rows kept, the next counter value is 6, so the rebuild preserves the counter
        // instead of restarting it.
        QCOMPARE(q.value(0).toInt(), 6);
    }

    // The backup name keeps everything before the first dot and adds .BAK. For example,
    // "my.records.db" becomes "my.BAK", and a name with no dot simply gains ".BAK".
    void backupName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("backup");
        QTest::newRow("extension") << "/data/OSTREL.MDB" << "/data/OSTREL.BAK";
        QTest::newRow("no dot") << "/data/records" << "/data/records.BAK";
        QTest::newRow("two dots") << "/data/my.records.db" << "/data/my.BAK";
    }

    void backupName()
    {
        QFETCH(QString, path);
        QFETCH(QString, backup);
        QCOMPARE(backupPathFor(path), backup);
    }

    void lockedFileAsksRetryAndCompletes()
    {
        TestHome home;
        fixtures::makeVersion8(Ostrel::DataPath);
        LockHolder holder(Ostrel::DataPath);
        QVERIFY(holder.locked());
        ScriptedPrompt prompt;
        prompt.setNextAnswers({PromptAnswer::Retry});
        // The lock is released the moment the question is asked, so the Retry answer finds the
        // file free.
        prompt.setOnAsk([&](const ScriptedPrompt::Question&) { holder.release(); });
        QCOMPARE(UpgradeRecordsDatabase(Ostrel::DataPath, 9), UpgradeResult::Rebuilt);
        QCOMPARE(prompt.questions().size(), 1);
        const auto& q = prompt.questions().first();
        QCOMPARE(q.buttons, PromptButtons::RetryCancel);
        QCOMPARE(q.icon, PromptIcon::Exclamation);
        QVERIFY(q.text.startsWith("The database is currently in use by someone else and cannot be updated"));
        // The message must end with the retry-or-cancel instruction after a blank line.
        QVERIFY(q.text.endsWith("\n\nClick on retry to try again or cancel to abort the update and close the program."));
        QCOMPARE(DatabaseVersion(Ostrel::DataPath), 9);
        // The version 8 fixture made with default counts holds 3 Address rows, all of which
        // survive.
        QCOMPARE(fixtures::count(Ostrel::DataPath, "Address"), 3);
    }

    void lockedFileCancelLeavesItAlone()
    {
        TestHome home;
        fixtures::makeVersion8(Ostrel::DataPath);
        const QByteArray before = fixtures::readBytes(Ostrel::DataPath);
        LockHolder holder(Ostrel::DataPath);
        QVERIFY(holder.locked());
        ScriptedPrompt prompt;
        prompt.setNextAnswers({PromptAnswer::Cancel});
        QCOMPARE(UpgradeRecordsDatabase(Ostrel::DataPath, 9), UpgradeResult::Cancelled);
        // Released before the file is read back, since DatabaseVersion must open the file and the
        // exclusive lock would block it.
        holder.release();
        QCOMPARE(fixtures::readBytes(Ostrel::DataPath), before);
        QCOMPARE(DatabaseVersion(Ostrel::DataPath), 8);
    }

    // The backup is refreshed with every rebuild, also one that is given up: here another process takes the
    // file while the work copy is rebuilt, and the user cancels. No staged copy of the backup is left behind.
    void backupIsRefreshedWhenTheRebuildIsCancelled()
    {
        TestHome home;
        fixtures::makeVersion8(Ostrel::DataPath);
        fixtures::writeBytes(home.file("OSTREL.BAK"), "older backup");
        const QByteArray before = fixtures::readBytes(Ostrel::DataPath);
        // Static, so the capture-free lambda below can reach it while still being passed as a
        // plain step hook.
        static std::unique_ptr<LockHolder> holder;
        setUpgradeStepHook([](const char* step) {
            // At the "copied" step another process takes the file and changes rows, so its journal
            // lies beside the database while the rebuild goes on.
            if (qstrcmp(step, "copied") == 0)
                holder = std::make_unique<LockHolder>(Ostrel::DataPath, true);
        });
        ScriptedPrompt prompt;
        prompt.setNextAnswers({PromptAnswer::Cancel});
        const UpgradeResult result = UpgradeRecordsDatabase(Ostrel::DataPath, 9);
        // The hook is cleared at once so no later test triggers it.
        setUpgradeStepHook(nullptr);
        QVERIFY(holder && holder->locked());
        // Kills the holder before the database is read, so its uncommitted change is rolled back
        // and the lock is gone.
        holder.reset();
        QCOMPARE(result, UpgradeResult::Cancelled);
        QCOMPARE(prompt.questions().size(), 1);
        QCOMPARE(prompt.questions().first().buttons, PromptButtons::RetryCancel);
        // The old "older backup" content has been replaced by the pre-upgrade file, with the
        // database's mode, even though the user cancelled.
        QCOMPARE(fixtures::readBytes(home.file("OSTREL.BAK")), before);
        QCOMPARE(fileMode(home.file("OSTREL.BAK")), fileMode(Ostrel::DataPath));
        QVERIFY(QDir(home.path()).entryList({"*.part", "cdb*"}).isEmpty());
        QCOMPARE(DatabaseVersion(Ostrel::DataPath), 8);
        QCOMPARE(fixtures::count(Ostrel::DataPath, "Address"), 3);
    }

    // Each row gives the kind of damage, whether a backup exists, the scripted answers, how many
    // questions are expected, and the Address count afterwards.
    void damagedFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("withBackup");
        QTest::addColumn<QList<PromptAnswer>>("answers");
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("addressesAfter");  // -1: no usable database
        QTest::newRow("random, no backup, recreate") << "random" << false << QList<PromptAnswer>{PromptAnswer::Yes}
                                                     << 1 << 0;
        QTest::newRow("random, no backup, decline") << "random" << false << QList<PromptAnswer>{PromptAnswer::No} << 1
                                                    << -1;
        QTest::newRow("truncated, backup restored") << "truncated" << true << QList<PromptAnswer>{PromptAnswer::Yes}
                                                    << 1 << 3;
        QTest::newRow("truncated, backup refused, recreate")
            << "truncated" << true << QList<PromptAnswer>{PromptAnswer::No, PromptAnswer::Yes} << 2 << 0;
    }

    void damagedFiles()
    {
        QFETCH(QString, kind);
        QFETCH(bool, withBackup);
        QFETCH(QList<PromptAnswer>, answers);
        QFETCH(int, questions);
        QFETCH(int, addressesAfter);
        TestHome home;
        // 3 Address rows are what a restored backup must show. The 400 rows each in Dates and
        // Services make the file span many pages.
        fixtures::makeVersion8(Ostrel::DataPath, 3, 400, 400);
        if (withBackup)
            QVERIFY(QFile::copy(Ostrel::DataPath, home.file("OSTREL.BAK")));
        QByteArray damaged = fixtures::readBytes(Ostrel::DataPath);
        if (kind == "random") {
            // Overwrites every byte, header included, with a pattern that depends on position; for
            // example, byte 1 becomes 7919 & 0xff = 239.
            for (int i = 0; i < damaged.size(); ++i)
                damaged[i] = char((i * 7919) & 0xff);
        } else {
            // Keeps the first half, so the header survives but the pages after it are gone.
            damaged.truncate(damaged.size() / 2);
        }
        fixtures::writeBytes(Ostrel::DataPath, damaged);
        ScriptedPrompt prompt;
        prompt.setNextAnswers(answers);
        const UpgradeResult result = UpgradeRecordsDatabase(Ostrel::DataPath, 9);
        QCOMPARE(prompt.questions().size(), questions);
        if (withBackup)
            QVERIFY(prompt.questions().first().text.startsWith(
                "Database was corrupted beyond repair.\nA backup has been found dated: "));
        // Whatever the path, the last question asks the user to choose ("Would you like").
        QVERIFY(prompt.questions().last().text.contains("Would you like"));
        if (addressesAfter < 0) {
            // Declining leaves no usable database, which is reported as NotRebuilt.
            QCOMPARE(result, UpgradeResult::NotRebuilt);
            // Declining leaves the damaged file where it was, untouched, also by the compaction that
            // start-up runs after the upgrade whatever its result.
            CompactDatabaseFile(Ostrel::DataPath);
            QCOMPARE(fixtures::readBytes(Ostrel::DataPath), damaged);
            QVERIFY(filesMovedAside(home.path()).isEmpty());
        } else {
            QCOMPARE(result, UpgradeResult::Rebuilt);
            QCOMPARE(DatabaseVersion(Ostrel::DataPath), 9);
            QCOMPARE(fixtures::count(Ostrel::DataPath, "Address"), addressesAfter);
            // The damaged file is kept under a new name, never deleted.
            const QStringList aside = filesMovedAside(home.path());
            // Exactly one file is moved aside, and it holds the damaged bytes unchanged.
            QCOMPARE(aside.size(), 1);
            QCOMPARE(fixtures::readBytes(home.file(aside.first())), damaged);
        }
    }

    // A file in WAL mode whose last rows are still only in its log (its writer was killed) keeps them through
    // the rebuild, and in the backup; no log is left beside the new file.
    void version8WithRowsInItsLogKeepsThem()
    {
        TestHome home;
        ScriptedPrompt prompt;
        fixtures::makeVersion8(Ostrel::DataPath, 5, 4, 3);
        QProcess writer;
        // Turns on WAL, disables automatic checkpoints, inserts a row, and ends with os._exit,
        // which skips closing the connection, so the row is never copied from the log into the
        // file.
        writer.start("python3", {"-c",
                                 "import sqlite3,sys,os\n"
                                 "c=sqlite3.connect(sys.argv[1],isolation_level=None)\n"
                                 "c.execute('PRAGMA journal_mode=WAL')\n"
                                 "c.execute('PRAGMA wal_autocheckpoint=0')\n"
                                 "c.execute(\"INSERT INTO Address (NAME) VALUES ('Only in the log')\")\n"
                                 "os._exit(0)\n",
                                 Ostrel::DataPath});
        QVERIFY(writer.waitForFinished(20000));
        // A non-empty -wal file proves that the new row exists only in the log.
        QVERIFY(QFileInfo(Ostrel::DataPath + "-wal").size() > 0);
        QCOMPARE(UpgradeRecordsDatabase(Ostrel::DataPath, 9), UpgradeResult::Rebuilt);
        QVERIFY(prompt.questions().isEmpty());
        QCOMPARE(DatabaseVersion(Ostrel::DataPath), 9);
        // 5 rows from the fixture plus 1 from the log, in both the new file and the backup.
        QCOMPARE(fixtures::count(Ostrel::DataPath, "Address"), 6);
        QCOMPARE(fixtures::count(home.file("OSTREL.BAK"), "Address"), 6);
        QVERIFY(hasField(Ostrel::DataPath, "Address", "CELLPHONE"));
        QVERIFY(!QFileInfo::exists(Ostrel::DataPath + "-wal"));
    }

    void zeroByteFileIsRebuiltWithBackup()
    {
        TestHome home;
        // An empty file exists, so this takes the rebuild path rather than the missing-file path.
        fixtures::writeBytes(Ostrel::DataPath, QByteArray());
        ScriptedPrompt prompt;
        QVERIFY(CheckDatabaseFile(Ostrel::DataPath, 9, DatabaseKind::Records));
        QVERIFY(prompt.questions().isEmpty());
        QCOMPARE(DatabaseVersion(Ostrel::DataPath), 9);
        QCOMPARE(fixtures::count(Ostrel::DataPath, "Address"), 0);
        // The backup is an exact copy of the empty original.
        QCOMPARE(fixtures::readBytes(home.file("OSTREL.BAK")), QByteArray());
    }

    // Another program's database at the records path is not rebuilt without a question. No leaves it as it
    // was (the compaction that start-up runs afterwards too); Yes moves it aside whole under a dated name and
    // makes a new database. The backup of the user's own records is never overwritten with it.
    void anotherProgramsDatabaseIsAskedAbout_data()
    {
        QTest::addColumn<PromptAnswer>("answer");
        QTest::newRow("No leaves it") << PromptAnswer::No;
        QTest::newRow("Yes moves it aside") << PromptAnswer::Yes;
    }

    // A database holding only a recipes table is another program's. The check asks one Yes/No
    // question naming the table, returns true either way, and leaves the user's backup untouched.
    void anotherProgramsDatabaseIsAskedAbout()
    {
        QFETCH(PromptAnswer, answer);
        TestHome home;
        {
            DbConnection c(Ostrel::DataPath, DbConnection::ReadWriteCreate);
            // Scoped so the connection closes before the bytes are read.
            fixtures::exec(c.db(), "CREATE TABLE recipes (id INTEGER, title TEXT)");
            fixtures::exec(c.db(), "INSERT INTO recipes VALUES (1, 'soup'), (2, 'bread')");
        }
        fixtures::writeBytes(home.file("OSTREL.BAK"), "the user's own backup");
        const QByteArray before = fixtures::readBytes(Ostrel::DataPath);
        ScriptedPrompt prompt;
        prompt.setNextAnswers({answer});
        QVERIFY(CheckDatabaseFile(Ostrel::DataPath, 9, DatabaseKind::Records));
        QCOMPARE(prompt.questions().size(), 1);
        const auto& q = prompt.questions().first();
        QCOMPARE(q.buttons, PromptButtons::YesNo);
        QVERIFY2(q.text.contains("is not an Ostrel database") && q.text.contains("(recipes)"), qPrintable(q.text));
        QCOMPARE(fixtures::readBytes(home.file("OSTREL.BAK")), QByteArray("the user's own backup"));
        // A moved-aside file is named after the database with ".foreign-" and a suffix, and the
        // question must name it.
        const QStringList aside = QDir(home.path()).entryList({"OSTREL.MDB.foreign-*"}, QDir::Files);
        if (answer == PromptAnswer::No) {
            QCOMPARE(fixtures::readBytes(Ostrel::DataPath), before);
            QVERIFY(aside.isEmpty());
        } else {
            QCOMPARE(aside.size(), 1);
            QVERIFY(q.text.contains(aside.first()));
            QCOMPARE(fixtures::readBytes(home.file(aside.first())), before);
            QCOMPARE(DatabaseVersion(Ostrel::DataPath), 9);
            QCOMPARE(fixtures::count(Ostrel::DataPath, "Address"), 0);
        }
    }

    // A current database that another program holds cannot be read: that is not "no version". The user is
    // asked to retry or cancel, and the file is never rebuilt, so the backup is not overwritten either.
    void lockedCurrentDatabaseIsNeverUpgraded_data()
    {
        QTest::addColumn<PromptAnswer>("answer");
        QTest::newRow("Retry after the lock goes") << PromptAnswer::Retry;
        QTest::newRow("Cancel") << PromptAnswer::Cancel;
    }

    void lockedCurrentDatabaseIsNeverUpgraded()
    {
        QFETCH(PromptAnswer, answer);
        TestHome home;
        // A current version 9 database with 5 Address rows, so no upgrade is due and the only
        // question is about the lock.
        fixtures::makeCurrent(Ostrel::DataPath, 5);
        fixtures::writeBytes(home.file("OSTREL.BAK"), "older backup");
        const QByteArray before = fixtures::readBytes(Ostrel::DataPath);
        LockHolder holder(Ostrel::DataPath);
        QVERIFY(holder.locked());
        ScriptedPrompt prompt;
        prompt.setNextAnswers({answer});
        prompt.setOnAsk([&](const ScriptedPrompt::Question&) { holder.release(); });
        // The check returns true only when the user retries after the lock has gone; Cancel gives
        // false.
        QCOMPARE(CheckDatabaseFile(Ostrel::DataPath, 9, DatabaseKind::Records), answer == PromptAnswer::Retry);
        QCOMPARE(prompt.questions().size(), 1);
        QCOMPARE(prompt.questions().first().buttons, PromptButtons::RetryCancel);
        QVERIFY(prompt.questions().first().text.startsWith("The database is currently in use by someone else"));
        // With either answer the database and the older backup keep their bytes.
        QCOMPARE(fixtures::readBytes(Ostrel::DataPath), before);
        QCOMPARE(fixtures::readBytes(home.file("OSTREL.BAK")), QByteArray("older backup"));
    }

    // The files that replace or back up a database (the rebuilt file, the compacted file, OSTREL.BAK, also an
    // existing one) keep the database's own mode.
    void permissionsAreKept_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("0600") << 0600;
        QTest::newRow("0640") << 0640;
        QTest::newRow("0664") << 0664;
    }

    // The existing backup is given mode 0644 and the database a different mode. After the upgrade
    // both files carry the database's mode, and the backup has been refreshed with the 5 Address
    // rows.
    void permissionsAreKept()
    {
        QFETCH(int, mode);
        TestHome home;
        fixtures::makeVersion8(Ostrel::DataPath, 5, 4, 3);
        fixtures::writeBytes(home.file("OSTREL.BAK"), "older backup");
        QVERIFY(::chmod(QFile::encodeName(home.file("OSTREL.BAK")).constData(), 0644) == 0);
        QVERIFY(::chmod(QFile::encodeName(Ostrel::DataPath).constData(), mode_t(mode)) == 0);
        ScriptedPrompt prompt;
        QVERIFY(CheckDatabaseFile(Ostrel::DataPath, 9, DatabaseKind::Records));
        QVERIFY(prompt.questions().isEmpty());
        QCOMPARE(DatabaseVersion(Ostrel::DataPath), 9);
        QCOMPARE(fileMode(Ostrel::DataPath), mode);
        QCOMPARE(fileMode(home.file("OSTREL.BAK")), mode);
        QCOMPARE(fixtures::count(home.file("OSTREL.BAK"), "Address"), 5);
    }

    // A database the user made read-only is not upgraded behind their back: they are told, and nothing is
    // opened for writing, moved or made beside it.
    void readOnlyDatabaseIsLeftAlone()
    {
        TestHome home;
        fixtures::makeVersion8(Ostrel::DataPath, 5, 4, 3);
        // Mode 0444 makes the file read-only for everyone.
        QVERIFY(::chmod(QFile::encodeName(Ostrel::DataPath).constData(), 0444) == 0);
        const QByteArray before = fixtures::readBytes(Ostrel::DataPath);
        const QStringList filesBefore = QDir(home.path()).entryList(QDir::Files | QDir::Hidden);
        ScriptedPrompt prompt;
        // The check still returns true after a single Ok message saying the file is read-only.
        QVERIFY(CheckDatabaseFile(Ostrel::DataPath, 9, DatabaseKind::Records));
        QCOMPARE(prompt.questions().size(), 1);
        QCOMPARE(prompt.questions().first().buttons, PromptButtons::Ok);
        QVERIFY(prompt.questions().first().text.contains("is read-only"));
        QCOMPARE(fixtures::readBytes(Ostrel::DataPath), before);
        QCOMPARE(fileMode(Ostrel::DataPath), 0444);
        // Listing hidden files too shows that no journal, backup or work copy was made.
        QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), filesBefore);
    }

    // A current database with a damaged page is found by the quick check at start-up and takes the repair
    // path: the backup is offered, or a new database; declining leaves the file as it was.
    void damagedPageInCurrentDatabase_data()
    {
        QTest::addColumn<bool>("withBackup");
        QTest::addColumn<PromptAnswer>("answer");
        QTest::addColumn<int>("addressesAfter");  // -1: the damaged file stays
        QTest::newRow("backup restored") << true << PromptAnswer::Yes << 30;
        QTest::newRow("no backup, declined") << false << PromptAnswer::No << -1;
    }

    // A current database of 400 rows with a damaged middle page goes to the repair path. With a
    // 30-row backup the restored file passes integrity_check with 30 rows and the damaged file is
    // moved aside; without a backup, declining leaves the bytes unchanged.
    void damagedPageInCurrentDatabase()
    {
        QFETCH(bool, withBackup);
        QFETCH(PromptAnswer, answer);
        QFETCH(int, addressesAfter);
        TestHome home;
        if (withBackup)
            fixtures::makeCurrent(home.file("OSTREL.BAK"), 30);
        fixtures::makeCurrent(Ostrel::DataPath, 400);
        fixtures::damageMiddlePage(Ostrel::DataPath);
        QCOMPARE(DatabaseVersion(Ostrel::DataPath), 9);  // the version alone does not show the damage
        const QByteArray damaged = fixtures::readBytes(Ostrel::DataPath);
        ScriptedPrompt prompt;
        prompt.setNextAnswers({answer});
        QVERIFY(CheckDatabaseFile(Ostrel::DataPath, 9, DatabaseKind::Records));
        QCOMPARE(prompt.questions().size(), 1);
        QVERIFY(prompt.questions().first().text.startsWith("Database was corrupted beyond repair"));
        if (addressesAfter < 0) {
            QCOMPARE(fixtures::readBytes(Ostrel::DataPath), damaged);
        } else {
            QCOMPARE(integrity(Ostrel::DataPath), QString("ok"));
            QCOMPARE(fixtures::count(Ostrel::DataPath, "Address"), addressesAfter);
            const QStringList aside = filesMovedAside(home.path());
            QCOMPARE(aside.size(), 1);
            QCOMPARE(fixtures::readBytes(home.file(aside.first())), damaged);
        }
    }

    // A text field that only shrinks (Text(50) to Text(11)) cannot be copied in one statement: its values are
    // cut and trimmed row by row, while an unchanged table next to it keeps its rows as they were.
    void textFieldThatOnlyShrinks()
    {
        TestHome home;
        // Edits the schema before the fixture builds the file, so the version 8 Family.DOB is
        // Text(50) while the target is Text(11).
        fixtures::makeVersion8(Ostrel::DataPath, 2, 2, 2, [](QList<TableDef>& schema) {
            for (TableDef& t : schema) {
                if (t.name == QLatin1String("Family")) {
                    for (FieldDef& f : t.fields) {
                        if (f.name == QLatin1String("DOB"))
                            f.size = 50;
                    }
                }
            }
        });
        {
            DbConnection c(Ostrel::DataPath);
            // Values are cut to 11 characters, then trimmed. For example, "   31/12/1999   and
            // more" cuts to "   31/12/19" and trims to "31/12/19", and "12/05/1990 (about)" cuts
            // to "12/05/1990 " and trims to "12/05/1990".
            fixtures::exec(c.db(), "INSERT INTO Family (NAME, DOB) VALUES ('Ann', '12/05/1990 (about)'), "
                                   "('Bob', '1/1/2000'), ('Cy', '   31/12/1999   and more'), ('Di', NULL)");
        }
        ScriptedPrompt prompt;
        QCOMPARE(UpgradeRecordsDatabase(Ostrel::DataPath, 9), UpgradeResult::Rebuilt);
        QVERIFY(prompt.questions().isEmpty());
        DbConnection c(Ostrel::DataPath, DbConnection::ReadOnly);
        QCOMPARE(readTableDef(c.db(), "Family").field("DOB")->size, 11);
        QSqlQuery q(c.db());
        QVERIFY(q.exec("SELECT NAME, DOB FROM Family ORDER BY ID"));
        const QList<QVariant> expected = {QString("12/05/1990"), QString("1/1/2000"), QString("31/12/19"), QVariant()};
        for (const QVariant& dob : expected) {
            QVERIFY(q.next());
            // Nullness is compared separately because a null QVariant and an empty string give the
            // same toString.
            QCOMPARE(q.value(1).isNull(), dob.isNull());
            QCOMPARE(q.value(1).toString(), dob.toString());
        }
        QVERIFY(!q.next());
        // Services was not shrunk, and its 2 rows remain.
        QCOMPARE(fixtures::count(Ostrel::DataPath, "Services"), 2);
    }

    void compactionKeepsTheFileAndIgnoresStaleCopy()
    {
        TestHome home;
        fixtures::makeVersion8(Ostrel::DataPath, 50, 5, 5);
        // A stale NEWDB.MDB already sits in the program folder before compaction.
        fixtures::writeBytes(programFile("NEWDB.MDB"), "stale leftover");
        CompactDatabaseFile(Ostrel::DataPath);
        // Compaction must leave no NEWDB.MDB behind, the stale one included, while keeping all 50
        // rows and passing integrity_check.
        QVERIFY(!QFile::exists(programFile("NEWDB.MDB")));
        QCOMPARE(fixtures::count(Ostrel::DataPath, "Address"), 50);
        QCOMPARE(integrity(Ostrel::DataPath), QString("ok"));
        // Compacting a path that does not exist must not create a file there.
        CompactDatabaseFile(home.file("missing.mdb"));
        QVERIFY(!QFile::exists(home.file("missing.mdb")));
    }

    void passwordsTableMissingAFieldIsRebuilt()
    {
        TestHome home;
        QList<TableDef> schema = passwordsSchema();
        // Builds a PASSWORDS table without Confidential, marked version 8 so the upgrade runs.
        schema[0].fields.removeIf([](const FieldDef& f) { return f.name == "Confidential"; });
        QVERIFY(createDatabase(Ostrel::DataPDBPath, schema));
        {
            DbConnection c(Ostrel::DataPDBPath);
            fixtures::exec(c.db(), "INSERT INTO PASSWORDS (ORGANISATION, USERNAME, PASSWORD) VALUES ('Bank', 'me', 's')");
            QVERIFY(SetDatabaseVersion(c.db(), 8));
        }
        ScriptedPrompt prompt;
        QCOMPARE(UpgradePasswordsDatabase(Ostrel::DataPDBPath, 9), UpgradeResult::Rebuilt);
        QCOMPARE(DatabaseVersion(Ostrel::DataPDBPath), 9);
        DbConnection c(Ostrel::DataPDBPath);
        QSqlQuery q(c.db());
        QVERIFY(q.exec("SELECT ORGANISATION, Confidential FROM PASSWORDS"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString("Bank"));
        // The added field is null for the row that existed before.
        QVERIFY(q.value(1).isNull());
    }

    // The rebuild is killed at each of its named steps (through the step hook). The database then opens as
    // either the old or the rebuilt file with every row; the next start removes the work copies the kill left
    // in the program folder and completes the upgrade.
    void killedRebuildNeverBreaksTheDatabase_data()
    {
        // Each row gives the step at which to kill the child, the version the file has afterwards,
        // and a file pattern that must be left over. Kills before "replaced" leave version 8 with
        // a cdb*.TMP work copy; "compacted-copy" leaves NEWDB.MDB; "replaced" leaves nothing to
        // match.
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("versionAfterKill");
        QTest::addColumn<QString>("leftover");
        QTest::newRow("repaired") << "repaired" << 8 << "cdb*.TMP";
        QTest::newRow("backed-up") << "backed-up" << 8 << "cdb*.TMP";
        QTest::newRow("copied") << "copied" << 8 << "cdb*.TMP";
        QTest::newRow("rebuilt") << "rebuilt" << 8 << "cdb*.TMP";
        QTest::newRow("replaced") << "replaced" << 9 << "";
        QTest::newRow("compacted-copy") << "compacted-copy" << 9 << "NEWDB.MDB";
    }

    void killedRebuildNeverBreaksTheDatabase()
    {
        QFETCH(QString, step);
        QFETCH(int, versionAfterKill);
        QFETCH(QString, leftover);
        TestHome home;
        // 2000 Address, 1000 Dates and 500 Services rows.
        const int rows = 2000;
        const QString D = home.file("OSTREL.MDB");
        fixtures::makeVersion8(D, rows, rows / 2, rows / 4);
        QProcess p;
        // Reruns this same test binary, whose main sends the "--upgrade-child" arguments to the
        // child branch.
        p.start(QCoreApplication::applicationFilePath(), {"--upgrade-child", D, step});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);  // killed at the step, not finished
        QCOMPARE(DatabaseVersion(D), versionAfterKill);
        QCOMPARE(integrity(D), QString("ok"));
        QCOMPARE(fixtures::count(D, "Address"), rows);
        QCOMPARE(fixtures::count(D, "Dates"), rows / 2);
        QCOMPARE(fixtures::count(D, "Services"), rows / 4);
        // An empty pattern, as for "replaced", skips the leftover check.
        if (!leftover.isEmpty())
            QVERIFY(!QDir(home.path()).entryList({leftover}).isEmpty());

        // The child used this folder as its program folder, so its work copies are here.
        RemoveLeftovers(home.path());
        QVERIFY(QDir(home.path()).entryList({"cdb*", "NEWDB*"}).isEmpty());
        ScriptedPrompt prompt;
        // The next start completes the upgrade without asking anything and keeps every row.
        QVERIFY(CheckDatabaseFile(D, 9, DatabaseKind::Records));
        QVERIFY(prompt.questions().isEmpty());
        QCOMPARE(DatabaseVersion(D), 9);
        QCOMPARE(integrity(D), QString("ok"));
        QCOMPARE(fixtures::count(D, "Address"), rows);
        QVERIFY(hasField(D, "Address", "CELLPHONE"));
        QVERIFY(QDir(home.path()).entryList({"cdb*", "NEWDB*"}).isEmpty());
    }
};

// Step name at which the child kills itself; it stays null outside the child.
const char* g_killAt = nullptr;

void killAtStep(const char* step)
{
    // SIGKILL cannot be caught, so the process ends at once with no destructors or cleanup, and
    // the parent sees CrashExit.
    if (qstrcmp(step, g_killAt) == 0)
        ::raise(SIGKILL);
}

int main(int argc, char** argv)
{
    // Child mode for killedRebuildNeverBreaksTheDatabase; any other arguments run the tests.
    if (argc == 4 && qstrcmp(argv[1], "--upgrade-child") == 0) {
        QCoreApplication app(argc, argv);
        const QString D = QString::fromLocal8Bit(argv[2]);
        // The program folder is set to the database's folder, where the parent looks for
        // leftovers.
        setProgramFolder(QFileInfo(D).absolutePath());
        g_killAt = argv[3];
        setUpgradeStepHook(killAtStep);
        ScriptedPrompt prompt;
        // Exit code 1 for an unrebuilt result and 0 after compaction; a kill at the named step
        // stops the child before either return.
        if (UpgradeRecordsDatabase(D, 9) != UpgradeResult::Rebuilt)
            return 1;
        CompactDatabaseFile(D);
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestUpgrade test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_upgrade.moc"
