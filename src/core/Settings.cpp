// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings.h"

#include "Files.h"
#include "Globals.h"

#include <QByteArrayList>
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QHash>
#include <QMutex>

#include <algorithm>
#include <cmath>
#include <sys/stat.h>

namespace {

// Margins in centimetres: at most a third of the widest (8.5 inch) and of the tallest (11.69 inch) booklet page.
constexpr double kLeftMarginLimit = 8.5 * 2.54 / 3;
constexpr double kTopMarginLimit = 11.69 * 2.54 / 3;

// Every key of section "Settings" with the value it reads as when missing.
const SettingKey kSettingKeys[] = {
    {"DataPath", ""},
    {"DataPDBPath", ""},
    {"DateDisplay", ""},
    {"ShowSplashScreen", "True"},
    {"PromptScreen", "True"},
    {"CalendarStart", "True"},
    {"Screen", "2", 0, 2},
    {"EmailClient", ""},
    // Outgoing mail (the server itself is in the Setup table; a password never is in this file).
    {"MailPort", ""},
    {"MailSecurity", "STARTTLS"},
    {"MailUser", ""},
    {"MailFrom", ""},
    {"MailCAFile", ""},
    // The sync account (its password is in the desktop's secret store, never here) and the collections used.
    {"SyncServer", ""},
    {"SyncUser", ""},
    {"SyncAddressBook", ""},
    {"SyncAddressBookIncremental", "False"},
    {"SyncCalendar", ""},
    {"SyncCalendarIncremental", "False"},
    {"SyncOtherOccasionsYearly", "True"},
    {"SyncAtStart", "False"},
    {"SyncEveryMinutes", "0", 0, 1440},
    {"JanPicFile", ""}, {"FebPicFile", ""}, {"MarPicFile", ""}, {"AprPicFile", ""},
    {"MayPicFile", ""}, {"JunPicFile", ""}, {"JulPicFile", ""}, {"AugPicFile", ""},
    {"SepPicFile", ""}, {"OctPicFile", ""}, {"NovPicFile", ""}, {"DecPicFile", ""},
    {"CalPicFile", ""},
    {"BackColour", "16777215", 0, 16777215},
    {"BackgroundPicture", ""},
    {"JanuaryBackColour", "16777215", 0, 16777215}, {"FebruaryBackColour", "16777215", 0, 16777215}, {"MarchBackColour", "16777215", 0, 16777215},
    {"AprilBackColour", "16777215", 0, 16777215}, {"MayBackColour", "16777215", 0, 16777215}, {"JuneBackColour", "16777215", 0, 16777215},
    {"JulyBackColour", "16777215", 0, 16777215}, {"AugustBackColour", "16777215", 0, 16777215}, {"SeptemberBackColour", "16777215", 0, 16777215},
    {"OctoberBackColour", "16777215", 0, 16777215}, {"NovemberBackColour", "16777215", 0, 16777215}, {"DecemberBackColour", "16777215", 0, 16777215},
    {"CalculatorBackColour", "0", 0, 16777215},
    {"FileBackColour", "", 0, 16777215},
    {"JotterXLOCATION", "0", -100000, 100000},
    {"JotterYLOCATION", "0", -100000, 100000},
    {"JotterHEIGHT", "3000", 0, 100000},
    {"JotterWIDTH", "4825", 0, 100000},
    {"OstrelBookSize", "0", 0, 2},
    {"BookCoverPicture", ""},
    {"AddressBookFont", "Arial"},
    {"AddressBookSize", "10", 0, 72},
    {"AddressLinesPerPage", "50", 0, 50},
    {"AddressTopMargin", "2", 0, kTopMarginLimit},
    {"AddressLeftMargin", "2", 0, kLeftMarginLimit},
    {"AddressHeadingColor", "14", 0, 15},
    {"AddressHeadingFontColor", "0", 0, 15},
    {"AddressesNum", "11"},
    {"AutoNum", "6"},
    {"BankcardNum", "4"},
    {"DatesByMonthNum", "10"},
    {"EmergencyNum", "1"},
    {"FamilyNum", "2"},
    {"InsuranceNum", "7"},
    {"OtherNum", "5"},
    {"RestaurantNum", "8"},
    {"ServicesNum", "3"},
    {"WarrantyNum", "9"},
    // The preview's zoom: "WholePage", "FitWidth" or a percentage of the page's own zoom.
    {"PreviewZoom", "100"},
    // Where the import sources are looked for, and the passwords database's password.
    {"ContactsFolder", ""},
    {"CalvaroSettingsFile", "/opt/Calvaro/CVR.INI"},
    {"PasswordsDatabasePassword", "QUENBOLT"},
    // Backups: when the last was made, and how many days may pass before a reminder (0: never).
    {"LastBackup", ""},
    {"BackupReminderDays", "7"},
    // Whether the user was told that other users can read the book's files.
    {"OpenFilesTold", "False"},
    // Whether the user was told of a book beside the executable that is not the one in use.
    {"BookBesideProgramTold", "False"},
    // What runs out: days the coming-up list looks ahead, days between oil changes, the desktop notices and
    // the day of the last one.
    {"ComingUpDays", "30", 0, 3650},
    {"OilChangeDays", "182", 1, 3650},
    {"ExpiryNotifications", "True"},
    {"LastExpiryNotice", ""},
    // When the last booklet was made (UTC), for what changed since.
    {"LastBookletPrinted", ""},
};

QByteArray trimmed(const QByteArray& line)
{
    return line.trimmed();
}

// The section name of a "[name]" line, or a null array for any other line.
QByteArray sectionOf(const QByteArray& line)
{
    const QByteArray t = trimmed(line);
    if (t.size() < 2 || t.front() != '[')
        return {};
    const int close = t.indexOf(']');
    if (close < 0)
        return {};
    QByteArray name = t.mid(1, close - 1).trimmed();
    if (name.isNull())
        name = QByteArray("");
    return name;
}

bool sameName(const QByteArray& a, const QString& b)
{
    return QString::fromUtf8(a).compare(b, Qt::CaseInsensitive) == 0;
}

// The key of a "key=value" line, or a null array.
QByteArray keyOf(const QByteArray& line, int* equals = nullptr)
{
    const int eq = line.indexOf('=');
    if (eq < 0)
        return {};
    if (equals)
        *equals = eq;
    const QByteArray key = line.left(eq).trimmed();
    if (key.isEmpty() || key.front() == ';' || key.front() == '[')
        return {};
    return key;
}

QByteArrayList readLines(const QString& file, bool* exists, bool* crlf = nullptr)
{
    QFile f(file);
    *exists = f.open(QIODevice::ReadOnly);
    if (!*exists)
        return {};
    const QByteArray all = f.readAll();
    if (crlf)
        *crlf = all.contains("\r\n");
    QByteArrayList lines = all.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return lines;
}

} // namespace

namespace {

// What identifies one version of a file: a write by anyone changes its size, its modification time or (a
// file replaced by renaming, as editors and we do) its inode.
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 mtimeNs = 0;
    quint64 inode = 0;
    quint64 device = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const QString& file)
{
    FileStamp stamp;
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = st.st_size;
    stamp.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.inode = st.st_ino;
    stamp.device = st.st_dev;
    return stamp;
}

// A settings file read once and kept, as an index of its values, while its stamp stays the same. Its lines
// are not kept: a write reads them afresh, as writes are few.
struct CachedFile {
    FileStamp stamp;
    bool readable = false;
    bool racy = false;  // read within a second of its last change: a change in that same tick could hide
    QHash<QByteArray, QByteArray> values;  // "section\nkey", both case-folded -> the value, not cut to 254
};

// A name in UTF-8 with its case folded; plain ASCII (nearly every name) without a trip through QString.
QByteArray folded(const QByteArray& name)
{
    for (const char ch : name) {
        if (uchar(ch) >= 0x80)
            return QString::fromUtf8(name).toCaseFolded().toUtf8();
    }
    return name.toLower();
}

QByteArray indexKey(const QString& section, const QString& key)
{
    return folded(section.toUtf8()) + '\n' + folded(key.toUtf8());
}

QMutex g_cacheMutex;
QHash<QString, CachedFile>& cache()
{
    static QHash<QString, CachedFile> files;
    return files;
}

// Every key's first value in the sections of its name, as a reader going from the top would find it.
void buildIndex(CachedFile& c, const QByteArrayList& lines)
{
    c.values.clear();
    c.values.reserve(lines.size());
    QByteArray sectionPrefix;  // the folded section name and "\n"
    bool inSection = false;
    for (const QByteArray& line : lines) {
        const QByteArray sec = sectionOf(line);
        if (!sec.isNull()) {
            sectionPrefix = folded(sec) + '\n';
            inSection = true;
            continue;
        }
        if (!inSection)
            continue;
        int eq = 0;
        const QByteArray k = keyOf(line, &eq);
        if (k.isNull())
            continue;
        const QByteArray name = sectionPrefix + folded(k);
        if (!c.values.contains(name))  // the first one counts
            c.values.insert(name, line.mid(eq + 1).trimmed());
    }
}

// The file as it is now on disk: the kept copy when its stamp still matches, else read afresh.
CachedFile& load(const QString& file)
{
    CachedFile& c = cache()[file];
    const FileStamp now = stampOf(file);
    if (now == c.stamp && !c.racy && (c.readable || !now.exists))
        return c;
    c = CachedFile();
    c.stamp = now;
    if (now.exists) {
        buildIndex(c, readLines(file, &c.readable));
        // File times tick coarsely: a write in the same tick as this read would leave the stamp as it is.
        const qint64 age = QDateTime::currentMSecsSinceEpoch() - now.mtimeNs / 1000000;
        c.racy = age < 1000;
    }
    return c;
}

} // namespace

void forgetSettingsFiles()
{
    const QMutexLocker lock(&g_cacheMutex);
    cache().clear();
}

QString ReadSetting(const QString& file, const QString& section, const QString& key, const QString& def)
{
    const QMutexLocker lock(&g_cacheMutex);
    CachedFile& c = load(file);
    if (!c.readable)
        return def;
    const auto it = c.values.constFind(indexKey(section, key));
    return it == c.values.cend() ? def : QString::fromUtf8(*it).left(MaxSettingLength);
}

bool WriteSetting(const QString& file, const QString& section, const QString& key, const QString& value)
{
    QString clean = value;
    clean.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QByteArray newLine = key.toUtf8() + '=' + clean.toUtf8();

    const QMutexLocker lock(&g_cacheMutex);
    CachedFile& c = load(file);
    bool exists = false;
    bool crlf = false;
    QByteArrayList lines = readLines(file, &exists, &crlf);
    // A settings file that is there but cannot be read (no permission, a folder of that name) is never
    // replaced by one holding only this key.
    if (!exists && QFileInfo::exists(file))
        return false;

    int sectionLine = -1;
    int lastInSection = -1;  // last non-blank line of the section
    int keyLine = -1;
    bool inSection = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray sec = sectionOf(lines.at(i));
        if (!sec.isNull()) {
            inSection = sectionLine < 0 && sameName(sec, section);
            if (inSection) {
                sectionLine = i;
                lastInSection = i;
            }
            continue;
        }
        if (!inSection)
            continue;
        if (!trimmed(lines.at(i)).isEmpty())
            lastInSection = i;
        const QByteArray k = keyOf(lines.at(i));
        if (keyLine < 0 && !k.isNull() && sameName(k, key))
            keyLine = i;
    }

    if (keyLine >= 0) {
        lines[keyLine] = newLine;
    } else if (sectionLine >= 0) {
        lines.insert(lastInSection + 1, newLine);
    } else {
        if (!lines.isEmpty() && !trimmed(lines.last()).isEmpty())
            lines.append(QByteArray());
        lines.append('[' + section.toUtf8() + ']');
        lines.append(newLine);
    }

    // Line ends stay as the file has them; a new file gets the system's.
    const QByteArray end = crlf ? QByteArray("\r\n") : QByteArray("\n");
    QByteArray out = lines.join(end);
    out.append(end);
    if (!writeFileAtomically(file, out)) {
        c = CachedFile();  // read afresh next time
        return false;
    }
    // Written through: the kept index is what was written, stamped as the file now is.
    const bool wasCurrent = c.readable || !c.stamp.exists;
    c.readable = true;
    c.racy = false;  // what is there is what was just written
    c.stamp = stampOf(file);
    // The line written is now the first of its key in the sections of that name, so the index takes just it;
    // a name the file's reader would read differently (blanks around it, "=" in it) has the index made again.
    const bool plainNames = !key.isEmpty() && key.trimmed() == key && !key.contains(QLatin1Char('='))
        && !key.startsWith(QLatin1Char(';')) && !key.startsWith(QLatin1Char('[')) && section.trimmed() == section
        && !section.contains(QLatin1Char(']'));
    if (wasCurrent && plainNames)
        c.values.insert(indexKey(section, key), clean.toUtf8().trimmed());
    else
        buildIndex(c, lines);
    return true;
}

bool SettingTrue(const QString& value, bool def)
{
    const QString v = value.trimmed();
    if (v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (v.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double number = v.toDouble(&ok);
    if (ok)
        return number != 0.0;
    return def;
}

namespace {

const SettingKey* findKey(const QString& key)
{
    for (const SettingKey& entry : kSettingKeys) {
        if (key.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

double tableDefault(const QString& key)
{
    const SettingKey* entry = findKey(key);
    bool ok = false;
    const double value = entry ? QString::fromLatin1(entry->defaultValue).toDouble(&ok) : 0;
    return ok ? value : 0;
}

} // namespace

double settingNumber(const QString& key, const QString& text, double def)
{
    bool ok = false;
    double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return def;
    const SettingKey* entry = findKey(key);
    if (entry && entry->minimum <= entry->maximum)
        value = std::clamp(value, entry->minimum, entry->maximum);
    return value;
}

double readNumberSetting(const QString& key)
{
    return readNumberSetting(key, tableDefault(key));
}

double readNumberSetting(const QString& key, double def)
{
    return settingNumber(key, readSetting(key, QString()), def);
}

int readIntSetting(const QString& key)
{
    return int(std::lround(readNumberSetting(key)));
}

int readIntSetting(const QString& key, int def)
{
    return int(std::lround(readNumberSetting(key, def)));
}

QString settingDefault(const QString& key)
{
    for (const SettingKey& entry : kSettingKeys) {
        if (key.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(entry.defaultValue);
    }
    return {};
}

QString readSetting(const QString& key)
{
    return ReadSetting(Ostrel::IniFile, QStringLiteral("Settings"), key, settingDefault(key));
}

QString readSetting(const QString& key, const QString& def)
{
    return ReadSetting(Ostrel::IniFile, QStringLiteral("Settings"), key, def);
}

bool writeSetting(const QString& key, const QString& value)
{
    return WriteSetting(Ostrel::IniFile, QStringLiteral("Settings"), key, value);
}
