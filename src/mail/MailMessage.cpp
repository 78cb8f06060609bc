// SPDX-License-Identifier: GPL-3.0-or-later
#include "MailMessage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QUuid>
#include <arpa/inet.h>
#include <cstdlib>

namespace {

// C0 control characters and DEL count; one anywhere rejects an address or a server name.
bool hasControl(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

// Characters above 0x7E are rejected first, so `isLetterOrNumber` only ever sees ASCII here.
bool isAtext(QChar c)
{
    if (c.unicode() > 0x7E || c.unicode() <= 0x20)
        return false;
    if (c.isLetterOrNumber())
        return true;
    return QStringLiteral("!#$%&'*+-/=?^_`{|}~").contains(c);
}

// The `< 0x80` test is needed because `isLetterOrNumber` also accepts non-ASCII letters, which a
// label may not hold.
bool isHostLabel(const QString& label)
{
    if (label.isEmpty() || label.size() > 63 || label.startsWith(QLatin1Char('-')) || label.endsWith(QLatin1Char('-')))
        return false;
    for (QChar c : label)
        if (!(c.unicode() < 0x80 && (c.isLetterOrNumber() || c == QLatin1Char('-'))))
            return false;
    return true;
}

bool isHostName(const QString& name)
{
    if (name.isEmpty() || name.size() > 253)
        return false;
    // Splitting on dots turns a leading, trailing or doubled dot into an empty label, which fails.
    const QStringList labels = name.split(QLatin1Char('.'));
    for (const QString& label : labels)
        if (!isHostLabel(label))
            return false;
    return true;
}

bool isIpAddress(const QString& text)
{
    // `toLatin1` turns characters it cannot hold into '?', which neither address form accepts. The
    // 16-byte buffer fits an IPv6 address.
    const QByteArray a = text.toLatin1();
    unsigned char buffer[16];
    return !text.isEmpty()
        && (inet_pton(AF_INET, a.constData(), buffer) == 1 || inet_pton(AF_INET6, a.constData(), buffer) == 1);
}

} // namespace

bool isMailAddress(const QString& address)
{
    if (address.isEmpty() || address.size() > 254 || hasControl(address))
        return false;
    // The last '@' splits the address; an earlier '@' then fails the atext check. Rejected: at 0
    // (empty local part), at the last position (empty domain), and a local part longer than 64
    // characters.
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    if (at <= 0 || at == address.size() - 1 || at > 64)
        return false;
    const QString local = address.left(at);
    const QString domain = address.mid(at + 1);
    // Local part: atoms separated by single dots.
    for (const QString& atom : local.split(QLatin1Char('.'))) {
        if (atom.isEmpty())
            return false;
        for (QChar c : atom)
            if (!isAtext(c))
                return false;
    }
    if (domain.startsWith(QLatin1Char('[')) && domain.endsWith(QLatin1Char(']'))) {
        QString literal = domain.mid(1, domain.size() - 2);
        if (literal.startsWith(QLatin1String("IPv6:"), Qt::CaseInsensitive))
            literal = literal.mid(5);
        return isIpAddress(literal);
    }
    // The dot is required, so a one-label domain such as "localhost" is not a mail domain.
    return isHostName(domain) && domain.contains(QLatin1Char('.'));
}

bool isServerName(const QString& server)
{
    if (server.isEmpty() || hasControl(server))
        return false;
    QString s = server;
    if (s.startsWith(QLatin1Char('[')) && s.endsWith(QLatin1Char(']')))
        return s.contains(QLatin1Char(':')) && isIpAddress(s.mid(1, s.size() - 2));
    if (s.contains(QLatin1Char(':')))
        return isIpAddress(s);
    return isHostName(s);
}

QByteArray headerText(const QString& text)
{
    QString clean;
    clean.reserve(text.size());
    // Every control character, CR and LF included, becomes a blank, which is why the result never
    // spans lines.
    for (QChar c : text)
        clean += (c.unicode() < 0x20 || c.unicode() == 0x7F) ? QChar(QLatin1Char(' ')) : c;
    clean = clean.trimmed();
    // Plain ASCII without "=?" is returned as it stands, cut to 900 bytes.
    bool ascii = true;
    for (QChar c : clean)
        if (c.unicode() > 0x7E)
            ascii = false;
    // A text that could be mistaken for an encoded word is encoded too.
    if (ascii && !clean.contains(QLatin1String("=?")))
        return clean.toLatin1().left(900);
    // Encoded words of at most 75 characters, split between whole characters.
    QByteArray out;
    // A chunk holds at most 45 UTF-8 bytes. These encode to 60 Base64 characters, and with the 12
    // of "=?UTF-8?B?" and "?=" each word is 72 characters, within 75.
    QByteArray chunk;
    auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!out.isEmpty())
            out += ' ';
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < clean.size(); ++i) {
        // A surrogate pair is taken whole so the four UTF-8 bytes of that character never fall
        // into two words.
        QString ch(clean.at(i));
        if (clean.at(i).isHighSurrogate() && i + 1 < clean.size())
            ch += clean.at(++i);
        const QByteArray bytes = ch.toUtf8();
        if (chunk.size() + bytes.size() > 45)
            flush();
        chunk += bytes;
        // The loop stops once the output passes 900 bytes, and the pending chunk is still flushed,
        // so the result can run one word past that.
        if (out.size() > 900)
            break;
    }
    flush();
    return out;
}

QString attachmentName(const QString& path)
{
    // Quotes and backslashes are dropped along with control characters; a name left empty becomes
    // "attachment".
    QString name = QFileInfo(path).fileName();
    QString clean;
    for (QChar c : name)
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F && c != QLatin1Char('"') && c != QLatin1Char('\\'))
            clean += c;
    return clean.isEmpty() ? QStringLiteral("attachment") : clean;
}

QList<QByteArray> messageHeaders(const MailMessage& message)
{
    const QString from = message.from.trimmed();
    const QString to = message.to.trimmed();
    QByteArray domain = from.mid(from.lastIndexOf(QLatin1Char('@')) + 1).toLatin1();
    if (domain.isEmpty() || hasControl(from))
        domain = "localhost";
    const QDateTime now = QDateTime::currentDateTime();
    // The offset is in seconds. For example, -16200 gives 16200/3600 = 4 hours and 1800/60 = 30
    // minutes, so the zone is "-0430".
    const int offset = now.offsetFromUtc();
    const QByteArray zone = QStringLiteral("%1%2%3")
                                .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                                .arg(std::abs(offset) / 3600, 2, 10, QLatin1Char('0'))
                                .arg(std::abs(offset) % 3600 / 60, 2, 10, QLatin1Char('0'))
                                .toLatin1();
    // The C locale keeps day and month names as the English abbreviations a mail date needs,
    // whatever the user's language.
    const QByteArray rfcDate
        = QLocale::c().toString(now, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")).toLatin1() + zone;
    return {
        "From: " + headerText(from),
        "To: " + headerText(to),
        "Subject: " + headerText(message.subject),
        "Date: " + rfcDate,
        "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@' + domain + '>',
    };
}

// The checks run in a fixed order: sender, recipient, then attachment. Only the first problem is
// returned, and a blank attachment is not checked.
QString messageProblem(const MailMessage& message)
{
    if (!isMailAddress(message.from.trimmed()))
        return QCoreApplication::translate("MailMessage", "The sender \"%1\" is not an e-mail address.").arg(message.from.simplified());
    if (!isMailAddress(message.to.trimmed()))
        return QCoreApplication::translate("MailMessage", "The recipient \"%1\" is not an e-mail address.").arg(message.to.simplified());
    const QString attach = message.attachment.trimmed();
    if (!attach.isEmpty()) {
        const QFileInfo info(attach);
        if (!info.isFile() || !info.isReadable())
            return QCoreApplication::translate("MailMessage", "The file to attach cannot be read: %1").arg(attach.simplified());
    }
    return QString();
}
