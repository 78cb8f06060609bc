// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's record screens: the toolbar's selection opening one (the others closed first),
// finding an open one, saving and closing them all, and the caption that names the category.

#include "MainWindow.h"

#include "Globals.h"
#include "InfoWindow.h"
#include "MainWindowLogic.h"
#include "MainWindowPictures.h"
#include "Prompt.h"
#include "RecordScreens.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace MainWindowLogic;

namespace {

// The record screens, in the order OpenSelection closes them.
constexpr const char* ScreenCloseOrder[]
    = { "DatesByMonth", "Auto",   "QuickReference", "Addresses", "Bankcards", "Restaurants",
        "Emergency",    "Family", "Insurance",      "Warranty",  "Other" };

bool isScreenWord(const QString& word)
{
    for (const char* w : ScreenCloseOrder)
        if (word == QLatin1String(w))
            return true;
    return false;
}

const char* const SelectionProperty = "selectionWord";

} // namespace

// ---- Record screens --------------------------------------------------------------------------

void MainWindow::setScreenFactory(ScreenFactory factory)
{
    m_screenFactory = std::move(factory);
}

// Sets the shared selection and then opens it. OpenSelection closes every open record screen
// first, including one already showing this same word, and then builds a fresh one.
void MainWindow::selectCategory(const QString& selectionWord)
{
    Ostrel::CurrentSelection = selectionWord;
    OpenSelection();
}

// The first sub-window in the MDI area's list whose selection property equals the word. Returns
// nullptr when none matches.
QMdiSubWindow* MainWindow::recordScreen(const QString& selectionWord) const
{
    for (QMdiSubWindow* sub : m_mdi->subWindowList())
        if (sub->property(SelectionProperty).toString() == selectionWord)
            return sub;
    return nullptr;
}

QList<QMdiSubWindow*> MainWindow::recordScreens() const
{
    // Only sub-windows stamped with a non-empty selection property count. Any other MDI window is
    // left out.
    QList<QMdiSubWindow*> list;
    for (QMdiSubWindow* sub : m_mdi->subWindowList())
        if (!sub->property(SelectionProperty).toString().isEmpty())
            list.append(sub);
    return list;
}

bool MainWindow::closeRecordScreen(QMdiSubWindow* sub)
{
    // OpenSelection sets WA_DeleteOnClose on the sub-windows it adds, so close() can already
    // destroy it. The guard is then null and the delete is skipped. Otherwise it is deleted here
    // so recordScreen stops finding it.
    QPointer<QMdiSubWindow> guard(sub);
    // Closing runs the screen's own close handling (saving its edits); a screen that refuses to
    // close (its edits could not be saved and the user keeps them) stays open.
    if (!sub->close())
        return false;
    if (guard)
        delete guard.data();
    return true;
}

void MainWindow::OpenSelection()
{
    DisplayCaption();
    // "Info" shows the info window and leaves every record screen open.
    if (Ostrel::CurrentSelection == QLatin1String("Info")) {
        ShowInfoWindow();
        return;
    }
    // Screens close in ScreenCloseOrder. The first one that refuses stops the whole selection.
    for (const char* word : ScreenCloseOrder)
        if (QMdiSubWindow* sub = recordScreen(QString::fromLatin1(word)))
            if (!closeRecordScreen(sub)) {
                // The open screen keeps its unsaved edits on view, and stays the selection.
                Ostrel::CurrentSelection = QString::fromLatin1(word);
                DisplayCaption();
                return;
            }
    // Lets the events queued by the closes run before the new screen is built.
    QCoreApplication::processEvents();

    // A closing screen may have cleared the selection.
    const QString word = Ostrel::CurrentSelection;
    // A word outside ScreenCloseOrder (for example one cleared to empty), or no factory set, opens
    // nothing. The caption is still refreshed below.
    if (isScreenWord(word) && m_screenFactory) {
        if (QWidget* screen = m_screenFactory(word)) {
            QMdiSubWindow* sub = m_mdi->addSubWindow(screen);
            sub->setAttribute(Qt::WA_DeleteOnClose);
            sub->setProperty(SelectionProperty, word);
            sub->setWindowIcon(MainWindowPictures::categoryIcon(word));
            QLabel* label = m_lblCategory;
            // The reset is tied to the label rather than to this window, so it is dropped if the
            // label goes first. After the screen is destroyed the category label reads "Ostrel"
            // until the next caption update.
            connect(sub, &QObject::destroyed, label, [label] { label->setText(QStringLiteral("Ostrel")); });
            sub->showMaximized();
            sub->setFocus();
        }
    }
    // Set after the new screen is maximized, so frameCaption can name it.
    m_lblCategory->setText(frameCaption());
}

bool MainWindow::closeRecordScreens()
{
    // Stops at the first screen that refuses to close. Screens later in the order stay open.
    for (const char* word : ScreenCloseOrder)
        if (QMdiSubWindow* sub = recordScreen(QString::fromLatin1(word)))
            if (!closeRecordScreen(sub))
                return false;
    return true;
}

// Saves without closing. On the first failure that screen is brought forward, the reason is shown,
// and the remaining screens are not saved.
bool MainWindow::saveRecordScreens()
{
    for (const char* word : ScreenCloseOrder)
        if (QMdiSubWindow* sub = recordScreen(QString::fromLatin1(word))) {
            QString failure;
            if (!saveRecordScreen(sub->widget(), &failure)) {
                m_mdi->setActiveSubWindow(sub);
                tell(tr("The changes on the %1 screen could not be saved; they are still in its fields.\n\n%2")
                         .arg(sub->windowTitle(), failure),
                     PromptIcon::Exclamation);
                return false;
            }
        }
    return true;
}

// An open screen is only activated. Otherwise selectCategory runs, which closes the other screens.
// Returns nullptr when the factory built nothing or an open screen refused to close.
QWidget* MainWindow::openRecordScreen(const QString& selectionWord)
{
    if (QMdiSubWindow* sub = recordScreen(selectionWord)) {
        m_mdi->setActiveSubWindow(sub);
        return sub->widget();
    }
    selectCategory(selectionWord);
    QMdiSubWindow* sub = recordScreen(selectionWord);
    return sub ? sub->widget() : nullptr;
}

// Prefers the active sub-window if it is maximized and titled, else the first maximized titled
// one. A screen titled "Addresses" gives the product caption followed by " - [Addresses]". With
// none, only the product caption is returned.
QString MainWindow::frameCaption() const
{
    const QString caption = productCaption();
    if (QMdiSubWindow* sub = m_mdi->activeSubWindow(); sub && sub->isMaximized() && !sub->windowTitle().isEmpty())
        return caption + QStringLiteral(" - [") + sub->windowTitle() + QLatin1Char(']');
    for (QMdiSubWindow* sub : m_mdi->subWindowList())
        if (sub->isMaximized() && !sub->windowTitle().isEmpty())
            return caption + QStringLiteral(" - [") + sub->windowTitle() + QLatin1Char(']');
    return caption;
}

QString MainWindow::categoryCaption() const
{
    // Whatever the label shows now, which is "Ostrel" once a screen has been destroyed.
    return m_lblCategory->text();
}

