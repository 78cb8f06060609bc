// SPDX-License-Identifier: GPL-3.0-or-later
// The vCard reader: versions, folding, quoted-printable soft line breaks, escapes, character sets, several
// cards per file, unreadable lines left out and broken cards skipped and counted, and the contact
// properties the address import takes from a card.

#include "ContactImport.h"
#include "VCard.h"

#include <QtTest>

// Tests of VCard::parse, VCard::toContact and two ContactImport helpers. Each test feeds raw bytes
// to parse and checks either the result's counters and problem texts or the Contact that toContact
// builds from a card. QtTest pairs each x_data slot with x by name and runs x once per row added
// there; QFETCH and QTEST read that row's columns.
class TestVCard : public QObject {
    Q_OBJECT

private slots:
    void contactOfCard_data();
    void contactOfCard();
    void severalCardsAndBrokenOnes();
    void notAVCard();
    void structuredValues();
    void valuesDecodedByTheirCharacterSet_data();
    void valuesDecodedByTheirCharacterSet();
    void unreadableLineCostsOnlyThatLine();
    void manySoftLineBreaksAfterALongHead();
    void manyUnreadableLinesKeepAFewProblems();
    void addressTheBookKeeps_data();
    void addressTheBookKeeps();
    void telephoneNumbers_data();
    void telephoneNumbers();
    void everyEmailAddressPreferredFirst();
    void fieldsBeyondTheColumnsAsLabelledLines_data();
    void fieldsBeyondTheColumnsAsLabelledLines();
    void linesFittedIntoTheField_data();
    void linesFittedIntoTheField();
    void birthdayForms_data();
    void birthdayForms();
};

// The columns are the raw card bytes, whether toContact reports a name, and the Contact fields
// checked. An empty string means the card gives that field nothing.
void TestVCard::contactOfCard_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("named");
    QTest::addColumn<QString>("fileAs");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("work");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("homeFax");
    QTest::addColumn<QString>("workFax");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("homeStreet");
    QTest::addColumn<QString>("workCity");

    // In 3.0 style, TYPE may list several values or be repeated. A HOME,FAX or WORK;TYPE=FAX
    // number lands in a fax field, not a voice one. Only the first ORG component becomes the
    // company. workCity comes from the locality component of the WORK address.
    QTest::newRow("3.0 with TYPE lists") << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Lee\r\n"
                                                       "TEL;TYPE=HOME,VOICE:111\r\nTEL;TYPE=WORK:222\r\n"
                                                       "TEL;TYPE=CELL:333\r\nTEL;TYPE=HOME,FAX:444\r\n"
                                                       "TEL;TYPE=WORK;TYPE=FAX:555\r\nORG:Lee Ltd;Sales\r\n"
                                                       "ADR;TYPE=HOME:;;1 High St;Leeds;;LS1;UK\r\n"
                                                       "ADR;TYPE=WORK:;;2 Mill Rd;York;;YO1;UK\r\nEND:VCARD\r\n")
                                         << true << "Ann Lee"
                                         << "111"
                                         << "222"
                                         << "333"
                                         << "444"
                                         << "555"
                                         << "Lee Ltd"
                                         << "1 High St"
                                         << "York";
    // This card uses bare LF line ends, quoted lower-case TYPE lists and VALUE=uri numbers that
    // lose their "tel:" prefix. The expected home street shows the extended-address component
    // joined before the street with ", ".
    QTest::newRow("4.0 with quoted types and tel uris")
        << QByteArray("BEGIN:VCARD\nVERSION:4.0\nFN:Bo Chen\nTEL;VALUE=uri;TYPE=\"voice,home\":tel:+44-1\n"
                      "TEL;VALUE=uri;TYPE=\"cell\";PREF=1:tel:+44-3\nTEL;TYPE=work:tel:+44-2\n"
                      "ADR;TYPE=home:;Flat 2;9 Elm Rd;Bath;Avon;BA1;UK\nEND:VCARD\n")
        << true << "Bo Chen"
        << "+44-1"
        << "+44-2"
        << "+44-3"
        << ""
        << ""
        << ""
        << "Flat 2, 9 Elm Rd"
        << "";
    // Version 2.1 gives types as bare parameters, as in ";HOME;VOICE", with no TYPE=.
    QTest::newRow("2.1 bare types") << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Cy Dunn\r\nTEL;HOME;VOICE:7\r\n"
                                                  "TEL;CELL:8\r\nEND:VCARD\r\n")
                                    << true << "Cy Dunn"
                                    << "7"
                                    << ""
                                    << "8"
                                    << ""
                                    << ""
                                    << ""
                                    << ""
                                    << "";
    // FN escapes its comma and semicolon with backslashes. The ADR line is folded twice: a line
    // end followed by a space or tab continues the line, and that one whitespace character is
    // dropped. So "12 Long" plus "  Road" keeps one space, and "Ber" plus a tab and "lin" joins
    // with none.
    QTest::newRow("folded, escaped, UTF-8")
        << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Zo\xC3\xAB M\xC3\xBCller\\, Jr.\\; PhD\r\n"
                      "ADR;TYPE=home:;;12 Long\r\n  Road\\, Unit 4;Ber\r\n\tlin;;10115;Germany\r\nEND:VCARD\r\n")
        << true << QString::fromUtf8("Zoë Müller, Jr.; PhD") << ""
        << ""
        << ""
        << ""
        << ""
        << ""
        << "12 Long Road, Unit 4"
        << "";
    // Without FN, FileAs is built from N as "family, given", giving "Grey, Dora". An untyped TEL
    // fills the home number.
    QTest::newRow("no FN: name from N") << QByteArray("BEGIN:VCARD\nVERSION:3.0\nN:Grey;Dora;;;\nTEL:99\nEND:VCARD\n")
                                        << true << "Grey, Dora"
                                        << "99"
                                        << ""
                                        << ""
                                        << ""
                                        << ""
                                        << ""
                                        << ""
                                        << "";
    // With neither FN nor N, the company is used as the name and named is still true.
    QTest::newRow("no FN, no N: the company")
        << QByteArray("BEGIN:VCARD\nVERSION:3.0\nORG:Acme\nEND:VCARD\n") << true << "Acme"
        << ""
        << ""
        << ""
        << ""
        << ""
        << "Acme"
        << ""
        << "";
    // A card with only an e-mail gives named false and an empty FileAs, yet it still counts as one
    // good card.
    QTest::newRow("no name at all") << QByteArray("BEGIN:VCARD\nVERSION:3.0\nEMAIL:x@y.z\nEND:VCARD\n") << false << ""
                                    << ""
                                    << ""
                                    << ""
                                    << ""
                                    << ""
                                    << ""
                                    << ""
                                    << "";
}

// Every row must parse as exactly one vCard with no broken cards. named is passed by pointer so
// toContact can report whether it found any name.
void TestVCard::contactOfCard()
{
    QFETCH(QByteArray, data);
    const VCard::ParseResult r = VCard::parse(data);
    QVERIFY(r.isVCard);
    QCOMPARE(r.brokenCards, 0);
    QCOMPARE(r.cards.size(), 1);
    bool named = false;
    const VCard::Contact c = VCard::toContact(r.cards.first(), &named);
    QTEST(named, "named");
    QTEST(c.FileAs, "fileAs");
    QTEST(c.HomeTelephoneNumber, "home");
    QTEST(c.BusinessTelephoneNumber, "work");
    QTEST(c.MobileTelephoneNumber, "cell");
    QTEST(c.HomeFaxNumber, "homeFax");
    QTEST(c.BusinessFaxNumber, "workFax");
    QTEST(c.CompanyName, "company");
    QTEST(c.HomeAddress, "homeStreet");
    QTEST(c.BusinessAddressCity, "workCity");
}

// Five cards; the first three are kept. The colonless line costs only itself, counted once in
// skippedLines. The unknown version and the unterminated card are broken. The text between cards
// adds neither a skipped line nor a problem. Problem texts number cards from 1 in file order,
// broken ones included.
void TestVCard::severalCardsAndBrokenOnes()
{
    // Good, a line without a colon (left out, the card kept), good, an unknown version, a card that never ends.
    const QByteArray data = "BEGIN:VCARD\nVERSION:3.0\nFN:One\nEND:VCARD\n"
                            "BEGIN:VCARD\nVERSION:3.0\nFN:Two\nthis line has no colon\nEND:VCARD\n"
                            "garbage between cards\n"
                            "BEGIN:VCARD\nVERSION:4.0\nFN:Three\nEND:VCARD\n"
                            "BEGIN:VCARD\nVERSION:9.9\nFN:Four\nEND:VCARD\n"
                            "BEGIN:VCARD\nVERSION:3.0\nFN:Five\n";
    const VCard::ParseResult r = VCard::parse(data);
    QVERIFY(r.isVCard);
    QCOMPARE(r.cards.size(), 3);
    QCOMPARE(VCard::toContact(r.cards[0]).FileAs, QStringLiteral("One"));
    QCOMPARE(VCard::toContact(r.cards[1]).FileAs, QStringLiteral("Two"));
    QCOMPARE(VCard::toContact(r.cards[2]).FileAs, QStringLiteral("Three"));
    QCOMPARE(r.brokenCards, 2);
    QCOMPARE(r.skippedLines, 1);
    QCOMPARE(r.problems,
             (QStringList { "card 2: a line that cannot be read was left out (\"this line has no colon\")",
                            "card 4: version 9.9 is not known", "card 5 has no END:VCARD" }));
}

// Text that does not begin a vCard, such as a CSV header, gives isVCard false and no cards. The
// binary sample is built with an explicit length of 11, so its NUL bytes stay in the array instead
// of ending the string.
void TestVCard::notAVCard()
{
    const VCard::ParseResult r = VCard::parse("Name,Phone\nAnn,111\n");
    QVERIFY(!r.isVCard);
    QVERIFY(r.cards.isEmpty());
    const VCard::ParseResult binary = VCard::parse(QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11));
    QVERIFY(!binary.isVCard);
}

// unescape turns backslash-comma, backslash-semicolon, backslash-n and a doubled backslash into a
// comma, a semicolon, a newline and one backslash. components splits only on unescaped semicolons,
// unescapes each part and keeps empty parts, so "x\;y;z;;w" gives four parts.
void TestVCard::structuredValues()
{
    QCOMPARE(VCard::unescape(QStringLiteral("a\\,b\\;c\\nd\\\\e")), QStringLiteral("a,b;c\nd\\e"));
    QCOMPARE(VCard::components(QStringLiteral("x\\;y;z;;w")), (QStringList { "x;y", "z", "", "w" }));
}

// Each value is read by its own CHARSET, else as UTF-8 where it is valid, else as Windows-1252: one file
// may mix them, as files merged from several address books do.
void TestVCard::valuesDecodedByTheirCharacterSet_data()
{
    // Each row checks FileAs, taken from FN, and the home city, taken from the ADR locality
    // component.
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("fileAs");
    QTest::addColumn<QString>("homeCity");

    QTest::newRow("UTF-8") << QByteArray("BEGIN:VCARD\nVERSION:3.0\nFN:Zo\xC3\xAB\nADR;TYPE=HOME:;;;K\xC3\xB6ln;;;\n"
                                         "END:VCARD\n")
                           << QString::fromUtf8("Zoë") << QString::fromUtf8("Köln");
    // This card names no CHARSET and its bytes are not valid UTF-8, so both values go through the
    // Windows-1252 fallback.
    QTest::newRow("not UTF-8: Windows-1252")
        << QByteArray("BEGIN:VCARD\nVERSION:2.1\nFN:Ren\xE9\x65 \x8Aimek \x80\nADR;HOME:;;;M\xFCnchen;;;\nEND:VCARD\n")
        << QString::fromUtf8("Renée Šimek €") << QString::fromUtf8("München");
    // The choice is made per value, not per card: FN here is valid UTF-8 while the ADR value is
    // not, and each is read its own way.
    QTest::newRow("UTF-8 and Windows-1252 values in one card")
        << QByteArray("BEGIN:VCARD\nVERSION:3.0\nFN:Zo\xC3\xAB\nADR;TYPE=HOME:;;;K\xF6ln;;;\nEND:VCARD\n")
        << QString::fromUtf8("Zoë") << QString::fromUtf8("Köln");
    // A named CHARSET is used instead of the UTF-8 test, on both the FN and the ADR line.
    QTest::newRow("CHARSET=ISO-8859-2") << QByteArray(
        "BEGIN:VCARD\nVERSION:2.1\nFN;CHARSET=ISO-8859-2:\xA3\xF3\x64\xBC\nADR;HOME;CHARSET=ISO-8859-2:;;;"
        "\xA3\xF3\x64\xBC;;;\nEND:VCARD\n")
                                        << QString::fromUtf8("Łódź") << QString::fromUtf8("Łódź");
    // Charset and quoted-printable combine: the =XX escapes become bytes first, and those bytes
    // are then read in the named charset. On the ADR line QUOTED-PRINTABLE stands bare, 2.1 style,
    // and is still honoured.
    QTest::newRow("CHARSET=windows-1252 with quoted-printable")
        << QByteArray("BEGIN:VCARD\nVERSION:2.1\nFN;CHARSET=windows-1252;ENCODING=QUOTED-PRINTABLE:Ren=E9e\n"
                      "ADR;HOME;CHARSET=UTF-8;QUOTED-PRINTABLE:;;;Gen=C3=A8ve;;;\nEND:VCARD\n")
        << QString::fromUtf8("Renée") << QString::fromUtf8("Genève");
    // An unrecognised CHARSET is passed over and the unnamed rule applies. The FN bytes are valid
    // UTF-8 and the ADR bytes are not, so they decode differently.
    QTest::newRow("unknown CHARSET: UTF-8 where valid") << QByteArray(
        "BEGIN:VCARD\nVERSION:2.1\nFN;CHARSET=X-NOTHING:Zo\xC3\xAB\nADR;HOME;CHARSET=X-NOTHING:;;;K\xF6ln;;;\n"
        "END:VCARD\n") << QString::fromUtf8("Zoë") << QString::fromUtf8("Köln");
}

// Only the card count is checked before the values; the decoding is what this test is about.
void TestVCard::valuesDecodedByTheirCharacterSet()
{
    QFETCH(QByteArray, data);
    const VCard::ParseResult r = VCard::parse(data);
    QCOMPARE(r.cards.size(), 1);
    const VCard::Contact c = VCard::toContact(r.cards.first());
    QTEST(c.FileAs, "fileAs");
    QTEST(c.HomeAddressCity, "homeCity");
}

// A card exported with a lone "FN" (no colon) keeps its company, phones and e-mail, and is filed under its
// company because FN and N give no name.
void TestVCard::unreadableLineCostsOnlyThatLine()
{
    // The bare "FN" line has no colon and is skipped. N holds only empty components, so no
    // person's name exists and the name falls to the first ORG component.
    const VCard::ParseResult r
        = VCard::parse("BEGIN:VCARD\r\nVERSION:3.0\r\nFN\r\nN:;;;;\r\nORG:Acme Plumbing;Repairs\r\n"
                       "TEL;TYPE=WORK:555 0100\r\nEMAIL:desk@acme.example\r\nEND:VCARD\r\n");
    // Skipping the line does not break the card, so brokenCards stays 0 while skippedLines is 1.
    QCOMPARE(r.brokenCards, 0);
    QCOMPARE(r.skippedLines, 1);
    QCOMPARE(r.cards.size(), 1);
    bool named = false;
    const VCard::Contact c = VCard::toContact(r.cards.first(), &named);
    QVERIFY(named);
    QCOMPARE(c.FileAs, QStringLiteral("Acme Plumbing"));
    QCOMPARE(c.BusinessTelephoneNumber, QStringLiteral("555 0100"));
    QCOMPARE(c.Email1Address, QStringLiteral("desk@acme.example"));
}

// A file of many unreadable lines keeps the first few problem texts and the count of all of them, so
// the report costs the same for 30 bad lines as for a million.
void TestVCard::manyUnreadableLinesKeepAFewProblems()
{
    // A card with 50,000 colonless lines is followed by a second card with an unknown version,
    // making 50,001 problems in all.
    QByteArray data = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anne Smith\r\n";
    const int bad = 50000;
    for (int i = 0; i < bad; ++i)
        data += "this line has no colon " + QByteArray::number(i) + "\r\n";
    data += "END:VCARD\r\nBEGIN:VCARD\r\nVERSION:9.9\r\nFN:X\r\nEND:VCARD\r\n";
    const VCard::ParseResult r = VCard::parse(data);
    QCOMPARE(r.cards.size(), 1);
    QCOMPARE(r.skippedLines, bad);
    QCOMPARE(r.brokenCards, 1);
    // problemCount counts every problem, while problems holds only KeptProblems texts, the
    // earliest in file order. Because the last kept text is still a skipped line, the broken
    // card's later problem is counted but its text is not kept.
    QCOMPARE(r.problemCount, bad + 1);
    QCOMPARE(r.problems.size(), VCard::ParseResult::KeptProblems);
    QVERIFY(r.problems.first().contains(QLatin1String("this line has no colon 0")));
    QVERIFY(r.problems.last().contains(QLatin1String("this line has no colon 19")));

    // A few problems are all kept.
    const VCard::ParseResult few = VCard::parse("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:A\r\nbad\r\nEND:VCARD\r\n"
                                                "BEGIN:VCARD\r\nFN:B\r\n");
    QCOMPARE(few.problemCount, 2);
    QCOMPARE(few.problems.size(), 2);
    QVERIFY(few.problems.last().contains(QLatin1String("no END:VCARD")));
}

// A quoted-printable value of 100,000 soft line breaks after a long property head (the encoding named last)
// is unfolded whole and correctly; unfolding reads each byte once, so this takes no longer than reading it.
void TestVCard::manySoftLineBreaksAfterALongHead()
{
    // The property head is padded past 50,000 bytes and ENCODING comes last in it, so the whole
    // head must be read before the value is known to be quoted-printable.
    QByteArray data = "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Long Note\r\nNOTE;X-PADDING=" + QByteArray(50000, 'p')
        + ";CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:";
    // Every one of the 100,000 lines ends in "=" before CRLF, a soft break joining it to the next.
    // Even lines carry "ab" and odd ones an encoded two-byte sequence, so each pair yields one
    // repeat of the expected three characters, and the final unbroken "end" closes the value.
    for (int i = 0; i < 100000; ++i)
        data += (i % 2 ? "=C3=A9=\r\n" : "ab=\r\n");
    data += "end\r\nTEL;TYPE=HOME:123\r\nEND:VCARD\r\n";
    const VCard::ParseResult r = VCard::parse(data);
    // An empty problem list shows no line was skipped. Reading the TEL after the note shows the
    // soft breaks stopped where the value did.
    QCOMPARE(r.problems, QStringList());
    QCOMPARE(r.cards.size(), 1);
    // first() returns a pointer to the card's first property of that name, which the QVERIFY
    // checks before it is dereferenced.
    const VCard::Property* note = r.cards.first().first(QStringLiteral("NOTE"));
    QVERIFY(note);
    QCOMPARE(note->value, QString::fromUtf8("abé").repeated(50000) + QStringLiteral("end"));
    QCOMPARE(VCard::toContact(r.cards.first()).HomeTelephoneNumber, QStringLiteral("123"));
}

// The one address the book keeps: the preferred, else home, else work, else the first; an address made
// of nothing stays empty.
void TestVCard::addressTheBookKeeps_data()
{
    // Each row's ADR lines go into one 3.0 card. The expected text is the chosen address as
    // composeAddress lays it out. As the rows show, the street comes first, then the city and
    // postcode joined by a space, then the country, each on its own line, and empty parts drop
    // their line.
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QString>("address");
    QTest::newRow("3.0 pref among two") << QByteArray("ADR;TYPE=HOME:;;1 Home St;Hull;;HU1;UK\n"
                                                       "ADR;TYPE=WORK,PREF:;;2 Work Rd;York;;YO1;UK\n")
                                        << "2 Work Rd\nYork YO1\nUK";
    // PREF may also come as its own TYPE parameter, separate from WORK.
    QTest::newRow("3.0 TYPE=pref apart") << QByteArray("ADR;TYPE=HOME:;;1 Home St;Hull;;;\n"
                                                        "ADR;TYPE=WORK;TYPE=pref:;;2 Work Rd;York;;;\n")
                                         << "2 Work Rd\nYork";
    // In 4.0 a PREF=1 parameter marks the preferred address.
    QTest::newRow("4.0 PREF=1") << QByteArray("ADR;TYPE=home:;;1 Home St;Hull;;;\nADR;TYPE=work;PREF=1:;;2 Work Rd;;;;\n")
                                << "2 Work Rd";
    QTest::newRow("2.1 bare PREF") << QByteArray("ADR;HOME:;;1 Home St;;;;\nADR;WORK;PREF:;;2 Work Rd;;;;\n")
                                   << "2 Work Rd";
    // An ORG on the card does not make the work address win: with or without a company, home comes
    // before work.
    QTest::newRow("company, home address only")
        << QByteArray("ORG:Ray Ltd\nADR;TYPE=HOME:;;9 Home Way;Hull;;HU1;UK\n") << "9 Home Way\nHull HU1\nUK";
    QTest::newRow("company, home before work")
        << QByteArray("ORG:Ray Ltd\nADR;TYPE=WORK:;;2 Mill Rd;;;;\nADR;TYPE=HOME:;;9 Home Way;;;;\n") << "9 Home Way";
    // POSTAL counts as neither home nor work, so the WORK address wins although it comes second.
    QTest::newRow("work before untyped") << QByteArray("ADR;TYPE=POSTAL:;;PO Box 1;;;;\nADR;TYPE=WORK:;;2 Mill Rd;;;;\n")
                                         << "2 Mill Rd";
    QTest::newRow("the first of untyped") << QByteArray("ADR:;;First St;;;;\nADR:;;Second St;;;;\n") << "First St";
    QTest::newRow("empty stays empty") << QByteArray("ADR;TYPE=HOME:;;;;;;\n") << "";
    // Components made only of spaces count as empty, so the address stays empty.
    QTest::newRow("blank parts stay empty") << QByteArray("ADR;TYPE=HOME:; ; ; ;;;\n") << "";
    QTest::newRow("city and country only") << QByteArray("ADR:;;;Leeds;;;UK\n") << "Leeds\nUK";
    QTest::newRow("no address") << QByteArray("TEL:1\n") << "";
}

// The composed text is taken from the Mailing* fields, so toContact must put the chosen address
// there.
void TestVCard::addressTheBookKeeps()
{
    QFETCH(QByteArray, lines);
    const VCard::ParseResult r = VCard::parse("BEGIN:VCARD\nVERSION:3.0\nFN:Ann\n" + lines + "END:VCARD\n");
    QCOMPARE(r.cards.size(), 1);
    const VCard::Contact c = VCard::toContact(r.cards.first());
    QTEST(ContactImport::composeAddress(c.MailingAddress, c.MailingAddressCity, c.MailingAddressState,
                                        c.MailingAddressPostalCode, c.MailingAddressCountry),
          "address");
}

// For a tel URI, an ext parameter becomes " ext. N" and phone-context is dropped. Percent escapes
// are decoded, and the scheme is matched without regard to case ("TEL:"). A value with no tel
// scheme is kept exactly, trailing ";x" included.
void TestVCard::telephoneNumbers_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("home");
    QTest::newRow("tel uri with extension")
        << QByteArray("TEL;VALUE=uri;TYPE=home:tel:+1-555-555-5555;ext=5555") << "+1-555-555-5555 ext. 5555";
    QTest::newRow("tel uri with context") << QByteArray("TEL;VALUE=uri;TYPE=home:tel:5555;phone-context=+1-914-555")
                                          << "5555";
    QTest::newRow("tel uri, percent-encoded") << QByteArray("TEL;TYPE=home:TEL:%2B44%2020%207946") << "+44 20 7946";
    QTest::newRow("plain text kept as written") << QByteArray("TEL;TYPE=home:(01) 555-0300;x") << "(01) 555-0300;x";
}

void TestVCard::telephoneNumbers()
{
    QFETCH(QByteArray, line);
    // The row's line has no line end of its own, so one is added around it inside a 4.0 card.
    const VCard::ParseResult r = VCard::parse("BEGIN:VCARD\nVERSION:4.0\nFN:Ann\n" + line + "\nEND:VCARD\n");
    QCOMPARE(r.cards.size(), 1);
    QTEST(VCard::toContact(r.cards.first()).HomeTelephoneNumber, "home");
}

void TestVCard::everyEmailAddressPreferredFirst()
{
    const VCard::ParseResult r = VCard::parse("BEGIN:VCARD\nVERSION:3.0\nFN:Ann\nEMAIL:a@one.example\n"
                                              "EMAIL;TYPE=INTERNET,PREF:a@two.example\nEMAIL:A@ONE.example\n"
                                              "EMAIL;TYPE=work:a@three.example\nEND:VCARD\n");
    const VCard::Contact c = VCard::toContact(r.cards.first());
    QCOMPARE(c.Email1Address, QStringLiteral("a@two.example"));
    QCOMPARE(c.EmailAddresses, (QStringList { "a@two.example", "a@one.example", "a@three.example" }));
}

// What the address book has no column for comes back as labelled lines for OTHER; a card of our own
// export has nothing there (its notes are the OTHER text itself).
void TestVCard::fieldsBeyondTheColumnsAsLabelledLines_data()
{
    // Each row's lines follow FN:Ann in a 3.0 card, and other is the expected OtherLines in order.
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QStringList>("other");
    // ORG is listed in full with its components joined by ", ", even though the company column
    // already holds the first one. TITLE is unescaped, NICKNAME's list is joined by ", ", and the
    // URL keeps its semicolon unsplit.
    QTest::newRow("organisation, title, nickname, web")
        << QByteArray("ORG:Ray Ltd;Sales\nTITLE:Manager\\, Stores\nNICKNAME:Bobby,Bob\nURL:https://ray.example/a;b\n")
        << QStringList { "Organisation: Ray Ltd, Sales", "Title: Manager, Stores", "Nickname: Bobby, Bob",
                         "Web: https://ray.example/a;b" };
    // The first e-mail, first home number and first cell take the columns. Later ones become
    // labelled lines with the type lower-cased in brackets, and a uri number is shown formatted
    // with its extension.
    QTest::newRow("second e-mail and numbers without a column")
        << QByteArray("EMAIL:a@one.example\nEMAIL:a@two.example\nTEL;TYPE=HOME:1\nTEL;TYPE=HOME:2\n"
                      "TEL;TYPE=CELL:3\nTEL;TYPE=PAGER:4\nTEL;VALUE=uri;TYPE=cell:tel:+44-5;ext=6\n")
        << QStringList { "E-mail: a@two.example", "Phone (home): 2", "Phone (pager): 4", "Phone (cell): +44-5 ext. 6" };
    // A work fax on its own gives no labelled line, but beside a home fax it appears as "Phone
    // (work, fax)".
    QTest::newRow("the work fax beside a home fax")
        << QByteArray("TEL;TYPE=HOME,FAX:5\nTEL;TYPE=WORK,FAX:6\n") << QStringList { "Phone (work, fax): 6" };
    QTest::newRow("the work fax alone has the column") << QByteArray("TEL;TYPE=WORK,FAX:6\n") << QStringList();
    // The home address is the one kept, by the order above. The work address is listed on one line
    // with its non-empty parts joined by ", ".
    QTest::newRow("the address not kept")
        << QByteArray("ADR;TYPE=HOME:;;1 Home St;Hull;;HU1;UK\nADR;TYPE=WORK:;;2 Mill Rd;York;;;\n")
        << QStringList { "Address (work): 2 Mill Rd, York" };
    // A 2.1 LABEL is decoded from quoted-printable, and its encoded CRLF becomes ", ".
    QTest::newRow("2.1 label, quoted-printable")
        << QByteArray("LABEL;HOME;ENCODING=QUOTED-PRINTABLE:1 Home St=0D=0AHull\n")
        << QStringList { "Label (home): 1 Home St, Hull" };
    // The note is listed last, whatever its place in the card, and its escaped newline becomes a
    // real line break.
    QTest::newRow("notes keep their line breaks, last")
        << QByteArray("NOTE:Line one\\nLine two\nTITLE:Dr\n") << QStringList { "Title: Dr", "Note: Line one\nLine two" };
    // A card carrying X-OSTREL-IN-BOOK gives no labelled lines at all, even for its ORG and NOTE.
    QTest::newRow("card of our own export") << QByteArray("ORG:Ray Ltd\nNOTE:kept whole\nX-OSTREL-IN-BOOK:1\n")
                                            << QStringList();
}

void TestVCard::fieldsBeyondTheColumnsAsLabelledLines()
{
    QFETCH(QByteArray, lines);
    const VCard::ParseResult r = VCard::parse("BEGIN:VCARD\nVERSION:3.0\nFN:Ann\n" + lines + "END:VCARD\n");
    QCOMPARE(r.cards.size(), 1);
    QTEST(VCard::toContact(r.cards.first()).OtherLines, "other");
}

// fitLines joins lines with "\n" within limit characters. For every line cut or dropped, lost
// receives its label, the text before ": ", with " (cut)" added when the line was shortened.
void TestVCard::linesFittedIntoTheField_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lost");
    const QString note = "Note: " + QString(40, 'n');
    QTest::newRow("all fit") << QStringList { "Title: Dr", "Web: w" } << 250 << "Title: Dr\nWeb: w" << QStringList();
    // "Title: Dr" is 9 characters, the newline 1 and "Web: w" 6, which makes 16, so a limit of 16
    // fits everything.
    QTest::newRow("exactly the limit") << QStringList { "Title: Dr", "Web: w" } << 16 << "Title: Dr\nWeb: w"
                                       << QStringList();
    // After "Title: Dr\n", 30 of the 40 characters remain. The note is cut to 27 characters
    // ("Note: " plus 21 n's) and "..." is added, filling 40 exactly.
    QTest::newRow("the last one cut") << QStringList { "Title: Dr", note } << 40
                                      << "Title: Dr\nNote: " + QString(21, 'n') + "..." << QStringList { "Note (cut)" };
    // At limit 20 only 10 characters remain after the title. The note is left out rather than cut,
    // and so is every later line, even "Web: w", which would fit.
    QTest::newRow("no room to cut, the rest left out")
        << QStringList { "Title: Dr", note, "Web: w" } << 20 << "Title: Dr" << QStringList { "Note", "Web" };
    // At limit 30 the note alone is cut to 6 + 21 + 3 characters. Nothing remains, so Web is lost.
    QTest::newRow("cut, then left out") << QStringList { note, "Web: w" } << 30 << "Note: " + QString(21, 'n') + "..."
                                        << QStringList { "Note (cut)", "Web" };
}

// Whatever the row, the joined text never exceeds the limit.
void TestVCard::linesFittedIntoTheField()
{
    QFETCH(QStringList, lines);
    QFETCH(int, limit);
    QStringList lost;
    const QString text = ContactImport::fitLines(lines, limit, &lost);
    QVERIFY(text.size() <= limit);
    QTEST(text, "text");
    QTEST(lost, "lost");
}

// Each row puts one date line into a 4.0 card. A year of 0 means none was given, and all three
// numbers are 0 when the value is no date.
void TestVCard::birthdayForms_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("occasion");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    // The basic YYYYMMDD and extended YYYY-MM-DD forms both parse, and a time part after T is
    // ignored.
    QTest::newRow("4.0 basic") << QByteArray("BDAY:19850314") << "Birthday" << 1985 << 3 << 14;
    QTest::newRow("3.0 extended") << QByteArray("BDAY:1985-03-14") << "Birthday" << 1985 << 3 << 14;
    QTest::newRow("with a time") << QByteArray("BDAY:1985-03-14T10:00:00Z") << "Birthday" << 1985 << 3 << 14;
    QTest::newRow("basic with a time") << QByteArray("BDAY;VALUE=date-and-or-time:19850314T000000") << "Birthday"
                                       << 1985 << 3 << 14;
    // "--MMDD" and "--MM-DD" give month and day with year 0. 29 February is accepted when no year
    // is given.
    QTest::newRow("no year") << QByteArray("BDAY:--0314") << "Birthday" << 0 << 3 << 14;
    QTest::newRow("no year, extended") << QByteArray("BDAY:--03-14") << "Birthday" << 0 << 3 << 14;
    QTest::newRow("29 February, no year") << QByteArray("BDAY:--0229") << "Birthday" << 0 << 2 << 29;
    // ANNIVERSARY and the 3.0 X-ANNIVERSARY both give the occasion "Anniversary".
    QTest::newRow("anniversary") << QByteArray("ANNIVERSARY:20010908") << "Anniversary" << 2001 << 9 << 8;
    QTest::newRow("3.0 extension") << QByteArray("X-ANNIVERSARY:2001-09-08") << "Anniversary" << 2001 << 9 << 8;
    // 1985 has no 29 February, so this value is rejected like a text, a year alone or a month
    // alone.
    QTest::newRow("no such day") << QByteArray("BDAY:1985-02-29") << "Birthday" << 0 << 0 << 0;
    QTest::newRow("a text") << QByteArray("BDAY;VALUE=text:circa 1800") << "Birthday" << 0 << 0 << 0;
    QTest::newRow("a year alone") << QByteArray("BDAY:1985") << "Birthday" << 0 << 0 << 0;
    QTest::newRow("a month alone") << QByteArray("BDAY:--03") << "Birthday" << 0 << 0 << 0;
}

// Exactly one CardDate must result even when its value is no date.
void TestVCard::birthdayForms()
{
    QFETCH(QByteArray, line);
    const VCard::ParseResult r = VCard::parse("BEGIN:VCARD\nVERSION:4.0\nFN:Ann\n" + line + "\nEND:VCARD\n");
    QCOMPARE(r.cards.size(), 1);
    const VCard::Contact c = VCard::toContact(r.cards.first());
    QCOMPARE(c.Dates.size(), 1);
    // The CardDate keeps its raw text, and valid() tells whether year, month and day form a date.
    // Only dates that are not valid are also listed in OtherLines as "occasion: text".
    const VCard::CardDate d = c.Dates.first();
    QTEST(d.occasion, "occasion");
    QTEST(d.year, "year");
    QTEST(d.month, "month");
    QTEST(d.day, "day");
    // A value that is no date stays with the contact.
    QCOMPARE(c.OtherLines.contains(d.occasion + ": " + d.text), !d.valid());
}

// Creates a QCoreApplication, with no GUI, and runs every private slot of TestVCard in order.
QTEST_GUILESS_MAIN(TestVCard)

#include "test_vcard.moc"
