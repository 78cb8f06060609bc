// SPDX-License-Identifier: GPL-3.0-or-later
// Turning the book's encryption on and off, from the logic and from the command line: the book is rewritten
// only whole and checked, a wrong passphrase changes nothing, and no record text is left in any file.
#include "BookEncryption.h"
#include "Database.h"
#include "Files.h"
#include "SealedBook.h"
#include "Startup.h"
#include "TestSupport.h"

#include <QDirIterator>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A distinctive text is stored in every record the helpers make. anyFileHolds searches raw file
// bytes for it, so finding it means record text lies unencrypted on disk.
const QByteArray Marker = "MARKER-CARD-4929-1234";

// This makes a plain book with one Address row whose NAME is the marker. firstName reads that row
// back.
void makeBook(const QString& path)
{
    DbConnection c(path, DbConnection::ReadWriteCreate);
    QSqlQuery q(c.db());
    QVERIFY(q.exec(QStringLiteral("CREATE TABLE Address (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME TEXT)")));
    QVERIFY(q.exec(QStringLiteral("INSERT INTO Address (NAME) VALUES ('%1')").arg(QString::fromLatin1(Marker))));
}

// The passwords database with the marker in its one table.
void makePasswords(const QString& path)
{
    DbConnection c(path, DbConnection::ReadWriteCreate);
    QSqlQuery q(c.db());
    QVERIFY(q.exec(QStringLiteral("CREATE TABLE PASSWORDS (ID INTEGER PRIMARY KEY AUTOINCREMENT, PASSWORD TEXT)")));
    QVERIFY(q.exec(QStringLiteral("INSERT INTO PASSWORDS (PASSWORD) VALUES ('%1')").arg(QString::fromLatin1(Marker))));
}

// It returns an empty string when the query fails or finds no row, so a comparison with the marker
// then fails instead of reading a missing value.
QString firstPassword(const QString& path)
{
    DbConnection c(path);
    QSqlQuery q(c.db());
    return q.exec(QStringLiteral("SELECT PASSWORD FROM PASSWORDS")) && q.next() ? q.value(0).toString() : QString();
}

// A kill simulated in the process: the rewrite stops at the step named.
QByteArray g_stopAt;
// The hook calls stopAt with each step name, and the step equal to g_stopAt throws Stopped. The
// throw unwinds out of the encryption call midway, leaving the files as a kill at that point
// would.
struct Stopped { };
void stopAt(const char* step)
{
    if (g_stopAt == step)
        throw Stopped {};
}

QString firstName(const QString& path)
{
    DbConnection c(path);
    QSqlQuery q(c.db());
    return q.exec(QStringLiteral("SELECT NAME FROM Address")) && q.next() ? q.value(0).toString() : QString();
}

// Runs the program with `passphrase` on standard input (given as --passphrase-fd 0).
int runProgram(const QStringList& arguments, const QByteArray& passphrase, QByteArray* output = nullptr)
{
    // Merged channels put standard error into the same buffer, so *output holds every message. The
    // passphrase is followed by a newline, and the write channel is closed so the reader sees end
    // of input. A timeout returns -1, which no checked exit code uses.
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(OSTREL_EXE), arguments);
    p.write(passphrase + "\n");
    p.closeWriteChannel();
    if (!p.waitForFinished(120000))
        return -1;
    if (output)
        *output = p.readAll();
    return p.exitCode();
}

} // namespace

class TestEncryptCommand : public QObject {
    Q_OBJECT
private slots:
    void onChangeOff();
    void refusals_data();
    void refusals();
    void leftoversOfAKilledRunGo();
    void commandLine();
    void passwordsTravelWithTheBook();
    void killedChangeOfBothFiles_data();
    void killedChangeOfBothFiles();
};

// Encryption, a passphrase change and decryption run in turn on one book. At each stage the only
// file in the folder is the book, with Hidden included so dot files count too, and the marker
// never appears on disk while the book is sealed.
void TestEncryptCommand::onChangeOff()
{
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("OSTREL.MDB"));
    makeBook(book);
    QString error;
    QVERIFY2(encryptBookFile(book, QStringLiteral("one"), &error, KeyCost::lowest()), qPrintable(error));
    QVERIFY(isSealedFile(book));
    QVERIFY(!anyFileHolds(dir.path(), Marker));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("OSTREL.MDB") });
    // Encrypting an already sealed book is refused, even with a different passphrase.
    QVERIFY(!encryptBookFile(book, QStringLiteral("two"), &error, KeyCost::lowest())); // once is enough

    SealError why = SealError::None;
    QVERIFY(changeBookPassphrase(book, QStringLiteral("one"), QStringLiteral("two"), &why, &error, KeyCost::lowest()));
    QVERIFY(!SealedBook::open(book, QStringLiteral("one"), &why));
    QCOMPARE(why, SealError::WrongPassphrase);
    QVERIFY(SealedBook::open(book, QStringLiteral("two")));
    QCOMPARE(firstName(book), QString::fromLatin1(Marker));
    // The opened book is closed before the disk scan and before decryption works on the file.
    SealedBook::closeAll();
    QVERIFY(!anyFileHolds(dir.path(), Marker));

    QVERIFY2(decryptBookFile(book, QStringLiteral("two"), &why, &error), qPrintable(error));
    QVERIFY(!isSealedFile(book));
    QCOMPARE(firstName(book), QString::fromLatin1(Marker));
    // The decrypted book is left readable and writable by its owner only.
    QCOMPARE(fileMode(book), 0600);
}

// The expected SealError is kept as an int column. The empty new passphrase is refused with None,
// because the old passphrase was right. Cutting 100 bytes from the sealed file gives Truncated.
void TestEncryptCommand::refusals_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("expected");
    QTest::newRow("decrypt, wrong passphrase") << "decrypt" << int(SealError::WrongPassphrase);
    QTest::newRow("change, wrong passphrase") << "change" << int(SealError::WrongPassphrase);
    QTest::newRow("change to an empty one") << "change-empty" << int(SealError::None);
    QTest::newRow("decrypt, cut short") << "decrypt-cut" << int(SealError::Truncated);
}

void TestEncryptCommand::refusals()
{
    QFETCH(QString, action);
    QFETCH(int, expected);
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("OSTREL.MDB"));
    makeBook(book);
    QVERIFY(encryptBookFile(book, QStringLiteral("right"), nullptr, KeyCost::lowest()));
    if (action == QLatin1String("decrypt-cut")) {
        QFile f(book);
        QVERIFY(f.resize(f.size() - 100));
    }
    // The sealed bytes are saved before the call so that each refusal can be shown to leave the
    // file byte for byte as it was.
    const QByteArray before = bytesOf(book);
    SealError why = SealError::None;
    QString error;
    bool done = true;
    // "decrypt" uses the wrong passphrase and "decrypt-cut" the right one. "change" passes the
    // wrong old passphrase, and "change-empty" passes the right old one with an empty new one.
    if (action.startsWith(QLatin1String("decrypt")))
        done = decryptBookFile(
            book, action == QLatin1String("decrypt") ? QStringLiteral("wrong") : QStringLiteral("right"), &why, &error);
    else
        done = changeBookPassphrase(
            book, action == QLatin1String("change") ? QStringLiteral("wrong") : QStringLiteral("right"), QString(),
            &why, &error, KeyCost::lowest());
    QVERIFY(!done);
    QCOMPARE(int(why), expected);
    // Each refusal's message must say the book is unchanged, whatever the cause.
    QVERIFY(error.contains(QStringLiteral("unchanged")));
    QCOMPARE(bytesOf(book), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("OSTREL.MDB") });
}

void TestEncryptCommand::leftoversOfAKilledRunGo()
{
    // A kill before the rename leaves the old book in place and the new form beside it, which the next start
    // removes (a plain one left by a killed decryption holds record text, so it must go too).
    TestHome home;
    const QString book = home.file(QStringLiteral("OSTREL.MDB"));
    makeBook(book);
    QVERIFY(QFile::copy(book, book + QLatin1String(DecryptingSuffix)));
    QVERIFY(QFile::copy(book, book + QLatin1String(EncryptingSuffix)));
    const QStringList removed = RemoveLeftovers(home.path());
    QVERIFY(removed.contains(QStringLiteral("OSTREL.MDB.decrypting")));
    QVERIFY(removed.contains(QStringLiteral("OSTREL.MDB.encrypting")));
    QCOMPARE(firstName(book), QString::fromLatin1(Marker));
}

// The same book goes through the command line in turn. Encryption exits 0, a wrong passphrase
// exits 1, a refused --backup exits 1, and a non-numeric --passphrase-fd exits 2 like other
// command-line mistakes. Both "--passphrase-fd 0" and "--passphrase-fd=0" are used, and the sealed
// bytes stay the same until the final --decrypt.
void TestEncryptCommand::commandLine()
{
    QTemporaryDir dir;
    const QString home = dir.path();
    makeBook(home + QStringLiteral("/OSTREL.MDB"));
    const QString book = home + QStringLiteral("/OSTREL.MDB");
    QByteArray out;
    QCOMPARE(runProgram({ QStringLiteral("--home"), home, QStringLiteral("--encrypt"),
                          QStringLiteral("--passphrase-fd"), QStringLiteral("0") },
                        "household 1", &out),
             0);
    QVERIFY2(isSealedFile(book), out.constData());
    QVERIFY(!anyFileHolds(home, Marker));
    const QByteArray sealed = bytesOf(book);

    // A wrong passphrase exits non-zero and changes nothing, for --decrypt as for a command that reads the book.
    QCOMPARE(
        runProgram({ QStringLiteral("--home"), home, QStringLiteral("--decrypt"), QStringLiteral("--passphrase-fd=0") },
                   "household 2", &out),
        1);
    QVERIFY(out.contains("passphrase is wrong"));
    QCOMPARE(bytesOf(book), sealed);
    // An encrypted book that is not one of ours (no version table) is kept as it is: nothing is archived.
    const QString archive = home + QStringLiteral("/book-backup.tar.gz");
    QCOMPARE(runProgram({ QStringLiteral("--home"), home, QStringLiteral("--backup"), archive,
                          QStringLiteral("--passphrase-fd"), QStringLiteral("0") },
                        "household 1", &out),
             1);
    QVERIFY2(out.contains("encrypted"), out.constData());
    QVERIFY(!QFile::exists(archive));
    QVERIFY(!anyFileHolds(home, Marker));
    // This call passes no output pointer, so only the exit code and the unchanged bytes are
    // checked.
    QCOMPARE(runProgram({ QStringLiteral("--home"), home, QStringLiteral("--passphrase-fd"), QStringLiteral("x"),
                          QStringLiteral("--decrypt") },
                        "household 1"),
             2);
    QCOMPARE(bytesOf(book), sealed);

    QCOMPARE(runProgram({ QStringLiteral("--home"), home, QStringLiteral("--decrypt"),
                          QStringLiteral("--passphrase-fd"), QStringLiteral("0") },
                        "household 1", &out),
             0);
    QVERIFY2(!isSealedFile(book), out.constData());
    QCOMPARE(firstName(book), QString::fromLatin1(Marker));
}

// The passwords database is passed as a companion to every call, and it must follow the book
// through encryption, a change and decryption.
void TestEncryptCommand::passwordsTravelWithTheBook()
{
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("OSTREL.MDB"));
    const QString passwords = dir.filePath(QStringLiteral("OLP.MDB"));
    makeBook(book);
    makePasswords(passwords);
    QString error;
    QVERIFY2(encryptBookFiles(book, { passwords }, QStringLiteral("one"), &error, KeyCost::lowest()), qPrintable(error));
    QVERIFY(isSealedFile(passwords));
    // One key for both: the same salt, so one passphrase (and one key derivation) opens them.
    QCOMPARE(sealedSaltOf(passwords), sealedSaltOf(book));
    QVERIFY(!anyFileHolds(dir.path(), Marker));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList { QStringLiteral("OLP.MDB"), QStringLiteral("OSTREL.MDB") }));

    // A wrong old passphrase changes neither file.
    const QByteArray sealedPasswords = bytesOf(passwords);
    SealError why = SealError::None;
    QVERIFY(!changeBookFilesPassphrase(book, { passwords }, QStringLiteral("nope"), QStringLiteral("two"), &why, &error,
                                       KeyCost::lowest()));
    QCOMPARE(why, SealError::WrongPassphrase);
    QCOMPARE(bytesOf(passwords), sealedPasswords);

    QVERIFY2(changeBookFilesPassphrase(book, { passwords }, QStringLiteral("one"), QStringLiteral("two"), &why, &error,
                                       KeyCost::lowest()),
             qPrintable(error));
    QCOMPARE(sealedSaltOf(passwords), sealedSaltOf(book));
    QVERIFY(!SealedBook::open(passwords, QStringLiteral("one")));
    QVERIFY(SealedBook::open(passwords, QStringLiteral("two")));
    QCOMPARE(firstPassword(passwords), QString::fromLatin1(Marker));
    SealedBook::closeAll();
    QVERIFY(!anyFileHolds(dir.path(), Marker));

    QVERIFY2(decryptBookFiles(book, { passwords }, QStringLiteral("two"), &why, &error), qPrintable(error));
    QVERIFY(!isSealedFile(passwords));
    QCOMPARE(firstPassword(passwords), QString::fromLatin1(Marker));
    QCOMPARE(firstName(book), QString::fromLatin1(Marker));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList { QStringLiteral("OLP.MDB"), QStringLiteral("OSTREL.MDB") }));
}

// The data gives 3 actions times 2 stop points, making 6 rows. "written" stops before the book is
// replaced, so the change does not count. "book-replaced" stops after it, so the change counts
// even though the companion was not yet handled.
void TestEncryptCommand::killedChangeOfBothFiles_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QByteArray>("step");
    QTest::addColumn<bool>("changed"); // whether the change counts as made (the book was renamed)
    for (const char* action : { "on", "change", "off" }) {
        QTest::addRow("%s, killed with both written", action) << action << QByteArray("written") << false;
        QTest::addRow("%s, killed after the book", action) << action << QByteArray("book-replaced") << true;
    }
}

void TestEncryptCommand::killedChangeOfBothFiles()
{
    QFETCH(QString, action);
    QFETCH(QByteArray, step);
    QFETCH(bool, changed);
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("OSTREL.MDB"));
    const QString passwords = dir.filePath(QStringLiteral("OLP.MDB"));
    makeBook(book);
    makePasswords(passwords);
    // For "change" and "off", the files are sealed with "old" before the hook is set, so only the
    // call under test is interrupted.
    if (action != QLatin1String("on"))
        QVERIFY(encryptBookFiles(book, { passwords }, QStringLiteral("old"), nullptr, KeyCost::lowest()));
    g_stopAt = step;
    setEncryptionStepHook(stopAt);
    bool stopped = false;
    try {
        if (action == QLatin1String("on"))
            encryptBookFiles(book, { passwords }, QStringLiteral("old"), nullptr, KeyCost::lowest());
        else if (action == QLatin1String("change"))
            changeBookFilesPassphrase(book, { passwords }, QStringLiteral("old"), QStringLiteral("new"), nullptr,
                                      nullptr, KeyCost::lowest());
        else
            decryptBookFiles(book, { passwords }, QStringLiteral("old"));
    } catch (const Stopped&) {
        stopped = true;
    }
    // The hook is cleared before any check, so a failing check cannot leave it set for later
    // tests.
    setEncryptionStepHook(nullptr);
    QVERIFY(stopped);

    // The next start: the companion follows the book, and what is left over goes.
    settleCompanions(book, { passwords });
    RemoveLeftovers(dir.path());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList { QStringLiteral("OLP.MDB"), QStringLiteral("OSTREL.MDB") }));
    // "on" is sealed only if the book was replaced. "change" is sealed either way. "off" stays
    // sealed only if it was stopped before the book was replaced. For example, "off" killed at
    // "written" gives changed false, so sealedNow is true.
    const bool sealedNow = action == QLatin1String("on") ? changed : action == QLatin1String("change") || !changed;
    QCOMPARE(isSealedFile(book), sealedNow);
    QCOMPARE(isSealedFile(passwords), sealedNow);
    if (sealedNow) {
        QVERIFY(!anyFileHolds(dir.path(), Marker));
        // Only a change that reached the book uses the new passphrase. Every other sealed case,
        // including "on" after replacement, which sealed with "old", opens with "old".
        const QString pass = action == QLatin1String("change") && changed ? QStringLiteral("new") : QStringLiteral("old");
        QCOMPARE(sealedSaltOf(passwords), sealedSaltOf(book));
        QVERIFY(SealedBook::open(book, pass));
        QVERIFY(SealedBook::open(passwords, pass));
    }
    // Whichever way the run ended, both files still hold their record, so no stop point loses
    // data.
    QCOMPARE(firstName(book), QString::fromLatin1(Marker));
    QCOMPARE(firstPassword(passwords), QString::fromLatin1(Marker));
    SealedBook::closeAll();
}

QTEST_GUILESS_MAIN(TestEncryptCommand)
#include "test_encrypt_command.moc"
