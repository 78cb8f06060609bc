// SPDX-License-Identifier: GPL-3.0-or-later
#include "NoteFile.h"

#include "Files.h"
#include "Globals.h"
#include "SealedBook.h"

#include <QFile>
#include <QFileInfo>
#include <QTextDocument>

namespace {

// The book open in memory when it is encrypted: the notes are then sealed under its key.
SealedBook* encryptedBook()
{
    return SealedBook::forPath(Ostrel::DataPath);
}

} // namespace

bool NoteFile::load(QTextDocument& document)
{
    m_loadFailed = false;
    document.clear();
    if (!QFileInfo::exists(m_path)) {
        const bool created = encryptedBook() ? writeSealedFile(m_path, QByteArray(), encryptedBook()->key())
                                             : writeFileAtomically(m_path, QByteArray());
        document.setModified(false);
        return created;
    }
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_loadFailed = true;
        document.setModified(false);
        return false;
    }
    QByteArray bytes = file.readAll();
    if (looksSealed(bytes)) {
        // A sealed note opens only with the encrypted book's key; it is never written over unread.
        std::optional<QByteArray> plain = encryptedBook() ? unseal(bytes, encryptedBook()->key()) : std::nullopt;
        if (!plain) {
            m_loadFailed = true;
            document.setModified(false);
            return false;
        }
        bytes = *plain;
        plain->fill('\0');
    }
    const QString text = QString::fromUtf8(bytes);
    bytes.fill('\0');
    if (Qt::mightBeRichText(text))
        document.setHtml(text);
    else
        document.setPlainText(text);
    document.setModified(false);
    return true;
}

bool NoteFile::save(QTextDocument& document, QString* error)
{
    if (m_loadFailed && !document.isModified())
        return true; // never replace a note we could not read with an empty text
    QByteArray html = document.toHtml().toUtf8();
    const bool written = encryptedBook() ? writeSealedFile(m_path, html, encryptedBook()->key(), error)
                                         : writeFileAtomically(m_path, html, error);
    html.fill('\0');
    if (!written)
        return false;
    m_loadFailed = false;
    document.setModified(false);
    return true;
}
