// SPDX-License-Identifier: GPL-3.0-or-later
// The installed program: `cmake --install` into a temporary prefix gives exactly the expected tree
// (program, desktop entry, icon sizes, AppStream description, manual page, documents); the desktop's
// own validators accept the entry and the description; the installed program keeps its files in the
// per-user data folder, never beside its executable.

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// exitCode stays -1 when the process timed out or did not exit normally.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Waits up to two minutes. On a timeout the process is killed and reaped, err is set to "did not
// finish" and exitCode stays -1. A crash also gives -1, since exitCode() is only taken after a
// normal exit. Output is decoded in the local 8-bit encoding.
Run run(const QString& program, const QStringList& arguments,
        const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    Run r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("did not finish");
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// The tree listing and the iconSizes rows both use this list, one hicolor PNG per size.
const QList<int> IconSizes = { 16, 22, 24, 32, 48, 64, 128, 256 };

} // namespace

// The install runs once, in initTestCase, into m_prefix, and every later test reads that same
// tree; installed() turns a path relative to the prefix into a full path inside it.
class TestInstall : public QObject {
    Q_OBJECT

    QTemporaryDir m_prefix;

    QString installed(const QString& path) const { return m_prefix.filePath(path); }

private slots:
    // If the install fails, cmake's output is printed and QtTest runs none of the later test
    // functions.
    void initTestCase()
    {
        QVERIFY(m_prefix.isValid());
        const Run r = run(QStringLiteral(CMAKE_COMMAND),
                          { "--install", QStringLiteral(BUILD_DIR), "--prefix", m_prefix.path() });
        QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    }

    // Walks every file under the prefix, hidden ones included, and compares the sorted relative
    // paths with the expected list, so an extra file fails as surely as a missing one. Seven fixed
    // files plus eight icon sizes make fifteen.
    void theTreeHoldsExactlyTheseFiles()
    {
        QStringList expected = {
            "bin/ostrel",
            "share/applications/org.ostrel.ostrel.desktop",
            "share/metainfo/org.ostrel.ostrel.metainfo.xml",
            "share/icons/hicolor/scalable/apps/org.ostrel.ostrel.svg",
            "share/man/man1/ostrel.1.gz",
            "share/doc/ostrel/copyright",
            "share/doc/ostrel/changelog.gz",
        };
        for (int size : IconSizes)
            expected << QStringLiteral("share/icons/hicolor/%1x%1/apps/org.ostrel.ostrel.png").arg(size);
        QStringList found;
        QDirIterator it(m_prefix.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << QDir(m_prefix.path()).relativeFilePath(it.next());
        expected.sort();
        found.sort();
        QCOMPARE(found, expected);
        QVERIFY(QFileInfo(installed("bin/ostrel")).isExecutable());
    }

    void iconSizes_data()
    {
        QTest::addColumn<int>("size");
        for (int size : IconSizes)
            QTest::newRow(qPrintable(QString::number(size))) << size;
    }

    // Each PNG has its folder's size and shows the drawing (not an empty or one-colour square).
    void iconSizes()
    {
        QFETCH(int, size);
        const QImage image(installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/org.ostrel.ostrel.png").arg(size)));
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), QSize(size, size));
        QVERIFY(image.hasAlphaChannel());
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0); // the rounded corner is transparent
        // The centre must be fully opaque, so the drawing fills the middle.
        const QPoint centre(size / 2, size / 2);
        QCOMPARE(qAlpha(image.pixel(centre)), 255);
        // Samples on a grid stepping size/16 pixels, but at least one. For 16, 22 and 24 the step
        // is 1 and every pixel is read; for 256 the step is 16, giving 256 samples. At least four
        // distinct colours must turn up.
        QSet<QRgb> colours;
        for (int y = 0; y < size; y += qMax(1, size / 16))
            for (int x = 0; x < size; x += qMax(1, size / 16))
                colours.insert(image.pixel(x, y));
        QVERIFY2(colours.size() >= 4, qPrintable(QString::number(colours.size())));
    }

    // Each row names a validator and its arguments; arguments starting with share/ are rewritten
    // into the installed tree before the run.
    void validatorsAccept_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("desktop entry") << "desktop-file-validate"
                                       << QStringList { "share/applications/org.ostrel.ostrel.desktop" };
        QTest::newRow("AppStream description")
            << "appstreamcli"
            << QStringList { "validate", "--pedantic", "--no-net", "share/metainfo/org.ostrel.ostrel.metainfo.xml" };
        QTest::newRow("manual page")
            << "man" << QStringList { "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", "share/man/man1/ostrel.1.gz" };
    }

    // Exit 0 and not a word on standard error (desktop-file-validate reports hints there with exit 0).
    void validatorsAccept()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        // A missing validator fails the row rather than skipping it.
        const QString path = QStandardPaths::findExecutable(program);
        if (path.isEmpty())
            QFAIL(qPrintable(program + " is missing: run scripts/setup.sh"));
        for (QString& a : arguments)
            if (a.startsWith(QLatin1String("share/")))
                a = installed(a);
        const Run r = run(path, arguments);
        QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
        QVERIFY2(r.err.trimmed().isEmpty(), qPrintable(r.err));
        if (program == QLatin1String("desktop-file-validate"))
            QVERIFY2(r.out.trimmed().isEmpty(), qPrintable(r.out));
    }

    // Every source, build and script file of the tree names its licence in its first lines.
    void sourcesNameTheirLicence()
    {
        // OSTREL_TEST_SOURCE must name the source tree; an empty value fails at once.
        const QString source = qEnvironmentVariable("OSTREL_TEST_SOURCE");
        QVERIFY(!source.isEmpty());
        QStringList missing;
        for (const char* folder : { "src", "tests", "bench", "scripts", ".ci" }) {
            QDirIterator it(QDir(source).filePath(QString::fromLatin1(folder)), QDir::Files | QDir::Hidden,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                const QString name = it.fileName();
                const bool code = name.endsWith(".cpp") || name.endsWith(".h") || name.endsWith(".py")
                    || name.endsWith(".sh") || name == QLatin1String("CMakeLists.txt") || path.contains("/.ci/");
                if (!code)
                    continue;
                QFile f(path);
                if (!f.open(QIODevice::ReadOnly) || !f.read(400).contains("SPDX-License-Identifier: GPL-3.0-or-later"))
                    missing << QDir(source).relativeFilePath(path);
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    }

    // The lines are matched whole, so extra spaces or a changed value within a line fail.
    void entryStartsTheInstalledProgram()
    {
        QFile entry(installed("share/applications/org.ostrel.ostrel.desktop"));
        QVERIFY(entry.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'));
        QVERIFY(lines.contains(QStringLiteral("Exec=ostrel %F")));
        QVERIFY(lines.contains(QStringLiteral("MimeType=text/vcard;text/x-vcard;text/calendar;")));
        QVERIFY(lines.contains(QStringLiteral("Icon=org.ostrel.ostrel")));
    }

    // Even where it may write beside itself (root may), the installed program uses the per-user data folder.
    void installedProgramKeepsItsFilesInTheUserDataFolder()
    {
        // Removes OSTREL_HOME and points HOME and the XDG data and config folders into a new
        // temporary folder, then runs the program once with --book on the offscreen platform.
        // OSTREL.MDB must appear under data/ostrel, and OL.ini under config/ostrel but not under
        // data. The bin folder must still hold only the executable.
        QTemporaryDir user;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("OSTREL_HOME"));
        env.insert(QStringLiteral("HOME"), user.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), user.filePath("data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), user.filePath("config"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const Run r = run(installed("bin/ostrel"), { "--book", user.filePath("book.pdf") }, env);
        QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
        QVERIFY(QFileInfo::exists(user.filePath("data/ostrel/OSTREL.MDB")));
        QVERIFY(QFileInfo::exists(user.filePath("config/ostrel/OL.ini")));
        QVERIFY(!QFileInfo::exists(user.filePath("data/ostrel/OL.ini")));
        QCOMPARE(QDir(installed("bin")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList { "ostrel" });
    }
};

QTEST_GUILESS_MAIN(TestInstall)
#include "test_install.moc"
