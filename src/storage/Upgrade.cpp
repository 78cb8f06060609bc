// SPDX-License-Identifier: GPL-3.0-or-later
#include "Upgrade.h"

#include "Database.h"
#include "DbHelpers.h"
#include "Files.h"
#include "ProgramFolder.h"
#include "Progress.h"
#include "Prompt.h"
#include "SealedBook.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSqlQuery>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

void (*g_stepHook)(const char*) = nullptr;

void step(const char* name)
{
    if (g_stepHook)
        g_stepHook(name);
}

// Thrown to leave the driver after the error has been dealt with.
struct Abandon {
    bool cancelled = false;
};

const QString kInUseText = QCoreApplication::translate("Upgrade", "The database is currently in use by someone else and cannot be updated, find out who else is running the "
    "program and get them to close it.");
const QString kRetryText =
    QCoreApplication::translate("Upgrade", "Click on retry to try again or cancel to abort the update and close the program.");

// The question for a file another process holds: true for Retry.
bool askRetryInUse(const QString& first)
{
    return ask(first + QStringLiteral("\n\n") + kRetryText, PromptButtons::RetryCancel, PromptIcon::Exclamation) ==
           PromptAnswer::Retry;
}

struct DriverConfig {
    QList<TableDef> (*schema)();
    bool constructionBox;  // the records database shows the construction-error box before the report
};

// The one place a failing step is handled: in use → Retry/Cancel; anything else → reported.
class StepRunner {
public:
    explicit StepRunner(const DriverConfig& config)
        : m_config(config)
    {
    }

    template <typename F>
    auto run(F&& f) -> decltype(f())
    {
        for (;;) {
            try {
                return f();
            } catch (const DbError& e) {
                if (e.inUse()) {
                    if (askRetryInUse(e.number == DbError::InUse ? kInUseText : e.description))
                        continue;
                    throw Abandon{true};
                }
                if (m_config.constructionBox)
                    tell(e.description + QCoreApplication::translate("Upgrade", "\nYou have encountered a database construction error"),
                         PromptIcon::None);
                ReportDbError(e, QStringLiteral("CreateDatabase"));
                throw Abandon{false};
            }
        }
    }

private:
    const DriverConfig& m_config;
};

// Throws DbError with number 70 when another process holds a lock on the file.
void checkNotLocked(QSqlDatabase& db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        throw DbError::fromSql(q.lastError());
    q.exec(QStringLiteral("ROLLBACK"));
}

// Builds one table; with "/TESTDB" on the command line a failing step is skipped and the build goes on.
void buildTable(QSqlDatabase& db, const TableDef& t)
{
    try {
        execOrThrow(db, createTableSql(t));
    } catch (const DbError&) {
        if (!TestDbMode())
            throw;
    }
}

// A dated name beside `path` for a file set aside, for example OSTREL.MDB.damaged-20261213-0915.
QString movedAsideName(const QString& path, const QString& why)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString candidate = path + QStringLiteral(".%1-%2").arg(why, stamp);
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = path + QStringLiteral(".%1-%2-%3").arg(why, stamp).arg(n);
    return candidate;
}

// Renames the file (with its journal or log) to `aside`; throws "in use" when it cannot.
void moveAside(const QString& path, const QString& aside)
{
    QString why;
    if (!renameOver(path, aside, &why))
        throw DbError::make(DbError::InUse, QCoreApplication::translate("Upgrade", "%1 could not be moved aside: %2").arg(path, why));
    for (const char* companion : {"-journal", "-wal", "-shm"}) {
        const QString c = path + QLatin1String(companion);
        if (QFileInfo::exists(c))
            renameOver(c, aside + QLatin1String(companion));
    }
}

// A file the user may not write, or one without any write permission (which root would otherwise ignore).
bool isReadOnlyFile(const QString& path)
{
    const int mode = fileMode(path);
    return mode >= 0 && ((mode & 0222) == 0 || ::access(QFile::encodeName(path).constData(), W_OK) != 0);
}

const QString kReadOnlyText = QCoreApplication::translate("Upgrade", "The database %1 is read-only, so it cannot be brought up to date for this version of Ostrel. Nothing in it "
    "has been changed.\n\nMake the file writable and start Ostrel again to update it.");

// The names of the tables of a sound database that is not ours: it has tables of its own and no version
// table. Empty for one of ours (or one without tables).
QStringList tablesOfAnotherProgram(QSqlDatabase& db)
{
    const QStringList tables = userTables(db);
    for (const QString& t : tables) {
        if (t.compare(QLatin1String("Database Info"), Qt::CaseInsensitive) == 0)
            return {};
    }
    return tables;
}

// An error writing `path`: "in use" (the Retry question) when the folder or the file may not be written.
DbError writeError(const QString& path, const QString& why)
{
    const bool denied = !QFileInfo(QFileInfo(path).absolutePath()).isWritable() ||
                        (QFileInfo::exists(path) && !QFileInfo(path).isWritable());
    return DbError::make(denied ? DbError::InUse : 3000,
                         QCoreApplication::translate("Upgrade", "%1 could not be written: %2").arg(path, why));
}

void copyOrThrow(const QString& from, const QString& to, int mode)
{
    QString why;
    if (!copyFileAtomically(from, to, &why, mode))
        throw writeError(to, why);
}

// Renames the work copy, synced with the database's permissions `mode`, over D when both live on the same file
// system, and syncs the folder (which also makes a backup renamed beside D just before lasting); false when it
// cannot (the caller then copies it beside D and renames that).
bool moveOver(const QString& from, const QString& to, int mode)
{
    struct stat source {}, folder {};
    if (QFileInfo(to).isSymLink() || ::stat(QFile::encodeName(from).constData(), &source) != 0 ||
        ::stat(QFile::encodeName(QFileInfo(to).absolutePath()).constData(), &folder) != 0 ||
        source.st_dev != folder.st_dev)
        return false;
    if (int(source.st_mode & 07777) != mode && ::chmod(QFile::encodeName(from).constData(), mode_t(mode)) != 0)
        return false;
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return false;
    syncPath(QFileInfo(to).absolutePath());
    return true;
}

void removeWithCompanions(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
}

// VACUUM INTO `target` from `source`, then syncs the copy.
void compactInto(const QString& source, const QString& target)
{
    DbConnection conn(source, DbConnection::ReadOnly);
    if (!conn.isOpen())
        throw DbError::fromSql(conn.lastError());
    QSqlQuery q(conn.db());
    q.prepare(QStringLiteral("VACUUM INTO ?"));
    q.addBindValue(target);
    if (!q.exec())
        throw DbError::fromSql(q.lastError());
    conn.close();
    syncPath(target);
}

// A file in WAL mode (another program's, or one it changed) is first brought back to a rollback journal: its
// log is checkpointed into it and removed, so that the backup and the work copy, both byte copies, hold every
// row, and no log is left beside D to be read with the new file. Another process using it: in use.
void settleLog(const QString& path)
{
    DbConnection conn(path);
    if (!conn.isOpen())
        throw DbError::fromSql(conn.lastError());
    QSqlQuery q(conn.db());
    if (!q.exec(QStringLiteral("PRAGMA journal_mode")) || !q.next())
        throw DbError::fromSql(q.lastError());
    if (q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        return;
    q.finish();
    if (!q.exec(QStringLiteral("PRAGMA journal_mode=DELETE")) || !q.next()
        || q.value(0).toString().compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
        throw DbError::make(DbError::InUse, kInUseText);
}

// The file name under which the backup B is written before it is put in place. One that a crash leaves
// behind is removed at the next start, or written anew by the next upgrade.
QString stagedBackupName(const QString& B)
{
    return B + QStringLiteral(".part");
}

// The work copy W and the staged backup: D copied byte for byte into both in one read, while a read transaction
// keeps writers out, so that both hold the same state of D. Nothing is synced here: W is scratch (the rebuild
// leaves free pages in it anyway; the file is compacted once, after the upgrade, by CompactDatabaseFile), and
// the backup is synced as it is put in place (commitBackup). The disk takes both while the tables are rebuilt,
// so those syncs wait for little. The backup gets the database's permissions `mode` before it holds a byte.
void copyIntoWorkCopy(const QString& source, const QString& target, const QString& backup, int mode)
{
    DbConnection conn(source, DbConnection::ReadOnly);
    if (!conn.isOpen())
        throw DbError::fromSql(conn.lastError());
    QSqlQuery q(conn.db());
    if (!q.exec(QStringLiteral("BEGIN")) || !q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"))
        || !q.next())
        throw DbError::fromSql(q.lastError());
    q.finish();
    QFile in(source);
    QFile out(target);
    // A new file (whatever a crash left under that name goes first), never one reached through a link.
    QFile copy;
    QFile::remove(backup);
    const int fd = ::open(QFile::encodeName(backup).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                          mode_t(mode));
    if (fd < 0 || ::fchmod(fd, mode_t(mode)) != 0 || !copy.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        if (fd >= 0 && !copy.isOpen())
            ::close(fd);
        QFile::remove(backup);
        q.exec(QStringLiteral("COMMIT"));
        throw writeError(backup, why);
    }
    bool ok = in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    std::vector<char> buffer(1 << 20);
    QFile* failed = nullptr;
    while (ok) {
        const qint64 n = in.read(buffer.data(), qint64(buffer.size()));
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        if (out.write(buffer.data(), n) != n)
            failed = &out;
        else if (copy.write(buffer.data(), n) != n)
            failed = &copy;
        ok = !failed;
    }
    if (ok && !out.flush())
        failed = &out;
    else if (ok && !copy.flush())
        failed = &copy;
    ok = ok && !failed;
    QString why;
    if (failed)
        why = failed->errorString();
    else if (!ok)
        why = in.isOpen() && out.isOpen() ? in.errorString() : !in.isOpen() ? in.errorString() : out.errorString();
    if (ok) {
        startWriteback(out.handle());
        startWriteback(copy.handle());
    }
    out.close();
    copy.close();
    q.exec(QStringLiteral("COMMIT"));
    if (!ok) {
        QFile::remove(backup);
        if (failed == &copy)
            throw writeError(backup, why);
        throw DbError::make(3000, QCoreApplication::translate("Upgrade", "%1 could not be copied: %2").arg(source, why));
    }
}

// Puts the staged backup in place over B: synced and renamed. The folder is synced here only with
// `syncFolder`: otherwise the replacement of D, in the same folder, syncs it right after.
void commitBackup(const QString& staged, const QString& B, bool syncFolder)
{
    if (!syncPath(staged))
        throw writeError(staged, QString::fromLocal8Bit(std::strerror(errno)));
    if (::rename(QFile::encodeName(staged).constData(), QFile::encodeName(B).constData()) != 0)
        throw writeError(B, QString::fromLocal8Bit(std::strerror(errno)));
    if (syncFolder)
        syncPath(QFileInfo(B).absolutePath());
}

// While it lives, the connection's statements now and then start the disk writing the file's cached pages.
class WritebackWhileBusy {
public:
    WritebackWhileBusy(DbConnection& conn, const QString& path)
        : m_db(conn.handle())
        , m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
    {
        if (m_db && m_fd >= 0)
            sqlite3_progress_handler(m_db, StepsBetween, &WritebackWhileBusy::kick, this);
    }
    ~WritebackWhileBusy()
    {
        if (m_db && m_fd >= 0)
            sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
        if (m_fd >= 0)
            ::close(m_fd);
    }
    WritebackWhileBusy(const WritebackWhileBusy&) = delete;
    WritebackWhileBusy& operator=(const WritebackWhileBusy&) = delete;

private:
    static constexpr int StepsBetween = 1000000; // a few milliseconds of work
    static int kick(void* self)
    {
        startWriteback(static_cast<WritebackWhileBusy*>(self)->m_fd);
        return 0; // go on
    }
    sqlite3* m_db;
    int m_fd;
};

bool integrityOk(const QString& path)
{
    DbConnection conn(path, DbConnection::ReadOnly);
    if (!conn.isOpen())
        return false;
    QSqlQuery q(conn.db());
    return q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next() &&
           q.value(0).toString() == QLatin1String("ok");
}

// A sound file of ours: it passes its check and is not another program's database.
bool soundAndOurs(const QString& path)
{
    if (!integrityOk(path))
        return false;
    DbConnection conn(path, DbConnection::ReadOnly);
    try {
        return conn.isOpen() && tablesOfAnotherProgram(conn.db()).isEmpty();
    } catch (const DbError&) {
        return false;
    }
}


// The rebuild itself, as one transaction on `db`: tables no longer in the schema go (the program's own stay),
// changed tables are built anew with their rows, new ones are made, and the version is written.
void rebuildTables(QSqlDatabase& db, const QList<TableDef>& schema, bool present, int V, int T)
{
    BeforeUpdate(db, V, T);
    // A step run again after Retry starts from the work copy as it was before it.
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    execOrThrow(db, QStringLiteral("BEGIN"));
    // Stored queries are views here.
    QSqlQuery views(db);
    views.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view'"));
    QStringList viewNames;
    while (views.next())
        viewNames << views.value(0).toString();
    views.finish();
    for (const QString& v : viewNames)
        execOrThrow(db, QStringLiteral("DROP VIEW %1").arg(quoteName(v)));

    const QStringList oldNames = userTables(db);
    if (present) {
        // A table that is no longer in the schema (the old version table too) goes; the program's
        // own tables stay.
        for (const QString& name : oldNames) {
            const bool kept = isOwnTable(name) ||
                              std::any_of(schema.begin(), schema.end(),
                                          [&](const TableDef& t) { return t.name == name; });
            if (!kept)
                execOrThrow(db, QStringLiteral("DROP TABLE %1").arg(quoteName(name)));
        }
        const QStringList remaining = userTables(db);
        QList<bool> changed, old;
        for (const TableDef& t : schema) {
            const auto found = std::find_if(remaining.begin(), remaining.end(), [&](const QString& n) {
                return n.compare(t.name, Qt::CaseInsensitive) == 0;
            });
            old << (found != remaining.end());
            changed << (found == remaining.end() || TableChanged(db, t, *found));
        }
        // A changed table is set aside as its name followed by "$$", built anew and given the old
        // rows; an unchanged one stays as it is, with its rows, under its own name.
        Progress progress(programTitle(), false);
        progress.setStep(QCoreApplication::translate("Upgrade", "Rebuilding the tables"), int(schema.size()));
        for (int i = 0; i < schema.size(); ++i) {
            progress.setValue(i);
            if (!changed.at(i))
                continue;
            const TableDef& t = schema.at(i);
            const QString oldName = quoteName(t.name + QStringLiteral("$$"));
            if (old.at(i))
                execOrThrow(db,
                            QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteName(t.name), oldName));
            buildTable(db, t);
            if (old.at(i)) {
                CopyTableData(db, t);
                execOrThrow(db, QStringLiteral("DROP TABLE %1").arg(oldName));
            }
        }
    } else {
        for (const TableDef& t : schema)
            buildTable(db, t);
    }
    // The version goes into the work copy, so the file that replaces D is complete in itself.
    if (!SetDatabaseVersion(db, T))
        throw DbError::make(3000, QCoreApplication::translate("Upgrade", "The version could not be written."));
    execOrThrow(db, QStringLiteral("COMMIT"));
}

// The upgrade of an encrypted book open in memory: the sealed file is copied as it is to the backup (so it stays
// sealed), the tables are rebuilt in memory in one transaction, checked, and the book is written back sealed in
// one atomic step. A failure rolls the transaction back and leaves the file as it was.
UpgradeResult upgradeSealed(const QString& D, int T, const DriverConfig& config)
{
    SealedBook* book = SealedBook::forPath(D);
    StepRunner steps(config);
    const int V = DatabaseVersion(D);
    std::optional<DbConnection> conn;
    try {
        steps.run([&] {
            QString why;
            if (!book->save(&why))
                throw DbError::make(3000, why);
            if (QFileInfo(D).isFile())
                copyOrThrow(D, backupPathFor(D), fileMode(D));
        });
        step("backed-up");
        conn.emplace(D);
        if (!conn->isOpen())
            throw DbError::make(3000, conn->errorText());
        QSqlDatabase& db = conn->db();
        const QList<TableDef> schema = config.schema();
        steps.run([&] { rebuildTables(db, schema, true, V, T); });
        step("rebuilt");
        AfterUpdate(db, V, T);
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA integrity_check")) || !q.next() || q.value(0).toString() != QLatin1String("ok"))
            throw DbError::make(3000, QCoreApplication::translate("Upgrade", "The rebuilt database did not pass its check."));
        q.finish();
        conn.reset(); // the commit is written, sealed, as the connection closes
        QString why;
        if (!book->save(&why))
            throw DbError::make(3000, why);
        step("replaced");
        return UpgradeResult::Rebuilt;
    } catch (const Abandon& a) {
        if (conn)
            QSqlQuery(conn->db()).exec(QStringLiteral("ROLLBACK"));
        return a.cancelled ? UpgradeResult::Cancelled : UpgradeResult::NotRebuilt;
    } catch (const DbError& e) {
        if (conn)
            QSqlQuery(conn->db()).exec(QStringLiteral("ROLLBACK"));
        try {
            StepRunner(config).run([&] { throw e; });
        } catch (const Abandon& a) {
            if (a.cancelled)
                return UpgradeResult::Cancelled;
        }
    }
    return UpgradeResult::NotRebuilt;
}

UpgradeResult runDriver(const QString& D, int T, const DriverConfig& config)
{
    StepRunner steps(config);
    bool present = QFileInfo(D).isFile();
    // A database the user made read-only is not changed behind their back: nothing is opened for writing.
    if (present && isReadOnlyFile(D)) {
        tell(kReadOnlyText.arg(QDir::toNativeSeparators(D)), PromptIcon::Exclamation);
        return UpgradeResult::NotRebuilt;
    }
    // Every file that replaces or backs up the database gets the database's own permissions; a new one is private.
    const int mode = present ? fileMode(D) : PrivateFileMode;
    const QString W = TempFileName(QStringLiteral("cdb"));
    const QString stagedBackup = stagedBackupName(backupPathFor(D));
    bool backupStaged = false; // the staged backup holds a whole copy of D that is not yet in place
    bool backupFolderUnsynced = false; // the backup was renamed into place, its folder not yet synced
    std::optional<DbConnection> work;
    UpgradeResult result = UpgradeResult::NotRebuilt;
    const int V = DatabaseVersion(D);
    bool declined = false;

    try {
        if (present) {
            const QString B = backupPathFor(D);
            QString movedAside = steps.run([&] { return RepairDatabase(D); });
            step("repaired");
            if (!QFileInfo::exists(D)) {
                if (QFileInfo::exists(B)) {
                    const QString when =
                        QLocale::system().toString(QFileInfo(B).lastModified(), QLocale::ShortFormat);
                    if (ask(QCoreApplication::translate("Upgrade", "Database was corrupted beyond repair.\nA backup has been found dated: %1\n"
                                           "Would you like to restore this copy?")
                                .arg(when),
                            PromptButtons::YesNo, PromptIcon::Question) == PromptAnswer::Yes) {
                        steps.run([&] { copyOrThrow(B, D, mode); });
                        steps.run([&] { return RepairDatabase(D); });
                    }
                }
                if (!QFileInfo::exists(D)) {
                    if (ask(QCoreApplication::translate("Upgrade", "Database was corrupted beyond repair and should be recreated.\n"
                                           "If you have a backup you should restore the file: %1\n\n"
                                           "Would you like to create a new database?")
                                .arg(QDir::toNativeSeparators(D)),
                            PromptButtons::YesNo, PromptIcon::Question) == PromptAnswer::No) {
                        declined = true;
                        // Declining leaves the file as it was, under its own name.
                        if (!movedAside.isEmpty() && !QFileInfo::exists(D))
                            renameOver(movedAside, D);
                    } else
                        present = false;
                }
            }
            if (present && !declined) {
                // Another program's database is not ours to rebuild: the user is asked before it is touched.
                const QStringList foreign = steps.run([&] {
                    DbConnection conn(D, DbConnection::ReadOnly);
                    if (!conn.isOpen())
                        throw DbError::fromSql(conn.lastError());
                    return tablesOfAnotherProgram(conn.db());
                });
                if (!foreign.isEmpty()) {
                    const QString aside = movedAsideName(D, QStringLiteral("foreign"));
                    QStringList shown = foreign.mid(0, 5);
                    if (foreign.size() > shown.size())
                        shown << QStringLiteral("…");
                    if (ask(QCoreApplication::translate("Upgrade", "The file %1 is not an Ostrel database: it holds the tables of another "
                                           "program (%2).\nIt can be moved aside under the name %3 and a new, empty "
                                           "database made in its place.\n\nWould you like to create a new database?")
                                .arg(QDir::toNativeSeparators(D), shown.join(QStringLiteral(", ")),
                                     QFileInfo(aside).fileName()),
                            PromptButtons::YesNo, PromptIcon::Question, QString(), PromptAnswer::No)
                        == PromptAnswer::Yes) {
                        steps.run([&] { moveAside(D, aside); });
                        present = false;
                    } else {
                        declined = true;
                    }
                }
            }
            if (present && !declined) {
                steps.run([&] { settleLog(D); });
                // The backup is refreshed with every rebuild: copied with the work copy, put in place before D is
                // replaced, and also when the rebuild fails (see the clean-up).
                removeWithCompanions(W);
                steps.run([&] { copyIntoWorkCopy(D, W, stagedBackup, mode); });
                backupStaged = true;
                step("copied");
                steps.run([&] {
                    work.emplace(W);
                    if (!work->isOpen())
                        throw DbError::make(3000, work->errorText());
                });
            }
        }

        if (!declined) {
            if (!present) {
                removeWithCompanions(W);
                steps.run([&] {
                    work.emplace(W, DbConnection::ReadWriteCreate);
                    if (!work->isOpen())
                        throw DbError::make(3000, work->errorText());
                });
            }
            QSqlDatabase& db = work->db();
            // W is a scratch copy: a crash loses only W, and D is replaced by a synced copy of it at the end,
            // so its own journal and syncs buy nothing.
            QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode=MEMORY"));
            QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous=OFF"));
            const QList<TableDef> schema = config.schema();
            {
                // The disk takes what the rebuild writes as it goes, so the sync before W replaces D waits for
                // little.
                WritebackWhileBusy writeback(*work, W);
                steps.run([&] { rebuildTables(db, schema, present, V, T); });
            }
            step("rebuilt");
            AfterUpdate(db, V, T);
            work.reset();
            // W is checked while the disk takes what the rebuild wrote, and synced before it replaces D.
            startWriteback(W);
            if (!integrityOk(W))
                throw DbError::make(3000, QCoreApplication::translate("Upgrade", "The rebuilt database did not pass its check."));
            // W takes the database's permissions before it is synced, so the sync holds them too.
            ::chmod(QFile::encodeName(W).constData(), mode_t(mode));
            syncPath(W);
            if (backupStaged) {
                steps.run([&] { commitBackup(stagedBackup, backupPathFor(D), false); });
                backupStaged = false;
                backupFolderUnsynced = true;
                step("backed-up");
            }
            // Written beside D, flushed and renamed over it: D is always either the old or the new file.
            steps.run([&] {
                // A journal or log beside D means another process is writing it; a log left there would
                // also be replayed into the new file.
                if (QFileInfo::exists(D + QStringLiteral("-journal")) || QFileInfo::exists(D + QStringLiteral("-wal")))
                    throw DbError::make(DbError::InUse, kInUseText);
                if (!moveOver(W, D, mode))
                    copyOrThrow(W, D, mode);
                backupFolderUnsynced = false; // the folder was synced with D
            });
            step("replaced");
            SetDatabaseVersion(D, T);
            result = UpgradeResult::Rebuilt;
        }
    } catch (const Abandon& a) {
        if (a.cancelled)
            result = UpgradeResult::Cancelled;
    } catch (const DbError& e) {
        // Raised outside a step (the final check): report it like any other.
        try {
            StepRunner(config).run([&] { throw e; });
        } catch (const Abandon& a) {
            if (a.cancelled)
                result = UpgradeResult::Cancelled;
        }
    }

    // Clean-up, ignoring errors. A rebuild that did not complete still leaves the backup refreshed.
    work.reset();
    if (backupStaged) {
        try {
            commitBackup(stagedBackup, backupPathFor(D), true);
        } catch (const DbError&) {
        }
    } else if (backupFolderUnsynced) {
        syncPath(QFileInfo(backupPathFor(D)).absolutePath());
    }
    QFile::remove(stagedBackup);
    removeWithCompanions(W);
    QFile::remove(W.left(W.size() - 3) + QStringLiteral("ldb"));
    return result;
}

QList<TableDef> recordsSchemaList()
{
    return recordsSchema();
}

QList<TableDef> passwordsSchemaList()
{
    return passwordsSchema();
}

} // namespace

QString backupPathFor(const QString& path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const int dot = name.indexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name : name.left(dot);
    const QString folder = path.left(path.size() - name.size());
    return folder + base + QStringLiteral(".BAK");
}

QString RepairDatabase(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return {};
    DbError failure;
    bool damaged = false;
    {
        DbConnection conn(path);
        if (!conn.isOpen()) {
            failure = DbError::fromSql(conn.lastError());
            if (failure.inUse())
                throw failure;
            damaged = true;
        } else {
            QSqlQuery q(conn.db());
            if (!q.exec(QStringLiteral("PRAGMA integrity_check"))) {
                failure = DbError::fromSql(q.lastError());
                if (failure.inUse())
                    throw failure;
                damaged = true;
            } else {
                damaged = !(q.next() && q.value(0).toString() == QLatin1String("ok"));
            }
            q.finish();
            if (!damaged)
                checkNotLocked(conn.db());
        }
    }
    if (!damaged)
        return {};
    // Beyond repair: keep the file under a new name so that nothing is lost.
    const QString aside = movedAsideName(path, QStringLiteral("damaged"));
    moveAside(path, aside);
    return aside;
}

UpgradeResult UpgradeRecordsDatabase(const QString& path, int targetVersion)
{
    static const DriverConfig config{recordsSchemaList, true};
    if (SealedBook::forPath(path))
        return upgradeSealed(path, targetVersion, config);
    return runDriver(path, targetVersion, config);
}

UpgradeResult UpgradePasswordsDatabase(const QString& path, int targetVersion)
{
    static const DriverConfig config{passwordsSchemaList, false};
    if (SealedBook::forPath(path))
        return upgradeSealed(path, targetVersion, config);
    return runDriver(path, targetVersion, config);
}

void CompactDatabaseFile(const QString& path)
{
    // An encrypted book is never compacted through a plain copy on disk.
    if (SealedBook::forPath(path))
        return;
    // A file that does not pass its check is left as it is: it runs after an upgrade whatever its result,
    // also when the user declined to recreate a damaged database, which must then stay where it was.
    // Nor is a read-only file or another program's database touched.
    if (!QFileInfo(path).isFile() || isReadOnlyFile(path) || !soundAndOurs(path))
        return;
    const int mode = fileMode(path);
    const QString newDb = programFile(QStringLiteral("NEWDB.MDB"));
    removeWithCompanions(newDb);
    try {
        // The copy is made as an empty file with the database's permissions, so that it is never readable by
        // more people than the database is.
        const int fd = ::open(QFile::encodeName(newDb).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              mode_t(mode));
        if (fd < 0)
            return;
        ::fchmod(fd, mode_t(mode));  // the umask may have taken bits away
        ::close(fd);
        compactInto(path, newDb);
    } catch (const DbError&) {
        removeWithCompanions(newDb);
        return;
    }
    if (!integrityOk(newDb) || QFileInfo::exists(path + QStringLiteral("-journal"))) {
        removeWithCompanions(newDb);
        return;
    }
    step("compacted-copy");
    if (!renameOver(newDb, path)) {
        // Another file system: copy beside the database, then rename.
        copyFileAtomically(newDb, path, nullptr, mode);
        QFile::remove(newDb);
    }
}

FileInspection InspectDatabaseFile(const QString& path)
{
    FileInspection r;
    if (!QFileInfo(path).isFile())
        return r;
    r.readOnly = isReadOnlyFile(path);
    // A file that may be written is opened so, so that SQLite can roll back what a crash left unfinished; a
    // read-only one only for reading.
    DbConnection conn(path, r.readOnly ? DbConnection::ReadOnly : DbConnection::ReadWrite);
    auto failed = [&](const QSqlError& error) {
        const int primary = error.nativeErrorCode().toInt() & 0xff;
        r.state = primary == 5 || primary == 6 ? FileState::InUse : FileState::Damaged;  // busy, locked
        return r;
    };
    if (!conn.isOpen())
        return failed(conn.lastError());
    QSqlQuery q(conn.db());
    q.exec(QStringLiteral("PRAGMA trusted_schema=OFF"));
    // One read transaction: the check and the version are read from the same state of the file.
    if (!q.exec(QStringLiteral("BEGIN")))
        return failed(q.lastError());
    if (!q.exec(QStringLiteral("PRAGMA quick_check")))
        return failed(q.lastError());
    if (!q.next() || q.value(0).toString() != QLatin1String("ok")) {
        r.state = FileState::Damaged;
        return r;
    }
    q.finish();
    try {
        if (!tablesOfAnotherProgram(conn.db()).isEmpty()) {
            r.state = FileState::Foreign;
            return r;
        }
    } catch (const DbError& e) {
        r.state = e.inUse() ? FileState::InUse : FileState::Damaged;
        return r;
    }
    if (userTables(conn.db()).isEmpty()) {
        r.state = FileState::Ours;  // a new, empty file: the upgrade builds it
        return r;
    }
    if (!q.exec(QStringLiteral("SELECT [Version] FROM [Database Info]")))
        return failed(q.lastError());
    r.state = FileState::Ours;
    r.version = q.next() ? q.value(0).toInt() : 0;
    q.finish();
    q.exec(QStringLiteral("COMMIT"));
    return r;
}

bool CheckDatabaseFile(const QString& path, int targetVersion, DatabaseKind kind)
{
    FileInspection file = InspectDatabaseFile(path);
    while (file.state == FileState::InUse) {
        if (!askRetryInUse(kInUseText))
            return false;
        file = InspectDatabaseFile(path);
    }
    if (file.state == FileState::Ours && file.version >= targetVersion)
        return true;
    // An encrypted book is upgraded in memory and written back sealed; one that does not pass its check is never
    // repaired or rebuilt through plain work files: it is kept as it is.
    if (SealedBook::forPath(path) && !(file.state == FileState::Ours && file.version < targetVersion)) {
        tell(QCoreApplication::translate("Upgrade", "The encrypted book %1 does not pass its check or is of an older version. It is kept as "
                            "it is; nothing was changed.")
                 .arg(QDir::toNativeSeparators(path)),
             PromptIcon::Critical);
        return false;
    }
    const UpgradeResult result = kind == DatabaseKind::Records ? UpgradeRecordsDatabase(path, targetVersion)
                                                               : UpgradePasswordsDatabase(path, targetVersion);
    if (result == UpgradeResult::Cancelled)
        return false;
    if (kind == DatabaseKind::Records) {
        Progress progress(programTitle(), false);
        progress.setStep(QCoreApplication::translate("Upgrade", "Compacting the records database"));
        CompactDatabaseFile(path);
    }
    return true;
}

void setUpgradeStepHook(void (*hook)(const char*))
{
    g_stepHook = hook;
}
