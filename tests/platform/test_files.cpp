// SPDX-License-Identifier: GPL-3.0-or-later
// File modes: what the program makes is private (folders 0700, files 0600) whatever the umask it was started
// with; what the user already has keeps its mode.

#include "Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Writes data to path and then sets its mode with chmod, so the file ends with exactly the given
// mode whatever the umask; a failed open, a short write or a failed chmod gives false.
bool writeBytes(const QString& path, const QByteArray& data, int mode)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        return false;
    f.close();
    return ::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0;
}

} // namespace

class TestFiles : public QObject {
    Q_OBJECT

private slots:
    // The helpers set the modes themselves: a common umask of 022 must not open anything up.
    void init() { ::umask(022); }
    void cleanupTestCase() { ::umask(022); }

    void newFoldersArePrivate()
    {
        QTemporaryDir dir;
        const QString deep = dir.filePath("a/b/c");
        // One call creates all three missing levels.
        QVERIFY(makePrivateFolder(deep));
        // Each created level, not only the last, must be 0700.
        for (const char* name : {"a", "a/b", "a/b/c"})
            QCOMPARE(fileMode(dir.filePath(name)), 0700);
        QVERIFY(!openToOthers(deep));
    }

    void existingFolderKeepsItsMode()
    {
        QTemporaryDir dir;
        const QString mine = dir.filePath("mine");
        QVERIFY(QDir().mkdir(mine));
        QVERIFY(::chmod(QFile::encodeName(mine).constData(), 0755) == 0);
        // Calling it on a folder that already exists must succeed and must not change that
        // folder's 0755.
        QVERIFY(makePrivateFolder(mine));
        QVERIFY(makePrivateFolder(mine + "/inside"));
        QCOMPARE(fileMode(mine), 0755);
        QCOMPARE(fileMode(mine + "/inside"), 0700);
        // The 0755 folder, left as the user made it, is still reported as open to others.
        QVERIFY(openToOthers(mine));
    }

    void writtenFileModes_data()
    {
        QTest::addColumn<bool>("copy");
        QTest::addColumn<int>("before");  // -1: no file there yet
        QTest::addColumn<int>("after");
        QTest::newRow("new file written") << false << -1 << 0600;
        QTest::newRow("0644 file rewritten keeps its mode") << false << 0644 << 0644;
        QTest::newRow("0600 file rewritten") << false << 0600 << 0600;
        // The source is 0644, yet a new copy is 0600, so the copy does not take the source's mode.
        QTest::newRow("new copy") << true << -1 << 0600;
        QTest::newRow("0664 copy target keeps its mode") << true << 0664 << 0664;
    }

    void writtenFileModes()
    {
        QFETCH(bool, copy);
        QFETCH(int, before);
        QFETCH(int, after);
        QTemporaryDir dir;
        const QString target = dir.filePath("OL.ini");
        if (before >= 0)
            QVERIFY(writeBytes(target, "old\n", before));
        if (copy) {
            const QString source = dir.filePath("source");
            QVERIFY(writeBytes(source, "new\n", 0644));
            QVERIFY(copyFileAtomically(source, target));
        } else {
            QVERIFY(writeFileAtomically(target, "new\n"));
        }
        QCOMPARE(fileMode(target), after);
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The content check shows the target was really replaced, and not only that its mode was
        // left alone.
        QCOMPARE(f.readAll(), QByteArray("new\n"));
    }

    // SQLite makes its database, rollback journal, write-ahead log and shared-memory files itself: the
    // process umask the program sets at start is what keeps them private.
    void databaseFilesArePrivate_data()
    {
        QTest::addColumn<QString>("journalMode");
        QTest::addColumn<QStringList>("sideFiles");
        QTest::newRow("rollback journal") << "DELETE" << QStringList{"-journal"};
        QTest::newRow("write-ahead log") << "WAL" << QStringList{"-wal", "-shm"};
    }

    void databaseFilesArePrivate()
    {
        QFETCH(QString, journalMode);
        QFETCH(QStringList, sideFiles);
        // This sets the process umask for the rest of the test; the next init and cleanupTestCase
        // put it back to 022.
        usePrivateFileModes();
        QTemporaryDir dir;
        const QString path = dir.filePath("OSTREL.MDB");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "modes");
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("PRAGMA journal_mode=" + journalMode));
            QVERIFY(q.exec("CREATE TABLE T (A TEXT)"));
            QVERIFY(q.exec("BEGIN"));
            QVERIFY(q.exec("INSERT INTO T VALUES ('secret')"));
            QVERIFY(q.exec("COMMIT"));
            // A second transaction is left open so the side files exist while they are checked; in
            // DELETE mode the rollback journal is removed again at commit.
            QVERIFY(q.exec("BEGIN"));
            QVERIFY(q.exec("INSERT INTO T VALUES ('more')"));
            QCOMPARE(fileMode(path), 0600);
            for (const QString& side : sideFiles) {
                // SQLite names its side files by adding a suffix to the database path, so the
                // suffix alone finds each one.
                QVERIFY2(QFileInfo::exists(path + side), qPrintable(side));
                QCOMPARE(fileMode(path + side), 0600);
            }
            QVERIFY(q.exec("COMMIT"));
            db.close();
        }
        QSqlDatabase::removeDatabase("modes");
    }
};

QTEST_GUILESS_MAIN(TestFiles)
#include "test_files.moc"
