// SPDX-License-Identifier: GPL-3.0-or-later
// The Setup dialog on the offscreen platform: the first opening, closing saves, the shortcut boxes
// acting at once, a settings file that cannot be written told once, an added frame, and the main
// window's Setup command.

#include "AddressesScreen.h"
#include "DatesByMonthScreen.h"
#include "Globals.h"
#include "Launchers.h"
#include "MainWindow.h"
#include "ProgramFolder.h"
#include "Prompt.h"
#include "Schema.h"
#include "Settings.h"
#include "SetupDialog.h"
#include "Startup.h"
#include "TestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <QTimer>
#include <QtTest>

namespace {

QCheckBox* box(SetupDialog& d, const char* name)
{
    return d.findChild<QCheckBox*>(QString::fromLatin1(name));
}

QComboBox* list(SetupDialog& d, const char* name)
{
    return d.findChild<QComboBox*>(QString::fromLatin1(name));
}

} // namespace

class TestSetup : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        qputenv("HOME", QFile::encodeName(m_home->path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home->file(QStringLiteral(".config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home->file(QStringLiteral(".local/share"))));
        Ostrel::ShortDateFormat = QStringLiteral("dd/mm/yyyy");
        Ostrel::MediumDateFormat = QStringLiteral("dd mmm yyyy");
        Ostrel::DateDisplayFormat = Ostrel::ShortDateFormat;
    }

    void firstOpen()
    {
        SetupDialog d;
        for (const char* name : { "chkPrompt", "chkCalendarStart", "chkSplash", "chkScreen" })
            QVERIFY2(box(d, name)->isChecked(), name);
        QVERIFY(!box(d, "chkDesktop")->isChecked());
        QVERIFY(!box(d, "chkStartup")->isChecked());
        QCOMPARE(list(d, "cboEmail")->currentText(), QStringLiteral("Outlook Express"));
        QCOMPARE(list(d, "cboDateDisplay")->count(), 2);
        QCOMPARE(list(d, "cboDateDisplay")->currentText(), QStringLiteral("25/12/2003"));
        QVERIFY(!list(d, "cboDateDisplay")->isEditable());
        // Every box is named for assistive tools by its own text or its label.
        QCOMPARE(list(d, "cboEmail")->accessibleName(), QStringLiteral("Email Client Used"));
    }

    // Closing the window (there is no OK) saves what the controls hold.
    void closingSaves()
    {
        {
            SetupDialog d;
            d.show();
            box(d, "chkPrompt")->setChecked(false);
            box(d, "chkScreen")->setChecked(false);
            list(d, "cboDateDisplay")->setCurrentIndex(1);
            list(d, "cboEmail")->setCurrentIndex(list(d, "cboEmail")->findText(QStringLiteral("Other")));
            Ostrel::CurrentSelection = QStringLiteral("Family");
            d.close();
        }
        QCOMPARE(readSetting(QStringLiteral("PromptScreen")), QStringLiteral("FALSE"));
        QCOMPARE(readSetting(QStringLiteral("Screen")), QStringLiteral("0"));
        QCOMPARE(readSetting(QStringLiteral("DateDisplay")), QStringLiteral("dd mmm yyyy"));
        QCOMPARE(readSetting(QStringLiteral("EmailClient")), QStringLiteral("Other"));
        QCOMPARE(readSetting(QStringLiteral("JanPicFile")), programFile(QStringLiteral("DefaultL.jpg")));
        QVERIFY(QFileInfo::exists(programFile(QStringLiteral("DefaultL.jpg"))));
        QCOMPARE(Ostrel::CurrentSelection, QString());
        SetupDialog again;
        QVERIFY(!box(again, "chkPrompt")->isChecked());
        QCOMPARE(list(again, "cboDateDisplay")->currentIndex(), 1);
    }

    // Setup shows the contacts folder; the folder chosen there counts at once: the import buttons of the open
    // screens follow it, and an emptied field goes back to the desktop's shared folder.
    void contactsFolderFollowedAtOnce()
    {
        QVERIFY(createRecordsDatabase(Ostrel::DataPath));
        Ostrel::CalvaroInstalled = false;
        ProbeImportSources();
        QVERIFY(!Ostrel::OutlookInstalled); // no shared contacts folder in this home
        AddressesScreen addresses;
        QVERIFY(addresses.load());
        addresses.show();
        DatesByMonthScreen dates;
        QVERIFY(dates.load(QDate(2026, 3, 1)));
        dates.show();
        QVERIFY(!addresses.cmdImport->isVisible());
        QVERIFY(!dates.cmdImport->isVisible());

        const QString folder = m_home->file(QStringLiteral("cards"));
        QVERIFY(QDir().mkpath(folder));
        {
            SetupDialog d;
            d.show();
            auto* field = d.findChild<QLineEdit*>(QStringLiteral("txtContactsFolder"));
            QVERIFY(field);
            QCOMPARE(field->text(), QDir::toNativeSeparators(m_home->file(QStringLiteral(".local/share/contacts"))));
            QCOMPARE(field->accessibleName(), QStringLiteral("Contacts folder"));
            QVERIFY(d.findChild<QPushButton*>(QStringLiteral("cmdContactsFolder")));
            field->setText(folder);
            d.close();
        }
        QCOMPARE(readSetting(QStringLiteral("ContactsFolder")), folder);
        QVERIFY(Ostrel::OutlookInstalled);
        QVERIFY(addresses.cmdImport->isVisible());
        QVERIFY(dates.cmdImport->isVisible());

        {
            SetupDialog d;
            d.show();
            auto* field = d.findChild<QLineEdit*>(QStringLiteral("txtContactsFolder"));
            QCOMPARE(field->text(), QDir::toNativeSeparators(folder));
            field->clear();
            d.close();
        }
        QCOMPARE(readSetting(QStringLiteral("ContactsFolder")), QString());
        QVERIFY(!addresses.cmdImport->isVisible());
        QVERIFY(!dates.cmdImport->isVisible());
    }

    // Ticking a shortcut box makes the launcher at once; clearing it removes it at once.
    void shortcutBoxes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("destination");
        QTest::newRow("desktop") << "chkDesktop" << int(LinkDestination::Desktop);
        QTest::newRow("startup") << "chkStartup" << int(LinkDestination::StartUp);
    }
    void shortcutBoxes()
    {
        QFETCH(QString, name);
        QFETCH(int, destination);
        const auto where = LinkDestination(destination);
        SetupDialog d;
        d.show();
        auto* b = d.findChild<QCheckBox*>(name);
        QTest::mouseClick(b, Qt::LeftButton);
        QVERIFY(b->isChecked());
        const QString file = linkFile(where, QStringLiteral("Ostrel"));
        QVERIFY(QFileInfo::exists(file));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY(text.contains(QStringLiteral("--home ") + programFolder()));
        QVERIFY(text.contains(QLatin1String("\nIcon=")));
        // The keyboard works the box as well.
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Space);
        QVERIFY(!b->isChecked());
        QVERIFY(!QFileInfo::exists(file));
    }

    // A settings file that cannot be written loses the user's choices: that is told, once.
    void unwritableSettingsToldOnce()
    {
        ScriptedPrompt prompt;
        QVERIFY(QDir().mkpath(Ostrel::IniFile));
        {
            SetupDialog d;
            d.show();
            d.close();
        }
        QCOMPARE(prompt.questions().size(), 1);
        QVERIFY(prompt.questions().first().text.contains(Ostrel::IniFile));
    }

    // Another frame's load runs at once and its save when the dialog closes.
    void addedFrame()
    {
        int loads = 0, saves = 0;
        {
            SetupDialog d;
            auto* frame = new QGroupBox(QStringLiteral(" E-mail "));
            d.addFrame(
                frame, [&] { ++loads; }, [&] { ++saves; });
            QVERIFY(frame->parentWidget());
            QCOMPARE(loads, 1);
            QCOMPARE(saves, 0);
            d.show();
            d.close();
            QCOMPARE(saves, 1);
        }
        QCOMPARE(saves, 1);
    }

    // The main window's Setup command shows the dialog modally below its top edge.
    void fromMainWindow()
    {
        MainWindow main;
        main.show();
        QAction* setup = main.findChild<QAction*>(QStringLiteral("mnuSetup"));
        QVERIFY(setup);
        QRect placed;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<SetupDialog*>(QApplication::activeModalWidget());
            if (d) {
                placed = d->geometry();
                d->close();
            }
        });
        setup->trigger();
        QVERIFY(placed.isValid());
        QCOMPARE(readSetting(QStringLiteral("PromptScreen")), QStringLiteral("TRUE"));
        QCOMPARE(main.windowTitle(), QStringLiteral("Ostrel 2006"));
    }

private:
    std::unique_ptr<TestHome> m_home;
};

QTEST_MAIN(TestSetup)
#include "test_setup.moc"
