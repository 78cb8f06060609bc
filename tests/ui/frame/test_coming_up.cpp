// SPDX-License-Identifier: GPL-3.0-or-later
// The Coming Up window and the messages line on a real book: what runs out listed by date with what has run
// out and what cannot be read, Enter opening the record's own screen at the record (the Auto screen at the
// field), "Add to Dates by Month", and the messages line at start-up taking turns with the backup reminder.

#include "AutoScreen.h"
#include "CategoryScreen.h"
#include "ComingUpWindow.h"
#include "Database.h"
#include "FileCommands.h"
#include "MainWindow.h"
#include "MainWindowWidgets.h"
#include "Prompt.h"
#include "RecordScreens.h"
#include "Schema.h"
#include "Settings.h"
#include "TestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QAbstractItemModel>
#include <QBrush>
#include <QTreeView>
#include <QtTest>

namespace {

// A fixed today keeps labels such as "12 days ago" and "in 7 days" independent of the clock; it is
// passed to every window and check.
const QDate Today(2026, 12, 13);

void exec(const QString& sql)
{
    DbConnection conn(Ostrel::DataPath);
    QSqlQuery q(conn.db());
    QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
}

// Returns the first column of the first row, or −1 when the query fails or returns no row, so a
// failure cannot pass for a count of 0.
int count(const QString& sql)
{
    DbConnection conn(Ostrel::DataPath);
    QSqlQuery q(conn.db());
    return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
}

// Builds one line per model row from each column's display text joined by " | ", the shape the
// expected lists use.
QStringList rowsOf(const QTreeView* list)
{
    const QAbstractItemModel* model = list->model();
    QStringList rows;
    for (int i = 0; i < model->rowCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->index(i, c).data().toString();
        rows << cells.join(QStringLiteral(" | "));
    }
    return rows;
}

QColor colourOf(const QTreeView* list, int row)
{
    return list->model()->index(row, 0).data(Qt::ForegroundRole).value<QBrush>().color();
}

// Sets the current row, which both Enter and cmdRemind act on.
void choose(QTreeView* list, int row)
{
    list->setCurrentIndex(list->model()->index(row, 0));
}

} // namespace

// Each test builds its records in a fresh home through init and tears down the screens and that
// home in cleanup.
class TestComingUp : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestHome> m_home;
    QList<QWidget*> m_opened;

    // The callback deletes the previously opened screen before making the next one, so m_opened
    // holds at most the latest screen and m_opened.value(0) is the one just opened; a null screen
    // is passed back unshown.
    FileCommands::Frame frame()
    {
        FileCommands::Frame f;
        f.openRecordScreen = [this](const QString& word) -> QWidget* {
            qDeleteAll(m_opened);
            m_opened.clear();
            QWidget* screen = createRecordScreen(word);
            if (screen) {
                screen->resize(1000, 700);
                screen->show();
                m_opened << screen;
            }
            return screen;
        };
        return f;
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        Ostrel::DateDisplayFormat = QStringLiteral("dd/mm/yyyy");
        QVERIFY(createRecordsDatabase(Ostrel::DataPath));
        // '12/26' reads as the last day of the month, listed as 31/12/2026, and 'soon' cannot be
        // read. 06/2027 falls outside the 30-day default, since 13 December 2026 to 30 June 2027
        // is 199 days.
        exec(QStringLiteral("INSERT INTO BankCards (COMPANYNAME, EXPIRYDATE) VALUES ('Harbour Bank', '12/26'), "
                            "('Odd Bank', 'soon'), ('Far Bank', '06/2027')"));
        exec(QStringLiteral("INSERT INTO Warranty (NAME, WARRANTYEXPIRES) VALUES ('Fridge', '01/12/2026')"));
        exec(QStringLiteral("INSERT INTO Auto (NAME, TYRES3_BRAND, TYRES3_WARRANTYEXPIRES) VALUES "
                            "('Club', 'Grip', '20/12/2026')"));
    }
    void cleanup()
    {
        // Screens are deleted before the home is reset, while the book they show still exists.
        qDeleteAll(m_opened);
        m_opened.clear();
        m_home.reset();
    }

    void listsByDate()
    {
        ComingUpWindow window(nullptr, Today);
        window.show();
        QCOMPARE(window.spnDays->value(), 30);
        // From 13/12/2026, 01/12 is 12 days ago, 20/12 is in 7 days and 31/12 is in 18 days. The
        // unreadable date comes last and shows its raw text.
        const QStringList expected {
            "01/12/2026 | 12 days ago | Warranty | Fridge | Warranty Expiry Date | warranty ends",
            "20/12/2026 | in 7 days | Auto | Grip | Tyres #3 Warranty Expiry Date | tyre warranty ends",
            "31/12/2026 | in 18 days | Bankcards | Harbour Bank | Date | card expires",
            "cannot be read | \"soon\" | Bankcards | Odd Bank | Date | card expires",
        };
        QCOMPARE(rowsOf(window.lstItems), expected);
        QCOMPARE(window.lstItems->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Name"));
        // What has run out and what cannot be read stand out from the rest.
        const QColor normal = colourOf(window.lstItems, 2);
        QVERIFY(colourOf(window.lstItems, 0) != normal);
        QVERIFY(colourOf(window.lstItems, 3) != normal);
        QCOMPARE(colourOf(window.lstItems, 1), normal);
        // A longer look ahead is kept for the next time.
        window.spnDays->setValue(200);
        // At 200 days Far Bank's 199 days fits, making five rows.
        QCOMPARE(window.lstItems->model()->rowCount(), 5);
        // The look-ahead is stored as the text "200".
        QCOMPARE(readSetting(QStringLiteral("ComingUpDays")), QStringLiteral("200"));
    }

    void enterOpensTheRecordAtTheField()
    {
        ScriptedPrompt prompt;
        FileCommands commands(frame());
        ComingUpWindow window(nullptr, Today);
        connect(&window, &ComingUpWindow::openRecord, &commands, &FileCommands::openRecord);
        window.show();
        choose(window.lstItems, 2);
        // Harbour Bank's card opens in the category screen for bank cards, showing that record.
        QTest::keyClick(window.lstItems, Qt::Key_Return);
        auto* cards = qobject_cast<CategoryScreen*>(m_opened.value(0));
        QVERIFY(cards);
        QCOMPARE(cards->findChild<QLineEdit*>(QStringLiteral("txtCompanyName"))->text(), QStringLiteral("Harbour Bank"));

        choose(window.lstItems, 1);
        // This time Enter goes to the window itself, not the list; opening the Auto screen deletes
        // the bank-card screen through the frame callback.
        QTest::keyClick(&window, Qt::Key_Enter);
        auto* autoScreen = qobject_cast<AutoScreen*>(m_opened.value(0));
        QVERIFY(autoScreen);
        QWidget* field = autoScreen->editor(QStringLiteral("TYRES3_WARRANTYEXPIRES"));
        QVERIFY(field);
        // The screen opens on the tyre set 3 warranty field, with focus on that editor.
        QCOMPARE(autoScreen->focusWidget(), field);
        // Scrolled down the tall surface to the field.
        QVERIFY(autoScreen->VBar->value() > 0);
        QVERIFY(prompt.questions().isEmpty());
    }

    void addToDatesByMonth()
    {
        ScriptedPrompt prompt;
        ComingUpWindow window(nullptr, Today);
        window.show();
        choose(window.lstItems, 2);
        QTest::mouseClick(window.cmdRemind, Qt::LeftButton);
        // Only the first ten characters of DATE, the yyyy-mm-dd part, are compared. The occasion
        // is stored as "Card expires", capitalised from the list's "card expires".
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM DATES WHERE substr(DATE, 1, 10) = '2026-12-31' AND "
                                      "NAME = 'Harbour Bank' AND OCCASION = 'Card expires'")),
                 1);
        QVERIFY2(window.lblStatus->text().contains(QStringLiteral("was added")), qPrintable(window.lblStatus->text()));
        QTest::mouseClick(window.cmdRemind, Qt::LeftButton);
        // A second click on the same row adds nothing; the status says the date is already held.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM DATES")), 1);
        QVERIFY(window.lblStatus->text().contains(QStringLiteral("already holds")));
        // A date that cannot be read makes no reminder.
        choose(window.lstItems, 3);
        QVERIFY(!window.cmdRemind->isEnabled());
        QVERIFY(prompt.questions().isEmpty());
    }

    // File > Export's calendar: the file written whole and the user told what it holds and what was left out.
    void exportCalendar()
    {
        ScriptedPrompt prompt;
        FileCommands commands(frame());
        const QString path = m_home->file(QStringLiteral("dates.ics"));
        // exportCalendar returns the written path on success and an empty string when the user
        // refuses.
        QCOMPARE(commands.exportCalendar(path), path);
        QVERIFY(bytesOf(path).startsWith("BEGIN:VCALENDAR"));
        QCOMPARE(prompt.questions().size(), 1);
        const QString told = prompt.questions().first().text;
        // DATES is empty, so there are no birthdays. The four readable dates, Far Bank beyond 30
        // days included, all go in, and Odd Bank's is reported as unreadable.
        QVERIFY2(told.contains(QStringLiteral("0 birthdays and anniversaries and 4 dates that run out")), qPrintable(told));
        QVERIFY(told.contains(QStringLiteral("1 dates that run out cannot be read")));
        // Replacing the file is asked first; No keeps it.
        prompt.clear();
        prompt.setNextAnswers({ PromptAnswer::No });
        QCOMPARE(commands.exportCalendar(path), QString());
        QCOMPARE(prompt.questions().size(), 1);
    }

    void messagesLine()
    {
        MainWindow main;
        main.show();
        // checkComingUp returns true when there is something to report.
        QVERIFY(main.checkComingUp(Today));
        auto* panel = main.findChild<QLabel*>(QStringLiteral("panInfo"));
        QVERIFY(panel);
        const QString comingUp
            = QStringLiteral("  2 things run out in the next 30 days, 1 has run out, 1 date cannot be read: click "
                             "here to see them");
        QCOMPARE(panel->text(), comingUp);
        // With the backup reminder too, the two take turns.
        main.setMessage(QStringLiteral("backup"), QStringLiteral("  Back up now"), [] {});
        // A newly set message is shown at once, ahead of the coming-up one.
        QCOMPARE(panel->text(), QStringLiteral("  Back up now"));
        auto* turns = main.findChild<QTimer*>(QStringLiteral("tmrMessages"));
        QVERIFY(turns && turns->isActive());
        // A 10 ms interval lets QTRY_COMPARE see the turn quickly. Stopping the timer afterwards
        // keeps the coming-up message in place for the click.
        turns->setInterval(10);
        QTRY_COMPARE(panel->text(), comingUp);
        turns->stop();
        // A click opens the window of the message shown.
        QTest::mouseClick(panel, Qt::LeftButton);
        QVERIFY(main.comingUpWindow());
        // Waits because the window may become visible only after later events.
        QTRY_VERIFY(main.comingUpWindow()->isVisible());
        main.comingUpWindow()->close();
        // Nothing to say: the line goes back to its own words.
        main.setMessage(QStringLiteral("backup"), QString());
        exec(QStringLiteral("DELETE FROM BankCards"));
        exec(QStringLiteral("DELETE FROM Warranty"));
        exec(QStringLiteral("DELETE FROM Auto"));
        // With every record deleted, nothing runs out, so checkComingUp returns false and the line
        // shows its default text.
        QVERIFY(!main.checkComingUp(Today));
        QCOMPARE(panel->text(), QStringLiteral("  Click to View Messages"));
    }
};

QTEST_MAIN(TestComingUp)
#include "test_coming_up.moc"
