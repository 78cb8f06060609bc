// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetupDialog.h"

#include "WindowShapes.h"

#include "Globals.h"
#include "MailSettingsFrame.h"
#include "SecurityFrame.h"
#include "SyncFrame.h"
#include "MainWindowPictures.h"
#include "PictureChooser.h"
#include "ProgramFolder.h"
#include "Prompt.h"
#include "Settings.h"
#include "Startup.h"
#include "Units.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The icon name the installed program gives its icon in the hicolor theme.
constexpr const char* InstalledIconName = "org.ostrel.ostrel";

QCheckBox* tickBox(QWidget* parent, const char* name, const QString& text)
{
    // The object name lets the boxes be found by name, as the other controls are.
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// The picture area below the frames: the program's title and slogans over a default picture.
class TitlePicture : public QWidget {
public:
    explicit TitlePicture(QWidget* parent)
        : QWidget(parent)
    {
        // The height is given in twips, so it follows the screen's resolution.
        setMinimumHeight(twipsToPixelsY(1400));
        setAccessibleName(QStringLiteral("Ostrel 2006"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The picture is read from the program folder on each paint; when it cannot be read, a
        // plain light blue takes its place.
        const QImage picture(programFile(QStringLiteral("defaultscreen8.jpg")));
        if (!picture.isNull())
            p.drawImage(rect(), picture);
        else
            p.fillRect(rect(), QColor(200, 220, 245));
        // A half-transparent white veil over the picture keeps the dark text readable.
        p.fillRect(rect(), QColor(255, 255, 255, 150));
        QFont title(QStringLiteral("Arial"));
        title.setPointSizeF(20);
        title.setBold(true);
        p.setFont(title);
        p.setPen(QColor(0, 0, 128));
        // The title fills the upper half less its margins, the slogan (at 544) the lower half,
        // wrapped.
        const QRect top = rect().adjusted(12, 6, -12, -rect().height() / 2);
        p.drawText(top, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Ostrel 2006"));
        QFont slogan(QStringLiteral("Arial"));
        slogan.setPointSizeF(10);
        slogan.setItalic(true);
        p.setFont(slogan);
        p.setPen(Qt::black);
        p.drawText(rect().adjusted(12, rect().height() / 2, -12, -6), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   QCoreApplication::translate("SetupDialog", "Your household records, ready when you need them.\n"
                                  "Print them as one booklet and keep it where the family can find it."));
    }
};

} // namespace

SetupDialog::SetupDialog(QWidget* parent)
    : QDialog(parent, DialogFrame)
{
    setObjectName(QStringLiteral("frmSetup"));
    setWindowTitle(tr("Setup"));
    setModal(true);
    // The same size is set again by showSetup before it places the dialog.
    resize(twipsToPixelsX(11775), twipsToPixelsY(7800));

    auto* outer = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    m_tabs = tabs;
    tabs->setObjectName(QStringLiteral("SSTab1"));
    outer->addWidget(tabs);
    auto* page = new QWidget(tabs);
    tabs->addTab(page, tr("Setup"));
    auto* pageLayout = new QVBoxLayout(page);
    m_frames = new QVBoxLayout;
    pageLayout->addLayout(m_frames);

    auto* startup = new QGroupBox(tr(" Ostrel Startup "), page);
    startup->setObjectName(QStringLiteral("fraStartup"));
    auto* startupLayout = new QVBoxLayout(startup);
    m_chkPrompt = tickBox(startup, "chkPrompt",
                          tr("Please tick if you would like the Prompt Screen to appear on program startup: "));
    m_chkCalendarStart
        = tickBox(startup, "chkCalendarStart", tr("Please tick if you would like the Calendar to appear on startup"));
    m_chkSplash = tickBox(startup, "chkSplash",
                          tr("Please tick if you would like the Startup Screen to appear each time Ostrel loads"));
    m_chkScreen
        = tickBox(startup, "chkScreen", tr("Please tick if you would like the screen Maximized when Ostrel startsup"));
    m_chkNotices = tickBox(startup, "chkNotices",
                           tr("Please tick if you would like a desktop notice of what runs out soon, at startup and daily"));
    for (QCheckBox* b : { m_chkPrompt, m_chkCalendarStart, m_chkSplash, m_chkScreen, m_chkNotices })
        startupLayout->addWidget(b);
    // Kept at once, as the shortcuts are.
    m_chkNotices->setChecked(SettingTrue(readSetting(QStringLiteral("ExpiryNotifications")), true));
    connect(m_chkNotices, &QCheckBox::clicked, this, [](bool on) {
        writeSetting(QStringLiteral("ExpiryNotifications"), on ? QStringLiteral("True") : QStringLiteral("False"));
    });
    m_frames->addWidget(startup);

    auto* shortcuts = new QGroupBox(tr(" Shortcuts "), page);
    shortcuts->setObjectName(QStringLiteral("fraShortcuts"));
    auto* shortcutsLayout = new QVBoxLayout(shortcuts);
    m_chkStartup = tickBox(shortcuts, "chkStartup",
                           tr("Please tick if you would like a Ostrel Shortcut in Startup Folder (recommended)"));
    m_chkDesktop
        = tickBox(shortcuts, "chkDesktop", tr("Please tick if you would like a Ostrel Shortcut on Desktop (recommended)"));
    shortcutsLayout->addWidget(m_chkStartup);
    shortcutsLayout->addWidget(m_chkDesktop);
    // The shortcut boxes act at once, by mouse or keyboard.
    connect(m_chkDesktop, &QCheckBox::clicked, this,
            [this] { shortcutChanged(LinkDestination::Desktop, m_chkDesktop); });
    connect(m_chkStartup, &QCheckBox::clicked, this,
            [this] { shortcutChanged(LinkDestination::StartUp, m_chkStartup); });
    m_frames->addWidget(shortcuts);

    auto* formats = new QGroupBox(tr(" Formats  "), page);
    formats->setObjectName(QStringLiteral("fraFormats"));
    auto* formatsLayout = new QFormLayout(formats);
    m_cboDateDisplay = new QComboBox(formats);
    m_cboDateDisplay->setObjectName(QStringLiteral("cboDateDisplay"));
    m_cboDateDisplay->setEditable(false); // only the two entries can be chosen
    auto* dateLabel = new QLabel(tr("Date Display Format"), formats);
    // The buddy gives the label's mnemonic to the combo box and names it for assistive tools.
    dateLabel->setBuddy(m_cboDateDisplay);
    m_cboDateDisplay->setAccessibleName(dateLabel->text());
    formatsLayout->addRow(dateLabel, m_cboDateDisplay);
    m_cboEmail = new QComboBox(formats);
    m_cboEmail->setObjectName(QStringLiteral("cboEmail"));
    // The e-mail entries are there before LoadSetupInfo looks the stored client up among them.
    m_cboEmail->addItems(emailClients());
    auto* emailLabel = new QLabel(tr("Email Client Used"), formats);
    emailLabel->setBuddy(m_cboEmail);
    m_cboEmail->setAccessibleName(emailLabel->text());
    formatsLayout->addRow(emailLabel, m_cboEmail);
    m_frames->addWidget(formats);

    // The mail server passes between the "Setup" table and the rest of the program.
    m_txtMailServer = new QLineEdit(page);
    m_txtMailServer->setObjectName(QStringLiteral("txtMailServer"));
    m_txtMailServer->setMaxLength(MailServerLength);
    m_txtMailServer->setAccessibleName(tr("Mail server"));
    // Hidden: it only carries the value from LoadSetupInfo to info.
    m_txtMailServer->hide();

    pageLayout->addStretch(1);
    pageLayout->addWidget(new TitlePicture(page));

    // Load.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    tabs->setCurrentIndex(0);
    // The date entries must be added before LoadSetupInfo, or setting the stored index would find
    // no item.
    m_cboDateDisplay->addItems(dateDisplayEntries());
    LoadSetupInfo();
    // The mail server, its port and security, the user name and the sender of a mailed preview page.
    auto* mail = new MailSettingsFrame;
    // The frames are added after the dialog's own controls are loaded; each is loaded at once by
    // addFrame, and their saves run in this order: mail, contacts, sync.
    addFrame(mail, [mail] { mail->load(); }, [mail] { mail->save(); });
    addContactsFrame();
    // The book's encryption: each button does its work at once, so Save has nothing more to write.
    auto* sync = new SyncFrame;
    addFrame(sync, [sync] { sync->load(); }, [sync] { sync->save(); });
    auto* security = new SecurityFrame;
    // No save is given, so addFrame stores none for this frame.
    addFrame(security, [security] { security->load(); }, nullptr);
    QApplication::restoreOverrideCursor();
}

void SetupDialog::addContactsFrame()
{
    // Made without a parent; addFrame puts it on its own tab page.
    auto* frame = new QGroupBox(tr(" Contacts "));
    frame->setObjectName(QStringLiteral("fraContacts"));
    auto* layout = new QHBoxLayout(frame);
    auto* label = new QLabel(tr("Contacts &folder"), frame);
    m_txtContactsFolder = new QLineEdit(frame);
    m_txtContactsFolder->setObjectName(QStringLiteral("txtContactsFolder"));
    m_txtContactsFolder->setToolTip(tr("The folder of vCard files (*.vcf) that the Addresses and Dates "
                                                   "by Month screens import from"));
    label->setBuddy(m_txtContactsFolder);
    m_txtContactsFolder->setAccessibleName(tr("Contacts folder"));
    auto* choose = new QPushButton(tr("C&hoose..."), frame);
    choose->setObjectName(QStringLiteral("cmdContactsFolder"));
    choose->setAccessibleName(tr("Choose the contacts folder"));
    connect(choose, &QPushButton::clicked, this, [this] {
        const QString chosen
            = QFileDialog::getExistingDirectory(this, tr("Contacts folder"), m_txtContactsFolder->text());
        if (!chosen.isEmpty())
            m_txtContactsFolder->setText(QDir::toNativeSeparators(chosen));
    });
    layout->addWidget(label);
    layout->addWidget(m_txtContactsFolder, 1);
    layout->addWidget(choose);
    addFrame(
        frame, [this] { m_txtContactsFolder->setText(QDir::toNativeSeparators(contactsFolder())); },
        [this] { saveContactsFolder(); });
}

void SetupDialog::saveContactsFolder()
{
    // Stored with forward slashes, so a path typed with native separators compares equal to the
    // stored one.
    const QString typed = QDir::fromNativeSeparators(m_txtContactsFolder->text().trimmed());
    if (typed != contactsFolder()) {
        // An emptied field means the desktop's shared contacts folder again.
        writeSetting(QStringLiteral("ContactsFolder"), typed);
    }
    // The import buttons of the open screens follow at once.
    ProbeImportSources();
}

void SetupDialog::addFrame(QGroupBox* frame, std::function<void()> load, std::function<void()> save)
{
    // Each further frame has a tab of its own, named by its title: one page of them all would not fit a
    // small screen.
    auto* page = new QWidget(m_tabs);
    auto* layout = new QVBoxLayout(page);
    frame->setParent(page);
    layout->addWidget(frame);
    layout->addStretch(1);
    // The tab is named by the frame's title without its padding: " Contacts " becomes "Contacts".
    m_tabs->addTab(page, frame->title().trimmed());
    if (load)
        load();
    if (save)
        m_frameSaves.push_back(std::move(save));
}

void SetupDialog::LoadSetupInfo()
{
    // The leading :: calls the free function of the same name, not this member.
    const SetupInfo s = ::LoadSetupInfo();
    m_chkDesktop->setChecked(s.desktopLink);
    m_chkStartup->setChecked(s.startupLink);
    m_cboDateDisplay->setCurrentIndex(s.dateEntry);
    const int email = m_cboEmail->findText(s.emailClient);
    if (email >= 0) {
        m_cboEmail->setCurrentIndex(email);
    } else {
        // Appended and selected, so saving writes back the same text rather than the first entry.
        m_cboEmail->addItem(s.emailClient); // a value written elsewhere is shown as it is
        m_cboEmail->setCurrentIndex(m_cboEmail->count() - 1);
    }
    m_pictures = s.pictures;
    m_txtMailServer->setText(s.mailServer);
    m_chkSplash->setChecked(s.splashScreen);
    m_chkCalendarStart->setChecked(s.calendarStart);
    m_chkPrompt->setChecked(s.promptScreen);
    m_chkScreen->setChecked(s.maximised);
}

SetupInfo SetupDialog::info() const
{
    SetupInfo s;
    s.promptScreen = m_chkPrompt->isChecked();
    s.calendarStart = m_chkCalendarStart->isChecked();
    s.splashScreen = m_chkSplash->isChecked();
    s.maximised = m_chkScreen->isChecked();
    s.desktopLink = m_chkDesktop->isChecked();
    s.startupLink = m_chkStartup->isChecked();
    // Any index other than 1, including -1 when the box is empty, is stored as 0.
    s.dateEntry = m_cboDateDisplay->currentIndex() == 1 ? 1 : 0;
    s.emailClient = m_cboEmail->currentText();
    s.pictures = m_pictures;
    s.mailServer = m_txtMailServer->text();
    return s;
}

void SetupDialog::SaveSetupInfo()
{
    // This must come before info(), which copies m_pictures.
    ensureDefaultPictures(); // the month pictures that name no file become "DefaultL.jpg"
    SetupInfo s = info();
    QString failed;
    const bool saved = ::SaveSetupInfo(s, &failed);
    m_pictures = s.pictures;
    // The frames save even when the settings file could not be written; the message comes after
    // them.
    for (const auto& save : m_frameSaves)
        save();
    if (!saved)
        tell(tr("Your Setup choices could not be saved: the settings file\n%1\ncannot be written.")
                 .arg(failed),
             PromptIcon::Exclamation);
}

void SetupDialog::done(int result)
{
    // done can be reached more than once on the way out; the flag makes the settings save only
    // once.
    if (!m_saved) {
        m_saved = true;
        SaveSetupInfo();
    }
    QDialog::done(result);
}

void SetupDialog::shortcutChanged(LinkDestination destination, QCheckBox* box)
{
    // The box's new state asks for the launcher to be made or removed.
    setLauncher(destination, box->isChecked(), launcherIcon());
    // The box shows what is there, also when the launcher could not be written or removed.
    box->setChecked(bIsLink(destination, QString::fromLatin1(LauncherName)));
}

QString SetupDialog::launcherIcon()
{
    const QString name = QString::fromLatin1(InstalledIconName);
    // The first of the three theme files found makes the program use the theme's icon name.
    for (const char* file : { "icons/hicolor/scalable/apps/%1.svg", "icons/hicolor/256x256/apps/%1.png",
                              "icons/hicolor/48x48/apps/%1.png" })
        if (!QStandardPaths::locate(QStandardPaths::GenericDataLocation, QString::fromLatin1(file).arg(name)).isEmpty())
            return name;
    // Not installed (run from its build or a portable folder): a picture of our own in the program folder.
    const QString png = programFile(QStringLiteral("ostrel-icon.png"));
    if (!QFileInfo::exists(png)) {
        // QSaveFile keeps a half-written picture from being left behind: the file appears only
        // when commit runs after a good save.
        QSaveFile file(png);
        if (file.open(QIODevice::WriteOnly)
            && MainWindowPictures::categoryIcon(QStringLiteral("QuickReference")).pixmap(128, 128).save(&file, "PNG"))
            file.commit();
    }
    // The path is returned whether or not the picture could be written.
    return png;
}

void showSetup(QWidget* mainWindow)
{
    SetupDialog dialog(mainWindow);
    const QSize size(twipsToPixelsX(11775), twipsToPixelsY(7800));
    dialog.resize(size);
    QScreen* screen = mainWindow ? mainWindow->screen() : QGuiApplication::primaryScreen();
    // With no screen, a 1366 by 768 area at the origin stands in.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
    const int top = mainWindow ? mainWindow->frameGeometry().top() + twipsToPixelsY(400) : area.top();
    // Centred across the area: on a 1920 pixel wide area at 0, a 780 pixel wide dialog goes to x
    // 570. It is never placed above the area's top.
    dialog.move(area.left() + (area.width() - size.width()) / 2, std::max(area.top(), top));
    dialog.exec();
}
