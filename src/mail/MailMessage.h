// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The message the e-mail window sends, and the checks every text passes before it reaches a header.

#include <QByteArray>
#include <QString>
#include <QStringList>

struct MailMessage {
    QString from; // sender address
    QString to; // recipient address
    QString subject;
    QString body; // the typed message text (may be blank)
    QByteArray picture; // the page picture as JPEG bytes (may be empty)
    QString pictureName = QStringLiteral("EmailFile.jpg");
    QString attachment; // full path of one extra file, or blank
};

// A plain address "local@domain": dot-atom local part, a domain of letters, digits and hyphens (or an
// address literal in brackets), no blanks, no line breaks, at most 254 characters.
bool isMailAddress(const QString& address);

// A host name, an IPv4 address or an IPv6 address (with or without brackets).
bool isServerName(const QString& server);

// A text made fit for one header line: line breaks and other control characters become blanks, and a
// text that is not plain ASCII is written as RFC 2047 encoded words. Never contains CR or LF.
QByteArray headerText(const QString& text);

// A file name fit for a MIME part (the last path component, with no control characters or quotes).
QString attachmentName(const QString& path);

// The header lines of the message (From, To, Subject, Date, Message-ID), each without CR or LF.
QList<QByteArray> messageHeaders(const MailMessage& message);

// Why the message cannot be sent as it stands (a blank when it can): addresses checked, the extra
// attachment readable.
QString messageProblem(const MailMessage& message);
