// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user folders: data in $XDG_DATA_HOME/ostrel, settings in $XDG_CONFIG_HOME/ostrel, the folder older
// versions used moved there once (also when a start is killed half-way), and a folder the user names keeping
// everything together. Run on the real program in a home folder of its own.
#include "Settings.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

const QByteArray Told = "now keeps your book";
const QByteArray Kept = "It was left as it is";

int modeOf(const QString& path)
{
    struct stat st { };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

bool writeBytes(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

struct Run {
    int code = -1;
    QString err;
};

// A user of the machine: a home folder with the XDG folders inside it.
class User {
public:
    explicit User(bool oneFolder = false)
    {
        m_data = m_home.filePath("share");
        m_config = oneFolder ? m_data : m_home.filePath("config");
    }
    QString dataHome() const { return m_data; }
    QString data(const QString& name = QString()) const { return joined(m_data + "/ostrel", name); }
    QString config(const QString& name = QString()) const { return joined(m_config + "/ostrel", name); }
    QString old(const QString& name = QString()) const { return joined(m_data + "/Ostrel/Ostrel", name); }
    QString file(const QString& name) const { return m_home.filePath(name); }

    Run run(const QStringList& arguments, const QString& stopAt = QString(),
            const QMap<QString, QString>& more = {}) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("OSTREL_HOME");
        env.insert("HOME", m_home.path());
        env.insert("XDG_DATA_HOME", m_data);
        env.insert("XDG_CONFIG_HOME", m_config);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("OSTREL_UNATTENDED", "1");
        if (!stopAt.isEmpty())
            env.insert("OSTREL_FOLDER_MOVE_STOP_AT", stopAt);
        for (auto it = more.begin(); it != more.end(); ++it)
            env.insert(it.key(), it.value());
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(OSTREL_EXE), arguments);
        Run r;
        if (!p.waitForFinished(60000))
            return r;
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.err = QString::fromLocal8Bit(p.readAllStandardError());
        return r;
    }
    // A start of the program that opens the book and ends: a backup of it.
    Run start(const QString& stopAt = QString()) const { return run({ "--backup", file("book.tar.gz") }, stopAt); }

private:
    static QString joined(const QString& folder, const QString& name)
    {
        return name.isEmpty() ? folder : folder + "/" + name;
    }
    QTemporaryDir m_home;
    QString m_data;
    QString m_config;
};

// A book as an older version left it in `folder`: both databases, settings naming them with full paths and a
// setting of the user's, a note and a picture in a folder of its own.
struct OldBook {
    QByteArray records;
};

OldBook makeOldBook(const User& user, const QString& folder)
{
    OldBook book;
    const Run made = user.run({ "--home", folder, "--backup", user.file("first.tar.gz") });
    if (made.code != 0)
        qWarning() << made.err;
    WriteSetting(folder + "/OL.ini", "Settings", "ShowSplashScreen", "False");
    WriteSetting(folder + "/OL.ini", "Settings", "MonthPicture1", folder + "/Pictures/june.jpg");
    writeBytes(folder + "/Jotter.txt", "call the garage");
    QDir().mkpath(folder + "/Pictures");
    writeBytes(folder + "/Pictures/june.jpg", "not really a picture");
    book.records = bytesOf(folder + "/OSTREL.MDB");
    return book;
}

// The book after the move: everything in the data folder, the settings in the settings folder, naming the
// new places, and nothing left of the old folder or of the move.
void checkMovedBook(const User& user, const OldBook& book)
{
    QCOMPARE(bytesOf(user.data("OSTREL.MDB")), book.records);
    QVERIFY(QFileInfo(user.data("OLP.MDB")).isFile());
    QCOMPARE(bytesOf(user.data("Jotter.txt")), QByteArray("call the garage"));
    QCOMPARE(bytesOf(user.data("Pictures/june.jpg")), QByteArray("not really a picture"));
    const QString ini = user.config("OL.ini");
    QCOMPARE(ReadSetting(ini, "Settings", "DataPath", ""), user.data("OSTREL.MDB"));
    QCOMPARE(ReadSetting(ini, "Settings", "DataPDBPath", ""), user.data("OLP.MDB"));
    QCOMPARE(ReadSetting(ini, "Settings", "MonthPicture1", ""), user.data("Pictures/june.jpg"));
    QCOMPARE(ReadSetting(ini, "Settings", "ShowSplashScreen", ""), QString("False"));
    QCOMPARE(modeOf(ini), 0600);
    const QStringList leftovers = QDir(user.data()).entryList({ "OL.ini", ".moved-from" }, QDir::Files | QDir::Hidden);
    QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join(", ")));
    QVERIFY(!QFileInfo::exists(user.old()));
    // Beside the data folder nothing but, when the old folder's parent is a link the user made, that link.
    QStringList beside = QDir(user.dataHome()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (QFileInfo(user.dataHome() + "/Ostrel").isSymLink())
        beside.removeOne("Ostrel");
    QCOMPARE(beside, QStringList { "ostrel" });
}

} // namespace

class TestUserFolders : public QObject {
    Q_OBJECT

private slots:
    void freshStartMakesPrivateFolders_data()
    {
        QTest::addColumn<bool>("emptyOldFolder");
        QTest::newRow("nothing there") << false;
        QTest::newRow("an empty old folder") << true;
    }

    void freshStartMakesPrivateFolders()
    {
        QFETCH(bool, emptyOldFolder);
        User user;
        if (emptyOldFolder)
            QVERIFY(QDir().mkpath(user.old()));
        const Run r = user.start();
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(modeOf(user.data()), 0700);
        QCOMPARE(modeOf(user.config()), 0700);
        QCOMPARE(modeOf(user.data("OSTREL.MDB")), 0600);
        QCOMPARE(modeOf(user.config("OL.ini")), 0600);
        QVERIFY(!QFileInfo::exists(user.data("OL.ini")));
        QVERIFY(!QFileInfo::exists(user.dataHome() + "/Ostrel"));
        QCOMPARE(ReadSetting(user.config("OL.ini"), "Settings", "DataPath", ""), user.data("OSTREL.MDB"));
        QVERIFY2(!r.err.contains(Told) && !r.err.contains(Kept), qPrintable(r.err));
    }

    void oldFolderMovesOnce()
    {
        User user;
        const OldBook book = makeOldBook(user, user.old());
        const Run first = user.start();
        QVERIFY2(first.code == 0, qPrintable(first.err));
        QVERIFY2(first.err.contains(Told) && first.err.contains(user.config("OL.ini")), qPrintable(first.err));
        checkMovedBook(user, book);
        QVERIFY(!QFileInfo::exists(user.dataHome() + "/Ostrel"));
        const Run second = user.start();
        QVERIFY2(second.code == 0, qPrintable(second.err));
        QVERIFY2(!second.err.contains(Told), qPrintable(second.err));
        checkMovedBook(user, book);
    }

    // A start killed after each step of the move; the next start finishes it. With `otherDisk` the old
    // folder's parent lies on another file system, so the folder is copied rather than renamed.
    void killedMoveIsFinishedByTheNextStart_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("otherDisk");
        for (const char* step :
             { "marked", "renamed", "rewritten", "settings-written", "settings-removed", "parent-removed", "told" })
            QTest::newRow(step) << QString(step) << false;
        for (const char* step : { "marked", "copied", "set-aside", "placed", "settings-written" })
            QTest::newRow(qPrintable(QStringLiteral("other disk, %1").arg(step))) << QString(step) << true;
    }

    void killedMoveIsFinishedByTheNextStart()
    {
        QFETCH(QString, step);
        QFETCH(bool, otherDisk);
        User user;
        std::unique_ptr<QTemporaryDir> disk;
        if (otherDisk) {
            disk = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/ostrel-test-XXXXXX"));
            if (!disk->isValid())
                QSKIP("no /dev/shm");
            QVERIFY(QDir().mkpath(user.dataHome()));
            QVERIFY(QFile::link(disk->path(), user.dataHome() + "/Ostrel"));
        }
        const OldBook book = makeOldBook(user, user.old());

        const Run killed = user.start(step);
        QCOMPARE(killed.code, 9);
        QCOMPARE(killed.err.contains(Told), step == "told");
        const Run next = user.start();
        QVERIFY2(next.code == 0, qPrintable(next.err));
        QVERIFY2(next.err.contains(Told), qPrintable(next.err));
        checkMovedBook(user, book);
        if (otherDisk) {
            QCOMPARE(QDir(disk->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList());
        } else {
            QVERIFY(!QFileInfo::exists(user.dataHome() + "/Ostrel"));
        }
        const Run third = user.start();
        QVERIFY2(third.code == 0 && !third.err.contains(Told), qPrintable(third.err));
    }

    // Ostrel's folders that hold files already are never overwritten: the old folder stays as it is, and the
    // user hears so once.
    void filledNewFoldersLeaveTheOldOneAlone_data()
    {
        QTest::addColumn<QString>("inTheWay");
        QTest::newRow("a file in the data folder") << "share/ostrel/notes.txt";
        QTest::newRow("settings in the settings folder") << "config/ostrel/OL.ini";
    }

    void filledNewFoldersLeaveTheOldOneAlone()
    {
        QFETCH(QString, inTheWay);
        User user;
        const OldBook book = makeOldBook(user, user.old());
        QVERIFY(QDir().mkpath(QFileInfo(user.file(inTheWay)).path()));
        QVERIFY(writeBytes(user.file(inTheWay), "[Settings]\nShowSplashScreen=True\n"));
        const QStringList before = QDir(user.old()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        const Run first = user.start();
        QVERIFY2(first.err.contains(Kept) && first.err.contains(user.old()), qPrintable(first.err));
        QCOMPARE(QDir(user.old()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
        QCOMPARE(bytesOf(user.old("OSTREL.MDB")), book.records);
        QVERIFY(bytesOf(user.file(inTheWay)).startsWith("[Settings]\nShowSplashScreen=True\n"));
        const Run second = user.start();
        QVERIFY2(!second.err.contains(Kept), qPrintable(second.err));
        QCOMPARE(bytesOf(user.old("OSTREL.MDB")), book.records);
    }

    // Data and settings folders set alike: the settings stay beside the book, their paths made to fit.
    void settingsAndDataInOneFolder()
    {
        User user(true);
        const OldBook book = makeOldBook(user, user.old());
        for (int start = 0; start < 3; ++start) {
            const Run r = user.start();
            QVERIFY2(r.code == 0 && r.err.contains(Told) == (start == 0), qPrintable(r.err));
            QCOMPARE(bytesOf(user.data("OSTREL.MDB")), book.records);
            QCOMPARE(ReadSetting(user.data("OL.ini"), "Settings", "DataPath", ""), user.data("OSTREL.MDB"));
            QCOMPARE(ReadSetting(user.data("OL.ini"), "Settings", "ShowSplashScreen", ""), QString("False"));
        }
    }

    // A copy of the program still running on the old folder keeps it where it is; once that copy has ended,
    // the next start moves it.
    void runningCopyPutsTheMoveOff()
    {
        User user;
        const OldBook book = makeOldBook(user, user.old());
        {
            QLockFile running(user.old("ostrel.lock"));
            QVERIFY(running.tryLock(0));
            const Run r = user.start();
            QVERIFY2(r.err.contains("still running") && !r.err.contains(Told), qPrintable(r.err));
            QCOMPARE(bytesOf(user.old("OSTREL.MDB")), book.records);
            QVERIFY(QFileInfo(user.old("OL.ini")).isFile());
            QVERIFY(!QFileInfo::exists(user.data("OSTREL.MDB")));
            QVERIFY(!QFileInfo::exists(user.config("OL.ini")));
        }
        const Run r = user.start();
        QVERIFY2(r.code == 0 && r.err.contains(Told), qPrintable(r.err));
        checkMovedBook(user, book);
    }

    // A folder the user names keeps OL.ini beside the book, and the per-user folders are not touched.
    void namedFolderKeepsSettingsBesideTheBook()
    {
        User user;
        const OldBook book = makeOldBook(user, user.old());
        const QString home = user.file("mine");
        const Run r = user.run({ "--home", home, "--backup", user.file("mine.tar.gz") });
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(ReadSetting(home + "/OL.ini", "Settings", "DataPath", ""), home + "/OSTREL.MDB");
        QVERIFY(!QFileInfo::exists(user.config("OL.ini")));
        QVERIFY(!QFileInfo::exists(user.data()));
        QCOMPARE(bytesOf(user.old("OSTREL.MDB")), book.records);
        QVERIFY2(!r.err.contains(Told) && !r.err.contains(Kept), qPrintable(r.err));
    }

    // A backup carries the settings from the settings folder and a restore puts them back there, also when
    // the restore is killed part-way and the next start finishes it.
    void backupAndRestoreCarryTheSettings_data()
    {
        QTest::addColumn<int>("killedAfter");
        QTest::newRow("whole") << -1;
        QTest::newRow("killed once its journal is written") << 0;
        QTest::newRow("killed with some files in place") << 2;
        QTest::newRow("killed later") << 4;
    }

    void backupAndRestoreCarryTheSettings()
    {
        QFETCH(int, killedAfter);
        User user;
        QVERIFY(user.start().code == 0);
        QVERIFY(WriteSetting(user.config("OL.ini"), "Settings", "ShowSplashScreen", "False"));
        const QString archive = user.file("settings.tar.gz");
        const Run backup = user.run({ "--backup", archive });
        QVERIFY2(backup.code == 0, qPrintable(backup.err));
        QVERIFY(WriteSetting(user.config("OL.ini"), "Settings", "ShowSplashScreen", "True"));
        if (killedAfter < 0) {
            const Run restore = user.run({ "--restore", archive });
            QVERIFY2(restore.code == 0, qPrintable(restore.err));
        } else {
            const Run restore = user.run({ "--restore", archive }, {},
                                         { { "OSTREL_RESTORE_STOP_AFTER", QString::number(killedAfter) } });
            QCOMPARE(restore.code, 9);
            const Run start = user.run({}, {}, { { "OSTREL_QUIT_WHEN_IDLE", "1" } });
            QVERIFY2(start.code == 0 && start.err.contains("It has now been finished"), qPrintable(start.err));
        }
        QCOMPARE(ReadSetting(user.config("OL.ini"), "Settings", "ShowSplashScreen", ""), QString("False"));
        QCOMPARE(ReadSetting(user.config("OL.ini"), "Settings", "DataPath", ""), user.data("OSTREL.MDB"));
        QVERIFY(!QFileInfo::exists(user.data("OL.ini")));
        const QStringList staging = QDir(user.config()).entryList({ ".restore-*" }, QDir::AllEntries | QDir::Hidden);
        QVERIFY2(staging.isEmpty(), qPrintable(staging.join(", ")));
    }
};

QTEST_GUILESS_MAIN(TestUserFolders)
#include "test_user_folders.moc"
