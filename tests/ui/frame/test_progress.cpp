// SPDX-License-Identifier: GPL-3.0-or-later
// Progress of long work: the window with Cancel over the mail-client import (Cancel keeps exactly the
// contacts imported before it), the start-up checks that are never stopped, and the booklet stopped
// while it is recorded or while it is printed (no PDF is left).

#include "BookletFixture.h"
#include "ContactImport.h"
#include "Database.h"
#include "DbHelpers.h"
#include "Globals.h"
#include "ProgressDialog.h"
#include "Prompt.h"
#include "Startup.h"
#include "TestSupport.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Records what long work reports and asks it to stop when told to.
class RecordingSink : public ProgressSink {
public:
    struct Begun {
        QString title;
        bool cancellable;
    };
    QList<Begun> begun;
    QStringList steps;
    QString cancelTitle; // work with this title is asked to stop ("*": all work)
    QString current;

    void begin(const QString& title, bool cancellable) override
    {
        begun.append({ title, cancellable });
        current = title;
    }
    void update(const QString& step, int, int) override
    {
        if (steps.isEmpty() || steps.last() != step)
            steps << step;
    }
    bool cancelRequested() override { return cancelTitle == QLatin1String("*") || cancelTitle == current; }
    void end() override { current.clear(); }
};

QStringList addressNames()
{
    DbConnection conn(Ostrel::DataPath);
    QSqlQuery q(conn.db());
    q.exec(QStringLiteral("SELECT NAME FROM ADDRESS ORDER BY ID"));
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

} // namespace

class TestProgress : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { ProgressSink::install(nullptr); }

    void cancelKeepsTheContactsImportedBefore_data()
    {
        QTest::addColumn<int>("cancelAt"); // the question during which Cancel is clicked (0: never)
        QTest::addColumn<int>("added");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("never") << 0 << 12 << false;
        QTest::newRow("during the first") << 1 << 1 << true;
        QTest::newRow("during the fifth") << 5 << 5 << true;
        QTest::newRow("during the last") << 12 << 12 << false; // nothing is left to stop
    }

    void cancelKeepsTheContactsImportedBefore()
    {
        QFETCH(int, cancelAt);
        QFETCH(int, added);
        QFETCH(bool, cancelled);
        TestHome home;
        QVERIFY(CheckDatabases());
        // Twelve cards, three to a file, in two address books: read in order of folder and file name.
        const QString root = home.file(QStringLiteral("contacts"));
        QStringList expected;
        for (int i = 1; i <= 12; ++i) {
            const QString folder = root + (i <= 6 ? QStringLiteral("/Family") : QStringLiteral("/Work"));
            QDir().mkpath(folder);
            QFile f(folder + QStringLiteral("/cards%1.vcf").arg((i - 1) / 3));
            QVERIFY(f.open(QIODevice::Append));
            const QString name = QStringLiteral("Contact %1").arg(i, 2, 10, QLatin1Char('0'));
            expected << name;
            f.write(
                QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:%1\r\nN:;%1;;;\r\nEND:VCARD\r\n").arg(name).toUtf8());
        }

        ProgressDialogSink sink;
        sink.setShowDelay(0);
        ProgressSink::install(&sink);
        ScriptedPrompt prompt;
        QList<PromptAnswer> yes;
        for (int i = 0; i < 12; ++i)
            yes << PromptAnswer::Yes;
        prompt.setNextAnswers(yes);
        int asked = 0;
        bool dialogSeen = false;
        prompt.setOnAsk([&](const ScriptedPrompt::Question&) {
            ++asked;
            QDialog* dialog = sink.dialog();
            dialogSeen = dialogSeen || (dialog && dialog->isVisible());
            if (asked == cancelAt) {
                QVERIFY(dialog && dialog->isVisible());
                auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("cmdCancel"));
                QVERIFY(cancel && cancel->isEnabled());
                QTest::mouseClick(cancel, Qt::LeftButton);
            }
        });

        const ContactImport::ImportReport report = ContactImport::importMailContacts(Ostrel::DataPath, root);
        QVERIFY(dialogSeen);
        QCOMPARE(report.cancelled, cancelled);
        QCOMPARE(report.added, added);
        QCOMPARE(asked, added);
        QCOMPARE(addressNames(), expected.mid(0, added));
        QVERIFY(!sink.dialog()); // gone when the import ends
    }

    // The start-up checks show their steps and offer no Cancel; a request to stop changes nothing.
    void startUpChecksAreNeverStopped()
    {
        TestHome home;
        RecordingSink sink;
        sink.cancelTitle = QStringLiteral("*");
        ProgressSink::install(&sink);
        QVERIFY(CheckDatabases());
        QCOMPARE(sink.begun.size(), 1);
        QCOMPARE(sink.begun.first().cancellable, false);
        QVERIFY2(sink.steps.contains(QStringLiteral("Checking the records database")),
                 qPrintable(sink.steps.join('|')));
        QVERIFY(sink.steps.contains(QStringLiteral("Compacting the records database")));
        QVERIFY(sink.steps.contains(QStringLiteral("Checking the passwords database")));
        QCOMPARE(DatabaseVersion(Ostrel::DataPath), Ostrel::CurrentSchemaVersion);
        QCOMPARE(DatabaseVersion(Ostrel::DataPDBPath), Ostrel::CurrentSchemaVersion);
    }

    void bookletStopped_data()
    {
        QTest::addColumn<QString>("cancelTitle");
        QTest::addColumn<bool>("printed");
        QTest::newRow("not stopped") << "" << true;
        QTest::newRow("while recorded") << "Ostrel Booklet" << false;
        QTest::newRow("while printed") << "Printing" << false;
    }

    void bookletStopped()
    {
        QFETCH(QString, cancelTitle);
        QFETCH(bool, printed);
        BookletFixture f;
        for (int i = 0; i < 150; ++i)
            f.insert(QStringLiteral("Address"),
                     { { QStringLiteral("NAME"), QStringLiteral("Name %1").arg(i) }, { QStringLiteral("PRINT"), 1 } });
        RecordingSink sink;
        sink.cancelTitle = cancelTitle;
        ProgressSink::install(&sink);
        const QString pdf = f.folder.file(QStringLiteral("book.pdf"));
        QString error;
        const bool ok = Print::printBookletToPdf(f.options({ QStringLiteral("Addresses") }), pdf, &error);
        QCOMPARE(ok, printed);
        QCOMPARE(QFileInfo::exists(pdf), printed);
        QVERIFY(!QFileInfo::exists(QDir::current().filePath(QStringLiteral("PRINT.TMP"))));
        QCOMPARE(sink.begun.first().title, QStringLiteral("Ostrel Booklet"));
        QVERIFY(sink.begun.first().cancellable);
        if (cancelTitle != QLatin1String("Ostrel Booklet")) {
            QCOMPARE(sink.begun.size(), 2);
            QCOMPARE(sink.begun.last().title, QStringLiteral("Printing"));
            QVERIFY(sink.begun.last().cancellable);
        } else {
            QCOMPARE(sink.begun.size(), 1); // stopped before anything was shown or printed
        }
        // Nothing half-written is left beside the PDF either.
        QCOMPARE(QDir(f.folder.path()).entryList(QDir::Files).filter(QStringLiteral("book")),
                 printed ? QStringList { QStringLiteral("book.pdf") } : QStringList());
    }
};

QTEST_MAIN(TestProgress)
#include "test_progress.moc"
