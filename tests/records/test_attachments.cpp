// Files kept with records: copied into the content-addressed store (private modes, sealed with an encrypted book),
// linked in the record's order, read back whole and checked against their hash; bad input leaves neither a file in
// the store nor a link.

#include "Attachments.h"
#include "BookSecurity.h"
#include "Database.h"
#include "DbHelpers.h"
#include "Files.h"
#include "Globals.h"
#include "ProgramFolder.h"
#include "Schema.h"
#include "SealedBook.h"
#include "BookEncryption.h"
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QtTest>

#include <unistd.h>

namespace {

const QString Pass = QStringLiteral("receipt drawer");

QByteArray pattern(qint64 size, char seed)
{
    QByteArray b(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        b[i] = char(seed + i * 7 + i / 251);
    return b;
}

QString sha(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

QString writeSource(const QString& folder, const QString& name, const QByteArray& data)
{
    const QString path = folder + QLatin1Char('/') + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        return {};
    return path;
}

// Every file under the store, hidden ones included (a half-copied temporary file would show here).
QStringList storeFiles()
{
    QStringList files;
    QDirIterator it(Attachments::storeFolder(), QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QFileInfo(it.next()).fileName();
    files.sort();
    return files;
}

QList<qint64> idsOf(const QList<Attachments::Attachment>& list)
{
    QList<qint64> ids;
    for (const auto& a : list)
        ids << a.id;
    return ids;
}

QStringList namesOf(const QList<Attachments::Attachment>& list)
{
    QStringList names;
    for (const auto& a : list)
        names << a.name;
    return names;
}

} // namespace

class TestAttachments : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        QVERIFY(createRecordsDatabase(Ostrel::DataPath));
        QVERIFY(m_sources.isValid());
    }
    void cleanup()
    {
        Attachments::setCopyHook({});
        SealedBook::closeAll();
        m_home.reset();
    }

    void roundTrip_data()
    {
        QTest::addColumn<bool>("sealed");
        QTest::newRow("plain book") << false;
        QTest::newRow("encrypted book") << true;
    }
    void roundTrip()
    {
        QFETCH(bool, sealed);
        if (sealed) {
            QString error;
            QVERIFY2(encryptBookFile(Ostrel::DataPath, Pass, &error, KeyCost::lowest()), qPrintable(error));
            QVERIFY(SealedBook::open(Ostrel::DataPath, Pass));
        }
        // Three blocks and a bit, with a marker that must not reach the disk in the clear when sealed.
        QByteArray data = pattern(3 * 1024 * 1024 + 17, 3);
        data.replace(1000, 12, "PLAINMARKER!");
        const QString source = writeSource(m_sources.path(), QStringLiteral("receipt.pdf"), data);
        const Attachments::AddResult r = Attachments::add(Ostrel::DataPath, QStringLiteral("Warranty"), 4, source);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.attachment.sha256, sha(data));
        QCOMPARE(r.attachment.name, QStringLiteral("receipt.pdf"));
        QCOMPARE(r.attachment.size, data.size());
        QCOMPARE(r.attachment.table, QStringLiteral("warranty"));
        QVERIFY(qAbs(r.attachment.added.secsTo(QDateTime::currentDateTimeUtc())) < 120);

        const QString stored = Attachments::contentPath(sha(data));
        QCOMPARE(stored, m_home->path() + "/attachments/" + sha(data).left(2) + "/" + sha(data));
        QCOMPARE(fileMode(stored), 0600);
        QCOMPARE(fileMode(QFileInfo(stored).path()), 0700);
        QCOMPARE(fileMode(Attachments::storeFolder()), 0700);
        QCOMPARE(isSealedFile(stored), sealed);
        QCOMPARE(anyFileHolds(Attachments::storeFolder(), "PLAINMARKER!"), !sealed);
        QCOMPARE(storeFiles(), QStringList { sha(data) });

        // Read back through every way out: whole, a saved copy, the viewer's private copy.
        QCOMPARE(Attachments::contents(sha(data)).value_or(QByteArray()), data);
        const QString saved = m_sources.filePath(QStringLiteral("saved copy.pdf"));
        QString error;
        QVERIFY2(Attachments::saveCopy(r.attachment, saved, &error), qPrintable(error));
        QCOMPARE(bytesOf(saved), data);
        const QString viewed = Attachments::openableCopy(r.attachment, &error);
        QVERIFY2(!viewed.isEmpty(), qPrintable(error));
        QCOMPARE(QFileInfo(viewed).fileName(), QStringLiteral("receipt.pdf"));
        QCOMPARE(bytesOf(viewed), data);
        QCOMPARE(fileMode(viewed), 0600);
        QVERIFY(!viewed.startsWith(m_home->path()));

        // The same contents again (another record, a pasted copy) share the one stored file.
        QVERIFY(Attachments::add(Ostrel::DataPath, QStringLiteral("Insurance"), 1, source).ok);
        QVERIFY(Attachments::addData(Ostrel::DataPath, QStringLiteral("Warranty"), 4, data, "pasted.pdf").ok);
        QCOMPARE(storeFiles(), QStringList { sha(data) });
        QCOMPARE(namesOf(Attachments::list(Ostrel::DataPath, QStringLiteral("warranty"), 4)),
                 (QStringList { "receipt.pdf", "pasted.pdf" }));
    }

    // Turning encryption on, changing the passphrase and turning it off take the stored files along: each is
    // sealed or unsealed with the book and still reads back whole.
    void encryptionTakesTheStoreAlong()
    {
        QByteArray data = pattern(200 * 1024 + 5, 7);
        data.replace(500, 12, "PLAINMARKER!");
        const QString source = writeSource(m_sources.path(), QStringLiteral("policy.pdf"), data);
        QVERIFY(Attachments::add(Ostrel::DataPath, QStringLiteral("Insurance"), 2, source).ok);
        const QString stored = Attachments::contentPath(sha(data));
        QVERIFY(!isSealedFile(stored));
        QVERIFY(BookSecurity::companionsOf(Ostrel::DataPath).contains(stored));

        QString error;
        QVERIFY2(BookSecurity::turnOn(Ostrel::DataPath, Pass, &error, KeyCost::lowest()), qPrintable(error));
        QVERIFY(isSealedFile(stored));
        QVERIFY(!anyFileHolds(Attachments::storeFolder(), "PLAINMARKER!"));
        QCOMPARE(Attachments::contents(sha(data)).value_or(QByteArray()), data);

        const QString other = QStringLiteral("another passphrase");
        QVERIFY2(BookSecurity::changePassphrase(Ostrel::DataPath, Pass, other, &error, KeyCost::lowest()),
                 qPrintable(error));
        QVERIFY(isSealedFile(stored));
        QCOMPARE(Attachments::contents(sha(data)).value_or(QByteArray()), data);

        QVERIFY2(BookSecurity::turnOff(Ostrel::DataPath, other, &error), qPrintable(error));
        QVERIFY(!isSealedFile(stored));
        QCOMPARE(bytesOf(stored), data);
        QCOMPARE(Attachments::contents(sha(data)).value_or(QByteArray()), data);
    }

    void damagedContentsAreRefused()
    {
        const QByteArray data = pattern(5000, 1);
        const auto r = Attachments::addData(Ostrel::DataPath, QStringLiteral("Other"), 1, data, "card.jpg");
        QVERIFY(r.ok);
        const QString stored = Attachments::contentPath(r.attachment.sha256);
        QFile f(stored);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.seek(100);
        f.write("X");
        f.close();
        QString error;
        QVERIFY(!Attachments::contents(r.attachment.sha256, &error));
        QVERIFY2(error.contains("damaged"), qPrintable(error));
        const QString target = m_sources.filePath("copy.jpg");
        QVERIFY(!Attachments::saveCopy(r.attachment, target, &error));
        QVERIFY(!QFile::exists(target));
        QVERIFY(!Attachments::contents(QStringLiteral("../../OSTREL.MDB"), &error));
    }

    void badInput_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file") << "missing" << "cannot be read";
        QTest::newRow("a folder") << "folder" << "folder";
        QTest::newRow("unreadable file") << "unreadable" << "cannot be read";
        QTest::newRow("removed while being added") << "removed" << "removed while";
        QTest::newRow("cut short while being added") << "truncated" << "changed or removed";
        QTest::newRow("grown while being added") << "grown" << "changed or removed";
    }
    void badInput()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        const QByteArray data = pattern(3 * 1024 * 1024, 9);
        QString source = writeSource(m_sources.path(), QStringLiteral("scan.png"), data);
        if (kind == "missing")
            QFile::remove(source);
        if (kind == "folder") {
            source = m_sources.filePath("a folder");
            QVERIFY(QDir().mkpath(source));
        }
        if (kind == "unreadable") {
            if (::geteuid() == 0)
                QSKIP("the superuser reads any file");
            QFile(source).setPermissions({});
        }
        Attachments::setCopyHook([&](qint64 copied) {
            if (copied != 1024 * 1024)
                return;
            if (kind == "removed")
                QFile::remove(source);
            if (kind == "truncated")
                QFile(source).resize(1024 * 1024 + 10);
            if (kind == "grown") {
                QFile f(source);
                if (f.open(QIODevice::Append))
                    f.write("more");
            }
        });
        const Attachments::AddResult r = Attachments::add(Ostrel::DataPath, QStringLiteral("Warranty"), 1, source);
        QVERIFY(!r.ok);
        QVERIFY(!r.tooLarge);
        QVERIFY2(r.error.contains(message), qPrintable(r.error));
        QVERIFY2(r.error.contains("\"scan.png\"") || r.error.contains("\"a folder\""), qPrintable(r.error));
        QCOMPARE(storeFiles(), QStringList());
        QCOMPARE(Attachments::list(Ostrel::DataPath, QStringLiteral("Warranty"), 1).size(), 0);
    }

    void oddNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("onDisk"); // the viewer's copy's name
        QTest::newRow("line break and tab") << "new\nline\t.pdf" << "new_line_.pdf";
        QTest::newRow("shell and SQL") << "$(rm -rf ~)'; DROP TABLE Address; --.txt"
                                       << "$(rm -rf ~)'; DROP TABLE Address; --.txt";
        QTest::newRow("hidden") << "..secret.jpg" << "secret.jpg";
        QTest::newRow("right-to-left override") << QString::fromUtf8("scan\u202Efdp.exe")
                                                << "scan_fdp.exe";
        QTest::newRow("accents and symbols") << QString::fromUtf8("Ünïcödé ☃ *?<>|:\" 100%.jpg")
                                             << QString::fromUtf8("Ünïcödé ☃ *?<>|:\" 100%.jpg");
        QTest::newRow("leading blanks and a dash") << "  -n.png" << "-n.png";
        QTest::newRow("longest name") << QString(247, QLatin1Char('x')) + ".pdf" << QString(196, QLatin1Char('x')) + ".pdf";
        QTest::newRow("a slash (pasted)") << "a/../b.png" << "a_.._b.png";
        QTest::newRow("empty (pasted)") << "" << "attachment";
    }
    void oddNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, onDisk);
        const QByteArray data = pattern(2000, 5);
        Attachments::AddResult r;
        if (name.contains('/') || name.isEmpty()) {
            r = Attachments::addData(Ostrel::DataPath, QStringLiteral("Address"), 2, data, name);
        } else {
            const QString source = writeSource(m_sources.path(), name, data);
            QVERIFY(!source.isEmpty());
            r = Attachments::add(Ostrel::DataPath, QStringLiteral("Address"), 2, source);
        }
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(Attachments::list(Ostrel::DataPath, QStringLiteral("Address"), 2).value(0).name, name);
        const QString viewed = Attachments::openableCopy(r.attachment);
        QCOMPARE(QFileInfo(viewed).fileName(), onDisk);
        QCOMPARE(bytesOf(viewed), data);
        QCOMPARE(storeFiles(), QStringList { sha(data) });
        DbConnection conn(Ostrel::DataPath);
        QVERIFY(conn.db().tables().contains("Address"));
    }

    void largeFileNeedsAgreement()
    {
        const QString source = m_sources.filePath(QStringLiteral("manual.pdf"));
        QFile f(source);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(Attachments::LargeFileBytes + 1)); // sparse: quick to make
        f.close();
        Attachments::AddResult r = Attachments::add(Ostrel::DataPath, QStringLiteral("Warranty"), 1, source);
        QVERIFY(!r.ok);
        QVERIFY(r.tooLarge);
        QVERIFY2(r.error.contains("200 MB"), qPrintable(r.error));
        QCOMPARE(storeFiles(), QStringList());
        r = Attachments::add(Ostrel::DataPath, QStringLiteral("Warranty"), 1, source, true);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.attachment.size, Attachments::LargeFileBytes + 1);
        QCOMPARE(r.attachment.sha256, sha(QByteArray(Attachments::LargeFileBytes + 1, '\0')));
    }

    void diskFullLeavesNothing()
    {
        if (::geteuid() != 0)
            QSKIP("a small file system of its own needs the superuser");
        QTemporaryDir mount;
        if (QProcess::execute("mount", { "-t", "tmpfs", "-o", "size=1m", "tmpfs", mount.path() }) != 0)
            QSKIP("no tmpfs can be mounted here");
        const QString home = programFolder();
        setProgramFolder(mount.path());
        const QString source = writeSource(m_sources.path(), QStringLiteral("big scan.tiff"), pattern(3 << 20, 2));
        const Attachments::AddResult r = Attachments::add(Ostrel::DataPath, QStringLiteral("Family"), 1, source);
        const QStringList left = storeFiles();
        const bool folderMade = QFileInfo(Attachments::storeFolder()).isDir();
        setProgramFolder(home);
        QProcess::execute("umount", { mount.path() });
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains("disk is full"), qPrintable(r.error));
        QVERIFY(folderMade);
        QCOMPARE(left, QStringList());
        QCOMPARE(Attachments::list(Ostrel::DataPath, QStringLiteral("Family"), 1).size(), 0);
    }

    void orderRemovalAndCleanUp()
    {
        const QByteArray a = pattern(100, 1), b = pattern(200, 2), c = pattern(300, 3);
        const QString w = QStringLiteral("Warranty");
        QVERIFY(Attachments::addData(Ostrel::DataPath, w, 1, a, "a").ok);
        QVERIFY(Attachments::addData(Ostrel::DataPath, w, 1, b, "b").ok);
        QVERIFY(Attachments::addData(Ostrel::DataPath, w, 1, c, "c").ok);
        QVERIFY(Attachments::addData(Ostrel::DataPath, w, 2, b, "b elsewhere").ok); // shared contents
        QVERIFY(Attachments::addData(Ostrel::DataPath, "Insurance", 1, a, "same ID, other table").ok);

        QList<qint64> ids = idsOf(Attachments::list(Ostrel::DataPath, w, 1));
        QCOMPARE(ids.size(), 3);
        QString error;
        QVERIFY2(Attachments::reorder(Ostrel::DataPath, w, 1, { ids[2], ids[0], ids[1] }, &error),
                 qPrintable(error));
        QCOMPARE(namesOf(Attachments::list(Ostrel::DataPath, w, 1)), (QStringList { "c", "a", "b" }));
        // An order that does not name each of the record's attachments once is refused and changes nothing.
        QVERIFY(!Attachments::reorder(Ostrel::DataPath, w, 1, { ids[0], ids[1] }, &error));
        QVERIFY(!Attachments::reorder(Ostrel::DataPath, w, 1, { ids[0], ids[0], ids[1] }, &error));
        const qint64 foreign = Attachments::list(Ostrel::DataPath, w, 2).value(0).id;
        QVERIFY(!Attachments::reorder(Ostrel::DataPath, w, 1, { ids[0], ids[1], foreign }, &error));
        QCOMPARE(namesOf(Attachments::list(Ostrel::DataPath, w, 1)), (QStringList { "c", "a", "b" }));
        // A new one goes last.
        QVERIFY(Attachments::addData(Ostrel::DataPath, w, 1, pattern(50, 4), "d").ok);
        QCOMPARE(namesOf(Attachments::list(Ostrel::DataPath, w, 1)), (QStringList { "c", "a", "b", "d" }));

        // Removing a link keeps the contents until the clean-up.
        QVERIFY(Attachments::removeLink(Ostrel::DataPath, ids[2], &error)); // "c"
        QCOMPARE(namesOf(Attachments::list(Ostrel::DataPath, w, 1)), (QStringList { "a", "b", "d" }));
        QVERIFY(QFile::exists(Attachments::contentPath(sha(c))));
        QCOMPARE(Attachments::unusedContents(Ostrel::DataPath), QStringList { sha(c) });

        // Deleting record 1 leaves only "d": "a" and "b" are used by other records too.
        QCOMPARE(namesOf(Attachments::leftByDeletion(Ostrel::DataPath, w, 1)), QStringList { "d" });
        QVERIFY(Attachments::forgetRecord(Ostrel::DataPath, w, 1, true, &error));
        QCOMPARE(Attachments::list(Ostrel::DataPath, w, 1).size(), 0);
        QVERIFY(!QFile::exists(Attachments::contentPath(sha(pattern(50, 4)))));
        QVERIFY(QFile::exists(Attachments::contentPath(sha(a))));
        QVERIFY(QFile::exists(Attachments::contentPath(sha(b))));
        // The clean-up removes only what is still unused when it runs; a file that is not content stays.
        QVERIFY(writeFileAtomically(Attachments::storeFolder() + "/notes.txt", "keep"));
        QCOMPARE(Attachments::removeUnused(Ostrel::DataPath, { sha(c), sha(a) }), 1);
        QVERIFY(!QFile::exists(Attachments::contentPath(sha(c))));
        QVERIFY(QFile::exists(Attachments::contentPath(sha(a))));
        QVERIFY(QFile::exists(Attachments::storeFolder() + "/notes.txt"));
        QCOMPARE(Attachments::unusedContents(Ostrel::DataPath), QStringList());
    }

    void tableIsKeptAsOwn()
    {
        QVERIFY(Attachments::addData(Ostrel::DataPath, "Auto", 1, "x", "x").ok);
        DbConnection conn(Ostrel::DataPath);
        QVERIFY(conn.db().tables().contains(Attachments::TableName));
        QVERIFY(isOwnTable(Attachments::TableName));
    }

private:
    std::unique_ptr<TestHome> m_home;
    QTemporaryDir m_sources;
};

QTEST_GUILESS_MAIN(TestAttachments)
#include "test_attachments.moc"
