// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSearch.h"

#include "Prompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <unordered_set>
#include <vector>

namespace {

// How often a search lets pending window events run; Escape is then seen well within 0.2 s.
constexpr qint64 PollIntervalMs = 50;

// While a search runs, the user's input goes no further than this filter: Escape presses are counted
// for StopRequested, other keys and clicks are dropped so that no window acts in the middle of it.
class SearchInputHold : public QObject {
public:
    // The hold is built on first use and parented to the application, which deletes it. Its filter
    // sits on the application object, so it sees the input of every window. If it is built before
    // an application exists, it stays without a filter, because later calls skip this block.
    static SearchInputHold& instance()
    {
        static SearchInputHold* hold = nullptr;
        if (!hold) {
            hold = new SearchInputHold;
            if (auto* app = QCoreApplication::instance()) {
                hold->setParent(app);
                app->installEventFilter(hold);
            }
        }
        return *hold;
    }

    void begin()
    {
        // Holds nest: SearchFileSystems holds, and each SearchForFile holds again. Only the
        // outermost begin clears the Escape count and the timer, so an Escape pressed between two
        // roots still counts, and the first poll runs events at once.
        if (m_depth++ == 0) {
            m_escapes = 0;
            m_timer.invalidate();
        }
    }
    void end()
    {
        if (m_depth > 0)
            --m_depth;
    }

    // Lets pending events run when the last poll is long enough ago (or there was none yet).
    void poll()
    {
        // poll is called after each directory entry, but events run at most once per 50 ms of the
        // timer.
        if (m_timer.isValid() && m_timer.elapsed() < PollIntervalMs)
            return;
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        m_timer.start();
    }

    bool takeEscape()
    {
        // Each counted press is used once. Presses made while events ran wait here in the count.
        if (m_escapes == 0)
            return false;
        --m_escapes;
        return true;
    }

    // Input passes while a question is on screen.
    void pause() { ++m_paused; }
    void resume() { --m_paused; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_depth == 0 || m_paused > 0)
            return QObject::eventFilter(watched, event);
        // Only input is held back; paint, timer and other events pass, so windows keep redrawing
        // during a search.
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Claimed, so that no shortcut (Escape closing a dialog) fires; the key press is dropped below.
            event->accept();
            return true;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                ++m_escapes;
            // Every key press is dropped here; an Escape is only counted.
            return true;
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    int m_depth = 0;
    int m_paused = 0;
    int m_escapes = 0;
    QElapsedTimer m_timer;
};

class HoldScope {
public:
    HoldScope() { SearchInputHold::instance().begin(); }
    ~HoldScope() { SearchInputHold::instance().end(); }
    HoldScope(const HoldScope&) = delete;
    HoldScope& operator=(const HoldScope&) = delete;
};

// Matches directory entries against the name searched for, without regard to letter case.
class NameMatcher {
public:
    // The constructor picks a way to compare from the name's characters. "photo.jpg" is Plain and
    // compared byte by byte, and "IMG_*.JPG" is Glob and goes to fnmatch. A name with any
    // character outside ASCII, wildcard or not, becomes an anchored regular expression matched
    // against the decoded entry name.
    explicit NameMatcher(const QString& name)
    {
        const bool wild = name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
        bool ascii = true;
        for (QChar c : name)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii && !wild) {
            m_kind = Plain;
            m_bytes = name.toLatin1().toStdString();
        } else if (ascii) {
            m_kind = Glob;
            // Only * and ? are wildcards; brackets and backslashes stand for themselves.
            for (QChar c : name) {
                // fnmatch would read these characters as a bracket set or an escape. With a
                // backslash before each, "a[1].jpg" becomes "a\[1\].jpg" and matches only itself.
                if (c == QLatin1Char('[') || c == QLatin1Char(']') || c == QLatin1Char('\\'))
                    m_bytes.push_back('\\');
                m_bytes.push_back(char(c.unicode()));
            }
        } else {
            m_kind = Pattern;
            QString rx;
            for (QChar c : name) {
                if (c == QLatin1Char('*'))
                    rx += QStringLiteral(".*");
                else if (c == QLatin1Char('?'))
                    rx += QLatin1Char('.');
                else
                    rx += QRegularExpression::escape(QString(c));
            }
            m_pattern = QRegularExpression(QRegularExpression::anchoredPattern(rx),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
        }
    }

    bool matches(const char* entry, size_t length) const
    {
        switch (m_kind) {
        case Plain:
            // The lengths must agree first, since strncasecmp compares only `length` bytes and
            // would otherwise accept an entry that is merely a prefix of the name.
            return length == m_bytes.size() && strncasecmp(entry, m_bytes.data(), length) == 0;
        case Glob:
            // fnmatch reads the entry up to the terminating zero that d_name carries, so `length`
            // is not used here. FNM_CASEFOLD is the GNU flag for ignoring case.
            return fnmatch(m_bytes.c_str(), entry, FNM_CASEFOLD) == 0;
        case Pattern:
            return m_pattern.match(QFile::decodeName(QByteArray(entry, qsizetype(length)))).hasMatch();
        }
        return false;
    }

private:
    enum Kind { Plain, Glob, Pattern };
    Kind m_kind = Plain;
    std::string m_bytes;
    QRegularExpression m_pattern;
};

// The comparison is exact, so only these folders directly under "/" are skipped; "/home/dev/" is
// still searched.
bool isPseudoFolder(const std::string& path)
{
    // path ends with '/'
    return path == "/proc/" || path == "/sys/" || path == "/dev/" || path == "/run/";
}

// Search holds the state shared by the whole recursion. device is the starting folder's file
// system and visited holds the folder inodes already entered; inodes alone suffice because every
// entered folder shares that device. folders is the count SearchForFile returns, and stopped is
// set once StopRequested answers true.
struct Search {
    NameMatcher matcher;
    dev_t device = 0;
    std::unordered_set<ino_t> visited;
    int folders = 0;
    bool stopped = false;
};

// One folder (its path ends with '/'): its own entries first, then its sub-folders in listing order.
void searchFolder(std::string& path, Search& s)
{
    // path is one buffer shared by every level of the recursion; each call leaves it as it found
    // it.
    if (isPseudoFolder(path))
        return;
    // O_NOFOLLOW makes a link in place of the folder fail to open, so the link is skipped. The
    // checks below use this descriptor rather than the name.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return; // unreadable or gone: skipped without a word
    struct stat st { };
    if (::fstat(fd, &st) != 0 || st.st_dev != s.device || !s.visited.insert(st.st_ino).second) {
        // Another file system (searched as a root of its own, or a pseudo one), or a folder seen before
        // through a bind mount: not entered again.
        ::close(fd);
        return;
    }
    // On success the DIR owns fd and closedir closes it; fd is closed here only on failure.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    ++s.folders;
    std::vector<std::string> subFolders;
    std::string hit;
    while (const dirent* e = ::readdir(dir)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        unsigned char type = e->d_type;
        // Some file systems leave d_type unknown, and fstatat without following links settles it.
        // If fstatat fails, the type stays unknown and the entry is treated as a file.
        if (type == DT_UNKNOWN) {
            struct stat est { };
            if (::fstatat(fd, n, &est, AT_SYMLINK_NOFOLLOW) == 0)
                type = S_ISDIR(est.st_mode) ? DT_DIR : S_ISLNK(est.st_mode) ? DT_LNK : DT_REG;
        }
        const size_t length = std::char_traits<char>::length(n);
        // Sub-folders are only noted here and searched after closedir. Open directory handles
        // therefore do not pile up with depth, and a hit among this folder's files wins over
        // anything deeper.
        if (type == DT_DIR) {
            subFolders.emplace_back(n, length);
        } else if (s.matcher.matches(n, length)) {
            // A link counts when it leads to a file; a link to a folder is not a hit and is not followed.
            struct stat target { };
            // fstatat with no flags follows the link. A broken link fails, counts as no hit, and
            // the listing goes on.
            if (type != DT_LNK || (::fstatat(fd, n, &target, 0) == 0 && !S_ISDIR(target.st_mode))) {
                hit.assign(n, length);
                break;
            }
        }
        // The check runs after every entry, folders included. A hit breaks out before it, so a
        // found file is not lost to a late Escape.
        if (StopRequested(QString::fromLatin1(StopSearchQuestion))) {
            s.stopped = true;
            break;
        }
    }
    ::closedir(dir);
    if (s.stopped)
        return;
    if (!hit.empty()) {
        Ostrel::FileFound = true;
        Ostrel::FoundFilePath = QFile::decodeName(QByteArray::fromStdString(path + hit));
        return;
    }
    // Each sub-folder is appended with its slash and cut off again: "/home/" with "ann" becomes
    // "/home/ann/" for the call, then "/home/" again.
    const size_t keep = path.size();
    for (const std::string& sub : subFolders) {
        path.append(sub).push_back('/');
        searchFolder(path, s);
        path.resize(keep);
        // A hit found deeper, a Yes to the question, or a stop ends the walk at every level above
        // it.
        if (s.stopped || Ostrel::FileFound || Ostrel::SearchCancelled)
            return;
    }
}

// The file system types of the kernel's own views and helpers, which hold no user files.
bool isPseudoFileSystem(const QString& type)
{
    static const QSet<QString> pseudo {
        QStringLiteral("proc"),       QStringLiteral("sysfs"),       QStringLiteral("devtmpfs"),
        QStringLiteral("devpts"),     QStringLiteral("cgroup"),      QStringLiteral("cgroup2"),
        QStringLiteral("securityfs"), QStringLiteral("debugfs"),     QStringLiteral("tracefs"),
        QStringLiteral("mqueue"),     QStringLiteral("pstore"),      QStringLiteral("bpf"),
        QStringLiteral("hugetlbfs"),  QStringLiteral("fusectl"),     QStringLiteral("configfs"),
        QStringLiteral("autofs"),     QStringLiteral("binfmt_misc"), QStringLiteral("efivarfs"),
        QStringLiteral("rpc_pipefs"), QStringLiteral("nsfs"),        QStringLiteral("squashfs"),
        QStringLiteral("selinuxfs"),
    };
    return pseudo.contains(type);
}

bool isRemoteFileSystem(const QString& type)
{
    static const QSet<QString> remote {
        QStringLiteral("nfs"),         QStringLiteral("nfs4"),
        QStringLiteral("cifs"),        QStringLiteral("smb3"),
        QStringLiteral("smbfs"),       QStringLiteral("sshfs"),
        QStringLiteral("fuse.sshfs"),  QStringLiteral("9p"),
        QStringLiteral("afs"),         QStringLiteral("ceph"),
        QStringLiteral("glusterfs"),   QStringLiteral("fuse.glusterfs"),
        QStringLiteral("davfs"),       QStringLiteral("fuse.davfs2"),
        QStringLiteral("fuse.rclone"), QStringLiteral("fuse.gvfsd-fuse"),
        QStringLiteral("coda"),        QStringLiteral("ncpfs"),
    };
    return remote.contains(type);
}

// Whether the kernel marks the block device (or the disk it is part of) removable.
bool removableDevice(const QString& device)
{
    if (!device.startsWith(QLatin1String("/dev/")))
        return false;
    // Links are resolved first, so a device named through a link under /dev/disk ends as its
    // kernel name, such as "sda1".
    const QString name = QFileInfo(QFileInfo(device).canonicalFilePath()).fileName();
    if (name.isEmpty())
        return false;
    QString sysPath = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
    // There are at most two tries. When the folder has no readable flag, the second try reads the
    // folder above it, the disk of a partition. Only "1" counts as removable.
    for (int i = 0; i < 2 && !sysPath.isEmpty(); ++i) {
        QFile flag(sysPath + QStringLiteral("/removable"));
        if (flag.open(QIODevice::ReadOnly))
            return flag.readAll().trimmed() == "1";
        sysPath = QFileInfo(sysPath).path(); // a partition: ask its disk
    }
    return false;
}

} // namespace

bool StopRequested(const QString& prompt)
{
    SearchInputHold& hold = SearchInputHold::instance();
    hold.poll();
    if (!hold.takeEscape())
        return false;
    // With an empty prompt the Escape alone stops the search; no question is asked and
    // SearchCancelled is not set.
    if (prompt.isEmpty())
        return true;
    // Input is let through while the question is up; otherwise the hold would drop the clicks and
    // keys meant for its buttons.
    hold.pause();
    const PromptAnswer answer = ask(prompt, PromptButtons::YesNo, PromptIcon::Question);
    hold.resume();
    if (answer == PromptAnswer::Yes) {
        Ostrel::SearchCancelled = true;
        return true;
    }
    return false;
}

int SearchForFile(const QString& folder, const QString& name)
{
    // An empty folder or name searches nothing and counts 0 folders.
    if (folder.isEmpty() || name.isEmpty())
        return 0;
    HoldScope hold;
    std::string path = QFile::encodeName(folder).toStdString();
    if (path.back() != '/')
        path.push_back('/');
    struct stat st { };
    // A path that is not a folder gives 0. The folder's device becomes the one every entered
    // folder must share.
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return 0;
    Search s { NameMatcher(name) };
    s.device = st.st_dev;
    searchFolder(path, s);
    return s.folders;
}

bool SearchFileSystems(const QStringList& roots, const QString& name)
{
    Ostrel::FileFound = false;
    Ostrel::SearchCancelled = false;
    // This outer hold spans all roots, so input stays held between them.
    HoldScope hold;
    for (const QString& root : roots) {
        SearchForFile(root, name);
        if (Ostrel::FileFound || Ostrel::SearchCancelled)
            break;
    }
    return Ostrel::FileFound;
}

QStringList startRootFirst(QStringList roots, const QString& chosen)
{
    const qsizetype at = roots.indexOf(chosen);
    // When the chosen root is already first (index 0) or absent (-1), the list stays as it is;
    // otherwise the two swap, so [a, b, c] with c gives [c, b, a].
    if (at > 0)
        roots.swapItemsAt(0, at);
    return roots;
}

QString driveTypeFor(const QString& fileSystemType, const QString& device, const QString& mountPoint)
{
    // The checks run in this order and the first match wins. A tmpfs mounted under /media/ is a
    // "RAM Disk", and a device named "//server/share" is remote whatever its type.
    const QString type = fileSystemType.toLower();
    if (type.isEmpty() || isPseudoFileSystem(type))
        return QStringLiteral("Drive Doesn't Exist");
    if (isRemoteFileSystem(type) || device.startsWith(QLatin1String("//")))
        return QStringLiteral("Remote Drive");
    if (type == QLatin1String("iso9660") || type == QLatin1String("udf"))
        return QStringLiteral("CD-ROM");
    if (type == QLatin1String("tmpfs") || type == QLatin1String("ramfs"))
        return QStringLiteral("RAM Disk");
    if (mountPoint.startsWith(QLatin1String("/media/")) || mountPoint.startsWith(QLatin1String("/run/media/"))
        || removableDevice(device))
        return QStringLiteral("Removable Drive");
    return QStringLiteral("Fixed Drive");
}

QString DriveTypeName(QString& path)
{
    // The caller's string is changed in place: "" becomes "/" and "/home" becomes "/home/".
    if (path.isEmpty())
        path = QStringLiteral("/");
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    const QStorageInfo info(path);
    if (!QFileInfo::exists(path) || !info.isValid())
        return QStringLiteral("Drive Doesn't Exist");
    // QStorageInfo describes the mount holding the path, so its root path is that mount's point,
    // not the path itself.
    return driveTypeFor(QString::fromLatin1(info.fileSystemType()), QString::fromLocal8Bit(info.device()),
                        info.rootPath());
}

QStringList localFileSystems()
{
    QStringList roots;
    QSet<QPair<quint64, quint64>> seen;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        const QString root = volume.rootPath();
        // Only mounts classed as Fixed Drive are kept, which leaves out remote, removable, CD, RAM
        // and pseudo mounts.
        if (driveTypeFor(QString::fromLatin1(volume.fileSystemType()), QString::fromLocal8Bit(volume.device()), root)
            != QLatin1String("Fixed Drive"))
            continue;
        struct stat st { };
        if (::stat(QFile::encodeName(root).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            continue; // a single file mounted in place
        // Mount points are keyed by device and inode, so a folder bind-mounted in a second place
        // is listed once, under the first place mountedVolumes gives.
        if (!seen.contains({ quint64(st.st_dev), quint64(st.st_ino) })) {
            seen.insert({ quint64(st.st_dev), quint64(st.st_ino) });
            roots << root;
        }
    }
    roots.sort();
    return roots;
}

QString rootHolding(const QStringList& roots, const QString& path)
{
    QString best;
    for (const QString& root : roots) {
        // The trailing slash keeps "/home" from claiming "/homework/a.jpg". With roots "/" and
        // "/home", the path "/home/ann/a.jpg" gives "/home", the longer root.
        const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
        if ((path == root || path.startsWith(prefix)) && root.size() > best.size())
            best = root;
    }
    return best;
}
