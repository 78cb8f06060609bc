// SPDX-License-Identifier: GPL-3.0-or-later
// An encrypted book and everything derived from it: the backup archive sealed as a whole and restored only with its
// passphrase, the notes sealed with the book, the upgrade made in memory, and the real program run on the book
// (encrypt, back up, restore, import, print, killed part-way) without a record's text reaching any file.
#include "Backup.h"
#include "BookEncryption.h"
#include "BookPassphrase.h"
#include "BookSecurity.h"
#include "Database.h"
#include "DbHelpers.h"
#include "Files.h"
#include "NoteFile.h"
#include "ProgramFolder.h"
#include "Prompt.h"
#include "Schema.h"
#include "SealedBook.h"
#include "Settings.h"
#include "Startup.h"
#include "TestSupport.h"
#include "Upgrade.h"

#include <QDirIterator>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The passphrase the book is sealed with in most tests; restores and program runs below must use
// it to succeed.
const QString Pass = QStringLiteral("blue heron 7");
// Planted in every table and both notes; any file found holding these bytes means record text
// reached the disk in the clear. markedRows finds rows by its prefix.
const QByteArray Marker = "MARKER-NHS-943-476-5919";

// An answering prompt: passphrases in turn (none left: cancelled), and what was told.
class PassPrompt : public Prompt {
public:
    // Answers handed out front-first by askPassword, one consumed per call.
    QStringList passes;
    // Every message passed to ask, kept so a test can check what the user was told, such as a
    // passphrase being wrong.
    QStringList told;
    // Counts every askPassword call, including the last one that finds the list empty and cancels.
    int asked = 0;
    bool tickRemember = false;
    bool rememberOffered = false;
    // Records the text and answers with whatever promptSafeAnswer picks for these buttons, so no
    // question waits on a user.
    PromptAnswer ask(const QString& text, const QString&, PromptButtons buttons, PromptIcon) override
    {
        told << text;
        return promptSafeAnswer(buttons);
    }
    std::optional<PasswordAnswer> askPassword(const QString&, const QString&, bool offerRemember) override
    {
        ++asked;
        // Kept from the last call so a test can check the remember box was offered.
        rememberOffered = offerRemember;
        if (passes.isEmpty())
            return std::nullopt;
        // Remember is reported ticked only when the caller offered it and the test set
        // tickRemember.
        return PasswordAnswer { passes.takeFirst(), offerRemember && tickRemember };
    }
};

// Puts a row holding the marker into every table of the database at `path`: its first text column gets it.
void markEveryTable(const QString& path)
{
    DbConnection c(path);
    QSqlQuery tables(c.db());
    // Only the user's tables are listed; SQLite's own sqlite_ tables are skipped.
    QVERIFY(tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'")));
    QStringList names;
    while (tables.next())
        names << tables.value(0).toString();
    // The listing statement is finished before new queries run on the same connection.
    tables.finish();
    // An empty database would let every later "no file holds the marker" check pass without
    // testing anything.
    QVERIFY(!names.isEmpty());
    for (const QString& table : names) {
        QSqlQuery info(c.db());
        // In table_info rows, column 1 is the column name and column 2 its declared type.
        QVERIFY(info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoteName(table))));
        QStringList columns;
        while (info.next()) {
            // Types are matched by substring, so TEXT, VARCHAR(50) and CHAR(10) all count as text
            // columns.
            const QString type = info.value(2).toString().toUpper();
            if (type.contains(QLatin1String("TEXT")) || type.contains(QLatin1String("CHAR")))
                columns << info.value(1).toString();
        }
        info.finish();
        // The first text column that takes the marker (some are shorter than it).
        bool marked = columns.isEmpty();
        for (const QString& column : std::as_const(columns)) {
            QSqlQuery insert(c.db());
            insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(quoteName(table), quoteName(column)));
            insert.addBindValue(QString::fromLatin1(Marker));
            // An insert that fails for one column moves on to the next text column; the loop stops
            // at the first that succeeds.
            if ((marked = insert.exec()))
                break;
        }
        // The failing table's name is the message.
        QVERIFY2(marked, qPrintable(table));
    }
}

// Counts Address rows whose NAME starts with the marker, or gives -1 when the query cannot run or
// returns no row.
int markedRows(const QString& path)
{
    DbConnection c(path);
    QSqlQuery q(c.db());
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM Address WHERE NAME LIKE 'MARKER%'")) && q.next()
        ? q.value(0).toInt()
        : -1;
}

// A book of the current version with the marker in every table of both databases and in both notes.
void makeMarkedBook()
{
    // Both databases are made fresh at the program's paths, then every table gets a marked row.
    QVERIFY(createRecordsDatabase(Ostrel::DataPath));
    QVERIFY(createPasswordsDatabase(Ostrel::DataPDBPath));
    markEveryTable(Ostrel::DataPath);
    markEveryTable(Ostrel::DataPDBPath);
    // The two notes are written in plain form as HTML holding the marker, so turning encryption on
    // has plain companions to seal.
    for (const QString& note : { QStringLiteral("Jotter.txt"), QStringLiteral("info2.txt") }) {
        QFile f(programFile(note));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<p>" + Marker + "</p>");
    }
}

// The files under `folder` that hold `text`.
QStringList filesHolding(const QString& folder, const QByteArray& text)
{
    QStringList out;
    // Hidden and system files in every subfolder are searched too, so stray temporary or lock
    // files are caught.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // A raw byte search: the marker is found only where it is stored in the clear.
        if (bytesOf(path).contains(text))
            out << QDir(folder).relativeFilePath(path);
    }
    // Sorted so comparisons with expected lists do not depend on directory order.
    out.sort();
    return out;
}

struct Run {
    // Stays -1, with killed false, when the program did not finish within the wait.
    int exitCode = -1;
    bool killed = false;
    QByteArray output;
};

// Runs the real program with the passphrase on standard input, its runtime folder in `runtime`.
Run runProgram(const QStringList& arguments, const QByteArray& passphrase, const QString& runtime,
               const QMap<QString, QString>& extraEnv = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The runner's own OSTREL_HOME is not passed on, so the child's folder comes from its --home
    // argument.
    env.remove(QStringLiteral("OSTREL_HOME"));
    // The child's runtime files go under the given temporary folder, which the tests then search
    // for the marker.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // The offscreen platform lets the program run with no display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (auto it = extraEnv.cbegin(); it != extraEnv.cend(); ++it)
        env.insert(it.key(), it.value());
    p.setProcessEnvironment(env);
    // Standard error is merged into output, which the tests use as their failure message.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(OSTREL_EXE), arguments);
    // The passphrase and a newline go to standard input, which the tests name with --passphrase-fd
    // 0; closing the channel gives end of file after it.
    p.write(passphrase + "\n");
    p.closeWriteChannel();
    Run r;
    // Waits up to 180000 ms; if the program has not finished, the default Run is returned.
    if (!p.waitForFinished(180000))
        return r;
    // CrashExit covers death by a signal, which the stop-point tests expect.
    r.killed = p.exitStatus() == QProcess::CrashExit;
    r.exitCode = p.exitCode();
    r.output = p.readAll();
    return r;
}

} // namespace

class TestEncryptedBook : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHome> m_home;
    // Installed as the prompt in init and reset for every test, so queued answers and counts never
    // carry over.
    PassPrompt m_prompt;

private slots:
    void init();
    void cleanup();
    void turningOnSealsEveryCompanion();
    void backupIsSealedAndRestoresWithItsPassphrase();
    void restoreRefused_data();
    void restoreRefused();
    void notesFollowTheBook();
    void upgradeRunsInMemory();
    void programNeverWritesTheRecords();
    void killedWhileTurningOn_data();
    void killedWhileTurningOn();
    void killedWhileSaving();
    void rememberedPassphrase();
};

void TestEncryptedBook::init()
{
    // Each test gets a new TestHome, and the marked plain book is rebuilt in it.
    m_home = std::make_unique<TestHome>();
    m_prompt = PassPrompt();
    Prompt::install(&m_prompt);
    makeMarkedBook();
}

void TestEncryptedBook::cleanup()
{
    // Open books are closed before their home folder is removed.
    SealedBook::closeAll();
    // The offered passphrase is reset to empty so none carries into the next test.
    offerPassphrase(QString());
    Prompt::install(nullptr);
    m_home.reset();
}

void TestEncryptedBook::turningOnSealsEveryCompanion()
{
    QString error;
    QVERIFY2(BookSecurity::turnOn(Ostrel::DataPath, Pass, &error, KeyCost::lowest()), qPrintable(error));
    // Turning on the records book alone must seal both databases and both notes.
    for (const QString& name : { QStringLiteral("OSTREL.MDB"), QStringLiteral("OLP.MDB"), QStringLiteral("Jotter.txt"),
                                 QStringLiteral("info2.txt") })
        QVERIFY2(isSealedFile(programFile(name)), qPrintable(name));
    QCOMPARE(filesHolding(m_home->path(), Marker), QStringList());
    // Both databases are open in memory for the run, the passwords under the book's key.
    QVERIFY(SealedBook::forPath(Ostrel::DataPDBPath));
    // The records stay readable after sealing: the one row markEveryTable planted.
    QCOMPARE(markedRows(Ostrel::DataPath), 1);

    QVERIFY2(BookSecurity::changePassphrase(Ostrel::DataPath, Pass, QStringLiteral("other"), &error, KeyCost::lowest()),
             qPrintable(error));
    // After the change the note carries the book's new salt, so it was sealed again under the new
    // passphrase rather than left under the old one.
    QCOMPARE(sealedSaltOf(programFile(QStringLiteral("Jotter.txt"))), sealedSaltOf(Ostrel::DataPath));
    // Turning off needs the current passphrase, "other", and leaves every file plain: the
    // passwords database unsealed and the note's marker readable again.
    QVERIFY2(BookSecurity::turnOff(Ostrel::DataPath, QStringLiteral("other"), &error), qPrintable(error));
    QVERIFY(!isSealedFile(Ostrel::DataPDBPath));
    QVERIFY(bytesOf(programFile(QStringLiteral("info2.txt"))).contains(Marker));
    QCOMPARE(markedRows(Ostrel::DataPath), 1);
}

void TestEncryptedBook::backupIsSealedAndRestoresWithItsPassphrase()
{
    QString error;
    QVERIFY(BookSecurity::turnOn(Ostrel::DataPath, Pass, &error, KeyCost::lowest()));
    const QString archive = m_home->file(QStringLiteral("book.tar.gz"));
    QVERIFY2(Backup::createBackup(archive, &error), qPrintable(error));
    // The archive as a whole is sealed, not only the files inside it.
    QVERIFY(isSealedFile(archive));
    // Its own salt: not the book's key.
    QVERIFY(sealedSaltOf(archive) != sealedSaltOf(Ostrel::DataPath));
    QCOMPARE(filesHolding(m_home->path(), Marker), QStringList());
    // Owner read and write only.
    QCOMPARE(fileMode(archive), 0600);
    // Kept to check at the end that restoring left the archive byte-for-byte unchanged.
    const QByteArray archiveBytes = bytesOf(archive);

    // Into a fresh folder: one wrong try, then the right one.
    SealedBook::closeAll();
    // Made while m_home still exists; staging and restoring are then checked against this folder.
    TestHome fresh;
    QFile::copy(archive, fresh.file(QStringLiteral("book.tar.gz")));
    // The first answer is wrong and the second right, so two askPassword calls are expected.
    m_prompt.passes = QStringList { QStringLiteral("wrong"), Pass };
    Backup::Staged staged;
    QVERIFY2(Backup::stageArchive(fresh.file(QStringLiteral("book.tar.gz")), &staged, &error), qPrintable(error));
    QCOMPARE(m_prompt.asked, 2);
    // After the bad try the user must be told, in a message mentioning "wrong".
    QVERIFY(m_prompt.told.join(QLatin1Char('|')).contains(QStringLiteral("wrong")));
    QCOMPARE(filesHolding(fresh.path(), Marker), QStringList()); // staged sealed, checked in memory
    QVERIFY(Backup::describe(staged).contains(QStringLiteral("encrypted")));
    // Receives whatever restoreStaged sets aside; not checked here.
    QStringList aside;
    QVERIFY2(Backup::restoreStaged(staged, &aside, &error), qPrintable(error));
    QVERIFY(isSealedFile(Ostrel::DataPath));
    QVERIFY(isSealedFile(programFile(QStringLiteral("Jotter.txt"))));
    // The restored book opens with the archive's passphrase without a second question.
    m_prompt.passes.clear();
    // No answers are queued, so a further question would cancel and raise asked to 3.
    QVERIFY(CheckDatabases());
    QCOMPARE(m_prompt.asked, 2);
    QCOMPARE(markedRows(Ostrel::DataPath), 1);
    QTextDocument note;
    // NoteFile decrypts the restored note, so its plain text shows the marker while the file on
    // disk stays sealed.
    QVERIFY(NoteFile(programFile(QStringLiteral("Jotter.txt"))).load(note));
    QVERIFY(note.toPlainText().contains(QString::fromLatin1(Marker)));
    QCOMPARE(filesHolding(fresh.path(), Marker), QStringList());
    // Restoring must not have changed the original archive.
    QCOMPARE(bytesOf(archive), archiveBytes);
}

void TestEncryptedBook::restoreRefused_data()
{
    QTest::addColumn<QStringList>("passes");
    // Three wrong answers use up the tries; an empty list cancels at the first question.
    QTest::newRow("wrong three times") << QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") };
    QTest::newRow("cancelled") << QStringList();
}

void TestEncryptedBook::restoreRefused()
{
    QFETCH(QStringList, passes);
    QString error;
    QVERIFY(BookSecurity::turnOn(Ostrel::DataPath, Pass, &error, KeyCost::lowest()));
    const QString archive = m_home->file(QStringLiteral("book.tar.gz"));
    QVERIFY2(Backup::createBackup(archive, &error), qPrintable(error));
    // From here the book's passphrase, "later", differs from the archive's, Pass, which none of
    // the answers match.
    QVERIFY(BookSecurity::changePassphrase(Ostrel::DataPath, Pass, QStringLiteral("later"), &error, KeyCost::lowest()));
    SealedBook::closeAll();
    // A snapshot of every file's bytes before the refused staging.
    QMap<QString, QByteArray> before;
    for (const QString& name : QDir(m_home->path()).entryList(QDir::Files | QDir::Hidden))
        before.insert(name, bytesOf(m_home->file(name)));
    m_prompt.passes = passes;
    Backup::Staged staged;
    QVERIFY(!Backup::stageArchive(archive, &staged, &error));
    QVERIFY2(error.contains(QStringLiteral("passphrase")), qPrintable(error));
    QMap<QString, QByteArray> after;
    for (const QString& name : QDir(m_home->path()).entryList(QDir::Files | QDir::Hidden))
        after.insert(name, bytesOf(m_home->file(name)));
    // Comparing the maps also shows no file was added or removed.
    QCOMPARE(after, before);
    // No .restore-* staging folder may be left behind either.
    QCOMPARE(QDir(m_home->path()).entryList({ QStringLiteral(".restore-*") }, QDir::Dirs | QDir::Hidden), QStringList());
}

void TestEncryptedBook::notesFollowTheBook()
{
    QString error;
    QVERIFY(BookSecurity::turnOn(Ostrel::DataPath, Pass, &error, KeyCost::lowest()));
    const QString path = programFile(QStringLiteral("info2.txt"));
    NoteFile file(path);
    QTextDocument doc;
    QVERIFY(file.load(doc));
    QVERIFY(doc.toPlainText().contains(QString::fromLatin1(Marker)));
    // The edited text still holds the marker, so the save below must hide it.
    doc.setPlainText(QStringLiteral("edited ") + QString::fromLatin1(Marker));
    QVERIFY(file.save(doc, &error));
    QVERIFY(isSealedFile(path));
    // The saved note is sealed with the book's salt.
    QCOMPARE(sealedSaltOf(path), sealedSaltOf(Ostrel::DataPath));
    QVERIFY(!bytesOf(path).contains(Marker));
    // A new note made while the book is encrypted is sealed from its first byte.
    const QString jotter = programFile(QStringLiteral("Jotter.txt"));
    QVERIFY(QFile::remove(jotter));
    QTextDocument empty;
    // Loading a note that does not exist succeeds and creates it already sealed.
    QVERIFY(NoteFile(jotter).load(empty));
    QVERIFY(isSealedFile(jotter));

    // Without the open book a sealed note is not read, and an unread note is never written over.
    const QByteArray sealed = bytesOf(path);
    // With every book closed there is no key to read the note with.
    SealedBook::closeAll();
    NoteFile closed(path);
    QTextDocument unread;
    QVERIFY(!closed.load(unread));
    // Save still reports success; the comparison below shows the file untouched.
    QVERIFY(closed.save(unread));
    QCOMPARE(bytesOf(path), sealed);
}

void TestEncryptedBook::upgradeRunsInMemory()
{
    // A book of the previous version: its Address table lacks a column the current one has.
    {
        DbConnection c(Ostrel::DataPath);
        QSqlQuery q(c.db());
        // The table is rebuilt with only ID and NAME; CREATE TABLE AS copies the rows, so the
        // marked row survives.
        QVERIFY(q.exec(QStringLiteral("ALTER TABLE Address RENAME TO Address_old")));
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE Address AS SELECT ID, NAME FROM Address_old")));
        QVERIFY(q.exec(QStringLiteral("DROP TABLE Address_old")));
    }
    // One version below current, so the check below has to upgrade.
    QVERIFY(SetDatabaseVersion(Ostrel::DataPath, Ostrel::CurrentSchemaVersion - 1));
    QString error;
    // Seals the book and its companions directly, without leaving any book open.
    QVERIFY(encryptBookFiles(Ostrel::DataPath, BookSecurity::companionsOf(Ostrel::DataPath), Pass, &error,
                             KeyCost::lowest()));
    // The sealed old-version bytes, expected later as the upgrade's backup.
    const QByteArray old = bytesOf(Ostrel::DataPath);
    QVERIFY(SealedBook::open(Ostrel::DataPath, Pass));
    // Run against the open book, so the upgrade works on its in-memory copy.
    QVERIFY(CheckDatabaseFile(Ostrel::DataPath, Ostrel::CurrentSchemaVersion, DatabaseKind::Records));
    QCOMPARE(DatabaseVersion(Ostrel::DataPath), Ostrel::CurrentSchemaVersion);
    QCOMPARE(markedRows(Ostrel::DataPath), 1);
    // Written back sealed; the backup is the old sealed file as it was; nothing plain was left anywhere.
    SealedBook::closeAll();
    QVERIFY(isSealedFile(Ostrel::DataPath));
    // The backup holds the sealed pre-upgrade file unchanged.
    QCOMPARE(bytesOf(backupPathFor(Ostrel::DataPath)), old);
    QCOMPARE(filesHolding(m_home->path(), Marker), QStringList());
    // Reopened from disk to confirm the upgrade was written back.
    QVERIFY(SealedBook::open(Ostrel::DataPath, Pass));
    QCOMPARE(DatabaseVersion(Ostrel::DataPath), Ostrel::CurrentSchemaVersion);
    DbConnection c(Ostrel::DataPath);
    // More than the two columns the old table kept.
    QVERIFY(c.db().record(QStringLiteral("Address")).count() > 2);
}

void TestEncryptedBook::programNeverWritesTheRecords()
{
    QTemporaryDir runtime;
    QTemporaryDir outside; // where the user's own plain files go (the PDF, the cards imported)
    const QString home = m_home->path();
    QVERIFY(writeSetting(QStringLiteral("ShowSplashScreen"), QStringLiteral("False")));
    // Checks the home and runtime folders only; outside receives the user's plain exports on
    // purpose. The argument just labels the step.
    const auto clean = [&](const char* after) {
        QCOMPARE(filesHolding(home, Marker), QStringList());
        QCOMPARE(filesHolding(runtime.path(), Marker), QStringList());
        Q_UNUSED(after);
    };
    // Turns encryption on, the passphrase read from standard input.
    Run r = runProgram({ QStringLiteral("--home"), home, QStringLiteral("--encrypt"), QStringLiteral("--passphrase-fd"),
                         QStringLiteral("0") },
                       Pass.toUtf8(), runtime.path());
    QCOMPARE(r.exitCode, 0);
    clean("encrypt");

    // Import: the cards' names go into the encrypted book.
    const QString cards = outside.filePath(QStringLiteral("cards.vcf"));
    {
        QFile f(cards);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A vCard whose N and FN carry the marker plus "-CARD", so imported rows are told apart
        // from the planted ones.
        f.write("BEGIN:VCARD\r\nVERSION:3.0\r\nN:" + Marker + "-CARD;Ann\r\nFN:Ann " + Marker
                + "-CARD\r\nEND:VCARD\r\n");
    }
    r = runProgram({ QStringLiteral("--home"), home, QStringLiteral("--import"), cards, QStringLiteral("--passphrase-fd"),
                     QStringLiteral("0") },
                   Pass.toUtf8(), runtime.path());
    QVERIFY2(r.exitCode == 0, r.output.constData());
    clean("import");

    const QString archive = m_home->file(QStringLiteral("backup.tar.gz"));
    r = runProgram({ QStringLiteral("--home"), home, QStringLiteral("--backup"), archive,
                     QStringLiteral("--passphrase-fd"), QStringLiteral("0") },
                   Pass.toUtf8(), runtime.path());
    QVERIFY2(r.exitCode == 0, r.output.constData());
    // An archive written by the program itself is sealed too.
    QVERIFY(isSealedFile(archive));
    clean("backup");

    const QString pdf = outside.filePath(QStringLiteral("book.pdf"));
    r = runProgram({ QStringLiteral("--home"), home, QStringLiteral("--book"), pdf, QStringLiteral("--passphrase-fd"),
                     QStringLiteral("0") },
                   Pass.toUtf8(), runtime.path());
    QVERIFY2(r.exitCode == 0, r.output.constData());
    // The PDF lands outside, which is not searched; it only has to be non-empty.
    QVERIFY(QFileInfo(pdf).size() > 0);
    clean("print");

    // A wrong passphrase: non-zero, nothing changed.
    const QByteArray book = bytesOf(Ostrel::DataPath);
    r = runProgram({ QStringLiteral("--home"), home, QStringLiteral("--restore"), archive,
                     QStringLiteral("--passphrase-fd"), QStringLiteral("0") },
                   "not it", runtime.path());
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(bytesOf(Ostrel::DataPath), book);
    r = runProgram({ QStringLiteral("--home"), home, QStringLiteral("--restore"), archive,
                     QStringLiteral("--passphrase-fd"), QStringLiteral("0") },
                   Pass.toUtf8(), runtime.path());
    QVERIFY2(r.exitCode == 0, r.output.constData());
    clean("restore");

    QVERIFY(SealedBook::open(Ostrel::DataPath, Pass));
    DbConnection c(Ostrel::DataPath);
    QSqlQuery q(c.db());
    // QString::arg fills only %1, keeping the % before it, so the pattern becomes
    // '%<marker>-CARD%'.
    QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM Address WHERE NAME LIKE '%%1-CARD%'")
                       .arg(QString::fromLatin1(Marker))));
    QVERIFY(q.next());
    // Exactly one imported card: the restored backup was taken after the import.
    QCOMPARE(q.value(0).toInt(), 1);
}

void TestEncryptedBook::killedWhileTurningOn_data()
{
    QTest::addColumn<QByteArray>("step");
    // Each row names, through OSTREL_ENCRYPT_STOP_AFTER, the step after which the program stops
    // and must end with a crash exit.
    QTest::newRow("new forms written") << QByteArray("written");
    QTest::newRow("book replaced") << QByteArray("book-replaced");
    QTest::newRow("companions replaced") << QByteArray("companion-replaced");
}

void TestEncryptedBook::killedWhileTurningOn()
{
    QFETCH(QByteArray, step);
    QTemporaryDir runtime;
    const QString home = m_home->path();
    // The plain originals that hold the marker before the run.
    const QStringList before = filesHolding(home, Marker);
    const QStringList args { QStringLiteral("--home"), home, QStringLiteral("--encrypt"),
                             QStringLiteral("--passphrase-fd"), QStringLiteral("0") };
    Run r = runProgram(args, Pass.toUtf8(), runtime.path(),
                       { { QStringLiteral("OSTREL_ENCRYPT_STOP_AFTER"), QString::fromLatin1(step) } });
    QVERIFY2(r.killed, r.output.constData());
    // No new file holds a record: only the plain originals that were there before.
    for (const QString& f : filesHolding(home, Marker))
        QVERIFY2(before.contains(f), qPrintable(f));
    QCOMPARE(filesHolding(runtime.path(), Marker), QStringList());

    // Running it again finishes the change (or makes it anew): everything sealed, one passphrase opens all.
    r = runProgram(args, Pass.toUtf8(), runtime.path());
    // A second run exits 0, or says "encrypted already" when the first run had got far enough.
    QVERIFY2(r.exitCode == 0 || r.output.contains("encrypted already"), r.output.constData());
    QCOMPARE(filesHolding(home, Marker), QStringList());
    QVERIFY(SealedBook::open(Ostrel::DataPath, Pass));
    // The companions open with the same passphrase as the book.
    QVERIFY(BookSecurity::openCompanions(Ostrel::DataPath));
    QCOMPARE(markedRows(Ostrel::DataPath), 1);
    QVERIFY(SealedBook::forPath(Ostrel::DataPDBPath));
}

void TestEncryptedBook::killedWhileSaving()
{
    // A child keeps saving edits; it is killed at random moments, and each time the book opens, old or new.
    QString error;
    // One row before any save, the one markEveryTable planted.
    int previous = markedRows(Ostrel::DataPath);
    QVERIFY(encryptBookFiles(Ostrel::DataPath, BookSecurity::companionsOf(Ostrel::DataPath), Pass, &error,
                             KeyCost::lowest()));
    for (int round = 0; round < 8; ++round) {
        // Closed before each fork so the child opens the book itself and the parent holds none
        // across the fork.
        SealedBook::closeAll();
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // The child inserts and saves without end while the book is open; _exit(3) is reached
            // only if opening fails.
            SealedBook* book = SealedBook::open(Ostrel::DataPath, Pass);
            for (int i = 0; book; ++i) {
                {
                    DbConnection c(Ostrel::DataPath);
                    QSqlQuery q(c.db());
                    q.exec(QStringLiteral("INSERT INTO Address (NAME) VALUES ('%1 %2')")
                               .arg(QString::fromLatin1(Marker))
                               .arg(i));
                }
                book->save();
            }
            ::_exit(3);
        }
        ::usleep(useconds_t(QRandomGenerator::global()->bounded(50000, 400000)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The child must have died from the signal, not exited.
        QVERIFY(WIFSIGNALED(status));
        SealError why = SealError::None;
        // Reopening must succeed after every kill; sealErrorText gives the reason if it does not.
        QVERIFY2(SealedBook::open(Ostrel::DataPath, Pass, &why), qPrintable(sealErrorText(why, Ostrel::DataPath)));
        const int now = markedRows(Ostrel::DataPath);
        // The count never goes down: each reopen finds the book as last saved or newer.
        QVERIFY(now >= previous);
        previous = now;
        // No temporary sibling such as OSTREL.MDB-something may be left beside the book.
        QCOMPARE(QDir(m_home->path()).entryList({ QStringLiteral("OSTREL.MDB*") }, QDir::Files | QDir::Hidden),
                 QStringList { QStringLiteral("OSTREL.MDB") });
    }
    // At least one save must have gone through over the eight rounds.
    QVERIFY2(previous > 1, "the child saved at least once");
    QCOMPARE(filesHolding(m_home->path(), Marker), QStringList());
}

void TestEncryptedBook::rememberedPassphrase()
{
    // A store standing in for the desktop's secret store.
    QMap<QString, QString> kept;
    // Three callbacks, look up, keep and forget, over a local map keyed by the book's path.
    installPassphraseStore({ [&](const QString& book) { return kept.contains(book) ? std::optional(kept.value(book)) : std::nullopt; },
                             [&](const QString& book, const QString& pass) { kept.insert(book, pass); return true; },
                             [&](const QString& book) { return kept.remove(book) > 0; } });
    QString error;
    QVERIFY(BookSecurity::turnOn(Ostrel::DataPath, Pass, &error, KeyCost::lowest()));
    // Closed so the next opening needs a passphrase.
    SealedBook::closeAll();

    // Asked once, with the offer ticked: kept under the book's path, never in a file.
    m_prompt.passes = QStringList { Pass };
    m_prompt.tickRemember = true;
    QCOMPARE(OpenEncryptedBook(Ostrel::DataPath), BookOpening::Opened);
    QVERIFY(m_prompt.rememberOffered);
    // Kept under the absolute path of the book.
    QCOMPARE(kept.value(QFileInfo(Ostrel::DataPath).absoluteFilePath()), Pass);
    // The passphrase itself must appear in no file.
    QCOMPARE(filesHolding(m_home->path(), Pass.toUtf8()), QStringList());
    SealedBook::closeAll();

    // The next opening does not ask.
    m_prompt.asked = 0;
    // The kept passphrase opens the book, so nobody is asked.
    QCOMPARE(OpenEncryptedBook(Ostrel::DataPath), BookOpening::Opened);
    QCOMPARE(m_prompt.asked, 0);

    // A change of passphrase follows into the store; stopping encryption forgets it.
    QVERIFY(BookSecurity::changePassphrase(Ostrel::DataPath, Pass, QStringLiteral("newer"), &error, KeyCost::lowest()));
    // The store now holds the new passphrase.
    QCOMPARE(kept.value(QFileInfo(Ostrel::DataPath).absoluteFilePath()), QStringLiteral("newer"));
    SealedBook::closeAll();

    // A remembered one that no longer opens the book is forgotten and the user asked.
    kept.insert(QFileInfo(Ostrel::DataPath).absoluteFilePath(), QStringLiteral("stale"));
    m_prompt.passes = QStringList { QStringLiteral("newer") };
    m_prompt.tickRemember = false;
    m_prompt.asked = 0;
    QCOMPARE(OpenEncryptedBook(Ostrel::DataPath), BookOpening::Opened);
    // The stale one fails, the user is asked once, and with remember unticked nothing is kept,
    // leaving the store empty.
    QCOMPARE(m_prompt.asked, 1);
    QVERIFY(kept.isEmpty());

    // Put back so turning off has something to forget.
    kept.insert(QFileInfo(Ostrel::DataPath).absoluteFilePath(), QStringLiteral("newer"));
    QVERIFY(BookSecurity::turnOff(Ostrel::DataPath, QStringLiteral("newer"), &error));
    QVERIFY(kept.isEmpty());
    // An empty store is installed so nothing later calls lambdas that refer to this function's
    // local map.
    installPassphraseStore({});
}

QTEST_GUILESS_MAIN(TestEncryptedBook)
#include "test_encrypted_book.moc"
