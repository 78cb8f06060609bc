// SPDX-License-Identifier: GPL-3.0-or-later
// The Auto screen on a real records database: the one record, every field of AUTO on the surface, values
// kept across closing and reopening, the scroll bars and the surface's picture.

#include "AttachmentStrip.h"
#include "AutoScreen.h"
#include "Database.h"
#include "FieldEditors.h"
#include "Globals.h"
#include "ProgramFolder.h"
#include "Prompt.h"
#include "Schema.h"
#include "TestSupport.h"
#include "Units.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {

// Drives AutoScreen against a freshly created records database and checks the results both on the
// widgets and in the AUTO table. Each test gets its own TestHome and database from init. The
// anonymous helpers open their own read-only connection on every call, so they read what the
// screen wrote once it was closed. The tests cover the single AUTO record made on first load, one
// enabled editor per column, values typed and then read back after reopening, the scroll bars and
// wheel over the surface, tab focus staying in view, and the auto.jpg picture made on load.
int autoRows()
{
    DbConnection conn(Ostrel::DataPath, DbConnection::ReadOnly);
    QSqlQuery q(conn.db());
    q.exec("SELECT COUNT(*) FROM AUTO");
    // -1 stands for a failed query, so it can never be mistaken for an empty table (0) or the
    // single record (1).
    return q.next() ? q.value(0).toInt() : -1;
}

// Reads the first AUTO row, which is the only one once the screen has loaded. It returns the
// marker text when the table is empty, so a failed comparison shows a readable value.
QString autoValue(const QString& field)
{
    DbConnection conn(Ostrel::DataPath, DbConnection::ReadOnly);
    QSqlQuery q(conn.db());
    q.exec("SELECT * FROM AUTO");
    return q.next() ? q.value(field).toString() : QStringLiteral("<no row>");
}

// The editor whose accessible name (group heading and label) is `name`.
QLineEdit* fieldNamed(AutoScreen& screen, const QString& name)
{
    // Every match is collected, not just the first, so a duplicated accessible name gives null and
    // fails the test instead of silently picking one editor.
    QList<QLineEdit*> found;
    for (QLineEdit* e : screen.findChildren<QLineEdit*>())
        if (e->accessibleName() == name)
            found << e;
    return found.size() == 1 ? found.first() : nullptr;
}

} // namespace

// Each slot runs between init and cleanup, so every test starts on a new home and an empty AUTO
// table.
class TestAuto : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void oneRecordCreatedOnce();
    void everyFieldHasOneEditor();
    void valuesKeptAcrossReopen_data();
    void valuesKeptAcrossReopen();
    void scrollBarsFollowTheWindow();
    void tabKeepsTheFocusedFieldInView();
    void wheelScrollsTheForm();
    void pictureMadeWhenMissing();

private:
    std::unique_ptr<TestHome> m_home;
};

void TestAuto::init()
{
    // A new TestHome is made before the database, because Ostrel::DataPath is used right after to
    // create the records file.
    m_home = std::make_unique<TestHome>();
    QVERIFY(createRecordsDatabase(Ostrel::DataPath));
}

void TestAuto::cleanup()
{
    // Resetting here drops the home at the end of each test, so no state carries over into the
    // next slot.
    m_home.reset();
}

void TestAuto::oneRecordCreatedOnce()
{
    // AUTO starts empty; loading the screen is what makes the record.
    QCOMPARE(autoRows(), 0);
    {
        AutoScreen screen;
        QVERIFY(screen.load());
        QVERIFY(screen.recordId() > 0);
        // The screen is closed inside its own scope so it is gone before the count is read from a
        // separate connection.
        screen.close();
    }
    QCOMPARE(autoRows(), 1);
    AutoScreen again;
    QVERIFY(again.load());
    again.close();
    // A second load finds the existing row and reuses it, so the count stays at 1 rather than
    // growing to 2.
    QCOMPARE(autoRows(), 1);
}

void TestAuto::everyFieldHasOneEditor()
{
    AutoScreen screen;
    QVERIFY(screen.load());
    DbConnection conn(Ostrel::DataPath, DbConnection::ReadOnly);
    QSqlQuery q(conn.db());
    QVERIFY(q.exec("SELECT * FROM AUTO"));
    const QSqlRecord rec = q.record();
    // 129 columns, minus ID and IDNUM which have no editor, leaves 127 editors; that is the count
    // checked against autoFieldPlaces below.
    QCOMPARE(rec.count(), 129);
    int dates = 0;
    for (int i = 0; i < rec.count(); ++i) {
        const QString field = rec.fieldName(i);
        if (field == "ID" || field == "IDNUM") {
            // The key columns must have no editor, so they can't be edited from the surface.
            QVERIFY(!screen.editor(field));
            continue;
        }
        QWidget* e = screen.editor(field);
        QVERIFY2(e, qPrintable(field));
        QVERIFY2(e->isEnabled(), qPrintable(field));
        if (qobject_cast<DateField*>(e))
            ++dates;
    }
    // The 40 date editors are named txtDate(0) to txtDate(39); the two lookups below check both
    // ends of that range.
    QCOMPARE(dates, 40);
    QCOMPARE(autoFieldPlaces().size(), 127);
    QVERIFY(screen.findChild<QWidget*>("txtDate(0)"));
    QVERIFY(screen.findChild<QWidget*>("txtDate(39)"));
    // Positions on the surface: Oil #5 starts at 8100 twips in the right column, its Serviced By 570 below.
    QWidget* oil5 = screen.editor("OIL5_SERVICEDBY");
    // Both positions go through the same twip conversions the screen uses, so the check holds at
    // any screen resolution.
    QCOMPARE(oil5->x(), twipsToPixelsX(7100));
    QCOMPARE(oil5->y(), twipsToPixelsY(8100 + 570));
    QCOMPARE(screen.editor("TYRES1_BRAND")->x(), twipsToPixelsX(2400));
    QCOMPARE(screen.editor("TYRES1_BRAND")->y(), twipsToPixelsY(12630));
}

void TestAuto::valuesKeptAcrossReopen_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // Each row holds the accessible name used to find the editor, its AUTO column, the keys typed
    // and the text expected both in the table and in the editor after reopening.
    QTest::newRow("Oil #5 serviced by") << "Oil #5 Serviced By"
                                        << "OIL5_SERVICEDBY"
                                        << "Kwik Lube"
                                        << "Kwik Lube";
    QTest::newRow("membership name") << "Name"
                                     << "NAME"
                                     << "Motor Club"
                                     << "Motor Club";
    QTest::newRow("tyres #3 brand") << "Tyres #3 Brand"
                                    << "TYRES3_BRAND"
                                    << "Grippa"
                                    << "Grippa";
    QTest::newRow("automobile #5 year") << "Automobile #5 Year"
                                        << "AUTO5_YEAR"
                                        << "1999"
                                        << "1999";
    // Under dd/mm/yyyy the typed 3/4/2021 is padded, so 03/04/2021 is what reaches AUTO.
    QTest::newRow("repair #8 date") << "Repair #8 Date"
                                    << "REPAIRS8_DATE"
                                    << "3/4/2021"
                                    << "03/04/2021";
    // The apostrophes and double quotes check that quoting survives the write and the read back.
    QTest::newRow("a quote in a text") << "Repairer Dealer"
                                       << "REPAIR_DEALER"
                                       << "O'Hara's \"Best\""
                                       << "O'Hara's \"Best\"";
}

void TestAuto::valuesKeptAcrossReopen()
{
    QFETCH(QString, name);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    // The date pattern is set before the screen is built, so the date row's padding follows it.
    Ostrel::DateDisplayFormat = Ostrel::ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    {
        AutoScreen screen;
        QVERIFY(screen.load());
        screen.show();
        QLineEdit* e = fieldNamed(screen, name);
        QVERIFY2(e, qPrintable(name));
        // The editor found by its accessible name must be the one the screen gives for the column,
        // which ties the label to the right field.
        QCOMPARE(e, screen.editor(field));
        e->setFocus();
        // Nothing is saved explicitly; the close below is what has to write the typed value.
        QTest::keyClicks(e, typed);
        screen.close();
    }
    QCOMPARE(autoValue(field), stored);
    AutoScreen again;
    QVERIFY(again.load());
    QCOMPARE(static_cast<QLineEdit*>(again.editor(field))->text(), stored);
}

void TestAuto::scrollBarsFollowTheWindow()
{
    AutoScreen screen;
    QVERIFY(screen.load());
    screen.resize(700, 500);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QVERIFY(screen.VBar->isVisible());
    QVERIFY(screen.HBar->isVisible());
    // The viewport gives up exactly the vertical bar's width, e.g. 700 minus the bar.
    QCOMPARE(screen.picOuter->width(), 700 - screen.VBar->width());
    screen.VBar->setValue(screen.VBar->maximum());
    screen.HBar->setValue(40);
    // The inner surface is moved by the negative of each bar value, e.g. HBar at 40 puts its x at
    // -40.
    QCOMPARE(screen.picInner->y(), -screen.VBar->maximum());
    QCOMPARE(screen.picInner->x(), -40);
    // The bottom of the surface shows at the bottom of the viewport.
    QCOMPARE(screen.picInner->y() + screen.picInner->height(), screen.picOuter->height());
    // Screenshots are taken only when the variable is set; they reset both bars first so the first
    // picture shows the top left.
    if (qEnvironmentVariableIsSet("OSTREL_GRAB_DIR")) {
        screen.VBar->setValue(0);
        screen.HBar->setValue(0);
        screen.resize(1000, 720);
        screen.grab().save(qEnvironmentVariable("OSTREL_GRAB_DIR") + "/auto.png");
        screen.VBar->setValue(twipsToPixelsY(13500));
        screen.grab().save(qEnvironmentVariable("OSTREL_GRAB_DIR") + "/auto2.png");
    }

    // A resize scrolls back to the top.
    screen.resize(720, 520);
    QCOMPARE(screen.picInner->pos(), QPoint(0, 0));
    QCOMPARE(screen.VBar->value(), 0);

    // Wide only: no horizontal bar, and the vertical one does not bring it back when there is room.
    screen.resize(twipsToPixelsX(12000) + screen.VBar->sizeHint().width() + 5, 500);
    QVERIFY(!screen.HBar->isVisible());
    QVERIFY(screen.VBar->isVisible());
    // Large enough for the whole surface above the attachments strip: no bars.
    screen.resize(twipsToPixelsX(12000) + 10, twipsToPixelsY(28000) + 10 + 110);
    QVERIFY(!screen.HBar->isVisible());
    QVERIFY(!screen.VBar->isVisible());
    QCOMPARE(screen.picOuter->width(), screen.width());
    // The viewport ends on the pixel just above the attachments strip, with no gap or overlap.
    QCOMPARE(screen.picOuter->geometry().bottom() + 1, screen.attachments()->geometry().top());
}

void TestAuto::tabKeepsTheFocusedFieldInView()
{
    AutoScreen screen;
    QVERIFY(screen.load());
    screen.resize(700, 500);
    screen.show();
    // Key clicks need an active window, so it is made active and waited for before focus is moved.
    QApplication::setActiveWindow(&screen);
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    QVERIFY(screen.VBar->isVisible());
    screen.editor("NAME")->setFocus();
    // Tab through every field, down the left column and then the right one, and round again to the top.
    int fieldsSeen = 0;
    int lowest = 0;
    // 140 presses is more than the 127 fields, so the loop covers every field and, with the other
    // widgets, wraps round to the top.
    for (int i = 0; i < 140; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused);
        // Buttons and widgets outside the scrolled surface take focus too; only line edits on the
        // surface are checked.
        if (!screen.picInner->isAncestorOf(focused) || !qobject_cast<QLineEdit*>(focused))
            continue;
        ++fieldsSeen;
        // The field's top left is mapped into the viewport, so the check uses what is actually
        // visible after any scroll.
        const QRect shown(focused->mapTo(screen.picOuter, QPoint(0, 0)), focused->size());
        QVERIFY2(screen.picOuter->rect().contains(shown),
                 qPrintable(focused->accessibleName() + QString(" at %1,%2").arg(shown.x()).arg(shown.y())));
        // The highest bar value reached shows how far the tabbing scrolled the form.
        lowest = qMax(lowest, screen.VBar->value());
    }
    QVERIFY(fieldsSeen >= 127);
    QVERIFY(lowest > screen.VBar->maximum() * 9 / 10); // the last fields were reached, scrolled near the foot
}

void TestAuto::wheelScrollsTheForm()
{
    AutoScreen screen;
    QVERIFY(screen.load());
    screen.resize(700, 500);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    // The wheel turned over a field: the field passes it on and the form scrolls down, then back up.
    QWidget* field = screen.editor("PHONE");
    // The event is sent straight to the field at its centre, so the field itself has to pass the
    // wheel on to the form.
    auto turn = [&](int delta) {
        const QPointF at(field->width() / 2.0, field->height() / 2.0);
        QWheelEvent wheel(at, field->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(field, &wheel);
    };
    // -120 is one notch towards the user, which scrolls down; +120 below is one notch back up.
    turn(-120);
    QVERIFY(screen.VBar->value() > 0);
    QCOMPARE(screen.picInner->y(), -screen.VBar->value());
    // One notch moves the desktop's number of lines of fields, not most of a page.
    QCOMPARE(screen.VBar->value(), QApplication::wheelScrollLines() * twipsToPixelsY(300));
    QVERIFY(screen.VBar->value() < screen.VBar->pageStep() / 3);
    turn(120);
    QCOMPARE(screen.VBar->value(), 0);
    QCOMPARE(screen.picInner->y(), 0);
}

void TestAuto::pictureMadeWhenMissing()
{
    const QString path = programFile("auto.jpg");
    // The fresh test home has no picture, so the file must come from the load.
    QVERIFY(!QFileInfo::exists(path));
    AutoScreen screen;
    QVERIFY(screen.load());
    QVERIFY(QFileInfo::exists(path));
    QImage img(path);
    QCOMPARE(img.size(), QSize(800, 1866));
    // A picture the user put there is kept.
    QImage own(10, 10, QImage::Format_RGB32);
    own.fill(Qt::red);
    QVERIFY(QFile::remove(path));
    QVERIFY(own.save(path, "JPG"));
    // Laying the surface out again finds the picture already there and must leave the 10 by 10
    // file as it is.
    screen.layoutSurface();
    QCOMPARE(QImage(path).size(), QSize(10, 10));
}

QTEST_MAIN(TestAuto)
#include "test_auto.moc"
