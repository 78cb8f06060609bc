// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A note kept in a file as rich text: the form the Info notes and the jotter share.

#include <QString>

class QTextDocument;

// A file holding plain text is read as plain text; writing is atomic. While the book is encrypted the note is
// sealed under the book's key, and a sealed note is read only with it.
class NoteFile {
public:
    explicit NoteFile(QString path)
        : m_path(std::move(path))
    {
    }

    QString path() const { return m_path; }

    // Creates the file empty when missing, then loads it into `document`. A file that cannot be read
    // leaves the document empty and is then only written over when the user has changed the text.
    // False when the file could not be read or created.
    bool load(QTextDocument& document);
    // Writes the document as rich text, atomically. False (with the reason in `error`) when it could not.
    bool save(QTextDocument& document, QString* error = nullptr);

private:
    QString m_path;
    bool m_loadFailed = false;
};
