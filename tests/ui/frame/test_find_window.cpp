// SPDX-License-Identifier: GPL-3.0-or-later
// The Find window on a real book: results as the user types, the match marked, and Enter opening the
// record's own screen at the record (Dates by Month switching to the record's month, Addresses showing
// an address left out of the marked-only list).

#include "AddressesScreen.h"
#include "CategoryScreen.h"
#include "Database.h"
#include "DatesByMonthScreen.h"
#include "FileCommands.h"
#include "FindWindow.h"
#include "Prompt.h"
#include "RecordScreens.h"
#include "Schema.h"
#include "TestSupport.h"

#include "FieldEditors.h"

#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QtTest>

// A Qt Test case that builds a fresh records database for each test, puts forty bank cards in it,
// and drives the Find window with typed text and the Return key. init creates the home and the
// database, and cleanup deletes every screen opened through frame() before dropping the home, so
// no screen outlives its data. Searching is asynchronous: typeAndWait clears the field, types the
// text, and polls searching() for up to ten seconds. frame() gives FileCommands a callback that
// builds a record screen from its word, shows it and keeps it in m_opened, which the tests then
// inspect.
class TestFindWindow : public QObject {
    Q_OBJECT

private:
    // Recreated by init for each test and reset last in cleanup, after the opened screens are
    // deleted.
    std::unique_ptr<TestHome> m_home;
    // Screens opened through frame()'s callback, in opening order; the tests read them by index,
    // and cleanup deletes them.
    QList<QWidget*> m_opened;

    // Opens its own connection for each call and binds the values by position, in order. A failed
    // statement only logs a warning, and the id returned is then whatever lastInsertId gives (an
    // invalid value converts to 0).
    qint64 insert(const QString& sql, const QVariantList& values)
    {
        DbConnection conn(Ostrel::DataPath);
        QSqlQuery q(conn.db());
        q.prepare(sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        if (!q.exec())
            qWarning() << q.lastError().text();
        return q.lastInsertId().toLongLong();
    }

    FileCommands::Frame frame()
    {
        FileCommands::Frame f;
        // When createRecordScreen yields no screen, null is returned as is; only a real screen is
        // sized, shown and kept.
        f.openRecordScreen = [this](const QString& word) -> QWidget* {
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

    void typeAndWait(FindWindow& find, const QString& text)
    {
        find.txtFind->clear();
        QTest::keyClicks(find.txtFind, text);
        // Without this wait, hits() and the list could still hold the results for the previous
        // text.
        QTRY_VERIFY_WITH_TIMEOUT(!find.searching(), 10000);
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        QVERIFY(createRecordsDatabase(Ostrel::DataPath));
        // Two-digit zero-padded names: i = 7 gives "Bank 07" with card number "7", and i = 37
        // gives "Bank 37".
        for (int i = 0; i < 40; ++i)
            insert(QStringLiteral("INSERT INTO BankCards (COMPANYNAME, CARDNUMBER) VALUES (?, ?)"),
                   {QStringLiteral("Bank %1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("%1").arg(i)});
    }
    void cleanup()
    {
        qDeleteAll(m_opened);
        m_opened.clear();
        m_home.reset();
    }

    void resultsAsTypedWithMarks()
    {
        insert(QStringLiteral("INSERT INTO Address (NAME, ADDRESS, PRINT) VALUES (?, ?, 1)"),
               {QStringLiteral("Renée Durand"), QStringLiteral("3 Quai <Voltaire> & Co")});
        FindWindow find;
        find.show();
        // Mixed case and two words still give exactly one hit, reported on the Name field with the
        // typed prefix marked in bold and underline.
        typeAndWait(find, QStringLiteral("quai REN"));
        QCOMPARE(find.hits().size(), 1);
        QCOMPARE(find.lstResults->topLevelItemCount(), 1);
        QTreeWidgetItem* item = find.lstResults->topLevelItem(0);
        QCOMPARE(item->text(0), QStringLiteral("Addresses"));
        QCOMPARE(item->text(1), QStringLiteral("Renée Durand"));
        QCOMPARE(item->text(2), QStringLiteral("Name"));
        QCOMPARE(item->text(3), QStringLiteral("<b><u>Ren</u></b>ée Durand"));
        // Text from the book is escaped, never taken as markup.
        typeAndWait(find, QStringLiteral("voltaire"));
        QCOMPARE(find.lstResults->topLevelItem(0)->text(3),
                 QStringLiteral("3 Quai &lt;<b><u>Voltaire</u></b>&gt; &amp; Co"));
        typeAndWait(find, QStringLiteral("nothing-like-this"));
        QCOMPARE(find.lstResults->topLevelItemCount(), 0);
        QVERIFY(find.lblStatus->text().contains(QStringLiteral("No record")));
    }

    void enterOpensTheRecord()
    {
        ScriptedPrompt prompt;
        FileCommands commands(frame());
        commands.showFind();
        FindWindow* find = commands.findWindow();
        QVERIFY(find);
        typeAndWait(*find, QStringLiteral("bank 37"));
        QCOMPARE(find->hits().size(), 1);
        // Return pressed on the window itself opens the single hit; exactly one CategoryScreen is
        // expected, showing the card.
        QTest::keyClick(find, Qt::Key_Return);
        QCOMPARE(m_opened.size(), 1);
        auto* screen = qobject_cast<CategoryScreen*>(m_opened.first());
        QVERIFY(screen);
        QCOMPARE(screen->findChild<QLineEdit*>(QStringLiteral("txtCompanyName"))->text(), QStringLiteral("Bank 37"));
        find->close();
    }

    void opensOtherMonthAndUnmarkedAddress()
    {
        ScriptedPrompt prompt;
        // Five months ahead is never the current month, so opening the date has to switch the
        // month view; day 9 exists in every month of 2001.
        const int otherMonth = QDate::currentDate().addMonths(5).month();
        insert(QStringLiteral("INSERT INTO Dates ([DATE], NAME, OCCASION) VALUES (?, ?, ?)"),
               {QDate(2001, otherMonth, 9).toString(Qt::ISODate), QStringLiteral("Aunt Odile"), QStringLiteral("Birthday")});
        // PRINT 0 leaves this address out of the marked-only list, yet Return must still show it
        // on the Addresses screen.
        insert(QStringLiteral("INSERT INTO Address (NAME, PRINT) VALUES (?, 0)"), {QStringLiteral("Unmarked Ulla")});
        FileCommands commands(frame());
        commands.showFind();
        FindWindow* find = commands.findWindow();

        typeAndWait(*find, QStringLiteral("odile"));
        QCOMPARE(find->hits().size(), 1);
        QTest::keyClick(find->lstResults, Qt::Key_Return);
        auto* dates = qobject_cast<DatesByMonthScreen*>(m_opened.value(0));
        QVERIFY(dates);
        QCOMPARE(dates->month(), otherMonth);
        QCOMPARE(dates->currentId(), find->hits().first().id);

        typeAndWait(*find, QStringLiteral("ulla"));
        QCOMPARE(find->hits().size(), 1);
        QTest::keyClick(find->lstResults, Qt::Key_Return);
        QCOMPARE(m_opened.size(), 2);
        auto* addresses = qobject_cast<AddressesScreen*>(m_opened.value(1));
        QVERIFY(addresses);
        QCOMPARE(addresses->currentId(), find->hits().first().id);
        QCOMPARE(addresses->txtName->text(), QStringLiteral("Unmarked Ulla"));
        // Opening both records must not have asked the user anything.
        QVERIFY(prompt.questions().isEmpty());
        find->close();
    }
};

QTEST_MAIN(TestFindWindow)
#include "test_find_window.moc"
