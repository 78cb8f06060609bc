// SPDX-License-Identifier: GPL-3.0-or-later
// The navigator on the offscreen platform: its tree, the topic panel per node, opening and closing
// the whole list, the action texts opening what they name, the footer link to Setup, and the main
// window's " Prompt Menu " button.

#include "Colours.h"
#include "Globals.h"
#include "MainWindow.h"
#include "Navigator.h"
#include "SetupDialog.h"
#include "TestSupport.h"
#include "TreeHelpers.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Searches the whole tree, children included, for an exact text match and returns the first hit.
// It returns null when nothing matches, and chooseNode then receives nullptr.
QTreeWidgetItem* node(Navigator& n, const QString& text)
{
    const QList<QTreeWidgetItem*> found = n.tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// True only when a child with that object name exists and has not been hidden. A missing widget
// counts as not shown, so the panel checks need no separate null test.
bool shown(Navigator& n, const char* name)
{
    auto* w = n.findChild<QWidget*>(QString::fromLatin1(name));
    return w && !w->isHidden();
}

// Gives the text of the named child label, or an empty string when there is no such label. That
// lets the top-level rows compare it with their empty expected name.
QString text(Navigator& n, const char* name)
{
    auto* l = n.findChild<QLabel*>(QString::fromLatin1(name));
    return l ? l->text() : QString();
}

} // namespace

class TestNavigator : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test slot. Reassigning the pointer destroys the previous TestHome, so each
    // test starts in a home of its own.
    void init() { m_home = std::make_unique<TestHome>(); }

    void tree()
    {
        Navigator n;
        QCOMPARE(n.windowTitle(), QStringLiteral("What would you like to do Today?"));
        QCOMPARE(n.tree()->topLevelItemCount(), 2);
        QTreeWidgetItem* dates = n.tree()->topLevelItem(0);
        QTreeWidgetItem* utilities = n.tree()->topLevelItem(1);
        QCOMPARE(dates->text(0), QStringLiteral("Dates By Month"));
        QCOMPARE(utilities->text(0), QStringLiteral("Utilities"));
        // Red, as dark as it must be to read on the white tree.
        const QColor red = dates->foreground(0).color();
        QCOMPARE(red.hue(), 0);
        QVERIFY(red.red() >= 230 && red.green() == 0 && red.blue() == 0);
        // The ratio is measured against the tree palette's Base colour, so the check follows the
        // background the tree really uses.
        QVERIFY(Colours::contrastRatio(red, n.tree()->palette().color(QPalette::Base)) >= 4.5);
        QVERIFY(dates->font(0).bold());
        // NodeIconRole holds the icon state as a string. Top-level nodes start expanded, so both
        // begin as "open".
        QCOMPARE(dates->data(0, NodeIconRole).toString(), QStringLiteral("open"));
        QVERIFY(dates->isExpanded());
        QVERIFY(utilities->isExpanded());
        QCOMPARE(dates->childCount(), 1);
        QCOMPARE(utilities->childCount(), 2);
        QTreeWidgetItem* calculator = utilities->child(0);
        QCOMPARE(calculator->text(0), QStringLiteral("Calculator"));
        // A child's tag matches its text, while a top-level node's tag is empty (checked a few
        // lines below).
        QCOMPARE(nodeTag(calculator), QStringLiteral("Calculator"));
        QCOMPARE(calculator->foreground(0).color(), QColor(0, 0, 255));
        QVERIFY(calculator->icon(0).isNull()); // children have no icon
        QCOMPARE(nodeTag(dates), QString());

        // Collapsing shows the closed icon; expanding the open one again.
        utilities->setExpanded(false);
        // No events are processed between setExpanded and the check, so the icon role must update
        // at once on both collapse and expand.
        QCOMPARE(utilities->data(0, NodeIconRole).toString(), QStringLiteral("closed"));
        utilities->setExpanded(true);
        QCOMPARE(utilities->data(0, NodeIconRole).toString(), QStringLiteral("open"));
    }

    void topicPanel_data()
    {
        // An empty newText or viewText means that label must end up hidden. For example,
        // Calculator expects only lblView, and the two top-level rows expect the whole panel
        // hidden.
        QTest::addColumn<QString>("nodeText");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("newText");
        QTest::addColumn<QString>("viewText");
        QTest::newRow("Dates By Month") << "Dates By Month"
                                        << ""
                                        << ""
                                        << "";
        QTest::newRow("Utilities") << "Utilities"
                                   << ""
                                   << ""
                                   << "";
        QTest::newRow("Dates") << "Dates"
                               << "Dates"
                               << "Click here to create a New Dates entry"
                               << "Click here to view or edit existing Dates entries";
        QTest::newRow("Calculator") << "Calculator"
                                    << "Calculator"
                                    << ""
                                    << "Click here to display the Calculator";
        QTest::newRow("Calendar") << "Calendar"
                                  << "Calendar"
                                  << ""
                                  << "Click her to display the Calendar";
    }
    void topicPanel()
    {
        QFETCH(QString, nodeText);
        QFETCH(QString, name);
        QFETCH(QString, newText);
        QFETCH(QString, viewText);
        Navigator n;
        n.show();
        // Another topic first, so that the panel is shown and must be emptied again.
        n.chooseNode(node(n, QStringLiteral("Dates")));
        n.chooseNode(node(n, nodeText));
        // The name label and picture are shown together, only when the row has a name. For
        // "Utilities" both must be hidden again after Dates filled them.
        QCOMPARE(shown(n, "lblCategory"), !name.isEmpty());
        QCOMPARE(shown(n, "Picture1"), !name.isEmpty());
        QCOMPARE(shown(n, "lblNew"), !newText.isEmpty());
        QCOMPARE(shown(n, "lblView"), !viewText.isEmpty());
        // Rows without a name also expect an empty label text, so choosing them must clear the
        // text as well as hide it.
        QCOMPARE(text(n, "lblCategory"), name);
        // Texts of labels expected to be hidden are not compared, so they may keep earlier
        // content.
        if (!newText.isEmpty())
            QCOMPARE(text(n, "lblNew"), newText);
        if (!viewText.isEmpty())
            QCOMPARE(text(n, "lblView"), viewText);
    }

    // Two clicks on cmdOpen collapse and then expand the whole tree.
    void openAndCloseAll()
    {
        Navigator n;
        n.show();
        auto* cmdOpen = n.findChild<QToolButton*>(QStringLiteral("cmdOpen"));
        QVERIFY(cmdOpen && cmdOpen->isVisible());
        QCOMPARE(cmdOpen->toolTip(), QStringLiteral(" Click to Open or Close the List "));
        // The tree starts fully expanded, so the first click collapses both top-level nodes and
        // the second restores them.
        cmdOpen->click();
        QVERIFY(!n.tree()->topLevelItem(0)->isExpanded());
        QVERIFY(!n.tree()->topLevelItem(1)->isExpanded());
        cmdOpen->click();
        QVERIFY(n.tree()->topLevelItem(0)->isExpanded());
        QVERIFY(n.tree()->topLevelItem(1)->isExpanded());
    }

    // After the Setup dialog closes through the footer link, the tree is built anew.
    void footerLinkToSetup()
    {
        Navigator n;
        n.show();
        // Everything is collapsed first, so the expanded state checked at the end can only come
        // from rebuilding the tree.
        n.findChild<QToolButton*>(QStringLiteral("cmdOpen"))->click(); // all collapsed
        bool setupShown = false;
        // The zero-delay timer fires inside the modal dialog's event loop. It records whether the
        // active modal widget is a SetupDialog and closes it, which lets mouseClick return.
        QTimer::singleShot(0, [&] {
            auto* setup = qobject_cast<SetupDialog*>(QApplication::activeModalWidget());
            setupShown = setup != nullptr;
            if (setup)
                setup->close();
        });
        // The click blocks while Setup runs modally, so the checks below see the state after the
        // dialog has closed.
        QTest::mouseClick(n.findChild<QLabel*>(QStringLiteral("lblHere")), Qt::LeftButton);
        QVERIFY(setupShown);
        QVERIFY(n.tree()->topLevelItem(0)->isExpanded());
        QVERIFY(n.tree()->topLevelItem(1)->isExpanded());
        // After the rebuild the first top-level node becomes the current item.
        QCOMPARE(n.tree()->currentItem(), n.tree()->topLevelItem(0));
        QVERIFY(n.isVisible());
    }

    // The action texts open what they name through the main window, and put the navigator away.
    void actionTexts()
    {
        MainWindow main;
        QStringList opened;
        // Only the first hook of each tool is set, and it appends a word to opened. The final list
        // therefore shows which tools were opened and in what order.
        main.setTool(MainWindow::Tool::Calculator, { [&] { opened << QStringLiteral("calculator"); }, {}, {} });
        main.setTool(MainWindow::Tool::Calendar, { [&] { opened << QStringLiteral("calendar"); }, {}, {} });
        // Each screen gets its word as its title and a cmdNew button whose click is logged as "new
        // entry". That makes lblNew's effect on an already open screen visible.
        main.setScreenFactory([&](const QString& word) -> QWidget* {
            auto* screen = new QWidget;
            screen->setWindowTitle(word);
            auto* cmdNew = new QPushButton(QStringLiteral("New"), screen);
            cmdNew->setObjectName(QStringLiteral("cmdNew"));
            QObject::connect(cmdNew, &QPushButton::clicked, [&] { opened << QStringLiteral("new entry"); });
            return screen;
        });
        main.show();
        // The actions hide the navigator, so it is shown again before each choice. n is kept
        // across those calls, so the test relies on the same navigator reappearing.
        Navigator* n = showNavigator(&main);
        QVERIFY(navigatorVisible());

        n->chooseNode(node(*n, QStringLiteral("Calculator")));
        QTest::mouseClick(n->findChild<QLabel*>(QStringLiteral("lblView")), Qt::LeftButton);
        QVERIFY(!n->isVisible());
        QCOMPARE(n->chosenWord(), QStringLiteral("Calculator"));

        showNavigator(&main);
        n->chooseNode(node(*n, QStringLiteral("Calendar")));
        // With focus on lblView, Return must open the Calendar just as a click would, which
        // appends "calendar".
        n->findChild<QLabel*>(QStringLiteral("lblView"))->setFocus();
        QTest::keyClick(n->findChild<QLabel*>(QStringLiteral("lblView")), Qt::Key_Return);

        showNavigator(&main);
        n->chooseNode(node(*n, QStringLiteral("Dates")));
        QTest::mouseClick(n->findChild<QLabel*>(QStringLiteral("lblView")), Qt::LeftButton);
        // Viewing Dates opens the record screen under the word "DatesByMonth".
        QVERIFY(main.recordScreen(QStringLiteral("DatesByMonth")));
        // A new entry while the screen is open keeps it open and adds the entry there.
        showNavigator(&main);
        // Dates is still the chosen node from the step before, so lblNew acts on it without a new
        // choice.
        QTest::mouseClick(n->findChild<QLabel*>(QStringLiteral("lblNew")), Qt::LeftButton);
        QVERIFY(main.recordScreen(QStringLiteral("DatesByMonth")));
        // Viewing Dates logs nothing itself; only the cmdNew click on the open screen adds "new
        // entry", after the two tools.
        QCOMPARE(
            opened,
            (QStringList { QStringLiteral("calculator"), QStringLiteral("calendar"), QStringLiteral("new entry") }));
        closeNavigator();
    }

    void backgroundClickHides()
    {
        Navigator n;
        n.show();
        // A click five pixels in from the top-right corner is taken as a click on the background
        // and must hide the navigator.
        QTest::mouseClick(&n, Qt::LeftButton, {}, QPoint(n.width() - 5, 5));
        QVERIFY(!n.isVisible());
    }

    // " Prompt Menu " shows it, translucent and over the main window; minimising the main window closes it.
    void promptMenuButton()
    {
        MainWindow main;
        main.show();
        auto* cmdMenu = main.findChild<QToolButton*>(QStringLiteral("cmdMenu"));
        QVERIFY(cmdMenu);
        cmdMenu->click();
        QVERIFY(main.toolVisible(MainWindow::Tool::Navigator));
        auto* n = main.findChild<Navigator*>();
        QVERIFY(n);
        // The opacity is scaled to 0–255 and rounded, so the comparison avoids exact
        // floating-point equality.
        QCOMPARE(qRound(n->windowOpacity() * 255), 235);
        main.showMinimized();
        // processEvents delivers the minimise, and QTRY_VERIFY then polls until the navigator is
        // gone, since closing may follow further events.
        QApplication::processEvents();
        QTRY_VERIFY(!main.toolVisible(MainWindow::Tool::Navigator));
    }

private:
    std::unique_ptr<TestHome> m_home;
};

// QTEST_MAIN creates the application and runs the private slots in order, calling init before each
// one.
QTEST_MAIN(TestNavigator)
#include "test_navigator.moc"
