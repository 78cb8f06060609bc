// SPDX-License-Identifier: GPL-3.0-or-later
// The Dates by Month screen: the first month, the arrows, the month's records in day order, the occasion
// list, the birthday import from the sibling product, the contact import it shares with Addresses, and the
// month list printed through the recorder and read back from a real PDF.

#include "ContactImport.h"
#include "Database.h"
#include "DatesByMonth.h"
#include "DatesByMonthReport.h"
#include "DatesByMonthScreen.h"
#include "FieldEditors.h"
#include "Globals.h"
#include "Player.h"
#include "PrintDevice.h"
#include "PrintTestSupport.h"
#include "Prompt.h"
#include "Recorder.h"
#include "Schema.h"
#include "Settings.h"
#include "Startup.h"
#include "TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {

// Exercises the Dates by Month screen and its helpers against a fresh records database per test.
// Tests seed the DATES table directly and read it back in ID order to check what the screen wrote.
// init fixes the date display to dd/mm/yyyy, turns both outside sources off and points the
// contacts folder and Calvaro settings into the test home, so each import test turns on only what
// it needs. ScriptedPrompt records each question and answers from a queue, which lets tests assert
// the exact dialogs. The printing tests send the recorder's script to a PDF and read its text page
// by page.
void addDate(const QString& iso, const QString& name, const QVariant& occasion = QStringLiteral("Birthday"))
{
    DbConnection conn(Ostrel::DataPath, DbConnection::ReadWrite);
    QSqlQuery q(conn.db());
    q.prepare("INSERT INTO DATES (DATE, NAME, OCCASION) VALUES (?, ?, ?)");
    // An empty ISO text is bound as SQL NULL, giving a record with no date, which no month should
    // list.
    q.addBindValue(iso.isEmpty() ? QVariant() : QVariant(iso));
    q.addBindValue(name);
    q.addBindValue(occasion);
    QVERIFY(q.exec());
}

QStringList datesTable(const QString& where = QString())
{
    DbConnection conn(Ostrel::DataPath, DbConnection::ReadOnly);
    QSqlQuery q(conn.db());
    // The filter is pasted into the SQL as it stands, and ID order gives insertion order. Each row
    // becomes "date|name|occasion", with a null as an empty part, e.g. "2026-05-01|Tom|".
    q.exec("SELECT DATE, NAME, OCCASION FROM DATES " + where + " ORDER BY ID");
    QStringList out;
    while (q.next())
        out << q.value(0).toString() + "|" + q.value(1).toString() + "|" + q.value(2).toString();
    return out;
}

QStringList shownNames(DatesByMonthScreen& screen)
{
    QStringList out;
    // Reads names from the screen's own model, so it lists what the screen currently holds, not
    // what the table holds.
    for (int r = 0; r < screen.model()->recordCount(); ++r)
        out << screen.model()->value(r, "NAME").toString();
    return out;
}

} // namespace

class TestDates : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void firstMonth_data();
    void firstMonth();
    void arrowsWrapAround();
    void monthRecordsInDayOrder();
    void occasionListOrder();
    void editsKeptAcrossReopen();
    void typingOnTheNewLineIsWritten_data();
    void typingOnTheNewLineIsWritten();
    void monthChangeOnTheNewLineAddsNothing();
    void newAndDeleteButtons();
    void calvaroBirthdays();
    void mailImportAddsAddressesAndDates();
    void monthReportPages_data();
    void monthReportPages();
    void emptyMonthIsToldNotPrinted();
    void printButtonShowsThePreview();

private:
    // Each test gets its own home from init and loses it in cleanup.
    std::unique_ptr<TestHome> m_home;
};

void TestDates::init()
{
    m_home = std::make_unique<TestHome>();
    QVERIFY(createRecordsDatabase(Ostrel::DataPath));
    // The screen's date fields and grid use this pattern, so the typed and shown dates in the
    // tests below are day first.
    Ostrel::DateDisplayFormat = Ostrel::ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    // Both sources start off so no test meets an import button or question it didn't ask for.
    Ostrel::CalvaroInstalled = Ostrel::OutlookInstalled = false;
    // Both paths point into the test home; the import tests create the folders and files there
    // when they need them.
    QVERIFY(writeSetting("ContactsFolder", m_home->file("contacts")));
    QVERIFY(writeSetting("CalvaroSettingsFile", m_home->file("calvaro/CVR.INI")));
}

void TestDates::cleanup()
{
    m_home.reset();
}

void TestDates::firstMonth_data()
{
    // Each row pairs today's date with the month the screen should open on: February maps back to
    // January and December back to November, while January, March and November stay.
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("month");
    QTest::newRow("January") << QDate(2026, 1, 31) << 1;
    QTest::newRow("February") << QDate(2026, 2, 10) << 1;
    QTest::newRow("March") << QDate(2026, 3, 1) << 3;
    QTest::newRow("November") << QDate(2026, 11, 5) << 11;
    QTest::newRow("December") << QDate(2026, 12, 31) << 11;
}

void TestDates::firstMonth()
{
    QFETCH(QDate, today);
    // The static rule and the screen loaded with the same date must agree.
    QTEST(DatesByMonth::firstMonth(today), "month");
    DatesByMonthScreen screen;
    QVERIFY(screen.load(today));
    QTEST(screen.month(), "month");
}

void TestDates::arrowsWrapAround()
{
    QCOMPARE(DatesByMonth::nextMonth(12), 1);
    QCOMPARE(DatesByMonth::previousMonth(1), 12);
    addDate("2001-12-24", "Eve");
    addDate("2001-01-02", "Jan");
    DatesByMonthScreen screen;
    // 3 February opens on January, per firstMonth, so only Jan is listed.
    QVERIFY(screen.load(QDate(2026, 2, 3)));
    QCOMPARE(screen.month(), 1);
    QCOMPARE(screen.lblMonth->text(), QLocale().monthName(1));
    QCOMPARE(shownNames(screen), QStringList { "Jan" });
    // Deduct from January wraps to December; Add from December wraps back to January, and each
    // move reads that month's records again.
    screen.cmdDeduct->click();
    QCOMPARE(screen.month(), 12);
    QCOMPARE(screen.lblMonth->text(), QLocale().monthName(12));
    QCOMPARE(shownNames(screen), QStringList { "Eve" });
    screen.cmdAdd->click();
    QCOMPARE(screen.month(), 1);
    QCOMPARE(shownNames(screen), QStringList { "Jan" });
}

void TestDates::monthRecordsInDayOrder()
{
    addDate("2024-03-15", "Bea");
    addDate("2020-03-02", "Zed");
    addDate("1990-03-15", "Al");
    addDate("2024-04-01", "April Fool");
    addDate("", "No date");
    DatesByMonthScreen screen;
    QVERIFY(screen.load(QDate(2026, 3, 9)));
    screen.show();
    // Only March is listed, in day order whatever the year: Zed on the 2nd, then Al and Bea on the
    // 15th. April Fool and the undated record are left out.
    QCOMPARE(shownNames(screen), (QStringList { "Zed", "Al", "Bea" }));
    // The grid shows the date in the display pattern; the field too.
    QCOMPARE(screen.model()->data(screen.model()->index(0, screen.model()->fieldIndex("DATE"))).toString(),
             QStringLiteral("02/03/2020"));
    QCOMPARE(screen.txtDate->text(), QStringLiteral("02/03/2020"));
    QVERIFY(screen.txtName1->isEnabled());
    // Moving Al's date to April: still listed until the month is read again.
    screen.moveTo(1);
    screen.txtDate->setFocus();
    screen.txtDate->selectAll();
    QTest::keyClicks(screen.txtDate, "1/4/1990");
    // The new date is written at once, but the list keeps its three rows until the month is read
    // again.
    QVERIFY(screen.updateRecord());
    QCOMPARE(datesTable("WHERE NAME = 'Al'"), QStringList { "1990-04-01|Al|Birthday" });
    QCOMPARE(screen.model()->recordCount(), 3);
    // The test relies on the resize making the screen read the month again, after which Al has
    // gone to April.
    screen.resize(screen.width() + 10, screen.height());
    QCOMPARE(shownNames(screen), (QStringList { "Zed", "Bea" }));
    screen.cmdAdd->click();
    QCOMPARE(shownNames(screen), (QStringList { "Al", "April Fool" }));
    // May is empty, so the fields and Update are disabled.
    screen.cmdAdd->click();
    QCOMPARE(shownNames(screen), QStringList());
    QVERIFY(!screen.txtName1->isEnabled());
    QVERIFY(!screen.cmdUpdate->isEnabled());
    // A name typed on the new line of May: the record starts on the first of May and stays in the list.
    FilteredRecordSet* m = screen.model();
    QVERIFY(m->isNewRecordLine(0));
    // Setting the name on the new-record line creates a real record dated the first of the shown
    // month in the current year, with no occasion.
    QVERIFY(m->setData(m->index(0, m->fieldIndex("NAME")), QStringLiteral("Typed Tom")));
    QCOMPARE(screen.txtName1->text(), QStringLiteral("Typed Tom"));
    QVERIFY(screen.txtName1->isEnabled());
    // The resize reads May again, and the new record stays in the list.
    screen.resize(screen.width() - 10, screen.height());
    QCOMPARE(shownNames(screen), QStringList { "Typed Tom" });
    QCOMPARE(datesTable("WHERE NAME = 'Typed Tom'"),
             QStringList { QDate(QDate::currentDate().year(), 5, 1).toString(Qt::ISODate) + "|Typed Tom|" });
}

void TestDates::occasionListOrder()
{
    // Mixed capitals, two words and a null occasion are seeded to test merging and order.
    addDate("2020-01-01", "a", "Wedding");
    addDate("2020-01-02", "b", "birthday");
    addDate("2020-01-03", "c", "Anniversary");
    addDate("2020-01-04", "d", "anniversary party");
    addDate("2020-01-05", "e", "Graduation");
    addDate("2020-01-06", "f", "wedding");
    addDate("2020-01-07", "g", QVariant());
    addDate("2020-01-08", "h", "BIRTHDAY");
    // The expected list fixes both the order and the one spelling kept for each occasion; the two
    // birthday and two wedding spellings each give one entry, and the null gives none.
    QCOMPARE(DatesByMonth::occasionList(Ostrel::DataPath),
             (QStringList { "Anniversary", "Birthday", "anniversary party", "Graduation", "Wedding" }));
    DatesByMonthScreen screen;
    QVERIFY(screen.load(QDate(2026, 1, 1)));
    QStringList items;
    for (int i = 0; i < screen.cboEditOccasion1->count(); ++i)
        items << screen.cboEditOccasion1->itemText(i);
    // The editable combo is filled from the same list, in the same order.
    QCOMPARE(items, (QStringList { "Anniversary", "Birthday", "anniversary party", "Graduation", "Wedding" }));
}

void TestDates::editsKeptAcrossReopen()
{
    addDate("2010-05-20", "Old Name", "Birthday");
    {
        ScriptedPrompt prompt;
        // The selection is set before the screen opens; the check after the close expects it to be
        // cleared.
        Ostrel::CurrentSelection = QStringLiteral("DatesByMonth");
        DatesByMonthScreen screen;
        QVERIFY(screen.load(QDate(2026, 5, 1)));
        screen.show();
        screen.txtName1->setText("New Name");
        // setText and setEditText make the edits without any key presses; closing still has to
        // write them.
        screen.cboEditOccasion1->setEditText("Retirement");
        // The extra record is only added for the screenshot, which is skipped unless the variable
        // is set.
        if (qEnvironmentVariableIsSet("OSTREL_GRAB_DIR")) {
            addDate("2011-05-02", "Second Person", "Anniversary");
            screen.resize(1100, 700);
            screen.grab().save(qEnvironmentVariable("OSTREL_GRAB_DIR") + "/dates.png");
        }
        screen.close();
        // Closing writes the edits without asking.
        QVERIFY(prompt.questions().isEmpty());
    }
    QCOMPARE(datesTable().first(), QStringLiteral("2010-05-20|New Name|Retirement"));
    QVERIFY(Ostrel::CurrentSelection.isEmpty());
    DatesByMonthScreen again;
    QVERIFY(again.load(QDate(2026, 5, 1)));
    // The reopened screen shows a record in its fields, not blank ones.
    QCOMPARE(again.txtName1->text().isEmpty(), false);
    QVERIFY(shownNames(again).contains("New Name"));
}

void TestDates::typingOnTheNewLineIsWritten_data()
{
    // Each row names one way of leaving the new-record line after typing on it; every way must
    // write the record.
    QTest::addColumn<QString>("leave");
    QTest::newRow("move to another record") << "move";
    QTest::newRow("Update") << "update";
    QTest::newRow("close") << "close";
}

void TestDates::typingOnTheNewLineIsWritten()
{
    QFETCH(QString, leave);
    addDate("2010-05-20", "May Mae", "Birthday");
    {
        ScriptedPrompt prompt;
        DatesByMonthScreen screen;
        QVERIFY(screen.load(QDate(2026, 5, 1)));
        screen.show();
        // A click on the new-record line; the fields wait there.
        const QModelIndex line = screen.model()->index(1, screen.model()->fieldIndex("NAME"));
        QVERIFY(screen.model()->isNewRecordLine(line.row()));
        screen.grid()->setCurrentIndex(line);
        QVERIFY(screen.txtName1->isEnabled());
        QTest::keyClicks(screen.txtName1, "Line Lou");
        // The occasion is typed into the combo's line edit, as a user would.
        QTest::keyClicks(screen.cboEditOccasion1->lineEdit(), "Retirement");
        if (leave == "move")
            screen.moveFirst();
        else if (leave == "update")
            screen.cmdUpdate->click();
        else
            QVERIFY(screen.close());
        QVERIFY(prompt.questions().isEmpty());
        // Moving to the first record also shows May Mae's name in the fields, so the typed text
        // did not linger there.
        if (leave == "move")
            QCOMPARE(screen.txtName1->text(), QStringLiteral("May Mae"));
    }
    // The new date starts on the first of the month shown.
    QCOMPARE(datesTable(),
             (QStringList { "2010-05-20|May Mae|Birthday",
                            QDate(QDate::currentDate().year(), 5, 1).toString(Qt::ISODate) + "|Line Lou|Retirement" }));
}

void TestDates::monthChangeOnTheNewLineAddsNothing()
{
    // The new line's date follows the month shown; standing on the line while the month changes is no edit.
    addDate("2010-05-20", "May Mae", "Birthday");
    ScriptedPrompt prompt;
    DatesByMonthScreen screen;
    QVERIFY(screen.load(QDate(2026, 5, 1)));
    screen.show();
    // The cursor stands on the new-record line while the month moves from May to June and back.
    screen.grid()->setCurrentIndex(screen.model()->index(1, screen.model()->fieldIndex("NAME")));
    QVERIFY(screen.model()->isNewRecordLine(screen.grid()->currentIndex().row()));
    screen.cmdAdd->click();
    QCOMPARE(screen.month(), 6);
    screen.cmdDeduct->click();
    // Neither the close nor the month changes may write a record or ask a question.
    QVERIFY(screen.close());
    QCOMPARE(datesTable(), QStringList { "2010-05-20|May Mae|Birthday" });
    QVERIFY(prompt.questions().isEmpty());
}

void TestDates::newAndDeleteButtons()
{
    addDate("2010-05-20", "May Mae", "Birthday");
    ScriptedPrompt prompt;
    DatesByMonthScreen screen;
    QVERIFY(screen.load(QDate(2026, 5, 1)));
    screen.show();
    QApplication::setActiveWindow(&screen);
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    const int year = QDate::currentDate().year();
    // New: a new line in the month shown, on its first day, with the date field ready for the real day.
    screen.cmdNew->click();
    // New writes its record at once, dated the first of the shown month in the current year, with
    // empty name and occasion.
    QCOMPARE(screen.model()->recordCount(), 2);
    QCOMPARE(screen.currentRow(), 1);
    QCOMPARE(datesTable().last(), QDate(year, 5, 1).toString(Qt::ISODate) + "||");
    QVERIFY(screen.txtDate->hasFocus());
    // The digits are typed without separators; the date field shows them as 12/05/2026.
    QTest::keyClicks(screen.txtDate, "12052026");
    QCOMPARE(screen.txtDate->text(), QStringLiteral("12/05/2026"));
    QTest::keyClicks(screen.txtName1, "New Ned");
    screen.cmdUpdate->click();
    // Update writes the typed day and name, still with no occasion.
    QCOMPARE(datesTable(), (QStringList { "2010-05-20|May Mae|Birthday", "2026-05-12|New Ned|" }));

    // Delete asks, with No as the default button; No keeps the date, Yes deletes the one chosen.
    screen.moveFirst();
    // Two answers are queued: No for the first Delete, Yes for the second.
    prompt.setNextAnswers({ PromptAnswer::No, PromptAnswer::Yes });
    screen.cmdDelete->click();
    QCOMPARE(prompt.questions().size(), 1);
    QCOMPARE(prompt.questions().first().text, QStringLiteral("Do you want to Delete this Record ?"));
    QCOMPARE(prompt.questions().first().defaultAnswer, std::optional<PromptAnswer>(PromptAnswer::No));
    // After No both records remain.
    QCOMPARE(datesTable().size(), 2);
    screen.cmdDelete->click();
    QCOMPARE(datesTable(), QStringList { "2026-05-12|New Ned|" });
    // After the delete the fields move on to the remaining record.
    QCOMPARE(screen.txtName1->text(), QStringLiteral("New Ned"));

    // An empty month: nothing to delete, and New starts its first date.
    screen.cmdDeduct->click();
    QCOMPARE(screen.model()->recordCount(), 0);
    QVERIFY(!screen.cmdDelete->isEnabled());
    QVERIFY(screen.cmdNew->isEnabled());
    screen.cmdNew->click();
    QCOMPARE(screen.model()->recordCount(), 1);
    QVERIFY(screen.txtName1->isEnabled());
    // New in April writes the first of April of the current year.
    QCOMPARE(datesTable().last(), QDate(year, 4, 1).toString(Qt::ISODate) + "||");
    QCOMPARE(prompt.questions().size(), 2); // the two delete questions, nothing else
}

void TestDates::calvaroBirthdays()
{
    const QString dir = m_home->file("calvaro");
    QDir().mkpath(dir);
    const QString db = dir + "/events.db";
    {
        DbConnection conn(db, DbConnection::ReadWriteCreate);
        QSqlQuery q(conn.db());
        // A minimal events table: SUBJECT holds the kind, Date the day and event the person's
        // name.
        QVERIFY(q.exec("CREATE TABLE EVENTS (ID INTEGER PRIMARY KEY, SUBJECT TEXT, Date TEXT, event TEXT)"));
        const QList<QStringList> events
            = { { "BIRTHDAY", "1980-03-10", "Ann" }, { "Birthday", "1975-07-04 00:00:00", "Bob" },
                { "BIRTHDAY", "not a date", "Bad" }, { "BIRTHDAY", "2023-02-30", "Feb" },
                { "MEETING", "2020-01-01", "Boss" }, { "BIRTHDAY", "1990-12-25", "O'Neil" },
                { "BIRTHDAY", "", "Empty" } };
        for (const QStringList& e : events) {
            q.prepare("INSERT INTO EVENTS (SUBJECT, Date, event) VALUES (?, ?, ?)");
            for (const QString& v : e)
                q.addBindValue(v);
            QVERIFY(q.exec());
        }
    }
    // The Calvaro settings file points at this events database, and init already pointed the
    // program at that settings file.
    QVERIFY(WriteSetting(dir + "/CVR.INI", "Settings", "DataPath", db));
    addDate("1990-12-25", "o'neil", "Birthday"); // already there, in other capitals
    Ostrel::CalvaroInstalled = true;
    Ostrel::OutlookInstalled = true;
    QDir().mkpath(m_home->file("contacts"));
    ScriptedPrompt prompt;
    // Yes to the Calvaro import, Ok for its summary, No to the contacts folder question that
    // follows.
    prompt.setNextAnswers({ PromptAnswer::Yes, PromptAnswer::Ok, PromptAnswer::No });
    DatesByMonthScreen screen;
    QVERIFY(screen.load(QDate(2026, 3, 1)));
    // The import button is shown because Calvaro is marked installed.
    QVERIFY(screen.cmdImport->isVisibleTo(&screen));
    // March starts empty; the import must read the month again to show Ann.
    QVERIFY(shownNames(screen).isEmpty());
    screen.importDates();
    QCOMPARE(prompt.questions().size(), 3);
    QCOMPARE(prompt.questions()[0].text, QStringLiteral("Do you wish to import from Calvaro?"));
    QCOMPARE(prompt.questions()[0].title, QStringLiteral("Date import from Calvaro"));
    // The summary: two added, three without a valid date, one already there.
    QCOMPARE(prompt.questions()[1].title, QStringLiteral("Date import from Calvaro"));
    // Added 2 are Ann and Bob, the 3 skipped are the text, the 30 February and the empty date, and
    // O'Neil is the one duplicate. The meeting is not counted at all.
    QCOMPARE(prompt.questions()[1].text, QStringLiteral("The import from Calvaro has ended.\n\nAdded: 2\nSkipped: 3\n"
                                                        "Duplicates (already in the dates, or met twice): 1"));
    QCOMPARE(prompt.questions()[2].text,
             "Do you want to import from your contacts folder?\n\n" + QDir::toNativeSeparators(contactsFolder()));
    QCOMPARE(prompt.questions()[2].title, QStringLiteral("Date import from the contacts folder"));
    // Imported occasions keep the source capitals, and Bob's time of day is dropped from the
    // stored date.
    QCOMPARE(datesTable(),
             (QStringList { "1990-12-25|o'neil|Birthday", "1980-03-10|Ann|BIRTHDAY", "1975-07-04|Bob|Birthday" }));
    QCOMPARE(shownNames(screen), QStringList { "Ann" }); // the month is read again

    // A second run reads the same 6 birthday rows, skips the same 3 and adds nothing, because both
    // good ones are now present.
    const ContactImport::ImportReport again
        = ContactImport::importCalvaroBirthdays(Ostrel::DataPath, m_home->file("calvaro/CVR.INI"));
    QCOMPARE(again.read, 6);
    QCOMPARE(again.skipped, 3);
    QCOMPARE(again.added, 0);
    QVERIFY(again.problems.isEmpty());

    // An events database without its fields is told, and nothing is written.
    {
        DbConnection conn(db, DbConnection::ReadWrite);
        // Renaming the name column leaves the table without a field the import needs.
        QVERIFY(QSqlQuery(conn.db()).exec("ALTER TABLE EVENTS RENAME COLUMN event TO who"));
    }
    const ContactImport::ImportReport broken
        = ContactImport::importCalvaroBirthdays(Ostrel::DataPath, m_home->file("calvaro/CVR.INI"));
    QVERIFY(!broken.sourceRead);
    QVERIFY2(broken.problems.join(' ').contains("lacks the field event"), qPrintable(broken.problems.join(' ')));
    // Still the three records from before; the failed run wrote nothing.
    QCOMPARE(datesTable().size(), 3);
}

// From Dates by Month the contacts folder brings the contacts and then their birthdays and anniversaries,
// full dates and dates without a year; a second import finds them all there.
void TestDates::mailImportAddsAddressesAndDates()
{
    const QString contacts = m_home->file("contacts/Friends");
    QDir().mkpath(contacts);
    QFile f(contacts + "/f.vcf");
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Three cards: Ann with a full birthday and a yearless anniversary, Bob with a date and time
    // already in DATES, and Cy whose birthday is text.
    f.write("BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ann Lee\r\nBDAY:19800310\r\nANNIVERSARY:--0612\r\nEND:VCARD\r\n"
            "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bob Ray\r\nBDAY:1975-07-04T00:00:00Z\r\nEND:VCARD\r\n"
            "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Cy Old\r\nBDAY;VALUE=text:circa 1800\r\nEND:VCARD\r\n");
    f.close();
    addDate("1975-07-04", "BOB RAY", "Birthday"); // already there, in other capitals
    Ostrel::OutlookInstalled = true;
    ScriptedPrompt prompt;
    // The source; Ann yes, Bob no, Cy yes; the address summary; the dates summary.
    prompt.setNextAnswers({ PromptAnswer::Yes, PromptAnswer::Yes, PromptAnswer::No, PromptAnswer::Yes });
    DatesByMonthScreen screen;
    QVERIFY(screen.load(QDate(2026, 3, 1)));
    screen.importDates();
    QCOMPARE(prompt.questions().size(), 6);
    QCOMPARE(prompt.questions()[0].title, QStringLiteral("Date import from the contacts folder"));
    QCOMPARE(prompt.questions()[1].title, QStringLiteral("Address import from the contacts folder"));
    // The address summary counts Ann and Cy; Bob was declined.
    QVERIFY2(prompt.questions()[4].text.contains("Added: 2\n"), qPrintable(prompt.questions()[4].text));
    const ScriptedPrompt::Question dates = prompt.questions()[5];
    QCOMPARE(dates.title, QStringLiteral("Date import from the contacts folder"));
    QCOMPARE(dates.icon, PromptIcon::Exclamation);
    QVERIFY2(dates.text.contains("Added: 2\nSkipped: 1\nDuplicates (already in the dates, or met twice): 1"),
             qPrintable(dates.text));
    // The yearless anniversary is stored in the year 1604, and the summary tells the user so.
    QVERIFY2(dates.text.contains("in the year 1604"), qPrintable(dates.text));
    QVERIFY2(dates.text.contains("f.vcf: the birthday of Cy Old is no date (\"circa 1800\")"), qPrintable(dates.text));
    // Bob is not added again. Ann gets both dates, the anniversary as 1604-06-12.
    QCOMPARE(datesTable(), (QStringList { "1975-07-04|BOB RAY|Birthday", "1980-03-10|Ann Lee|Birthday",
                                          "1604-06-12|Ann Lee|Anniversary" }));
    QCOMPARE(shownNames(screen), QStringList { "Ann Lee" }); // the month is read again
    {
        DbConnection conn(Ostrel::DataPath, DbConnection::ReadOnly);
        QSqlQuery q(conn.db());
        QVERIFY(q.exec("SELECT OTHER FROM ADDRESS WHERE NAME = 'Cy Old'"));
        QVERIFY(q.next());
        // Cy's unreadable birthday is kept with the contact's address as text.
        QCOMPARE(q.value(0).toString(), QStringLiteral("Birthday: circa 1800")); // kept with the contact
    }

    const ContactImport::ImportReport again
        = ContactImport::importContactDates(Ostrel::DataPath, ContactImport::contactFiles(m_home->file("contacts"), nullptr));
    QCOMPARE(again.added, 0);
    QCOMPARE(again.duplicates, 3);
    QCOMPARE(datesTable().size(), 3);
}

void TestDates::monthReportPages_data()
{
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<int>("records");
    QTest::addColumn<bool>("fullPages"); // true: every page but the last holds 54 rows
    // Legal with 130 rows fills pages of 54, e.g. 54, 54 and 22 over three pages. A6 holds fewer
    // than 54 per page. Exactly 54 checks the boundary.
    QTest::newRow("legal, 130 rows") << int(QPageSize::Legal) << 130 << true;
    QTest::newRow("A6, 40 rows") << int(QPageSize::A6) << 40 << false;
    QTest::newRow("legal, exactly 54") << int(QPageSize::Legal) << 54 << true;
}

void TestDates::monthReportPages()
{
    QFETCH(int, pageSize);
    QFETCH(int, records);
    QFETCH(bool, fullPages);
    ScriptFolder folder;
    // The printer is reset before and after, so page size and PDF output don't leak into other
    // tests.
    resetPrinter();
    const QString pdf = folder.file("month.pdf");
    Print::Printer().setPdfOutput(pdf);
    Print::Printer().printer().setPageSize(QPageSize(QPageSize::PageSizeId(pageSize)));
    {
        DbConnection conn(Ostrel::DataPath, DbConnection::ReadWrite);
        QSqlQuery q(conn.db());
        conn.db().transaction();
        // One transaction keeps the bulk insert fast.
        for (int i = 0; i < records; ++i) {
            q.prepare("INSERT INTO DATES (DATE, NAME, OCCASION) VALUES (?, ?, ?)");
            // Days rise with i from 1 to 28; e.g. with 130 rows, i = 5 gives 1 + 140/130 = day 2,
            // and i = 129 gives day 28.
            q.addBindValue(QDate(1950 + i % 50, 5, 1 + i * 28 / records).toString(Qt::ISODate));
            // The three-digit padding lets the pattern Person \d{3} count exactly one match per
            // row.
            q.addBindValue(QStringLiteral("Person %1").arg(i, 3, 10, QLatin1Char('0')));
            q.addBindValue(i % 3 == 0 ? "Anniversary" : "Birthday");
            QVERIFY(q.exec());
        }
        conn.db().commit();
    }
    // A June record that must not appear in the May report.
    addDate("2000-06-01", "June Person");
    QString script;
    // The recorder hands the script name to the handler instead of showing a preview, so it can be
    // played into the PDF below.
    Print::previewRecorder().showHandler
        = [&](const QString& name, const QStringList&, const QString&) { script = name; };
    const DatesByMonth::ReportResult r = DatesByMonth::printRecords(Ostrel::DataPath, 5, QStringLiteral("May"));
    QVERIFY(r.printed);
    QCOMPARE(r.records, records);
    QVERIFY(!script.isEmpty());

    Print::previewPlayer().PlayVariables = QStringList { QString() };
    Print::PreviewReset();
    QString error;
    QVERIFY2(Print::PreviewOpenScript(script, &error), qPrintable(error));
    Print::previewPlayer().FromPage = 1;
    Print::previewPlayer().ToPage = 0;
    // The script is played to the printer target, which writes the PDF chosen above.
    const Print::PlayResult played = Print::playScript(Print::TargetPrinter);
    Print::closePlayerScript();
    QVERIFY2(played.ok, qPrintable(played.message));
    const int pages = pdfPageCount(pdf);
    // The report's own page count must match the pages in the PDF.
    QCOMPARE(pages, r.pages);

    int total = 0;
    for (int p = 1; p <= pages; ++p) {
        const QString text = pdfText(pdf, p);
        QVERIFY2(text.contains("Dates by Month for the month of May"), qPrintable(text));
        QVERIFY(text.contains("DATE") && text.contains("NAME") && text.contains("OCCASION"));
        QVERIFY(!text.contains("June Person"));
        // Rows are counted from the padded names on each page.
        const int rowsHere = int(text.count(QRegularExpression("Person \\d{3}")));
        QVERIFY2(rowsHere <= 54, qPrintable(QString::number(rowsHere)));
        if (p < pages && fullPages)
            QCOMPARE(rowsHere, 54);
        if (!fullPages)
            QVERIFY(rowsHere < 54);
        total += rowsHere;
        const bool last = p == pages;
        // The record total appears only on the last page.
        QCOMPARE(text.contains(QStringLiteral("NUMBER OF RECORDS LISTED:%1").arg(records)), last);
        if (last)
            QVERIFY2(QRegularExpression(QStringLiteral("\\n\\s*%1\\s*\\n").arg(p)).match(text).hasMatch(),
                     qPrintable(text));
    }
    QCOMPARE(total, records);
    // Rows in day order: the first of the month leads page 1.
    QVERIFY(pdfText(pdf, 1).indexOf("Person 000") < pdfText(pdf, 1).indexOf("Person 005"));
    if (qEnvironmentVariableIsSet("OSTREL_GRAB_DIR") && records == 130)
        pdfPage(pdf, 1, 60).save(qEnvironmentVariable("OSTREL_GRAB_DIR") + "/month_report.png");
    resetPrinter();
}

void TestDates::emptyMonthIsToldNotPrinted()
{
    ScriptFolder folder;
    resetPrinter();
    Print::Printer().setPdfOutput(folder.file("none.pdf"));
    addDate("2000-06-01", "June Person");
    bool shown = false;
    Print::previewRecorder().showHandler = [&](const QString&, const QStringList&, const QString&) { shown = true; };
    ScriptedPrompt prompt;
    // July has no records, so the report is refused with one Ok message and the preview is never
    // shown.
    const DatesByMonth::ReportResult r = DatesByMonth::printRecords(Ostrel::DataPath, 7, QStringLiteral("July"));
    QVERIFY(!r.printed);
    QVERIFY(!shown);
    QCOMPARE(prompt.questions().size(), 1);
    QCOMPARE(prompt.questions().first().text, QStringLiteral("No Records Applicable for this Report"));
    QCOMPARE(prompt.questions().first().buttons, PromptButtons::Ok);
    resetPrinter();
}

void TestDates::printButtonShowsThePreview()
{
    ScriptFolder folder;
    resetPrinter();
    Print::Printer().setPdfOutput(folder.file("preview.pdf"));
    // Seventy September dates over 54 rows a page give the two pages expected below.
    for (int i = 0; i < 70; ++i)
        addDate(QDate(1960 + i, 9, 1 + i % 30).toString(Qt::ISODate), QStringLiteral("Guest %1").arg(i));
    int pages = 0;
    QImage page;
    // The window hook stands in for the preview window, saving the page count and a copy of the
    // first drawn page.
    Print::previewPlayer().showWindow = [&] {
        pages = Print::previewPlayer().PageTotal;
        page = Print::previewPlayer().page.copy();
    };
    DatesByMonthScreen screen;
    QVERIFY(screen.load(QDate(2026, 9, 1)));
    screen.cmdPrint->click();
    Print::closePlayerScript();
    QCOMPARE(pages, 2);
    QVERIFY(!page.isNull());
    // Page 1 was drawn before the window opened: there is ink on it.
    int dark = 0;
    // Every second pixel in both directions is sampled, and darker than mid grey counts as ink.
    for (int y = 0; y < page.height(); y += 2)
        for (int x = 0; x < page.width(); x += 2)
            if (qGray(page.pixel(x, y)) < 128)
                ++dark;
    QVERIFY2(dark > 500, qPrintable(QString::number(dark)));
    resetPrinter();
}

QTEST_MAIN(TestDates)
#include "test_dates.moc"
