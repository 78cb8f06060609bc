#include "Database.h"
#include "DbHelpers.h"
#include "ProgramFolder.h"
#include "Prompt.h"
#include "Schema.h"
#include "StorageFixtures.h"
#include "TestSupport.h"
#include "Upgrade.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <csignal>

namespace {

bool hasField(const QString& path, const QString& table, const QString& field)
{
    DbConnection c(path, DbConnection::ReadOnly);
    return c.db().record(table).indexOf(field) >= 0;
}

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
    explicit LockHolder(const QString& path)
    {
        m_process.start("python3", {"-c",
                                    "import sqlite3,sys,time\n"
                                    "c=sqlite3.connect(sys.argv[1],isolation_level=None)\n"
                                    "c.execute('BEGIN EXCLUSIVE')\n"
                                    "c.execute('UPDATE Dates SET NAME=NAME')\n"
                                    "print('locked',flush=True)\n"
                                    "time.sleep(600)\n",
                                    path});
        m_process.waitForReadyRead(10000);
        m_locked = m_process.readAll().contains("locked");
    }
    ~LockHolder() { release(); }
    bool locked() const { return m_locked; }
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

QStringList filesMovedAside(const QString& folder)
{
    return QDir(folder).entryList({"*.damaged-*"}, QDir::Files);
}

} // namespace

class TestUpgrade : public QObject {
    Q_OBJECT

private slots:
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
        fixtures::makeVersion8(Ostrel::DataPath, 5, 4, 3);
        const QByteArray before = fixtures::readBytes(Ostrel::DataPath);
        const auto permissions = QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup;  // 0640
        QVERIFY(QFile::setPermissions(Ostrel::DataPath, permissions | QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(UpgradeRecordsDatabase(Ostrel::DataPath, 9), UpgradeResult::Rebuilt);
        QVERIFY(prompt.questions().isEmpty());
        QCOMPARE(QFile::permissions(Ostrel::DataPath) & 0x0fff, permissions);  // the rebuilt file keeps them
        QCOMPARE(DatabaseVersion(Ostrel::DataPath), 9);
        QVERIFY(hasField(Ostrel::DataPath, "Address", "CELLPHONE"));
        QCOMPARE(fixtures::count(Ostrel::DataPath, "Address"), 5);
        QCOMPARE(fixtures::count(Ostrel::DataPath, "Dates"), 4);
        QCOMPARE(fixtures::count(Ostrel::DataPath, "Services"), 3);
        QCOMPARE(fixtures::count(Ostrel::DataPath, "Obsolete"), -1);
        QCOMPARE(fixtures::count(Ostrel::DataPath, "Database Info"), 1);
        QCOMPARE(fixtures::readBytes(home.file("OSTREL.BAK")), before);
        DbConnection c(Ostrel::DataPath);
        QSqlQuery q(c.db());
        QVERIFY(q.exec("SELECT NAME, PRINT, CELLPHONE FROM Address WHERE ID = 2"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString("Name 1 O'Brien"));
        QCOMPARE(q.value(1).toInt(), 1);
        QVERIFY(q.value(2).isNull());
        // New rows continue the counter.
        QVERIFY(q.exec("INSERT INTO Address (NAME) VALUES ('new')"));
        QVERIFY(q.exec("SELECT MAX(ID) FROM Address"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 6);
    }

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
        prompt.setOnAsk([&](const ScriptedPrompt::Question&) { holder.release(); });
        QCOMPARE(UpgradeRecordsDatabase(Ostrel::DataPath, 9), UpgradeResult::Rebuilt);
        QCOMPARE(prompt.questions().size(), 1);
        const auto& q = prompt.questions().first();
        QCOMPARE(q.buttons, PromptButtons::RetryCancel);
        QCOMPARE(q.icon, PromptIcon::Exclamation);
        QVERIFY(q.text.startsWith("The database is currently in use by someone else and cannot be updated"));
        QVERIFY(q.text.endsWith("\n\nClick on retry to try again or cancel to abort the update and close the program."));
        QCOMPARE(DatabaseVersion(Ostrel::DataPath), 9);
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
        holder.release();
        QCOMPARE(fixtures::readBytes(Ostrel::DataPath), before);
        QCOMPARE(DatabaseVersion(Ostrel::DataPath), 8);
    }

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
        fixtures::makeVersion8(Ostrel::DataPath, 3, 400, 400);
        if (withBackup)
            QVERIFY(QFile::copy(Ostrel::DataPath, home.file("OSTREL.BAK")));
        QByteArray damaged = fixtures::readBytes(Ostrel::DataPath);
        if (kind == "random") {
            for (int i = 0; i < damaged.size(); ++i)
                damaged[i] = char((i * 7919) & 0xff);
        } else {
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
        QVERIFY(prompt.questions().last().text.contains("Would you like"));
        if (addressesAfter < 0) {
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
        writer.start("python3", {"-c",
                                 "import sqlite3,sys,os\n"
                                 "c=sqlite3.connect(sys.argv[1],isolation_level=None)\n"
                                 "c.execute('PRAGMA journal_mode=WAL')\n"
                                 "c.execute('PRAGMA wal_autocheckpoint=0')\n"
                                 "c.execute(\"INSERT INTO Address (NAME) VALUES ('Only in the log')\")\n"
                                 "os._exit(0)\n",
                                 Ostrel::DataPath});
        QVERIFY(writer.waitForFinished(20000));
        QVERIFY(QFileInfo(Ostrel::DataPath + "-wal").size() > 0);
        QCOMPARE(UpgradeRecordsDatabase(Ostrel::DataPath, 9), UpgradeResult::Rebuilt);
        QVERIFY(prompt.questions().isEmpty());
        QCOMPARE(DatabaseVersion(Ostrel::DataPath), 9);
        QCOMPARE(fixtures::count(Ostrel::DataPath, "Address"), 6);
        QCOMPARE(fixtures::count(home.file("OSTREL.BAK"), "Address"), 6);
        QVERIFY(hasField(Ostrel::DataPath, "Address", "CELLPHONE"));
        QVERIFY(!QFileInfo::exists(Ostrel::DataPath + "-wal"));
    }

    void zeroByteAndForeignFilesAreRebuiltWithBackup_data()
    {
        QTest::addColumn<bool>("foreign");
        QTest::newRow("zero bytes") << false;
        QTest::newRow("another program's database") << true;
    }

    void zeroByteAndForeignFilesAreRebuiltWithBackup()
    {
        QFETCH(bool, foreign);
        TestHome home;
        if (foreign) {
            DbConnection c(Ostrel::DataPath, DbConnection::ReadWriteCreate);
            fixtures::exec(c.db(), "CREATE TABLE recipes (id INTEGER, title TEXT)");
            fixtures::exec(c.db(), "INSERT INTO recipes VALUES (1, 'soup'), (2, 'bread')");
        } else {
            fixtures::writeBytes(Ostrel::DataPath, QByteArray());
        }
        const QByteArray before = fixtures::readBytes(Ostrel::DataPath);
        ScriptedPrompt prompt;
        QCOMPARE(UpgradeRecordsDatabase(Ostrel::DataPath, 9), UpgradeResult::Rebuilt);
        QCOMPARE(DatabaseVersion(Ostrel::DataPath), 9);
        QCOMPARE(fixtures::count(Ostrel::DataPath, "Address"), 0);
        QCOMPARE(fixtures::readBytes(home.file("OSTREL.BAK")), before);
        if (foreign)
            QCOMPARE(fixtures::count(home.file("OSTREL.BAK"), "recipes"), 2);
    }

    void compactionKeepsTheFileAndIgnoresStaleCopy()
    {
        TestHome home;
        fixtures::makeVersion8(Ostrel::DataPath, 50, 5, 5);
        fixtures::writeBytes(programFile("NEWDB.MDB"), "stale leftover");
        CompactDatabaseFile(Ostrel::DataPath);
        QVERIFY(!QFile::exists(programFile("NEWDB.MDB")));
        QCOMPARE(fixtures::count(Ostrel::DataPath, "Address"), 50);
        QCOMPARE(integrity(Ostrel::DataPath), QString("ok"));
        CompactDatabaseFile(home.file("missing.mdb"));
        QVERIFY(!QFile::exists(home.file("missing.mdb")));
    }

    void passwordsTableMissingAFieldIsRebuilt()
    {
        TestHome home;
        QList<TableDef> schema = passwordsSchema();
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
        QVERIFY(q.value(1).isNull());
    }

    // The rebuild is killed at moments spread over it; the database then opens as either the old or the
    // rebuilt file, with every row.
    void killedRebuildNeverBreaksTheDatabase()
    {
        TestHome home;
        const QString templ = home.file("template.mdb");
        const int rows = 20000;
        fixtures::makeVersion8(templ, rows, rows / 2, rows / 4);
        const QString D = home.file("OSTREL.MDB");
        auto startChild = [&](QProcess& p) {
            QFile::remove(D);
            QFile::remove(home.file("OSTREL.BAK"));
            QVERIFY(QFile::copy(templ, D));
            p.start(QCoreApplication::applicationFilePath(), {"--upgrade-child", D});
            QVERIFY(p.waitForStarted());
        };
        QElapsedTimer timer;
        {
            QProcess p;
            timer.start();
            startChild(p);
            QVERIFY(p.waitForFinished(60000));
            QCOMPARE(p.exitCode(), 0);
        }
        const qint64 whole = timer.nsecsElapsed();
        QCOMPARE(DatabaseVersion(D), 9);
        int sawOld = 0, sawNew = 0;
        const int moments = 24;
        for (int i = 0; i < moments; ++i) {
            QProcess p;
            startChild(p);
            const qint64 wait = whole * (i + 1) / (moments + 1);
            QThread::usleep(wait / 1000);
            ::kill(pid_t(p.processId()), SIGKILL);
            QVERIFY(p.waitForFinished(10000));
            const int version = DatabaseVersion(D);
            QVERIFY2(version == 8 || version == 9, qPrintable(QString("moment %1: version %2").arg(i).arg(version)));
            QCOMPARE(integrity(D), QString("ok"));
            QCOMPARE(fixtures::count(D, "Address"), rows);
            QCOMPARE(fixtures::count(D, "Dates"), rows / 2);
            QCOMPARE(fixtures::count(D, "Services"), rows / 4);
            (version == 8 ? sawOld : sawNew)++;
        }
        qInfo("killed %d times: %d old, %d rebuilt", moments, sawOld, sawNew);
    }
};

int main(int argc, char** argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--upgrade-child") == 0) {
        QCoreApplication app(argc, argv);
        const QString D = QString::fromLocal8Bit(argv[2]);
        setProgramFolder(QFileInfo(D).absolutePath());
        ScriptedPrompt prompt;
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
