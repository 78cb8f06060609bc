// SPDX-License-Identifier: GPL-3.0-or-later
// An encrypted book open for the run: connections reach it in memory, each commit rewrites the sealed file,
// and no record text reaches the disk.
#include "BookPassphrase.h"
#include "Database.h"
#include "Prompt.h"
#include "SealedBook.h"
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Used both to seal the book in init and as the right answer in the passphrase tests.
const QString Pass = QStringLiteral("tiger lily 42");
// Planted as record text in the plain book; tests search file bytes for it to show that record
// text never reaches the disk.
const QByteArray Marker = "MARKER-SSN-078-05-1120";

// Opens its own connection on each call and returns -1 when the query fails or yields no row, so a
// failure cannot be mistaken for an empty table.
int rows(const QString& path)
{
    DbConnection c(path);
    QSqlQuery q(c.db());
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM Address")) && q.next() ? q.value(0).toInt() : -1;
}

// The connection closes when the function returns; commitsReachTheSealedFileOnly relies on the
// sealed file having been rewritten by then.
bool insertRow(const QString& path, const QString& name)
{
    DbConnection c(path);
    QSqlQuery q(c.db());
    q.prepare(QStringLiteral("INSERT INTO Address (LASTNAME) VALUES (?)"));
    q.addBindValue(name);
    return q.exec();
}

// An answering prompt: passphrases in turn, and the messages told.
class PassPrompt : public Prompt {
public:
    // Passphrases handed out front first, one per request.
    QStringList passes;
    // Text of every message passed to ask, in order; tests read the last one.
    QStringList told;
    // Counts every password request, including the one answered with nothing.
    int asked = 0;
    // Records the message and answers with promptSafeAnswer for the given buttons, so no message
    // blocks the test.
    PromptAnswer ask(const QString& text, const QString&, PromptButtons buttons, PromptIcon) override
    {
        told << text;
        return promptSafeAnswer(buttons);
    }
    // An empty list answers nullopt, which the "cancelled" row expects to end opening after one
    // request.
    std::optional<PasswordAnswer> askPassword(const QString&, const QString&, bool) override
    {
        ++asked;
        if (passes.isEmpty())
            return std::nullopt;
        return PasswordAnswer { passes.takeFirst(), false };
    }
};

} // namespace

// One temporary folder serves the whole object; init builds a sealed book in it before each test,
// and cleanup empties it afterwards.
class TestSealedBook : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Path of the sealed book, set by init.
    QString m_book;

private slots:
    void init();
    void cleanup();
    void commitsReachTheSealedFileOnly();
    void rollbackWritesNothing();
    void connectionsShareTheBook();
    void startupTries_data();
    void startupTries();
    void damagedBookIsKept();
};

// Builds a one-row Address table holding Marker, seals it with the lowest key cost, deletes the
// plain file, and requires that the sealed bytes do not contain Marker.
void TestSealedBook::init()
{
    // A plain book with a marker, sealed beside it; the plain file then goes.
    const QString plain = m_dir.filePath(QStringLiteral("plain.db"));
    {
        // Scoped so this connection is closed before sealDatabaseFile reads the plain file.
        DbConnection c(plain, DbConnection::ReadWriteCreate);
        QSqlQuery q(c.db());
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE Address (ID INTEGER PRIMARY KEY AUTOINCREMENT, LASTNAME TEXT)")));
        QVERIFY(
            q.exec(QStringLiteral("INSERT INTO Address (LASTNAME) VALUES ('%1')").arg(QString::fromLatin1(Marker))));
    }
    m_book = m_dir.filePath(QStringLiteral("OSTREL.MDB"));
    QVERIFY(SealedBook::sealDatabaseFile(plain, m_book, *SealKey::make(Pass, KeyCost::lowest())));
    QVERIFY(QFile::remove(plain));
    // If the sealed bytes held Marker, the later anyFileHolds check would prove nothing.
    QVERIFY(!bytesOf(m_book).contains(Marker));
}

void TestSealedBook::cleanup()
{
    // Closes every open book and removes the installed prompt so no state carries into the next
    // test. The folder is then emptied and made again, so init starts from an empty folder.
    SealedBook::closeAll();
    Prompt::install(nullptr);
    QDir(m_dir.path()).removeRecursively();
    QDir().mkpath(m_dir.path());
}

void TestSealedBook::commitsReachTheSealedFileOnly()
{
    // Starts from a value other than None, so the comparison below proves that open wrote None.
    SealError error = SealError::Unreadable;
    SealedBook* book = SealedBook::open(m_book, Pass, &error);
    QVERIFY(book);
    QCOMPARE(error, SealError::None);
    const QByteArray before = bytesOf(m_book);
    QCOMPARE(rows(m_book), 1);
    QCOMPARE(bytesOf(m_book), before); // reading writes nothing
    QVERIFY(insertRow(m_book, QStringLiteral("SECOND-") + QString::fromLatin1(Marker)));
    // The inserting connection has closed, so its commit is already sealed and the file bytes have
    // changed.
    QVERIFY(!book->hasUnsavedChanges());
    QVERIFY(bytesOf(m_book) != before);
    // Nothing but the sealed book in the folder, no journal anywhere, no marker in any byte.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList { QStringLiteral("OSTREL.MDB") });
    QVERIFY(!anyFileHolds(m_dir.path(), Marker));
    // Also requires that no file named ostrel-sealed-* is left in the filesystem root.
    QVERIFY(QDir::root().entryList({ QStringLiteral("ostrel-sealed-*") }, QDir::Files | QDir::Hidden).isEmpty());
    // Opened afresh from the file, the book has the new row.
    SealedBook::closeAll();
    // After closeAll the path no longer maps to an open book.
    QVERIFY(!SealedBook::forPath(m_book));
    QVERIFY(SealedBook::open(m_book, Pass));
    QCOMPARE(rows(m_book), 2);
}

// A rolled-back transaction must leave both the sealed file bytes and the row count as they were.
void TestSealedBook::rollbackWritesNothing()
{
    QVERIFY(SealedBook::open(m_book, Pass));
    const QByteArray before = bytesOf(m_book);
    {
        DbConnection c(m_book);
        QVERIFY(c.db().transaction());
        QSqlQuery q(c.db());
        QVERIFY(q.exec(QStringLiteral("INSERT INTO Address (LASTNAME) VALUES ('gone')")));
        QVERIFY(c.db().rollback());
    }
    QCOMPARE(bytesOf(m_book), before);
    QCOMPARE(rows(m_book), 1);
}

// Two connections see one book: an insert through one is counted by the reader already open.
void TestSealedBook::connectionsShareTheBook()
{
    QVERIFY(SealedBook::open(m_book, Pass));
    DbConnection reader(m_book);
    QVERIFY(reader.isOpen());
    QVERIFY(insertRow(m_book, QStringLiteral("seen by the other")));
    QSqlQuery q(reader.db());
    QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM Address")) && q.next());
    QCOMPARE(q.value(0).toInt(), 2);
    // A write on a connection that stays open is written once the event loop runs.
    QVERIFY(q.exec(QStringLiteral("UPDATE Address SET LASTNAME='changed' WHERE ID=1")));
    // The reader stays open, so its update remains pending in the book.
    QVERIFY(SealedBook::forPath(m_book)->hasUnsavedChanges());
    // QTRY_VERIFY keeps running the event loop until the condition holds or its timeout passes,
    // which lets the pending write reach the file.
    QTRY_VERIFY(!SealedBook::forPath(m_book)->hasUnsavedChanges());
    SealedBook::closeAll();
    // Reopening from the sealed file proves that the update was written, not only held in memory.
    QVERIFY(SealedBook::open(m_book, Pass));
    DbConnection again(m_book);
    QSqlQuery r(again.db());
    QVERIFY(r.exec(QStringLiteral("SELECT LASTNAME FROM Address WHERE ID=1")) && r.next());
    QCOMPARE(r.value(0).toString(), QStringLiteral("changed"));
}

// Each row gives the passphrases offered, the expected BookOpening, and how many requests are
// expected. "three wrong" supplies the right passphrase fourth, yet expects refusal after 3
// requests, so a fourth attempt is never made.
void TestSealedBook::startupTries_data()
{
    QTest::addColumn<QStringList>("passes");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("asked");
    QTest::newRow("right at once") << QStringList { Pass } << int(BookOpening::Opened) << 1;
    QTest::newRow("right at the third") << QStringList { QStringLiteral("a"), QStringLiteral("b"), Pass }
                                        << int(BookOpening::Opened) << 3;
    QTest::newRow("three wrong") << QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), Pass }
                                 << int(BookOpening::Refused) << 3;
    QTest::newRow("cancelled") << QStringList {} << int(BookOpening::Refused) << 1;
}

void TestSealedBook::startupTries()
{
    QFETCH(QStringList, passes);
    QFETCH(int, expected);
    QFETCH(int, asked);
    PassPrompt prompt;
    prompt.passes = passes;
    Prompt::install(&prompt);
    const QByteArray before = bytesOf(m_book);
    QCOMPARE(int(OpenEncryptedBook(m_book)), expected);
    QCOMPARE(prompt.asked, asked);
    // A book is registered for the path only when opening succeeded.
    QCOMPARE(bool(SealedBook::forPath(m_book)), expected == int(BookOpening::Opened));
    // The "wrong 3 times" message is expected only after repeated wrong answers, not after a
    // single cancel.
    if (asked > 1 && expected == int(BookOpening::Refused))
        QVERIFY(prompt.told.last().contains(QStringLiteral("wrong 3 times")));
    // Opening or refusing never rewrites the sealed file.
    QCOMPARE(bytesOf(m_book), before);
    // A plain file needs no passphrase.
    QCOMPARE(OpenEncryptedBook(m_dir.filePath(QStringLiteral("none.mdb"))), BookOpening::Plain);
}

// A book with one damaged byte is refused even with the right passphrase. The user is told it is
// damaged, the file keeps its damaged bytes, and nothing else is made in the folder.
void TestSealedBook::damagedBookIsKept()
{
    QByteArray damaged = bytesOf(m_book);
    // XOR with 0x20 flips one bit of the middle byte; for a 4096-byte file that is byte 2048.
    damaged[damaged.size() / 2] = char(damaged.at(damaged.size() / 2) ^ 0x20);
    QFile f(m_book);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(damaged);
    f.close();
    PassPrompt prompt;
    prompt.passes = QStringList { Pass };
    Prompt::install(&prompt);
    QCOMPARE(OpenEncryptedBook(m_book), BookOpening::Refused);
    QVERIFY(prompt.told.last().contains(QStringLiteral("damaged")));
    QCOMPARE(bytesOf(m_book), damaged);
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("OSTREL.MDB") });
}

QTEST_GUILESS_MAIN(TestSealedBook)
#include "test_sealedbook.moc"
