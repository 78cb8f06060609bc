// SPDX-License-Identifier: GPL-3.0-or-later
// ostrel [--home DIR] --book OUT.pdf: the booklet with the saved options, straight into a PDF, no window.

#include "Database.h"
#include "Files.h"
#include "PrintTestSupport.h"
#include "Schema.h"
#include "Settings.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QProcess>
#include <QSqlQuery>
#include <QtTest>
#include <unistd.h>

// Runs the built program as a separate process, with the offscreen platform and a private runtime
// folder, and checks the --book command. It checks that the booklet is printed from the saved
// option settings into a PDF, that only the leftover partial file named after the target is
// removed, and that no print script is left in the program folder, the starting folder or the
// runtime folder. Bad targets must end in a normal exit with a non-zero code and a message. When
// run as root, the read-only case starts the binary as another user through setpriv. It starts its
// own process because it needs that wrapper and its own HOME.
class TestBookletCommand : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_runtime;  // the program's runtime folder goes in here
    QTemporaryDir m_current;  // the folder it is started in

    // Returns -1 when the program runs past 120 s or does not exit normally, so callers can tell
    // that apart from the program's own exit code. Standard error is copied into err only when a
    // pointer is given and the process finished in time.
    int run(const QStringList& arguments, QString* err = nullptr)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Pointing the runtime variable at m_runtime lets the test look inside the program's
        // runtime folder afterwards.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        p.setProcessEnvironment(env);
        // Starting in the empty m_current lets the test prove later that nothing was written where
        // the program was started.
        p.setWorkingDirectory(m_current.path());
        p.start(QStringLiteral(OSTREL_BINARY), arguments);
        if (!p.waitForFinished(120000))
            return -1;
        if (err)
            *err = QString::fromLocal8Bit(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

private slots:
    void printsSavedBooklet()
    {
        TestHome home;
        QVERIFY(createRecordsDatabase(Ostrel::DataPath));
        {
            // The braces end this connection before the program opens the same database file.
            DbConnection conn(Ostrel::DataPath);
            QSqlQuery q(conn.db());
            QVERIFY(q.prepare(QStringLiteral("INSERT INTO [Restaurant] ([NAME], [PHONE]) VALUES (?, ?)")));
            q.addBindValue(QStringLiteral("Blue Door Bistro"));
            q.addBindValue(QStringLiteral("555-0101"));
            QVERIFY(q.exec());
        }
        // Only Restaurant and the index ticked, from the settings the options window keeps.
        for (int i = 0; i <= 13; ++i)
            writeSetting(QStringLiteral("BookPrintOption%1").arg(i),
                         (i == 9 || i == 13) ? QStringLiteral("1") : QStringLiteral("0"));
        const QString pdf = home.file(QStringLiteral("book.pdf"));
        // A run killed while writing this file left its unfinished copy; one of another file stays.
        for (const char* name : { ".book.pdf.1a2b3c4d.part", ".other.pdf.1a2b3c4d.part" }) {
            // Opening write-only creates an empty file, which is all the leftover copy needs to
            // be.
            QFile part(home.file(QString::fromLatin1(name)));
            QVERIFY(part.open(QIODevice::WriteOnly));
        }
        QString err;
        QCOMPARE(run({ QStringLiteral("--home"), home.path(), QStringLiteral("--book"), pdf }, &err), 0);
        // Only the partial file whose name starts with the target's name, here book.pdf, may be
        // removed.
        QVERIFY(!QFile::exists(home.file(QStringLiteral(".book.pdf.1a2b3c4d.part"))));
        QVERIFY(QFile::exists(home.file(QStringLiteral(".other.pdf.1a2b3c4d.part"))));
        // With only Restaurant and the index chosen, the booklet has three pages: the record on
        // page 2 and the index heading on page 3.
        QCOMPARE(pdfPageCount(pdf), 3);
        QVERIFY(pdfText(pdf, 2).contains(QStringLiteral("Blue Door Bistro")));
        QVERIFY(pdfText(pdf, 3).contains(QStringLiteral("Restaurants")));
        // No print script is left behind: not in the program folder, not where the program was started, not in
        // its private runtime folder.
        QVERIFY(!QFile::exists(home.file(QStringLiteral("PRINT.TMP"))));
        QCOMPARE(QDir(m_current.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        const QString runtime = m_runtime.filePath(QStringLiteral("ostrel"));
        // The program's own runtime subfolder must be owner-only: read, write and search for the
        // owner, nothing for others.
        QCOMPARE(fileMode(runtime), 0700);
        // Hidden is included so that a dot-named script would also make this list non-empty.
        QCOMPARE(QDir(runtime).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    void failures_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing folder") << "missing/book.pdf"
                                        << "does not exist";
        // An empty target leaves --book as the last argument, with no value after it.
        QTest::newRow("no file name") << ""
                                      << "needs a value";
    }
    void failures()
    {
        QFETCH(QString, target);
        QFETCH(QString, message);
        TestHome home;
        QStringList args { QStringLiteral("--home"), home.path(), QStringLiteral("--book") };
        if (!target.isEmpty())
            args << home.file(target);
        QString err;
        const int code = run(args, &err);
        // A real error exit: neither success nor the -1 that run() gives for a timeout or crash.
        QVERIFY(code != 0 && code != -1);
        QVERIFY2(err.contains(message), qPrintable(err));
    }

    // A read-only folder, for a user who is not root.
    void readOnlyFolder()
    {
        if (geteuid() != 0)
            QSKIP("needs root to run the program as another user");
        // The test runs setpriv through sh's command -v and skips if it is not found.
        if (QProcess::execute(QStringLiteral("sh"),
                              { QStringLiteral("-c"), QStringLiteral("command -v setpriv >/dev/null") })
            != 0)
            QSKIP("setpriv is not available");
        TestHome home;
        QTemporaryDir locked;
        // The locked folder can be read and searched but has no write bit for anyone.
        QFile::setPermissions(locked.path(),
                              QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                  | QFileDevice::ExeOther);
        // The home folder is opened to all users so that the unprivileged user can still read the
        // database and settings there.
        QProcess::execute(QStringLiteral("chmod"), { QStringLiteral("-R"), QStringLiteral("a+rwx"), home.path() });
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), home.path());
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(home.path());
        // setpriv switches to uid and gid 65534 with no extra groups, so root's rights cannot get
        // past the folder's permissions.
        p.start(QStringLiteral("setpriv"),
                { QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                  QStringLiteral(OSTREL_BINARY), QStringLiteral("--home"), home.path(), QStringLiteral("--book"),
                  locked.path() + QStringLiteral("/book.pdf") });
        QVERIFY(p.waitForFinished(120000));
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        QVERIFY2(p.exitCode() != 0, qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("could not be written")), qPrintable(err));
        // A failed write must leave no book.pdf behind.
        QVERIFY(!QFile::exists(locked.path() + QStringLiteral("/book.pdf")));
    }
};

QTEST_MAIN(TestBookletCommand)
#include "test_booklet_command.moc"
