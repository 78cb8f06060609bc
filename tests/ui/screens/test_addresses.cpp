// SPDX-License-Identifier: GPL-3.0-or-later
// The Addresses screen and its two imports, on real databases and a real contacts folder tree made here:
// the folders searched, the questions asked, what each contact brings, the duplicate test with quotes and
// wildcard characters, broken sources told and skipped, and the listing switch.

#include "AddressesScreen.h"
#include "ContactImport.h"
#include "Database.h"
#include "FieldEditors.h"
#include "Globals.h"
#include "Prompt.h"
#include "RecordScreens.h"
#include "Schema.h"
#include "Settings.h"
#include "Startup.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {

// Creates the parent folders first, so nested contact folders such as Personal/Family/Deep work. A
// failed open fails the calling test, because QVERIFY returns from this helper and marks the
// failure.
void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// The card uses vCard 3.0 with CRLF line ends. Any extra text is placed just before END, so each
// property in it must end with "\r\n"; for example, card("Ann") gives BEGIN, VERSION, FN:Ann and
// END.
QByteArray card(const QByteArray& fn, const QByteArray& extra = QByteArray())
{
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:" + fn + "\r\n" + extra + "END:VCARD\r\n";
}

// Opens a fresh read-only connection for each call, so the rows seen include everything the import
// or screen has already written. Each row maps a column name to its value. A failed query is only
// warned about and gives an empty list.
QList<QVariantMap> rows(const QString& sql)
{
    QList<QVariantMap> out;
    DbConnection conn(Ostrel::DataPath, DbConnection::ReadOnly);
    QSqlQuery q(conn.db());
    if (!q.exec(sql))
        qWarning() << q.lastError().text();
    while (q.next()) {
        QVariantMap m;
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i)
            m.insert(r.fieldName(i), q.value(i));
        out << m;
    }
    return out;
}

// Names come back in ID order, which is the order of insertion. This lets the tests check the
// order in which an import added the contacts.
QStringList addressNames()
{
    QStringList names;
    for (const QVariantMap& m : rows(QStringLiteral("SELECT NAME FROM ADDRESS ORDER BY ID")))
        names << m.value(QStringLiteral("NAME")).toString();
    return names;
}

// PRINT is stored as 1 or 0. The marked listing of the Addresses screen shows the records stored
// with 1.
void addAddress(const QString& name, bool print = true)
{
    DbConnection conn(Ostrel::DataPath, DbConnection::ReadWrite);
    QSqlQuery q(conn.db());
    q.prepare(QStringLiteral("INSERT INTO ADDRESS (NAME, PRINT) VALUES (?, ?)"));
    q.addBindValue(name);
    q.addBindValue(print ? 1 : 0);
    QVERIFY(q.exec());
}

// Keeps only the per-contact questions, which are recognised by their fixed opening, and returns
// the text between the first and second blank lines. For example, "...List\n\nDirect Dan\n\nDo you
// want to import?" gives "Direct Dan".
QStringList contactQuestions(const ScriptedPrompt& prompt)
{
    QStringList names;
    for (const ScriptedPrompt::Question& q : prompt.questions())
        if (q.text.startsWith(QLatin1String("The following contact does NOT appear in your Address List\n\n")))
            names << q.text.section(QStringLiteral("\n\n"), 1, 1);
    return names;
}

// The fixture of the mail client's store.
QString makeContactsTree(const QString& root)
{
    // A card in the root folder itself. It is asked about first, because "." leads the list of
    // folders searched.
    writeFile(root + "/direct.vcf", card("Direct Dan"));
    writeFile(root + "/Personal/a.vcf",
              card("Ann Lee", "TEL;TYPE=HOME:111\r\nADR;TYPE=HOME:;;1 Ash Rd;Leeds;WY;LS1;UK\r\n")
                  + card("Bob Ray",
                         "ORG:Ray Ltd\r\nEMAIL:bob@ray.example\r\nTEL;TYPE=WORK:222\r\nTEL;TYPE=CELL:333\r\n"
                         "TEL;TYPE=WORK,FAX:555\r\nADR;TYPE=HOME:;;9 Home Way;Hull;;HU1;UK\r\n"
                         "ADR;TYPE=WORK:;;2 Mill Rd;York;NY;YO1;UK\r\n"));
    writeFile(root + "/Personal/Family/b.vcf", card("Cat Fox"));
    // This folder and the one below it lie three and four levels under the root. contactFolders
    // stops at Personal/Family, so these two cards are never offered.
    writeFile(root + "/Personal/Family/Deep/c.vcf", card("Deep Three"));
    writeFile(root + "/Personal/Family/Deep/Deeper/d.vcf", card("Deep Four"));
    // Deleted Items itself is left out, but its subfolder Rescued is still searched, as
    // foldersSearched expects.
    writeFile(root + "/Deleted Items/gone.vcf", card("Gone Gus"));
    writeFile(root + "/Deleted Items/Rescued/kept.vcf", card("Kept Kim"));
    // The first card has no END line and is reported as "broken.vcf: card 1". Good Gil, which
    // follows it in the same file, is still read and offered.
    writeFile(root + "/Work/broken.vcf",
              QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Half Hank\r\n") // never ends
                  + card("Good Gil"));
    // The escaped comma and semicolon in FN become the name "Smith, John; Jr". The TEL line
    // continued on a line that starts with a space is joined back into "1234".
    writeFile(root + "/Work/folded.vcf",
              "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Smith\\, John\\; Jr\r\nTEL;TYPE=HOME:12\r\n"
              " 34\r\nEND:VCARD\r\n");
    // Plain CSV with no BEGIN:VCARD, which is reported as "junk.vcf is not a vCard file".
    writeFile(root + "/Work/junk.vcf", "Name,Phone\nNot,A card\n");
    // There is no FN, so the name is built from N as family name, comma, given name: "Grey, Dora".
    writeFile(root + "/Work/nofn.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Grey;Dora;;;\r\nEND:VCARD\r\n");
    return root;
}

// The INSERT has no column list, so the values of each contact must follow the column order of
// createSql. The inner block closes the connection before CVR.INI is pointed at the new file.
void makeCalvaro(const QString& dir, const QString& createSql, const QList<QVariantList>& contacts)
{
    const QString db = dir + "/contacts.db";
    {
        DbConnection conn(db, DbConnection::ReadWriteCreate);
        QSqlQuery q(conn.db());
        QVERIFY2(q.exec(createSql), qPrintable(q.lastError().text()));
        for (const QVariantList& c : contacts) {
            QStringList marks;
            for (int i = 0; i < c.size(); ++i)
                marks << "?";
            q.prepare("INSERT INTO CONTACTS VALUES (" + marks.join(',') + ")");
            for (const QVariant& v : c)
                q.addBindValue(v);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
    }
    QVERIFY(WriteSetting(dir + "/CVR.INI", "Settings", "ContactsDBPath", db));
}

// The column order here is the order in which calvaroContact lists its values.
const char* const ContactsTable
    = "CREATE TABLE CONTACTS (FullName TEXT, SORTNAME TEXT, INVISIBLE INTEGER, Private INTEGER, Email1Address TEXT, "
      "HomeTelephoneNumber TEXT, BusinessTelephoneNumber TEXT, MobileTelephoneNumber TEXT, HomeFaxNumber TEXT, "
      "HomeAddressStreet TEXT, HomeAddressCity TEXT, HomeAddressState TEXT, HomeAddressPostalCode TEXT, "
      "HomeAddressCountry TEXT, BusinessAddressStreet TEXT, BusinessAddressCity TEXT, BusinessAddressState TEXT, "
      "BusinessAddressPostalCode TEXT, BusinessAddressCountry TEXT)";

QVariantList calvaroContact(const QString& name, int invisible, int isPrivate)
{
    return { name,        name,        invisible,   isPrivate,   name.left(3) + "@mail.example",
             "h-" + name, "w-" + name, "m-" + name, "f-" + name, "1 Home St",
             "Homeville", "HS",        "111",       "Homeland",  "2 Work Rd",
             "Worktown",  "WS",        "222",       "Workland" };
}

} // namespace

class TestAddresses : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void foldersSearched();
    void mailImportAsksForEachNewContact();
    void refusedContactIsAskedAgainNextTime();
    void sameContactInTwoFoldersIsAskedOnceAndStoredOnce_data();
    void sameContactInTwoFoldersIsAskedOnceAndStoredOnce();
    void yesToAllAndNoToAll_data();
    void yesToAllAndNoToAll();
    void failedSaveCountsNothingAsKept();
    void longerTextsAreCutAndTold();
    void nameIndexMatchesExactSubstrings_data();
    void nameIndexMatchesExactSubstrings();
    void quotesAndWildcardsInContactNames();
    void everyFieldKeptAndTheCutTold();
    void duplicateIsTheSameNameOrEmail_data();
    void duplicateIsTheSameNameOrEmail();
    void calvaroImport();
    void brokenCalvaroSourceIsToldAndOutlookStillRuns_data();
    void brokenCalvaroSourceIsToldAndOutlookStillRuns();
    void newRecordOnMarkedListingStaysVisible();
    void listingSwitchAndImportListing();
    void importButtonHiddenWithoutSources();
    void unreadableContactsFolderIsTold();
    void gridNewLineAndDeleteKey();
    void typingOnTheNewLineIsWritten_data();
    void typingOnTheNewLineIsWritten();
    void typingInTheGridsNewLineThenTab();
    void factoryBuildsTheThreeScreens();

private:
    // Rebuilt in init and dropped in cleanup, so each slot gets a fresh home folder, database and
    // settings.
    std::unique_ptr<TestHome> m_home;
    QString m_contacts;
};

// By default the import asks about the contacts folder first, because the Outlook flag is on and
// the Calvaro flag is off; the Calvaro slots switch these flags themselves. The Calvaro settings
// path is recorded even though no file exists there yet.
void TestAddresses::init()
{
    m_home = std::make_unique<TestHome>();
    QVERIFY(createRecordsDatabase(Ostrel::DataPath));
    m_contacts = m_home->file("contacts");
    QDir().mkpath(m_contacts);
    QVERIFY(writeSetting("ContactsFolder", m_contacts));
    QVERIFY(writeSetting("CalvaroSettingsFile", m_home->file("calvaro/CVR.INI")));
    Ostrel::OutlookInstalled = true;
    Ostrel::CalvaroInstalled = false;
}

void TestAddresses::cleanup()
{
    m_home.reset();
}

// The expected list leaves out Deleted Items itself and the folders deeper than Personal/Family.
void TestAddresses::foldersSearched()
{
    makeContactsTree(m_contacts);
    QStringList relative;
    for (const QString& f : ContactImport::contactFolders(m_contacts))
        relative << QDir(m_contacts).relativeFilePath(f);
    QCOMPARE(relative, (QStringList { ".", "Deleted Items/Rescued", "Personal", "Personal/Family", "Work" }));
}

// Ann Lee is already in the book under other capitals, so she is never asked about and counts as
// the single duplicate. The other contacts are asked about in folder order: root, Rescued,
// Personal, Family, Work.
void TestAddresses::mailImportAsksForEachNewContact()
{
    makeContactsTree(m_contacts);
    addAddress("ANN LEE"); // the same name in other capitals: that contact is not new
    ScriptedPrompt prompt;
    // The source question, then one per new contact: Yes to all but Cat Fox; then the problems are told.
    prompt.setNextAnswers({ PromptAnswer::Yes, PromptAnswer::Yes, PromptAnswer::Yes, PromptAnswer::Yes,
                            PromptAnswer::No, PromptAnswer::Yes, PromptAnswer::Yes, PromptAnswer::Yes,
                            PromptAnswer::Ok });
    ContactImport::runAddressImport();

    const ScriptedPrompt::Question first = prompt.questions().first();
    QCOMPARE(first.text, "Do you want to import from your contacts folder?\n\n" + QDir::toNativeSeparators(m_contacts));
    QCOMPARE(first.title, QStringLiteral("Address import from the contacts folder"));
    QCOMPARE(first.buttons, PromptButtons::YesNo);
    QCOMPARE(first.icon, PromptIcon::Question);
    QCOMPARE(
        contactQuestions(prompt),
        (QStringList { "Direct Dan", "Kept Kim", "Bob Ray", "Cat Fox", "Good Gil", "Smith, John; Jr", "Grey, Dora" }));
    // at(1) is the first per-contact question, about Direct Dan.
    const ScriptedPrompt::Question perContact = prompt.questions().at(1);
    QCOMPARE(perContact.text,
             QStringLiteral("The following contact does NOT appear in your Address List\n\nDirect "
                            "Dan\n\nDo you want to import?"));
    QCOMPARE(perContact.title, QStringLiteral("Address import from the contacts folder"));
    QCOMPARE(perContact.buttons, PromptButtons::YesNoAll);
    // No question or title names another program.
    for (const ScriptedPrompt::Question& q : prompt.questions())
        QVERIFY2(!(q.text + q.title).contains("Outlook") && !(q.text + q.title).contains("Microsoft"),
                 qPrintable(q.text));

    // The summary, with the problems (the file that is no vCard and the broken card), told once at the end.
    const ScriptedPrompt::Question told = prompt.questions().last();
    QCOMPARE(told.title, QStringLiteral("Address import from the contacts folder"));
    QCOMPARE(told.icon, PromptIcon::Exclamation);
    QVERIFY2(told.text.startsWith("The import from the contacts folder " + QDir::toNativeSeparators(m_contacts)
                                  + " has ended.\n\nAdded: 6\nSkipped: 2\nDuplicates (already in the address book, "
                                    "or met twice): 1\n\n"),
             qPrintable(told.text));
    QVERIFY2(told.text.contains("junk.vcf is not a vCard file"), qPrintable(told.text));
    QVERIFY2(told.text.contains("broken.vcf: card 1"), qPrintable(told.text));

    // The six Yes answers give six added names, appended in the order they were asked about, after
    // the ANN LEE that was already in the book.
    QCOMPARE(addressNames(),
             (QStringList { "ANN LEE", "Direct Dan", "Kept Kim", "Bob Ray", "Good Gil", "Smith, John; Jr",
                            "Grey, Dora" }));
    // Bob has a company and two addresses: his home address, his work fax standing in for the missing home fax.
    const QVariantMap bob = rows("SELECT * FROM ADDRESS WHERE NAME = 'Bob Ray'").first();
    QCOMPARE(bob.value("PRINT").toInt(), 1);
    QCOMPARE(bob.value("EMAIL").toString(), QStringLiteral("bob@ray.example"));
    QCOMPARE(bob.value("WORKPHONE").toString(), QStringLiteral("222"));
    QCOMPARE(bob.value("CELLPHONE").toString(), QStringLiteral("333"));
    QCOMPARE(bob.value("FAX").toString(), QStringLiteral("555"));
    // The address is built as street, then city and postcode, then country, one per line. The
    // empty region adds nothing to the second line.
    QCOMPARE(bob.value("ADDRESS").toString(), QStringLiteral("9 Home Way\nHull HU1\nUK"));
    const QVariantMap smith = rows("SELECT * FROM ADDRESS WHERE NAME LIKE 'Smith%'").first();
    QCOMPARE(smith.value("HOMEPHONE").toString(), QStringLiteral("1234")); // a folded line
}

// Refusing a contact stores nothing about it, so the next run offers it again. Ann and Cy, stored
// the first time, now count as already in the book and are not asked about.
void TestAddresses::refusedContactIsAskedAgainNextTime()
{
    writeFile(m_contacts + "/Friends/f.vcf", card("Ann") + card("Bea") + card("Cy"));
    ScriptedPrompt prompt;
    prompt.setNextAnswers({ PromptAnswer::Yes, PromptAnswer::Yes, PromptAnswer::No, PromptAnswer::Yes });
    ContactImport::runAddressImport();
    QCOMPARE(contactQuestions(prompt), (QStringList { "Ann", "Bea", "Cy" }));
    QCOMPARE(addressNames(), (QStringList { "Ann", "Cy" }));

    prompt.clear();
    // The source question, then No for Bea, the only contact asked about this time.
    prompt.setNextAnswers({ PromptAnswer::Yes, PromptAnswer::No });
    ContactImport::runAddressImport();
    QCOMPARE(contactQuestions(prompt), QStringList { "Bea" });
    QCOMPARE(addressNames(), (QStringList { "Ann", "Cy" }));
}

// One person kept in two folders of the contacts tree (and twice in one file) is one contact: asked about
// once, and stored once when the answer is Yes.
void TestAddresses::sameContactInTwoFoldersIsAskedOnceAndStoredOnce_data()
{
    QTest::addColumn<PromptAnswer>("answer");
    QTest::addColumn<QStringList>("stored");
    QTest::newRow("Yes") << PromptAnswer::Yes << QStringList { "Ann Lee" };
    QTest::newRow("No") << PromptAnswer::No << QStringList();
}

// The capitals differ in "ann lee", and the third card has no phone at all, yet all three cards
// are treated as one contact. The two later copies count as "met twice" whether the first copy was
// accepted or refused.
void TestAddresses::sameContactInTwoFoldersIsAskedOnceAndStoredOnce()
{
    QFETCH(PromptAnswer, answer);
    QFETCH(QStringList, stored);
    writeFile(m_contacts + "/Family/ann.vcf", card("Ann Lee", "TEL;TYPE=HOME:111\r\n"));
    writeFile(m_contacts + "/Work/people.vcf", card("ann lee", "TEL;TYPE=WORK:222\r\n") + card("Ann Lee"));
    ScriptedPrompt prompt;
    prompt.setNextAnswers({ PromptAnswer::Yes, answer });
    ContactImport::runAddressImport();
    QCOMPARE(contactQuestions(prompt), QStringList { "Ann Lee" });
    QCOMPARE(addressNames(), stored);
    QVERIFY2(prompt.questions().last().text.contains("or met twice): 2"), qPrintable(prompt.questions().last().text));
}

// Yes to all adds this contact and every further new one without asking; No to all leaves out this one and the
// rest. Contacts already in the book are never asked about either way.
void TestAddresses::yesToAllAndNoToAll_data()
{
    QTest::addColumn<QList<PromptAnswer>>("answers");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("counts");
    QTest::newRow("No, then Yes to all") << QList<PromptAnswer> { PromptAnswer::No, PromptAnswer::YesToAll }
                                         << QStringList { "Ann", "Bea" } << QStringList { "Dot", "Bea", "Cy", "Eve" }
                                         << "Added: 3\nSkipped: 1\n";
    QTest::newRow("Yes, then No to all") << QList<PromptAnswer> { PromptAnswer::Yes, PromptAnswer::NoToAll }
                                         << QStringList { "Ann", "Bea" } << QStringList { "Dot", "Ann" }
                                         << "Added: 1\nSkipped: 3\n";
    QTest::newRow("Yes to all at once") << QList<PromptAnswer> { PromptAnswer::YesToAll } << QStringList { "Ann" }
                                        << QStringList { "Dot", "Ann", "Bea", "Cy", "Eve" } << "Added: 4\nSkipped: 0\n";
}

// Dot is in the book and is never asked about, so each row counts exactly one duplicate. In the
// first row, No for Ann and then Yes to all at Bea adds Bea, Cy and Eve, giving 3 added and 1
// skipped.
void TestAddresses::yesToAllAndNoToAll()
{
    QFETCH(QList<PromptAnswer>, answers);
    QFETCH(QStringList, asked);
    QFETCH(QStringList, stored);
    QFETCH(QString, counts);
    addAddress("Dot");
    writeFile(m_contacts + "/Friends/f.vcf", card("Ann") + card("Bea") + card("Cy") + card("Dot") + card("Eve"));
    ScriptedPrompt prompt;
    // The leading Yes answers the source question that runAddressImport asks before any contact.
    prompt.setNextAnswers(QList<PromptAnswer> { PromptAnswer::Yes } + answers);
    ContactImport::runAddressImport();
    QCOMPARE(contactQuestions(prompt), asked);
    QCOMPARE(addressNames(), stored);
    const ScriptedPrompt::Question summary = prompt.questions().last();
    // Information rather than Exclamation, because none of these runs has a problem to report.
    QCOMPARE(summary.icon, PromptIcon::Information);
    QVERIFY2(summary.text.contains(counts + "Duplicates (already in the address book, or met twice): 1"),
             qPrintable(summary.text));
}

// Another program reading the address book while the import saves: the save fails, and the report neither
// counts the lost records as kept nor leaves any of them behind.
void TestAddresses::failedSaveCountsNothingAsKept()
{
    writeFile(m_contacts + "/Friends/f.vcf", card("Ann") + card("Bea"));
    DbConnection reader(Ostrel::DataPath, DbConnection::ReadOnly);
    QSqlQuery hold(reader.db());
    ScriptedPrompt prompt;
    // The callback runs when a question is asked. When Bea is asked about, a transaction is opened
    // on the second connection and a row is read, which leaves a read lock held while the import
    // tries to save.
    prompt.setOnAsk([&](const ScriptedPrompt::Question& q) {
        if (q.text.contains(QLatin1String("\n\nBea\n\n"))) {
            QVERIFY(hold.exec(QStringLiteral("BEGIN")));
            QVERIFY(hold.exec(QStringLiteral("SELECT COUNT(*) FROM ADDRESS")));
            QVERIFY(hold.next()); // a read lock held until the end of the import
        }
    });
    prompt.setNextAnswers({ PromptAnswer::Yes, PromptAnswer::Yes });
    const ContactImport::ImportReport report = ContactImport::importMailContacts(Ostrel::DataPath, m_contacts);
    // finish() releases the open result set so that COMMIT can run on the same connection.
    hold.finish();
    QVERIFY(hold.exec(QStringLiteral("COMMIT")));
    QCOMPARE(report.added, 0);
    QCOMPARE(report.problems.size(), 1);
    QVERIFY2(report.problems.first().startsWith(QLatin1String("The last imported addresses could not be saved.")),
             qPrintable(report.problems.first()));
    // Ann, accepted before the lock was taken, is not in the book either.
    QVERIFY(addressNames().isEmpty());
}

// A contact whose texts are longer than the address book holds is added with them cut, and the cut is told.
void TestAddresses::longerTextsAreCutAndTold()
{
    // 60 letters plus "@example.org" make 72 characters. The EMAIL column keeps the first 50,
    // which are all letters e.
    const QByteArray email = QByteArray(60, 'e') + "@example.org";
    writeFile(m_contacts + "/Friends/f.vcf", card("Ann", "EMAIL:" + email + "\r\n") + card("Bea"));
    ScriptedPrompt prompt;
    prompt.setNextAnswers({ PromptAnswer::Yes, PromptAnswer::Yes });
    const ContactImport::ImportReport report = ContactImport::importMailContacts(Ostrel::DataPath, m_contacts);
    // Bea has nothing too long, so she is added without a problem; only Ann is named in the
    // report.
    QCOMPARE(report.added, 2);
    QCOMPARE(report.problems,
             QStringList { "The contact Ann was added with these fields cut to the length the address book holds: "
                           "EMAIL (50 characters)" });
    QCOMPARE(rows("SELECT EMAIL FROM ADDRESS WHERE NAME = 'Ann'").first().value("EMAIL").toString(),
             QString::fromLatin1(email.left(50)));
}

// Each row sets a list of names, a needle and whether anyContains should find it. The needle is
// matched as a literal substring, ignoring case, in any name added. Characters that act as
// wildcards in SQL LIKE or in glob patterns match only themselves.
void TestAddresses::nameIndexMatchesExactSubstrings_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<bool>("found");
    QTest::newRow("apostrophe") << QStringList { "The O'Brien Family" } << "O'Brien" << true;
    QTest::newRow("double quote") << QStringList { "Bob \"Bud\" Ray" } << "\"Bud\"" << true;
    QTest::newRow("percent is no wildcard") << QStringList { "50 Club" } << "50%" << false;
    QTest::newRow("percent itself") << QStringList { "50% Club" } << "50%" << true;
    QTest::newRow("underscore is no wildcard") << QStringList { "AxB Ltd" } << "A_B" << false;
    QTest::newRow("star is no wildcard") << QStringList { "Ann", "Bea" } << "*" << false;
    QTest::newRow("question mark is no wildcard") << QStringList { "Ann" } << "A?n" << false;
    QTest::newRow("bracket is no pattern") << QStringList { "Ann" } << "[A]nn" << false;
    QTest::newRow("case ignored") << QStringList { "ANN LEE" } << "ann lee" << true;
    QTest::newRow("case ignored beyond ASCII")
        << QStringList { QString::fromUtf8("MÜLLER GmbH") } << QString::fromUtf8("müller") << true;
    // "al" lies inside "Hal" without starting it, so the match need not begin at the start of a
    // name.
    QTest::newRow("short needle") << QStringList { "Hal" } << "al" << true;
    QTest::newRow("prefix of a longer name") << QStringList { "Ann Lee-Smith" } << "Ann Lee" << true;
    QTest::newRow("longer than every name") << QStringList { "Ann" } << "Ann Lee" << false;
    // An empty needle is found whenever there is at least one name, and never in an empty index.
    QTest::newRow("empty needle, names") << QStringList { "Ann" } << "" << true;
    QTest::newRow("empty needle, no names") << QStringList {} << "" << false;
}

void TestAddresses::nameIndexMatchesExactSubstrings()
{
    QFETCH(QStringList, names);
    QFETCH(QString, needle);
    ContactImport::NameIndex index;
    for (const QString& n : names)
        index.add(n);
    QTEST(index.anyContains(needle), "found");
}

// The answers: the source question, No for "%", No for "_", and Yes for the long name. Its quotes
// and wildcard characters must be stored as they are written.
void TestAddresses::quotesAndWildcardsInContactNames()
{
    addAddress("Ann Lee");
    addAddress("Zed");
    // As patterns "%" and "_" would match every address and never be offered; as names they are new.
    writeFile(m_contacts + "/Odd/odd.vcf", card("%") + card("_") + card("O'Neil \"Ned\" 100%_*"));
    ScriptedPrompt prompt;
    prompt.setNextAnswers({ PromptAnswer::Yes, PromptAnswer::No, PromptAnswer::No, PromptAnswer::Yes });
    ContactImport::runAddressImport();
    QCOMPARE(contactQuestions(prompt), (QStringList { "%", "_", "O'Neil \"Ned\" 100%_*" }));
    QCOMPARE(addressNames(), (QStringList { "Ann Lee", "Zed", "O'Neil \"Ned\" 100%_*" }));
    // The imported one is now in the book; the two refused are asked about again.
    prompt.clear();
    prompt.setNextAnswers({ PromptAnswer::Yes, PromptAnswer::No, PromptAnswer::No });
    ContactImport::runAddressImport();
    // The long name is now in the book and is matched as plain text, so only the two refused names
    // are asked about.
    QCOMPARE(contactQuestions(prompt), (QStringList { "%", "_" }));
}

// A card's fields without a column land in OTHER as labelled lines; a card with more than OTHER holds is
// stored cut and named in the summary with what was cut.
void TestAddresses::everyFieldKeptAndTheCutTold()
{
    writeFile(m_contacts + "/f.vcf",
              card("Ann Lee", "ORG:Lee Ltd\r\nTITLE:Chemist\r\nEMAIL:ann@lee.example\r\nEMAIL:ann@home.example\r\n"
                              "NOTE:Allergic to penicillin\r\n")
                  + card("Bob Ray", "NICKNAME:Bobby\r\nNOTE:" + QByteArray(300, 'x') + "\r\n"));
    ScriptedPrompt prompt;
    // Yes to all at Ann adds Bob without asking, and Ok dismisses the summary, which has something
    // to report.
    prompt.setNextAnswers({ PromptAnswer::Yes, PromptAnswer::YesToAll, PromptAnswer::Ok });
    ContactImport::runAddressImport();
    const QVariantMap ann = rows("SELECT * FROM ADDRESS WHERE NAME = 'Ann Lee'").first();
    QCOMPARE(ann.value("EMAIL").toString(), QStringLiteral("ann@lee.example"));
    // Only the first EMAIL goes into the EMAIL column. The second goes into OTHER with its own
    // label, and the lines are joined by "\n" with no newline at the end.
    QCOMPARE(ann.value("OTHER").toString(), QStringLiteral("Organisation: Lee Ltd\nTitle: Chemist\n"
                                                           "E-mail: ann@home.example\nNote: Allergic to penicillin"));
    const QString bobOther = rows("SELECT OTHER FROM ADDRESS WHERE NAME = 'Bob Ray'").first().value("OTHER").toString();
    // "Nickname: Bobby\nNote: " followed by 300 letters x is longer than the 250 characters that
    // OTHER holds, so the text is cut to 250, ending in "...".
    QCOMPARE(bobOther.size(), 250);
    QVERIFY(bobOther.startsWith("Nickname: Bobby\nNote: xxx"));
    QVERIFY(bobOther.endsWith("..."));
    const ScriptedPrompt::Question summary = prompt.questions().last();
    QCOMPARE(summary.icon, PromptIcon::Exclamation);
    QVERIFY2(summary.text.contains("Added: 2\n"), qPrintable(summary.text));
    QVERIFY2(summary.text.contains("hold more than the Other field can keep; what is named was cut or left out:\n"
                                   "Bob Ray (Note (cut))"),
             qPrintable(summary.text));
    // Everything Ann brought fits, so she is not named in the list of cut contacts.
    QVERIFY2(!summary.text.contains("Ann Lee ("), qPrintable(summary.text));
}

// A contact is in the book when its folded name or one of its e-mail addresses is there; a name that only
// holds another (or is held by one) is a different person and is asked about.
void TestAddresses::duplicateIsTheSameNameOrEmail_data()
{
    QTest::addColumn<QString>("bookName");
    QTest::addColumn<QString>("bookEmail");
    QTest::addColumn<QByteArray>("cardData");
    QTest::addColumn<bool>("asked");
    QTest::newRow("name inside another") << "Leading and trailing" << "" << card("Li") << true;
    QTest::newRow("name holding another") << "Li" << "" << card("Li Wei") << true;
    QTest::newRow("other capitals") << "ann lee" << "" << card("ANN LEE") << false;
    QTest::newRow("accents folded") << "Zoe Muller" << "" << card("Zo\xC3\xAB M\xC3\xBCller") << false;
    QTest::newRow("blanks evened") << "Ann  Lee" << "" << card("Ann Lee") << false;
    QTest::newRow("same e-mail, other name")
        << "Robert Ray" << "bob@ray.example" << card("Bob Ray", "EMAIL:BOB@Ray.example\r\n") << false;
    QTest::newRow("second e-mail the same") << "Robert Ray" << "bob@ray.example"
                                            << card("Bob Ray", "EMAIL;TYPE=PREF:b@x.example\r\nEMAIL:bob@ray.example\r\n")
                                            << false;
    QTest::newRow("other name, other e-mail")
        << "Robert Ray" << "bob@ray.example" << card("Bob Ray", "EMAIL:bob@work.example\r\n") << true;
    QTest::newRow("no name from N matches")
        << "Grey, Dora" << "" << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Grey;Dora;;;\r\nEND:VCARD\r\n") << false;
}

// The book row gets the name and e-mail address of the data row. The card is imported directly,
// with a single Yes for a per-contact question, so the book ends with one row, or two when the
// contact was asked about and added.
void TestAddresses::duplicateIsTheSameNameOrEmail()
{
    QFETCH(QString, bookName);
    QFETCH(QString, bookEmail);
    QFETCH(QByteArray, cardData);
    QFETCH(bool, asked);
    {
        DbConnection conn(Ostrel::DataPath, DbConnection::ReadWrite);
        QSqlQuery q(conn.db());
        q.prepare(QStringLiteral("INSERT INTO ADDRESS (NAME, EMAIL, PRINT) VALUES (?, ?, 1)"));
        q.addBindValue(bookName);
        q.addBindValue(bookEmail);
        QVERIFY(q.exec());
    }
    writeFile(m_contacts + "/f.vcf", cardData);
    ScriptedPrompt prompt;
    prompt.setNextAnswers({ PromptAnswer::Yes });
    const ContactImport::ImportReport report = ContactImport::importMailContacts(Ostrel::DataPath, m_contacts);
    QCOMPARE(report.asked, asked ? 1 : 0);
    QCOMPARE(report.added, asked ? 1 : 0);
    QCOMPARE(report.duplicates, asked ? 0 : 1);
    QCOMPARE(addressNames().size(), asked ? 2 : 1);
}

// The Calvaro import adds new contacts without asking about each one. The only questions are the
// source question and the summary, which is why a single Yes is enough.
void TestAddresses::calvaroImport()
{
    const QString dir = m_home->file("calvaro");
    QDir().mkpath(dir);
    makeCalvaro(dir, ContactsTable,
                { calvaroContact("Priv Pat", 0, 1), calvaroContact("Biz Bea", 0, 0), calvaroContact("Hidden Hal", 1, 0),
                  calvaroContact("Ann Lee", 0, 0), calvaroContact("O'Hara %_", 0, 0) });
    // The book name only contains "Ann Lee", yet the Calvaro contact Ann Lee is left out as the
    // one duplicate. Here a containing name is enough, unlike the contacts-folder import.
    addAddress("Ann Lee-Smith");
    Ostrel::CalvaroInstalled = true;
    Ostrel::OutlookInstalled = false;
    ScriptedPrompt prompt;
    prompt.setNextAnswers({ PromptAnswer::Yes });
    ContactImport::runAddressImport();
    QCOMPARE(prompt.questions().size(), 2);
    QCOMPARE(prompt.questions().first().text, QStringLiteral("Do you wish to import from Calvaro?"));
    QCOMPARE(prompt.questions().first().title, QStringLiteral("Address import from Calvaro"));
    const ScriptedPrompt::Question summary = prompt.questions().last();
    QCOMPARE(summary.title, QStringLiteral("Address import from Calvaro"));
    QCOMPARE(summary.icon, PromptIcon::Information);
    QCOMPARE(summary.text,
             QStringLiteral("The import from Calvaro has ended.\n\nAdded: 3\nSkipped: 0\nDuplicates "
                            "(already in the address book, or met twice): 1"));
    // In the order of the sort name; the invisible one and the one already in the book left out.
    QCOMPARE(addressNames(), (QStringList { "Ann Lee-Smith", "Biz Bea", "O'Hara %_", "Priv Pat" }));
    const QVariantMap pat = rows("SELECT * FROM ADDRESS WHERE NAME = 'Priv Pat'").first();
    // Pat is marked private and gets her home address, while Bea, who is not, gets her business
    // address. In both, postcode and region follow the city on the second line.
    QCOMPARE(pat.value("ADDRESS").toString(), QStringLiteral("1 Home St\nHomeville HS 111\nHomeland"));
    QCOMPARE(pat.value("EMAIL").toString(), QStringLiteral("Pri@mail.example"));
    QCOMPARE(pat.value("HOMEPHONE").toString(), QStringLiteral("h-Priv Pat"));
    QCOMPARE(pat.value("WORKPHONE").toString(), QStringLiteral("w-Priv Pat"));
    QCOMPARE(pat.value("CELLPHONE").toString(), QStringLiteral("m-Priv Pat"));
    QCOMPARE(pat.value("FAX").toString(), QStringLiteral("f-Priv Pat"));
    QCOMPARE(pat.value("PRINT").toInt(), 1);
    const QVariantMap bea = rows("SELECT * FROM ADDRESS WHERE NAME = 'Biz Bea'").first();
    QCOMPARE(bea.value("ADDRESS").toString(), QStringLiteral("2 Work Rd\nWorktown WS 222\nWorkland"));

    // A second import finds them all.
    prompt.setNextAnswers({ PromptAnswer::Yes });
    // The second run adds nothing. The contact with the apostrophe, percent sign and underscore is
    // found as already in the book.
    ContactImport::runAddressImport();
    QCOMPARE(addressNames().size(), 4);
}

void TestAddresses::brokenCalvaroSourceIsToldAndOutlookStillRuns_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing file") << "missing"
                                  << "does not exist";
    QTest::newRow("not a database") << "garbage"
                                    << "could not be read";
    QTest::newRow("no CONTACTS table") << "notable"
                                       << "no table CONTACTS";
    QTest::newRow("a field missing") << "nofield"
                                     << "lacks the field Private";
    QTest::newRow("damaged pages") << "damaged"
                                   << "could not be read";
}

// Each kind breaks the Calvaro source in one way. CVR.INI points at the broken file, and both
// flags are on, because init left Outlook set.
void TestAddresses::brokenCalvaroSourceIsToldAndOutlookStillRuns()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString dir = m_home->file("calvaro");
    QDir().mkpath(dir);
    const QString db = dir + "/contacts.db";
    // 4096 bytes of the letter x, with no database header, so the file cannot be opened as a
    // database.
    if (kind == "garbage") {
        writeFile(db, QByteArray(4096, 'x'));
    } else if (kind == "notable") {
        DbConnection conn(db, DbConnection::ReadWriteCreate);
        QSqlQuery(conn.db()).exec("CREATE TABLE OTHER (A TEXT)");
    } else if (kind == "nofield") {
        DbConnection conn(db, DbConnection::ReadWriteCreate);
        QString sql = QString::fromLatin1(ContactsTable);
        sql.replace("Private INTEGER, ", "");
        QVERIFY(QSqlQuery(conn.db()).exec(sql));
    } else if (kind == "damaged") {
        {
            DbConnection conn(db, DbConnection::ReadWriteCreate);
            QSqlQuery q(conn.db());
            QVERIFY(q.exec(QString::fromLatin1(ContactsTable)));
            conn.db().transaction();
            for (int i = 0; i < 400; ++i)
                q.exec(QStringLiteral("INSERT INTO CONTACTS (FullName, INVISIBLE) VALUES ('%1', 0)")
                           .arg(QString(200, QChar(u'a' + i % 26))));
            conn.db().commit();
        }
        QFile f(db);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.seek(4096 * 3);
        f.write(QByteArray(4096 * 4, '\x5a'));
    }
    QVERIFY(WriteSetting(dir + "/CVR.INI", "Settings", "ContactsDBPath", db));
    writeFile(m_contacts + "/Friends/f.vcf", card("Ann"));
    Ostrel::CalvaroInstalled = true;
    ScriptedPrompt prompt;
    // The answers: Yes to Calvaro, Ok to its Critical report, Yes to the contacts folder, and Yes
    // to Ann. The last summary needs no answer.
    prompt.setNextAnswers({ PromptAnswer::Yes, PromptAnswer::Ok, PromptAnswer::Yes, PromptAnswer::Yes });
    ContactImport::runAddressImport();
    QCOMPARE(prompt.questions().size(), 5); // Calvaro, its summary, the contacts folder, Ann, its summary
    const ScriptedPrompt::Question told = prompt.questions().at(1);
    QCOMPARE(told.title, QStringLiteral("Address import from Calvaro"));
    QCOMPARE(told.icon, PromptIcon::Critical);
    QVERIFY2(told.text.contains("The Calvaro contacts database"), qPrintable(told.text));
    QVERIFY2(told.text.contains(reason), qPrintable(told.text));
    QCOMPARE(addressNames(), QStringList { "Ann" });
}

// A record added while only the marked addresses are listed stays in that listing, with its tick
// set. Unticking it afterwards does not drop it until the listing is run again.
void TestAddresses::newRecordOnMarkedListingStaysVisible()
{
    addAddress("Marked Mo", true);
    addAddress("Unmarked Una", false);
    {
        ScriptedPrompt prompt;
        AddressesScreen screen;
        QVERIFY(screen.load());
        screen.show();
        QCOMPARE(screen.model()->recordCount(), 2);
        screen.switchListing();
        QCOMPARE(screen.cmdInclude->text(), QStringLiteral("Include"));
        QCOMPARE(screen.model()->recordCount(), 1);
        screen.addNewRecord();
        QCOMPARE(screen.model()->recordCount(), 2);
        QCOMPARE(screen.currentRow(), 1);
        QVERIFY(screen.SSCheck1->isChecked());
        QVERIFY(screen.txtName->isEnabled());
        screen.txtName->setText("New Ned");
        screen.txtAddress->setPlainText("3 New St\nNewtown");
        QVERIFY(screen.updateRecord());
        // Unticking keeps the record on the marked listing until it is run again.
        screen.SSCheck1->setChecked(false);
        screen.moveFirst();
        QCOMPARE(screen.model()->recordCount(), 2);
        // Only when OSTREL_GRAB_DIR is set does the test save a picture of the screen, at a fixed
        // size.
        if (qEnvironmentVariableIsSet("OSTREL_GRAB_DIR")) {
            screen.resize(1100, 720);
            screen.grab().save(qEnvironmentVariable("OSTREL_GRAB_DIR") + "/addresses.png");
        }
        screen.close();
        // Adding, saving, moving and closing ask no question on this path.
        QVERIFY(prompt.questions().isEmpty());
    }
    const QVariantMap ned = rows("SELECT * FROM ADDRESS WHERE NAME = 'New Ned'").first();
    QCOMPARE(ned.value("PRINT").toInt(), 0);
    QCOMPARE(ned.value("ADDRESS").toString(), QStringLiteral("3 New St\nNewtown"));
    // Reopened: all three, in name order.
    AddressesScreen again;
    QVERIFY(again.load());
    QCOMPARE(again.model()->recordCount(), 3);
    QCOMPARE(again.model()->value(1, "NAME").toString(), QStringLiteral("New Ned"));
    // After reopening, all records are listed by name, and the first one is shown in the fields.
    QCOMPARE(again.txtName->text(), QStringLiteral("Marked Mo"));
}

// The Include/Exclude button starts with no text. Each switch toggles between the marked listing
// (Include) and all addresses (Exclude).
void TestAddresses::listingSwitchAndImportListing()
{
    addAddress("Marked Mo", true);
    addAddress("Unmarked Una", false);
    writeFile(m_contacts + "/Friends/f.vcf", card("Ann"));
    ScriptedPrompt prompt;
    AddressesScreen screen;
    QVERIFY(screen.load());
    QVERIFY(screen.cmdInclude->text().isEmpty());
    screen.switchListing();
    QCOMPARE(screen.cmdInclude->text(), QStringLiteral("Include"));
    QCOMPARE(screen.model()->recordCount(), 1);
    screen.switchListing();
    QCOMPARE(screen.cmdInclude->text(), QStringLiteral("Exclude"));
    QCOMPARE(screen.model()->recordCount(), 2);
    // After an import only the marked addresses show, and the switch says so.
    prompt.setNextAnswers({ PromptAnswer::Yes, PromptAnswer::Yes });
    screen.importContacts();
    QCOMPARE(screen.cmdInclude->text(), QStringLiteral("Include"));
    QVERIFY2(screen.cmdInclude->toolTip().contains("only the addresses included in the Book"),
             qPrintable(screen.cmdInclude->toolTip()));
    QCOMPARE(screen.model()->recordCount(), 2);
    QCOMPARE(screen.model()->value(0, "NAME").toString(), QStringLiteral("Ann"));
    QCOMPARE(screen.model()->value(1, "NAME").toString(), QStringLiteral("Marked Mo"));
}

void TestAddresses::importButtonHiddenWithoutSources()
{
    Ostrel::OutlookInstalled = false;
    Ostrel::CalvaroInstalled = false;
    AddressesScreen screen;
    QVERIFY(screen.load());
    screen.show();
    QVERIFY(!screen.cmdImport->isVisible());
    // An empty book: the fields wait for New.
    QVERIFY(!screen.txtName->isEnabled());
    QVERIFY(!screen.cmdUpdate->isEnabled());
    QVERIFY(screen.cmdNew->isEnabled());
}

// With one record in the book, row 1 of the model is the new-record line.
void TestAddresses::gridNewLineAndDeleteKey()
{
    addAddress("Keep Kay");
    ScriptedPrompt prompt;
    AddressesScreen screen;
    QVERIFY(screen.load());
    screen.show();
    FilteredRecordSet* m = screen.model();
    // A value typed on the new line adds a record marked for the book, and it becomes current.
    QVERIFY(m->isNewRecordLine(1));
    QVERIFY(m->setData(m->index(1, m->fieldIndex("NAME")), QStringLiteral("Grid Gail")));
    QCOMPARE(m->recordCount(), 2);
    QCOMPARE(screen.txtName->text(), QStringLiteral("Grid Gail"));
    QCOMPARE(rows("SELECT PRINT FROM ADDRESS WHERE NAME = 'Grid Gail'").first().value("PRINT").toInt(), 1);
    // The Delete key asks first; No keeps the record, Yes deletes it.
    prompt.setNextAnswers({ PromptAnswer::No, PromptAnswer::Yes });
    screen.grid()->setFocus();
    QTest::keyClick(screen.grid(), Qt::Key_Delete);
    QCOMPARE(m->recordCount(), 2);
    QTest::keyClick(screen.grid(), Qt::Key_Delete);
    QCOMPARE(m->recordCount(), 1);
    QCOMPARE(prompt.questions().size(), 2);
    QCOMPARE(prompt.questions().first().text, QStringLiteral("Do you want to Delete this Record ?"));
    QCOMPARE(prompt.questions().first().title, QStringLiteral("Question?"));
    QCOMPARE(prompt.questions().first().defaultAnswer, std::optional<PromptAnswer>(PromptAnswer::No));
    QCOMPARE(addressNames(), QStringList { "Keep Kay" });
    QCOMPARE(screen.txtName->text(), QStringLiteral("Keep Kay"));
}

void TestAddresses::typingOnTheNewLineIsWritten_data()
{
    QTest::addColumn<QString>("leave");
    QTest::addColumn<bool>("keyboard"); // else the texts are set from outside, as a screen reader sets them
    QTest::newRow("move to another record") << "move" << true;
    QTest::newRow("Update") << "update" << true;
    QTest::newRow("close") << "close" << true;
    QTest::newRow("set from outside, Update") << "update" << false;
    QTest::newRow("set from outside, move") << "move" << false;
}

// Leaving the new line by moving, by Update or by closing writes the typed record without asking.
// The record is stored marked for the book, whether the texts were typed or set directly.
void TestAddresses::typingOnTheNewLineIsWritten()
{
    QFETCH(QString, leave);
    QFETCH(bool, keyboard);
    addAddress("Keep Kay");
    {
        ScriptedPrompt prompt;
        AddressesScreen screen;
        QVERIFY(screen.load());
        screen.show();
        // Down from the last record goes onto the new-record line; the fields wait there, empty.
        screen.grid()->setFocus();
        QTest::keyClick(screen.grid(), Qt::Key_Down);
        QVERIFY(screen.model()->isNewRecordLine(screen.grid()->currentIndex().row()));
        QCOMPARE(screen.txtName->text(), QString());
        QVERIFY(screen.txtName->isEnabled());
        if (keyboard) {
            QTest::keyClicks(screen.txtName, "Line Lou");
            QTest::keyClicks(screen.txtHomePhone, "555 0199");
        } else {
            screen.txtName->setText("Line Lou");
            screen.txtHomePhone->setText("555 0199");
        }
        if (leave == "move")
            screen.moveFirst();
        else if (leave == "update")
            screen.cmdUpdate->click();
        else
            QVERIFY(screen.close());
        QVERIFY(prompt.questions().isEmpty());
        if (leave == "move")
            QCOMPARE(screen.txtName->text(), QStringLiteral("Keep Kay"));
    }
    QCOMPARE(addressNames(), (QStringList { "Keep Kay", "Line Lou" }));
    const QVariantMap lou = rows("SELECT * FROM ADDRESS WHERE NAME = 'Line Lou'").first();
    QCOMPARE(lou.value("HOMEPHONE").toString(), QStringLiteral("555 0199"));
    QCOMPARE(lou.value("PRINT").toInt(), 1); // a new address is marked for the book, as New marks it
}

// Typed straight into the grid: a name on the new line, Tab, an e-mail address, Enter. The name stays
// the record's name and the e-mail address goes to the next column.
void TestAddresses::typingInTheGridsNewLineThenTab()
{
    addAddress("Keep Kay");
    ScriptedPrompt prompt;
    AddressesScreen screen;
    QVERIFY(screen.load());
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    FilteredRecordSet* m = screen.model();
    QTableView* grid = screen.grid();
    grid->setFocus();
    grid->setCurrentIndex(m->index(1, m->fieldIndex("NAME")));
    QVERIFY(m->isNewRecordLine(grid->currentIndex().row()));
    // Each key goes where the keyboard would send it: to the widget with the focus.
    const auto type = [](const QString& text) {
        for (const QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    };
    type("Bob Smith"); // the first key opens the cell's editor
    QVERIFY(QApplication::focusWidget() != grid);
    // Tab commits the name and moves to the EMAIL column on the same row, which is now a stored
    // record.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(grid->currentIndex().column(), m->fieldIndex("EMAIL"));
    QCOMPARE(grid->currentIndex().row(), 1);
    type("bob@example.org");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents(); // Enter commits the cell through a queued call
    QCOMPARE(addressNames(), (QStringList { "Keep Kay", "Bob Smith" }));
    QCOMPARE(rows("SELECT EMAIL FROM ADDRESS WHERE NAME = 'Bob Smith'").first().value("EMAIL").toString(),
             QStringLiteral("bob@example.org"));
    QCOMPARE(screen.txtName->text(), QStringLiteral("Bob Smith"));
    QCOMPARE(screen.txtEmail->text(), QStringLiteral("bob@example.org"));
}

// The folder named in the settings was never created. The source question is answered Yes, and the
// second question is the Critical report, which Ok dismisses.
void TestAddresses::unreadableContactsFolderIsTold()
{
    QVERIFY(writeSetting("ContactsFolder", m_home->file("gone")));
    ScriptedPrompt prompt;
    prompt.setNextAnswers({ PromptAnswer::Yes, PromptAnswer::Ok });
    ContactImport::runAddressImport();
    QCOMPARE(prompt.questions().size(), 2);
    QCOMPARE(prompt.questions()[1].icon, PromptIcon::Critical);
    QVERIFY2(prompt.questions()[1].text.contains("could not be read"), qPrintable(prompt.questions()[1].text));
    QVERIFY(addressNames().isEmpty());
}

void TestAddresses::factoryBuildsTheThreeScreens()
{
    // Each word must be listed by recordScreenWords and must build a screen with the matching
    // object name. The unique_ptr deletes each screen after it is closed.
    for (const char* word : { "Addresses", "Auto", "DatesByMonth" }) {
        QVERIFY(recordScreenWords().contains(word));
        std::unique_ptr<QWidget> screen(createRecordScreen(word));
        QVERIFY2(screen, word);
        QCOMPARE(screen->objectName(),
                 word == QLatin1String("Addresses")  ? QStringLiteral("frmAddresses")
                     : word == QLatin1String("Auto") ? QStringLiteral("frmAuto")
                                                     : QStringLiteral("frmDatesByMonth"));
        screen->close();
    }
}

QTEST_MAIN(TestAddresses)
#include "test_addresses.moc"
