// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator and the calendar stay open when a message they showed is dismissed: the window manager
// may hand the focus to the main window, whose own activation would close them. Run on the offscreen
// platform and, through tests/support/run-with-wm.sh, under a real X server with a window manager.

#include "CalculatorWindow.h"
#include "CalendarWindow.h"
#include "MainWindow.h"
#include "MessageBoxPrompt.h"
#include "TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Presses the default button of the next message box that opens, as a user would.
void dismissNextMessage(QString* seenTitle)
{
    auto* poll = new QTimer(qApp);
    poll->setInterval(50);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, seenTitle] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        *seenTitle = box->windowTitle();
        poll->deleteLater();
        QTimer::singleShot(300, box, [box] {
            if (QAbstractButton* ok = box->defaultButton() ? box->defaultButton() : box->buttons().value(0))
                ok->click();
        });
    });
    poll->start();
}

} // namespace

class TestToolFocus : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<MainWindow> m_window;

    // Shows the main window, then the tool through it, and waits until the tool is the active window.
    template <class Tool>
    void openTool(MainWindow::Tool which, QPointer<Tool>& tool)
    {
        m_window->showTool(which);
        tool = Tool::current();
        QVERIFY(tool);
        tool->activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == tool.data(), 5000);
    }

    // After a message of `tool` is dismissed: the tool is still open and gets the focus back.
    template <class Tool>
    void staysAfterMessage(QPointer<Tool> tool, const std::function<void()>& showMessage)
    {
        QVERIFY(tool && tool->isVisible());
        QString title;
        dismissNextMessage(&title);
        showMessage();
        QVERIFY(!title.isEmpty());
        // Whatever the window manager does with the focus next has time to happen.
        QTest::qWait(800);
        QVERIFY2(tool && tool->isVisible(), "the tool closed after its message");
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == tool.data(), 5000);
    }

private slots:
    void initTestCase()
    {
        m_home = std::make_unique<TestHome>();
        installMessageBoxPrompt();
    }

    void init()
    {
        QFile::remove(Ostrel::IniFile);
        m_window = std::make_unique<MainWindow>();
        m_window->resize(1024, 700);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get(), 5000));
    }

    void cleanup() { m_window.reset(); }

    void calculatorAfterDivisionByZero()
    {
        QPointer<CalculatorWindow> calc;
        openTool(MainWindow::Tool::Calculator, calc);
        staysAfterMessage(calc, [&] {
            calc->Number[8]->click();
            calc->Operator[0]->click(); // "/"
            calc->Number[0]->click();
            calc->Operator[4]->click(); // "="
        });
    }

    void calendarAfterInvalidDate()
    {
        QPointer<CalendarWindow> calendar;
        openTool(MainWindow::Tool::Calendar, calendar);
        staysAfterMessage(calendar, [&] {
            calendar->txtDate->setText(QStringLiteral("31/31/31"));
            calendar->cmdFind->click();
        });
    }

    // The user's own click on the main window still closes the tools.
    void mainWindowActivatedByTheUserClosesThem()
    {
        // Under a window manager a program's own request to activate a window is not a user's click, and the
        // manager may decline it: there this runs only offscreen.
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            QSKIP("a user's click is not simulated under a window manager");
        QPointer<CalculatorWindow> calc;
        openTool(MainWindow::Tool::Calculator, calc);
        m_window->activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(!calc, 5000);
    }
};

QTEST_MAIN(TestToolFocus)
#include "test_tool_focus.moc"
