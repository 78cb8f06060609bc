// The vCard reader: versions, folding, escapes, UTF-8, several cards per file, broken cards skipped and
// counted, and the contact properties the address import takes from a card.

#include "VCard.h"

#include <QtTest>

class TestVCard : public QObject {
    Q_OBJECT

private slots:
    void contactOfCard_data();
    void contactOfCard();
    void severalCardsAndBrokenOnes();
    void notAVCard();
    void structuredValues();
};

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

void TestVCard::severalCardsAndBrokenOnes()
{
    // Good, broken by a line without a colon, good, an unknown version, a card that never ends.
    const QByteArray data = "BEGIN:VCARD\nVERSION:3.0\nFN:One\nEND:VCARD\n"
                            "BEGIN:VCARD\nVERSION:3.0\nFN:Two\nthis line has no colon\nEND:VCARD\n"
                            "garbage between cards\n"
                            "BEGIN:VCARD\nVERSION:4.0\nFN:Three\nEND:VCARD\n"
                            "BEGIN:VCARD\nVERSION:9.9\nFN:Four\nEND:VCARD\n"
                            "BEGIN:VCARD\nVERSION:3.0\nFN:Five\n";
    const VCard::ParseResult r = VCard::parse(data);
    QVERIFY(r.isVCard);
    QCOMPARE(r.cards.size(), 2);
    QCOMPARE(VCard::toContact(r.cards[0]).FileAs, QStringLiteral("One"));
    QCOMPARE(VCard::toContact(r.cards[1]).FileAs, QStringLiteral("Three"));
    QCOMPARE(r.brokenCards, 3);
    QCOMPARE(r.problems.size(), 3);
}

void TestVCard::notAVCard()
{
    const VCard::ParseResult r = VCard::parse("Name,Phone\nAnn,111\n");
    QVERIFY(!r.isVCard);
    QVERIFY(r.cards.isEmpty());
    const VCard::ParseResult binary = VCard::parse(QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11));
    QVERIFY(!binary.isVCard);
}

void TestVCard::structuredValues()
{
    QCOMPARE(VCard::unescape(QStringLiteral("a\\,b\\;c\\nd\\\\e")), QStringLiteral("a,b;c\nd\\e"));
    QCOMPARE(VCard::components(QStringLiteral("x\\;y;z;;w")), (QStringList { "x;y", "z", "", "w" }));
}

QTEST_GUILESS_MAIN(TestVCard)
#include "test_vcard.moc"
