#include "ContactImport.h"

#include "Database.h"
#include "DateText.h"
#include "Globals.h"
#include "Progress.h"
#include "Prompt.h"
#include "Settings.h"
#include "Startup.h"
#include "VCard.h"

#include <QCursor>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <memory>

namespace ContactImport {

namespace {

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

    QString columnText(sqlite3_stmt* stmt, int column)
    {
        const unsigned char* t = sqlite3_column_text(stmt, column);
        return t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QString();
    }

    // A yes/no field: a number other than 0, or a text the settings reader takes as true.
    bool columnTrue(sqlite3_stmt* stmt, int column)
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
        QHash<QString, int> fieldSizes(const QString& table, QString* error)
        {
            QHash<QString, int> sizes;
            QSqlQuery q(db());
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

        bool commitIfDue(QString* error)
        {
            if (m_since.elapsed() < 500)
                return true;
            return commit(error) && begin(error);
        }

        bool commit(QString* error)
        {
            if (!m_inTransaction)
                return true;
            m_inTransaction = false;
            if (!db().commit()) {
                *error = db().lastError().text();
                db().rollback();
                return false;
            }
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
        std::unique_ptr<DbConnection> m_conn;
        bool m_inTransaction = false;
        QElapsedTimer m_since;
    };

    // A contact added with texts longer than the address book holds is told, with what was cut.
    void noteShortened(ImportReport& report, const QString& name, const QStringList& fields)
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
        bool prepare(RecordsWriter& writer, QString* error)
        {
            m_sizes = writer.fieldSizes(QStringLiteral("ADDRESS"), error);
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
            m_insert = QSqlQuery(writer.db());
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
            // The names already in the book.
            QSqlQuery q(writer.db());
            q.setForwardOnly(true);
            if (!q.exec(QStringLiteral("SELECT [NAME] FROM [ADDRESS]"))) {
                *error = q.lastError().text();
                return false;
            }
            while (q.next())
                m_index.add(q.value(0).toString());
            return true;
        }

        QString fit(const QString& field, const QString& value) const
        {
            const int size = m_sizes.value(field);
            return size > 0 && value.size() > size ? value.left(size) : value;
        }

        // The name as the book would store it.
        QString storedName(const QString& name) const { return fit(QStringLiteral("NAME"), name); }
        bool known(const QString& name) const { return m_index.anyContains(storedName(name)); }

        // The fields of the last row added that were longer than the book holds, each as "FIELD (n characters)".
        const QStringList& shortened() const { return m_shortened; }

        bool insert(const AddressRow& row, QString* error)
        {
            m_shortened.clear();
            const QList<std::pair<const char*, const QString*>> values
                = { { "NAME", &row.name },           { "EMAIL", &row.email },         { "HOMEPHONE", &row.homePhone },
                    { "WORKPHONE", &row.workPhone }, { "CELLPHONE", &row.cellPhone }, { "FAX", &row.fax },
                    { "OTHER", &row.other },         { "ADDRESS", &row.address } };
            for (const auto& [field, value] : values) {
                const int size = m_sizes.value(QLatin1String(field));
                if (size > 0 && value->size() > size)
                    m_shortened << QStringLiteral("%1 (%2 characters)").arg(QLatin1String(field)).arg(size);
            }
            m_insert.addBindValue(row.inBook ? 1 : 0);
            m_insert.addBindValue(storedName(row.name));
            m_insert.addBindValue(fit(QStringLiteral("EMAIL"), row.email));
            m_insert.addBindValue(fit(QStringLiteral("HOMEPHONE"), row.homePhone));
            m_insert.addBindValue(fit(QStringLiteral("WORKPHONE"), row.workPhone));
            m_insert.addBindValue(fit(QStringLiteral("CELLPHONE"), row.cellPhone));
            m_insert.addBindValue(fit(QStringLiteral("FAX"), row.fax));
            m_insert.addBindValue(fit(QStringLiteral("OTHER"), row.other));
            m_insert.addBindValue(fit(QStringLiteral("ADDRESS"), row.address));
            if (!m_insert.exec()) {
                *error = m_insert.lastError().text();
                return false;
            }
            m_index.add(storedName(row.name));
            return true;
        }

    private:
        QHash<QString, int> m_sizes;
        QStringList m_shortened;
        QSqlQuery m_insert;
        NameIndex m_index;
    };

    constexpr qint64 MaxCardFileSize = 64 * 1024 * 1024;

    PromptAnswer askWithNormalPointer(const QString& text, PromptButtons buttons, const QString& title)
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

    quint64 gramAt(const QString& s, qsizetype i)
    {
        return (quint64(s.at(i).unicode()) << 32) | (quint64(s.at(i + 1).unicode()) << 16) | s.at(i + 2).unicode();
    }

} // namespace

// ---------------------------------------------------------------------------------------------------------

QString composeAddress(const QString& street, const QString& city, const QString& state, const QString& postalCode,
                       const QString& country)
{
    QString text;
    if (!street.isEmpty())
        text = street + QLatin1Char('\n');
    text += city + QLatin1Char(' ') + state + QLatin1Char(' ') + postalCode + QLatin1Char('\n') + country;
    return text;
}

void NameIndex::add(const QString& name)
{
    const QString folded = name.toCaseFolded();
    const int id = int(m_names.size());
    m_names.append(folded);
    for (qsizetype i = 0; i + 3 <= folded.size(); ++i) {
        QVector<int>& posting = m_grams[gramAt(folded, i)];
        if (posting.isEmpty() || posting.last() != id)
            posting.append(id);
    }
}

bool NameIndex::anyContains(const QString& needle) const
{
    const QString folded = needle.toCaseFolded();
    if (folded.isEmpty())
        return !m_names.isEmpty();
    if (folded.size() < 3) {
        for (const QString& n : m_names)
            if (n.contains(folded))
                return true;
        return false;
    }
    // Only names holding the needle's rarest three-letter piece can hold the needle.
    const QVector<int>* fewest = nullptr;
    for (qsizetype i = 0; i + 3 <= folded.size(); ++i) {
        const auto it = m_grams.constFind(gramAt(folded, i));
        if (it == m_grams.constEnd())
            return false;
        if (!fewest || it->size() < fewest->size())
            fewest = &it.value();
    }
    for (int id : *fewest)
        if (m_names.at(id).contains(folded))
            return true;
    return false;
}

QStringList contactFolders(const QString& root, QStringList* problems)
{
    QStringList folders;
    auto readable = [&](const QString& path) {
        const QFileInfo info(path);
        if (info.isDir() && info.isReadable() && info.isExecutable())
            return true;
        if (problems)
            *problems << QStringLiteral("The folder %1 could not be read.").arg(QDir::toNativeSeparators(path));
        return false;
    };
    auto children = [](const QString& path) {
        QStringList out;
        const QFileInfoList list
            = QDir(path).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& fi : list)
            out << fi.filePath();
        return out;
    };
    auto searched = [](const QString& path) { return QFileInfo(path).fileName() != QLatin1String("Deleted Items"); };
    if (!readable(root))
        return folders;
    folders << root;
    for (const QString& level1 : children(root)) {
        if (!readable(level1))
            continue;
        if (searched(level1))
            folders << level1;
        for (const QString& level2 : children(level1))
            if (searched(level2) && readable(level2))
                folders << level2;
    }
    return folders;
}

QString calvaroDatabasePath(const QString& settingsFile, const QString& key)
{
    if (settingsFile.isEmpty() || !QFileInfo(settingsFile).isFile())
        return QString();
    return ReadSetting(settingsFile, QStringLiteral("Settings"), key, QString()).trimmed();
}

bool parseEventDate(const QString& text, int* year, int* month, int* day)
{
    const QString t = text.trimmed();
    QDate d;
    static const QRegularExpression iso(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})([T ]\\d{2}:\\d{2}(:\\d{2}(\\.\\d+)?)?)?$"));
    if (const auto m = iso.match(t); m.hasMatch())
        d = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    else if (!t.isEmpty())
        d = DateText::parse(t, Ostrel::ShortDateFormat, Ostrel::DateDisplayFormat);
    if (!d.isValid())
        return false;
    *year = d.year();
    *month = d.month();
    *day = d.day();
    return true;
}

// ---------------------------------------------------------------------------------------------------------

ImportReport importCalvaroContacts(const QString& recordsPath, const QString& settingsFile)
{
    ImportReport report;
    const QString path = calvaroDatabasePath(settingsFile, QStringLiteral("ContactsDBPath"));
    if (path.isEmpty()) {
        report.sourceFound = false; // nothing to import from, nothing to say
        return report;
    }

    const QStringList fields = { QStringLiteral("FullName"),
                                 QStringLiteral("Email1Address"),
                                 QStringLiteral("HomeTelephoneNumber"),
                                 QStringLiteral("BusinessTelephoneNumber"),
                                 QStringLiteral("MobileTelephoneNumber"),
                                 QStringLiteral("HomeFaxNumber"),
                                 QStringLiteral("Private"),
                                 QStringLiteral("HomeAddressStreet"),
                                 QStringLiteral("HomeAddressCity"),
                                 QStringLiteral("HomeAddressState"),
                                 QStringLiteral("HomeAddressPostalCode"),
                                 QStringLiteral("HomeAddressCountry"),
                                 QStringLiteral("BusinessAddressStreet"),
                                 QStringLiteral("BusinessAddressCity"),
                                 QStringLiteral("BusinessAddressState"),
                                 QStringLiteral("BusinessAddressPostalCode"),
                                 QStringLiteral("BusinessAddressCountry"),
                                 QStringLiteral("INVISIBLE"),
                                 QStringLiteral("SORTNAME") };
    SourceDatabase source;
    QString error;
    if (!source.open(path, &error) || !source.checkTable(QStringLiteral("CONTACTS"), fields, &error)) {
        report.sourceRead = false;
        report.problems << QStringLiteral("The Calvaro contacts database %1 could not be read. %2")
                               .arg(QDir::toNativeSeparators(path), error);
        return report;
    }
    QStringList selected;
    for (int i = 0; i < 17; ++i)
        selected << SourceDatabase::bracket(fields.at(i));
    sqlite3_stmt* contacts = source.prepare(
        QStringLiteral("SELECT %1 FROM [CONTACTS] WHERE [INVISIBLE]=0 ORDER BY [SORTNAME] COLLATE NOCASE")
            .arg(selected.join(QLatin1Char(',')))
            .toUtf8(),
        &error);
    RecordsWriter writer;
    AddressInserter inserter;
    if (!contacts || !writer.open(recordsPath, &error) || !inserter.prepare(writer, &error) || !writer.begin(&error)) {
        report.sourceRead = false;
        report.problems << QStringLiteral("The addresses could not be imported from Calvaro. %1").arg(error);
        return report;
    }
    Progress progress(CalvaroAddressTitle, true);
    progress.setStep(QStringLiteral("Importing contacts"));
    int rc;
    while ((rc = sqlite3_step(contacts)) == SQLITE_ROW) {
        if (!progress.setValue(report.read)) { // stopped between two contacts: those before are kept
            report.cancelled = true;
            break;
        }
        ++report.read;
        const QString fullName = columnText(contacts, 0);
        if (inserter.known(fullName)) {
            ++report.duplicates;
            continue;
        }
        const bool isPrivate = columnTrue(contacts, 6);
        const int a = isPrivate ? 7 : 12;
        AddressRow row;
        row.name = fullName;
        row.email = columnText(contacts, 1);
        row.homePhone = columnText(contacts, 2);
        row.workPhone = columnText(contacts, 3);
        row.cellPhone = columnText(contacts, 4);
        row.fax = columnText(contacts, 5);
        row.address = composeAddress(columnText(contacts, a), columnText(contacts, a + 1), columnText(contacts, a + 2),
                                     columnText(contacts, a + 3), columnText(contacts, a + 4));
        if (!inserter.insert(row, &error)) {
            report.problems << QStringLiteral("The contact %1 could not be added: %2").arg(fullName, error);
            continue;
        }
        noteShortened(report, fullName, inserter.shortened());
        ++report.added;
    }
    if (rc != SQLITE_DONE && !report.cancelled)
        report.problems
            << QStringLiteral("The Calvaro contacts database could not be read to its end. %1").arg(source.errorText());
    if (!writer.commit(&error)) {
        report.added = 0;
        report.problems << QStringLiteral("The imported addresses could not be saved. %1").arg(error);
    }
    return report;
}

ImportReport importMailContacts(const QString& recordsPath, const QString& contactsRoot)
{
    ImportReport report;
    RecordsWriter writer;
    AddressInserter inserter;
    QString error;
    if (!writer.open(recordsPath, &error) || !inserter.prepare(writer, &error) || !writer.begin(&error)) {
        report.sourceRead = false;
        report.problems << QStringLiteral("The address book could not be opened for the import. %1").arg(error);
        return report;
    }
    const QStringList folders = contactFolders(contactsRoot, &report.problems);
    if (folders.isEmpty())
        report.sourceRead = false;
    // After Yes to all every further new contact is added, after No to all none; the names refused in this
    // import are not asked about again when the same contact turns up in another folder.
    enum class Answering { EachContact, AddAll, SkipAll } answering = Answering::EachContact;
    QSet<QString> refusedNames;
    Progress progress(ContactsFolderAddressTitle, true);
    progress.setStep(QStringLiteral("Importing contacts"));
    for (const QString& folder : folders) {
        if (report.cancelled)
            break;
        const QFileInfoList files
            = QDir(folder).entryInfoList({ QStringLiteral("*.vcf"), QStringLiteral("*.vcard") },
                                         QDir::Files | QDir::Readable | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
        // Files that are there but cannot be read.
        const QFileInfoList all = QDir(folder).entryInfoList({ QStringLiteral("*.vcf"), QStringLiteral("*.vcard") },
                                                             QDir::Files | QDir::Hidden);
        if (all.size() != files.size())
            for (const QFileInfo& fi : all)
                if (!fi.isReadable())
                    report.problems
                        << QStringLiteral("%1 could not be read.").arg(QDir::toNativeSeparators(fi.filePath()));
        for (const QFileInfo& fi : files) {
            if (report.cancelled || !progress.setValue(report.read)) {
                report.cancelled = true;
                break;
            }
            // An address card is a few kilobytes; a file of many megabytes is no contacts file.
            if (fi.size() > MaxCardFileSize) {
                report.problems << QStringLiteral("%1 is too large to be a vCard file.")
                                       .arg(QDir::toNativeSeparators(fi.filePath()));
                continue;
            }
            QFile file(fi.filePath());
            if (!file.open(QIODevice::ReadOnly)) {
                report.problems << QStringLiteral("%1 could not be read.").arg(QDir::toNativeSeparators(fi.filePath()));
                continue;
            }
            const VCard::ParseResult parsed = VCard::parse(file.readAll());
            file.close();
            const QString shown = QDir::toNativeSeparators(fi.filePath());
            if (!parsed.isVCard) {
                report.problems << QStringLiteral("%1 is not a vCard file.").arg(shown);
                continue;
            }
            for (const QString& p : parsed.problems)
                report.problems << QStringLiteral("%1: %2.").arg(shown, p);
            report.skipped += parsed.brokenCards;
            for (const VCard::Card& card : parsed.cards) {
                if (!progress.setValue(report.read)) { // stopped between two contacts: those before are kept
                    report.cancelled = true;
                    break;
                }
                bool named = false;
                const VCard::Contact c = VCard::toContact(card, &named);
                if (!named) {
                    ++report.skipped;
                    report.problems << QStringLiteral("%1: a card has no name (FN, N or ORG).").arg(shown);
                    continue;
                }
                ++report.read;
                const QString refusedKey = inserter.storedName(c.FileAs).toCaseFolded();
                if (inserter.known(c.FileAs) || refusedNames.contains(refusedKey)) {
                    ++report.duplicates;
                    continue;
                }
                bool add = answering == Answering::AddAll;
                if (answering == Answering::EachContact) {
                    ++report.asked;
                    const PromptAnswer answer = askWithNormalPointer(
                        QStringLiteral("The following contact does NOT appear in your Address List\n\n%1\n\nDo you "
                                       "want to import?")
                            .arg(c.FileAs),
                        PromptButtons::YesNoAll, ContactsFolderAddressTitle);
                    add = answer == PromptAnswer::Yes || answer == PromptAnswer::YesToAll;
                    if (answer == PromptAnswer::YesToAll)
                        answering = Answering::AddAll;
                    else if (answer == PromptAnswer::NoToAll)
                        answering = Answering::SkipAll;
                }
                if (!add) {
                    ++report.refused;
                    refusedNames.insert(refusedKey);
                    continue;
                }
                AddressRow row;
                row.name = c.FileAs;
                row.email = c.Email1Address;
                row.homePhone = c.HomeTelephoneNumber;
                row.workPhone = c.BusinessTelephoneNumber;
                row.cellPhone = c.MobileTelephoneNumber;
                row.fax = c.HomeFaxNumber.trimmed().isEmpty() ? c.BusinessFaxNumber : c.HomeFaxNumber;
                row.address = c.CompanyName.isEmpty()
                    ? composeAddress(c.HomeAddress, c.HomeAddressCity, c.HomeAddressState, c.HomeAddressPostalCode,
                                     c.HomeAddressCountry)
                    : composeAddress(c.BusinessAddress, c.BusinessAddressCity, c.BusinessAddressState,
                                     c.BusinessAddressPostalCode, c.BusinessAddressCountry);
                if (c.writtenByOstrel) {
                    // A card of Ostrel's own export comes back as it was written: the address text whole,
                    // the notes, and the mark for the book.
                    row.address = c.HomeAddress;
                    row.other = c.Body;
                    row.inBook = c.InBook;
                }
                if (!inserter.insert(row, &error)) {
                    report.problems << QStringLiteral("The contact %1 could not be added: %2").arg(c.FileAs, error);
                    continue;
                }
                noteShortened(report, c.FileAs, inserter.shortened());
                ++report.added;
                ++writer.pending;
                if (!writer.commitIfDue(&error)) {
                    report.added -= writer.pending;
                    report.problems << QStringLiteral("The imported addresses could not be saved. %1").arg(error);
                    return report;
                }
            }
        }
    }
    if (!writer.commit(&error)) {
        report.added -= writer.pending;
        report.problems << QStringLiteral("The last imported addresses could not be saved. %1").arg(error);
    }
    return report;
}

ImportReport importCalvaroBirthdays(const QString& recordsPath, const QString& settingsFile)
{
    ImportReport report;
    const QString path = calvaroDatabasePath(settingsFile, QStringLiteral("DataPath"));
    if (path.isEmpty()) {
        report.sourceFound = false;
        return report;
    }
    SourceDatabase source;
    QString error;
    if (!source.open(path, &error)
        || !source.checkTable(QStringLiteral("EVENTS"),
                              { QStringLiteral("SUBJECT"), QStringLiteral("Date"), QStringLiteral("event") }, &error)) {
        report.sourceRead = false;
        report.problems << QStringLiteral("The Calvaro events database %1 could not be read. %2")
                               .arg(QDir::toNativeSeparators(path), error);
        return report;
    }
    sqlite3_stmt* events = source.prepare(
        "SELECT [SUBJECT],[Date],[event] FROM [EVENTS] WHERE [SUBJECT]='BIRTHDAY' COLLATE NOCASE ORDER BY rowid",
        &error);
    RecordsWriter writer;
    QHash<QString, int> sizes;
    if (events && writer.open(recordsPath, &error))
        sizes = writer.fieldSizes(QStringLiteral("DATES"), &error);
    if (!events || sizes.isEmpty() || !writer.begin(&error)) {
        report.sourceRead = false;
        report.problems << QStringLiteral("The birthdays could not be imported from Calvaro. %1").arg(error);
        return report;
    }
    auto fit = [&](const QString& field, const QString& v) {
        const int n = sizes.value(field);
        return n > 0 && v.size() > n ? v.left(n) : v;
    };
    QSqlQuery find(writer.db());
    find.prepare(QStringLiteral("SELECT 1 FROM [DATES] WHERE [OCCASION] = ? COLLATE NOCASE AND date([DATE]) = ? "
                                "AND [NAME] = ? COLLATE NOCASE LIMIT 1"));
    QSqlQuery insert(writer.db());
    insert.prepare(QStringLiteral("INSERT INTO [DATES] ([OCCASION],[DATE],[NAME]) VALUES (?,?,?)"));
    Progress progress(CalvaroDateTitle, true);
    progress.setStep(QStringLiteral("Importing birthdays"));
    int rc;
    while ((rc = sqlite3_step(events)) == SQLITE_ROW) {
        if (!progress.setValue(report.read)) { // stopped between two birthdays: those before are kept
            report.cancelled = true;
            break;
        }
        ++report.read;
        int y, m, d;
        if (!parseEventDate(columnText(events, 1), &y, &m, &d)) {
            ++report.skipped;
            continue;
        }
        const QString iso = QDate(y, m, d).toString(Qt::ISODate);
        const QString fullName = columnText(events, 2);
        const QString name = fit(QStringLiteral("NAME"), fullName);
        find.addBindValue(QStringLiteral("BIRTHDAY"));
        find.addBindValue(iso);
        find.addBindValue(name);
        if (!find.exec()) {
            report.problems << QStringLiteral("The dates could not be searched: %1").arg(find.lastError().text());
            break;
        }
        const bool found = find.next();
        find.finish();
        if (found) {
            ++report.duplicates;
            continue;
        }
        insert.addBindValue(fit(QStringLiteral("OCCASION"), columnText(events, 0)));
        insert.addBindValue(iso);
        insert.addBindValue(name);
        if (!insert.exec()) {
            report.problems
                << QStringLiteral("The birthday of %1 could not be added: %2").arg(name, insert.lastError().text());
            continue;
        }
        if (name.size() < fullName.size())
            report.problems << QStringLiteral("The birthday of %1 was added with the name cut to the %2 characters "
                                              "the dates hold.")
                                   .arg(fullName)
                                   .arg(name.size());
        ++report.added;
    }
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        report.problems
            << QStringLiteral("The Calvaro events database could not be read to its end. %1").arg(source.errorText());
    if (!writer.commit(&error)) {
        report.added = 0;
        report.problems << QStringLiteral("The imported birthdays could not be saved. %1").arg(error);
    }
    return report;
}

// ---------------------------------------------------------------------------------------------------------

QString contactsFolderQuestion(const QString& folder)
{
    return QStringLiteral("Do you want to import from your contacts folder?\n\n%1")
        .arg(QDir::toNativeSeparators(folder));
}

QString importSummary(const ImportReport& report, const QString& source, const QString& kept)
{
    QString text = QStringLiteral(
                       "The import from %1 has ended.\n\nAdded: %2\nSkipped: %3\nDuplicates (already in the %4, or met "
                       "twice): %5")
                       .arg(source)
                       .arg(report.added)
                       .arg(report.refused + report.skipped)
                       .arg(kept)
                       .arg(report.duplicates);
    if (!report.problems.isEmpty()) {
        QStringList shown = report.problems.mid(0, 12);
        if (report.problems.size() > shown.size())
            shown << QStringLiteral("... and %1 more.").arg(report.problems.size() - shown.size());
        text += QStringLiteral("\n\nNot everything could be read or kept:\n") + shown.join(QLatin1Char('\n'));
    }
    return text;
}

void tellSummary(const ImportReport& report, const QString& title, const QString& source, const QString& kept)
{
    if (!report.sourceFound)
        return;
    const PromptIcon icon = !report.sourceRead ? PromptIcon::Critical
        : report.problems.isEmpty()            ? PromptIcon::Information
                                               : PromptIcon::Exclamation;
    tell(importSummary(report, source, kept), icon, title);
}

namespace {

    // The contacts folder's import, shared by both screens: it adds addresses, never dates.
    void runContactsFolderImport(const QString& title)
    {
        const QString folder = contactsFolder();
        if (ask(contactsFolderQuestion(folder), PromptButtons::YesNo, PromptIcon::Question, title) != PromptAnswer::Yes)
            return;
        ImportReport report;
        {
            BusyPointer busy;
            report = importMailContacts(Ostrel::DataPath, folder);
        }
        tellSummary(report, ContactsFolderAddressTitle,
                    QStringLiteral("the contacts folder %1").arg(QDir::toNativeSeparators(folder)),
                    QStringLiteral("address book"));
    }

} // namespace

void runAddressImport()
{
    if (Ostrel::CalvaroInstalled
        && ask(QStringLiteral("Do you wish to import from Calvaro?"), PromptButtons::YesNo, PromptIcon::Question,
               CalvaroAddressTitle)
            == PromptAnswer::Yes) {
        ImportReport report;
        {
            BusyPointer busy;
            report = importCalvaroContacts(Ostrel::DataPath, calvaroSettingsFile());
        }
        tellSummary(report, CalvaroAddressTitle, QStringLiteral("Calvaro"), QStringLiteral("address book"));
    }
    if (Ostrel::OutlookInstalled)
        runContactsFolderImport(ContactsFolderAddressTitle);
}

void runDateImport()
{
    if (Ostrel::CalvaroInstalled
        && ask(QStringLiteral("Do you wish to import from Calvaro?"), PromptButtons::YesNo, PromptIcon::Question,
               CalvaroDateTitle)
            == PromptAnswer::Yes) {
        ImportReport report;
        {
            BusyPointer busy;
            report = importCalvaroBirthdays(Ostrel::DataPath, calvaroSettingsFile());
        }
        tellSummary(report, CalvaroDateTitle, QStringLiteral("Calvaro"), QStringLiteral("dates"));
    }
    if (Ostrel::OutlookInstalled)
        runContactsFolderImport(ContactsFolderDateTitle);
}

} // namespace ContactImport
