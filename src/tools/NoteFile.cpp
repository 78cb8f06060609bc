#include "NoteFile.h"

#include "Files.h"

#include <QFile>
#include <QFileInfo>
#include <QTextDocument>

bool NoteFile::load(QTextDocument& document)
{
    m_loadFailed = false;
    document.clear();
    if (!QFileInfo::exists(m_path)) {
        const bool created = writeFileAtomically(m_path, QByteArray());
        document.setModified(false);
        return created;
    }
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_loadFailed = true;
        document.setModified(false);
        return false;
    }
    const QString text = QString::fromUtf8(file.readAll());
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
    if (!writeFileAtomically(m_path, document.toHtml().toUtf8(), error))
        return false;
    m_loadFailed = false;
    document.setModified(false);
    return true;
}
