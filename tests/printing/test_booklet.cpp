// SPDX-License-Identifier: GPL-3.0-or-later
// The booklet composer and its sections, checked in the printed PDF's text and in the print script.

#include "BookletFixture.h"
#include "BookletOptions.h"
#include "BookletSections.h"
#include "Globals.h"
#include "Player.h"
#include "Prompt.h"
#include "ReportKit.h"
#include "Settings.h"
#include <QImageReader>

#include <QDate>
#include <QImage>
#include <QMap>
#include <QRegularExpression>

using namespace Print;

namespace {

// The first command matching a pattern (-1 when none).
int findLine(const QStringList& commands, const QString& pattern, int from = 0)
{
    const QRegularExpression re(pattern);
    for (int i = from; i < commands.size(); ++i)
        if (re.match(commands[i]).hasMatch())
            return i;
    return -1;
}

int countIn(const QString& text, const QString& word)
{
    return int(text.count(word));
}

QVariantMap restaurant(int i)
{
    return { { QStringLiteral("NAME"), QStringLiteral("Restaurant %1").arg(i, 2, 10, QLatin1Char('0')) },
             { QStringLiteral("PHONE"), QStringLiteral("555-01%1").arg(i, 2, 10, QLatin1Char('0')) },
             { QStringLiteral("ADDRESS"), QStringLiteral("%1 High Street").arg(i) },
             { QStringLiteral("COMMENTS"), QStringLiteral("Good food") } };
}

// Two words of one page that print over each other: their boxes share more than a sliver (poppler's boxes
// reach from the font's ascent to its descent, so the lines of a text just touch).
bool overprint(const QRectF& a, const QRectF& b)
{
    const QRectF both = a.intersected(b);
    return both.width() > 0.5 && both.height() > 0.25 * std::min(a.height(), b.height());
}

} // namespace

class TestBooklet : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        Ostrel::DateDisplayFormat = QStringLiteral("dd/mm/yyyy");
        Ostrel::ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    }

    // Without a cover, page 1 stays empty and the first section starts on page 2, as its index entry says.
    void firstPageEmptyWithoutCover()
    {
        BookletFixture f;
        f.insert(QStringLiteral("Restaurant"), restaurant(1));
        BookOptions o = f.options({ QStringLiteral("Restaurant") });
        o.index = true;
        const QString pdf = f.pdf(o);
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(pdfPageCount(pdf), 3);
        QCOMPARE(pdfText(pdf, 1).trimmed(), QString());
        QVERIFY(pdfText(pdf, 2).contains(QStringLiteral("Ostrel - Restaurants")));
        const QString index = pdfText(pdf, 3);
        QVERIFY(index.contains(QStringLiteral("Index")));
        QVERIFY2(QRegularExpression(QStringLiteral("Restaurants\\s*\\.{10,}\\s*2\\b")).match(index).hasMatch(),
                 qPrintable(index));
    }

    // The slots of SectionOrder decide the order; a ticked section without a slot is not printed.
    void sectionOrderDecides()
    {
        BookletFixture f;
        f.insert(QStringLiteral("Family"), { { QStringLiteral("NAME"), QStringLiteral("Jane Doe") } });
        f.insert(QStringLiteral("Emergency"), { { QStringLiteral("SERVICE"), QStringLiteral("Doctor") } });
        f.insert(QStringLiteral("Other"), { { QStringLiteral("NAME"), QStringLiteral("Locksmith") } });
        BookOptions o = f.options({ QStringLiteral("Family"), QStringLiteral("Emergency") });
        o.sections << QStringLiteral("Other"); // ticked, but numbered nowhere
        const QString pdf = f.pdf(o);
        QCOMPARE(pdfPageCount(pdf), 3);
        QVERIFY(pdfText(pdf, 2).contains(QStringLiteral("Ostrel - Family")));
        QVERIFY(pdfText(pdf, 3).contains(QStringLiteral("Ostrel - EMERGENCY")));
        // A numbered section that is not ticked prints nothing either.
        o.sections = { QStringLiteral("Emergency") };
        const QString second = f.pdf(o, QStringLiteral("second.pdf"));
        QCOMPARE(pdfPageCount(second), 2);
        QVERIFY(pdfText(second, 2).contains(QStringLiteral("Ostrel - EMERGENCY")));
    }

    // Records per page: a step of 10 with the limit 48 gives 4 on the first page and 5 after; an insurance
    // record counts 19 units, so 2 then 3.
    void pageFilling_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("records");
        QTest::addColumn<QList<int>>("perPage");
        QTest::newRow("restaurants") << "Restaurant"
                                     << "Restaurant"
                                     << "NAME" << 12 << QList<int> { 4, 5, 3 };
        QTest::newRow("insurance") << "Insurance"
                                   << "Insurance"
                                   << "INSURANCETYPE" << 7 << QList<int> { 2, 3, 2 };
    }
    void pageFilling()
    {
        QFETCH(QString, section);
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(int, records);
        QFETCH(QList<int>, perPage);
        BookletFixture f;
        for (int i = 1; i <= records; ++i)
            f.insert(table, { { field, QStringLiteral("Entry %1").arg(i, 2, 10, QLatin1Char('0')) } });
        const QString pdf = f.pdf(f.options({ section }));
        QCOMPARE(pdfPageCount(pdf), 1 + perPage.size());
        for (int p = 0; p < perPage.size(); ++p) {
            const QString text = pdfText(pdf, p + 2);
            QCOMPARE(countIn(text, QStringLiteral("Entry ")), perPage[p]);
            QVERIFY(text.contains(QStringLiteral("Ostrel - "))); // every page has its title
            QVERIFY2(QRegularExpression(QStringLiteral("\\n\\s*%1\\s*$").arg(p + 2)).match(text).hasMatch(),
                     qPrintable(text)); // and its page number at the foot
        }
    }

    // Only the addresses marked for the book are listed, with one index entry per first letter.
    void addressesMarkedAndLetters()
    {
        BookletFixture f;
        f.insert(QStringLiteral("Address"),
                 { { QStringLiteral("NAME"), QStringLiteral("anne") }, { QStringLiteral("PRINT"), 1 } });
        f.insert(QStringLiteral("Address"),
                 { { QStringLiteral("NAME"), QStringLiteral("Alice") }, { QStringLiteral("PRINT"), 1 } });
        f.insert(QStringLiteral("Address"),
                 { { QStringLiteral("NAME"), QStringLiteral("bob") }, { QStringLiteral("PRINT"), -1 } });  // true, as the old engine wrote it
        f.insert(QStringLiteral("Address"),
                 { { QStringLiteral("NAME"), QStringLiteral("Carl Unmarked") }, { QStringLiteral("PRINT"), 0 } });
        BookOptions o = f.options({ QStringLiteral("Addresses") });
        o.index = true;
        const QString pdf = f.pdf(o);
        const QString page = pdfText(pdf, 2);
        QVERIFY(page.contains(QStringLiteral("Alice")) && page.contains(QStringLiteral("anne"))
                && page.contains(QStringLiteral("bob")));
        QVERIFY(!page.contains(QStringLiteral("Carl")));
        QCOMPARE(BookIndex.count, 3);
        QCOMPARE(BookIndex.topics.mid(1),
                 QStringList({ QStringLiteral("Addresses"), QStringLiteral(" - A"), QStringLiteral(" - B") }));
        QCOMPARE(BookIndex.pages.mid(1),
                 QStringList({ QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("2") }));
        const QString index = pdfText(pdf, 3);
        QVERIFY2(QRegularExpression(QStringLiteral("-\\s*A\\s*\\.{10,}\\s*2")).match(index).hasMatch(),
                 qPrintable(index));

        // No address marked: no section at all.
        f.exec(QStringLiteral("UPDATE [Address] SET [PRINT] = 0"));
        const QString none = f.pdf(f.options({ QStringLiteral("Addresses") }), QStringLiteral("none.pdf"));
        QCOMPARE(pdfPageCount(none), 1);
        QCOMPARE(BookIndex.count, 0);
    }

    // A long note wraps in the notes column and the next record starts below it.
    void addressNotesBesideRecord()
    {
        BookletFixture f;
        f.insert(QStringLiteral("Address"),
                 { { QStringLiteral("NAME"), QStringLiteral("Alice") },
                   { QStringLiteral("PRINT"), 1 },
                   { QStringLiteral("OTHER"),
                     QStringLiteral("Keeps the spare key; call before visiting; allergic to cats and "
                                    "dogs; birthday in May; likes tulips very much indeed") } });
        f.insert(QStringLiteral("Address"),
                 { { QStringLiteral("NAME"), QStringLiteral("Bob") },
                   { QStringLiteral("PRINT"), 1 },
                   { QStringLiteral("OTHER"), QStringLiteral("abc") } });
        const QStringList commands = f.record(f.options({ QStringLiteral("Addresses") }));
        const int bob = findLine(commands, QStringLiteral("^LPRINT .*\"Bob\"$"));
        QVERIFY(bob > 0);
        double lastNoteY = 0;
        for (int i = 0; i < bob; ++i) {
            const QRegularExpressionMatch m
                = QRegularExpression(QStringLiteral("^LPRINT (\\d+),([\\d.]+), \"(.*)\"$")).match(commands[i]);
            if (m.hasMatch() && m.captured(1).toInt() == 7834)
                lastNoteY = std::max(lastNoteY, m.captured(2).toDouble());
        }
        const double bobY
            = QRegularExpression(QStringLiteral("^LPRINT \\d+,([\\d.]+),")).match(commands[bob]).captured(1).toDouble();
        QVERIFY(lastNoteY > 0);
        QVERIFY2(bobY > lastNoteY + 150, qPrintable(QStringLiteral("%1 %2").arg(bobY).arg(lastNoteY)));
        // A note under 5 characters is not printed.
        QVERIFY(!commands.join(QLatin1Char('\n')).contains(QStringLiteral("\"abc\"")));
    }

    // Expired warranties print their expiry date in red; today, empty or unreadable dates in black.
    void warrantyExpiryColour_data()
    {
        QTest::addColumn<QString>("expires");
        QTest::addColumn<QString>("colour");
        const QDate today = QDate::currentDate();
        QTest::newRow("yesterday") << today.addDays(-1).toString(QStringLiteral("dd/MM/yyyy")) << "255";
        QTest::newRow("today") << today.toString(QStringLiteral("dd/MM/yyyy")) << "0";
        QTest::newRow("next year") << today.addYears(1).toString(QStringLiteral("dd/MM/yyyy")) << "0";
        QTest::newRow("empty") << ""
                               << "0";
        QTest::newRow("not a date") << "lifetime"
                                    << "0";
    }
    void warrantyExpiryColour()
    {
        QFETCH(QString, expires);
        QFETCH(QString, colour);
        BookletFixture f;
        f.insert(QStringLiteral("Warranty"),
                 { { QStringLiteral("NAME"), QStringLiteral("Fridge") },
                   { QStringLiteral("WARRANTYEXPIRES"), expires },
                   { QStringLiteral("TELEPHONE"), QStringLiteral("555-0199") } });
        const QStringList commands = f.record(f.options({ QStringLiteral("Warranties") }));
        const int label = findLine(commands, QStringLiteral("\"Warranty Expiry Date: \"$"));
        QVERIFY(label > 2);
        QCOMPARE(commands[label - 2], QStringLiteral("FORECOLOR = ") + colour);
        // The colour holds for the telephone line that follows.
        const int phone = findLine(commands, QStringLiteral("\"Telephone: \"$"));
        for (int i = label; i < phone; ++i)
            QVERIFY(!commands[i].startsWith(QLatin1String("FORECOLOR")));
    }

    // The tyre word follows the date pattern.
    void tyreWord_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("word");
        QTest::newRow("day first") << "dd/mm/yyyy"
                                   << "TYRES";
        QTest::newRow("month first") << "mm/dd/yyyy"
                                     << "TIRES";
    }
    void tyreWord()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, word);
        Ostrel::ShortDateFormat = pattern;
        BookletFixture f;
        f.insert(QStringLiteral("Auto"),
                 { { QStringLiteral("NAME"), QStringLiteral("Road Club") },
                   { QStringLiteral("TYRES1_BRAND"), QStringLiteral("Grippy") } });
        BookOptions o = f.options({ QStringLiteral("Auto") });
        o.index = true;
        const QString pdf = f.pdf(o);
        // Page 2 the membership, then one page for each of the five blocks, then the index.
        QCOMPARE(pdfPageCount(pdf), 8);
        QVERIFY(pdfText(pdf, 2).contains(QStringLiteral("Road Club")));
        QVERIFY(pdfText(pdf, 3).contains(QStringLiteral("MOTOR VEHICLES")));
        const QString tyres = pdfText(pdf, 4);
        for (int k = 1; k <= 5; ++k)
            QVERIFY(tyres.contains(QStringLiteral("%1 #%2").arg(word).arg(k)));
        QVERIFY(tyres.contains(QStringLiteral("Grippy")));
        QVERIFY(pdfText(pdf, 5).contains(QStringLiteral("REPAIR SHOP")));
        QVERIFY(pdfText(pdf, 6).contains(QStringLiteral("OIL CHANGES")));
        QVERIFY(pdfText(pdf, 7).contains(QStringLiteral("REPAIRS #8")));
    }

    // The Auto section prints its dates in the one form the booklet gives every date (as Bank Cards do).
    void autoDatesInTheBookletsForm()
    {
        Ostrel::ShortDateFormat = QStringLiteral("dd/mm/yyyy");
        const QString savedDisplay = Ostrel::DateDisplayFormat;
        Ostrel::DateDisplayFormat = QStringLiteral("dd mmm yyyy");
        BookletFixture f;
        f.insert(QStringLiteral("Auto"),
                 { { QStringLiteral("NAME"), QStringLiteral("Road Club") },
                   { QStringLiteral("EXPIRATIONDATE"), QStringLiteral("31/12/2030") },
                   { QStringLiteral("OIL1_DATE"), QStringLiteral("05/03/2024") },
                   { QStringLiteral("OIL1_SERVICEDBY"), QStringLiteral("05/03/2024 garage") } });
        f.insert(QStringLiteral("BankCards"),
                 { { QStringLiteral("COMPANYNAME"), QStringLiteral("North Bank") },
                   { QStringLiteral("EXPIRYDATE"), QStringLiteral("31/12/2030") } });
        const QString script = f.record(f.options({ QStringLiteral("Auto"), QStringLiteral("Bank Cards") }))
                                   .join(QLatin1Char('\n'));
        Ostrel::DateDisplayFormat = savedDisplay;
        const QString dec = QStringLiteral("\"31 %1 2030\"").arg(QLocale().monthName(12, QLocale::ShortFormat));
        QCOMPARE(script.count(dec), 2); // the membership's expiry and the card's
        QVERIFY(script.contains(QStringLiteral("\"05 %1 2024\"").arg(QLocale().monthName(3, QLocale::ShortFormat))));
        QVERIFY(!script.contains(QStringLiteral("\"31/12/2030\"")));
        QVERIFY(script.contains(QStringLiteral("\"05/03/2024 garage\""))); // a text field is printed as typed
    }

    // Each block of an Auto row forces a page; the repairs' counts decide whether group 8 and the next
    // row's membership lines share a page.
    void autoPages_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        QTest::newRow("letter, 1 row") << SizeLetter << 1 << 6;
        QTest::newRow("a4, 1 row") << SizeA4 << 1 << 7; // repairs group 8 on a page of its own
        // On the small page eight oil changes or repairs at 8 points reach the page number: the last groups go
        // on to a page of their own.
        QTest::newRow("small, 1 row") << SizeSmall << 1 << 8;
        QTest::newRow("letter, 2 rows") << SizeLetter << 2 << 11; // 39 + 6 < 48: same page
        QTest::newRow("a4, 2 rows") << SizeA4 << 2 << 13;
        QTest::newRow("small, 2 rows") << SizeSmall << 2 << 15; // the same, and 9 + 6 < 42 after the break
    }
    void autoPages()
    {
        QFETCH(QString, size);
        QFETCH(int, rows);
        QFETCH(int, pages);
        BookletFixture f;
        for (int i = 0; i < rows; ++i)
            f.insert(QStringLiteral("Auto"), { { QStringLiteral("NAME"), QStringLiteral("Member %1").arg(i + 1) } });
        BookOptions o = f.options({ QStringLiteral("Auto") }, size);
        o.fontSize = 8;
        const QList<QStringList> script = scriptPages(f.record(o));
        QCOMPARE(script.size(), 1 + pages);
        // Every page carries the Auto heading.
        for (int p = 1; p < script.size(); ++p)
            QVERIFY(script[p].join(QLatin1Char('\n')).contains(QStringLiteral("\"Ostrel Auto Information\"")));
    }

    // An empty Auto table still prints its page.
    void emptyAutoPrintsHeading()
    {
        BookletFixture f;
        const QString pdf = f.pdf(f.options({ QStringLiteral("Auto") }));
        QCOMPARE(pdfPageCount(pdf), 2);
        QVERIFY(pdfText(pdf, 2).contains(QStringLiteral("Ostrel Auto Information")));
    }

    // The calendar: the grid's base, the three month columns and a month's day cells.
    void calendarPage()
    {
        BookletFixture f;
        BookOptions o = f.options({});
        o.calendar = true;
        const QStringList commands = f.record(o);
        // One page: the line at its foot stays inside the printable area, the page number with it.
        QCOMPARE(scriptPages(commands).size(), 2);
        const QStringList page = scriptPages(commands).value(1);
        QCOMPARE(page.filter(QRegularExpression(QStringLiteral("^CPRINT 6120,[\\d.]+, \" 2\"$"))).size(), 1);
        // The weekday heads "S" of the months of a row begin at base + 200 = 3120, 5280 and 7440.
        QStringList sundays;
        for (const QString& c : page)
            if (c.endsWith(QLatin1String(", \"S\"")) && c.startsWith(QLatin1String("LPRINT ")))
                sundays << c.section(QLatin1Char(','), 0, 0).mid(7);
        QStringList expected;
        for (int row = 0; row < 4; ++row) // x1 and x7 = x1 + 6 x 270 of each month
            expected << QStringLiteral("3120") << QStringLiteral("4740") << QStringLiteral("5280")
                     << QStringLiteral("6900") << QStringLiteral("7440") << QStringLiteral("9060");
        QCOMPARE(sundays, expected);
        const int year = QDate::currentDate().year();
        const QString all = page.join(QLatin1Char('\n'));
        QVERIFY(all.contains(QStringLiteral("\" %1\"").arg(year)));
        QVERIFY(all.contains(QLocale().monthName(1) + QLatin1Char(' ') + QString::number(year)));
        // The 1st of each month sits in the column of its weekday.
        for (int m = 1; m <= 12; ++m) {
            const int weekday = QDate(year, m, 1).dayOfWeek() % 7; // Sunday 0
            const int column = (m - 1) % 3;
            const int x = 2920 + 200 + 2160 * column + 270 * weekday;
            QVERIFY2(all.contains(QRegularExpression(QStringLiteral("LPRINT %1,[\\d.]+, \"1\"").arg(x))),
                     qPrintable(QString::number(m)));
        }
        QCOMPARE(BookIndex.topics.value(1), QStringLiteral("Calendar"));
    }

    // Empty services: one page of ruled empty rows with its frame and page number.
    void emptyServicesTable()
    {
        BookletFixture f;
        BookOptions o = f.options({ QStringLiteral("Services") });
        const QStringList commands = f.record(o);
        const QList<QStringList> pages = scriptPages(commands);
        QCOMPARE(pages.size(), 2);
        // Rule lines across the text area, one under every row (40 rows at 10 points on 8.5'' X 11'').
        const QString rule = QStringLiteral(")-STEP(%1,0),0,").arg(12240 - 2 * 1134);
        int rules = 0;
        for (const QString& c : pages[1])
            rules += c.startsWith(QLatin1String("LINE (")) && c.endsWith(rule);
        QCOMPARE(rules, 40 + 4 + 1); // the rows, the two thin lines of each band, the frame's foot
        const QString pdf = f.pdf(o);
        const QString text = pdfText(pdf, 2);
        QVERIFY(text.contains(QStringLiteral("Ostrel Services")));
        QVERIFY(text.contains(QStringLiteral("Phone")));
        QVERIFY(QRegularExpression(QStringLiteral("\\n\\s*2\\s*$")).match(text).hasMatch());
    }

    // Rows per table page by page size and font size.
    void tableRows_data()
    {
        QTest::addColumn<bool>("services");
        QTest::addColumn<QString>("size");
        QTest::addColumn<double>("font");
        QTest::addColumn<int>("rows");
        QTest::newRow("services letter 10") << true << SizeLetter << 10.0 << 40;
        QTest::newRow("services letter 8") << true << SizeLetter << 8.0 << 43;
        QTest::newRow("services letter 7") << true << SizeLetter << 7.0 << 48;
        QTest::newRow("dates letter 7") << false << SizeLetter << 7.0 << 48;
        QTest::newRow("dates a4 9") << false << SizeA4 << 9.0 << 37;
        QTest::newRow("dates small 8") << false << SizeSmall << 8.0 << 35;
        QTest::newRow("services small 12") << true << SizeSmall << 12.0 << 24;
    }
    void tableRows()
    {
        QFETCH(bool, services);
        QFETCH(QString, size);
        QFETCH(double, font);
        QFETCH(int, rows);
        SetBookPageGeometry(size);
        QCOMPARE(tableRowsPerPage(services, size, font, BookLayout.LinesPerPage), rows);
    }

    // 40 dates in January at 10 points: 35 rows, then 5 on a second page with the same heading.
    void datesSplitAcrossPages()
    {
        BookletFixture f;
        for (int i = 1; i <= 40; ++i)
            f.insert(QStringLiteral("Dates"),
                     { { QStringLiteral("DATE"),
                         QStringLiteral("2020-01-%1").arg((i - 1) % 28 + 1, 2, 10, QLatin1Char('0')) },
                       { QStringLiteral("NAME"), QStringLiteral("Person %1").arg(i, 2, 10, QLatin1Char('0')) },
                       { QStringLiteral("OCCASION"), QStringLiteral("Birthday") } });
        BookOptions o = f.options({ QStringLiteral("Dates by Month") });
        const QString pdf = f.pdf(o);
        QCOMPARE(pdfPageCount(pdf), 1 + 13);
        const QString first = pdfText(pdf, 2);
        const QString second = pdfText(pdf, 3);
        QCOMPARE(countIn(first, QStringLiteral("Person ")), 35);
        QCOMPARE(countIn(second, QStringLiteral("Person ")), 5);
        const QString january = QLocale().monthName(1);
        QVERIFY(first.contains(january) && second.contains(january));
        QVERIFY(first.contains(QStringLiteral("01/01/2020"))); // shown with the display pattern
        QVERIFY(pdfText(pdf, 4).contains(QLocale().monthName(2)));
        // One index entry for the section (no page) and one per month.
        QCOMPARE(BookIndex.count, 13);
        QCOMPARE(BookIndex.topics.value(1), QStringLiteral("Dates by Month"));
        QCOMPARE(BookIndex.pages.value(1), QString());
        QCOMPARE(BookIndex.topics.value(2), QStringLiteral(" - January"));
        QCOMPARE(BookIndex.pages.value(2), QStringLiteral("2"));
        QCOMPARE(BookIndex.pages.value(3), QStringLiteral("4"));
    }

    // The index: dots and a page number for page entries, neither for "Dates by Month".
    void indexDotsOnlyWithPage()
    {
        BookletFixture f;
        f.insert(QStringLiteral("Restaurant"), restaurant(1));
        BookOptions o = f.options({ QStringLiteral("Restaurant"), QStringLiteral("Dates by Month") });
        o.index = true;
        const QString pdf = f.pdf(o);
        const int last = pdfPageCount(pdf);
        const QString index = pdfText(pdf, last);
        QVERIFY(QRegularExpression(QStringLiteral("Restaurants\\s*\\.{10,}\\s*2\\b")).match(index).hasMatch());
        const QRegularExpressionMatch dates
            = QRegularExpression(QStringLiteral("Dates by Month([^\\n]*)")).match(index);
        QVERIFY(dates.hasMatch());
        QCOMPARE(dates.captured(1).trimmed(), QString());
    }

    // Without settings, headings start 2 cm from the top whatever the option says, and no bar is filled.
    void withoutSettingsTopMargin()
    {
        BookletFixture f;
        f.insert(QStringLiteral("Restaurant"), restaurant(1));
        BookOptions o = f.options({ QStringLiteral("Restaurant") });
        o.topMargin = 4;
        o.withSettings = false;
        const QStringList commands = f.record(o);
        QVERIFY(commands.contains(QStringLiteral("CPRINT 6120,1134, \"Ostrel - Restaurants\"")));
        QVERIFY(!commands.join(QLatin1Char('\n')).contains(QStringLiteral(",BF")));
        o.withSettings = true;
        const QStringList with = f.record(o);
        QVERIFY(with.contains(QStringLiteral("CPRINT 6120,2268, \"Ostrel - Restaurants\"")));
        QVERIFY(with.join(QLatin1Char('\n')).contains(QStringLiteral(",BF")));
    }

    // The cover page: a landscape picture spans the page width; a portrait one keeps its proportions; a
    // file that is no picture is left out and the texts still print.
    void coverPicture_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("landscape") << QSize(400, 300) << "picture" << "12240,9180,";
        QTest::newRow("portrait") << QSize(300, 600) << "picture" << "portrait";
        QTest::newRow("not a picture") << QSize() << "text" << "";
        QTest::newRow("damaged behind a sound header") << QSize(400, 300) << "damaged" << "";
    }
    void coverPicture()
    {
        QFETCH(QSize, size);
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        BookletFixture f;
        const QString picture = f.folder.file(kind == QLatin1String("damaged") ? QStringLiteral("cover.png")
                                                                                : QStringLiteral("cover.jpg"));
        if (kind == QLatin1String("text")) {
            QFile file(picture);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("this is not a picture");
        } else {
            QImage image(size, QImage::Format_RGB32);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    image.setPixel(x, y, qRgb((x * 7) & 0xff, (y * 5) & 0xff, (x * y) & 0xff));
            QVERIFY(image.save(picture));
            if (kind == QLatin1String("damaged")) {
                QFile file(picture);
                QVERIFY(file.resize(file.size() / 3));  // the size still reads, the pixels do not
                QImageReader reader(picture);
                QCOMPARE(reader.size(), size);
            }
        }
        BookOptions o = f.options({});
        o.coverPage = true;
        PicturePath = picture;
        const QStringList commands = f.record(o);
        const QStringList paint = commands.filter(QStringLiteral("PAINTPICTURE"));
        if (expected.isEmpty()) {
            QVERIFY(paint.isEmpty());
        } else {
            QCOMPARE(paint.size(), 1);
            QVERIFY(paint[0].contains(QStringLiteral("(1134)<1134>")));
            if (expected == QLatin1String("portrait")) {
                const QStringList nums
                    = paint[0].section(QLatin1Char('>'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
                QCOMPARE(nums.size(), 2);
                QCOMPARE(qRound(nums[1].toDouble() / nums[0].toDouble() * 100), 200);
                QVERIFY(nums[0].toDouble() <= 12240 - 2 * 1134);
                QVERIFY(nums[1].toDouble() + 1134 <= 12240 - 1134 - 400);
            } else {
                QVERIFY(paint[0].endsWith(expected));
            }
        }
        PicturePath = picture;
        const QString pdf = f.pdf(o);
        QVERIFY(!pdf.isEmpty());
        QVERIFY(pdfText(pdf, 1).contains(QStringLiteral("Ostrel Booklet")));
    }

    // A record longer than the rest of its page is not cut: it goes on at the top of the next page.
    void longRecordContinues()
    {
        BookletFixture f;
        const QString longText = QStringLiteral("word ").repeated(48).trimmed();
        for (int i = 1; i <= 3; ++i)
            f.insert(QStringLiteral("Family"),
                     { { QStringLiteral("NAME"), QStringLiteral("Person %1").arg(i) },
                       { QStringLiteral("ALLERGIES"), longText },
                       { QStringLiteral("MEDICATION"), longText },
                       { QStringLiteral("IMMUNIZATIONS"), longText + QStringLiteral(" END%1").arg(i) } });
        BookOptions o = f.options({ QStringLiteral("Family") }, SizeSmall);
        const QStringList commands = f.record(o);
        const double bottom = PreviewScaleHeight();
        const QRegularExpression text(QStringLiteral("^[LCR]PRINT [\\d.]+,([\\d.]+), "));
        for (const QString& c : commands) {
            const QRegularExpressionMatch m = text.match(c);
            if (m.hasMatch())
                QVERIFY2(m.captured(1).toDouble() < bottom, qPrintable(c));
        }
        const QList<QStringList> pages = scriptPages(commands);
        QVERIFY(pages.size() >= 3); // the empty first page, the section, and where it went on
        for (int i = 1; i <= 3; ++i)
            QVERIFY(commands.join(QLatin1Char('\n')).contains(QStringLiteral("END%1\"").arg(i)));
    }

    // The finished booklet goes to the preview: its pages counted and page 1 drawn before the window opens.
    void previewShowsFirstPage()
    {
        BookletFixture f;
        f.insert(QStringLiteral("Restaurant"), restaurant(1));
        BookOptions o = f.options({ QStringLiteral("Restaurant") });
        o.coverPage = true;
        o.index = true;
        int pages = 0;
        QImage first;
        previewPlayer().showWindow = [&] {
            pages = previewPlayer().PageTotal;
            first = previewPlayer().page;
        };
        QVERIFY(PrintBook(o));
        previewPlayer().showWindow = nullptr;
        QCOMPARE(pages, 3);
        QVERIFY(!first.isNull());
        bool inked = false;
        for (int y = 0; y < first.height() && !inked; y += 2)
            for (int x = 0; x < first.width() && !inked; x += 2)
                inked = first.pixelColor(x, y).lightness() < 128;
        QVERIFY(inked); // the cover's title
    }

    // A database error part way ends the booklet with a message; no preview is shown and no script is left.
    void databaseErrorEndsBooklet()
    {
        BookletFixture f;
        ScriptedPrompt prompt;
        f.insert(QStringLiteral("Restaurant"), restaurant(1));
        f.exec(QStringLiteral("DROP TABLE [Warranty]"));
        bool shown = true;
        f.record(f.options({ QStringLiteral("Restaurant"), QStringLiteral("Warranties") }), &shown);
        QVERIFY(!shown);
        QCOMPARE(prompt.questions().size(), 1);
        QVERIFY2(prompt.questions()[0].text.contains(QStringLiteral("PrintWarranties")),
                 qPrintable(prompt.questions()[0].text));
        QVERIFY(!QFile::exists(QStringLiteral("PRINT.TMP")));
        QVERIFY(!previewRecorder().recording());
        // The next booklet is whole again.
        f.record(f.options({ QStringLiteral("Restaurant") }), &shown);
        QVERIFY(shown);
    }

    // The whole booklet with a fresh install's options, every table filled with long values: on no page at
    // any size does a text cover another or run off the paper, and the page number stays below the rest.
    void noTextOverprints_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("8.5 x 11") << 0;
        QTest::newRow("8.27 x 11.69") << 1;
        QTest::newRow("6 x 8.5") << 2;
    }
    void noTextOverprints()
    {
        QFETCH(int, size);
        BookletFixture f;
        f.fillEveryTable();
        writeSetting(QStringLiteral("OstrelBookSize"), QString::number(size));
        const BookOptions o = savedBookOptions(true);
        QVERIFY(o.coverPage && o.calendar && o.index && o.sections.size() == 11);
        const QString pdf = f.pdf(o);
        QVERIFY(!pdf.isEmpty());
        if (!qEnvironmentVariableIsEmpty("OSTREL_KEEP_BOOKLET"))
            QFile::copy(pdf, qEnvironmentVariable("OSTREL_KEEP_BOOKLET") + QStringLiteral("-%1.pdf").arg(size));
        const QSizeF paper = pdfPageSize(pdf);
        const QSizeF expected = QList<QSizeF> { { 612, 792 }, { 595.4, 841.7 }, { 432, 612 } }[size];
        QVERIFY2(std::abs(paper.width() - expected.width()) < 1 && std::abs(paper.height() - expected.height()) < 1,
                 qPrintable(QStringLiteral("%1 x %2").arg(paper.width()).arg(paper.height())));
        const QList<PdfWord> words = pdfWords(pdf);
        QVERIFY(words.size() > 1000);
        QMap<int, QList<PdfWord>> pages;
        for (const PdfWord& w : words)
            pages[w.page].append(w);
        QVERIFY(pages.size() > 30);
        for (auto page = pages.cbegin(); page != pages.cend(); ++page) {
            const QList<PdfWord>& on = page.value();
            for (int i = 0; i < on.size(); ++i) {
                const QRectF& a = on[i].box;
                QVERIFY2(
                    a.left() >= 0 && a.top() >= 0 && a.right() <= paper.width() && a.bottom() <= paper.height(),
                    qPrintable(QStringLiteral("page %1: \"%2\" runs off the paper").arg(page.key()).arg(on[i].text)));
                for (int j = i + 1; j < on.size(); ++j)
                    QVERIFY2(!overprint(a, on[j].box),
                             qPrintable(QStringLiteral("page %1: \"%2\" and \"%3\" overprint")
                                            .arg(page.key())
                                            .arg(on[i].text, on[j].text)));
            }
            // The page number: the lone number centred at the foot (the calendar's small print line may follow).
            const PdfWord* number = nullptr;
            for (const PdfWord& w : on)
                if (QRegularExpression(QStringLiteral("^\\d+$")).match(w.text).hasMatch()
                    && w.text.toInt() == page.key() && std::abs(w.box.center().x() - paper.width() / 2) < 20
                    && (!number || w.box.top() > number->box.top()))
                    number = &w;
            if (!number)
                continue; // the cover and the index pages have none
            for (const PdfWord& w : on)
                if (&w != number && !w.text.contains(QStringLiteral("Ostrel"))
                    && !w.text.contains(QStringLiteral("2006")) && w.box.top() < paper.height() - 60)
                    QVERIFY2(
                        w.box.bottom() <= number->box.top() + 0.5,
                        qPrintable(
                            QStringLiteral("page %1: \"%2\" is below the page number").arg(page.key()).arg(w.text)));
        }
    }

    // With bands on, the band that closes a record (its bar and lower rule) stays above the page number on
    // every page, whatever length the record's last text has.
    void bandsEndAbovePageNumber_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("longField");
        QTest::newRow("addresses") << "Addresses"
                                   << "Address"
                                   << "OTHER";
        QTest::newRow("restaurants") << "Restaurant"
                                     << "Restaurant"
                                     << "COMMENTS";
        QTest::newRow("family") << "Family"
                                << "Family"
                                << "IMMUNIZATIONS";
        QTest::newRow("other") << "Other"
                               << "Other"
                               << "COMMENTS";
    }
    void bandsEndAbovePageNumber()
    {
        QFETCH(QString, section);
        QFETCH(QString, table);
        QFETCH(QString, longField);
        BookletFixture f;
        // Records whose last text grows a few characters each time, so that over the pages one of them ends
        // at every height near the foot.
        for (int i = 1; i <= 60; ++i) {
            QVariantMap values { { QStringLiteral("NAME"), QStringLiteral("Entry %1").arg(i) },
                                 { longField, QStringLiteral("word ").repeated(2 + (i * 7) % 38).trimmed() } };
            if (table == QLatin1String("Address"))
                values.insert(QStringLiteral("PRINT"), 1);
            f.insert(table, values);
        }
        const QList<QStringList> pages = scriptPages(f.record(f.options({ section })));
        const QRegularExpression number(QStringLiteral("^CPRINT [\\d.]+,([\\d.]+), \" (\\d+)\"$"));
        const QRegularExpression line(QStringLiteral("^LINE \\(([\\d.]+),([\\d.]+)\\)-STEP\\(([\\d.-]+),([\\d.-]+)\\)"));
        int checked = 0;
        for (const QStringList& page : pages) {
            double footY = -1;
            for (const QString& c : page) {
                const QRegularExpressionMatch m = number.match(c);
                if (m.hasMatch())
                    footY = m.captured(1).toDouble();
            }
            if (footY < 0)
                continue;
            ++checked;
            for (const QString& c : page) {
                const QRegularExpressionMatch m = line.match(c);
                if (m.hasMatch())
                    QVERIFY2(m.captured(2).toDouble() + std::max(0.0, m.captured(4).toDouble()) < footY,
                             qPrintable(QStringLiteral("%1 reaches the page number at %2").arg(c).arg(footY)));
            }
        }
        QVERIFY(checked >= 3);
    }

    // A PDF that cannot be written gives a clear message.
    void unwritablePdf()
    {
        BookletFixture f;
        QString error;
        QVERIFY(!printBookletToPdf(f.options({}), f.folder.file(QStringLiteral("missing/book.pdf")), &error));
        QVERIFY2(error.contains(QStringLiteral("missing")), qPrintable(error));
    }

    // Outside text reaches SQL only as bound values: a name with quotes and brackets prints as typed.
    void quotesInRecords()
    {
        BookletFixture f;
        f.insert(QStringLiteral("Address"),
                 { { QStringLiteral("NAME"), QStringLiteral("O'Brien [x]; DROP TABLE Address") },
                   { QStringLiteral("PRINT"), 1 } });
        const QString pdf = f.pdf(f.options({ QStringLiteral("Addresses") }));
        QVERIFY(pdfText(pdf, 2).contains(QStringLiteral("O'Brien [x]; DROP TABLE Address")));
    }
};

QTEST_MAIN(TestBooklet)
#include "test_booklet.moc"
