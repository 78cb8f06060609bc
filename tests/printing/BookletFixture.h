// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A records database filled by the booklet tests, and the booklet recorded to a script or printed to PDF.

#include "Booklet.h"
#include "Database.h"
#include "PrintTestSupport.h"
#include "Recorder.h"
#include "Schema.h"
#include "TestSupport.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantMap>
#include <QtTest>

class BookletFixture {
public:
    // The members home and folder are built before this body runs. QVERIFY stops the constructor
    // at the first failure and records it for the running test.
    BookletFixture()
    {
        resetPrinter();
        QVERIFY(createRecordsDatabase(Ostrel::DataPath));
    }

    // Inserts one row; values are bound.
    void insert(const QString& table, const QVariantMap& values)
    {
        // Each call opens its own connection to the records database.
        DbConnection conn(Ostrel::DataPath);
        QSqlQuery q(conn.db());
        QStringList names, marks;
        // Both loops walk the same QVariantMap, which keeps keys in sorted order, so each bound
        // value lines up with its column name.
        for (auto it = values.begin(); it != values.end(); ++it) {
            // Column names go in square brackets so they are read as names; the table name goes in
            // the same way through arg.
            names << QLatin1Char('[') + it.key() + QLatin1Char(']');
            marks << QStringLiteral("?");
        }
        QVERIFY(q.prepare(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                              .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))));
        for (const QVariant& v : values)
            q.addBindValue(v);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }

    // Every table the booklet prints, filled with values as long as their fields allow (and ordinary short
    // ones): long names, notes that wrap, a month with more dates than a page holds, more services than a
    // page holds, a whole Auto row.
    void fillEveryTable()
    {
        // Builds a string of exactly length characters, starting with start and padded with a
        // fixed run of words, e.g. text("Fax", 50) is Fax followed by the words, cut at 50.
        // Trimming can leave it one shorter when the cut falls on a space, and a start longer than
        // length is itself cut.
        auto text = [](const QString& start, int length) {
            QString t = start;
            const QString words = QStringLiteral(" Wide Mountain Wellington Boulevard Quartermaster");
            while (t.size() < length)
                t += words;
            return t.left(length).trimmed();
        };
        // Odd rows (1, 3 and 5) get long values and even rows get short ordinary ones, so a page
        // mixes both.
        for (int i = 1; i <= 5; ++i) {
            const bool wide = i % 2 == 1;
            insert(
                QStringLiteral("Address"),
                { { QStringLiteral("NAME"),
                    wide ? text(QStringLiteral("Name %1").arg(i), 150) : QStringLiteral("Ann %1").arg(i) },
                  { QStringLiteral("EMAIL"),
                    wide ? text(QStringLiteral("mail%1@").arg(i), 50).remove(QLatin1Char(' '))
                         : QStringLiteral("a@b.c") },
                  { QStringLiteral("HOMEPHONE"),
                    wide ? text(QStringLiteral("+44 20"), 50) : QStringLiteral("555 0101") },
                  { QStringLiteral("WORKPHONE"), wide ? text(QStringLiteral("+44 20 7946 0958 ext"), 50) : QString() },
                  { QStringLiteral("CELLPHONE"), QStringLiteral("07700 900%1").arg(i, 3, 10, QLatin1Char('0')) },
                  { QStringLiteral("FAX"),
                    wide ? text(QStringLiteral("Fax"), 50).remove(QLatin1Char(' ')) : QStringLiteral("555 0199") },
                  { QStringLiteral("OTHER"), wide ? text(QStringLiteral("Notes"), 250) : QStringLiteral("Key") },
                  { QStringLiteral("ADDRESS"),
                    wide ? text(QStringLiteral("%1 Long Road").arg(i), 250) : QStringLiteral("1 Main St") },
                  { QStringLiteral("PRINT"), 1 } });
        }
        // The first row of each table gets a 100-character name and the other three get 20.
        for (const QString& table : { QStringLiteral("Restaurant"), QStringLiteral("Other") })
            for (int i = 1; i <= 4; ++i)
                insert(table,
                       { { QStringLiteral("NAME"), text(QStringLiteral("%1 %2").arg(table).arg(i), i == 1 ? 100 : 20) },
                         { QStringLiteral("PHONE"), text(QStringLiteral("555"), 25) },
                         { QStringLiteral("ADDRESS"), text(QStringLiteral("Street"), 150) },
                         { QStringLiteral("COMMENTS"), text(QStringLiteral("Comment"), 200) } });
        for (int i = 1; i <= 4; ++i)
            insert(QStringLiteral("Insurance"),
                   { { QStringLiteral("INSURANCETYPE"), text(QStringLiteral("Type %1").arg(i), 100) },
                     { QStringLiteral("INSURANCECOMPANY"), text(QStringLiteral("Company"), 100) },
                     { QStringLiteral("INSURANCEAGENT"), text(QStringLiteral("Agent"), 100) },
                     { QStringLiteral("INSURANCEADDRESS"), text(QStringLiteral("Address"), 200) },
                     { QStringLiteral("POLICYNUMBER"), text(QStringLiteral("POL"), 30).remove(QLatin1Char(' ')) },
                     { QStringLiteral("POLICYDATES"), text(QStringLiteral("01/01/2026 to"), 50) },
                     { QStringLiteral("PHONE"), text(QStringLiteral("555"), 25) },
                     { QStringLiteral("CUSTOMERSERVICE"), text(QStringLiteral("0800"), 50) } });
        for (int i = 1; i <= 4; ++i)
            insert(QStringLiteral("Warranty"),
                   { { QStringLiteral("NAME"), text(QStringLiteral("Washer %1").arg(i), 100) },
                     { QStringLiteral("MODEL"), text(QStringLiteral("Model"), 100) },
                     { QStringLiteral("DATEPURCHASED"), QStringLiteral("28/02/2020") },
                     { QStringLiteral("WARRANTYEXPIRES"), QStringLiteral("28/02/2030") },
                     { QStringLiteral("TELEPHONE"), text(QStringLiteral("555"), 25) } });
        for (int i = 1; i <= 6; ++i)
            insert(QStringLiteral("Emergency"),
                   { { QStringLiteral("SERVICE"), text(QStringLiteral("Service %1").arg(i), 100) },
                     { QStringLiteral("NAME"), text(QStringLiteral("Doctor"), 100) },
                     { QStringLiteral("SPECIALTY"), text(QStringLiteral("Cardiology"), 50) },
                     { QStringLiteral("PHONE"), text(QStringLiteral("999"), 50) } });
        for (int i = 1; i <= 4; ++i)
            insert(QStringLiteral("BankCards"),
                   { { QStringLiteral("COMPANYNAME"), text(QStringLiteral("Bank %1").arg(i), 100) },
                     { QStringLiteral("CARDNUMBER"), QStringLiteral("4111111111111111") },
                     { QStringLiteral("EXPIRYDATE"), QStringLiteral("30/11/2029") },
                     { QStringLiteral("CONTACT"), text(QStringLiteral("Contact"), 250) } });
        for (int i = 1; i <= 3; ++i)
            insert(QStringLiteral("Family"),
                   { { QStringLiteral("NAME"), text(QStringLiteral("Member %1").arg(i), 100) },
                     { QStringLiteral("DOB"), QStringLiteral("31/12/1999") },
                     { QStringLiteral("SOCIALSECURITY"), text(QStringLiteral("SSN"), 50) },
                     { QStringLiteral("BLOODTYPE"), text(QStringLiteral("AB"), 50) },
                     { QStringLiteral("DRIVERSLICENCE"), text(QStringLiteral("DL"), 50) },
                     { QStringLiteral("ALLERGIES"), text(QStringLiteral("Allergies"), 250) },
                     { QStringLiteral("MEDICATION"), text(QStringLiteral("Medication"), 250) },
                     { QStringLiteral("IMMUNIZATIONS"), text(QStringLiteral("Shots"), 250) } });
        // All Auto values go into one row: slots 1 to 5 of the AUTO and TYRES columns and slots 1
        // to 8 of the OIL and REPAIRS columns.
        QVariantMap car { { QStringLiteral("NAME"), text(QStringLiteral("Motoring club"), 100) },
                          { QStringLiteral("PHONE"), text(QStringLiteral("555"), 25) },
                          { QStringLiteral("MEMBERSHIPNUM"), text(QStringLiteral("M"), 50) },
                          { QStringLiteral("EXPIRATIONDATE"), QStringLiteral("31/12/2030") },
                          { QStringLiteral("DRIVERSLICENCE"), text(QStringLiteral("DL"), 50) },
                          { QStringLiteral("REPAIR_DEALER"), text(QStringLiteral("Dealer"), 100) },
                          { QStringLiteral("REPAIR_PHONE"), text(QStringLiteral("555"), 25) },
                          { QStringLiteral("REPAIR_SERVICEMANAGER"), text(QStringLiteral("Manager"), 50) } };
        for (int k = 1; k <= 8; ++k) {
            if (k <= 5) {
                car.insert(QStringLiteral("AUTO%1_YEAR").arg(k), QStringLiteral("2019"));
                car.insert(QStringLiteral("AUTO%1_MAKE").arg(k), text(QStringLiteral("Make"), 30));
                car.insert(QStringLiteral("AUTO%1_MODEL").arg(k), text(QStringLiteral("Model"), 30));
                car.insert(QStringLiteral("AUTO%1_VEHICLEIDNUM").arg(k), text(QStringLiteral("VIN"), 50));
                car.insert(QStringLiteral("AUTO%1_PLATENUM").arg(k), QStringLiteral("WWWWWWWWWWWW"));
                car.insert(QStringLiteral("AUTO%1_WARRANTYEXPIRES").arg(k), QStringLiteral("31/12/2030"));
                car.insert(QStringLiteral("TYRES%1_BRAND").arg(k), text(QStringLiteral("Brand"), 40));
                car.insert(QStringLiteral("TYRES%1_WHEREPURCHASED").arg(k), text(QStringLiteral("Shop"), 100));
                car.insert(QStringLiteral("TYRES%1_PHONE").arg(k), text(QStringLiteral("555"), 25));
                car.insert(QStringLiteral("TYRES%1_DATEPURCHASED").arg(k), QStringLiteral("31/12/2020"));
                car.insert(QStringLiteral("TYRES%1_WARRANTYEXPIRES").arg(k), QStringLiteral("31/12/2030"));
            }
            car.insert(QStringLiteral("OIL%1_YEARMAKEMODEL").arg(k), text(QStringLiteral("2019"), 100));
            car.insert(QStringLiteral("OIL%1_DATE").arg(k), QStringLiteral("31/12/2024"));
            car.insert(QStringLiteral("OIL%1_SERVICEDBY").arg(k), text(QStringLiteral("Garage"), 50));
            car.insert(QStringLiteral("OIL%1_OILTYPE").arg(k), text(QStringLiteral("5W30"), 20));
            car.insert(QStringLiteral("REPAIRS%1_TYPEOFREPAIR").arg(k), text(QStringLiteral("Repair"), 100));
            car.insert(QStringLiteral("REPAIRS%1_DATE").arg(k), QStringLiteral("31/12/2024"));
            car.insert(QStringLiteral("REPAIRS%1_SERVICEDBY").arg(k), text(QStringLiteral("Garage"), 50));
            car.insert(QStringLiteral("REPAIRS%1_WARRANTYEXPIRES").arg(k), QStringLiteral("31/12/2030"));
        }
        insert(QStringLiteral("Auto"), car);
        // 50 rows: SERVICE is long on every third row and NAME and PHONE on even rows, so short
        // and long cells alternate in different patterns.
        for (int i = 1; i <= 50; ++i)
            insert(QStringLiteral("Services"),
                   { { QStringLiteral("SERVICE"),
                       text(QStringLiteral("Service %1").arg(i, 2, 10, QLatin1Char('0')), i % 3 ? 15 : 100) },
                     { QStringLiteral("NAME"), text(QStringLiteral("Name"), i % 2 ? 12 : 100) },
                     { QStringLiteral("PHONE"), text(QStringLiteral("555"), i % 2 ? 8 : 50) } });
        // The day is i % 28 + 1, so all 45 dates fall in March 2026 and wrap past 28: row 1 is the
        // 2nd, row 27 the 28th, row 28 the 1st and row 45 the 18th.
        for (int i = 1; i <= 45; ++i)
            insert(QStringLiteral("DATES"),
                   { { QStringLiteral("DATE"), QStringLiteral("2026-03-%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0')) },
                     { QStringLiteral("NAME"), text(QStringLiteral("Person %1").arg(i), i % 2 ? 100 : 12) },
                     { QStringLiteral("OCCASION"), text(QStringLiteral("Birthday"), i % 3 ? 8 : 100) } });
        // A single September date after the crowded March.
        insert(QStringLiteral("DATES"),
               { { QStringLiteral("DATE"), QStringLiteral("2026-09-30") },
                 { QStringLiteral("NAME"), QStringLiteral("Ann") },
                 { QStringLiteral("OCCASION"), QStringLiteral("Anniversary") } });
    }

    // Runs one SQL statement on its own connection; a failure reports the database's error text.
    void exec(const QString& sql)
    {
        DbConnection conn(Ostrel::DataPath);
        QSqlQuery q(conn.db());
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
    }

    // Options printing exactly the named sections, in the order given.
    static Print::BookOptions options(const QStringList& sections, const QString& size = Print::SizeLetter)
    {
        // Fixed font and margins, so only the sections and the page size change from test to test.
        Print::BookOptions o;
        o.fontName = QStringLiteral("Arial");
        o.fontSize = 10;
        o.leftMargin = 2;
        o.topMargin = 2;
        o.pageSize = size;
        o.withSettings = true;
        o.sections = sections;
        // The global order is refilled each call with 12 empty entries; entry 0 stays empty and
        // the sections go from entry 1, e.g. Address and DATES land in entries 1 and 2.
        Print::SectionOrder = QStringList(12, QString());
        for (int i = 0; i < sections.size(); ++i)
            Print::SectionOrder[i + 1] = sections[i];
        // The picture path is a global too, so it is cleared to keep one test's setting out of the
        // next.
        Print::PicturePath.clear();
        return o;
    }

    // Records the booklet and returns the script's command lines (what the preview would be shown).
    QStringList record(const Print::BookOptions& o, bool* shown = nullptr)
    {
        QStringList commands;
        bool called = false;
        // The handler captures the local called and commands by reference; if the preview is shown
        // more than once, the last script wins.
        Print::previewRecorder().showHandler = [&](const QString& script, const QStringList&, const QString&) {
            called = true;
            commands = scriptCommands(script);
        };
        Print::PrintBook(o);
        // The handler is reset right after printing so it does not outlive the locals it refers
        // to.
        Print::previewRecorder().resetShowHandler();
        // When no preview is shown, the list comes back empty and shown is set to false.
        if (shown)
            *shown = called;
        return commands;
    }

    // Prints the booklet into a PDF in the script folder and returns its path (empty on failure).
    QString pdf(const Print::BookOptions& o, const QString& name = QStringLiteral("book.pdf"))
    {
        // The PDF goes into the script folder, so it is written next to the recorded scripts.
        const QString path = folder.file(name);
        QString error;
        if (!Print::printBookletToPdf(o, path, &error)) {
            // The error text goes to the test log, and the empty path lets callers tell a failure
            // apart.
            qWarning() << "booklet not printed:" << error;
            return QString();
        }
        return path;
    }

    // Declared before folder, so home is built first and destroyed last.
    TestHome home;
    ScriptFolder folder;
};

// The pages of a script's commands, split at NEWPAGE.
inline QList<QStringList> scriptPages(const QStringList& commands)
{
    // Starts with one empty page so the commands before the first NEWPAGE land on page one;
    // NEWPAGE itself is not kept, a trailing NEWPAGE leaves an empty last page, and no commands
    // give one empty page.
    QList<QStringList> pages { QStringList() };
    for (const QString& c : commands) {
        if (c == QLatin1String("NEWPAGE"))
            pages.append(QStringList());
        else
            pages.last().append(c);
    }
    return pages;
}
