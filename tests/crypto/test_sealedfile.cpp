// SPDX-License-Identifier: GPL-3.0-or-later
// The sealed file: what goes in comes out, and every kind of bad file or passphrase is told apart.
#include "Files.h"
#include "SealedFile.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The passphrase holds a non-ASCII character, so the tests cover a passphrase beyond plain ASCII.
const QString Pass = QStringLiteral("correct horse ✓ battery");

// Every test that seals derives its key here at KeyCost::lowest(), from Pass unless another
// passphrase is given.
SealKey testKey(const QString& pass = Pass)
{
    return *SealKey::make(pass, KeyCost::lowest());
}

// Builds 2000 lines of roughly 48 bytes each, nearly 100 KB in all. Every line holds "MARKER" and
// "medical", so writeIsPrivateAndHidesText can check that neither word survives in the sealed
// bytes.
QByteArray sample()
{
    QByteArray data;
    for (int i = 0; i < 2000; ++i)
        data += "row " + QByteArray::number(i) + " MARKER-4111-1111-1111-1111 medical note\n";
    return data;
}

} // namespace

class TestSealedFile : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void wrongPassphrase();
    void damagedOrCut_data();
    void damagedOrCut();
    void plainFileIsNotSealed();
    void writeIsPrivateAndHidesText();
    void failedWriteKeepsOldFile();
    void outsideReaderOpensIt();
};

void TestSealedFile::roundTrip_data()
{
    QTest::addColumn<QByteArray>("plain");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("one byte") << QByteArray("x");
    QTest::newRow("text with marker") << sample();
    // A 1 MiB block of zero bytes, the largest input in these tests.
    QTest::newRow("binary, 1 MiB") << QByteArray(1 << 20, '\0');
}

void TestSealedFile::roundTrip()
{
    QFETCH(QByteArray, plain);
    SealKey key = testKey();
    const QByteArray sealed = seal(plain, key);
    QVERIFY(looksSealed(sealed));
    // error starts as Unreadable, so comparing it with None proves that unseal wrote the result on
    // success rather than leaving it untouched.
    SealError error = SealError::Unreadable;
    SealKey found;
    // Opening with the passphrase string also hands back, through found, the key that opened the
    // file.
    const auto back = unseal(sealed, Pass, &error, &found);
    QCOMPARE(error, SealError::None);
    QVERIFY(back);
    QCOMPARE(*back, plain);
    // The key found reseals and reopens the same file without the passphrase.
    QCOMPARE(*unseal(seal(plain, found), key), plain);
    // Two seals of the same contents differ (a fresh nonce each time).
    QVERIFY(seal(plain, key) != sealed);
}

// Three failures must all report WrongPassphrase: the passphrase with one letter's case changed,
// an empty passphrase, and a key derived from another passphrase. The last check is on the message
// shown for that error.
void TestSealedFile::wrongPassphrase()
{
    const QByteArray sealed = seal(sample(), testKey());
    SealError error = SealError::None;
    QVERIFY(!unseal(sealed, QStringLiteral("correct horse ✓ batterY"), &error));
    QCOMPARE(error, SealError::WrongPassphrase);
    QVERIFY(!unseal(sealed, QString(), &error));
    QCOMPARE(error, SealError::WrongPassphrase);
    QVERIFY(!unseal(sealed, testKey(QStringLiteral("other")), &error));
    QCOMPARE(error, SealError::WrongPassphrase);
    QVERIFY(sealErrorText(error, QStringLiteral("/x/OSTREL.MDB")).contains(QStringLiteral("passphrase is wrong")));
}

// Each row damages one sealed sample, either by flipping the low bit of one byte or by cutting it
// to a length, and names the SealError expected. A -2 in either column means the last byte or one
// byte short of full, resolved once the size is known. Offset 104 is where the rows place the
// start of the contents: a flip there is DamagedContents, a cut there is Truncated. A flip at byte
// 3 makes the file NotSealed, and flips at 16 to 100 are DamagedHeader.
void TestSealedFile::damagedOrCut_data()
{
    QTest::addColumn<int>("flipAt"); // byte to flip, -1 for none
    QTest::addColumn<int>("cutTo"); // length to cut the file to, -1 for none
    QTest::addColumn<int>("expected");
    const int header = 104;
    QTest::newRow("magic") << 3 << -1 << int(SealError::NotSealed);
    QTest::newRow("version") << 16 << -1 << int(SealError::DamagedHeader);
    QTest::newRow("memory limit") << 27 << -1 << int(SealError::DamagedHeader);
    QTest::newRow("salt") << 40 << -1 << int(SealError::DamagedHeader);
    QTest::newRow("nonce") << 60 << -1 << int(SealError::DamagedHeader);
    QTest::newRow("length") << 72 << -1 << int(SealError::DamagedHeader);
    QTest::newRow("checksum") << 100 << -1 << int(SealError::DamagedHeader);
    QTest::newRow("first byte of contents") << header << -1 << int(SealError::DamagedContents);
    QTest::newRow("last byte (tag)") << -2 << -1 << int(SealError::DamagedContents);
    QTest::newRow("cut inside header") << -1 << 50 << int(SealError::Truncated);
    QTest::newRow("cut after header") << -1 << header << int(SealError::Truncated);
    QTest::newRow("last byte missing") << -1 << -2 << int(SealError::Truncated);
}

void TestSealedFile::damagedOrCut()
{
    QFETCH(int, flipAt);
    QFETCH(int, cutTo);
    QFETCH(int, expected);
    QByteArray sealed = seal(sample(), testKey());
    // Resolves -2 to the final byte, which the row names as part of the tag.
    if (flipAt == -2)
        flipAt = int(sealed.size()) - 1;
    // XOR with 0x01 changes exactly one bit, the smallest damage possible.
    if (flipAt >= 0)
        sealed[flipAt] = char(sealed.at(flipAt) ^ 0x01);
    if (cutTo == -2)
        cutTo = int(sealed.size()) - 1;
    if (cutTo >= 0)
        sealed.truncate(cutTo);
    SealError error = SealError::None;
    QVERIFY(!unseal(sealed, Pass, &error));
    QCOMPARE(int(error), expected);
    // Every error kind reached here must also have a non-empty message.
    QVERIFY(!sealErrorText(error, QStringLiteral("B")).isEmpty());
}

void TestSealedFile::plainFileIsNotSealed()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("OSTREL.MDB"));
    // The length 16 keeps the trailing NUL that a plain C-string constructor would stop at; with
    // the 4080 zero bytes the file is 4096 bytes, shaped like a plain database file.
    QVERIFY(writeFileAtomically(path, QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\0')));
    QVERIFY(!isSealedFile(path));
    SealError error = SealError::None;
    QVERIFY(!readSealedFile(path, Pass, &error));
    QCOMPARE(error, SealError::NotSealed);
    // A path that does not exist is Unreadable, kept apart from a readable file that is not
    // sealed.
    QVERIFY(!readSealedFile(dir.filePath(QStringLiteral("missing")), Pass, &error));
    QCOMPARE(error, SealError::Unreadable);
}

void TestSealedFile::writeIsPrivateAndHidesText()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("OSTREL.MDB"));
    QVERIFY(writeSealedFile(path, sample(), testKey()));
    // The sealed file must be readable and writable by its owner alone.
    QCOMPARE(fileMode(path), 0600);
    QVERIFY(isSealedFile(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(!bytes.contains("MARKER"));
    QVERIFY(!bytes.contains("medical"));
    QCOMPARE(*readSealedFile(path, Pass), sample());
    // Nothing but the book is left in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("OSTREL.MDB") });
}

void TestSealedFile::failedWriteKeepsOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("OSTREL.MDB"));
    QVERIFY(writeSealedFile(path, "old book", testKey()));
    QString error;
    // Sealing with a default-constructed SealKey must fail and fill in the error text, while the
    // earlier contents still read back unchanged.
    QVERIFY(!writeSealedFile(path, "new book", SealKey(), &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(*readSealedFile(path, Pass), QByteArray("old book"));
}

// A Python reader opens the file with the passphrase, and its standard output must equal the
// sample exactly. The test is skipped only when the failure comes from the nacl module being
// missing; any other failure still fails.
void TestSealedFile::outsideReaderOpensIt()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sealed"));
    QVERIFY(writeSealedFile(path, sample(), testKey()));
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"),
                 { testSourceDir() + QStringLiteral("/tests/crypto/open_sealed.py"), path, Pass });
    QVERIFY(reader.waitForFinished(60000));
    if (reader.exitCode() != 0 && reader.readAllStandardError().contains("No module named 'nacl'"))
        QSKIP("python3-nacl is not installed");
    QCOMPARE(reader.exitCode(), 0);
    QCOMPARE(reader.readAllStandardOutput(), sample());
}

QTEST_GUILESS_MAIN(TestSealedFile)
#include "test_sealedfile.moc"
