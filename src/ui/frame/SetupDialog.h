// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// frmSetup: the start-up options, the shortcuts, the date display and the e-mail program. Modal; there
// is no OK or Cancel: closing the window saves everything, and the shortcut boxes act at once.

#include "SetupInfo.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QTabWidget;
class QLineEdit;
class QVBoxLayout;

class SetupDialog : public QDialog {
    Q_OBJECT

public:
    explicit SetupDialog(QWidget* parent = nullptr);

    // Another frame of settings, added below the others on the page. `save` runs when the dialog
    // closes, after the dialog's own settings are saved; `load` runs at once.
    void addFrame(QGroupBox* frame, std::function<void()> load, std::function<void()> save);

    // Fills the controls from the settings (the form's load) and saves them (the form's unload).
    void LoadSetupInfo();
    void SaveSetupInfo();

    // The info the controls hold now.
    SetupInfo info() const;

    // The icon the launchers carry: the theme's icon of the installed program, else a picture the
    // program writes into its folder.
    static QString launcherIcon();

protected:
    void done(int result) override;

private:
    QTabWidget* m_tabs = nullptr;
    void shortcutChanged(LinkDestination destination, QCheckBox* box);
    // The contacts folder the screens import from, with a folder chooser beside it.
    void addContactsFrame();
    void saveContactsFolder();

    QCheckBox* m_chkPrompt = nullptr;
    QCheckBox* m_chkCalendarStart = nullptr;
    QCheckBox* m_chkSplash = nullptr;
    QCheckBox* m_chkScreen = nullptr;
    QCheckBox* m_chkNotices = nullptr;
    QCheckBox* m_chkStartup = nullptr;
    QCheckBox* m_chkDesktop = nullptr;
    QComboBox* m_cboDateDisplay = nullptr;
    QComboBox* m_cboEmail = nullptr;
    QLineEdit* m_txtMailServer = nullptr;
    QLineEdit* m_txtContactsFolder = nullptr;
    QVBoxLayout* m_frames = nullptr;
    QStringList m_pictures; // JanPicFile ... DecPicFile, CalPicFile
    std::vector<std::function<void()>> m_frameSaves;
    bool m_saved = false;
};

// The Setup command: the dialog placed 400 twips below the top of `mainWindow`, centred across the
// screen, 11775 by 7800 twips, shown modally.
void showSetup(QWidget* mainWindow);
