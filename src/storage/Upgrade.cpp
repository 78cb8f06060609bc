#include "Upgrade.h"

#include "Database.h"
#include "DbHelpers.h"
#include "Files.h"
#include "ProgramFolder.h"
#include "Prompt.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSqlQuery>

#include <sys/stat.h>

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

const QString kInUseText = QStringLiteral(
    "The database is currently in use by someone else and cannot be updated, find out who else is running the "
    "program and get them to close it.");
const QString kRetryText =
    QStringLiteral("Click on retry to try again or cancel to abort the update and close the program.");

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
                    const QString first = e.number == DbError::InUse ? kInUseText : e.description;
                    if (ask(first + QStringLiteral("\n\n") + kRetryText, PromptButtons::RetryCancel,
                            PromptIcon::Exclamation) == PromptAnswer::Retry)
                        continue;
                    throw Abandon{true};
                }
                if (m_config.constructionBox)
                    tell(e.description + QStringLiteral("\nYou have encountered a database construction error"),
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

QString movedAsideName(const QString& path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString candidate = path + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = path + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    return candidate;
}

void copyOrThrow(const QString& from, const QString& to)
{
    QString why;
    if (!copyFileAtomically(from, to, &why)) {
        const bool denied = !QFileInfo(QFileInfo(to).absolutePath()).isWritable() ||
                            (QFileInfo::exists(to) && !QFileInfo(to).isWritable());
        throw DbError::make(denied ? DbError::InUse : 3000, QStringLiteral("%1 could not be written: %2").arg(to, why));
    }
}

// Renames the synced work copy over D when both live on the same file system, giving it D's permissions;
// false when it cannot (the caller then copies it beside D and renames that).
bool moveOver(const QString& from, const QString& to)
{
    struct stat source {}, folder {}, target {};
    if (QFileInfo(to).isSymLink() || ::stat(QFile::encodeName(from).constData(), &source) != 0 ||
        ::stat(QFile::encodeName(QFileInfo(to).absolutePath()).constData(), &folder) != 0 ||
        source.st_dev != folder.st_dev)
        return false;
    const mode_t mode = ::stat(QFile::encodeName(to).constData(), &target) == 0 ? (target.st_mode & 07777) : 0644;
    if (::chmod(QFile::encodeName(from).constData(), mode) != 0)
        return false;
    return renameOver(from, to);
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

// The work copy: D copied byte for byte into W while a read transaction keeps writers out, without syncs, as
// W is scratch. The rebuild leaves free pages in W anyway; the file is compacted once, after the upgrade, by
// CompactDatabaseFile.
void copyIntoWorkCopy(const QString& source, const QString& target)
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
    bool ok = in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    std::vector<char> buffer(1 << 20);
    while (ok) {
        const qint64 n = in.read(buffer.data(), qint64(buffer.size()));
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = out.write(buffer.data(), n) == n;
    }
    const QString why = ok ? QString() : (in.error() != QFile::NoError ? in.errorString() : out.errorString());
    out.close();
    q.exec(QStringLiteral("COMMIT"));
    if (!ok)
        throw DbError::make(3000, QStringLiteral("%1 could not be copied: %2").arg(source, why));
}

bool integrityOk(const QString& path)
{
    DbConnection conn(path, DbConnection::ReadOnly);
    if (!conn.isOpen())
        return false;
    QSqlQuery q(conn.db());
    return q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next() &&
           q.value(0).toString() == QLatin1String("ok");
}

UpgradeResult runDriver(const QString& D, int T, const DriverConfig& config)
{
    StepRunner steps(config);
    const QString W = TempFileName(QStringLiteral("cdb"));
    std::optional<DbConnection> work;
    UpgradeResult result = UpgradeResult::NotRebuilt;
    const int V = DatabaseVersion(D);
    bool present = QFileInfo(D).isFile();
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
                    if (ask(QStringLiteral("Database was corrupted beyond repair.\nA backup has been found dated: %1\n"
                                           "Would you like to restore this copy?")
                                .arg(when),
                            PromptButtons::YesNo, PromptIcon::Question) == PromptAnswer::Yes) {
                        steps.run([&] { copyOrThrow(B, D); });
                        steps.run([&] { return RepairDatabase(D); });
                    }
                }
                if (!QFileInfo::exists(D)) {
                    if (ask(QStringLiteral("Database was corrupted beyond repair and should be recreated.\n"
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
                steps.run([&] { settleLog(D); });
                // The backup is refreshed before every rebuild, with no connection open on D.
                steps.run([&] { copyOrThrow(D, B); });
                step("backed-up");
                removeWithCompanions(W);
                steps.run([&] { copyIntoWorkCopy(D, W); });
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
            steps.run([&] {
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
                    // A table that is no longer in the schema (the old version table too) goes.
                    for (const QString& name : oldNames) {
                        const bool kept = std::any_of(schema.begin(), schema.end(),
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
                    for (int i = 0; i < schema.size(); ++i) {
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
                    throw DbError::make(3000, QStringLiteral("The version could not be written."));
                execOrThrow(db, QStringLiteral("COMMIT"));
            });
            step("rebuilt");
            AfterUpdate(db, V, T);
            work.reset();
            syncPath(W);
            if (!integrityOk(W))
                throw DbError::make(3000, QStringLiteral("The rebuilt database did not pass its check."));
            // Written beside D, flushed and renamed over it: D is always either the old or the new file.
            steps.run([&] {
                // A journal or log beside D means another process is writing it; a log left there would
                // also be replayed into the new file.
                if (QFileInfo::exists(D + QStringLiteral("-journal")) || QFileInfo::exists(D + QStringLiteral("-wal")))
                    throw DbError::make(DbError::InUse, kInUseText);
                if (!moveOver(W, D))
                    copyOrThrow(W, D);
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

    // Clean-up, ignoring errors.
    work.reset();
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
    const QString aside = movedAsideName(path);
    QString why;
    if (!renameOver(path, aside, &why))
        throw DbError::make(DbError::InUse, QStringLiteral("%1 could not be moved aside: %2").arg(path, why));
    for (const char* companion : {"-journal", "-wal", "-shm"}) {
        const QString c = path + QLatin1String(companion);
        if (QFileInfo::exists(c))
            renameOver(c, aside + QLatin1String(companion));
    }
    return aside;
}

UpgradeResult UpgradeRecordsDatabase(const QString& path, int targetVersion)
{
    static const DriverConfig config{recordsSchemaList, true};
    return runDriver(path, targetVersion, config);
}

UpgradeResult UpgradePasswordsDatabase(const QString& path, int targetVersion)
{
    static const DriverConfig config{passwordsSchemaList, false};
    return runDriver(path, targetVersion, config);
}

void CompactDatabaseFile(const QString& path)
{
    // A file that does not pass its check is left as it is: it runs after an upgrade whatever its result,
    // also when the user declined to recreate a damaged database, which must then stay where it was.
    if (!QFileInfo(path).isFile() || !integrityOk(path))
        return;
    const QString newDb = programFile(QStringLiteral("NEWDB.MDB"));
    removeWithCompanions(newDb);
    try {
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
        copyFileAtomically(newDb, path);
        QFile::remove(newDb);
    }
}

void setUpgradeStepHook(void (*hook)(const char*))
{
    g_stepHook = hook;
}
