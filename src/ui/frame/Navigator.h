// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// frmPrompt, the navigator: a small translucent window that greets the user with a tree of topics and,
// for the chosen topic, a picture, its name and action texts that open what they name.

#include <QLabel>
#include <QString>
#include <QWidget>

#include <functional>

class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class MainWindow;

// What the topic panel shows for a node's tag.
struct NavigatorTopic {
    QString name; // empty: the panel stays empty
    QString newText; // shown when not empty
    QString viewText;
    QString picture; // "DatesByMonth", "cmdCalculator" or "cmdCalendar": the main window's pictures
};
NavigatorTopic navigatorTopic(const QString& tag);

// A text that acts like a link: blue, underlined, hand pointer, reachable by Tab and pressed with
// Enter or Space as well as by the mouse.
class LinkLabel : public QLabel {
    Q_OBJECT

public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

class Navigator : public QWidget {
    Q_OBJECT

public:
    explicit Navigator(MainWindow* mainWindow = nullptr);

    // Hides the tree, removes every node, adds the topics, expands node 1 and shows the tree.
    void BuildTree();
    // A node was clicked: remember its tag and show the topic panel.
    void chooseNode(QTreeWidgetItem* node);
    // cmdOpen: expands every node when node 1 is collapsed, collapses every node otherwise.
    void openOrCloseAll();
    // The action texts and the footer link.
    void newClicked();
    void viewClicked();
    void hereClicked();
    // Places the window over the main window (right of its left panel, at the panel's middle height).
    void placeOver(QWidget* mainWindow, QWidget* leftPanel);

    QTreeWidget* tree() const { return m_tree; }
    QString chosenTag() const { return m_tag; }
    // The word the last action text recorded.
    QString chosenWord() const { return m_word; }

    // How the navigator opens what an action text names; by default through the main window.
    std::function<void(const QString& word, bool newEntry)> openWord;
    // How the footer link shows the Setup dialog (modal).
    std::function<void()> showSetup;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void recordWord();

    MainWindow* m_main = nullptr;
    QTreeWidget* m_tree = nullptr;
    QToolButton* m_cmdOpen = nullptr;
    QLabel* m_lblCategory = nullptr;
    QLabel* m_picture1 = nullptr;
    LinkLabel* m_lblNew = nullptr;
    LinkLabel* m_lblView = nullptr;
    QWidget* m_panInfo2 = nullptr;
    LinkLabel* m_lblHere = nullptr;
    QString m_tag;
    QString m_word;
};

// The navigator of the run over `mainWindow`: created the first time, shown again afterwards with the
// tree and panel it had.
Navigator* showNavigator(MainWindow* mainWindow);
// Builds the navigator without showing it (at start-up, while the splash is up).
Navigator* prepareNavigator(MainWindow* mainWindow);
// Unloads it (the main window minimised or closed).
void closeNavigator();
bool navigatorVisible();
// The navigator of the run when it is open, else nullptr.
Navigator* currentNavigator();
