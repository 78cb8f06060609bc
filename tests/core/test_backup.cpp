// SPDX-License-Identifier: GPL-3.0-or-later
// Backup and restore: a round trip into a fresh program folder, a backup taken while another connection
// holds an unfinished change, and damaged or foreign archives refused with the current files untouched.

#include "Backup.h"
#include "BackupFiles.h"
#include "Database.h"
#include "ProgramFolder.h"
#include "Schema.h"
#include "Settings.h"
#include "Prompt.h"
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlRecord>
#include <QSqlQuery>
#include <QtTest>

#include <memory>
#include <unistd.h>

#include <archive.h>
#include <archive_entry.h>

namespace {

// A file that cannot be opened reads as an empty array, so a missing file compares equal to an
// empty one.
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
    // The single line "cannot open" makes a comparison fail visibly rather than match another
    // empty dump.
    DbConnection conn(path, DbConnection::ReadOnly);
    if (!conn.isOpen())
        return {QStringLiteral("cannot open")};
    QSqlQuery tables(conn.db());
    // Tables are listed by name, so two dumps of equal books list their tables in the same order.
    tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    while (tables.next()) {
        const QString t = tables.value(0).toString();
        QSqlQuery q(conn.db());
        q.exec(QStringLiteral("SELECT * FROM ") + quoteName(t));
        while (q.next()) {
            // Each row starts with its table's name, so equal values in two different tables give
            // different lines.
            QStringList row{t};
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i).toString();
            out << row.join(QLatin1Char('|'));
        }
    }
    return out;
}

// A well-formed attachment name (it is no hash of anything the tests store).
const QString ContentName = QStringLiteral("ab0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcd");

// The type defaults to a regular file; AE_IFLNK makes data the link's target and AE_IFDIR a folder
// entry.
struct Member {
    QString name;
    QByteArray data;
    int type = AE_IFREG;
};

// An archive written member by member, for the archives the program must refuse.
void writeArchive(const QString& path, const QList<Member>& members)
{
    archive* a = archive_write_new();
    // The archive is written as a gzip-compressed tar, the same .tar.gz form the backups take.
    archive_write_set_format_pax_restricted(a);
    archive_write_add_filter_gzip(a);
    QCOMPARE(archive_write_open_filename(a, QFile::encodeName(path).constData()), ARCHIVE_OK);
    for (const Member& m : members) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, m.name.toUtf8().constData());
        archive_entry_set_filetype(e, unsigned(m.type));
        archive_entry_set_perm(e, 0644);
        // A link carries its target in the header and has no data, so its size is 0 and nothing is
        // written after it.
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
            // Members are read with the default type, whatever the entry is; reading stops at 0
            // (end of the member) or a negative error.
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

// Lists `name` in the archive's manifest with the digest of `data`, as a careful forger would.
void listInManifest(QList<Member>& members, const QString& name, const QByteArray& data)
{
    // The entry is added or replaced in the "sha256" object of every manifest.json member; other
    // keys are kept, and an archive without a manifest is left as it is.
    for (Member& m : members) {
        if (m.name != QLatin1String("manifest.json"))
            continue;
        QJsonObject o = QJsonDocument::fromJson(m.data).object();
        QJsonObject files = o.value(QStringLiteral("sha256")).toObject();
        files.insert(name, sha(data));
        o.insert(QStringLiteral("sha256"), files);
        m.data = QJsonDocument(o).toJson();
    }
}

// The first member of that name is returned by reference; when there is none, a shared static
// empty array is returned.
QByteArray& memberData(QList<Member>& members, const QString& name)
{
    for (Member& m : members)
        if (m.name == name)
            return m.data;
    static QByteArray none;
    return none;
}

// A plain tar header (no data after it) that claims a member of `size` bytes.
QByteArray tarHeader(const QByteArray& name, qint64 size)
{
    // The standard ustar layout: name at 0, mode at 100, owner and group ids at 108 and 116, size
    // in octal at 124, time at 136, checksum at 148, type '0' (regular file) at 156, magic and
    // version at 257 and 263.
    QByteArray h(512, '\0');
    const auto put = [&](int at, const QByteArray& text) { h.replace(at, text.size(), text); };
    put(0, name);
    put(100, "0000600");
    put(108, "0000000");
    put(116, "0000000");
    put(124, QByteArray::number(size, 8).rightJustified(11, '0'));
    put(136, "00000000000");
    put(148, "        ");
    put(156, "0");
    put(257, QByteArray("ustar\0", 6));
    put(263, "00");
    // The checksum is the sum of all 512 bytes with its own field read as eight spaces, then
    // written as six octal digits, a NUL and a space.
    int sum = 0;
    for (char c : h)
        sum += static_cast<unsigned char>(c);
    put(148, QByteArray::number(sum, 8).rightJustified(6, '0') + QByteArray("\0 ", 2));
    return h;
}

QStringList entries(const QString& folder, const QString& pattern)
{
    // Hidden is needed because the names looked for, such as .restore-*, begin with a dot.
    return QDir(folder).entryList({pattern}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestBackup : public QObject {
    Q_OBJECT

private:
    // Each test gets a fresh home with a new book from init, and cleanup drops it.
    std::unique_ptr<TestHome> m_home;

    void addAddress(const QString& name)
    {
        DbConnection conn(Ostrel::DataPath);
        QSqlQuery q(conn.db());
        q.prepare(QStringLiteral("INSERT INTO Address (NAME, OTHER, PRINT) VALUES (?, ?, 1)"));
        q.addBindValue(name);
        // The non-ASCII ü in OTHER lets a round trip show that text keeps its encoding.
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
        // The picture named by JanPicFile lies in the program folder; BackgroundPicture names a
        // file outside it, which the backup is expected to leave out.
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
        // Only plain files at the top of the program folder are read, not subfolders; the refused
        // tests use this to show that nothing there changed.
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
        // The outside background picture is absent from this list while pictures/jan.jpg is
        // present, so only files within the folder are archived.
        QCOMPARE(names, (QStringList{"Jotter.txt", "OL.ini", "OLP.MDB", "OSTREL.MDB", "info2.txt", "manifest.json",
                                     "pictures/jan.jpg"}));

        // From here programFile resolves in the fresh folder, as the checks against fresh.path()
        // below show.
        TestHome fresh;
        Backup::Staged staged;
        QVERIFY2(Backup::stageArchive(archive, &staged, &error), qPrintable(error));
        QCOMPARE(staged.manifest.databaseVersion, Ostrel::CurrentSchemaVersion);
        QVERIFY(Backup::describe(staged).contains(QStringLiteral("OSTREL.MDB")));
        QStringList aside;
        QVERIFY2(Backup::restoreStaged(staged, &aside, &error), qPrintable(error));
        // The fresh folder holds no earlier book, so nothing has to be set aside.
        QVERIFY(aside.isEmpty());
        QCOMPARE(dump(Ostrel::DataPath), rows);
        // The settings come back, with the pictures of the old program folder found in the new one.
        QCOMPARE(readSetting(QStringLiteral("JanPicFile")), programFile(QStringLiteral("pictures/jan.jpg")));
        QCOMPARE(readSetting(QStringLiteral("BackgroundPicture")), QStringLiteral("/usr/share/nothing/here.jpg"));
        QVERIFY(fresh.path() != oldFolder);
        QCOMPARE(readAll(programFile(QStringLiteral("Jotter.txt"))), QByteArray("jotter text"));
        QCOMPARE(readAll(programFile(QStringLiteral("pictures/jan.jpg"))), QByteArray("not really a jpeg"));
        // The staging folder is gone once the restore has put its files in place.
        QVERIFY(!QFileInfo::exists(staged.folder));
    }

    void attachmentsRoundTrip()
    {
        // Two attachments in the store, each named by the SHA-256 of what it holds.
        QStringList stored;
        // One small and one 300000-byte attachment, each stored as attachments/<first two digest
        // characters>/<whole digest>.
        for (const QByteArray& data : { QByteArray("%PDF-1.4 policy"), QByteArray(300000, '\x7f') }) {
            const QString hash = sha(data);
            const QString rel = QStringLiteral("attachments/%1/%2").arg(hash.left(2), hash);
            QVERIFY(QDir(programFolder()).mkpath(QFileInfo(rel).path()));
            writeAll(programFile(rel), data);
            stored << rel;
        }
        stored.sort();
        // notes.txt is not named by a digest, so it is expected to be left out of the archive.
        writeAll(programFile(QStringLiteral("attachments/notes.txt")), "not content");
        const QString archive = m_home->file(QStringLiteral("book.tar.gz"));
        QString error;
        QVERIFY2(Backup::createBackup(archive, &error), qPrintable(error));
        QStringList inArchive;
        for (const Member& m : readArchive(archive))
            if (m.name.startsWith(QLatin1String("attachments/")))
                inArchive << m.name;
        inArchive.sort();
        QCOMPARE(inArchive, stored);

        TestHome fresh;
        Backup::Staged staged;
        QVERIFY2(Backup::stageArchive(archive, &staged, &error), qPrintable(error));
        for (const QString& rel : stored)
            QCOMPARE(staged.manifest.sha256.value(rel), QFileInfo(rel).fileName());
        QVERIFY2(Backup::restoreStaged(staged, nullptr, &error), qPrintable(error));
        for (const QString& rel : stored) {
            QCOMPARE(sha(readAll(programFile(rel))), QFileInfo(rel).fileName());
            QVERIFY(programFile(rel).startsWith(fresh.path()));
        }
        QCOMPARE(Backup::attachmentMembers(), stored);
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
        // The row added after the backup is gone from the restored book.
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
        // BEGIN IMMEDIATE takes SQLite's write lock and holds the insert uncommitted; the backup
        // must still succeed and hold only committed rows.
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
        // A damage starting with "name:" adds a member of that name listed in the manifest with
        // its true digest, so only the rule on names can refuse it.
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
        QTest::newRow("the program itself") << "name:ostrel" << "no file an Ostrel backup holds";
        QTest::newRow("a lock file") << "name:ostrel.lock" << "no file an Ostrel backup holds";
        QTest::newRow("a build file") << "name:build.ninja" << "no file an Ostrel backup holds";
        QTest::newRow("a hidden picture") << "name:.restore-journal.jpg" << "no file an Ostrel backup holds";
        QTest::newRow("picture the settings do not name") << "name:pictures/feb.jpg" << "not one its settings name";
        QTest::newRow("attachment under another folder") << QString("name:attachments/cd/" + ContentName) << "no file an Ostrel backup holds";
        QTest::newRow("attachment in capitals") << QString("name:attachments/AB/" + ContentName.toUpper()) << "no file an Ostrel backup holds";
        QTest::newRow("attachment with a suffix") << QString("name:attachments/ab/" + ContentName + ".pdf") << "no file an Ostrel backup holds";
        QTest::newRow("attachment left half-added") << "name:attachments/.adding-Xq3Tz1" << "no file an Ostrel backup holds";
        QTest::newRow("attachment not what its name says") << QString("name:attachments/ab/" + ContentName) << "does not hold what its name says";
        QTest::newRow("manifest over 1 MiB") << "bigmanifest" << "manifest is larger than 1 MiB";
        QTest::newRow("damaged database, hash updated") << "damaged" << "is damaged";
        QTest::newRow("claims to be huge") << "huge" << "unpacks to more than";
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
        // The index is looked up anew on every call because inserting at position 1 shifts the
        // manifest along.
        const auto manifestIndex = [&] {
            for (int i = 0; i < members.size(); ++i)
                if (members[i].name == QLatin1String("manifest.json"))
                    return i;
            return -1;
        };
        if (damage.startsWith(QLatin1String("name:"))) {
            const QString name = damage.mid(5);
            // Each added member holds a small shell script, and listInManifest lists it with a
            // matching digest.
            members.insert(1, Member{name, "#!/bin/sh\n"});
            listInManifest(members, name, "#!/bin/sh\n");
            writeArchive(bad, members);
        } else if (damage == QLatin1String("bigmanifest")) {
            // 1100 KiB of spaces keep the JSON readable but carry the manifest over 1 MiB (1024
            // KiB); its own listing is not touched.
            memberData(members, QStringLiteral("manifest.json")).append(QByteArray(1100 * 1024, ' '));
            writeArchive(bad, members);
        } else if (damage == QLatin1String("damaged")) {
            // Pages of the book overwritten, the manifest told the new digest: only the database check can tell.
            QByteArray& book = memberData(members, QStringLiteral("OSTREL.MDB"));
            // Bytes 8192 to 24575 (the third to sixth 4096-byte pages) are overwritten, which
            // needs the book to be larger than 32768 bytes.
            QVERIFY(book.size() > 8 * 4096);
            for (int i = 2 * 4096; i < 6 * 4096; ++i)
                book[i] = char(0x5a);
            listInManifest(members, QStringLiteral("OSTREL.MDB"), book);
            writeArchive(bad, members);
        } else if (damage == QLatin1String("huge")) {
            // The header claims 3584 MiB (3,758,096,384 bytes, within the 11 octal digits) but no
            // data follows, only 1024 zero bytes.
            writeAll(bad, tarHeader("OSTREL.MDB", qint64(3584) * 1024 * 1024) + QByteArray(1024, '\0'));
        } else if (damage == QLatin1String("truncate")) {
            const QByteArray all = readAll(good);
            // The first half of a good archive, cut in the middle of its compressed stream.
            writeAll(bad, all.left(all.size() / 2));
        } else if (damage == QLatin1String("garbage")) {
            writeAll(bad, QByteArray(4096, 'x'));
        } else {
            if (damage == QLatin1String("tamper")) {
                for (Member& m : members)
                    if (m.name == QLatin1String("Jotter.txt"))
                        m.data = "changed";
            } else if (damage == QLatin1String("extra")) {
                // A member not listed in the manifest at all.
                members << Member{QStringLiteral("hints.txt"), "x"};
            } else if (damage == QLatin1String("dotdot") || damage == QLatin1String("absolute")
                       || damage == QLatin1String("symlink")) {
                const QString name = damage == QLatin1String("dotdot") ? QStringLiteral("../evil.txt")
                    : damage == QLatin1String("absolute")              ? QStringLiteral("/tmp/evil.txt")
                                                                       : QStringLiteral("link.txt");
                // For the link, the target is a path outside the folder; the other two carry plain
                // text.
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
        // A refused archive leaves staged.folder empty, and error must hold the row's message.
        QVERIFY(!Backup::stageArchive(bad, &staged, &error));
        QVERIFY2(error.contains(message), qPrintable(error));
        QVERIFY(staged.folder.isEmpty());
        // Neither the absolute nor the parent-folder name may have been written anywhere.
        QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/evil.txt")));
        QVERIFY(!QFileInfo::exists(QDir(programFolder()).filePath(QStringLiteral("../evil.txt"))));
        QCOMPARE(currentFiles(), before);
        // No staging folder is left behind.
        QCOMPARE(QDir(programFolder()).entryList({QStringLiteral(".restore-*")}, QDir::Dirs | QDir::Hidden).size(), 0);
    }

    // A repacked archive lists its folders too: an entry "pictures/" is skipped, not refused.
    void folderEntriesAreSkipped()
    {
        const QString good = m_home->file(QStringLiteral("good.tar.gz"));
        QVERIFY(Backup::createBackup(good, nullptr));
        QList<Member> members = readArchive(good);
        // A folder entry of size 0 with no data, placed after the first member.
        members.insert(1, Member{QStringLiteral("pictures/"), {}, AE_IFDIR});
        const QString repacked = m_home->file(QStringLiteral("repacked.tar.gz"));
        writeArchive(repacked, members);
        TestHome fresh;
        Backup::Staged staged;
        QString error;
        QVERIFY2(Backup::stageArchive(repacked, &staged, &error), qPrintable(error));
        // The folder entry is not among the staged members, though pictures/jan.jpg still comes
        // back.
        QVERIFY(!staged.members.contains(QStringLiteral("pictures")));
        QVERIFY(Backup::restoreStaged(staged, nullptr, &error));
        QCOMPARE(readAll(programFile(QStringLiteral("pictures/jan.jpg"))), QByteArray("not really a jpeg"));
    }

    // Two restores begun in the same second each unpack into a folder of their own.
    void eachRunStagesInItsOwnFolder()
    {
        const QString archive = m_home->file(QStringLiteral("book.tar.gz"));
        QVERIFY(Backup::createBackup(archive, nullptr));
        Backup::Staged first;
        Backup::Staged second;
        QString error;
        QVERIFY2(Backup::stageArchive(archive, &first, &error), qPrintable(error));
        QVERIFY2(Backup::stageArchive(archive, &second, &error), qPrintable(error));
        // Both stages of one archive, made at once, get different folders; discarding the second
        // leaves the first whole.
        QVERIFY(first.folder != second.folder);
        Backup::discardStaging(second);
        QVERIFY(QFileInfo::exists(first.folder + QStringLiteral("/OSTREL.MDB")));
        QVERIFY(Backup::restoreStaged(first, nullptr, &error));
    }

    // A restored OL.ini may not point the program at other files: the databases are where the restore put
    // them. The backup just made stays the last one, though the archive's settings remember an older one.
    void restoredSettingsPointIntoTheFolder()
    {
        const QString archive = m_home->file(QStringLiteral("book.tar.gz"));
        // An old last backup is set before the backup, so the archive's settings hold an earlier
        // value.
        QVERIFY(writeSetting(QStringLiteral("LastBackup"), QStringLiteral("2020-01-01T00:00:00Z")));
        QList<Member> members;
        {
            QVERIFY(Backup::createBackup(archive, nullptr));
            members = readArchive(archive);
        }
        // The archive's settings name a file outside the folder for the book, and an old last backup.
        const QString ini = m_home->file(QStringLiteral("outside.ini"));
        writeAll(ini, memberData(members, QStringLiteral("OL.ini")));
        // The archive's own OL.ini is edited outside the folder to name the databases elsewhere,
        // then put back and listed with its new digest.
        QVERIFY(WriteSetting(ini, "Settings", "DataPath", "/etc/passwd"));
        QVERIFY(WriteSetting(ini, "Settings", "DataPDBPath", "/etc/hostname"));
        QVERIFY(WriteSetting(ini, "Settings", "LastBackup", "2020-01-01T00:00:00Z"));
        memberData(members, QStringLiteral("OL.ini")) = readAll(ini);
        listInManifest(members, QStringLiteral("OL.ini"), readAll(ini));
        writeArchive(archive, members);
        // A backup made after the one in the archive.
        const QDateTime later = QDateTime::currentDateTimeUtc().addSecs(-60);
        QVERIFY(writeSetting(QStringLiteral("LastBackup"), later.toString(Qt::ISODate)));

        Backup::Staged staged;
        QString error;
        QVERIFY2(Backup::stageArchive(archive, &staged, &error), qPrintable(error));
        QVERIFY2(Backup::restoreStaged(staged, nullptr, &error), qPrintable(error));
        QCOMPARE(readSetting(QStringLiteral("DataPath")), programFile(QStringLiteral("OSTREL.MDB")));
        QCOMPARE(readSetting(QStringLiteral("DataPDBPath")), programFile(QStringLiteral("OLP.MDB")));
        QCOMPARE(Backup::lastBackupTime().toSecsSinceEpoch(), later.toSecsSinceEpoch());
        QVERIFY(!Backup::backupDue());
    }

    // A stale journal or write-ahead log beside the book belongs to the book it replaces: it goes aside with it.
    void staleSideFilesGoAsideWithTheBook()
    {
        const QString archive = m_home->file(QStringLiteral("book.tar.gz"));
        QVERIFY(Backup::createBackup(archive, nullptr));
        // Stale side files of the current book, named with SQLite's -journal and -wal suffixes.
        writeAll(Ostrel::DataPath + QStringLiteral("-journal"), "stale journal");
        writeAll(Ostrel::DataPath + QStringLiteral("-wal"), "stale log");
        Backup::Staged staged;
        QString error;
        QVERIFY2(Backup::stageArchive(archive, &staged, &error), qPrintable(error));
        QStringList aside;
        QVERIFY2(Backup::restoreStaged(staged, &aside, &error), qPrintable(error));
        QVERIFY(!QFileInfo::exists(Ostrel::DataPath + QStringLiteral("-journal")));
        QVERIFY(!QFileInfo::exists(Ostrel::DataPath + QStringLiteral("-wal")));
        QString book;
        for (const QString& a : aside)
            if (QFileInfo(a).fileName().startsWith(QStringLiteral("OSTREL.MDB.")))
                book = a;
        QVERIFY(!book.isEmpty());
        // The side files sit beside the set-aside book under the same name plus their suffixes.
        QCOMPARE(readAll(book + QStringLiteral("-journal")), QByteArray("stale journal"));
        QCOMPARE(readAll(book + QStringLiteral("-wal")), QByteArray("stale log"));
        QVERIFY(dump(Ostrel::DataPath).join(QLatin1Char('\n')).contains(QStringLiteral("Anna")));
    }

    // A restore stopped after each of its steps, as a kill would stop it, then a start: the book, the passwords,
    // the settings and the jotter are all the archive's (finished) or all as before (undone, when a new file
    // was damaged meanwhile), the user is told which, and nothing of the restore is left.
    void stoppedAtEveryStep_data()
    {
        QTest::addColumn<QString>("damage"); // what happens to the first new file not yet in place
        QTest::newRow("finished") << "";
        QTest::newRow("undone when a new file is damaged") << "half written";
        QTest::newRow("undone when a new file is gone") << "gone";
    }
    void stoppedAtEveryStep()
    {
        QFETCH(QString, damage);
        // With no damage every stopped run must be finished; with damage the first new file is
        // spoiled and the run must be undone.
        const bool damageStaged = !damage.isEmpty();
        int finishedRuns = 0;
        // Each run stops the restore at step stopAt in a new home; the first run in which the
        // restore completes ends the loop.
        for (int stopAt = 0; stopAt < 100; ++stopAt) {
            TestHome home;
            makeBook();
            const QString archive = home.file(QStringLiteral("book.tar.gz"));
            QVERIFY(Backup::createBackup(archive, nullptr));
            const QStringList newRows = dump(Ostrel::DataPath);
            const QByteArray newJotter = readAll(programFile(QStringLiteral("Jotter.txt")));
            // Changes after the backup: a row, the jotter, and DateDisplay, which the archive's
            // settings lack and so read empty once finished.
            addAddress(QStringLiteral("Added after the backup"));
            writeAll(programFile(QStringLiteral("Jotter.txt")), "written after the backup");
            QVERIFY(writeSetting(QStringLiteral("DateDisplay"), QStringLiteral("yyyy-mm-dd")));
            const QStringList oldRows = dump(Ostrel::DataPath);
            const QStringList oldPasswords = dump(Ostrel::DataPDBPath);
            const QByteArray oldJotter = readAll(programFile(QStringLiteral("Jotter.txt")));

            Backup::Staged staged;
            QString error;
            QVERIFY2(Backup::stageArchive(archive, &staged, &error), qPrintable(error));
            // The hook stops the restore when its step equals stopAt; it is cleared before
            // anything else runs.
            Backup::setRestoreStepHook([stopAt](int step) { return step == stopAt; });
            const bool completed = Backup::restoreStaged(staged, nullptr, &error);
            Backup::setRestoreStepHook(nullptr);
            if (completed) {
                QVERIFY(!QFileInfo::exists(Backup::restoreJournalPath()));
                // A restore completes only once stopAt has passed all its steps, so reaching here
                // with stopAt over 10 shows it took more than ten.
                QVERIFY2(stopAt > 10, "a restore has a step for each rename");
                break;
            }
            QVERIFY(QFileInfo::exists(Backup::restoreJournalPath()));
            bool damaged = false;
            // The first member still found in the staging folder is the first new file not yet
            // moved into place.
            if (damageStaged) {
                for (const QString& m : staged.members) {
                    const QString file = QDir(staged.folder).filePath(m);
                    if (QFileInfo::exists(file)) {
                        if (damage == QLatin1String("gone"))
                            QVERIFY(QFile::remove(file));
                        else
                            writeAll(file, damage.toUtf8());
                        damaged = true;
                        break;
                    }
                }
            }

            // The prompt records what the recovery asks; exactly one message is expected, telling
            // whether the restore was finished or undone.
            ScriptedPrompt prompt;
            const Backup::Recovery recovery = Backup::finishInterruptedRestore();
            QCOMPARE(prompt.questions().size(), 1);
            const bool forward = !damaged;
            QCOMPARE(recovery, forward ? Backup::Recovery::Finished : Backup::Recovery::RolledBack);
            QVERIFY(prompt.questions().first().text.contains(forward ? QStringLiteral("finished")
                                                                     : QStringLiteral("undone")));
            const QString context = QStringLiteral("stopped after step %1").arg(stopAt);
            QVERIFY2(dump(Ostrel::DataPath) == (forward ? newRows : oldRows), qPrintable(context));
            QVERIFY2(readAll(programFile(QStringLiteral("Jotter.txt"))) == (forward ? newJotter : oldJotter),
                     qPrintable(context));
            QCOMPARE(readSetting(QStringLiteral("DateDisplay")), forward ? QString() : QStringLiteral("yyyy-mm-dd"));
            // The password book is compared by its count of rows only.
            QCOMPARE(dump(Ostrel::DataPDBPath).size(), oldPasswords.size());
            QVERIFY(!QFileInfo::exists(Backup::restoreJournalPath()));
            QCOMPARE(entries(programFolder(), QStringLiteral(".restore-*")), QStringList());
            // Undone, nothing is left set aside either: the folder is as it was.
            if (!forward)
                QCOMPARE(entries(programFolder(), QStringLiteral("*.before-restore-*")), QStringList());
            if (forward)
                ++finishedRuns;
        }
        // Without damage more than ten runs must have been finished forward.
        QVERIFY(damageStaged || finishedRuns > 10);
    }

    // The command line takes the folder's lock: not while a window has the folder open, and a lock from
    // another computer is asked about (nobody answers the command line, so it stops and says why).
    void commandLineTakesTheLock_data()
    {
        QTest::addColumn<QString>("lock");
        QTest::addColumn<QString>("message");
        QTest::newRow("a window is open") << "live" << "close it first";
        QTest::newRow("lock of another computer") << "foreign" << "another-computer";
    }
    void commandLineTakesTheLock()
    {
        QFETCH(QString, lock);
        QFETCH(QString, message);
        const QString archive = m_home->file(QStringLiteral("book.tar.gz"));
        QVERIFY(Backup::createBackup(archive, nullptr));
        std::unique_ptr<QLockFile> held;
        if (lock == QLatin1String("live")) {
            held = std::make_unique<QLockFile>(programFile(QStringLiteral("ostrel.lock")));
            QVERIFY(held->tryLock(0));
        } else {
            // The lock file holds a process id, a program name and a host name, in the order
            // QLockFile writes them.
            writeAll(programFile(QStringLiteral("ostrel.lock")), "4242\nostrel\nanother-computer\n");
        }
        const QMap<QString, QByteArray> before = currentFiles();
        // Both commands must exit with 1 and say why; the backup's archive must not be created.
        for (const QString& command : {QStringLiteral("--restore"), QStringLiteral("--backup")}) {
            QProcess p;
            p.start(QStringLiteral(OSTREL_EXE), {QStringLiteral("--home"), m_home->path(), command,
                                                 command == QLatin1String("--backup") ? m_home->file("again.tar.gz") : archive});
            QVERIFY(p.waitForFinished(60000));
            const QString err = QString::fromLocal8Bit(p.readAllStandardError());
            QCOMPARE(p.exitCode(), 1);
            QVERIFY2(err.contains(message), qPrintable(err));
        }
        QCOMPARE(currentFiles(), before);
        QVERIFY(!QFileInfo::exists(m_home->file("again.tar.gz")));
    }

    // The book on a disk of its own that is full: the restore says so, changes nothing, and the next start
    // finds the book as it was. (A small memory disk in a mount namespace of its own; needs root.)
    void fullDiskIsSaidSoAndChangesNothing()
    {
        // Mounting a small memory disk needs root and the unshare tool; otherwise the test is
        // skipped.
        if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
            QSKIP("needs root and unshare for a small disk of its own");
        const QString archive = m_home->file(QStringLiteral("book.tar.gz"));
        QVERIFY(Backup::createBackup(archive, nullptr));
        const QString disk = m_home->file(QStringLiteral("disk"));
        QVERIFY(QDir().mkpath(disk));
        const QString book = disk + QStringLiteral("/OSTREL.MDB");
        QVERIFY(writeSetting(QStringLiteral("DataPath"), book));
        // The disk is the book's size in KiB plus 256 KiB; the copied book's digest is taken, the
        // rest is filled with zeros, and the restore and a backup run on it, each followed by a
        // listing and the exit code.
        const QString script = QStringLiteral(
            "set -e; mount -t tmpfs -o size=%1 tmpfs '%2'; cp '%3' '%4'; sum=$(sha256sum < '%4');"
            
            "dd if=/dev/zero of='%2/filler' bs=4k count=$(stat -f -c %a '%2') 2>/dev/null || true;"
            "set +e; '%5' --home '%6' --restore '%7'; echo \"exit=$?\";"
            "[ \"$(sha256sum < '%4')\" = \"$sum\" ] && echo book=same; ls -A '%2';"
            "'%5' --home '%6' --backup '%2/again.tar.gz'; echo \"backup-exit=$?\"; ls -A '%2'")
                                   .arg(QStringLiteral("%1k").arg(QFileInfo(Ostrel::DataPath).size() / 1024 + 256), disk,
                                        Ostrel::DataPath, book, QStringLiteral(OSTREL_EXE), m_home->path(), archive);
        QProcess p;
        // unshare -m runs the script in a mount namespace of its own, so the memory disk is seen
        // only by it.
        p.start(QStringLiteral("unshare"), {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"), script});
        QVERIFY(p.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        // When mount fails before any output, the host has no mount namespace for the test.
        if (out.isEmpty() && err.contains(QStringLiteral("mount")))
            QSKIP("no mount namespace here");
        QVERIFY2(out.contains(QStringLiteral("exit=1")), qPrintable(out + err));
        QVERIFY2(err.contains(QStringLiteral("The disk is full")), qPrintable(err));
        QVERIFY2(!err.contains(QStringLiteral("Unknown error")), qPrintable(err));
        QVERIFY2(out.contains(QStringLiteral("book=same")), qPrintable(out));
        // A backup onto that disk says the same, and leaves no part of the archive there.
        QVERIFY2(out.contains(QStringLiteral("backup-exit=1")), qPrintable(out + err));
        // Both the restore and the backup must report the full disk, each once.
        QVERIFY2(err.count(QStringLiteral("The disk is full")) == 2, qPrintable(err));
        QVERIFY2(!out.contains(QStringLiteral("again.tar.gz")), qPrintable(out));
        // Nothing of the restore is left on that disk or in the program folder.
        QVERIFY2(!out.contains(QStringLiteral(".restore-")), qPrintable(out));
        QCOMPARE(entries(programFolder(), QStringLiteral(".restore*")), QStringList());
    }

    // The command line killed at a step of its restore (the environment variable ends it there), then the
    // program started as usual: it finishes the restore, says so, and starts on the archive's book.
    void programFinishesARestoreKilledPartWay_data()
    {
        QTest::addColumn<int>("step");
        QTest::newRow("journal written") << 0;
        QTest::newRow("some files in place") << 4;
        QTest::newRow("book set aside, not yet replaced") << 7;
    }
    void programFinishesARestoreKilledPartWay()
    {
        QFETCH(int, step);
        const QString archive = m_home->file(QStringLiteral("book.tar.gz"));
        QVERIFY(Backup::createBackup(archive, nullptr));
        const QStringList archived = dump(Ostrel::DataPath);
        addAddress(QStringLiteral("Added after the backup"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The test's own OSTREL_HOME is dropped, so the child gets the folder only through --home,
        // and it runs offscreen and unattended.
        env.remove(QStringLiteral("OSTREL_HOME"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("OSTREL_UNATTENDED"), QStringLiteral("1"));
        QProcess restore;
        env.insert(QStringLiteral("OSTREL_RESTORE_STOP_AFTER"), QString::number(step));
        restore.setProcessEnvironment(env);
        restore.start(QStringLiteral(OSTREL_EXE), {QStringLiteral("--home"), m_home->path(), QStringLiteral("--restore"), archive});
        QVERIFY(restore.waitForFinished(60000));
        // The run stopped by OSTREL_RESTORE_STOP_AFTER ends with exit code 9 and leaves its
        // journal behind.
        QCOMPARE(restore.exitCode(), 9);
        QVERIFY(QFileInfo::exists(Backup::restoreJournalPath()));

        QProcess start;
        env.remove(QStringLiteral("OSTREL_RESTORE_STOP_AFTER"));
        // The next start runs the usual program, finishes the restore, and quits once it is idle.
        env.insert(QStringLiteral("OSTREL_QUIT_WHEN_IDLE"), QStringLiteral("1"));
        start.setProcessEnvironment(env);
        start.start(QStringLiteral(OSTREL_EXE), {QStringLiteral("--home"), m_home->path()});
        QVERIFY(start.waitForFinished(60000));
        const QString said = QString::fromLocal8Bit(start.readAllStandardError());
        QCOMPARE(start.exitCode(), 0);
        QVERIFY2(said.contains(QStringLiteral("It has now been finished")), qPrintable(said));
        QCOMPARE(dump(Ostrel::DataPath), archived);
        QVERIFY(!QFileInfo::exists(Backup::restoreJournalPath()));
        QCOMPARE(entries(programFolder(), QStringLiteral(".restore-*")), QStringList());
    }

    // A restore killed before its journal was written leaves staging folders, beside a book kept in another
    // folder too: the next start removes them (and only them).
    void stagingLeftBesideTheBookIsRemoved()
    {
        const QString elsewhere = m_home->file(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(elsewhere + QStringLiteral("/.restore-Ab12Cd")));
        QVERIFY(QDir().mkpath(m_home->file(QStringLiteral(".restore-Xy34Zw"))));
        writeAll(elsewhere + QStringLiteral("/.restore-Ab12Cd/OSTREL.MDB"), "half a book");
        // A file named like staging, but no staging folder, which must stay.
        writeAll(elsewhere + QStringLiteral("/.restore-notes.txt"), "mine");
        QVERIFY(QFile::rename(Ostrel::DataPath, elsewhere + QStringLiteral("/OSTREL.MDB")));
        QVERIFY(writeSetting(QStringLiteral("DataPath"), elsewhere + QStringLiteral("/OSTREL.MDB")));
        ScriptedPrompt prompt;
        QCOMPARE(Backup::finishInterruptedRestore(), Backup::Recovery::None);
        QVERIFY(prompt.questions().isEmpty());
        // Only the staging folders are removed; the user's .restore-notes.txt is left and nothing
        // is asked.
        QCOMPARE(entries(elsewhere, QStringLiteral(".*")), QStringList{QStringLiteral(".restore-notes.txt")});
        QCOMPARE(entries(programFolder(), QStringLiteral(".restore-*")), QStringList());
    }

    void commandLine()
    {
        const QString archive = m_home->file(QStringLiteral("cli.tar.gz"));
        // A run that crashes or is killed counts as -1, so it can never match an expected exit
        // code.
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
        // --backup without an archive path ends with 2, unlike the 1 of a refused archive.
        QCOMPARE(run({QStringLiteral("--home"), other.path(), QStringLiteral("--backup")}), 2);
    }

    void reminders_data()
    {
        QTest::addColumn<QString>("days");
        // An age of -1 writes an empty LastBackup, which counts as never backed up.
        QTest::addColumn<int>("ageDays"); // -1: never backed up
        QTest::addColumn<bool>("due");
        QTest::newRow("never backed up") << "7" << -1 << true;
        QTest::newRow("recent") << "7" << 3 << false;
        QTest::newRow("old") << "7" << 8 << true;
        QTest::newRow("never remind") << "0" << 100 << false;
        // An unreadable setting counts as 7 days, so a backup 8 days old is due; 0 days never
        // reminds.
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
