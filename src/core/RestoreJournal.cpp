// SPDX-License-Identifier: GPL-3.0-or-later
// The restore's journal: written before the first rename, read by the next start when a restore was cut
// short, which then finishes the renames or undoes them.

#include "RestoreJournal.h"

#include "Backup.h"
#include "BackupFiles.h"
#include "Files.h"
#include "ProgramFolder.h"
#include "Prompt.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace Backup {

namespace {
    std::function<bool(int)> g_stepHook;
    // Callback consulted by stopAfter after each move in rollForward; a true result makes
    // rollForward return false at that point. It is set through setRestoreStepHook.
    constexpr qint64 MaxJournalSize = 1024 * 1024;
} // namespace

namespace RestoreJournal {

    // The environment variable is read once, on the first call, and is -1 when unset. Step numbers
    // from rollForward start at 1, so -1 never matches. A match ends the process at once with
    // status 9 through _exit, which skips exit handlers and buffer flushes.
    bool stopAfter(int step)
    {
        static const int envStop = qEnvironmentVariableIsSet("OSTREL_RESTORE_STOP_AFTER")
            ? qEnvironmentVariableIntValue("OSTREL_RESTORE_STOP_AFTER")
            : -1;
        if (step == envStop)
            ::_exit(9);
        return g_stepHook && g_stepHook(step);
    }

    QString journalFile()
    {
        // The journal lives in the program folder, which is also the folder removeJournal syncs
        // after deleting it.
        return programFile(QStringLiteral(".restore-journal"));
    }

    QByteArray planJson(const Plan& plan)
    {
        // Each Step becomes an object with its five fields, and sides becomes a string array;
        // parsePlan reads back the same keys.
        QJsonArray steps;
        for (const Step& s : plan.steps) {
            QJsonObject o;
            o.insert(QStringLiteral("staged"), s.staged);
            o.insert(QStringLiteral("target"), s.target);
            o.insert(QStringLiteral("aside"), s.aside);
            o.insert(QStringLiteral("sha256"), s.sha256);
            o.insert(QStringLiteral("sides"), QJsonArray::fromStringList(s.sides));
            steps.append(o);
        }
        QJsonObject o;
        o.insert(QStringLiteral("steps"), steps);
        o.insert(QStringLiteral("folders"), QJsonArray::fromStringList(plan.folders));
        return QJsonDocument(o).toJson(QJsonDocument::Indented);
    }

    bool parsePlan(const QByteArray& data, Plan* plan)
    {
        // Missing or non-string fields become empty strings. Steps and folders are appended to
        // *plan rather than replacing what it holds. The parse fails on non-JSON input, on any
        // step lacking staged or target, and on a plan with zero steps.
        const QJsonDocument doc = QJsonDocument::fromJson(data);
        if (!doc.isObject())
            return false;
        const QJsonObject o = doc.object();
        for (const QJsonValue& v : o.value(QStringLiteral("steps")).toArray()) {
            const QJsonObject s = v.toObject();
            Step step;
            step.staged = s.value(QStringLiteral("staged")).toString();
            step.target = s.value(QStringLiteral("target")).toString();
            step.aside = s.value(QStringLiteral("aside")).toString();
            step.sha256 = s.value(QStringLiteral("sha256")).toString();
            for (const QJsonValue& side : s.value(QStringLiteral("sides")).toArray())
                step.sides << side.toString();
            if (step.staged.isEmpty() || step.target.isEmpty())
                return false;
            plan->steps << step;
        }
        for (const QJsonValue& f : o.value(QStringLiteral("folders")).toArray())
            plan->folders << f.toString();
        return !plan->steps.isEmpty();
    }

    bool exists(const QString& path)
    {
        struct stat st { };
        // lstat does not follow links, so a dangling symlink still counts as existing.
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
    }

    // Renames and syncs both folders; errno is kept for the message.
    bool move(const QString& from, const QString& to, QString* error)
    {
        if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
            // errno is copied before the translate and arg calls, which could change it.
            const int err = errno;
            if (error)
                *error = QCoreApplication::translate("Backup", "%1 could not be moved to %2: %3")
                             .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to), systemErrorText(err));
            return false;
        }
        // The destination folder is synced so the new entry is durable. The source folder is
        // synced too when it differs, because its entry was removed.
        syncPath(QFileInfo(to).absolutePath());
        if (QFileInfo(from).absolutePath() != QFileInfo(to).absolutePath())
            syncPath(QFileInfo(from).absolutePath());
        return true;
    }

    void removeFolders(const QStringList& folders)
    {
        for (const QString& f : folders) {
            // Each staging folder is deleted, then its parent is synced so the removal persists.
            QDir(f).removeRecursively();
            syncPath(QFileInfo(f).absolutePath());
        }
    }

    void removeJournal()
    {
        QFile::remove(journalFile());
        syncPath(programFolder());
    }

    // Whether a step's new file has been renamed into place: its staged copy is gone, the old file (if there
    // was one) is set aside, and the target is the new file.
    bool inPlace(const Step& s)
    {
        // The hash check means a target that merely exists is not taken as the new file.
        return !exists(s.staged) && exists(s.target) && (s.aside.isEmpty() || exists(s.aside))
            && sha256Of(s.target) == s.sha256;
    }

    bool rollBack(const Plan& plan)
    {
        bool ok = true;
        // Steps are undone in reverse order, last first. Failures do not stop the loop, and ok
        // only records that one happened.
        for (auto it = plan.steps.crbegin(); it != plan.steps.crend(); ++it) {
            const Step& s = *it;
            // The target is the new file only when its staged copy is gone and the old one was set aside (or
            // there was none); otherwise it is still the old file and stays.
            if (!exists(s.staged) && exists(s.target) && (s.aside.isEmpty() || exists(s.aside))) {
                // The staged copy's folder is recreated so the new file has somewhere to go back
                // to.
                QDir().mkpath(QFileInfo(s.staged).absolutePath());
                // move comes before && so it runs even once ok is false.
                ok = move(s.target, s.staged, nullptr) && ok;
            }
            // The old file comes back only when the target slot is now empty. If the move above
            // failed, the target remains and the aside copy stays where it is.
            if (!s.aside.isEmpty() && exists(s.aside) && !exists(s.target))
                ok = move(s.aside, s.target, nullptr) && ok;
            // Sides are suffixes added to both names. For example, side "-wal" moves aside+"-wal"
            // back to target+"-wal" when that slot is free.
            for (const QString& side : s.sides)
                if (exists(s.aside + side) && !exists(s.target + side))
                    ok = move(s.aside + side, s.target + side, nullptr) && ok;
        }
        return ok;
    }

    bool rollForward(const Plan& plan, QString* error, int* stepNumber)
    {
        int n = 0;
        // Stop points are numbered from 1 and written to *stepNumber only when it is given. A step
        // with two sides has points 1 and 2 for the sides, 3 for the aside move and 4 for the
        // staged move.
        const auto stop = [&] { return stepNumber && stopAfter(*stepNumber = ++n); };
        for (const Step& s : plan.steps) {
            if (!exists(s.staged))
                continue; // this one is in place already
            // Every move is guarded by existence checks, so a rerun after a cut at any point picks
            // up where the last run stopped.
            for (const QString& side : s.sides) {
                if (exists(s.target + side) && !exists(s.aside + side) && !move(s.target + side, s.aside + side, error))
                    return false;
                if (stop())
                    return false;
            }
            // The target is set aside only when an aside name exists and that slot is free, so a
            // rerun never overwrites the old file that was already kept.
            if (!s.aside.isEmpty() && exists(s.target) && !exists(s.aside) && !move(s.target, s.aside, error))
                return false;
            if (stop())
                return false;
            // The target's folder may not exist yet, so it is created before the staged file is
            // moved in.
            QDir().mkpath(QFileInfo(s.target).absolutePath());
            if (!move(s.staged, s.target, error))
                return false;
            if (stop())
                return false;
        }
        return true;
    }

    QString asideName(const QString& target, const QString& suffix)
    {
        // The first name is taken whose own path, -journal path and -wal path are all free. For
        // example, with target "x" and suffix ".b", the candidates run "x.b", then "x.b-2", then
        // "x.b-3".
        QString name = target + suffix;
        for (int i = 2;
             exists(name) || exists(name + QStringLiteral("-journal")) || exists(name + QStringLiteral("-wal")); ++i)
            name = target + suffix + QStringLiteral("-%1").arg(i);
        return name;
    }

    bool writeJournal(const Plan& plan, QString* error)
    {
        // The journal must be written before the first rename, so a cut at any later point leaves
        // a plan to act on.
        return writeFileAtomically(journalFile(), planJson(plan), error);
    }

} // namespace RestoreJournal

using namespace RestoreJournal;

void setRestoreStepHook(std::function<bool(int)> hook)
{
    // An empty function disables the hook, because stopAfter tests it before calling it.
    g_stepHook = std::move(hook);
}

QString restoreJournalPath()
{
    return journalFile();
}

Recovery finishInterruptedRestore()
{
    const QString journal = journalFile();
    if (!QFileInfo::exists(journal)) {
        // Staging folders that no journal names: a restore killed before its journal was written.
        QStringList folders { programFolder() };
        // The settings file's folder is swept only when a settings file path is known.
        if (!settingsFile().isEmpty())
            folders << QFileInfo(settingsFile()).absolutePath();
        // For each data path setting, its containing folder is swept; blank values are skipped.
        for (const QString& key : { QStringLiteral("DataPath"), QStringLiteral("DataPDBPath") }) {
            const QString value = ReadSetting(settingsFile(), QStringLiteral("Settings"), key, {});
            if (!value.trimmed().isEmpty())
                folders << QFileInfo(value).absolutePath();
        }
        // Only hidden folders named ".restore-" followed by exactly six characters are matched,
        // case-sensitively. Entries that are symlinks are left alone.
        for (const QString& folder : folders) {
            QDir dir(folder);
            for (const QString& name :
                 dir.entryList({ QStringLiteral(".restore-??????") },
                               QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::CaseSensitive))
                if (!QFileInfo(dir.filePath(name)).isSymLink())
                    QDir(dir.filePath(name)).removeRecursively();
        }
        return Recovery::None;
    }
    QFile f(journal);
    Plan plan;
    // At most MaxJournalSize bytes are read, so a longer file fails to parse. The unreadable
    // journal is renamed with a stamp so the next start does not meet it again.
    if (!f.open(QIODevice::ReadOnly) || !parsePlan(f.read(MaxJournalSize), &plan)) {
        // Written atomically, so this is no journal of ours to act on; keep it for a look.
        f.close();
        QFile::rename(journal, journal + QStringLiteral(".unreadable-") + stamp());
        tell(QCoreApplication::translate("Backup", "A restore of the book was cut short, and its record cannot be read; nothing was "
                            "changed. The files it set aside end in \".before-restore-\" followed by a date."),
             PromptIcon::Exclamation, QStringLiteral("Restore"));
        return Recovery::Failed;
    }
    f.close();
    // Forward only when every new file not yet in place is there and whole.
    bool complete = true;
    // One bad step forces a rollback. For example, if step 1 is in place but step 2's staged copy
    // has the wrong hash, complete becomes false.
    for (const Step& s : plan.steps)
        complete = complete && (exists(s.staged) ? sha256Of(s.staged) == s.sha256 : inPlace(s));
    QString err;
    Recovery result;
    // If rollForward fails partway, rollBack undoes the moves it already made.
    if (complete && rollForward(plan, &err)) {
        result = Recovery::Finished;
        // Only aside files that still exist are listed for the user.
        QStringList aside;
        for (const Step& s : plan.steps)
            if (!s.aside.isEmpty() && exists(s.aside))
                aside << QDir::toNativeSeparators(s.aside);
        tell(QCoreApplication::translate("Backup", "A restore of the book was cut short. It has now been finished: the book is the one "
                            "from the backup.%1")
                 .arg(aside.isEmpty() ? QString()
                                      : QCoreApplication::translate("Backup", "\n\nThe files it replaced were kept as:\n")
                              + aside.join(QLatin1Char('\n'))),
             PromptIcon::Information, QStringLiteral("Restore"));
    } else if (rollBack(plan)) {
        result = Recovery::RolledBack;
        tell(QCoreApplication::translate("Backup", "A restore of the book was cut short before its files were complete. It has been "
                            "undone: the book is as it was before the restore."),
             PromptIcon::Information, QStringLiteral("Restore"));
    } else {
        // The return skips the cleanup below, so the journal and staging folders stay and the next
        // start tries again.
        tell(QCoreApplication::translate("Backup", "A restore of the book was cut short and could neither be finished nor undone. "
                            "The record of it is kept in %1.")
                 .arg(QDir::toNativeSeparators(journal)),
             PromptIcon::Critical, QStringLiteral("Restore"));
        return Recovery::Failed;
    }
    // The journal is removed last, so a cut while staging folders are being deleted leaves it for
    // the next start. That start then finds every step in place and finishes.
    removeFolders(plan.folders);
    removeJournal();
    return result;
}

} // namespace Backup
