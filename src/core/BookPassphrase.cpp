#include "BookPassphrase.h"

#include "Prompt.h"
#include "SealedBook.h"

#include <QDir>

#include <unistd.h>

BookOpening OpenEncryptedBook(const QString& path, int tries, const PassphraseSource& source)
{
    if (!isSealedFile(path))
        return BookOpening::Plain;
    const QString shown = QDir::toNativeSeparators(path);
    for (int attempt = 1; attempt <= tries; ++attempt) {
        std::optional<QString> passphrase;
        if (source) {
            passphrase = source();
        } else if (auto answer = askPassword(QStringLiteral("The book %1 is encrypted.\nPassphrase:").arg(shown))) {
            passphrase = answer->password;
        }
        if (!passphrase)
            return BookOpening::Refused;
        SealError error = SealError::None;
        if (SealedBook::open(path, *passphrase, &error))
            return BookOpening::Opened;
        if (error != SealError::WrongPassphrase) {
            tell(sealErrorText(error, shown) + QStringLiteral("\n\nThe file is kept as it is; nothing was changed."),
                 PromptIcon::Critical);
            return BookOpening::Refused;
        }
        if (attempt < tries)
            tell(QStringLiteral("The passphrase is wrong. Please try again."), PromptIcon::Exclamation);
    }
    tell(QStringLiteral("The passphrase was wrong %1 times. Ostrel ends; nothing was changed.").arg(tries),
         PromptIcon::Critical);
    return BookOpening::Refused;
}

std::optional<QString> readPassphraseFd(int fd)
{
    QByteArray bytes;
    char c = 0;
    for (;;) {
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0)
            return std::nullopt;
        if (n == 0 || c == '\n')
            break;
        bytes.append(c);
    }
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    QString text = QString::fromUtf8(bytes);
    bytes.fill('\0');
    return text;
}
