// SPDX-License-Identifier: GPL-3.0-or-later
// The eight category screens driven as the user drives them, on real records databases.

#include "CategoryScreen.h"
#include "Colours.h"
#include "Database.h"
#include "FieldEditors.h"
#include "Globals.h"
#include "MessageBoxPrompt.h"
#include "Prompt.h"
#include "RecordScreens.h"
#include "RecordSetModel.h"
#include "Schema.h"
#include "ServiceSeeding.h"
#include "TestSupport.h"
#include "Units.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// The alert red of the grids: pure red, or as little darker as it takes to read on a white cell.
bool isRed(const QColor& c)
{
    // A colour with no value, as when no foreground is set, is never red. For example (230, 0, 0)
    // and (255, 0, 0) pass, while (229, 0, 0) or (255, 10, 0) do not.
    return c.isValid() && c.red() >= 230 && c.green() == 0 && c.blue() == 0;
}

// What each screen is tested with: a text field to type into, the field that orders the rows, and a
// field the empty table disables.
struct ScreenCase {
    // The key passed to createRecordScreen; it also names each data row.
    QString word;
    // The table the screen shows, written to and counted directly through SQL.
    QString table;
    // The line edit typed into; its object name is looked up with findChild.
    QString typingControl;
    // The column that control writes to.
    QString typingField;
    // The column the screen's rows are ordered by.
    QString orderField;
    // A control that is disabled while the table is empty and enabled once a record exists.
    QString disabledControl;
    // True where the screen opens on its last record rather than its first, so a move to another
    // record must go back, not forward.
    bool openOnLast;
};

const QList<ScreenCase>& screenCases()
{
    // The list is built once and kept for the run, so the references the tests take by index stay
    // valid for the whole test.
    static const QList<ScreenCase> cases {
        { "Bankcards", "BANKCARDS", "txtCompanyName", "COMPANYNAME", "COMPANYNAME", "txtContact", false },
        { "QuickReference", "SERVICES", "txtName", "NAME", "SERVICE", "txtPhone", true },
        { "Restaurants", "RESTAURANT", "txtName", "NAME", "NAME", "txtComments", false },
        { "Emergency", "EMERGENCY", "txtName", "NAME", "SERVICE", "txtSpecialty", false },
        { "Family", "FAMILY", "txtName", "NAME", "NAME", "txtImmunizations", false },
        { "Insurance", "INSURANCE", "txtInsuranceType", "INSURANCETYPE", "INSURANCETYPE", "txtCustomerService", false },
        { "Warranty", "WARRANTY", "txtName", "NAME", "NAME", "txtTelephone", true },
        { "Other", "OTHER", "txtName", "NAME", "NAME", "txtAddress", false },
    };
    return cases;
}

void addScreenRows()
{
    // Each test with a _data twin runs once per screen, and the row is named by its word, so a
    // failure names the screen.
    QTest::addColumn<int>("caseIndex");
    for (int i = 0; i < screenCases().size(); ++i)
        QTest::newRow(qPrintable(screenCases()[i].word)) << i;
}

void exec(const QString& sql, const QVariantList& values = {})
{
    // Each call opens its own connection to the records file and closes it on return, so the write
    // is finished before the screen reads again.
    DbConnection conn(Ostrel::DataPath);
    QVERIFY2(conn.isOpen(), qPrintable(conn.errorText()));
    QSqlQuery q(conn.db());
    QVERIFY(q.prepare(sql));
    for (const QVariant& v : values)
        q.addBindValue(v);
    // The SQL text is the failure message, so a failed statement shows what was run.
    QVERIFY2(q.exec(), qPrintable(sql));
}

QVariantList column(const QString& sql)
{
    QVariantList out;
    // The open state is not checked here: a connection or query that fails simply yields an empty
    // list.
    DbConnection conn(Ostrel::DataPath);
    QSqlQuery q(conn.db());
    // Only the first column of each row is read, so a query selecting two columns returns just the
    // first one.
    q.exec(sql);
    while (q.next())
        out << q.value(0);
    return out;
}

int count(const QString& table)
{
    const QVariantList v = column(QStringLiteral("SELECT count(*) FROM [%1]").arg(table));
    // A failed count, for example on a dropped table, gives -1, which never equals a real row
    // count.
    return v.isEmpty() ? -1 : v.first().toInt();
}

} // namespace

class TestRecordScreens : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<ScriptedPrompt> m_prompt;

    std::unique_ptr<CategoryScreen> open(const QString& word)
    {
        // The factory may hand back null or a widget that is not a CategoryScreen; that widget is
        // deleted and null is returned. A test that dereferences the result must check it first.
        QWidget* w = createRecordScreen(word);
        auto* screen = qobject_cast<CategoryScreen*>(w);
        if (!screen) {
            delete w;
            return nullptr;
        }
        // Showing the screen at a fixed size lets layouts, focus and grabs behave as they do in
        // use.
        screen->resize(1000, 720);
        screen->show();
        return std::unique_ptr<CategoryScreen>(screen);
    }

    template <typename T> static T* child(QWidget* screen, const QString& name)
    {
        T* w = screen->findChild<T*>(name);
        // A missing control only logs a warning with its name and returns null. The caller's next
        // use of the pointer is what fails.
        if (!w)
            qWarning("no control %s", qPrintable(name));
        return w;
    }

    static void click(QWidget* screen, const QString& name)
    {
        auto* b = child<QAbstractButton>(screen, name);
        QVERIFY(b);
        // A click on a disabled button would be ignored without a word, so it is refused here with
        // the button's name.
        QVERIFY2(b->isEnabled(), qPrintable(name + " is disabled"));
        QTest::mouseClick(b, Qt::LeftButton);
    }

    static void typeInto(QLineEdit* edit, const QString& text)
    {
        // Selecting everything first makes the typed text replace the field rather than add to it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // Rows with the order field set to each of `keys`, in the order given.
    static void insertRows(const ScreenCase& c, const QStringList& keys)
    {
        for (const QString& k : keys) {
            // Where the order field is also the typing field, one column is enough. Otherwise both
            // are filled. For example, on QuickReference the key "A" gives SERVICE "A" and NAME
            // "name A".
            if (c.orderField == c.typingField)
                exec(QStringLiteral("INSERT INTO [%1] ([%2]) VALUES (?)").arg(c.table, c.orderField), { k });
            else
                exec(QStringLiteral("INSERT INTO [%1] ([%2], [%3]) VALUES (?, ?)")
                         .arg(c.table, c.orderField, c.typingField),
                     { k, QStringLiteral("name ") + k });
        }
    }

    static QString currentOrderValue(CategoryScreen* s, const ScreenCase& c)
    {
        const int row = s->currentRow();
        // The value is read from the model at the screen's current row, not from a control, so it
        // shows which record the screen stands on.
        return s->model()->value(row, s->model()->fieldIndex(c.orderField)).toString();
    }

private slots:
    void init()
    {
        // Each test gets a fresh home and a freshly created records database, so no rows carry
        // over from one test to the next.
        m_home = std::make_unique<TestHome>();
        QString error;
        QVERIFY2(createRecordsDatabase(Ostrel::DataPath, &error), qPrintable(error));
        m_prompt = std::make_unique<ScriptedPrompt>();
        // The date tests below expect day, month and year with slashes, so both formats are fixed
        // here.
        Ostrel::DateDisplayFormat = QStringLiteral("dd/mm/yyyy");
        Ostrel::ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    }

    void cleanup()
    {
        // The scripted prompt is dropped before the home.
        m_prompt.reset();
        m_home.reset();
    }

    // --- the design shared by the eight screens ---------------------------------------------------------

    void factoryKnowsTheEightCategories()
    {
        for (const ScreenCase& c : screenCases())
            QVERIFY2(recordScreenWords().contains(c.word), qPrintable(c.word));
        // An unknown word yields null, and the check on the next line shows it does so without
        // asking the user anything.
        QVERIFY(createRecordScreen(QStringLiteral("NoSuchScreen")) == nullptr);
        QVERIFY(m_prompt->questions().isEmpty());
    }

    void newOnEmptyTable_data() { addScreenRows(); }
    void newOnEmptyTable()
    {
        QFETCH(int, caseIndex);
        const ScreenCase& c = screenCases()[caseIndex];
        auto s = open(c.word);
        QVERIFY(s);
        // The window title comes from the screen's definition caption.
        QCOMPARE(s->windowTitle(), s->definition().caption);
        QVERIFY(!child<QWidget>(s.get(), c.disabledControl)->isEnabled());
        QVERIFY(!child<QWidget>(s.get(), "cmdUpdate")->isEnabled());
        QVERIFY(!child<QWidget>(s.get(), "cmdDelete")->isEnabled());
        QVERIFY(child<QWidget>(s.get(), "cmdNew")->isEnabled());
        // On an empty table the grid is disabled only on Bankcards; every other screen leaves it
        // enabled.
        QCOMPARE(s->grid()->isEnabled(), c.word != QLatin1String("Bankcards"));

        click(s.get(), "cmdNew");
        QCOMPARE(count(c.table), 1);
        // New writes the row at once: the table and the model both hold one record, and it is
        // current.
        QCOMPARE(s->model()->recordCount(), 1);
        QCOMPARE(s->currentRow(), 0);
        QVERIFY(child<QWidget>(s.get(), c.disabledControl)->isEnabled());
        QVERIFY(child<QWidget>(s.get(), "cmdUpdate")->isEnabled());
        QVERIFY(child<QWidget>(s.get(), "cmdDelete")->isEnabled());
        QVERIFY(s->grid()->isEnabled());
        // The new record is empty, numbered by the database, IDNUM 0.
        QCOMPARE(column(QStringLiteral("SELECT [IDNUM] FROM [%1]").arg(c.table)), QVariantList { 0 });
        // The record starts blank, so the typing control shows empty text.
        QCOMPARE(child<QLineEdit>(s.get(), c.typingControl)->text(), QString());
    }

    void newAppendsAtTheEnd_data() { addScreenRows(); }
    void newAppendsAtTheEnd()
    {
        QFETCH(int, caseIndex);
        const ScreenCase& c = screenCases()[caseIndex];
        // The rows are inserted as B then A; the open screen orders them A, B, and the new record
        // is added after both.
        insertRows(c, { "B", "A" });
        auto s = open(c.word);
        click(s.get(), "cmdNew");
        // Unsorted until the query runs again: the empty record is last, not first.
        QCOMPARE(s->model()->recordCount(), 3);
        // The record count 3 and row 2 show the new record sits after the two existing rows
        // without a re-sort.
        QCOMPARE(s->currentRow(), 2);
        QCOMPARE(currentOrderValue(s.get(), c), QString());
    }

    void afterQueryPosition_data() { addScreenRows(); }
    void afterQueryPosition()
    {
        QFETCH(int, caseIndex);
        const ScreenCase& c = screenCases()[caseIndex];
        insertRows(c, { "charlie", "Alpha", "bravo" });
        auto s = open(c.word);
        // The three keys sort as Alpha, bravo, charlie, so a screen that opens on its first record
        // shows Alpha and one that opens on its last shows charlie.
        QCOMPARE(currentOrderValue(s.get(), c), c.openOnLast ? QString("charlie") : QString("Alpha"));
        QCOMPARE(child<QLineEdit>(s.get(), c.typingControl)->text(),
                 s->model()->value(s->currentRow(), s->model()->fieldIndex(c.typingField)).toString());
    }

    void typingThenMovingSaves_data() { addScreenRows(); }
    void typingThenMovingSaves()
    {
        QFETCH(int, caseIndex);
        const ScreenCase& c = screenCases()[caseIndex];
        insertRows(c, { "A", "B" });
        auto s = open(c.word);
        // The record ID is kept so the saved text can be found after the screen has moved away.
        const qint64 id = s->model()->idAt(s->currentRow());
        // The quote, parenthesis, semicolon and dashes must be stored exactly as typed, with no
        // other statement run.
        typeInto(child<QLineEdit>(s.get(), c.typingControl), QStringLiteral("O'Brien'); DROP TABLE x;--"));
        // Screens that open on the last record cannot move on to a next one, so they step back
        // instead.
        click(s.get(), c.openOnLast ? "cmdPrevious" : "cmdNext");
        QVERIFY(s->model()->idAt(s->currentRow()) != id);
        QCOMPARE(column(QStringLiteral("SELECT [%1] FROM [%2] WHERE [ID] = %3").arg(c.typingField, c.table).arg(id)),
                 QVariantList { QStringLiteral("O'Brien'); DROP TABLE x;--") });
        // Saving on a move asks nothing.
        QVERIFY(m_prompt->questions().isEmpty());
    }

    void updateSavesAndStays_data() { addScreenRows(); }
    void updateSavesAndStays()
    {
        QFETCH(int, caseIndex);
        const ScreenCase& c = screenCases()[caseIndex];
        insertRows(c, { "A", "B" });
        auto s = open(c.word);
        const int row = s->currentRow();
        typeInto(child<QLineEdit>(s.get(), c.typingControl), QStringLiteral("Kept"));
        click(s.get(), "cmdUpdate");
        // Update saves the typed text but keeps the screen on the same row.
        QCOMPARE(s->currentRow(), row);
        QCOMPARE(column(QStringLiteral("SELECT [%1] FROM [%2] WHERE [ID] = %3")
                            .arg(c.typingField, c.table)
                            .arg(s->model()->idAt(row))),
                 QVariantList { QStringLiteral("Kept") });
        // The model shows the saved text as well as the table.
        QCOMPARE(s->model()->value(row, s->model()->fieldIndex(c.typingField)).toString(), QString("Kept"));
    }

    void closeSavesAndReopenShows_data() { addScreenRows(); }
    void closeSavesAndReopenShows()
    {
        QFETCH(int, caseIndex);
        const ScreenCase& c = screenCases()[caseIndex];
        {
            // The screen lives only in this block, so it is closed and destroyed before the second
            // open reads the table again.
            auto s = open(c.word);
            click(s.get(), "cmdNew");
            typeInto(child<QLineEdit>(s.get(), c.typingControl), QStringLiteral("Remembered"));
            // close returns true, so the typed text is saved rather than kept back by a question.
            QVERIFY(s->close());
        }
        auto again = open(c.word);
        QCOMPARE(again->model()->recordCount(), 1);
        QCOMPARE(child<QLineEdit>(again.get(), c.typingControl)->text(), QString("Remembered"));
    }

    void deleteAsksAndObeys_data() { addScreenRows(); }
    void deleteAsksAndObeys()
    {
        QFETCH(int, caseIndex);
        const ScreenCase& c = screenCases()[caseIndex];
        insertRows(c, { "A", "B", "C" });
        auto s = open(c.word);
        // cmdFirst puts record A under test on every screen, whichever end it opens on.
        click(s.get(), "cmdFirst");
        QCOMPARE(currentOrderValue(s.get(), c), QString("A"));

        // The scripted prompt answers the next question No, so the record must stay.
        m_prompt->setNextAnswers({ PromptAnswer::No });
        click(s.get(), "cmdDelete");
        QCOMPARE(m_prompt->questions().size(), 1);
        const ScriptedPrompt::Question q = m_prompt->questions().first();
        QCOMPARE(q.text, QString("Do you want to Delete this Record ?"));
        QCOMPARE(q.title, QString("Question?"));
        QCOMPARE(q.buttons, PromptButtons::YesNo);
        QCOMPARE(q.icon, PromptIcon::Critical);
        // No is both offered and the default answer, so a hurried Enter keeps the record.
        QCOMPARE(q.defaultAnswer, std::optional<PromptAnswer>(PromptAnswer::No));
        QCOMPARE(count(c.table), 3);
        // After the refusal the screen still stands on record A.
        QCOMPARE(currentOrderValue(s.get(), c), QString("A"));

        m_prompt->setNextAnswers({ PromptAnswer::Yes });
        click(s.get(), "cmdDelete");
        QCOMPARE(count(c.table), 2);
        QCOMPARE(s->model()->recordCount(), 2);
        // After the deletion the screen moves to the row that followed the deleted one.
        QCOMPARE(currentOrderValue(s.get(), c), QString("B")); // the next record
    }

    void deleteLastThenOnly_data() { addScreenRows(); }
    void deleteLastThenOnly()
    {
        QFETCH(int, caseIndex);
        const ScreenCase& c = screenCases()[caseIndex];
        insertRows(c, { "A", "B" });
        auto s = open(c.word);
        click(s.get(), "cmdLast");
        // Two Yes answers are queued, one for each deletion that follows.
        m_prompt->setNextAnswers({ PromptAnswer::Yes, PromptAnswer::Yes });
        click(s.get(), "cmdDelete");
        // Deleting the last row moves the screen back to the one before it, row 0.
        QCOMPARE(s->currentRow(), 0);
        QCOMPARE(currentOrderValue(s.get(), c), QString("A"));
        QVERIFY(child<QWidget>(s.get(), c.disabledControl)->isEnabled());

        click(s.get(), "cmdDelete");
        QCOMPARE(count(c.table), 0);
        QCOMPARE(s->model()->recordCount(), 0);
        // With no rows left, the current row is -1, the record controls are disabled and the
        // fields are blank.
        QCOMPARE(s->currentRow(), -1);
        QVERIFY(!child<QWidget>(s.get(), c.disabledControl)->isEnabled());
        QVERIFY(!child<QWidget>(s.get(), "cmdDelete")->isEnabled());
        QVERIFY(!child<QWidget>(s.get(), "cmdUpdate")->isEnabled());
        QCOMPARE(child<QLineEdit>(s.get(), c.typingControl)->text(), QString());
    }

    void navigatorStopsAtTheEnds()
    {
        // Case 0 is Bankcards, which opens on its first row, so Previous has nowhere to go.
        const ScreenCase& c = screenCases()[0];
        insertRows(c, { "A", "B" });
        auto s = open(c.word);
        // Previous on the first row stays on row 0 rather than wrapping, and Next on the last
        // stays on row 1.
        click(s.get(), "cmdPrevious");
        QCOMPARE(s->currentRow(), 0);
        click(s.get(), "cmdLast");
        click(s.get(), "cmdNext");
        QCOMPARE(s->currentRow(), 1);
    }

    void everyControlHasAnAccessibleName_data() { addScreenRows(); }
    void everyControlHasAnAccessibleName()
    {
        QFETCH(int, caseIndex);
        const ScreenCase& c = screenCases()[caseIndex];
        // Rows are added first so that the controls are enabled and filled when their names are
        // checked.
        insertRows(c, { "Emergency room", "Bank", "Zoo" });
        auto s = open(c.word);
        for (QWidget* w : s->findChildren<QWidget*>()) {
            // Only interactive widgets count; labels and containers are not required to have a
            // name.
            const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)
                || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QTableView*>(w);
            if (control)
                QVERIFY2(
                    !w->accessibleName().isEmpty(),
                    qPrintable(w->objectName() + " (" + w->metaObject()->className() + ") has no accessible name"));
        }
        // With OSTREL_TEST_SNAPSHOTS naming a folder, the window is saved there to be looked at.
        const QString folder = qEnvironmentVariable("OSTREL_TEST_SNAPSHOTS");
        if (!folder.isEmpty())
            QVERIFY(s->grab().save(QDir(folder).filePath(QStringLiteral("screen-%1.png").arg(c.word))));
    }

    // --- the differences -------------------------------------------------------------------------------

    void emergencyRowsAreRed_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("red");
        // Each of the three screens gets the same five texts. They pin the rule as a
        // case-sensitive match on "Emerg" anywhere in the text: "Call Emerg desk" is red, while
        // "EMERGENCY" and "emergency" are not.
        for (const QString word : { "Bankcards", "QuickReference", "Emergency" }) {
            QTest::newRow(qPrintable(word + " Emergency")) << word << "Emergency" << true;
            QTest::newRow(qPrintable(word + " inside")) << word << "Call Emerg desk" << true;
            QTest::newRow(qPrintable(word + " capitals")) << word << "EMERGENCY" << false;
            QTest::newRow(qPrintable(word + " lower case")) << word << "emergency" << false;
            QTest::newRow(qPrintable(word + " other")) << word << "Bank" << false;
        }
    }
    void emergencyRowsAreRed()
    {
        QFETCH(QString, word);
        QFETCH(QString, text);
        QFETCH(bool, red);
        // The word always comes from the data rows above, and all three words are in screenCases,
        // so the search always finds a case.
        const ScreenCase* c = nullptr;
        for (const ScreenCase& sc : screenCases())
            if (sc.word == word)
                c = &sc;
        // The text goes into the order field, which is COMPANYNAME on Bankcards and SERVICE on the
        // other two.
        exec(QStringLiteral("INSERT INTO [%1] ([%2]) VALUES (?)").arg(c->table, c->orderField), { text });
        auto s = open(word);
        // Model column 2 of the single row is the cell whose colour is read.
        const QModelIndex cell = s->model()->index(0, 2);
        QCOMPARE(isRed(cell.data(Qt::ForegroundRole).value<QColor>()), red);
        // The text reads on the cell.
        QVERIFY(Colours::contrastRatio(cell.data(Qt::ForegroundRole).value<QColor>(),
                                       cell.data(Qt::BackgroundRole).value<QColor>())
                >= 4.5);
    }

    void seedingAddsThePresetsOnce()
    {
        auto s = open("QuickReference");
        click(s.get(), "cmdImport");
        // Importing into an empty SERVICES table adds all 29 presets.
        QCOMPARE(count("SERVICES"), 29);
        QCOMPARE(s->model()->recordCount(), 29);
        QCOMPARE(child<QComboBox>(s.get(), "cboService")->currentText(), QString("Web Hosting"));
        // After the reload the screen stands on the last row, 28, whose service is Web Hosting.
        QCOMPARE(s->currentRow(), 28);
        // Sorted after the reload, each with only SERVICE set.
        QStringList sorted = presetServices();
        // The expected order is a case-insensitive sort of the preset names, matching what the
        // model shows in column 1.
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        for (int r = 0; r < 29; ++r)
            QCOMPARE(s->model()->value(r, 1).toString(), sorted[r]);
        QCOMPARE(column("SELECT count(*) FROM [SERVICES] WHERE [NAME] IS NOT NULL OR [PHONE] IS NOT NULL"),
                 QVariantList { 0 });
        // The Emergency rows are red on this screen too.
        QVERIFY(isRed(s->model()->index(sorted.indexOf("Emergency"), 1).data(Qt::ForegroundRole).value<QColor>()));

        // A second import finds every preset already present and adds none, without a question.
        click(s.get(), "cmdImport");
        QCOMPARE(count("SERVICES"), 29);
        QVERIFY(m_prompt->questions().isEmpty());
    }

    void seedingSkipsAPresetInAnyCase_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::newRow("as listed") << "Bank";
        QTest::newRow("capitals") << "BANK";
        QTest::newRow("mixed") << "bAnK";
    }
    void seedingSkipsAPresetInAnyCase()
    {
        QFETCH(QString, existing);
        // One preset is already present in some letter case, and Plumber is one that is not a
        // preset.
        exec("INSERT INTO [SERVICES] ([SERVICE], [NAME]) VALUES (?, ?)", { existing, "My bank" });
        exec("INSERT INTO [SERVICES] ([SERVICE]) VALUES (?)", { "Plumber" });
        const SeedResult r = seedServices(Ostrel::DataPath);
        QVERIFY(r.ok);
        // The arithmetic of the check: 2 rows before, plus 28 of the 29 presets because Bank is
        // skipped, gives 30. The existing Bank row keeps its NAME rather than being replaced.
        QCOMPARE(r.added, 28);
        QCOMPARE(count("SERVICES"), 30);
        QCOMPARE(column("SELECT [NAME] FROM [SERVICES] WHERE UCASE$([SERVICE]) = 'BANK'"), QVariantList { "My bank" });
    }

    void seedingFromEmergencyLeavesItsListAlone()
    {
        exec("INSERT INTO [EMERGENCY] ([SERVICE], [NAME]) VALUES (?, ?)", { "Doctor", "Dr Hale" });
        auto s = open("Emergency");
        click(s.get(), "cmdImport");
        // Import from the Emergency screen fills SERVICES, while its own table and model stay at
        // the one record.
        QCOMPARE(count("SERVICES"), 29);
        QCOMPARE(count("EMERGENCY"), 1);
        QCOMPARE(s->model()->recordCount(), 1);
        QCOMPARE(child<QLineEdit>(s.get(), "txtName")->text(), QString("Dr Hale"));
    }

    void seedingWhenTheDatabaseIsGoneTellsAndChangesNothing()
    {
        auto s = open("QuickReference");
        QVERIFY(s);
        const QString kept = Ostrel::DataPath;
        // The path points at a file that does not exist for the length of the import only.
        Ostrel::DataPath = m_home->file("GONE.MDB");
        click(s.get(), "cmdImport");
        // The real path is restored before any check runs, so a failed check cannot leave count()
        // reading the wrong file.
        Ostrel::DataPath = kept;
        QCOMPARE(m_prompt->questions().size(), 1);
        QVERIFY(m_prompt->questions().first().text.contains("could not be added"));
        // The import reports that the services could not be added, and the real table gets no
        // rows.
        QCOMPARE(count("SERVICES"), 0);
    }

    void serviceListIsFilledAtLoadOnly()
    {
        for (const QString v : { "Doctor", "bank", "Doctor", "doctor", "Attorney" })
            exec("INSERT INTO [SERVICES] ([SERVICE]) VALUES (?)", { v });
        exec("INSERT INTO [SERVICES] ([NAME]) VALUES ('nameless')");
        auto s = open("QuickReference");
        auto* combo = child<QComboBox>(s.get(), "cboService");
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        // The combo starts with an empty item. Each service then appears once, whatever its case,
        // with the first spelling kept, in case-insensitive order. The row without a SERVICE adds
        // nothing.
        QCOMPARE(items, QStringList({ "", "Attorney", "bank", "Doctor" }));
        click(s.get(), "cmdImport");
        QCOMPARE(combo->count(), 4); // not refreshed until the screen opens again
        // Resetting the pointer destroys the screen, so the next open loads the list afresh, now
        // including the presets.
        s.reset();
        auto again = open("QuickReference");
        QVERIFY(child<QComboBox>(again.get(), "cboService")->count() > 4);
    }

    void typingIntoTheServiceOfAnEmptyListStartsARecord()
    {
        auto s = open("QuickReference");
        QVERIFY(child<QWidget>(s.get(), "cboService")->isEnabled());
        // Typing into the combo's own line edit on an empty table starts a record, which enables
        // the other fields.
        QTest::keyClicks(child<QComboBox>(s.get(), "cboService")->lineEdit(), "Plumber");
        QCOMPARE(s->model()->recordCount(), 1);
        QVERIFY(child<QWidget>(s.get(), "txtName")->isEnabled());
        QVERIFY(s->close());
        // Closing saves the started record with its service.
        QCOMPARE(column("SELECT [SERVICE] FROM [SERVICES]"), QVariantList { "Plumber" });
    }

    void closingQuickReferenceClearsItsSelection()
    {
        Ostrel::CurrentSelection = QStringLiteral("QuickReference");
        auto s = open("QuickReference");
        QVERIFY(s->close());
        // Closing QuickReference clears the global selection, while closing Bankcards leaves it as
        // set.
        QCOMPARE(Ostrel::CurrentSelection, QString());
        Ostrel::CurrentSelection = QStringLiteral("Bankcards");
        auto b = open("Bankcards");
        QVERIFY(b->close());
        QCOMPARE(Ostrel::CurrentSelection, QString("Bankcards"));
    }

    void warrantyHeadersAndHiddenKeys()
    {
        auto s = open("Warranty");
        QTableView* grid = s->grid();
        // The first and last model columns are hidden in the grid.
        QVERIFY(grid->isColumnHidden(0));
        QVERIFY(grid->isColumnHidden(s->model()->columnCount() - 1));
        // Warranty gives its columns captions, while Bankcards shows the raw field name.
        QCOMPARE(s->model()->headerData(1, Qt::Horizontal).toString(), QString("Name/Make"));
        QCOMPARE(s->model()->headerData(4, Qt::Horizontal).toString(), QString("Warranty Expiry Date"));
        auto b = open("Bankcards");
        QCOMPARE(b->model()->headerData(1, Qt::Horizontal).toString(), QString("COMPANYNAME"));
    }

    void nameFieldIsHighlightedWhileFocused()
    {
        exec("INSERT INTO [OTHER] ([NAME]) VALUES ('x')");
        auto s = open("Other");
        // Focus only takes effect in an active window, and processEvents delivers the focus events
        // before the colour is read.
        s->activateWindow();
        auto* name = child<QLineEdit>(s.get(), "txtName");
        name->setFocus();
        QApplication::processEvents();
        // The focused name field is yellow; once focus moves on, it is white again.
        QCOMPARE(name->palette().color(QPalette::Base), QColor(255, 255, 0));
        child<QWidget>(s.get(), "txtPhone")->setFocus();
        QApplication::processEvents();
        QCOMPARE(name->palette().color(QPalette::Base), QColor(255, 255, 255));
    }

    void gridCellEditsWriteThroughAndShowInTheFields()
    {
        exec("INSERT INTO [WARRANTY] ([NAME], [DATEPURCHASED]) VALUES ('Fridge', '01/02/2025')");
        auto s = open("Warranty");
        QTableView* grid = s->grid();
        const QModelIndex model = s->model()->index(0, s->model()->fieldIndex("MODEL"));
        grid->setCurrentIndex(model);
        // edit opens the grid's own cell editor, found as the only line edit on the viewport.
        grid->edit(model);
        auto* editor = grid->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        // The cell editor keeps to a 100-character limit.
        QCOMPARE(editor->maxLength(), 100);
        editor->selectAll();
        QTest::keyClicks(editor, "XR-7");
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents(); // the view commits a cell on Return through a queued call
        QCOMPARE(column("SELECT [MODEL] FROM [WARRANTY]"), QVariantList { "XR-7" });
        // The saved cell also shows in the matching field above the grid.
        QCOMPARE(child<QLineEdit>(s.get(), "txtModel")->text(), QString("XR-7"));

        // A date cell refuses a text that is not a date, and the record keeps its date.
        const QModelIndex bought = s->model()->index(0, s->model()->fieldIndex("DATEPURCHASED"));
        grid->setCurrentIndex(bought);
        grid->edit(bought);
        // The date column uses an editor named txtDate, which is how it is told apart from a plain
        // text cell.
        auto* dateEditor = grid->viewport()->findChild<QLineEdit*>(QStringLiteral("txtDate"));
        QVERIFY(dateEditor);
        QCOMPARE(dateEditor->objectName(), QString("txtDate"));
        dateEditor->selectAll();
        QTest::keyClicks(dateEditor, "soon");
        QTest::keyClick(dateEditor, Qt::Key_Return);
        QApplication::processEvents();
        // The refusal asks one question, and the stored date stays 01/02/2025.
        QCOMPARE(m_prompt->questions().size(), 1);
        QCOMPARE(column("SELECT [DATEPURCHASED] FROM [WARRANTY]"), QVariantList { "01/02/2025" });
    }

    void theEmptyLastLineOfTheGridAddsARecord()
    {
        exec("INSERT INTO [OTHER] ([NAME]) VALUES ('Zed')");
        auto s = open("Other");
        QTableView* grid = s->grid();
        // Row 1 is not a record but the blank line, marked "*" in its row header.
        QCOMPARE(s->model()->rowCount(), 2); // the record and the empty last line
        QCOMPARE(s->model()->headerData(1, Qt::Vertical).toString(), QString("*"));
        const QModelIndex line = s->model()->index(1, s->model()->fieldIndex("PHONE"));
        grid->setCurrentIndex(line);
        // Standing on the blank line gives current row -1 and blank fields.
        QCOMPARE(s->currentRow(), -1);
        QCOMPARE(child<QLineEdit>(s.get(), "txtName")->text(), QString());

        // Leaving the line without a value adds nothing.
        grid->edit(line);
        QTest::keyClick(grid->viewport()->findChild<QLineEdit*>(), Qt::Key_Return);
        QApplication::processEvents();
        // The closed editor is only deleted later; deleting it now means the next findChild finds
        // the new editor, not the old one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed editor goes
        QCOMPARE(count("OTHER"), 1);

        grid->edit(line);
        auto* editor = grid->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        QTest::keyClicks(editor, "555 0100");
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        // A value on the blank line adds a record: the table holds 2 rows, the record is current
        // at row 1, and a new blank line follows at row 2.
        QCOMPARE(count("OTHER"), 2);
        QCOMPARE(s->model()->recordCount(), 2);
        QCOMPARE(s->currentRow(), 1);
        QCOMPARE(child<QLineEdit>(s.get(), "txtPhone")->text(), QString("555 0100"));
        QCOMPARE(column("SELECT [PHONE] FROM [OTHER] WHERE [NAME] IS NULL"), QVariantList { "555 0100" });

        // Tab after a value typed on the new line goes on to the next cell of the record just added.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QModelIndex name = s->model()->index(2, s->model()->fieldIndex("NAME"));
        // Row 2 is the blank line that appeared after the record just added.
        QVERIFY(s->model()->isBlankLine(2));
        grid->setCurrentIndex(name);
        grid->edit(name);
        editor = grid->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        QTest::keyClicks(editor, "Ann");
        QTest::keyClick(editor, Qt::Key_Tab);
        // Tab leaves the grid on row 2, now a record, moved one or more columns to the right, and
        // Ann is saved in the newest row.
        QCOMPARE(grid->currentIndex().row(), 2);
        QVERIFY(grid->currentIndex().column() > name.column());
        QCOMPARE(s->currentRow(), 2);
        QCOMPARE(column("SELECT [NAME] FROM [OTHER] ORDER BY [ID] DESC LIMIT 1"), QVariantList { "Ann" });
    }

    void typingIntoTheFieldsOnTheEmptyLastLineAddsARecord()
    {
        exec("INSERT INTO [RESTAURANT] ([NAME]) VALUES ('Zed')");
        auto s = open("Restaurants");
        // Row 1 is the blank line after the single record Zed.
        s->grid()->setCurrentIndex(s->model()->index(1, 1));
        QCOMPARE(s->currentRow(), -1);
        QTest::keyClicks(child<QLineEdit>(s.get(), "txtName"), "Luigi");
        // Typing into a field while on the blank line creates the record at row 1.
        QCOMPARE(s->currentRow(), 1);
        // Moving away saves the typed name, so the table lists Zed then Luigi by ID.
        click(s.get(), "cmdFirst");
        QCOMPARE(column("SELECT [NAME] FROM [RESTAURANT] ORDER BY [ID]"), QVariantList({ "Zed", "Luigi" }));
    }

    void theDeleteKeyInTheGridAsksFirst()
    {
        exec("INSERT INTO [OTHER] ([NAME]) VALUES ('A')");
        auto s = open("Other");
        m_prompt->setNextAnswers({ PromptAnswer::No });
        // The Delete key in the grid asks the same question as the button; with No the row stays.
        QTest::keyClick(s->grid(), Qt::Key_Delete);
        QCOMPARE(m_prompt->questions().size(), 1);
        QCOMPARE(count("OTHER"), 1);
    }

    // The real message box: No is its default button, so Enter on the delete question keeps the record.
    void enterOnTheDeleteQuestionKeepsTheRecord()
    {
        exec("INSERT INTO [OTHER] ([NAME]) VALUES ('A')");
        auto s = open("Other");
        // The scripted prompt is dropped and the real message box installed, so the default button
        // is the box's own.
        m_prompt.reset();
        installMessageBoxPrompt();
        const QByteArray unattended = qgetenv("OSTREL_UNATTENDED");
        // The variable is cleared for this test and put back afterwards only if it was set before.
        qunsetenv("OSTREL_UNATTENDED");
        QString defaultButton;
        QTimer poll;
        // The click blocks inside the message box's own event loop, so a timer polling every 10 ms
        // finds the box and answers it from within that loop.
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            poll.stop();
            // Ampersands are removed from the button text so the mnemonic marker does not spoil
            // the comparison. "none" records a box with no default button.
            defaultButton = box->defaultButton() ? box->defaultButton()->text().remove(QLatin1Char('&')) : "none";
            QTest::keyClick(box, Qt::Key_Return);
        });
        poll.start(10);
        click(s.get(), "cmdDelete");
        // The real prompt is uninstalled before the checks, so a failed check does not leave it in
        // place for later tests.
        Prompt::setDefault(nullptr);
        if (!unattended.isNull())
            qputenv("OSTREL_UNATTENDED", unattended);
        QCOMPARE(defaultButton, QString("No"));
        QCOMPARE(count("OTHER"), 1);
    }

    // A field the empty table disables is drawn greyed, not in the pale yellow of a field that takes typing.
    void disabledFieldsLookDisabled()
    {
        auto s = open("Bankcards");
        // The window must be exposed before the field can be grabbed as it is drawn.
        QVERIFY(QTest::qWaitForWindowExposed(s.get()));
        auto* contact = child<QLineEdit>(s.get(), "txtContact");
        auto inside = [contact] {
            const QImage picture = contact->grab().toImage();
            // The pixel is taken 8 pixels in from the right edge at mid-height, inside the frame
            // and clear of the text, which starts at the left.
            return picture.pixelColor(picture.width() - 8, picture.height() / 2);
        };
        QVERIFY(!contact->isEnabled());
        QCOMPARE(inside(), disabledFieldBackground());
        click(s.get(), "cmdNew");
        QVERIFY(contact->isEnabled());
        QCOMPARE(inside(), colourFromLong(0x00C0FFFF));
    }

    void theInfoPictureOpensTheInfoNotesWhereTheScreenSaysSo()
    {
        int opened = 0;
        // The handler only counts calls. Bankcards opens the notes and Emergency does not, so the
        // count stays at 1.
        setShowInfoWindowHandler([&opened] { ++opened; });
        auto b = open("Bankcards");
        QTest::mouseClick(child<QWidget>(b.get(), "Image2"), Qt::LeftButton);
        QCOMPARE(opened, 1);
        auto e = open("Emergency");
        QTest::mouseClick(child<QWidget>(e.get(), "Image2"), Qt::LeftButton);
        QCOMPARE(opened, 1);
        // The handler is removed so later tests do not call a lambda that holds a reference to
        // this local count.
        setShowInfoWindowHandler(nullptr);
    }

    // --- faults that must not lose data ------------------------------------------------------------------

    void aLongPasteIsRefusedWithAMessage()
    {
        exec("INSERT INTO [BANKCARDS] ([CARDNUMBER]) VALUES ('1234')");
        auto s = open("Bankcards");
        auto* card = child<QLineEdit>(s.get(), "txtCardNum");
        QCOMPARE(card->maxLength(), 20);
        card->setFocus();
        // The cursor is put at the end, so text that fits is appended after 1234.
        card->end(false);
        QApplication::clipboard()->setText(QString(25, QLatin1Char('9')));
        QTest::keySequence(card, QKeySequence::Paste);
        // A 25-character paste into a 20-character field is refused whole, without being cut, and
        // the message names the limit.
        QCOMPARE(card->text(), QString("1234"));
        QCOMPARE(m_prompt->questions().size(), 1);
        QVERIFY(m_prompt->questions().first().text.contains("at most 20"));
        // What fits goes in.
        QApplication::clipboard()->setText(QStringLiteral("5678"));
        QTest::keySequence(card, QKeySequence::Paste);
        // 1234 plus 5678 is 8 characters, within the limit.
        QCOMPARE(card->text(), QString("12345678"));
        // Typing stops at the field's size.
        QTest::keyClicks(card, QString(20, QLatin1Char('0')));
        // From 8 characters, only 12 of the 20 zeros fit, so the text stops at 20.
        QCOMPARE(card->text().size(), 20);
    }

    void aLongPasteIntoSeveralLinesIsRefused()
    {
        exec("INSERT INTO [RESTAURANT] ([NAME], [ADDRESS]) VALUES ('Luigi', '1 High St')");
        auto s = open("Restaurants");
        auto* address = child<QPlainTextEdit>(s.get(), "txtAddress");
        address->setFocus();
        address->moveCursor(QTextCursor::End);
        QApplication::clipboard()->setText(QString(150, QLatin1Char('x')));
        QTest::keySequence(address, QKeySequence::Paste);
        // The address refuses a 150-character paste onto its existing 9 characters, which would
        // exceed 150.
        QCOMPARE(address->toPlainText(), QString("1 High St"));
        QCOMPARE(m_prompt->questions().size(), 1);
        address->selectAll();
        QTest::keyClicks(address, QString(160, QLatin1Char('y')));
        // Typing 160 characters over a full selection keeps the first 150, and all 150 are saved.
        QCOMPARE(address->toPlainText(), QString(150, QLatin1Char('y')));
        click(s.get(), "cmdUpdate");
        QCOMPARE(column("SELECT length([ADDRESS]) FROM [RESTAURANT]"), QVariantList { 150 });
    }

    void fieldsStopAtTheTableSize()
    {
        // The policy number holds 30 characters in the table, fewer than the screen's 50.
        exec("INSERT INTO [INSURANCE] ([INSURANCETYPE]) VALUES ('Home')");
        auto s = open("Insurance");
        QCOMPARE(child<QLineEdit>(s.get(), "txtPolicyNumber")->maxLength(), 30);
        // Typed keys stop at 30 without a message, since only a paste is refused aloud.
        QTest::keyClicks(child<QLineEdit>(s.get(), "txtPolicyNumber"), QString(40, QLatin1Char('7')));
        click(s.get(), "cmdUpdate");
        QVERIFY(m_prompt->questions().isEmpty());
        QCOMPARE(column("SELECT [POLICYNUMBER] FROM [INSURANCE]"), QVariantList { QString(30, QLatin1Char('7')) });
    }

    void aStoredTextLongerThanTheFieldIsNotCut()
    {
        // An older file may hold a longer text than the field now allows; showing it must not shorten it.
        DbConnection conn(Ostrel::DataPath);
        QSqlQuery(conn.db()).exec("PRAGMA ignore_check_constraints = ON");
        QSqlQuery q(conn.db());
        q.prepare("INSERT INTO [BANKCARDS] ([CARDNUMBER]) VALUES (?)");
        q.addBindValue(QString(26, QLatin1Char('4')));
        QVERIFY(q.exec());
        conn.close();
        auto s = open("Bankcards");
        // The field shows all 26 characters, even though it allows fewer when typed.
        QCOMPARE(child<QLineEdit>(s.get(), "txtCardNum")->text().size(), 26);
        typeInto(child<QLineEdit>(s.get(), "txtCompanyName"), "Visa");
        // Saving after an edit to another field writes the card number back at full length.
        click(s.get(), "cmdUpdate");
        QCOMPARE(column("SELECT length([CARDNUMBER]) FROM [BANKCARDS]"), QVariantList { 26 });
    }

    // A date typed with the keyboard goes through the field's mask; one set from outside (as a screen reader
    // sets it) is read the same way. A text that is still no date is refused by name, and the record's
    // other edits are saved all the same.
    void dates_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("keyboard");
        QTest::addColumn<QString>("shownWhileTyping");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("refused");
        QTest::newRow("edit pattern") << "05/03/2026" << true << "05/03/2026" << "05/03/2026" << false;
        // "31022026" shows as 31/02/2026, but that day does not exist. It is refused, the date
        // stays 01/02/2025, and the card number typed alongside is still saved.
        QTest::newRow("single digits") << "5/3/2026" << true << "5/3/2026" << "05/03/2026" << false;
        QTest::newRow("digits only") << "31122029" << true << "31/12/2029" << "31/12/2029" << false;
        QTest::newRow("digits past the end") << "311220291" << true << "31/12/2029" << "31/12/2029" << false;
        QTest::newRow("other separators") << "31.12-2029" << true << "31/12/2029" << "31/12/2029" << false;
        QTest::newRow("digits only, set") << "31122029" << false << "31122029" << "31/12/2029" << false;
        QTest::newRow("ISO, set") << "2026-03-05" << false << "2026-03-05" << "05/03/2026" << false;
        QTest::newRow("cleared") << "" << true << "" << "" << false;
        QTest::newRow("no such day") << "31022026" << true << "31/02/2026" << "01/02/2025" << true;
        QTest::newRow("too few digits") << "3112" << true << "31/12" << "01/02/2025" << true;
        QTest::newRow("words") << "next Tuesday" << true << "next Tuesday" << "01/02/2025" << true;
        QTest::newRow("words, set") << "next Tuesday" << false << "next Tuesday" << "01/02/2025" << true;
    }
    void dates()
    {
        QFETCH(QString, typed);
        QFETCH(bool, keyboard);
        QFETCH(QString, stored);
        QFETCH(bool, refused);
        // Two rows, Visa and Zeta, are inserted so that cmdNext has a record to move to. Visa
        // sorts first and holds the date under test.
        exec("INSERT INTO [BANKCARDS] ([COMPANYNAME], [EXPIRYDATE]) VALUES ('Visa', '01/02/2025')");
        exec("INSERT INTO [BANKCARDS] ([COMPANYNAME]) VALUES ('Zeta')");
        auto s = open("Bankcards");
        auto* date = child<QLineEdit>(s.get(), "txtExpiryDate");
        QCOMPARE(date->text(), QString("01/02/2025"));
        // A second field is edited alongside the date, so the save can be checked even when the
        // date is refused.
        typeInto(child<QLineEdit>(s.get(), "txtCardNum"), "4000");
        if (keyboard) {
            date->setFocus();
            date->selectAll();
            // Deleting the selection first makes the keys go into an empty field, so the mask
            // starts from nothing.
            QTest::keyClick(date, Qt::Key_Delete);
            QTest::keyClicks(date, typed);
        } else {
            // setText skips the keyboard and mask, so the value is read only when it is saved.
            date->setText(typed);
        }
        QTEST(date->text(), "shownWhileTyping");
        // The move to the next record is what saves, and what reads the date.
        click(s.get(), "cmdNext");
        QCOMPARE(column("SELECT [EXPIRYDATE] FROM [BANKCARDS] WHERE [COMPANYNAME] = 'Visa'").value(0).toString(),
                 stored);
        QCOMPARE(column("SELECT [CARDNUMBER] FROM [BANKCARDS] WHERE [COMPANYNAME] = 'Visa'"), QVariantList { "4000" });
        QCOMPARE(m_prompt->questions().size(), refused ? 1 : 0);
        if (refused) {
            const QString text = m_prompt->questions().first().text;
            QVERIFY2(text.contains("is not a date") && text.contains("Date"), qPrintable(text));
        }
        // Even a refused date does not hold the screen back: it still moves to row 1.
        QCOMPARE(s->currentRow(), 1);
        click(s.get(), "cmdFirst");
        // Coming back to the first record shows the stored form, such as 05/03/2026 for the ISO
        // input.
        QCOMPARE(date->text(), stored);
    }

    // New, a company, a date typed as digits, Update: the whole record is saved.
    void aNewRecordWithATypedDateIsSavedWhole()
    {
        auto s = open("Bankcards");
        click(s.get(), "cmdNew");
        QTest::keyClicks(child<QLineEdit>(s.get(), "txtCompanyName"), "Acme Bank");
        auto* date = child<QLineEdit>(s.get(), "txtExpiryDate");
        date->setFocus();
        QTest::keyClicks(date, "31122029");
        click(s.get(), "cmdUpdate");
        QVERIFY(m_prompt->questions().isEmpty());
        // The column helper reads only the first selected column, so this checks the company and
        // the next line checks the date.
        QCOMPARE(column("SELECT [COMPANYNAME], [EXPIRYDATE] FROM [BANKCARDS]"), QVariantList { "Acme Bank" });
        QCOMPARE(column("SELECT [EXPIRYDATE] FROM [BANKCARDS]"), QVariantList { "31/12/2029" });
    }

    void aFailedSaveKeepsTheRecordAndItsText()
    {
        exec("INSERT INTO [OTHER] ([NAME]) VALUES ('A')");
        exec("INSERT INTO [OTHER] ([NAME]) VALUES ('B')");
        auto s = open("Other");
        typeInto(child<QLineEdit>(s.get(), "txtName"), "Changed");
        // Another program takes the record away.
        exec("DELETE FROM [OTHER] WHERE [NAME] = 'A'");
        click(s.get(), "cmdNext");
        QCOMPARE(m_prompt->questions().size(), 1);
        QCOMPARE(m_prompt->questions().first().icon, PromptIcon::Critical);
        // The failed save keeps the screen on row 0 with the typed text still in the field.
        QCOMPARE(s->currentRow(), 0);
        QCOMPARE(child<QLineEdit>(s.get(), "txtName")->text(), QString("Changed"));
        // Closing asks before it lets the text go.
        m_prompt->setNextAnswers({ PromptAnswer::No });
        // Answering No to the close question refuses the close; Yes lets the text go.
        QVERIFY(!s->close());
        m_prompt->setNextAnswers({ PromptAnswer::Yes });
        QVERIFY(s->close());
    }

    void aMissingOrUnreadableDatabaseIsTold_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not a database") << QByteArray(4096, 'x');
    }
    void aMissingOrUnreadableDatabaseIsTold()
    {
        QFETCH(QByteArray, content);
        // The path points at a file in the test home instead of the created records database.
        Ostrel::DataPath = m_home->file("OTHER.MDB");
        // Empty content means no file is written at all.
        if (!content.isEmpty()) {
            QFile f(Ostrel::DataPath);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        QVERIFY(createRecordScreen("Bankcards") == nullptr);
        QCOMPARE(m_prompt->questions().size(), 1);
        QCOMPARE(m_prompt->questions().first().icon, PromptIcon::Critical);
        QVERIFY(m_prompt->questions().first().text.contains("Bankcards screen cannot be opened"));
        // The file's size is unchanged, 0 for the missing one and 4096 for the other. Opening
        // neither creates nor rewrites the file.
        QCOMPARE(QFile(Ostrel::DataPath).size(), qint64(content.size()));
    }

    void aDatabaseWithoutTheTableIsTold()
    {
        exec("DROP TABLE [FAMILY]");
        // A missing table fails only its own screen; another screen in the same file still opens.
        QVERIFY(createRecordScreen("Family") == nullptr);
        QCOMPARE(m_prompt->questions().size(), 1);
        auto other = open("Other");
        QVERIFY(other);
    }

    // --- large tables -------------------------------------------------------------------------------------

    void aLargeTableIsReadAPageAtATime()
    {
        {
            DbConnection conn(Ostrel::DataPath);
            // All 3000 rows go in one transaction, so the insert is quick.
            conn.db().transaction();
            QSqlQuery q(conn.db());
            q.prepare("INSERT INTO [BANKCARDS] ([COMPANYNAME], [CARDNUMBER]) VALUES (?, ?)");
            for (int i = 0; i < 3000; ++i) {
                // Names are padded to five digits so text order matches number order. For example,
                // "Company 02999" sorts last, whereas an unpadded "Company 999" would sort after
                // "Company 2999".
                q.addBindValue(QStringLiteral("Company %1").arg(i, 5, 10, QLatin1Char('0')));
                q.addBindValue(QString::number(i));
                q.exec();
            }
            conn.db().commit();
        }
        auto s = open("Bankcards");
        QApplication::processEvents();
        QCOMPARE(s->model()->recordCount(), 3000);
        // After opening, the model has loaded at most two pages even though it reports all 3000
        // records.
        QVERIFY(s->model()->loadedRowCount() <= 2 * RecordSetModel::PageSize);
        click(s.get(), "cmdLast");
        // Jumping to the last record reaches row 2999 without loading every row.
        QCOMPARE(s->currentRow(), 2999);
        QCOMPARE(child<QLineEdit>(s.get(), "txtCompanyName")->text(), QString("Company 02999"));
        QVERIFY(s->model()->loadedRowCount() < 3000);
        // An edit far down is written to the right row.
        typeInto(child<QLineEdit>(s.get(), "txtCardNum"), "42");
        // Moving back to the first record saves the edit made at row 2999, and the query shows it
        // landed on Company 02999.
        click(s.get(), "cmdFirst");
        QCOMPARE(column("SELECT [CARDNUMBER] FROM [BANKCARDS] WHERE [COMPANYNAME] = 'Company 02999'"),
                 QVariantList { "42" });
    }
};

QTEST_MAIN(TestRecordScreens)
#include "test_record_screens.moc"
