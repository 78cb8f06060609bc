// SPDX-License-Identifier: GPL-3.0-or-later
// Print profiles and the emergency page: masking keeps nothing but the last digits, each built-in profile
// shows, masks or leaves out what it says, the page shrinks its type to fit and names what still does not,
// and the real program's PDFs (the emergency page and the booklet) never hold a masked value, neither in
// their text nor in their raw bytes.

#include "Database.h"
#include "EmergencyPage.h"
#include "IceCards.h"
#include "PrintProfiles.h"
#include "PrintTestSupport.h"
#include "Schema.h"
#include "Settings.h"
#include "TestSupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace Print;

namespace {

// Tests print profiles and the emergency outputs at two levels. It calls the masking functions,
// the profile store, the emergency content reader and the page fitter directly, using measures
// made up by the test. It also runs the built program and reads its PDFs back with pdfText,
// pdfWords, pdfPage, qpdf and zbarimg. fillBook seeds a new records database with a bank card, an
// insurance policy, two emergency contacts, two services and a chosen number of family members, so
// the same values can be searched for in the output. run() starts the program offscreen with a
// private runtime folder. Each test makes its own TestHome and creates the database before filling
// it.
void fillBook(const QString& path, int familyMembers = 1)
{
    DbConnection conn(path);
    QSqlQuery q(conn.db());
    QVERIFY(q.exec("INSERT INTO BankCards (COMPANYNAME, CARDNUMBER, EXPIRYDATE, CONTACT) VALUES "
                   "('Harbour Bank', '4111 2222 3333 4444', '02/27', '0800 123 456')"));
    QVERIFY(q.exec("INSERT INTO Insurance (INSURANCETYPE, INSURANCECOMPANY, POLICYNUMBER, PHONE) VALUES "
                   "('Home', 'Safe Co', 'POL-998877', '555 3000')"));
    QVERIFY(q.exec("INSERT INTO Emergency (SERVICE, NAME, SPECIALTY, PHONE) VALUES ('Doctor', 'Dr Wren', 'GP', "
                   "'555 1000'), ('Neighbour', 'Bob Stone', '', '555 2000')"));
    QVERIFY(q.exec("INSERT INTO Services (SERVICE, NAME, PHONE) VALUES ('Electricity', 'Power Co', '555 4000'), "
                   "('Dentist', 'Smile', '555 5000')"));
    // The SSN, blood type and medication are fixed in the SQL, and only the name and allergies are
    // bound on each pass of the reused statement.
    QVERIFY(q.prepare("INSERT INTO Family (NAME, SOCIALSECURITY, BLOODTYPE, ALLERGIES, MEDICATION) "
                      "VALUES (?, '078-05-1120', 'O+', ?, 'Ventolin')"));
    for (int i = 0; i < familyMembers; ++i) {
        // Zero-padded to three digits, so names run Member000, Member001 and so on; 90 members end
        // at Member089.
        q.addBindValue(QStringLiteral("Member%1 Example").arg(i, 3, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("Penicillin, peanuts and a long list of other things to keep away from"));
        QVERIFY(q.exec());
    }
}

// Returns an empty array if qpdf fails, runs past a minute or its output cannot be read, and
// callers check for that emptiness.
QByteArray rawPdf(const QString& pdf)
{
    // Uncompressed, so that a value in any stream (text, metadata, a form field) can be found.
    QTemporaryDir dir;
    const QString out = dir.filePath("qdf.pdf");
    QProcess p;
    // --qdf writes streams uncompressed, and disabling object streams keeps each object as
    // readable text, so a plain byte search can find any value.
    p.start(QStringLiteral("qpdf"), { QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), pdf, out });
    // Exit codes up to 3 are accepted as a written file; anything higher counts as failure.
    if (!p.waitForFinished(60000) || p.exitCode() > 3)
        return {};
    QFile f(out);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Joins the text of pages 1 to the last with no separator between pages; the page count is read
// again on each pass.
QString allText(const QString& pdf)
{
    QString text;
    for (int page = 1; page <= pdfPageCount(pdf); ++page)
        text += pdfText(pdf, page);
    return text;
}

} // namespace

class TestEmergency : public QObject {
    Q_OBJECT

private:
    // Serves as the program's runtime folder for every run() in this class.
    QTemporaryDir m_runtime;

    int run(const QStringList& arguments, QString* err = nullptr)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(OSTREL_BINARY), arguments);
        if (!p.waitForFinished(120000))
            return -1;
        if (err)
            *err = QString::fromLocal8Bit(p.readAllStandardError() + p.readAllStandardOutput());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

private slots:
    // Last four digits are taken across blanks, dashes and letters: "POL-99-88-77x" has digits
    // 998877, so the result ends in 8877. Fewer than four digits gives the dots alone, and a blank
    // value masks to an empty string in both modes.
    void masks_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("lastFour");
        QTest::addColumn<QString>("hidden");
        const QString dots = QStringLiteral("\u2022\u2022\u2022\u2022");
        QTest::newRow("card with blanks") << "4111 2222 3333 4444" << dots + " 4444" << "(hidden)";
        QTest::newRow("dashes and letters") << "POL-99-88-77x" << dots + " 8877" << "(hidden)";
        QTest::newRow("three digits") << "A-123" << dots << "(hidden)";
        QTest::newRow("no digits") << "none" << dots << "(hidden)";
        QTest::newRow("empty") << "  " << "" << "";
    }

    void masks()
    {
        QFETCH(QString, value);
        QFETCH(QString, lastFour);
        QFETCH(QString, hidden);
        QCOMPARE(maskLastFour(value), lastFour);
        QCOMPARE(maskHidden(value), hidden);
    }

    // Profile and table names differ in case between rows ("family", "Bankcards"), so lookup and
    // rule matching must ignore case. The licence "SMITH 801 12" has digits 80112, whose last four
    // are 0112.
    void builtInProfiles_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("printed"); // "<left>" when left out
        const QString dots = QStringLiteral("\u2022\u2022\u2022\u2022");
        QTest::newRow("everything shows the card") << "Everything" << "BankCards" << "CARDNUMBER"
                                                   << "4111 2222 3333 4444" << "4111 2222 3333 4444";
        QTest::newRow("family masks the card") << "Family" << "Bankcards" << "CARDNUMBER" << "4111 2222 3333 4444"
                                               << dots + " 4444";
        QTest::newRow("family hides the ssn") << "family" << "Family" << "SOCIALSECURITY" << "078-05-1120"
                                              << "(hidden)";
        QTest::newRow("babysitter leaves the card out") << "Babysitter" << "BankCards" << "CARDNUMBER"
                                                        << "4111 2222 3333 4444" << "<left>";
        QTest::newRow("babysitter keeps allergies") << "Babysitter" << "Family" << "ALLERGIES" << "Peanuts"
                                                    << "Peanuts";
        QTest::newRow("executor masks the licence") << "Executor" << "Auto" << "DRIVERSLICENCE" << "SMITH 801 12"
                                                    << dots + " 0112";
    }

    void builtInProfiles()
    {
        QFETCH(QString, profile);
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, printed);
        const std::optional<PrintProfile> p = findProfile(profile);
        QVERIFY(p);
        const std::optional<QString> shown = p->apply(table, field, value);
        // apply() gives no value when the field is left out, shown here as "<left>".
        QCOMPARE(shown ? *shown : QStringLiteral("<left>"), printed);
    }

    // Round trip for a user's own profile: it is saved, found by any case of its name, its rules
    // survive conversion to and from text, it is listed last, and then it is removed.
    void ownProfilesAreKept()
    {
        TestHome home;
        PrintProfile mine;
        mine.name = QStringLiteral("Lodger");
        mine.setRule(QStringLiteral("Insurance"), QStringLiteral("POLICYNUMBER"), FieldRule::Masked);
        mine.setRule(QStringLiteral("Family"), QStringLiteral("MEDICATION"), FieldRule::Left);
        QVERIFY(saveProfile(mine));
        PrintProfile builtInName = mine;
        builtInName.name = QStringLiteral("babysitter");
        // A built-in name in another case must still be refused.
        QVERIFY(!saveProfile(builtInName));
        const std::optional<PrintProfile> found = findProfile(QStringLiteral("lodger"));
        QVERIFY(found);
        QCOMPARE(found->rules, mine.rules);
        QCOMPARE(rulesFromText(rulesText(mine.rules)), mine.rules);
        // A Left rule makes apply() return no value at all.
        QVERIFY(!found->apply(QStringLiteral("Family"), QStringLiteral("MEDICATION"), QStringLiteral("x")));
        QCOMPARE(allProfiles().last().name, QStringLiteral("Lodger"));
        QVERIFY(removeProfile(QStringLiteral("Lodger")));
        QVERIFY(!findProfile(QStringLiteral("Lodger")));
    }

    // Measures made up for the test: a line holds 800 / size characters (a record of 70 takes two lines above
    // 11 points, one from 11 down), and a line is `size` × 20 high.
    void fitShrinksThenNames_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("size");
        QTest::addColumn<bool>("everythingPlaced");
        // 12 points: 800/12 gives 66 characters, so each 70-character record takes two lines. Two
        // blocks give 2×1.9 + 3×2 = 9.8 lines at 240 high, which is 2352 and fits within 4000.
        QTest::newRow("fits at the largest size") << 3 << 4000.0 << 12.0 << true;
        // At 12 points 20 records need 43.8 lines × 240 = 10512, which is too much. At 11 points a
        // line holds 72 characters, so each record takes one line: 23.8 lines × 220 = 5236, which
        // fits within 6000.
        QTest::newRow("shrinks to fit") << 20 << 6000.0 << 11.0 << true;
        // Even at 8 points, 200 single-line records need more than 6000, so the type stays at the
        // floor and records are left out.
        QTest::newRow("not even at the floor") << 200 << 6000.0 << 8.0 << false;
        QTest::newRow("nothing to place") << 0 << 100.0 << 12.0 << true;
    }

    void fitShrinksThenNames()
    {
        QFETCH(int, records);
        QFETCH(double, height);
        QFETCH(double, size);
        QFETCH(bool, everythingPlaced);
        // Even-numbered records go to Medical and odd-numbered ones to Vehicles.
        QList<EmergencyBlock> blocks { { QStringLiteral("Medical"), {} }, { QStringLiteral("Vehicles"), {} } };
        for (int i = 0; i < records; ++i)
            blocks[i % 2].lines << QStringLiteral("Record %1 · ").arg(i, 3, 10, QLatin1Char('0'))
                                       + QString(57, QLatin1Char('x')); // 70 characters
        // With no records the blocks are removed, so the fitter gets an empty list.
        if (records == 0)
            blocks.clear();
        const auto wrap = [](const QString& text, double s) {
            const int chars = int(800 / s);
            QStringList lines;
            for (int i = 0; i < text.size(); i += chars)
                lines << text.mid(i, chars);
            return lines;
        };
        const auto lineHeight = [](double s) { return s * 20; };
        const EmergencyFit fit = fitEmergencyPage(blocks, height, wrap, lineHeight);
        QCOMPARE(fit.fontSize, size);
        int placed = 0;
        double used = 0;
        for (const EmergencyBlock& b : fit.placed) {
            // The check counts 1.9 lines for each placed block, plus one line for each record and
            // one more for each newline inside it.
            used += 1.9;
            for (const QString& r : b.lines) {
                ++placed;
                used += r.count(QLatin1Char('\n')) + 1;
            }
        }
        QVERIFY2(used * lineHeight(fit.fontSize) <= height, "what is placed fits in the height");
        // Every record is either placed or named in leftOut.
        QCOMPARE(placed + fit.leftOut.size(), records); // nothing dropped without a word
        QCOMPARE(fit.leftOut.isEmpty(), everythingPlaced);
        // Left-out records are named as "<block heading>: <record>".
        if (!everythingPlaced)
            QVERIFY(fit.leftOut.first().startsWith(QLatin1String("Vehicles: Record ")) ||
                    fit.leftOut.first().startsWith(QLatin1String("Medical: Record ")));
    }

    // A book far larger than a page: read composing only what a page could hold, the page places the same lines
    // and names (or counts) the same records left out, in the same order, as when every line is composed.
    // Over a thousand records in a block, so that the last ones are only counted; among those a name of
    // nothing but a no-break space and a record with only a blank field, which have no line to count.
    void partialReadingLeavesTheSameOut_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("linesAtMost");
        QTest::newRow("everything") << "Everything" << 7;
        QTest::newRow("family profile masks") << "Family" << 7;
        QTest::newRow("no line fits") << "Everything" << 1;
    }

    void partialReadingLeavesTheSameOut()
    {
        QFETCH(QString, profile);
        QFETCH(int, linesAtMost);
        TestHome home;
        QVERIFY(createRecordsDatabase(Ostrel::DataPath));
        fillBook(Ostrel::DataPath, 3);
        {
            DbConnection conn(Ostrel::DataPath);
            QVERIFY(conn.db().transaction());
            QSqlQuery q(conn.db());
            QVERIFY(q.prepare("INSERT INTO Emergency (SERVICE, NAME, SPECIALTY, PHONE) VALUES (?, ?, ?, ?)"));
            for (int i = 0; i < 1100; ++i) {
                q.addBindValue(i % 2 ? QStringLiteral("Neighbour") : QStringLiteral("Clinic"));
                q.addBindValue(QStringLiteral("Person %1 \u00B7 next door").arg(i, 4, 10, QLatin1Char('0')));
                q.addBindValue(i % 3 ? QString() : QStringLiteral("GP"));
                q.addBindValue(QStringLiteral("555 %1").arg(i));
                QVERIFY(q.exec());
            }
            // The same Emergency statement is reused for two rows made only of no-break spaces and
            // a blank specialty, which give nothing to count.
            for (const char* service : { "\u00A0", "\u00A0 " }) {
                q.addBindValue(QString::fromUtf8(service));
                q.addBindValue(QStringLiteral("\u00A0"));
                q.addBindValue(QStringLiteral(" "));
                q.addBindValue(QString());
                QVERIFY(q.exec());
            }
            // Family rows vary by index: blood type blank every fourth row, an SSN every fifth,
            // allergies every seventh.
            QVERIFY(q.prepare("INSERT INTO Family (NAME, BLOODTYPE, SOCIALSECURITY, ALLERGIES) VALUES (?, ?, ?, ?)"));
            for (int i = 0; i < 1100; ++i) {
                q.addBindValue(QStringLiteral("Kin %1").arg(i, 4, 10, QLatin1Char('0')));
                q.addBindValue(i % 4 ? QStringLiteral("A+") : QString());
                q.addBindValue(i % 5 ? QString() : QStringLiteral("078-05-%1").arg(i, 4, 10, QLatin1Char('0')));
                q.addBindValue(i % 7 ? QString() : QStringLiteral("Dust \u00B7 pollen"));
                QVERIFY(q.exec());
            }
            // A family row with only a no-break space for a name, a tab as blood type and nothing
            // else.
            q.addBindValue(QStringLiteral("\u00A0"));
            q.addBindValue(QStringLiteral("\t"));
            q.addBindValue(QString());
            q.addBindValue(QString());
            QVERIFY(q.exec());
            // One transaction makes the 2,200-odd inserts a single commit.
            QVERIFY(conn.db().commit());
        }
        const std::optional<PrintProfile> chosen = findProfile(profile);
        QVERIFY(chosen);
        // Every emergency field is turned on, so nothing is dropped by field choice.
        QStringList on;
        for (const EmergencyField& f : emergencyFields())
            on << f.key;
        DbConnection conn(Ostrel::DataPath, DbConnection::ReadOnly);
        QString error;
        const QList<EmergencyBlock> whole = emergencyContent(conn.db(), *chosen, on, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The same read, but composing only about as many lines as linesAtMost allows.
        const QList<EmergencyBlock> partial = emergencyContent(conn.db(), *chosen, on, &error, linesAtMost);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        // A line holds 100 characters, a line is `size` × 20 high; the page holds linesAtMost - 1 lines at 8
        // points above the note's three.
        const auto wrap = [](const QString& text, double) {
            QStringList lines;
            for (int i = 0; i < text.size(); i += 100)
                lines << text.mid(i, 100);
            return lines;
        };
        const auto lineHeight = [](double s) { return s * 20; };
        // For linesAtMost 7 this gives (7 - 1 + 3) × 160 = 1440, which is nine lines at 8 points.
        const double height = (linesAtMost - 1 + 3) * 160.0;
        const EmergencyFit a = fitEmergencyPage(whole, height, wrap, lineHeight);
        const EmergencyFit b = fitEmergencyPage(partial, height, wrap, lineHeight);
        // The partial read must fit exactly as the whole one does: same size, same blocks, same
        // lines.
        QCOMPARE(b.fontSize, a.fontSize);
        QCOMPARE(b.placed.size(), a.placed.size());
        for (qsizetype i = 0; i < a.placed.size(); ++i) {
            QCOMPARE(b.placed[i].heading, a.placed[i].heading);
            QCOMPARE(b.placed[i].lines, a.placed[i].lines);
        }
        // Composing everything names every left-out record. The partial read names a first run of
        // them and counts the rest, and together these equal the whole list.
        QCOMPARE(a.leftOutUnnamed, 0);
        QVERIFY(b.leftOutUnnamed > 0);
        QCOMPARE(b.leftOut.size() + b.leftOutUnnamed, a.leftOut.size());
        QCOMPARE(b.leftOut, a.leftOut.mid(0, b.leftOut.size()));
    }

    // The real program, as a cron job or a user would run it: one page, the profile's name in the footer,
    // and a masked or left-out value nowhere in the file.
    void pdfsHoldNoMaskedValue_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // An empty profile means no --profile argument is passed.
        QTest::newRow("emergency, everything")
            << "--emergency" << "" << QStringList { "Dr Wren", "Penicillin", "POL-998877", "0800 123 456", "Power Co" }
            << QStringList { "Smile", "Everything copy" };
        QTest::newRow("emergency, babysitter")
            << "--emergency" << "Babysitter" << QStringList { "Dr Wren", "Penicillin", "Babysitter copy" }
            << QStringList { "POL-998877", "998877", "0800 123 456" };
        QTest::newRow("booklet, family")
            << "--book" << "Family" << QStringList { "\u2022\u2022\u2022\u2022 4444", "Family copy" }
            << QStringList { "4111", "3333", "4111 2222", "078-05", "078-05-1120", "1120" };
        QTest::newRow("booklet, babysitter")
            << "--book" << "Babysitter" << QStringList { "Harbour Bank", "Penicillin" }
            << QStringList { "4444", "078-05-1120", "POL-998877" };
    }

    void pdfsHoldNoMaskedValue()
    {
        QFETCH(QString, form);
        QFETCH(QString, profile);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        TestHome home;
        QVERIFY(createRecordsDatabase(Ostrel::DataPath));
        fillBook(Ostrel::DataPath);
        const QString pdf = home.file(QStringLiteral("out.pdf"));
        // The form flag takes the output path as its value.
        QStringList args { QStringLiteral("--home"), home.path(), form, pdf };
        if (!profile.isEmpty())
            args << QStringLiteral("--profile") << profile;
        QString err;
        QCOMPARE(run(args, &err), 0);
        // simplified() collapses whitespace, so values broken across lines or spaced by layout
        // still match.
        const QString text = allText(pdf).simplified();
        const QByteArray raw = rawPdf(pdf);
        QVERIFY(!raw.isEmpty());
        for (const QString& p : present)
            QVERIFY2(text.contains(p), qPrintable(p + " missing from:\n" + text));
        for (const QString& a : absent) {
            QVERIFY2(!text.contains(a), qPrintable(a + " printed"));
            // Digits alone also make up the file's own numbers; a value with other characters must not be there.
            if (a.contains(QRegularExpression(QStringLiteral("\\D"))))
                QVERIFY2(!raw.contains(a.toUtf8()), qPrintable(a + " in the PDF's bytes"));
        }
        // Only the emergency page is held to a single page.
        if (form == QLatin1String("--emergency"))
            QCOMPARE(pdfPageCount(pdf), 1);
    }

    // A household too large for one page: still one page, the type at the floor, and the rest named.
    void largeBookStaysOnePageAndNamesTheRest()
    {
        TestHome home;
        QVERIFY(createRecordsDatabase(Ostrel::DataPath));
        // Ninety family members are far more than one page holds.
        fillBook(Ostrel::DataPath, 90);
        const QString pdf = home.file(QStringLiteral("big.pdf"));
        QCOMPARE(run({ QStringLiteral("--home"), home.path(), QStringLiteral("--emergency"), pdf }), 0);
        QCOMPARE(pdfPageCount(pdf), 1);
        const QString text = allText(pdf).simplified();
        QVERIFY(text.contains(QLatin1String("Member000 Example")));
        QVERIFY(text.contains(QLatin1String("Did not fit on this page")));
        // The rest is either counted ("more") or named down to the last member.
        QVERIFY(text.contains(QLatin1String("more")) || text.contains(QLatin1String("Member089")));
        // No word prints over another.
        const QList<PdfWord> words = pdfWords(pdf);
        // Every pair of words is compared. Each box is shrunk 0.3 on each side, so words that only
        // touch do not count as overlapping.
        for (int i = 0; i < words.size(); ++i)
            for (int j = i + 1; j < words.size(); ++j)
                QVERIFY2(!words[i].box.adjusted(0.3, 0.3, -0.3, -0.3).intersects(words[j].box.adjusted(0.3, 0.3, -0.3, -0.3)),
                         qPrintable(words[i].text + " / " + words[j].text));
    }

    // The wallet cards: credit-card size within 0.2 mm, ten to an A4 sheet with their backs on the next page,
    // and a QR code that a reader we did not write decodes as the first emergency contact's card.
    void walletCards()
    {
        TestHome home;
        QVERIFY(createRecordsDatabase(Ostrel::DataPath));
        fillBook(Ostrel::DataPath, 11);
        // The page size setting is set for A4, as its comment states.
        writeSetting(QStringLiteral("OstrelBookSize"), QStringLiteral("1")); // A4
        const QString pdf = home.file(QStringLiteral("ice.pdf"));
        QString err;
        QCOMPARE(run({ QStringLiteral("--home"), home.path(), QStringLiteral("--ice-cards"), pdf }, &err), 0);
        // Eleven cards at ten to a sheet make two sheets, each followed by its page of backs.
        QCOMPARE(pdfPageCount(pdf), 4); // eleven cards: two sheets, fronts and backs
        QVERIFY(pdfText(pdf, 1).contains(QLatin1String("Member000 Example")));
        QVERIFY(pdfText(pdf, 1).contains(QLatin1String("Dr Wren (Doctor): 555 1000")));
        QVERIFY(pdfText(pdf, 2).contains(QLatin1String("Allergies: Penicillin")));

        // At 254 dots per inch a millimetre is ten dots: the first card's edges along its middle row and column.
        const QImage page = pdfPage(pdf, 1, 254).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!page.isNull());
        // Anything darker than gray 235 counts as ink.
        const auto ink = [&](int x, int y) { return qGray(page.pixel(x, y)) < 235; };
        // The card's top-left corner: the first inked dot of the red band.
        int top = -1, left = -1;
        // The first strongly red, low-green pixel in the left half of the page, scanning row by
        // row, is taken as the top-left corner of the first card.
        for (int y = 0; y < page.height() && top < 0; ++y)
            for (int x = 0; x < page.width() / 2; ++x)
                if (qRed(page.pixel(x, y)) > 200 && qGreen(page.pixel(x, y)) < 80) {
                    top = y;
                    left = x;
                    break;
                }
        QVERIFY(top >= 0);
        // 270 dots is halfway down a 54 mm card.
        const int midY = top + 270;
        // The scan starts 400 dots in, past the card's content, and moves right to the first inked
        // dot, taken as the right edge.
        int right = left + 400;
        while (right < page.width() && !ink(right, midY))
            ++right;
        const int midX = left + 10; // inside the card, clear of the cut marks and the text
        // From 300 dots down, the scan moves down to the first inked dot, taken as the bottom
        // edge.
        int bottom = top + 300;
        while (bottom < page.height() && !ink(midX, bottom))
            ++bottom;
        QVERIFY2(std::abs((right - left) - 856) <= 2, qPrintable(QString::number(right - left)));
        QVERIFY2(std::abs((bottom - top) - 540) <= 2, qPrintable(QString::number(bottom - top)));

        // The QR code of the back.
        QTemporaryDir dir;
        const QString png = dir.filePath("back.png");
        QVERIFY(pdfPage(pdf, 2, 300).save(png));
        QProcess zbar;
        // --raw prints only the decoded payloads, one for each symbol found.
        zbar.start(QStringLiteral("zbarimg"), { QStringLiteral("--quiet"), QStringLiteral("--raw"), png });
        QVERIFY(zbar.waitForFinished(30000));
        const QString decoded = QString::fromUtf8(zbar.readAllStandardOutput());
        QVERIFY2(decoded.contains(QLatin1String("FN:Dr Wren")) && decoded.contains(QLatin1String("TEL;TYPE=VOICE:555 1000")),
                 qPrintable(decoded));
        // All ten backs of the first sheet carry a code.
        QCOMPARE(decoded.count(QLatin1String("BEGIN:VCARD")), 10); // one on each back of the first sheet
    }

    void contactCardIsEscaped()
    {
        // Commas and semicolons in the name must be backslash-escaped and lines must end in CRLF,
        // as the vCard format requires.
        const QString card = iceContactVCard({ QStringLiteral("Stone, Bob; Jr"), QStringLiteral("Neighbour"),
                                               QStringLiteral("555 2000") });
        QVERIFY(card.contains(QLatin1String("FN:Stone\\, Bob\\; Jr\r\n")));
        QVERIFY(card.startsWith(QLatin1String("BEGIN:VCARD\r\nVERSION:3.0\r\n")));
        QVERIFY(!qrImage(card).isNull());
    }

    void unknownProfileIsRefused()
    {
        TestHome home;
        QVERIFY(createRecordsDatabase(Ostrel::DataPath));
        QString err;
        // An unknown profile gives exit code 2, a message that lists a built-in profile, and no
        // output file.
        QCOMPARE(run({ QStringLiteral("--home"), home.path(), QStringLiteral("--emergency"), home.file("x.pdf"),
                       QStringLiteral("--profile"), QStringLiteral("Nobody") },
                     &err),
                 2);
        QVERIFY2(err.contains(QLatin1String("no print profile \"Nobody\"")) && err.contains(QLatin1String("Babysitter")),
                 qPrintable(err));
        QVERIFY(!QFile::exists(home.file("x.pdf")));
    }
};

QTEST_MAIN(TestEmergency)
#include "test_emergency.moc"
