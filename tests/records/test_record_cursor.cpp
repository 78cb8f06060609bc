// SPDX-License-Identifier: GPL-3.0-or-later
// The current record over both kinds of record set, without any window: moves writing the fields' edits
// first, a refused write keeping its record, Delete of the last record, the new-record line and reading the
// set anew. The "fields" are a map of typed values standing in for the editors.

#include "Database.h"
#include "FilteredRecordSet.h"
#include "Globals.h"
#include "Prompt.h"
#include "RecordCursor.h"
#include "RecordSetModel.h"
#include "Schema.h"
#include "TestSupport.h"

#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {

void addCard(const QString& company)
{
    DbConnection conn(Ostrel::DataPath, DbConnection::ReadWrite);
    QSqlQuery q(conn.db());
    q.prepare(QStringLiteral("INSERT INTO BankCards (COMPANYNAME, CARDNUMBER) VALUES (?, ?)"));
    q.addBindValue(company);
    q.addBindValue(QStringLiteral("0000"));
    QVERIFY(q.exec());
}

QStringList storedCompanies()
{
    DbConnection conn(Ostrel::DataPath, DbConnection::ReadOnly);
    QSqlQuery q(conn.db());
    q.exec(QStringLiteral("SELECT COMPANYNAME, CARDNUMBER FROM BankCards ORDER BY ID"));
    QStringList out;
    while (q.next())
        out << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString();
    return out;
}

// A record set over BankCards in company order with the new-record line shown, of either kind.
std::unique_ptr<RecordTableModel> openCards(const QString& kind)
{
    std::unique_ptr<RecordTableModel> model;
    bool ok = false;
    if (kind == QLatin1String("paged")) {
        auto* set = new RecordSetModel;
        model.reset(set);
        ok = set->open(Ostrel::DataPath) && set->setQuery(QStringLiteral("BankCards"), { QStringLiteral("COMPANYNAME") });
        set->setAddRowShown(true);
    } else {
        auto* set = new FilteredRecordSet;
        model.reset(set);
        ok = set->open(Ostrel::DataPath)
            && set->setQuery(QStringLiteral("BankCards"), QString(), {}, QStringLiteral("[COMPANYNAME], [ID]"));
        set->setNewRecordLine(true, { { QStringLiteral("CARDNUMBER"), QStringLiteral("new") } });
    }
    return ok ? std::move(model) : nullptr;
}

} // namespace

class TestRecordCursor : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<RecordTableModel> m_model;
    std::unique_ptr<RecordCursor> m_cursor;
    QHash<int, QVariant> m_typed; // column -> what the fields hold
    int m_company = -1;

    // The cursor over a fresh set of cards, its fields showing the current record.
    void openCursor(const QString& kind)
    {
        m_model = openCards(kind);
        QVERIFY(m_model);
        m_company = m_model->fieldIndex(QStringLiteral("COMPANYNAME"));
        m_cursor = std::make_unique<RecordCursor>(m_model.get());
        m_cursor->setPendingEdits([this](const RecordCursor::ValueOf& stored) {
            QHash<int, QVariant> changes;
            for (auto it = m_typed.constBegin(); it != m_typed.constEnd(); ++it)
                if (it.value().toString() != stored(it.key()).toString())
                    changes.insert(it.key(), it.value());
            return changes;
        });
        connect(m_cursor.get(), &RecordCursor::valuesChanged, this,
                [this] { m_typed = { { m_company, m_cursor->value(m_company) } }; });
        m_cursor->setActive(true);
        m_cursor->start();
    }

    QString currentCompany() const { return m_cursor->value(m_company).toString(); }

    // The rows of a test run over both kinds of record set.
    static void bothKinds()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("paged set") << "paged";
        QTest::newRow("filtered set") << "filtered";
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        QVERIFY(createRecordsDatabase(Ostrel::DataPath));
        for (const char* c : { "Bank B", "Bank A", "Bank C" })
            addCard(QString::fromLatin1(c));
    }

    void cleanup()
    {
        m_cursor.reset();
        m_model.reset();
        m_home.reset();
        m_typed.clear();
    }

    void movesWriteTheEditsFirst_data() { bothKinds(); }
    void movesWriteTheEditsFirst()
    {
        QFETCH(QString, kind);
        openCursor(kind);
        QSignalSpy moved(m_cursor.get(), &RecordCursor::currentChanged);
        QCOMPARE(currentCompany(), QStringLiteral("Bank A"));
        QVERIFY(m_cursor->movePrevious()); // already first: stays
        QCOMPARE(m_cursor->row(), 0);
        QVERIFY(m_cursor->moveLast());
        QCOMPARE(currentCompany(), QStringLiteral("Bank C"));
        QVERIFY(m_cursor->moveNext()); // past the last record: stays on it
        QCOMPARE(m_cursor->row(), 2);
        QCOMPARE(moved.size(), 1);

        // What the fields hold goes into the record being left, and the next record shows.
        m_typed[m_company] = QStringLiteral("Bank Z");
        QVERIFY(m_cursor->movePrevious());
        QCOMPARE(currentCompany(), QStringLiteral("Bank B"));
        QCOMPARE(storedCompanies(), (QStringList { "Bank B|0000", "Bank A|0000", "Bank Z|0000" }));
        QCOMPARE(m_typed.value(m_company).toString(), QStringLiteral("Bank B"));

        // A record known by ID, wherever its row is.
        const qint64 first = m_model->idAt(0);
        QVERIFY(m_cursor->showRecordId(first));
        QCOMPARE(m_cursor->id(), first);
        QVERIFY(!m_cursor->showRecordId(9999));
        QCOMPARE(m_cursor->id(), first);
    }

    void refusedWriteKeepsTheRecord()
    {
        ScriptedPrompt prompt;
        openCursor(QStringLiteral("paged"));
        const qint64 id = m_cursor->id();
        // Longer than the field's 100 characters: the engine refuses it.
        m_typed[m_company] = QString(101, QLatin1Char('x'));
        QVERIFY(!m_cursor->moveNext());
        QCOMPARE(m_cursor->id(), id);
        QCOMPARE(prompt.questions().size(), 1);
        QVERIFY(prompt.questions().first().text.contains(QStringLiteral("still in the fields")));
        QCOMPARE(m_typed.value(m_company).toString().size(), 101); // not shown over
        QString failure;
        QVERIFY(!m_cursor->savePending(&failure));
        QVERIFY(!failure.isEmpty());
        QCOMPARE(prompt.questions().size(), 1); // the caller says it, not the cursor
        QCOMPARE(storedCompanies().value(1), QStringLiteral("Bank A|0000"));
    }

    void deleteAsksAndMovesOn_data() { bothKinds(); }
    void deleteAsksAndMovesOn()
    {
        QFETCH(QString, kind);
        ScriptedPrompt prompt;
        openCursor(kind);
        QVERIFY(m_cursor->moveLast());
        prompt.setNextAnswers({ PromptAnswer::No, PromptAnswer::Yes, PromptAnswer::Yes, PromptAnswer::Yes });
        QVERIFY(!m_cursor->deleteCurrent());
        QCOMPARE(m_model->recordCount(), 3);
        QCOMPARE(prompt.questions().first().defaultAnswer, std::optional<PromptAnswer>(PromptAnswer::No));
        // The last record deleted: the one before it becomes current.
        m_typed[m_company] = QStringLiteral("typed into the deleted record");
        QVERIFY(m_cursor->deleteCurrent());
        QCOMPARE(currentCompany(), QStringLiteral("Bank B"));
        QCOMPARE(m_model->markedRow(), 1);
        // The first deleted: the next one.
        QVERIFY(m_cursor->moveFirst());
        QVERIFY(m_cursor->deleteCurrent());
        QCOMPARE(currentCompany(), QStringLiteral("Bank B"));
        QVERIFY(m_cursor->deleteCurrent());
        QCOMPARE(m_cursor->row(), -1);
        QCOMPARE(m_model->recordCount(), 0);
        QVERIFY(storedCompanies().isEmpty());
    }

    void newLineAddsOnFirstEdit()
    {
        openCursor(QStringLiteral("filtered"));
        const int blank = m_model->recordCount();
        QVERIFY(m_model->isBlankLine(blank));
        QVERIFY(m_cursor->moveTo(blank));
        QVERIFY(m_cursor->onNewRecordLine());
        QCOMPARE(m_cursor->viewRow(), blank);
        QCOMPARE(m_cursor->value(m_model->fieldIndex(QStringLiteral("CARDNUMBER"))).toString(), QStringLiteral("new"));
        // The first keystroke adds the record with the line's values; what is typed is written on the move.
        m_typed[m_company] = QStringLiteral("Bank N");
        m_cursor->editStarted();
        QCOMPARE(m_model->recordCount(), 4);
        QCOMPARE(m_cursor->row(), 3);
        QVERIFY(m_cursor->moveFirst());
        QCOMPARE(storedCompanies().last(), QStringLiteral("Bank N|new"));

        // A text set from outside (no keystroke) on the new line is added when the line is left.
        QVERIFY(m_cursor->moveTo(m_model->recordCount()));
        m_typed[m_company] = QStringLiteral("Bank O");
        QVERIFY(m_cursor->moveFirst());
        QCOMPARE(storedCompanies().last(), QStringLiteral("Bank O|new"));
        QCOMPARE(m_model->recordCount(), 5);

        // New: after the pending edits, a record with the line's values and the given ones.
        m_typed[m_company] = QStringLiteral("Bank P");
        QVERIFY(m_cursor->addRecord({ { m_company, QStringLiteral("Bank Q") } }));
        QCOMPARE(currentCompany(), QStringLiteral("Bank Q"));
        QCOMPARE(storedCompanies().mid(5), QStringList { "Bank Q|new" });
        QCOMPARE(storedCompanies().value(1), QStringLiteral("Bank P|0000"));
    }

    // An empty table whose field is left enabled: the first keystroke adds the record, and New after it
    // saves what was typed into that record rather than adding a second one.
    void typingIntoEmptySetThenNewMakesOneRecord_data() { bothKinds(); }
    void typingIntoEmptySetThenNewMakesOneRecord()
    {
        QFETCH(QString, kind);
        {
            DbConnection conn(Ostrel::DataPath, DbConnection::ReadWrite);
            QVERIFY(QSqlQuery(conn.db()).exec(QStringLiteral("DELETE FROM BankCards")));
        }
        openCursor(kind);
        m_cursor->setNoRecordIsNewLine(true);
        QCOMPARE(m_model->recordCount(), 0);
        m_typed[m_company] = QStringLiteral("Bank M");
        m_cursor->editStarted();
        QCOMPARE(m_model->recordCount(), 1);
        QVERIFY(m_cursor->addRecord());
        QCOMPARE(m_model->recordCount(), 1);
        QCOMPARE(storedCompanies().size(), 1);
        QVERIFY(storedCompanies().first().startsWith(QStringLiteral("Bank M|")));
        // Once that record is kept, New adds the next one as always.
        QVERIFY(m_cursor->addRecord());
        QCOMPARE(m_model->recordCount(), 2);
        QCOMPARE(m_cursor->row(), 1);
    }

    void requeryWritesFirst_data() { bothKinds(); }
    void requeryWritesFirst()
    {
        QFETCH(QString, kind);
        openCursor(kind);
        addCard(QStringLiteral("Bank 0")); // written elsewhere: shows after the set is read anew
        m_typed[m_company] = QStringLiteral("Bank Y");
        QVERIFY(m_cursor->requery(RecordCursor::Start::Last));
        QCOMPARE(m_model->recordCount(), 4);
        QCOMPARE(currentCompany(), QStringLiteral("Bank Y"));
        QCOMPARE(m_cursor->row(), 3);
        QVERIFY(m_cursor->requery(RecordCursor::Start::First));
        QCOMPARE(currentCompany(), QStringLiteral("Bank 0"));
    }
};

QTEST_GUILESS_MAIN(TestRecordCursor)
#include "test_record_cursor.moc"
