// SPDX-License-Identifier: GPL-3.0-or-later
// Files kept with records: copied into the content-addressed store (private modes, sealed with an encrypted book),
// linked in the record's order, read back whole and checked against their hash; bad input leaves neither a file in
// the store nor a link.

#include "Attachments.h"
#include "RecordExport.h"
#include "RecordSearch.h"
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
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <unistd.h>

namespace {

// Passphrase used whenever a test encrypts the book or opens a sealed book.
const QString Pass = QStringLiteral("receipt drawer");

// Fills size bytes from seed alone, so the same arguments always give the same contents and hash.
// Byte i is seed + 7i + i/251, which wraps modulo 256; the i/251 term makes bytes 256 apart
// differ, so the pattern never repeats after 256 bytes.
QByteArray pattern(qint64 size, char seed)
{
    // Qt::Uninitialized is acceptable here because the loop below overwrites every byte.
    QByteArray b(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        b[i] = char(seed + i * 7 + i / 251);
    return b;
}

QString sha(const QByteArray& data)
{
    // Lower-case hex SHA-256. The expected stored file names and the hash fields are compared
    // against this form.
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

// Returns an empty path if the file cannot be opened or is written short. Callers that need the
// file check for that.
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
    // Sorted so that comparisons do not depend on the order in which the directory is walked.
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

// A single instance of this class runs every test. m_sources therefore lives for the whole run,
// while m_home is replaced in each init() and dropped in each cleanup().
class TestAttachments : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // A fresh TestHome is made before the records book is created, so each test starts with a
        // new book and an empty store.
        m_home = std::make_unique<TestHome>();
        QVERIFY(createRecordsDatabase(Ostrel::DataPath));
        // m_sources is the temporary folder that all source files are written into.
        QVERIFY(m_sources.isValid());
    }
    void cleanup()
    {
        // The copy hook set in badInput captures that test's locals by reference, so it is cleared
        // before those locals go out of scope.
        Attachments::setCopyHook({});
        // Books opened by the encrypted row of roundTrip are closed before their home is removed.
        SealedBook::closeAll();
        m_home.reset();
    }

    void roundTrip_data()
    {
        // Each row runs roundTrip once: on a plain book, and on a book encrypted and opened first.
        QTest::addColumn<bool>("sealed");
        QTest::newRow("plain book") << false;
        QTest::newRow("encrypted book") << true;
    }
    void roundTrip()
    {
        QFETCH(bool, sealed);
        if (sealed) {
            QString error;
            // KeyCost::lowest() gives the cheapest key derivation.
            QVERIFY2(encryptBookFile(Ostrel::DataPath, Pass, &error, KeyCost::lowest()), qPrintable(error));
            QVERIFY(SealedBook::open(Ostrel::DataPath, Pass));
        }
        // Three blocks and a bit, with a marker that must not reach the disk in the clear when sealed.
        QByteArray data = pattern(3 * 1024 * 1024 + 17, 3);
        // Twelve bytes at offset 1000 are overwritten in place, so the size stays 3 MiB + 17.
        data.replace(1000, 12, "PLAINMARKER!");
        const QString source = writeSource(m_sources.path(), QStringLiteral("receipt.pdf"), data);
        const Attachments::AddResult r = Attachments::add(Ostrel::DataPath, QStringLiteral("Warranty"), 4, source);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.attachment.sha256, sha(data));
        QCOMPARE(r.attachment.name, QStringLiteral("receipt.pdf"));
        QCOMPARE(r.attachment.size, data.size());
        QCOMPARE(r.attachment.table, QStringLiteral("warranty"));
        // The added time must be within two minutes of the current UTC time.
        QVERIFY(qAbs(r.attachment.added.secsTo(QDateTime::currentDateTimeUtc())) < 120);

        const QString stored = Attachments::contentPath(sha(data));
        // The store places each file at attachments/<first two hex digits>/<full hash> under the
        // home. For example, a hash beginning "ab" lives in attachments/ab/.
        QCOMPARE(stored, m_home->path() + "/attachments/" + sha(data).left(2) + "/" + sha(data));
        // The stored file is readable by its owner only (0600), and both its folder and the store
        // folder are 0700.
        QCOMPARE(fileMode(stored), 0600);
        QCOMPARE(fileMode(QFileInfo(stored).path()), 0700);
        QCOMPARE(fileMode(Attachments::storeFolder()), 0700);
        QCOMPARE(isSealedFile(stored), sealed);
        // The marker is found in the clear in the store exactly when the book is not sealed.
        QCOMPARE(anyFileHolds(Attachments::storeFolder(), "PLAINMARKER!"), !sealed);
        // Exactly one file remains: the contents under their hash, with no temporary copy left
        // beside it.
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
        // The viewer's copy is made outside the home folder, keeps the original name and is
        // owner-only.
        QVERIFY(!viewed.startsWith(m_home->path()));

        // The same contents again (another record, a pasted copy) share the one stored file.
        QVERIFY(Attachments::add(Ostrel::DataPath, QStringLiteral("Insurance"), 1, source).ok);
        QVERIFY(Attachments::addData(Ostrel::DataPath, QStringLiteral("Warranty"), 4, data, "pasted.pdf").ok);
        QCOMPARE(storeFiles(), QStringList { sha(data) });
        // The query uses lower-case "warranty" and still finds links added as "Warranty", matching
        // the table name recorded at the first add. The Insurance link does not appear here.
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
        // The stored file is counted among the book's companions, which is how turning encryption
        // on and off reaches it below.
        QVERIFY(BookSecurity::companionsOf(Ostrel::DataPath).contains(stored));

        QString error;
        // Turning encryption on seals the existing stored file, and the marker disappears from
        // every file in the store.
        QVERIFY2(BookSecurity::turnOn(Ostrel::DataPath, Pass, &error, KeyCost::lowest()), qPrintable(error));
        QVERIFY(isSealedFile(stored));
        QVERIFY(!anyFileHolds(Attachments::storeFolder(), "PLAINMARKER!"));
        QCOMPARE(Attachments::contents(sha(data)).value_or(QByteArray()), data);

        const QString other = QStringLiteral("another passphrase");
        // After a passphrase change the file is still sealed and reads back whole.
        QVERIFY2(BookSecurity::changePassphrase(Ostrel::DataPath, Pass, other, &error, KeyCost::lowest()),
                 qPrintable(error));
        QVERIFY(isSealedFile(stored));
        QCOMPARE(Attachments::contents(sha(data)).value_or(QByteArray()), data);

        // Turning encryption off needs the current passphrase. Afterwards the raw file on disk
        // equals the original bytes again.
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
        // Byte 100 of pattern(5000, 1) is (1 + 700) mod 256 = 189, so writing "X" (88) there
        // really changes the contents.
        f.seek(100);
        f.write("X");
        f.close();
        QString error;
        // With the hash check failing, contents() returns no value and reports "damaged".
        QVERIFY(!Attachments::contents(r.attachment.sha256, &error));
        QVERIFY2(error.contains("damaged"), qPrintable(error));
        const QString target = m_sources.filePath("copy.jpg");
        // A failed saveCopy leaves no file at the target path.
        QVERIFY(!Attachments::saveCopy(r.attachment, target, &error));
        QVERIFY(!QFile::exists(target));
        // A name that is not a hash but a path climbing out of the store is refused.
        QVERIFY(!Attachments::contents(QStringLiteral("../../OSTREL.MDB"), &error));
    }

    void badInput_data()
    {
        // Each row gives the kind of bad source and a fragment the error message must contain.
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
        // The source is 3 MiB, so the hook can change it partway through the copy.
        const QByteArray data = pattern(3 * 1024 * 1024, 9);
        QString source = writeSource(m_sources.path(), QStringLiteral("scan.png"), data);
        if (kind == "missing")
            QFile::remove(source);
        if (kind == "folder") {
            source = m_sources.filePath("a folder");
            QVERIFY(QDir().mkpath(source));
        }
        if (kind == "unreadable") {
            // A process running as root can read any file, so the unreadable case cannot be set
            // up.
            if (::geteuid() == 0)
                QSKIP("the superuser reads any file");
            // An empty permission set clears every permission bit on the file.
            QFile(source).setPermissions({});
        }
        Attachments::setCopyHook([&](qint64 copied) {
            // The hook acts only when exactly 1 MiB has been copied, so each change happens once,
            // in the middle of the copy.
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
        // None of these failures is reported as a size refusal.
        QVERIFY(!r.tooLarge);
        QVERIFY2(r.error.contains(message), qPrintable(r.error));
        // The error names the file in quotes: the source file, or the folder in the folder case.
        QVERIFY2(r.error.contains("\"scan.png\"") || r.error.contains("\"a folder\""), qPrintable(r.error));
        // Whatever failed, the store is empty and the record has no link.
        QCOMPARE(storeFiles(), QStringList());
        QCOMPARE(Attachments::list(Ostrel::DataPath, QStringLiteral("Warranty"), 1).size(), 0);
    }

    void severalAtOnce()
    {
        const QByteArray a = pattern(5000, 1), b = pattern(7000, 2);
        const QString pa = writeSource(m_sources.path(), QStringLiteral("a.pdf"), a);
        const QString pb = writeSource(m_sources.path(), QStringLiteral("b.jpg"), b);
        const QString missing = m_sources.filePath(QStringLiteral("gone.pdf"));
        const QString table = QStringLiteral("Warranty");
        // One result comes back for each path, in the order given. The missing middle file does
        // not stop the third one.
        const QList<Attachments::AddResult> results
            = Attachments::addFiles(Ostrel::DataPath, table, 4, { pa, missing, pb });
        QCOMPARE(results.size(), 3);
        QVERIFY2(results[0].ok && results[2].ok, qPrintable(results[0].error + results[2].error));
        QVERIFY(!results[1].ok);
        QVERIFY2(results[1].error.contains("\"gone.pdf\""), qPrintable(results[1].error));
        const QList<Attachments::Attachment> linked = Attachments::list(Ostrel::DataPath, table, 4);
        QCOMPARE(namesOf(linked), (QStringList { "a.pdf", "b.jpg" }));
        // Positions are consecutive because the failed file took no position between the two.
        QCOMPARE(linked[0].position + 1, linked[1].position);
        QCOMPARE(results[2].attachment.id, linked[1].id);
        QCOMPARE(linked[1].sha256, sha(b));

        // Cancelled after the first file: the rest are not tried and have nothing to tell.
        const QList<Attachments::AddResult> cancelled
            = Attachments::addFiles(Ostrel::DataPath, table, 5, { pa, pb }, false, [](int index) { return index == 0; });
        QVERIFY(cancelled[0].ok);
        QVERIFY(!cancelled[1].ok);
        QVERIFY(cancelled[1].error.isEmpty());
        QCOMPARE(namesOf(Attachments::list(Ostrel::DataPath, table, 5)), QStringList { "a.pdf" });
        QStringList both { sha(a), sha(b) };
        both.sort();
        // Both hashes are in the store once each: a.pdf's contents are shared by records 4 and 5.
        QCOMPARE(storeFiles(), both);
    }

    void linksAreWrittenAllOrNone()
    {
        // The book refuses the second link: neither is kept, and no contents new to the store stay there.
        const QByteArray kept = pattern(3000, 5);
        const QString pk = writeSource(m_sources.path(), QStringLiteral("kept.png"), kept);
        // kept.png is linked to a Family record first, so its contents are already in the store
        // and in use.
        QVERIFY(Attachments::add(Ostrel::DataPath, QStringLiteral("Family"), 1, pk).ok);
        {
            DbConnection conn(Ostrel::DataPath);
            QSqlQuery q(conn.db());
            // The trigger aborts any insert of a link named "b.jpg". It acts as the book's refusal
            // of the third file.
            QVERIFY(q.exec("CREATE TRIGGER refuse BEFORE INSERT ON ostrel_attachment WHEN NEW.NAME = 'b.jpg' "
                           "BEGIN SELECT RAISE(ABORT, 'refused by the book'); END"));
        }
        const QString pa = writeSource(m_sources.path(), QStringLiteral("a.pdf"), pattern(4000, 6));
        const QString pb = writeSource(m_sources.path(), QStringLiteral("b.jpg"), pattern(4000, 7));
        // The same contents as a file already in the store stay, since another record uses them.
        const QList<Attachments::AddResult> results
            = Attachments::addFiles(Ostrel::DataPath, QStringLiteral("Warranty"), 2, { pa, pk, pb });
        // The refusal of b.jpg fails all three results with its message, so the links are written
        // together or not at all.
        for (const Attachments::AddResult& r : results) {
            QVERIFY(!r.ok);
            QVERIFY2(r.error.contains("refused by the book"), qPrintable(r.error));
        }
        QCOMPARE(Attachments::list(Ostrel::DataPath, QStringLiteral("Warranty"), 2).size(), 0);
        // a.pdf's contents were new and are removed. kept.png's contents stay because the Family
        // record still uses them.
        QCOMPARE(storeFiles(), QStringList { sha(kept) });
    }

    void exportIntoFolder()
    {
        // Two warranties named alike, one with two files of the same name; an address marked for the book and one
        // not; a warranty without files.
        const RecordSearch::Source* warranty = nullptr;
        // The Warranty source provides the real table and name field used by the inserts below.
        for (const RecordSearch::Source& source : RecordSearch::sources())
            if (source.word == QLatin1String("Warranty"))
                warranty = &source;
        QVERIFY(warranty);
        {
            DbConnection conn(Ostrel::DataPath);
            QSqlQuery q(conn.db());
            // The test relies on these rows taking IDs 1, 2 and 3 in the fresh book: both Fridges
            // get files, and Kettle gets none.
            for (const QString& name : { "Fridge", "Fridge", "Kettle" })
                QVERIFY2(q.exec(QStringLiteral("INSERT INTO [%1] ([%2]) VALUES ('%3')")
                                    .arg(warranty->table, warranty->nameField, name)),
                         qPrintable(q.lastError().text()));
            // Address 7 is marked for the book (PRINT 1) and Address 8 is not.
            QVERIFY(q.exec("INSERT INTO Address (ID, NAME, PRINT) VALUES (7, 'Marked', 1), (8, 'Not marked', 0)"));
        }
        const QByteArray r1 = pattern(2000, 1), r2 = pattern(2100, 2), r3 = pattern(2200, 3);
        const QString table = warranty->table;
        QVERIFY(Attachments::add(Ostrel::DataPath, table, 1, writeSource(m_sources.path(), "receipt.pdf", r1)).ok);
        QVERIFY(QDir(m_sources.path()).mkpath("other"));
        QVERIFY(Attachments::add(Ostrel::DataPath, table, 1, writeSource(m_sources.filePath("other"), "receipt.pdf", r2)).ok);
        QVERIFY(Attachments::add(Ostrel::DataPath, table, 2, writeSource(m_sources.path(), "manual.pdf", r3)).ok);
        QVERIFY(Attachments::add(Ostrel::DataPath, "Address", 7, writeSource(m_sources.path(), "card.png", r1)).ok);
        QVERIFY(Attachments::add(Ostrel::DataPath, "Address", 8, writeSource(m_sources.path(), "id.png", r2)).ok);

        QTemporaryDir out;
        const QString exportFile = out.filePath("Ostrel Warranties.csv");
        // The folder name is the export file name without its extension, followed by "
        // attachments".
        const QString folder = RecordExport::attachmentsFolderFor(exportFile);
        QCOMPARE(folder, out.filePath("Ostrel Warranties attachments"));
        int files = 0;
        QString error;
        QVERIFY2(RecordExport::attachmentsToFolder(Ostrel::DataPath, "Warranty", false, folder, &files, &error),
                 qPrintable(error));
        // Three files are written: two for record 1 and one for record 2. Kettle has none, so it
        // gets no folder.
        QCOMPARE(files, 3);
        auto read = [](const QString& path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        QCOMPARE(read(folder + "/Fridge/receipt.pdf"), r1);
        // A second file of the same name in one record becomes "receipt (2).pdf". A second record
        // with the same name gets the folder "Fridge (2)".
        QCOMPARE(read(folder + "/Fridge/receipt (2).pdf"), r2);
        QCOMPARE(read(folder + "/Fridge (2)/manual.pdf"), r3);
        QVERIFY(!QFileInfo::exists(folder + "/Kettle"));
        // The mask 0x0777 keeps the user, group and other bits. Folders must be user rwx only, and
        // files user read and write only.
        for (const QString& path : { folder, folder + "/Fridge" })
            QCOMPARE(QFileInfo(path).permissions() & 0x0777, QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
        QCOMPARE(QFileInfo(folder + "/Fridge/receipt.pdf").permissions() & 0x0777, QFile::ReadUser | QFile::WriteUser);

        const QString addresses = out.filePath("addresses attachments");
        // With the flag set, only the address marked for the book is exported, so one file and one
        // folder appear.
        QVERIFY(RecordExport::attachmentsToFolder(Ostrel::DataPath, "Addresses", true, addresses, &files, &error));
        QCOMPARE(files, 1);
        QCOMPARE(QDir(addresses).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList { "Marked" });

        // No record with files: no folder at all.
        const QString none = out.filePath("none");
        // When no record has files, the count is 0 and the folder is not created.
        QVERIFY(RecordExport::attachmentsToFolder(Ostrel::DataPath, "Bankcards", false, none, &files, &error));
        QCOMPARE(files, 0);
        QVERIFY(!QFileInfo::exists(none));
    }

    void oddNames_data()
    {
        QTest::addColumn<QString>("name");
        // The stored name must always equal the given name exactly. Only the viewer's copy on disk
        // is renamed.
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
        // The name is 247 x's plus ".pdf", 251 characters in all. The viewer's copy is cut to 196
        // x's plus ".pdf", 200 characters.
        QTest::newRow("longest name") << QString(247, QLatin1Char('x')) + ".pdf" << QString(196, QLatin1Char('x')) + ".pdf";
        QTest::newRow("a slash (pasted)") << "a/../b.png" << "a_.._b.png";
        // An empty pasted name gives a viewer copy called "attachment".
        QTest::newRow("empty (pasted)") << "" << "attachment";
    }
    void oddNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, onDisk);
        const QByteArray data = pattern(2000, 5);
        Attachments::AddResult r;
        // A name with a slash or an empty name cannot be a source file name, so those rows add the
        // bytes directly.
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
        // The Address table still exists after adding the name that looks like SQL.
        QVERIFY(conn.db().tables().contains("Address"));
    }

    void largeFileNeedsAgreement()
    {
        const QString source = m_sources.filePath(QStringLiteral("manual.pdf"));
        QFile f(source);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Resizing without writing gives a file of the right size that reads back as zero bytes.
        QVERIFY(f.resize(Attachments::LargeFileBytes + 1)); // sparse: quick to make
        f.close();
        Attachments::AddResult r = Attachments::add(Ostrel::DataPath, QStringLiteral("Warranty"), 1, source);
        QVERIFY(!r.ok);
        QVERIFY(r.tooLarge);
        // Without agreement, the large file is refused with tooLarge set, the message names the
        // 200 MB limit, and nothing is copied.
        QVERIFY2(r.error.contains("200 MB"), qPrintable(r.error));
        QCOMPARE(storeFiles(), QStringList());
        // The fifth argument set to true is the agreement, and the same file is then accepted.
        r = Attachments::add(Ostrel::DataPath, QStringLiteral("Warranty"), 1, source, true);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.attachment.size, Attachments::LargeFileBytes + 1);
        // The sparse file reads as zeros, so its hash equals the hash of that many zero bytes.
        QCOMPARE(r.attachment.sha256, sha(QByteArray(Attachments::LargeFileBytes + 1, '\0')));
    }

    void diskFullLeavesNothing()
    {
        // Mounting a 1 MiB tmpfs needs root. Without it, or if mounting fails, the test is
        // skipped.
        if (::geteuid() != 0)
            QSKIP("a small file system of its own needs the superuser");
        QTemporaryDir mount;
        if (QProcess::execute("mount", { "-t", "tmpfs", "-o", "size=1m", "tmpfs", mount.path() }) != 0)
            QSKIP("no tmpfs can be mounted here");
        const QString home = programFolder();
        // Pointing the program folder at the mount puts the store on the 1 MiB file system, where
        // the 3 MiB source cannot fit.
        setProgramFolder(mount.path());
        const QString source = writeSource(m_sources.path(), QStringLiteral("big scan.tiff"), pattern(3 << 20, 2));
        const Attachments::AddResult r = Attachments::add(Ostrel::DataPath, QStringLiteral("Family"), 1, source);
        // The store's contents and folder are checked before the program folder is restored,
        // because storeFolder() follows the program folder.
        const QStringList left = storeFiles();
        const bool folderMade = QFileInfo(Attachments::storeFolder()).isDir();
        setProgramFolder(home);
        QProcess::execute("umount", { mount.path() });
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains("disk is full"), qPrintable(r.error));
        // The store folder was created, but after the failure it holds no file at all, not even a
        // partial copy.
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
        // Contents a are linked to Warranty 1 and Insurance 1, b to Warranty 1 and 2, and c to
        // Warranty 1 only.
        QVERIFY(Attachments::addData(Ostrel::DataPath, w, 2, b, "b elsewhere").ok); // shared contents
        QVERIFY(Attachments::addData(Ostrel::DataPath, "Insurance", 1, a, "same ID, other table").ok);

        QList<qint64> ids = idsOf(Attachments::list(Ostrel::DataPath, w, 1));
        QCOMPARE(ids.size(), 3);
        QString error;
        // The list now comes back as c, a, b.
        QVERIFY2(Attachments::reorder(Ostrel::DataPath, w, 1, { ids[2], ids[0], ids[1] }, &error),
                 qPrintable(error));
        QCOMPARE(namesOf(Attachments::list(Ostrel::DataPath, w, 1)), (QStringList { "c", "a", "b" }));
        // An order that does not name each of the record's attachments once is refused and changes nothing.
        QVERIFY(!Attachments::reorder(Ostrel::DataPath, w, 1, { ids[0], ids[1] }, &error));
        // Each refused order leaves the list unchanged: one id missing, one id repeated, or an id
        // belonging to another record.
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
        // c has no link left, so it is the only unused contents, and its file remains until the
        // clean-up.
        QCOMPARE(Attachments::unusedContents(Ostrel::DataPath), QStringList { sha(c) });

        // Deleting record 1 leaves only "d": "a" and "b" are used by other records too.
        QCOMPARE(namesOf(Attachments::leftByDeletion(Ostrel::DataPath, w, 1)), QStringList { "d" });
        // With true, forgetRecord removes the record's links and also the contents that no other
        // record uses, which deletes d's file.
        QVERIFY(Attachments::forgetRecord(Ostrel::DataPath, w, 1, true, &error));
        QCOMPARE(Attachments::list(Ostrel::DataPath, w, 1).size(), 0);
        QVERIFY(!QFile::exists(Attachments::contentPath(sha(pattern(50, 4)))));
        QVERIFY(QFile::exists(Attachments::contentPath(sha(a))));
        QVERIFY(QFile::exists(Attachments::contentPath(sha(b))));
        // The clean-up removes only what is still unused when it runs; a file that is not content stays.
        QVERIFY(writeFileAtomically(Attachments::storeFolder() + "/notes.txt", "keep"));
        // Of the two hashes given, only c is still unused when the clean-up runs, so one file is
        // removed. a stays because Insurance 1 links it.
        QCOMPARE(Attachments::removeUnused(Ostrel::DataPath, { sha(c), sha(a) }), 1);
        QVERIFY(!QFile::exists(Attachments::contentPath(sha(c))));
        QVERIFY(QFile::exists(Attachments::contentPath(sha(a))));
        // notes.txt is not named as contents, so the clean-up leaves it alone.
        QVERIFY(QFile::exists(Attachments::storeFolder() + "/notes.txt"));
        QCOMPARE(Attachments::unusedContents(Ostrel::DataPath), QStringList());
    }

    void tableIsKeptAsOwn()
    {
        QVERIFY(Attachments::addData(Ostrel::DataPath, "Auto", 1, "x", "x").ok);
        DbConnection conn(Ostrel::DataPath);
        // The first add creates the attachment table in the book, and the table counts as one of
        // the program's own.
        QVERIFY(conn.db().tables().contains(Attachments::TableName));
        QVERIFY(isOwnTable(Attachments::TableName));
    }

private:
    // m_home is held by pointer so that cleanup() can drop it and init() can make a new one for
    // each test.
    std::unique_ptr<TestHome> m_home;
    // Created once for the whole run. Sources written with the same name in later tests overwrite
    // earlier ones, because writeSource opens them write-only.
    QTemporaryDir m_sources;
};

// QTEST_GUILESS_MAIN supplies main() without a GUI application and runs every private slot in
// turn.
QTEST_GUILESS_MAIN(TestAttachments)
#include "test_attachments.moc"
