// SPDX-License-Identifier: GPL-3.0-or-later
// Setup's Security frame on a real book: encryption turned on, the passphrase changed, turned off, with the
// record text never in the file while it is encrypted and nothing changed by a wrong passphrase.
#include "BookPassphrase.h"
#include "Database.h"
#include "Globals.h"
#include "Prompt.h"
#include "SealedBook.h"
#include "SecurityFrame.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

namespace {

// Distinctive record text: searching the raw file bytes for it shows whether the record text is
// stored in plain form.
const QByteArray Marker = "MARKER-MEDICAL-PENICILLIN";

// Opens a new read-write-create connection for each statement and reports only whether it ran, so
// the first call in a test also creates the records file inside the TestHome.
bool exec(const QString& sql)
{
    DbConnection c(Ostrel::DataPath, DbConnection::ReadWriteCreate);
    return QSqlQuery(c.db()).exec(sql);
}

// Reads the names in ID order, which is insertion order here, so the tests can compare them with
// the rows they added, in sequence.
QStringList names()
{
    DbConnection c(Ostrel::DataPath);
    QSqlQuery q(c.db());
    QStringList out;
    q.exec(QStringLiteral("SELECT NAME FROM Address ORDER BY ID"));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// Answers passphrases in turn and Yes to every question.
class AnsweringPrompt : public Prompt {
public:
    // Passphrases handed out front first, one per askPassword call; once it is empty, askPassword
    // returns no answer.
    QStringList passes;
    // Every message text shown, in order; the tests check the last one to see how an action ended.
    QStringList told;
    bool tickRemember = false;
    PromptAnswer ask(const QString& text, const QString&, PromptButtons buttons, PromptIcon) override
    {
        told << text;
        // YesNo questions get Yes; every other button set gets whatever promptSafeAnswer picks for
        // it.
        return buttons == PromptButtons::YesNo ? PromptAnswer::Yes : promptSafeAnswer(buttons);
    }
    std::optional<PasswordAnswer> askPassword(const QString&, const QString&, bool offerRemember) override
    {
        if (passes.isEmpty())
            return std::nullopt;
        // The remember flag is set only when the dialog offers it and tickRemember is on.
        return PasswordAnswer { passes.takeFirst(), offerRemember && tickRemember };
    }
};

} // namespace

// Each test builds its own TestHome with an Address table, installs an AnsweringPrompt and loads a
// fresh SecurityFrame, then resets the global prompt at the end.
class TestSecurityFrame : public QObject {
    Q_OBJECT
private slots:
    void onChangeOff();
    void mistypedOrWrongChangesNothing();
    void rememberThePassphrase();
};

void TestSecurityFrame::onChangeOff()
{
    TestHome home;
    QVERIFY(exec(QStringLiteral("CREATE TABLE Address (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME TEXT)")));
    QVERIFY(exec(QStringLiteral("INSERT INTO Address (NAME) VALUES ('%1')").arg(QString::fromLatin1(Marker))));
    AnsweringPrompt prompt;
    Prompt::install(&prompt);
    SecurityFrame frame;
    frame.load();
    QVERIFY(frame.cmdEncrypt->isEnabled());
    QVERIFY(!frame.cmdDecrypt->isEnabled());

    // Encrypting takes two passphrases: the new one and its confirmation.
    prompt.passes = { QStringLiteral("first"), QStringLiteral("first") };
    QTest::mouseClick(frame.cmdEncrypt, Qt::LeftButton);
    // On failure, the message shows every prompt text joined by '|', which tells why the book was
    // not sealed.
    QVERIFY2(SealedBook::forPath(Ostrel::DataPath), qPrintable(prompt.told.join(QLatin1Char('|'))));
    QVERIFY(frame.lblState->text().contains(QStringLiteral("encrypted")));
    QVERIFY(!frame.cmdEncrypt->isEnabled());
    // Edits go on in memory and reach the file encrypted.
    QVERIFY(exec(QStringLiteral("INSERT INTO Address (NAME) VALUES ('second %1')").arg(QString::fromLatin1(Marker))));
    // The row was added after sealing, yet the marker is absent from the file, so writes reach the
    // disk only in encrypted form.
    QVERIFY(!bytesOf(Ostrel::DataPath).contains(Marker));

    // Changing the passphrase takes three answers: the current one, the new one and its
    // confirmation.
    prompt.passes = { QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("second") };
    QTest::mouseClick(frame.cmdChange, Qt::LeftButton);
    QVERIFY(prompt.told.last().contains(QStringLiteral("changed")));
    // Closing all books and reopening them checks the file itself: the old passphrase no longer
    // opens it, the new one does, and both rows are still there.
    SealedBook::closeAll();
    QVERIFY(!SealedBook::open(Ostrel::DataPath, QStringLiteral("first")));
    QVERIFY(SealedBook::open(Ostrel::DataPath, QStringLiteral("second")));
    QCOMPARE(names().size(), 2);

    // Decrypting takes one answer, the current passphrase.
    prompt.passes = { QStringLiteral("second") };
    QTest::mouseClick(frame.cmdDecrypt, Qt::LeftButton);
    QVERIFY(!SealedBook::forPath(Ostrel::DataPath));
    // Both the open book and the sealed file format are gone, and 297 checks that the rows come
    // back in plain text, in order.
    QVERIFY(!isSealedFile(Ostrel::DataPath));
    QCOMPARE(names(),
             QStringList({ QString::fromLatin1(Marker), QStringLiteral("second ") + QString::fromLatin1(Marker) }));
    QVERIFY(frame.cmdEncrypt->isEnabled());
    Prompt::install(nullptr);
}

void TestSecurityFrame::mistypedOrWrongChangesNothing()
{
    TestHome home;
    QVERIFY(exec(QStringLiteral("CREATE TABLE Address (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME TEXT)")));
    AnsweringPrompt prompt;
    Prompt::install(&prompt);
    SecurityFrame frame;
    frame.load();
    const QByteArray plain = bytesOf(Ostrel::DataPath);
    // The confirmation differs by one character; the file bytes must stay identical to the plain
    // copy taken before.
    prompt.passes = { QStringLiteral("one"), QStringLiteral("0ne") };
    QTest::mouseClick(frame.cmdEncrypt, Qt::LeftButton);
    QVERIFY(prompt.told.last().contains(QStringLiteral("differ")));
    QCOMPARE(bytesOf(Ostrel::DataPath), plain);

    prompt.passes = { QStringLiteral("one"), QStringLiteral("one") };
    QTest::mouseClick(frame.cmdEncrypt, Qt::LeftButton);
    QVERIFY(SealedBook::forPath(Ostrel::DataPath));
    const QByteArray sealed = bytesOf(Ostrel::DataPath);
    // A wrong passphrase for decrypting leaves the sealed bytes untouched and the book open, and a
    // later insert still succeeds.
    prompt.passes = { QStringLiteral("two") };
    QTest::mouseClick(frame.cmdDecrypt, Qt::LeftButton);
    QVERIFY(prompt.told.last().contains(QStringLiteral("passphrase is wrong")));
    QCOMPARE(bytesOf(Ostrel::DataPath), sealed);
    QVERIFY(SealedBook::forPath(Ostrel::DataPath)); // still open, still usable
    QVERIFY(exec(QStringLiteral("INSERT INTO Address (NAME) VALUES ('x')")));
    SealedBook::closeAll();
    Prompt::install(nullptr);
}

void TestSecurityFrame::rememberThePassphrase()
{
    TestHome home;
    QVERIFY(exec(QStringLiteral("CREATE TABLE Address (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME TEXT)")));
    // Lookup, save and remove run over this map, keyed by book, so the test can see what would be
    // remembered.
    QMap<QString, QString> kept; // standing in for the desktop's secret store
    installPassphraseStore({ [&](const QString& b) { return kept.contains(b) ? std::optional(kept.value(b)) : std::nullopt; },
                             [&](const QString& b, const QString& p) { kept.insert(b, p); return true; },
                             [&](const QString& b) { return kept.remove(b) > 0; } });
    AnsweringPrompt prompt;
    Prompt::install(&prompt);
    SecurityFrame frame;
    frame.load();
    // Remembering is disabled while the book is not encrypted.
    QVERIFY(!frame.chkRemember->isEnabled());

    // Ticked in the prompt while encrypting: kept, and the box shows it.
    prompt.tickRemember = true;
    prompt.passes = { QStringLiteral("one"), QStringLiteral("one") };
    QTest::mouseClick(frame.cmdEncrypt, Qt::LeftButton);
    QVERIFY(SealedBook::forPath(Ostrel::DataPath));
    QCOMPARE(kept.values(), QStringList { QStringLiteral("one") });
    QVERIFY(frame.chkRemember->isEnabled());
    QVERIFY(frame.chkRemember->isChecked());

    // Unticked: forgotten. Ticked again: a wrong passphrase is not kept, the right one is.
    frame.chkRemember->click();
    QVERIFY(kept.isEmpty());
    QVERIFY(!frame.chkRemember->isChecked());
    // Ticking again asks for the passphrase; a wrong one is refused with a message, nothing is
    // stored and the box stays clear.
    prompt.passes = { QStringLiteral("wrong") };
    frame.chkRemember->click();
    QVERIFY(prompt.told.last().contains(QStringLiteral("wrong")));
    QVERIFY(kept.isEmpty());
    QVERIFY(!frame.chkRemember->isChecked());
    prompt.passes = { QStringLiteral("one") };
    frame.chkRemember->click();
    QCOMPARE(kept.values(), QStringList { QStringLiteral("one") });
    QVERIFY(frame.chkRemember->isChecked());

    SealedBook::closeAll();
    // An empty store is installed so that later tests do not use lambdas that capture this test's
    // map.
    installPassphraseStore({});
    Prompt::install(nullptr);
}

QTEST_MAIN(TestSecurityFrame)
#include "test_security_frame.moc"
