// SPDX-License-Identifier: GPL-3.0-or-later
// Print > Changes Since the Last Booklet on a real book: the records added, changed and deleted after the last
// booklet, under their categories, and Enter opening one that is still there.

#include "CategoryScreen.h"
#include "ChangeLog.h"
#include "ChangesWindow.h"
#include "Database.h"
#include "FileCommands.h"
#include "Prompt.h"
#include "RecordScreens.h"
#include "Schema.h"
#include "Settings.h"
#include "TestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QtTest>

namespace {

void exec(const QString& sql)
{
    DbConnection conn(Ostrel::DataPath);
    QSqlQuery q(conn.db());
    QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
}

QStringList shown(const QTreeWidget* tree)
{
    QStringList rows;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* g = tree->topLevelItem(i);
        rows << g->text(0);
        for (int c = 0; c < g->childCount(); ++c)
            rows << QStringLiteral("  %1 | %2").arg(g->child(c)->text(0), g->child(c)->text(1));
    }
    return rows;
}

} // namespace

class TestChangesWindow : public QObject {
    Q_OBJECT

private slots:
    void listedByCategory()
    {
        TestHome home;
        Ostrel::DateDisplayFormat = QStringLiteral("dd/mm/yyyy");
        QVERIFY(createRecordsDatabase(Ostrel::DataPath));
        QVERIFY(ChangeLog::ensure(Ostrel::DataPath));
        exec(QStringLiteral("INSERT INTO BankCards (COMPANYNAME) VALUES ('Old Bank'), ('New Bank'), ('Edited Bank')"));
        exec(QStringLiteral("INSERT INTO Warranty (NAME) VALUES ('Kettle'), ('Toaster')"));
        exec(QStringLiteral("DELETE FROM Warranty WHERE NAME = 'Toaster'"));
        // Everything before the booklet of 1 December, then a card added and one edited after it, and the
        // toaster deleted after it.
        exec(QStringLiteral("UPDATE ostrel_changed SET ADDED = '2026-11-01 12:00:00', CHANGED = '2026-11-01 12:00:00'"));
        exec(QStringLiteral("UPDATE ostrel_changed SET ADDED = '2026-12-05 12:00:00', CHANGED = '2026-12-05 12:00:00' "
                            "WHERE TABLENAME = 'bankcards' AND NAME = 'New Bank'"));
        exec(QStringLiteral("UPDATE ostrel_changed SET CHANGED = '2026-12-06 12:00:00' WHERE NAME IN ('Edited Bank', "
                            "'Toaster')"));
        writeSetting(QStringLiteral("LastBookletPrinted"), QStringLiteral("2026-12-01 12:00:00"));

        ScriptedPrompt prompt;
        QList<QWidget*> opened;
        FileCommands::Frame frame;
        frame.openRecordScreen = [&opened](const QString& word) -> QWidget* {
            QWidget* screen = createRecordScreen(word);
            screen->resize(1000, 700);
            screen->show();
            opened << screen;
            return screen;
        };
        FileCommands commands(frame);
        ChangesWindow window;
        connect(&window, &ChangesWindow::openRecord, &commands,
                [&commands](const QString& word, qint64 id) { commands.openRecord(word, id); });
        window.show();
        QVERIFY(window.lblSince->text().startsWith(QStringLiteral("Since the booklet made on 01/12/2026")));
        const QStringList expected { "Warranty (1)", "  Toaster | Deleted", "Bankcards (2)", "  New Bank | Added",
                                     "  Edited Bank | Changed" };
        QStringList got = shown(window.lstChanges);
        // Categories come in the program's own order; compare each group with its rows.
        QCOMPARE(got.size(), expected.size());
        for (const QString& line : expected)
            QVERIFY2(got.contains(line), qPrintable(got.join('\n')));
        QVERIFY(got.indexOf("  New Bank | Added") < got.indexOf("  Edited Bank | Changed"));

        // Enter opens a record still there; a deleted one opens nothing.
        QTreeWidgetItem* edited = window.lstChanges->findItems(QStringLiteral("Edited Bank"), Qt::MatchRecursive).value(0);
        QVERIFY(edited);
        window.lstChanges->setCurrentItem(edited);
        QTest::keyClick(window.lstChanges, Qt::Key_Return);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0]->findChild<QLineEdit*>(QStringLiteral("txtCompanyName"))->text(), QStringLiteral("Edited Bank"));
        window.lstChanges->setCurrentItem(window.lstChanges->findItems(QStringLiteral("Toaster"), Qt::MatchRecursive).value(0));
        QTest::keyClick(window.lstChanges, Qt::Key_Return);
        QCOMPARE(opened.size(), 1);
        qDeleteAll(opened);

        // No booklet made yet: everything known, the older ones too.
        writeSetting(QStringLiteral("LastBookletPrinted"), QString());
        window.refresh();
        QVERIFY(window.lblSince->text().startsWith(QStringLiteral("No booklet has been made yet")));
        QCOMPARE(window.lines().size(), 4); // the toaster came and went, so it is not there
    }
};

QTEST_MAIN(TestChangesWindow)
#include "test_changes_window.moc"
