// SPDX-License-Identifier: GPL-3.0-or-later
// Launchers on the desktop and in the autostart folder: written where the desktop keeps them,
// accepted by desktop-file-validate, started with awkward folder names, and removed alone.

#include "Launchers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// desktop-file-validate's verdict: empty when the file passes, else what it says.
QString validate(const QString& file)
{
    // Starts desktop-file-validate on the one file and waits up to 20 s; a verdict that is not
    // empty makes the caller's QVERIFY2 fail and print that text.
    QProcess p;
    p.start(QStringLiteral("desktop-file-validate"), { file });
    // A tool that hangs or cannot be started gives a text that is not empty, so the test fails
    // instead of passing.
    if (!p.waitForFinished(20000))
        return QStringLiteral("desktop-file-validate did not finish");
    // Standard output and standard error are joined so that an "error:" line is caught on either
    // stream.
    const QString out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    // Either a nonzero exit or any "error:" text fails the file, so warnings with a zero exit
    // still pass. A failure with no output becomes "failed", which keeps the empty string meaning
    // a pass and nothing else.
    if (p.exitCode() != 0 || out.contains(QLatin1String("error:")))
        return out.isEmpty() ? QStringLiteral("failed") : out;
    return {};
}

} // namespace

// All slots share one temporary home, set up once in initTestCase. Slots run in declaration order,
// so files that one slot leaves behind are still there for the next.
class TestLaunchers : public QObject {
    Q_OBJECT

private slots:
    // Runs once before every other slot. It points HOME, XDG_CONFIG_HOME and XDG_DATA_HOME into
    // the temporary folder, so every launcher path the tests compute lands there and not in the
    // real home.
    void initTestCase()
    {
        // Stops before any environment variable is pointed at a folder that does not exist.
        QVERIFY(m_home.isValid());
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral(".config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(QStringLiteral(".local/share"))));
        // The user's desktop folder has a name of its own, as on a translated desktop.
        QDir().mkpath(m_home.filePath(QStringLiteral(".config")));
        // In user-dirs.dirs, XDG_DESKTOP_DIR="$HOME/Schreibtisch" is read with $HOME expanded, so
        // the desktop folder becomes <temporary home>/Schreibtisch rather than the usual default.
        QFile dirs(m_home.filePath(QStringLiteral(".config/user-dirs.dirs")));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    }

    // The desktop folder is compared only when xdg-user-dir is installed; without it that check is
    // skipped. Autostart is always XDG_CONFIG_HOME plus "/autostart", and linkFile adds the name
    // plus ".desktop" to it.
    void folders()
    {
        if (!QStandardPaths::findExecutable(QStringLiteral("xdg-user-dir")).isEmpty())
            QCOMPARE(linkFolder(LinkDestination::Desktop), m_home.filePath(QStringLiteral("Schreibtisch")));
        QCOMPARE(linkFolder(LinkDestination::StartUp), m_home.filePath(QStringLiteral(".config/autostart")));
        QCOMPARE(linkFile(LinkDestination::StartUp, QStringLiteral("Ostrel")),
                 m_home.filePath(QStringLiteral(".config/autostart/Ostrel.desktop")));
    }

    // These rows cover the quoting rules for the launcher's Exec line. A plain argument stays
    // bare. A blank, any quote, "$", a backslash or a backtick wraps the argument in double
    // quotes, and inside those quotes '"', '`', '$' and '\' each get a backslash.
    void quoting_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("plain") << "/usr/bin/ostrel"
                               << "/usr/bin/ostrel";
        QTest::newRow("blank") << "/home/ann/my records"
                               << "\"/home/ann/my records\"";
        // "%" is doubled even in an argument that is not quoted, so "100%" becomes "100%%" with no
        // quotes around it.
        QTest::newRow("percent") << "/data/100%"
                                 << "/data/100%%";
        QTest::newRow("double quote") << "a\"b"
                                      << "\"a\\\"b\"";
        // A single quote only forces the double quotes; it is not escaped itself.
        QTest::newRow("single quote") << "ann's"
                                      << "\"ann's\"";
        // Worked example: $HOME\x becomes "\$HOME\\x": it is wrapped in quotes, '$' gets one
        // backslash, and the backslash is doubled.
        QTest::newRow("dollar and backslash") << "$HOME\\x"
                                              << "\"\\$HOME\\\\x\"";
        QTest::newRow("backtick") << "a`b"
                                  << "\"a\\`b\"";
        // Letters outside ASCII need no quoting and pass through unchanged.
        QTest::newRow("non-ASCII letters") << QStringLiteral("/home/zoë/Ördner") << QStringLiteral("/home/zoë/Ördner");
        // An empty argument becomes "", so it still counts as an argument.
        QTest::newRow("empty") << ""
                               << "\"\"";
    }
    void quoting()
    {
        QFETCH(QString, argument);
        QFETCH(QString, quoted);
        QCOMPARE(quoteExecArgument(argument), quoted);
    }

    // Created on the desktop and in autostart, valid, and starting the program with its folder even
    // when that folder's name holds blanks, quotes, "%", "$", a backslash and non-ASCII letters.
    void createValidateStartRemove_data()
    {
        // The destination is stored as an int in the data table and cast back to LinkDestination
        // in the test.
        QTest::addColumn<int>("destination");
        QTest::newRow("desktop") << int(LinkDestination::Desktop);
        QTest::newRow("autostart") << int(LinkDestination::StartUp);
    }
    void createValidateStartRemove()
    {
        QFETCH(int, destination);
        const auto where = LinkDestination(destination);
        // The program's own folder holds a blank, a single quote and "é", so the Exec line must
        // quote the program path as well as the arguments.
        const QString programDir = m_home.filePath(QStringLiteral("bin dir 'é'"));
        QDir().mkpath(programDir);
        // The record is removed first, so a record left by the other data row cannot satisfy the
        // wait below.
        const QString record = m_home.filePath(QStringLiteral("started.txt"));
        QFile::remove(record);
        const QString program = programDir + QStringLiteral("/ostrel");
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The shell script writes its working folder and then each argument on its own line into
        // the record. arg() fills in %1 with the record path; printf's %s is not an arg() marker,
        // so it is left alone.
        script.write(QStringLiteral("#!/bin/sh\n{ pwd; printf '%s\\n' \"$@\"; } > '%1'\n").arg(record).toUtf8());
        script.close();
        // The owner execute bit is added so that gio can run the script.
        script.setPermissions(script.permissions() | QFile::ExeOwner);
        // This folder serves both as the working folder and as an argument. Its name combines
        // blanks, both kinds of quote, "%", "$HOME", a backslash and "ë", so each quoting rule is
        // exercised at once.
        const QString folder = m_home.filePath(QStringLiteral("Ann's \"records\" 100% $HOME \\ Zoë"));
        QDir().mkpath(folder);

        // The launcher is built positionally: name, program, arguments, icon, working folder, and
        // a last text. The order must follow the member order of Launcher.
        Launcher l { QStringLiteral("Ostrel"),
                     program,
                     { QStringLiteral("--home"), folder },
                     QStringLiteral("/opt/ostrel/icon.png"),
                     folder,
                     QStringLiteral("Household records") };
        // The launcher must be absent first, so it is the CreateLink call that makes bIsLink true.
        QVERIFY(!bIsLink(where, l.name));
        QVERIFY(CreateLink(where, l));
        QVERIFY(bIsLink(where, l.name));
        const QString file = linkFile(where, l.name);
        QCOMPARE(QFileInfo(file).fileName(), QStringLiteral("Ostrel.desktop"));
        const QString verdict = validate(file);
        QVERIFY2(verdict.isEmpty(), qPrintable(verdict));
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(written.readAll());
        // The newlines on both sides match whole lines, so "Name=Ostrel" must be the entire line
        // and not the start of a longer one.
        QVERIFY(text.contains(QLatin1String("\nName=Ostrel\n")));
        QVERIFY(text.contains(QLatin1String("\nIcon=/opt/ostrel/icon.png\n")));
        // Only the desktop copy is required to be owner-executable; the autostart copy's mode is
        // not checked.
        if (where == LinkDestination::Desktop)
            QVERIFY(QFileInfo(file).permissions() & QFile::ExeOwner);

        // Started as the desktop starts it.
        if (QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty())
            QSKIP("gio (libglib2.0-bin) is needed to start the launcher");
        QProcess gio;
        // gio launch reads the file as the desktop does: it parses the quoted Exec line and starts
        // the program in the Path folder.
        gio.start(QStringLiteral("gio"), { QStringLiteral("launch"), file });
        QVERIFY(gio.waitForFinished(20000));
        QVERIFY2(gio.exitCode() == 0, gio.readAllStandardError().constData());
        // The script runs apart from gio, so the record is polled for up to 10 s until it has
        // content.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(record).size() > 0, 10000);
        // The poll ends as soon as the first line is written. The 100 ms pause gives the script
        // time to write its remaining lines.
        QTest::qWait(100);
        QFile started(record);
        QVERIFY(started.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(started.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The expected result is one line with the working folder and then the two arguments.
        // Getting "$HOME" back unexpanded and "%" back single shows that the quoting went through
        // the launch intact.
        QCOMPARE(lines, (QStringList { folder, QStringLiteral("--home"), folder }));
    }

    // Removing a launcher removes that file only.
    void removeOnlyOurs()
    {
        // The autostart folder still holds Ostrel.desktop from the autostart row above, so
        // CreateLink must succeed over an existing file. Other.desktop is an empty neighbour that
        // must survive.
        const QString folder = linkFolder(LinkDestination::StartUp);
        QDir().mkpath(folder);
        QFile other(folder + QStringLiteral("/Other.desktop"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        // Only the name and program are set; the arguments, icon, working folder and last text are
        // all empty.
        Launcher l { QStringLiteral("Ostrel"), QStringLiteral("/usr/bin/ostrel"), {}, {}, {}, {} };
        QVERIFY(CreateLink(LinkDestination::StartUp, l));
        QVERIFY(DeleteLink(LinkDestination::StartUp, l.name));
        QVERIFY(!bIsLink(LinkDestination::StartUp, l.name));
        QVERIFY(QFileInfo::exists(other.fileName()));
        QVERIFY(QFileInfo(folder).isDir());
        // Deleting a launcher that is not there counts as success.
        QVERIFY(DeleteLink(LinkDestination::StartUp, l.name)); // nothing there: nothing to do

        // A folder that happens to have the launcher's name is not ours to remove.
        QDir().mkpath(folder + QStringLiteral("/Ostrel.desktop/inside"));
        // A directory named Ostrel.desktop is not treated as a launcher. bIsLink says false,
        // DeleteLink refuses, and the directory's contents stay.
        QVERIFY(!bIsLink(LinkDestination::StartUp, l.name));
        QVERIFY(!DeleteLink(LinkDestination::StartUp, l.name));
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/Ostrel.desktop/inside")));
    }

private:
    // Removed together with its contents when the test object is destroyed after the last slot.
    QTemporaryDir m_home;
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestLaunchers)
#include "test_launchers.moc"
