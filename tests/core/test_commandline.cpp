// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: --help, --version and mistakes answer from the real program before the toolkit
// starts (run with a display platform that does not exist, which would stop any program that opened
// one), and the reader accepts the toolkit's own options.

#include "CommandLine.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// Each test either runs the built program (OSTREL_EXE) as a child process and checks its exit
// code, streams and files, or calls CommandLine::parse directly, with no process and no toolkit.
class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    // Exit code 0 goes with an answer on standard output and 2 with a mistake reported on standard
    // error. The rows also fix the order of reading: "--home elsewhere --version" still prints the
    // version, so a value-taking option does not hide what follows it. In "--bogus --help" the
    // unknown option wins over the help.
    void realProgramAnswersAtOnce_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("stdoutStart"); // what standard output starts with
        QTest::addColumn<QString>("stderrHas"); // what standard error contains ("" = it is empty)

        // Only the start up to "(build " is compared, because the row check uses startsWith, so
        // whatever follows the project version is not fixed here.
        const QString version = QStringLiteral("ostrel %1 (build ").arg(QStringLiteral(OSTREL_PROJECT_VERSION));
        QTest::newRow("--help") << QStringList { "--help" } << 0 << "usage: ostrel"
                                << "";
        QTest::newRow("-h") << QStringList { "-h" } << 0 << "usage: ostrel"
                            << "";
        QTest::newRow("--version") << QStringList { "--version" } << 0 << version << "";
        QTest::newRow("-v") << QStringList { "-v" } << 0 << version << "";
        QTest::newRow("--version after --home")
            << QStringList { "--home", "elsewhere", "--version" } << 0 << version << "";
        QTest::newRow("unknown option") << QStringList { "--colour" } << 2 << ""
                                        << "ostrel: unknown option \"--colour\"\nusage: ostrel";
        QTest::newRow("unknown option before --help") << QStringList { "--bogus", "--help" } << 2 << ""
                                                      << "unknown option \"--bogus\"";
        QTest::newRow("stray argument") << QStringList { "OSTREL.MDB" } << 2 << ""
                                        << "no such file \"OSTREL.MDB\"";
        QTest::newRow("--home without a folder") << QStringList { "--home" } << 2 << ""
                                                 << "--home needs a folder";
        QTest::newRow("--home= without a folder") << QStringList { "--home=" } << 2 << ""
                                                  << "--home needs a folder";
        QTest::newRow("toolkit option without its value") << QStringList { "-style" } << 2 << ""
                                                          << "-style needs a value";
    }

    void realProgramAnswersAtOnce()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, stdoutStart);
        QFETCH(QString, stderrHas);

        // The home path is only named inside the scratch folder, never created, so its absence
        // afterwards shows the program made no program folder.
        QTemporaryDir scratch;
        const QString home = scratch.filePath(QStringLiteral("home"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
        // OSTREL_HOME points into the scratch folder, so a program folder made through the
        // environment would also be caught by the checks at the end.
        env.insert(QStringLiteral("OSTREL_HOME"), home);
        QProcess program;
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(scratch.path());
        program.start(QStringLiteral(OSTREL_EXE), arguments);
        // A program that hung, for example one waiting on a display, fails here after 30 seconds
        // instead of stalling the run.
        QVERIFY(program.waitForFinished(30000));
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        // NormalExit rules out a crash, so an exit code of 2 really comes from the program's own
        // handling of the mistake.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), exitCode);
        // An empty expectation means the stream must be wholly empty. Otherwise the actual text is
        // printed when the check fails, to show what came out instead.
        if (stdoutStart.isEmpty())
            QCOMPARE(out, QString());
        else
            QVERIFY2(out.startsWith(stdoutStart), qPrintable(out));
        if (stderrHas.isEmpty())
            QCOMPARE(err, QString());
        else
            QVERIFY2(err.contains(stderrHas), qPrintable(err));
        // Nothing was started: no program folder made, nothing written where it ran.
        QVERIFY(!QFileInfo::exists(home));
        // The program runs in the scratch folder, so any file it wrote relative to its working
        // directory would show up in this listing.
        QCOMPARE(QDir(scratch.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // Both spellings of --home reach every form of the program: the folder named is the book used, not the one
    // OSTREL_HOME names.
    void homeReachesEveryForm_data()
    {
        // The loop gives 3 forms times 2 spellings, making 6 rows. "OUT" is replaced by a real
        // path inside each row's own scratch folder.
        QTest::addColumn<QStringList>("form"); // after --home; "OUT" stands for a file in the scratch folder
        QTest::addColumn<bool>("equalsSign");
        for (const bool equals : {false, true}) {
            const char* how = equals ? "--home=DIR" : "--home DIR";
            QTest::addRow("%s --backup", how) << QStringList { "--backup", "OUT" } << equals;
            QTest::addRow("%s --book", how) << QStringList { "--book", "OUT" } << equals;
            QTest::addRow("%s, the windows", how) << QStringList {} << equals;
        }
    }

    void homeReachesEveryForm()
    {
        QFETCH(QStringList, form);
        QFETCH(bool, equalsSign);
        QTemporaryDir scratch;
        // The space in "my book" checks that a folder path with a space still arrives as one
        // argument, in both spellings.
        const QString home = scratch.filePath(QStringLiteral("my book"));
        const QString other = scratch.filePath(QStringLiteral("other"));
        const QString out = scratch.filePath(QStringLiteral("out"));
        form.replaceInStrings(QStringLiteral("OUT"), out);
        QStringList arguments = equalsSign ? QStringList { "--home=" + home } : QStringList { "--home", home };
        arguments += form;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With the offscreen platform, the windows form can start without a display, while the 120
        // second wait below still requires every form to end by itself.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // OSTREL_HOME names a different folder, so the check at the end can tell which of the two
        // the program used.
        env.insert(QStringLiteral("OSTREL_HOME"), other);
        env.insert(QStringLiteral("OSTREL_UNATTENDED"), QStringLiteral("1"));
        env.insert(QStringLiteral("OSTREL_QUIT_WHEN_IDLE"), QStringLiteral("1"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(scratch.path());
        program.start(QStringLiteral(OSTREL_EXE), arguments);
        QVERIFY(program.waitForFinished(120000));
        QVERIFY2(program.exitCode() == 0, program.readAllStandardError().constData());
        QVERIFY(QFileInfo(home + QStringLiteral("/OSTREL.MDB")).isFile());
        QVERIFY(QFileInfo(home + QStringLiteral("/OL.ini")).isFile());
        QVERIFY(!QFileInfo::exists(other));
        // The windows form names no output file, so only --backup and --book must leave a
        // non-empty file at OUT.
        if (!form.isEmpty())
            QVERIFY(QFileInfo(out).size() > 0);
    }

    // Every option the usage names is described in the manual page.
    void manualPageDescribesEveryOption()
    {
        QProcess program;
        program.start(QStringLiteral(OSTREL_EXE), { QStringLiteral("--help") });
        QVERIFY(program.waitForFinished(10000));
        // Both streams are joined, so the check holds whichever one carries the usage text.
        const QString usage = QString::fromUtf8(program.readAllStandardOutput() + program.readAllStandardError());
        QFile page(QStringLiteral(OSTREL_MAN_PAGE));
        QVERIFY(page.open(QIODevice::ReadOnly));
        // Manual page source writes each hyphen as "\-". Replacing it lets "--home" in the usage
        // match the page text literally.
        const QString man = QString::fromUtf8(page.readAll()).replace(QLatin1String("\\-"), QLatin1String("-"));
        // The pattern matches "--" followed by lowercase letters and hyphens. For example,
        // "--passphrase-fd" is taken whole, and "--home=DIR" yields "--home" because "=" ends the
        // match. The lookbehind skips a "--" that directly follows a letter, digit, underscore or
        // hyphen.
        static const QRegularExpression option(QStringLiteral("(?<![\\w-])--[a-z][a-z-]*"));
        QStringList options;
        for (auto it = option.globalMatch(usage); it.hasNext();)
            options << it.next().captured(0);
        options.removeDuplicates();
        // Requiring at least 10 options keeps an empty or garbled usage text from passing the loop
        // with nothing to check.
        QVERIFY(options.size() >= 10);
        for (const QString& o : options)
            QVERIFY2(man.contains(o), qPrintable(o + " is not in the manual page"));
    }

    // The expected home is "" when no --home is given. "/testdb" in small letters still sets
    // testDb. Toolkit options such as "-platform offscreen" and "--style fusion" take their value
    // with them, so it is not read as a stray argument. After "-stylesheet=dark.qss", the "--home
    // h" that follows is still read.
    void startsWithToolkitOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("home");
        QTest::addColumn<bool>("testDb");

        QTest::newRow("nothing") << QStringList {} << "" << false;
        QTest::newRow("--home DIR") << QStringList { "--home", "/data/ostrel" } << "/data/ostrel" << false;
        QTest::newRow("--home=DIR") << QStringList { "--home=/data/ostrel" } << "/data/ostrel" << false;
        QTest::newRow("/TESTDB in small letters") << QStringList { "/testdb" } << "" << true;
        QTest::newRow("-platform NAME") << QStringList { "-platform", "offscreen" } << "" << false;
        QTest::newRow("--style NAME and -reverse") << QStringList { "--style", "fusion", "-reverse" } << "" << false;
        QTest::newRow("-stylesheet=FILE") << QStringList { "-stylesheet=dark.qss", "--home", "h" } << "h" << false;
    }

    void startsWithToolkitOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, home);
        QFETCH(bool, testDb);
        // parse takes the whole argument vector, program name first, hence the leading "ostrel".
        // Every row must end in Action::Run.
        const CommandLine::Parsed parsed = CommandLine::parse(QStringList { "ostrel" } + arguments);
        QCOMPARE(parsed.action, CommandLine::Action::Run);
        QCOMPARE(parsed.home, home);
        QCOMPARE(parsed.testDb, testDb);
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_commandline.moc"
