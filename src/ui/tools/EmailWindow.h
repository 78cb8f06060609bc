// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The e-mail window (frmEmail): sends the page shown in the print preview as a JPEG picture
// ("EmailFile.jpg" in the program folder), with an optional extra file, through the mail server of Setup.

#include "MailSettings.h"
#include "SmtpSender.h"

#include <QDialog>
#include <QImage>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class EmailWindow : public QDialog {
    Q_OBJECT
public:
    // `page` is the picture of the shown page (taken once, when the window first shows).
    explicit EmailWindow(std::function<QImage()> page, QWidget* parent = nullptr);
    ~EmailWindow() override;

    QLineEdit* txt_smtp_server = nullptr;
    QLineEdit* txt_email_from = nullptr;
    QLineEdit* txt_email_to = nullptr;
    QLineEdit* txt_subject = nullptr;
    QLineEdit* txt_attach = nullptr;
    QToolButton* cmdAttach = nullptr;
    QPlainTextEdit* txt_message_text = nullptr;
    QLabel* lblMessage = nullptr;
    QPushButton* cmdSend = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Copies of the shown page; Page2 is the one saved and sent.
    QImage Page;
    QImage Page2;

    void init_me();
    // True when a field is missing or unusable; each problem adds an "Error: " line to the status.
    bool form_errors();
    void cmdSend_Click();
    void SendEmail();
    bool isSending() const;

    // The page picture file: the program folder followed by "EmailFile.jpg".
    static QString pictureFile();

signals:
    // A send ended (sent, failed or cancelled).
    void sendFinished(bool sent);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void Form_Activate();
    void setStatus(const QString& text, const QColor& colour);
    void onFinished(const MailResult& result);
    void chooseAttachment();

    std::function<QImage()> m_page;
    bool m_activated = false;
    MailSettings m_settings;
    MailSender* m_sender = nullptr;
    QByteArray m_picture;
    // The password typed for this send, kept only to be remembered after a successful send.
    std::optional<QString> m_passwordToRemember;
    bool m_usedRememberedPassword = false;
};

// The size of the mailed picture: the whole page at this many dots per inch (a Letter page is then
// 1275 x 1650 pixels: 8-point text stays legible and the JPEG stays a few hundred kilobytes).
inline constexpr double MailPictureDpi = 150;

// Makes the preview's E-Mail button open this window over the preview with the page it shows.
void installEmailWindow();
