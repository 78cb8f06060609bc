// SPDX-License-Identifier: GPL-3.0-or-later
#include "EmailWindow.h"

#include "BookSecurity.h"
#include "DIBSection.h"
#include "Globals.h"
#include "JpegFile.h"
#include "Look.h"
#include "PreviewWindow.h"
#include "ProgramFolder.h"
#include "Prompt.h"
#include "SecretStore.h"
#include "ShownPage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {


QLineEdit* field(QFormLayout* form, const QString& label, const QString& name, QWidget* editor = nullptr)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    auto* caption = new QLabel(label);
    caption->setBuddy(edit);
    edit->setAccessibleName(label);
    form->addRow(caption, editor ? editor : edit);
    return edit;
}

} // namespace

// Stores the page function without calling it; Form_Activate calls it on the first show. The
// constructor builds the fields, the message box, the status area and the buttons, and wires them
// to the sender. It ends with init_me, so the status reads "Ready" before the window ever shows.
EmailWindow::EmailWindow(std::function<QImage()> page, QWidget* parent)
    : QDialog(parent)
    , m_page(std::move(page))
{
    setObjectName(QStringLiteral("frmEmail"));
    setWindowTitle(tr("Email"));
    setAccessibleName(windowTitle());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // installEmailWindow makes this window on the stack and runs exec, so Qt must not delete it
    // when it closes.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* form = new QFormLayout;
    txt_smtp_server = field(form, tr("SMTP server"), QStringLiteral("txt_smtp_server"));
    txt_email_from = field(form, tr("Email from"), QStringLiteral("txt_email_from"));
    txt_email_to = field(form, tr("Email to"), QStringLiteral("txt_email_to"));
    txt_subject = field(form, tr("Subject"), QStringLiteral("txt_subject"));
    // The attach box with its browse button.
    auto* attachRow = new QWidget;
    auto* attachLayout = new QHBoxLayout(attachRow);
    attachLayout->setContentsMargins(0, 0, 0, 0);
    txt_attach = new QLineEdit(attachRow);
    txt_attach->setObjectName(QStringLiteral("txt_attach"));
    cmdAttach = new QToolButton(attachRow);
    cmdAttach->setText(QStringLiteral("..."));
    cmdAttach->setShortcut(QKeySequence(QKeySequence::Open));
    cmdAttach->setToolTip(tr("Choose a file to attach"));
    cmdAttach->setAccessibleName(tr("Choose a file to attach"));
    attachLayout->addWidget(txt_attach, 1);
    attachLayout->addWidget(cmdAttach);
    auto* attachLabel = new QLabel(tr("Attach"));
    attachLabel->setBuddy(txt_attach);
    txt_attach->setAccessibleName(tr("Attach"));
    form->addRow(attachLabel, attachRow);
    txt_smtp_server->setMaxLength(MailServerMaxLength);
    // Both address fields are cut at 254 characters. The server field uses MailServerMaxLength.
    for (QLineEdit* e : { txt_email_from, txt_email_to })
        e->setMaxLength(254);

    auto* messageFrame = new QGroupBox(tr(" Message text "));
    txt_message_text = new QPlainTextEdit(messageFrame);
    txt_message_text->setObjectName(QStringLiteral("txt_message_text"));
    txt_message_text->setAccessibleName(tr("Message text"));
    txt_message_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txt_message_text->setTabChangesFocus(true);
    auto* messageLayout = new QVBoxLayout(messageFrame);
    messageLayout->addWidget(txt_message_text);

    lblMessage = new QLabel;
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setAlignment(Qt::AlignCenter);
    lblMessage->setWordWrap(true);
    lblMessage->setMinimumHeight(80);
    QFont statusFont(QStringLiteral("Arial"), 12);
    statusFont.setBold(true);
    lblMessage->setFont(statusFont);
    // The status text itself is what a screen reader reads out.
    lblMessage->setAccessibleDescription(tr("Status"));

    cmdSend = new QPushButton(tr("&Send"));
    cmdSend->setObjectName(QStringLiteral("cmdSend"));
    cmdSend->setAccessibleName(tr("Send"));
    cmdSend->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    // With auto-default off, pressing Enter in a line edit does not press Send or Cancel.
    cmdSend->setAutoDefault(false);
    cmdCancel = new QPushButton(tr("Cancel"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAccessibleName(tr("Cancel sending"));
    cmdCancel->setAutoDefault(false);
    // Cancel is visible only while a send runs: SendEmail shows it and onFinished hides it again.
    cmdCancel->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSend);
    buttons->addWidget(cmdCancel);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(messageFrame, 1);
    // The status keeps its height: a longer text (several error lines) scrolls inside it rather than pushing
    // the fields up.
    auto* status = new QScrollArea;
    status->setObjectName(QStringLiteral("scrStatus"));
    status->setWidget(lblMessage);
    status->setWidgetResizable(true);
    status->setFrameShape(QFrame::NoFrame);
    status->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The status height is at least 80 pixels, or four lines of the bold status font plus 8. For
    // example, a line spacing of 19 gives 4 * 19 + 8 = 84.
    status->setFixedHeight(std::max(80, 4 * QFontMetrics(statusFont).lineSpacing() + 8));
    status->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(status);
    layout->addLayout(buttons);
    setMinimumWidth(520);

    m_sender = new MailSender(this);
    // A progress text replaces the status only while the sender runs. A late status would
    // otherwise overwrite the result text set by onFinished.
    connect(m_sender, &MailSender::status, this, [this](const QString& text) {
        if (m_sender->isRunning())
            setStatus(tr("Transmitting...Please Wait") + QStringLiteral("\r\n") + text, QColor(255, 0, 0));
    });
    connect(m_sender, &MailSender::finished, this, &EmailWindow::onFinished);
    connect(cmdSend, &QPushButton::clicked, this, &EmailWindow::cmdSend_Click);
    // Cancel goes straight to the sender. The outcome still arrives through finished, where
    // result.cancelled picks the status text.
    connect(cmdCancel, &QPushButton::clicked, m_sender, &MailSender::cancel);
    connect(cmdAttach, &QToolButton::clicked, this, &EmailWindow::chooseAttachment);
    // After a send, Send waits for a change of the recipient, the subject or the attachment.
    for (QLineEdit* e : { txt_email_to, txt_subject, txt_attach })
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (!m_sender->isRunning())
                cmdSend->setEnabled(true);
        });

    init_me();
}

EmailWindow::~EmailWindow() = default;

QString EmailWindow::pictureFile()
{
    return programFile(QStringLiteral("EmailFile.jpg"));
}

bool EmailWindow::isSending() const
{
    return m_sender->isRunning();
}

void EmailWindow::setStatus(const QString& text, const QColor& colour)
{
    Look::setTextColour(lblMessage, colour);
    lblMessage->setText(text);
}

void EmailWindow::init_me()
{
    setStatus(tr("Ready"), QColor(0, 0, 255));
}

void EmailWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The window is centred on its screen's available area on every show, not only the first.
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    // Once per opening: a message box closing over the window must not reset the status or the picture.
    if (!m_activated) {
        m_activated = true;
        Form_Activate();
    }
}

// Takes the page picture once and keeps a second copy in Page2, which is the one encoded and sent.
// It then loads the mail settings. The From field takes the saved sender only when it is still
// empty, so an address already put there stays.
void EmailWindow::Form_Activate()
{
    init_me();
    // With no page function, Page and Page2 are null images.
    Page = m_page ? m_page() : QImage();
    Page2 = Page;
    // Lets the window paint before the settings are read.
    QCoreApplication::processEvents();
    m_settings = loadMailSettings();
    txt_smtp_server->setText(m_settings.server);
    if (txt_email_from->text().isEmpty())
        txt_email_from->setText(m_settings.from);
}

// Each add puts the new error line in front of the current status text, so the last problem found
// is on top and the earlier text stays below. For example, with no subject and no recipient,
// "Ready" becomes "Error: no Email to.\r\nError: no Subject.\r\nReady\r\n\r\n". The status colour
// is not changed. The checks use the trimmed texts, and SendEmail sends those same trimmed
// addresses.
bool EmailWindow::form_errors()
{
    bool missing = false;
    auto add = [this, &missing](const QString& what) {
        lblMessage->setText(tr("Error: ") + what + QStringLiteral(".\r\n") + lblMessage->text()
                            + QStringLiteral("\r\n"));
        missing = true;
    };
    const QString subject = txt_subject->text().trimmed();
    const QString to = txt_email_to->text().trimmed();
    const QString from = txt_email_from->text().trimmed();
    const QString server = txt_smtp_server->text().trimmed();
    if (subject.isEmpty())
        add(tr("no Subject"));
    if (to.isEmpty())
        add(tr("no Email to"));
    else if (!isMailAddress(to))
        add(tr("Email to is not an e-mail address"));
    if (from.isEmpty())
        add(tr("no Email from"));
    else if (!isMailAddress(from))
        add(tr("Email from is not an e-mail address"));
    if (server.isEmpty())
        add(tr("no SMTP server"));
    else if (!isServerName(server))
        add(tr("SMTP server is not a server name"));
    return missing;
}

void EmailWindow::cmdSend_Click()
{
    // A click while a send is running does nothing.
    if (m_sender->isRunning())
        return;
    if (form_errors())
        return;
    // The wait cursor covers only the JPEG step and the password prompt. It is restored when this
    // method returns, while the window's busy cursor from SendEmail lasts until onFinished.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    setStatus(tr("Transmitting...Please Wait"), QColor(255, 0, 0));
    cmdSend->setEnabled(false);
    // Paints the red status before the encoding starts.
    QCoreApplication::processEvents();

    // The page picture: a 24-bit buffer of the page, saved as JPEG at quality 90. The send goes on when
    // the file cannot be written, with the picture it made.
    const QString file = pictureFile();
    cDIBSection dib;
    JpegError error;
    // Clearing first means that a failed conversion sends an empty picture, not the picture of an
    // earlier send.
    m_picture.clear();
    // When the conversion fails, m_picture stays empty. Outside an encrypted book, the branch
    // below then reports that the file could not be saved.
    if (dib.CreateFromPicture(Page2))
        m_picture = EncodeJpeg(dib, 90, &error);
    if (BookSecurity::isEncrypted(Ostrel::DataPath)) {
        // The page of an encrypted book is mailed from memory: no picture of it stays on the disk.
        QFile::remove(file);
    } else if (m_picture.isEmpty() || !WriteJpegFile(m_picture, file, &error)) {
        tell(tr("Failed to save the picture to the file: '") + file + QStringLiteral("'"),
             PromptIcon::Exclamation);
    }

    // The send goes on even after the save failed, with whatever picture was made.
    SendEmail();
    QGuiApplication::restoreOverrideCursor();
}

// Works on a copy of the settings, with the server taken from the field, so editing the field does
// not change m_settings. The password flags are reset first, so that onFinished acts only on what
// this send used.
void EmailWindow::SendEmail()
{
    MailSettings settings = m_settings;
    settings.server = txt_smtp_server->text().trimmed();
    MailAccount account = mailAccount(settings);
    m_passwordToRemember.reset();
    m_usedRememberedPassword = false;
    // With an empty user, no password is looked up or asked for.
    if (!account.user.isEmpty()) {
        if (std::optional<QString> remembered = MailSecret::lookup(account.server, account.user)) {
            account.password = *remembered;
            m_usedRememberedPassword = true;
        } else {
            const std::optional<PasswordAnswer> answer
                = askPassword(tr("Password of %1 at %2:").arg(account.user, account.server), true,
                              tr("Email"));
            // When no password is given, nothing is started. Send is enabled again because
            // cmdSend_Click disabled it, and cmdSend_Click still restores the wait cursor.
            if (!answer) {
                setStatus(tr("Not sent: no password was given."), QColor(255, 0, 0));
                cmdSend->setEnabled(true);
                return;
            }
            account.password = answer->password;
            // A typed password is stored only after the server has accepted it, in onFinished.
            if (answer->remember)
                m_passwordToRemember = answer->password;
        }
    }
    MailMessage message;
    message.from = txt_email_from->text().trimmed();
    message.to = txt_email_to->text().trimmed();
    // The subject is sent as typed; only the addresses and the attachment path are trimmed.
    message.subject = txt_subject->text();
    message.body = txt_message_text->toPlainText();
    message.picture = m_picture;
    message.attachment = txt_attach->text().trimmed();
    cmdCancel->show();
    cmdCancel->setEnabled(true);
    setCursor(Qt::BusyCursor);
    // The result comes back through the sender's finished signal into onFinished.
    m_sender->start(account, message);
}

// After a success, Send stays disabled until the recipient, the subject or the attachment changes,
// through the textChanged connections. A password typed with "remember" is stored under the server
// in the field and the user of m_settings.
void EmailWindow::onFinished(const MailResult& result)
{
    unsetCursor();
    cmdCancel->hide();
    if (result.ok) {
        setStatus(tr("Message sent.\r\n"), QColor(0, 0, 255));
        cmdSend->setEnabled(false);
        if (m_passwordToRemember) {
            QString why;
            if (!MailSecret::store(txt_smtp_server->text().trimmed(), m_settings.user, *m_passwordToRemember, &why))
                tell(tr("The password could not be remembered: ") + why, PromptIcon::Exclamation,
                     tr("Email"));
        }
        m_passwordToRemember.reset();
        emit sendFinished(true);
        return;
    }
    // The pending password is dropped on any failure, so a refused or unused password is never
    // stored.
    m_passwordToRemember.reset();
    if (result.cancelled) {
        setStatus(tr("Sending cancelled: the message was not sent."), QColor(255, 0, 0));
    } else {
        // A remembered password the server refuses is forgotten, so the next send asks again.
        if (result.loginDenied && m_usedRememberedPassword)
            MailSecret::forget(txt_smtp_server->text().trimmed(), m_settings.user);
        setStatus(tr("The message was not sent."), QColor(255, 0, 0));
        tell(result.text(), PromptIcon::Critical, tr("Mail Error"));
    }
    cmdSend->setEnabled(true);
    emit sendFinished(false);
}

void EmailWindow::chooseAttachment()
{
    // The dialog starts at the current attachment text. Cancelling returns an empty name, which
    // leaves the field unchanged.
    const QString file = QFileDialog::getOpenFileName(this, tr("Attach"), txt_attach->text());
    if (!file.isEmpty())
        txt_attach->setText(file);
}

void EmailWindow::closeEvent(QCloseEvent* event)
{
    // Closing the window stops a send that is running; the window closes either way.
    m_sender->cancel();
    QDialog::closeEvent(event);
}

void EmailWindow::reject()
{
    // Escape also comes through reject, so it cancels the send too.
    m_sender->cancel();
    QDialog::reject();
}

void installEmailWindow()
{
    // Each press builds a new window, parented to the preview and run modally. The settings are
    // therefore read again each time, and the page is rendered at MailPictureDpi only when the
    // window first shows.
    Print::PreviewEmailWindow = [](QWidget* preview) {
        EmailWindow window([] { return Print::renderShownPage(MailPictureDpi); }, preview);
        window.exec();
    };
}
