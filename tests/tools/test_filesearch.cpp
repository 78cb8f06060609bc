// SPDX-License-Identifier: GPL-3.0-or-later
// The file search over file-system roots: found deep on the second root, stopped by Escape (Yes) or
// continued (No), wildcards and letter case, links that must not be followed, and the drive kinds.

#include "FileSearch.h"
#include "Prompt.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Makes the parent folders first, so one call can place a file several levels deep, then writes a
// single byte; a failed open ends only this helper, and QtTest still records the failure.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// An Escape key press waiting in the event queue, as the keyboard leaves it.
void pressEscape()
{
    // The press is posted before the search starts. The "Yes: stops" row expects no hit, so the
    // search has to pick up this queued key while it runs.
    QCoreApplication::postEvent(QCoreApplication::instance(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
}

} // namespace

// Drives the file search end to end against real temporary folders. It also checks the helpers
// that order the roots and name the drive kinds.
class TestFileSearch : public QObject {
    Q_OBJECT

private slots:
    // The search reports through the Ostrel globals, so they are reset before every test function
    // and data row; otherwise a hit from one case would leak into the next.
    void init()
    {
        Ostrel::FileFound = false;
        Ostrel::SearchCancelled = false;
        Ostrel::FoundFilePath.clear();
    }

    // With no Escape queued, the search never asks, so the No answer in the first row is never
    // used; answer is kept as an int and cast back to PromptAnswer in the test.
    void deepOnSecondRoot_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("found");
        QTest::newRow("no key pressed") << false << int(PromptAnswer::No) << true;
        QTest::newRow("Escape, answered No: goes on") << true << int(PromptAnswer::No) << true;
        QTest::newRow("Escape, answered Yes: stops") << true << int(PromptAnswer::Yes) << false;
    }
    void deepOnSecondRoot()
    {
        QFETCH(bool, escape);
        QFETCH(int, answer);
        QFETCH(bool, found);
        // The first root holds five non-matching files in f0 to f4, so the search must finish it
        // before reaching the second root. There the hit sits three folders down, under an
        // upper-case name, and side.jpg in a/b is looked at first without matching.
        QTemporaryDir first, second;
        for (int i = 0; i < 5; ++i)
            touch(first.filePath(QStringLiteral("f%1/other%1.jpg").arg(i)));
        touch(second.filePath(QStringLiteral("a/b/c/March.JPG")));
        touch(second.filePath(QStringLiteral("a/b/side.jpg")));

        ScriptedPrompt prompt;
        // Exactly one answer is queued, matching the single stop question that an Escape press
        // raises.
        prompt.setNextAnswers({ PromptAnswer(answer) });
        if (escape)
            pressEscape();
        const bool result = SearchFileSystems({ first.path(), second.path() }, QStringLiteral("march.jpg"));

        QCOMPARE(result, found);
        QCOMPARE(Ostrel::FileFound, found);
        // In every row SearchCancelled is the opposite of a hit: Yes cancels with nothing found,
        // while No or no key lets the search reach March.JPG.
        QCOMPARE(Ostrel::SearchCancelled, !found);
        // The stop question is asked once per Escape press and not at all without one.
        QCOMPARE(prompt.questions().size(), escape ? 1 : 0);
        if (escape) {
            QCOMPARE(prompt.questions().first().text, QStringLiteral("Do you want to stop processing?"));
            QCOMPARE(prompt.questions().first().buttons, PromptButtons::YesNo);
        }
        if (found)
            QCOMPARE(Ostrel::FoundFilePath, second.filePath(QStringLiteral("a/b/c/March.JPG")));
    }

    // Matching covers the whole name and ignores letter case, also for accented letters; * and ?
    // are wildcards, and square brackets are literal characters, not a character class.
    void names_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("found");
        QTest::newRow("letter case") << "Holiday.Jpg"
                                     << "HOLIDAY.JPG" << true;
        QTest::newRow("star") << "Holiday.Jpg"
                              << "*.jpg" << true;
        QTest::newRow("question mark") << "pic7.png"
                                       << "PIC?.PNG" << true;
        QTest::newRow("brackets are plain") << "photo[1].jpg"
                                            << "photo[1].jpg" << true;
        QTest::newRow("brackets are not a class") << "photo1.jpg"
                                                  << "photo[1].jpg" << false;
        QTest::newRow("non-ASCII letters")
            << QStringLiteral("Été à Nîmes.jpg") << QStringLiteral("ÉTÉ À NÎMES.JPG") << true;
        // "tain.jpg" is also the tail of "mountain.jpg", so a false result shows the pattern must
        // cover the whole name.
        QTest::newRow("part of a name is no hit") << "mountain.jpg"
                                                  << "tain.jpg" << false;
    }
    void names()
    {
        QFETCH(QString, file);
        QFETCH(QString, pattern);
        QFETCH(bool, found);
        QTemporaryDir root;
        // The file sits one folder below the root, so every row also makes the search descend.
        touch(root.filePath(QStringLiteral("x/") + file));
        SearchFileSystems({ root.path() }, pattern);
        QCOMPARE(Ostrel::FileFound, found);
        if (found)
            QCOMPARE(Ostrel::FoundFilePath, root.filePath(QStringLiteral("x/") + file));
    }

    // A folder's own files are looked at before its sub-folders.
    void ownFilesFirst()
    {
        QTemporaryDir root;
        touch(root.filePath(QStringLiteral("a/b/p.jpg")));
        touch(root.filePath(QStringLiteral("a/p.jpg")));
        // Both files are named p.jpg. The one in "a" is reported because a's own files are checked
        // before its sub-folder b is entered.
        SearchForFile(root.path(), QStringLiteral("p.jpg"));
        QCOMPARE(Ostrel::FoundFilePath, root.filePath(QStringLiteral("a/p.jpg")));
    }

    // Links to folders, even in a loop, are not followed; a link to a file is a hit; a link to a folder
    // that has the searched name is not.
    void links()
    {
        QTemporaryDir root, outside;
        touch(root.filePath(QStringLiteral("a/keep.txt")));
        touch(outside.filePath(QStringLiteral("hidden.jpg")));
        // The link points back to the root from inside it; following it would loop without end.
        QVERIFY(QFile::link(root.path(), root.filePath(QStringLiteral("a/loop"))));
        // This link leads to the folder that holds hidden.jpg, so a miss shows links to folders
        // are not entered.
        QVERIFY(QFile::link(outside.path(), root.filePath(QStringLiteral("a/elsewhere"))));
        // The link's own name matches the next search, but it leads to a folder, so it must not
        // count as a hit.
        QVERIFY(QFile::link(outside.path(), root.filePath(QStringLiteral("a/folder.jpg"))));
        const int folders = SearchForFile(root.path(), QStringLiteral("hidden.jpg"));
        QVERIFY(!Ostrel::FileFound);
        // SearchForFile returns how many folders it searched: here 2, because the three folder
        // links add nothing.
        QCOMPARE(folders, 2); // the root and "a"
        SearchForFile(root.path(), QStringLiteral("folder.jpg"));
        QVERIFY(!Ostrel::FileFound);

        // A link to a file is a hit, and the reported path is the link's path inside the root, not
        // its target in "outside".
        QVERIFY(
            QFile::link(outside.filePath(QStringLiteral("hidden.jpg")), root.filePath(QStringLiteral("a/shown.jpg"))));
        SearchForFile(root.path(), QStringLiteral("shown.jpg"));
        QVERIFY(Ostrel::FileFound);
        QCOMPARE(Ostrel::FoundFilePath, root.filePath(QStringLiteral("a/shown.jpg")));
    }

    // The kernel's own file systems are never entered, even when named as the folder to search.
    void pseudoFileSystemsSkipped()
    {
        // Both return 0 folders searched, including the spelling with a trailing slash.
        QCOMPARE(SearchForFile(QStringLiteral("/proc"), QStringLiteral("cpuinfo")), 0);
        QCOMPARE(SearchForFile(QStringLiteral("/sys/"), QStringLiteral("uevent")), 0);
        QVERIFY(!Ostrel::FileFound);
    }

    void missingFolder()
    {
        // A folder that does not exist is searched zero times and gives no hit.
        QCOMPARE(SearchForFile(QStringLiteral("/no/such/folder"), QStringLiteral("a.jpg")), 0);
        QVERIFY(!Ostrel::FileFound);
    }

    void startRoot()
    {
        const QStringList roots { QStringLiteral("/"), QStringLiteral("/data"), QStringLiteral("/home") };
        // Choosing "/home" gives /home, /data, /; choosing "/" returns the list unchanged.
        QCOMPARE(startRootFirst(roots, QStringLiteral("/home")),
                 (QStringList { QStringLiteral("/home"), QStringLiteral("/data"), QStringLiteral("/") }));
        QCOMPARE(startRootFirst(roots, QStringLiteral("/")), roots);
        // rootHolding matches on whole folder names: "/homework" does not lie under "/home", so it
        // falls back to "/". A relative path belongs to no root and gives an empty string.
        QCOMPARE(rootHolding(roots, QStringLiteral("/home/ann/p.jpg")), QStringLiteral("/home"));
        QCOMPARE(rootHolding(roots, QStringLiteral("/homework/p.jpg")), QStringLiteral("/"));
        QCOMPARE(rootHolding(roots, QStringLiteral("relative.jpg")), QString());
    }

    void driveTypes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("mountPoint");
        QTest::addColumn<QString>("name");
        // Each row passes file-system type, device and mount point. ext4 and btrfs are fixed, vfat
        // under /media is removable, nfs4 and cifs are remote, iso9660 is a CD-ROM, tmpfs is a RAM
        // disk, and proc and sysfs count as not existing.
        QTest::newRow("ext4") << "ext4"
                              << "/dev/nvme0n1p2"
                              << "/"
                              << "Fixed Drive";
        QTest::newRow("btrfs home") << "btrfs"
                                    << "/dev/sda3"
                                    << "/home"
                                    << "Fixed Drive";
        QTest::newRow("usb stick") << "vfat"
                                   << "/dev/sdz1"
                                   << "/media/ann/STICK"
                                   << "Removable Drive";
        QTest::newRow("nfs") << "nfs4"
                             << "server:/export"
                             << "/mnt/share"
                             << "Remote Drive";
        QTest::newRow("smb") << "cifs"
                             << "//server/share"
                             << "/mnt/smb"
                             << "Remote Drive";
        QTest::newRow("cd") << "iso9660"
                            << "/dev/sr0"
                            << "/media/cdrom"
                            << "CD-ROM";
        QTest::newRow("tmpfs") << "tmpfs"
                               << "tmpfs"
                               << "/tmp"
                               << "RAM Disk";
        QTest::newRow("proc") << "proc"
                              << "proc"
                              << "/proc"
                              << "Drive Doesn't Exist";
        QTest::newRow("sysfs") << "sysfs"
                               << "sysfs"
                               << "/sys"
                               << "Drive Doesn't Exist";
    }
    void driveTypes()
    {
        QFETCH(QString, type);
        QFETCH(QString, device);
        QFETCH(QString, mountPoint);
        QFETCH(QString, name);
        QCOMPARE(driveTypeFor(type, device, mountPoint), name);
    }

    void driveTypeName()
    {
        QString missing = QStringLiteral("/no/such/place");
        // DriveTypeName takes its argument by reference and changes it, as the next check shows.
        QCOMPARE(DriveTypeName(missing), QStringLiteral("Drive Doesn't Exist"));
        // A trailing slash is added to the caller's string even when the place does not exist.
        QCOMPARE(missing, QStringLiteral("/no/such/place/"));
        QString proc = QStringLiteral("/proc");
        if (QFileInfo::exists(proc))
            QCOMPARE(DriveTypeName(proc), QStringLiteral("Drive Doesn't Exist"));
        // Every root offered to the search is a fixed drive.
        const QStringList roots = localFileSystems();
        // The loop copies each root because DriveTypeName appends to its argument and the list is
        // const.
        for (QString root : roots)
            QCOMPARE(DriveTypeName(root), QStringLiteral("Fixed Drive"));
    }
};

// The test runs with a non-GUI core application; the posted QKeyEvent goes to that object.
QTEST_GUILESS_MAIN(TestFileSearch)
#include "test_filesearch.moc"
