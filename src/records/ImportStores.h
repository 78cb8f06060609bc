// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the imports share: the sibling's databases opened read-only (schema not trusted, checked before they
// are read), the records database written in transactions of whole records with texts cut to their fields,
// the address rows and the pointer shown while an import works.

#include "ContactImport.h"
#include "Database.h"
#include "Prompt.h"
#include "Settings.h"
#include "VCard.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <algorithm>
#include <memory>

namespace ContactImport::detail {


    // ---------------------------------------------------------------------------------------------------------
    // The sibling's databases: read-only, schema not trusted, checked before reading.

    class SourceDatabase {
    public:
        ~SourceDatabase()
        {
            for (sqlite3_stmt* s : m_statements)
                sqlite3_finalize(s);
            if (m_db)
                sqlite3_close_v2(m_db);
        }

        bool open(const QString& path, QString* error)
        {
            if (!QFileInfo(path).isFile()) {
                *error = QStringLiteral("The file does not exist.");
                return false;
            }
            const QByteArray name = QFile::encodeName(path);
            if (sqlite3_open_v2(name.constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
                *error = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("It cannot be opened.");
                return false;
            }
            sqlite3_extended_result_codes(m_db, 1);
            sqlite3_busy_timeout(m_db, DbBusyTimeoutMs);
            sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
            sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
            if (!exec("PRAGMA trusted_schema=OFF", error))
                return false;
            // quick_check answers "ok", or the damage it found.
            sqlite3_stmt* check = prepare("PRAGMA quick_check", error);
            if (!check)
                return false;
            QStringList found;
            int rc;
            while ((rc = sqlite3_step(check)) == SQLITE_ROW)
                found << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)));
            if (rc != SQLITE_DONE) {
                *error = QString::fromUtf8(sqlite3_errmsg(m_db));
                return false;
            }
            if (found != QStringList { QStringLiteral("ok") }) {
                *error = QStringLiteral("The database is damaged: %1").arg(found.mid(0, 3).join(QStringLiteral("; ")));
                return false;
            }
            return true;
        }

        // The table's fields that are missing (names compared without regard to case), or an error.
        bool checkTable(const QString& table, const QStringList& fields, QString* error)
        {
            sqlite3_stmt* info = prepare(QStringLiteral("PRAGMA table_info(%1)").arg(bracket(table)).toUtf8(), error);
            if (!info)
                return false;
            QStringList present;
            while (sqlite3_step(info) == SQLITE_ROW)
                present << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 1))).toUpper();
            if (present.isEmpty()) {
                *error = QStringLiteral("It has no table %1.").arg(table);
                return false;
            }
            QStringList missing;
            for (const QString& f : fields)
                if (!present.contains(f.toUpper()))
                    missing << f;
            if (!missing.isEmpty()) {
                *error = QStringLiteral("Its table %1 lacks the field%2 %3.")
                             .arg(table, missing.size() > 1 ? QStringLiteral("s") : QString(),
                                  missing.join(QStringLiteral(", ")));
                return false;
            }
            return true;
        }

        sqlite3_stmt* prepare(const QByteArray& sql, QString* error)
        {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK) {
                *error = QString::fromUtf8(sqlite3_errmsg(m_db));
                return nullptr;
            }
            m_statements << stmt;
            return stmt;
        }

        QString errorText() const { return QString::fromUtf8(sqlite3_errmsg(m_db)); }

        static QString bracket(const QString& name)
        {
            QString n = name;
            n.replace(QLatin1Char(']'), QStringLiteral("]]"));
            return QLatin1Char('[') + n + QLatin1Char(']');
        }

    private:
        bool exec(const char* sql, QString* error)
        {
            char* msg = nullptr;
            if (sqlite3_exec(m_db, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
                *error = QString::fromUtf8(msg ? msg : sqlite3_errmsg(m_db));
                sqlite3_free(msg);
                return false;
            }
            return true;
        }

        sqlite3* m_db = nullptr;
        QList<sqlite3_stmt*> m_statements;
    };

    inline QString columnText(sqlite3_stmt* stmt, int column)
    {
        const unsigned char* t = sqlite3_column_text(stmt, column);
        return t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QString();
    }

    // A yes/no field: a number other than 0, or a text the settings reader takes as true.
    inline bool columnTrue(sqlite3_stmt* stmt, int column)
    {
        switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_NULL:
            return false;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            return sqlite3_column_double(stmt, column) != 0;
        default:
            return SettingTrue(columnText(stmt, column), false);
        }
    }

    // ---------------------------------------------------------------------------------------------------------
    // The records database side: field sizes, the names index, inserts in whole-record transactions.

    class RecordsWriter {
    public:
        bool open(const QString& path, QString* error)
        {
            m_conn = std::make_unique<DbConnection>(path, DbConnection::ReadWrite);
            if (!m_conn->isOpen()) {
                *error = m_conn->errorText();
                return false;
            }
            return true;
        }

        QSqlDatabase& db() { return m_conn->db(); }

        // The declared TEXT(n) sizes of a table's fields, by upper-case name.
        QHash<QString, int> fieldSizes(const QString& table, QString* error) { return fieldSizes(db(), table, error); }

        static QHash<QString, int> fieldSizes(QSqlDatabase& db, const QString& table, QString* error)
        {
            QHash<QString, int> sizes;
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(SourceDatabase::bracket(table)))) {
                *error = q.lastError().text();
                return sizes;
            }
            static const QRegularExpression sizePattern(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
            while (q.next()) {
                const auto m = sizePattern.match(q.value(2).toString());
                sizes.insert(q.value(1).toString().toUpper(), m.hasMatch() ? m.captured(1).toInt() : 0);
            }
            if (sizes.isEmpty())
                *error = QStringLiteral("The records database has no table %1.").arg(table);
            return sizes;
        }

        // Transactions of whole records, committed at the end and now and then on the way, so a long import
        // that is stopped keeps what it had committed and never holds half a record.
        bool begin(QString* error)
        {
            if (!db().transaction()) {
                *error = db().lastError().text();
                return false;
            }
            m_inTransaction = true;
            m_since.start();
            return true;
        }

        // Due half a second after the last commit, or later when commits are slow (a busy disk): the time spent
        // committing stays a small share of the import's, however loaded the machine is.
        bool commitIfDue(QString* error)
        {
            if (m_since.elapsed() < std::max<qint64>(CommitEveryMs, CommitShare * m_lastCommitMs))
                return true;
            return commit(error) && begin(error);
        }

        bool commit(QString* error)
        {
            if (!m_inTransaction)
                return true;
            m_inTransaction = false;
            QElapsedTimer took;
            took.start();
            if (!db().commit()) {
                *error = db().lastError().text();
                db().rollback();
                return false;
            }
            m_lastCommitMs = took.elapsed();
            pending = 0;
            return true;
        }

        int pending = 0; // records added since the last commit: lost when a commit fails

        void rollback()
        {
            if (m_inTransaction)
                db().rollback();
            m_inTransaction = false;
        }

        ~RecordsWriter() { rollback(); }

    private:
        static constexpr qint64 CommitEveryMs = 500;
        static constexpr qint64 CommitShare = 25; // at least 25 times as long as the last commit took
        std::unique_ptr<DbConnection> m_conn;
        bool m_inTransaction = false;
        QElapsedTimer m_since;
        qint64 m_lastCommitMs = 0;
    };

    // A contact added with texts longer than the address book holds is told, with what was cut.
    inline void noteShortened(ImportReport& report, const QString& name, const QStringList& fields)
    {
        if (!fields.isEmpty())
            report.problems << QStringLiteral("The contact %1 was added with these fields cut to the length the "
                                              "address book holds: %2")
                                   .arg(name, fields.join(QStringLiteral(", ")));
    }

    // The address fields in insert order.
    const QStringList AddressFields
        = { QStringLiteral("PRINT"),     QStringLiteral("NAME"),      QStringLiteral("EMAIL"),
            QStringLiteral("HOMEPHONE"), QStringLiteral("WORKPHONE"), QStringLiteral("CELLPHONE"),
            QStringLiteral("FAX"),       QStringLiteral("OTHER"),     QStringLiteral("ADDRESS") };

    struct AddressRow {
        QString name, email, homePhone, workPhone, cellPhone, fax, address;
        QString other; // the notes
        bool inBook = true;
    };

    // Adds address rows marked for the book; texts are cut to the sizes of their fields, so a long value
    // from outside never makes the whole row fail.
    class AddressInserter {
    public:
        // Which duplicate test an import makes: a name that holds the new one (the sibling's contacts), or the
        // same name or e-mail (the contacts folder). Only the index for that test is built and kept.
        enum class Test { ContainedName, SameContact };

        bool prepare(RecordsWriter& writer, QString* error, Test test)
        {
            return prepareOn(writer.db(), error, test);
        }

        // The same on a connection opened elsewhere (the sync's).
        bool prepareOn(QSqlDatabase& db, QString* error, Test test = Test::SameContact)
        {
            m_test = test;
            m_sizes = RecordsWriter::fieldSizes(db, QStringLiteral("ADDRESS"), error);
            if (m_sizes.isEmpty())
                return false;
            QStringList missing;
            for (const QString& f : AddressFields)
                if (!m_sizes.contains(f))
                    missing << f;
            if (!missing.isEmpty()) {
                *error
                    = QStringLiteral("The address table lacks the fields %1.").arg(missing.join(QStringLiteral(", ")));
                return false;
            }
            for (int i = 0; i < 8; ++i)
                m_rowSizes[i] = m_sizes.value(AddressFields[i + 1]);
            m_insert = QSqlQuery(db);
            QStringList names, marks;
            for (const QString& f : AddressFields) {
                names << QLatin1Char('[') + f + QLatin1Char(']');
                marks << QStringLiteral("?");
            }
            if (!m_insert.prepare(QStringLiteral("INSERT INTO [ADDRESS] (%1) VALUES (%2)")
                                      .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))))) {
                *error = m_insert.lastError().text();
                return false;
            }
            // The names (and e-mails) already in the book, read straight from the engine: a book of many
            // thousands of addresses is read at the start of every import.
            sqlite3* h = sqliteHandle(db);
            sqlite3_stmt* st = nullptr;
            if (!h || sqlite3_prepare_v2(h, "SELECT [NAME], [EMAIL] FROM [ADDRESS]", -1, &st, nullptr) != SQLITE_OK) {
                *error = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QStringLiteral("The address book cannot be read.");
                sqlite3_finalize(st);
                return false;
            }
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                if (m_test == Test::ContainedName)
                    m_index.add(text16(st, 0));
                else
                    m_contacts.add(text16(st, 0), text16(st, 1));
            }
            if (rc != SQLITE_DONE)
                *error = QString::fromUtf8(sqlite3_errmsg(h));
            sqlite3_finalize(st);
            return rc == SQLITE_DONE;
        }

        QString fit(const QString& field, const QString& value) const
        {
            return cut(m_sizes.value(field), value);
        }

        int fieldSize(const QString& field) const { return m_sizes.value(field); }
        // The name as the book would store it.
        QString storedName(const QString& name) const { return cut(m_rowSizes[0], name); }
        bool known(const QString& name) const { return m_index.anyContains(storedName(name)); }
        // The contact imports' test: the same name, or the same e-mail.
        bool knownContact(const QString& name, const QStringList& emails) const
        {
            return m_contacts.known(storedName(name), emails);
        }
        // The same with the key of the name as stored (contactKey), made once for all the tests of a contact.
        QString contactKey(const QString& name) const { return ContactMatcher::nameKey(storedName(name)); }
        bool knownContactKey(const QString& key, const QStringList& emails) const
        {
            return m_contacts.knownKey(key, emails);
        }

        // The fields of the last row added that were longer than the book holds, each as "FIELD (n characters)".
        const QStringList& shortened() const { return m_shortened; }

        // `key`, when given, is the contactKey of the row's name.
        bool insert(const AddressRow& row, QString* error, const QString* key = nullptr)
        {
            m_shortened.clear();
            // In the order of AddressFields after PRINT; the sizes were looked up once, in prepare().
            const QString* values[] = { &row.name,      &row.email, &row.homePhone, &row.workPhone,
                                        &row.cellPhone, &row.fax,   &row.other,     &row.address };
            m_insert.addBindValue(row.inBook ? 1 : 0);
            for (int i = 0; i < 8; ++i) {
                const int size = m_rowSizes[i];
                if (size > 0 && values[i]->size() > size)
                    m_shortened << QStringLiteral("%1 (%2 characters)").arg(AddressFields[i + 1]).arg(size);
                m_insert.addBindValue(cut(size, *values[i]));
            }
            if (!m_insert.exec()) {
                *error = m_insert.lastError().text();
                return false;
            }
            m_lastId = m_insert.lastInsertId().toLongLong();
            remember(row, key);
            return true;
        }

        // The ID of the last row added.
        qint64 lastId() const { return m_lastId; }
        // Writes `row` over the address `id` (the mark for the book only when `withMark`); `changed` tells
        // whether anything differed, and nothing is written when nothing did.
        bool update(QSqlDatabase& db, qint64 id, const AddressRow& row, bool withMark, bool* changed, QString* error)
        {
            m_shortened.clear();
            const QStringList fields = { QStringLiteral("NAME"),      QStringLiteral("EMAIL"),
                                         QStringLiteral("HOMEPHONE"), QStringLiteral("WORKPHONE"),
                                         QStringLiteral("CELLPHONE"), QStringLiteral("FAX"),
                                         QStringLiteral("OTHER"),     QStringLiteral("ADDRESS") };
            const QStringList values
                = { row.name, row.email, row.homePhone, row.workPhone, row.cellPhone, row.fax, row.other, row.address };
            QSqlQuery read(db);
            read.prepare(QStringLiteral("SELECT [NAME], [EMAIL], [HOMEPHONE], [WORKPHONE], [CELLPHONE], [FAX], [OTHER], "
                                        "[ADDRESS], [PRINT] FROM [ADDRESS] WHERE [ID]=?"));
            read.addBindValue(id);
            if (!read.exec() || !read.next()) {
                *error = read.lastError().text();
                return false;
            }
            *changed = withMark && (read.value(8).toLongLong() != 0) != row.inBook;
            for (int i = 0; i < fields.size(); ++i)
                if (read.value(i).toString() != fit(fields.at(i), values.at(i)))
                    *changed = true;
            if (!*changed)
                return true;
            QStringList sets;
            for (const QString& f : fields)
                sets << QStringLiteral("[%1]=?").arg(f);
            if (withMark)
                sets << QStringLiteral("[PRINT]=?");
            QSqlQuery q(db);
            q.prepare(QStringLiteral("UPDATE [ADDRESS] SET %1 WHERE [ID]=?").arg(sets.join(QLatin1Char(','))));
            for (int i = 0; i < fields.size(); ++i) {
                const int size = m_sizes.value(fields.at(i));
                if (size > 0 && values.at(i).size() > size)
                    m_shortened << QStringLiteral("%1 (%2 characters)").arg(fields.at(i)).arg(size);
                q.addBindValue(fit(fields.at(i), values.at(i)));
            }
            if (withMark)
                q.addBindValue(row.inBook ? 1 : 0);
            q.addBindValue(id);
            if (!q.exec()) {
                *error = q.lastError().text();
                return false;
            }
            remember(row);
            return true;
        }

    private:
        // The duplicate index of the import's test learns the row.
        void remember(const AddressRow& row, const QString* key = nullptr)
        {
            if (m_test == Test::ContainedName)
                m_index.add(storedName(row.name));
            else if (key)
                m_contacts.addKey(*key, cut(m_rowSizes[1], row.email));
            else
                m_contacts.add(storedName(row.name), cut(m_rowSizes[1], row.email));
        }

        // A column as text (NULL as the empty text).
        static QString text16(sqlite3_stmt* st, int column)
        {
            const void* t = sqlite3_column_text16(st, column);
            return t ? QString(static_cast<const QChar*>(t), sqlite3_column_bytes16(st, column) / 2) : QString();
        }

        static QString cut(int size, const QString& value)
        {
            return size > 0 && value.size() > size ? value.left(size) : value;
        }

        QHash<QString, int> m_sizes;
        int m_rowSizes[8] = {}; // the sizes of AddressFields after PRINT
        Test m_test = Test::SameContact;
        QStringList m_shortened;
        QSqlQuery m_insert;
        qint64 m_lastId = -1;
        NameIndex m_index;
        ContactMatcher m_contacts;
    };

    // The address row a contact makes: a card of Ostrel's own export as it was written, one from elsewhere with
    // its chosen address composed and what the book has no column for in OTHER (`lost`: what did not fit).
    AddressRow rowOf(const VCard::Contact& c, const AddressInserter& inserter, QStringList* lost);

    constexpr qint64 MaxCardFileSize = 64 * 1024 * 1024;

    struct NamedContact {
        VCard::Contact contact;
        bool named = false; // false: the card or row gives no name and cannot be filed
        QString where; // the file (and line of a CSV row), as the user is told
    };

    // Reads the contacts of one vCard or CSV file, telling in `report` why it gives none (cannot be read, too
    // large, neither vCard nor CSV with a name column) and which of its lines could not be read (broken cards
    // are counted as skipped).
    bool readContactFile(const QString& path, ImportReport& report, QList<NamedContact>* contacts);

    // The contact import of importContactFiles(), keeping in `kept` (when given) every contact read, so
    // their dates can follow without reading the files again.
    void importContactsOf(const QString& recordsPath, const QStringList& files, ImportReport& report, bool askEach,
                          QList<NamedContact>* kept);
    // The dates import of importContactDates() over contacts already read.
    void importDatesOf(const QString& recordsPath, const QList<NamedContact>& contacts, ImportReport& report);

    inline PromptAnswer askWithNormalPointer(const QString& text, PromptButtons buttons, const QString& title)
    {
        // The hourglass of a running import gives way to the normal pointer while a question is shown.
        const bool busy
            = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && QGuiApplication::overrideCursor();
        if (busy)
            QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
        const PromptAnswer answer = ask(text, buttons, PromptIcon::Question, title);
        if (busy)
            QGuiApplication::restoreOverrideCursor();
        return answer;
    }

    class BusyPointer {
    public:
        BusyPointer()
        {
            if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
                QGuiApplication::setOverrideCursor(Qt::WaitCursor);
                m_set = true;
            }
        }
        ~BusyPointer()
        {
            if (m_set)
                QGuiApplication::restoreOverrideCursor();
        }

    private:
        bool m_set = false;
    };

} // namespace ContactImport::detail
