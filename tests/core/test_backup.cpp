// Backup and restore: a round trip into a fresh program folder, a backup taken while another connection
// holds an unfinished change, and damaged or foreign archives refused with the current files untouched.

#include "Backup.h"
#include "Database.h"
#include "ProgramFolder.h"
#include "Schema.h"
#include "Settings.h"
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlRecord>
#include <QSqlQuery>
#include <QtTest>

#include <archive.h>
#include <archive_entry.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// Every row of every table, as text: two books are equal when these are.
QStringList dump(const QString& path)
{
    QStringList out;
    DbConnection conn(path, DbConnection::ReadOnly);
    if (!conn.isOpen())
        return {QStringLiteral("cannot open")};
    QSqlQuery tables(conn.db());
    tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    while (tables.next()) {
        const QString t = tables.value(0).toString();
        QSqlQuery q(conn.db());
        q.exec(QStringLiteral("SELECT * FROM ") + quoteName(t));
        while (q.next()) {
            QStringList row{t};
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i).toString();
            out << row.join(QLatin1Char('|'));
        }
    }
    return out;
}

struct Member {
    QString name;
    QByteArray data;
    int type = AE_IFREG;
};

// An archive written member by member, for the archives the program must refuse.
void writeArchive(const QString& path, const QList<Member>& members)
{
    archive* a = archive_write_new();
    archive_write_set_format_pax_restricted(a);
    archive_write_add_filter_gzip(a);
    QCOMPARE(archive_write_open_filename(a, QFile::encodeName(path).constData()), ARCHIVE_OK);
    for (const Member& m : members) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, m.name.toUtf8().constData());
        archive_entry_set_filetype(e, unsigned(m.type));
        archive_entry_set_perm(e, 0644);
        if (m.type == AE_IFLNK) {
            archive_entry_set_symlink(e, m.data.constData());
            archive_entry_set_size(e, 0);
            archive_write_header(a, e);
        } else {
            archive_entry_set_size(e, m.data.size());
            archive_write_header(a, e);
            archive_write_data(a, m.data.constData(), size_t(m.data.size()));
        }
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
}

// The members of an archive the program wrote.
QList<Member> readArchive(const QString& path)
{
    QList<Member> out;
    archive* a = archive_read_new();
    archive_read_support_filter_all(a);
    archive_read_support_format_all(a);
    if (archive_read_open_filename(a, QFile::encodeName(path).constData(), 1 << 16) == ARCHIVE_OK) {
        archive_entry* e;
        while (archive_read_next_header(a, &e) == ARCHIVE_OK) {
            Member m{QString::fromUtf8(archive_entry_pathname(e)), {}};
            char buf[65536];
            la_ssize_t n;
            while ((n = archive_read_data(a, buf, sizeof buf)) > 0)
                m.data.append(buf, n);
            out << m;
        }
    }
    archive_read_free(a);
    return out;
}

QString sha(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

} // namespace

class TestBackup : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestHome> m_home;

    void addAddress(const QString& name)
    {
        DbConnection conn(Ostrel::DataPath);
        QSqlQuery q(conn.db());
        q.prepare(QStringLiteral("INSERT INTO Address (NAME, OTHER, PRINT) VALUES (?, ?, 1)"));
        q.addBindValue(name);
        q.addBindValue(QStringLiteral("note ü"));
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }

    // A book with rows, the notes, the jotter, a picture named by the settings and one outside the folder.
    void makeBook()
    {
        QVERIFY(createRecordsDatabase(Ostrel::DataPath));
        QVERIFY(createPasswordsDatabase(Ostrel::DataPDBPath));
        addAddress(QStringLiteral("Anna"));
        addAddress(QStringLiteral("Ben"));
        writeAll(programFile(QStringLiteral("info2.txt")), "<p>Info notes</p>");
        writeAll(programFile(QStringLiteral("Jotter.txt")), "jotter text");
        QDir(programFolder()).mkpath(QStringLiteral("pictures"));
        writeAll(programFile(QStringLiteral("pictures/jan.jpg")), "not really a jpeg");
        QVERIFY(writeSetting(QStringLiteral("JanPicFile"), programFile(QStringLiteral("pictures/jan.jpg"))));
        QVERIFY(writeSetting(QStringLiteral("BackgroundPicture"), QStringLiteral("/usr/share/nothing/here.jpg")));
    }

    QMap<QString, QByteArray> currentFiles()
    {
        QMap<QString, QByteArray> out;
        for (const QString& name : QDir(programFolder()).entryList(QDir::Files))
            out.insert(name, readAll(programFile(name)));
        return out;
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        makeBook();
    }
    void cleanup() { m_home.reset(); }

    void roundTripIntoFreshFolder()
    {
        const QString archive = m_home->file(QStringLiteral("book.tar.gz"));
        const QStringList rows = dump(Ostrel::DataPath);
        const QString oldFolder = programFolder();
        QString error;
        QVERIFY2(Backup::createBackup(archive, &error), qPrintable(error));
        QVERIFY(Backup::lastBackupTime().isValid());
        QVERIFY(!Backup::backupDue());

        // The members, each with the SHA-256 the manifest lists.
        QStringList names;
        for (const Member& m : readArchive(archive))
            names << m.name;
        names.sort();
        QCOMPARE(names, (QStringList{"Jotter.txt", "OL.ini", "OLP.MDB", "OSTREL.MDB", "info2.txt", "manifest.json",
                                     "pictures/jan.jpg"}));

        TestHome fresh;
        Backup::Staged staged;
        QVERIFY2(Backup::stageArchive(archive, &staged, &error), qPrintable(error));
        QCOMPARE(staged.manifest.databaseVersion, Ostrel::CurrentSchemaVersion);
        QVERIFY(Backup::describe(staged).contains(QStringLiteral("OSTREL.MDB")));
        QStringList aside;
        QVERIFY2(Backup::restoreStaged(staged, &aside, &error), qPrintable(error));
        QVERIFY(aside.isEmpty());
        QCOMPARE(dump(Ostrel::DataPath), rows);
        // The settings come back, with the pictures of the old program folder found in the new one.
        QCOMPARE(readSetting(QStringLiteral("JanPicFile")), programFile(QStringLiteral("pictures/jan.jpg")));
        QCOMPARE(readSetting(QStringLiteral("BackgroundPicture")), QStringLiteral("/usr/share/nothing/here.jpg"));
        QVERIFY(fresh.path() != oldFolder);
        QCOMPARE(readAll(programFile(QStringLiteral("Jotter.txt"))), QByteArray("jotter text"));
        QCOMPARE(readAll(programFile(QStringLiteral("pictures/jan.jpg"))), QByteArray("not really a jpeg"));
        QVERIFY(!QFileInfo::exists(staged.folder));
    }

    void restoreSetsCurrentFilesAside()
    {
        const QString archive = m_home->file(QStringLiteral("book.tar.gz"));
        QVERIFY(Backup::createBackup(archive, nullptr));
        addAddress(QStringLiteral("Added after the backup"));
        const QStringList later = dump(Ostrel::DataPath);
        Backup::Staged staged;
        QString error;
        QVERIFY2(Backup::stageArchive(archive, &staged, &error), qPrintable(error));
        QStringList aside;
        QVERIFY(Backup::restoreStaged(staged, &aside, &error));
        QVERIFY(!dump(Ostrel::DataPath).join(QLatin1Char('\n')).contains(QStringLiteral("Added after")));
        // Nothing deleted: the later book is kept under a dated name.
        const QString oldBook = [&] {
            for (const QString& a : aside)
                if (QFileInfo(a).fileName().startsWith(QStringLiteral("OSTREL.MDB.before-restore-")))
                    return a;
            return QString();
        }();
        QVERIFY(!oldBook.isEmpty());
        QCOMPARE(dump(oldBook), later);
    }

    void consistentWhileAnotherConnectionWrites()
    {
        // Another connection holds an unfinished change, as a screen's pending save would.
        DbConnection writer(Ostrel::DataPath);
        QSqlQuery q(writer.db());
        QVERIFY(q.exec(QStringLiteral("BEGIN IMMEDIATE")));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO Address (NAME) VALUES ('uncommitted')")));
        const QString archive = m_home->file(QStringLiteral("busy.tar.gz"));
        QString error;
        QVERIFY2(Backup::createBackup(archive, &error), qPrintable(error));
        QVERIFY(q.exec(QStringLiteral("ROLLBACK")));

        TestHome fresh;
        Backup::Staged staged;
        QVERIFY2(Backup::stageArchive(archive, &staged, &error), qPrintable(error));
        QVERIFY(Backup::restoreStaged(staged, nullptr, &error));
        const QString rows = dump(Ostrel::DataPath).join(QLatin1Char('\n'));
        QVERIFY(rows.contains(QStringLiteral("Anna")));
        QVERIFY(!rows.contains(QStringLiteral("uncommitted")));
    }

    void refused_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message");
        QTest::newRow("truncated") << "truncate" << "not an Ostrel backup";
        QTest::newRow("tampered member") << "tamper" << "has been changed";
        QTest::newRow("member not in manifest") << "extra" << "not in its manifest";
        QTest::newRow("parent folder") << "dotdot" << "outside the program folder";
        QTest::newRow("absolute path") << "absolute" << "outside the program folder";
        QTest::newRow("symbolic link") << "symlink" << "not a plain file";
        QTest::newRow("newer database") << "newer" << "newer Ostrel";
        QTest::newRow("no manifest") << "nomanifest" << "no manifest";
        QTest::newRow("not an archive") << "garbage" << "not an Ostrel backup";
    }
    void refused()
    {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        const QString good = m_home->file(QStringLiteral("good.tar.gz"));
        QVERIFY(Backup::createBackup(good, nullptr));
        QList<Member> members = readArchive(good);
        QVERIFY(members.size() > 3);
        const QString bad = m_home->file(QStringLiteral("bad.tar.gz"));
        const auto manifestIndex = [&] {
            for (int i = 0; i < members.size(); ++i)
                if (members[i].name == QLatin1String("manifest.json"))
                    return i;
            return -1;
        };
        if (damage == QLatin1String("truncate")) {
            const QByteArray all = readAll(good);
            writeAll(bad, all.left(all.size() / 2));
        } else if (damage == QLatin1String("garbage")) {
            writeAll(bad, QByteArray(4096, 'x'));
        } else {
            if (damage == QLatin1String("tamper")) {
                for (Member& m : members)
                    if (m.name == QLatin1String("Jotter.txt"))
                        m.data = "changed";
            } else if (damage == QLatin1String("extra")) {
                members << Member{QStringLiteral("extra.txt"), "x"};
            } else if (damage == QLatin1String("dotdot") || damage == QLatin1String("absolute")
                       || damage == QLatin1String("symlink")) {
                const QString name = damage == QLatin1String("dotdot") ? QStringLiteral("../evil.txt")
                    : damage == QLatin1String("absolute")              ? QStringLiteral("/tmp/evil.txt")
                                                                       : QStringLiteral("link.txt");
                Member m{name, damage == QLatin1String("symlink") ? QByteArray("/etc/passwd") : QByteArray("evil"),
                         damage == QLatin1String("symlink") ? AE_IFLNK : AE_IFREG};
                members.insert(1, m);
                // Listed in the manifest, so only the path itself can refuse it.
                QJsonObject o = QJsonDocument::fromJson(members[manifestIndex()].data).object();
                QJsonObject files = o.value(QStringLiteral("sha256")).toObject();
                files.insert(name, sha(m.data));
                o.insert(QStringLiteral("sha256"), files);
                members[manifestIndex()].data = QJsonDocument(o).toJson();
            } else if (damage == QLatin1String("newer")) {
                // A book of a newer version, consistently hashed.
                const QString path = m_home->file(QStringLiteral("newer.mdb"));
                for (const Member& m : members)
                    if (m.name == QLatin1String("OSTREL.MDB"))
                        writeAll(path, m.data);
                {
                    DbConnection conn(path);
                    QSqlQuery q(conn.db());
                    QVERIFY(q.exec(QStringLiteral("UPDATE [Database Info] SET [Version] = 99")));
                }
                QJsonObject o = QJsonDocument::fromJson(members[manifestIndex()].data).object();
                QJsonObject files = o.value(QStringLiteral("sha256")).toObject();
                for (Member& m : members)
                    if (m.name == QLatin1String("OSTREL.MDB")) {
                        m.data = readAll(path);
                        files.insert(m.name, sha(m.data));
                    }
                o.insert(QStringLiteral("sha256"), files);
                members[manifestIndex()].data = QJsonDocument(o).toJson();
            } else if (damage == QLatin1String("nomanifest")) {
                members.removeAt(manifestIndex());
            }
            writeArchive(bad, members);
        }

        const QMap<QString, QByteArray> before = currentFiles();
        Backup::Staged staged;
        QString error;
        QVERIFY(!Backup::stageArchive(bad, &staged, &error));
        QVERIFY2(error.contains(message), qPrintable(error));
        QVERIFY(staged.folder.isEmpty());
        QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/evil.txt")));
        QVERIFY(!QFileInfo::exists(QDir(programFolder()).filePath(QStringLiteral("../evil.txt"))));
        QCOMPARE(currentFiles(), before);
        // No staging folder is left behind.
        QCOMPARE(QDir(programFolder()).entryList({QStringLiteral(".restore-*")}, QDir::Dirs | QDir::Hidden).size(), 0);
    }

    void commandLine()
    {
        const QString archive = m_home->file(QStringLiteral("cli.tar.gz"));
        const auto run = [](const QStringList& args) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.remove(QStringLiteral("OSTREL_HOME"));
            p.setProcessEnvironment(env);
            p.start(QStringLiteral(OSTREL_EXE), args);
            p.waitForFinished(60000);
            return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        };
        QCOMPARE(run({QStringLiteral("--home"), m_home->path(), QStringLiteral("--backup"), archive}), 0);
        QVERIFY(QFileInfo(archive).size() > 0);
        QTemporaryDir other;
        QCOMPARE(run({QStringLiteral("--home"), other.path(), QStringLiteral("--restore"), archive}), 0);
        QCOMPARE(dump(QDir(other.path()).filePath(QStringLiteral("OSTREL.MDB"))), dump(Ostrel::DataPath));
        const QString garbage = m_home->file(QStringLiteral("garbage.tar.gz"));
        writeAll(garbage, "not an archive");
        QCOMPARE(run({QStringLiteral("--home"), other.path(), QStringLiteral("--restore"), garbage}), 1);
        QCOMPARE(run({QStringLiteral("--home"), other.path(), QStringLiteral("--backup")}), 2);
    }

    void reminders_data()
    {
        QTest::addColumn<QString>("days");
        QTest::addColumn<int>("ageDays"); // -1: never backed up
        QTest::addColumn<bool>("due");
        QTest::newRow("never backed up") << "7" << -1 << true;
        QTest::newRow("recent") << "7" << 3 << false;
        QTest::newRow("old") << "7" << 8 << true;
        QTest::newRow("never remind") << "0" << 100 << false;
        QTest::newRow("unreadable setting is 7") << "soon" << 8 << true;
    }
    void reminders()
    {
        QFETCH(QString, days);
        QFETCH(int, ageDays);
        QFETCH(bool, due);
        writeSetting(QStringLiteral("BackupReminderDays"), days);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        writeSetting(QStringLiteral("LastBackup"), ageDays < 0 ? QString() : now.addDays(-ageDays).toString(Qt::ISODate));
        QCOMPARE(Backup::backupDue(now), due);
    }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "test_backup.moc"
