// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities.h"

#include "Database.h"
#include "DatePatterns.h"
#include "Globals.h"
#include "ProgramFolder.h"
#include "Settings.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include <cmath>

namespace {

// Runs a desktop setting command; true when it ran and ended with status 0.
bool runCommand(const QString& program, const QStringList& arguments, QByteArray* output = nullptr)
{
    // findExecutable searches PATH, so a desktop without the tool gives false instead of a failed
    // start.
    const QString exe = QStandardPaths::findExecutable(program);
    if (exe.isEmpty())
        return false;
    QProcess p;
    p.start(exe, arguments);
    // Waits at most 10 s; a command that hangs is killed, given 1 s to end, and counted as failed.
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    if (output)
        *output = p.readAllStandardOutput();
    // A crash counts as failure even when the exit code reads 0.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The desktops named in XDG_CURRENT_DESKTOP, in capitals.
QStringList currentDesktops()
{
    // For example, "ubuntu:GNOME" gives ["UBUNTU", "GNOME"].
    return qEnvironmentVariable("XDG_CURRENT_DESKTOP").toUpper().split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

bool setDesktopWallpaper(const QString& file)
{
    const QString uri = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
    const QStringList desktops = currentDesktops();
    const auto on = [&](const char* name) { return desktops.contains(QLatin1String(name)); };
    const QString gsettings = QStringLiteral("gsettings");
    // The desktops are tried in this order and the first one named decides, so a list naming both
    // Cinnamon and GNOME uses the Cinnamon key.
    if (on("CINNAMON"))
        return runCommand(gsettings,
                          { QStringLiteral("set"), QStringLiteral("org.cinnamon.desktop.background"),
                            QStringLiteral("picture-uri"), uri });
    if (on("MATE"))
        return runCommand(
            gsettings,
            { QStringLiteral("set"), QStringLiteral("org.mate.background"), QStringLiteral("picture-filename"), file });
    if (on("GNOME") || on("UNITY") || on("BUDGIE") || on("PANTHEON")) {
        const bool light = runCommand(gsettings,
                                      { QStringLiteral("set"), QStringLiteral("org.gnome.desktop.background"),
                                        QStringLiteral("picture-uri"), uri });
        // Newer GNOME keeps a second picture for its dark style; older ones have no such key.
        runCommand(gsettings,
                   { QStringLiteral("set"), QStringLiteral("org.gnome.desktop.background"),
                     QStringLiteral("picture-uri-dark"), uri });
        // Only the light key decides the result, so a GNOME without the dark key still succeeds.
        return light;
    }
    if (on("XFCE")) {
        QByteArray list;
        // Xfce keeps one "last-image" property per monitor and workspace; each one listed is set.
        if (!runCommand(QStringLiteral("xfconf-query"),
                        { QStringLiteral("-c"), QStringLiteral("xfce4-desktop"), QStringLiteral("-l") }, &list))
            return false;
        bool any = false;
        for (const QByteArray& line : list.split('\n')) {
            const QString property = QString::fromUtf8(line.trimmed());
            if (property.endsWith(QLatin1String("/last-image")))
                any = runCommand(QStringLiteral("xfconf-query"),
                                 { QStringLiteral("-c"), QStringLiteral("xfce4-desktop"), QStringLiteral("-p"),
                                   property, QStringLiteral("-s"), file })
                    || any;
        }
        return any;
    }
    if (on("KDE"))
        return runCommand(QStringLiteral("plasma-apply-wallpaperimage"), { file });
    if (on("LXQT"))
        return runCommand(QStringLiteral("pcmanfm-qt"), { QStringLiteral("--set-wallpaper"), file });
    if (on("LXDE"))
        return runCommand(QStringLiteral("pcmanfm"), { QStringLiteral("--set-wallpaper"), file });
    return false;
}

// For example, with ShortDateFormat "dd/mm/yyyy", "3/14/24" gives a=3, b=14 and y=2024.
// QDate(2024, 14, 3) is invalid, so the other order gives 14 March 2024. Anything but three
// numeric parts gives an invalid date.
QDate dateWithSlashes(const QString& text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('/'));
    if (parts.size() != 3)
        return {};
    bool okA = false, okB = false, okY = false;
    const int a = parts[0].trimmed().toInt(&okA);
    const int b = parts[1].trimmed().toInt(&okB);
    int y = parts[2].trimmed().toInt(&okY);
    if (!okA || !okB || !okY)
        return {};
    if (parts[2].trimmed().size() <= 2)
        y += y < 30 ? 2000 : 1900; // two-digit years as the old date reader takes them
    // The locale's order first; the other order when that gives no date.
    const bool monthFirst = Ostrel::ShortDateFormat.trimmed().startsWith(QLatin1Char('m'), Qt::CaseInsensitive);
    QDate d = monthFirst ? QDate(y, a, b) : QDate(y, b, a);
    if (!d.isValid())
        d = monthFirst ? QDate(y, b, a) : QDate(y, a, b);
    return d;
}

} // namespace

QString monthPictureKey(int i)
{
    static const char* const months[]
        = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec", "Cal" };
    // Keeps the index inside the 13-entry table; 13 gives "CalPicFile".
    if (i < 1 || i > 13)
        return {};
    return QString::fromLatin1(months[i - 1]) + QStringLiteral("PicFile");
}

QString MonthPictureFile(int i)
{
    const QString key = monthPictureKey(i);
    if (key.isEmpty())
        return {};
    const QString path = readSetting(key, QString());
    // An empty or unset path has no suffix and so falls to the default picture.
    const QString ext = QFileInfo(path).suffix().toUpper();
    // JPEG and PNG pictures are offered by the picture chooser, so they are kept as well.
    if (ext == QLatin1String("BMP") || ext == QLatin1String("JPG") || ext == QLatin1String("JPEG")
        || ext == QLatin1String("PNG"))
        return path;
    return programFile(QStringLiteral("ostrel.jpg"));
}

void EnsurePicturesFolder()
{
    QDir(programFolder()).mkpath(QStringLiteral("Pictures"));
}

QString ShortPathName(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return {};
    return path;
}

double ParseNumber(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return 0;
    const QString text = value.toString();
    // For example, "1/1/1900" gives 2. A slashed text that holds no date falls through to the
    // number reading below.
    if (text.contains(QLatin1Char('/'))) {
        const QDate d = dateWithSlashes(text);
        if (d.isValid())
            return double(QDate(1899, 12, 30).daysTo(d));
    }
    // Digits, dots and minus signs are kept wherever they stand. For example, "$1,234.50" keeps
    // "1234.50", because the comma goes as well.
    QString kept;
    for (QChar c : text)
        if (QStringLiteral("0123456789.-").contains(c))
            kept += c;
    double n = jetVal(kept);
    const QString t = text.trimmed();
    // The parentheses themselves were filtered out, so "(12.5)" reads as "12.5" and only this test
    // makes it negative.
    if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')')))
        n = -n;
    return n;
}

QDate dateInSettingsPatterns(const QString& original)
{
    const QString text = original.trimmed();
    if (text.isEmpty())
        return {};
    // Each of the three settings patterns is tried strictly, then loosely. For example, a
    // converted "dd/MM/yyyy" also gives "d/M/yyyy", which reads "3/4/2024".
    QStringList patterns;
    for (const QString& p : { Ostrel::DateDisplayFormat, Ostrel::ShortDateFormat, Ostrel::MediumDateFormat }) {
        const QString qt = toQtDatePattern(p);
        patterns << qt;
        QString loose = qt; // day and month written with one digit read as well
        loose.replace(QStringLiteral("dd"), QStringLiteral("d")).replace(QStringLiteral("MM"), QStringLiteral("M"));
        patterns << loose;
    }
    // The ISO forms come last, so a text that fits a settings pattern is read by that pattern
    // first.
    patterns << QStringLiteral("yyyy-MM-dd") << QStringLiteral("yyyy-M-d");
    for (const QString& p : patterns) {
        const QDate d = QDate::fromString(text, p);
        if (d.isValid())
            return d;
    }
    // "YYYY-MM-DD HH:MM:SS" and other ISO forms.
    const QDateTime dt = QDateTime::fromString(text, Qt::ISODate);
    return dt.isValid() ? dt.date() : QDate();
}

QDate dateFromText(const QString& original)
{
    const QString text = original.trimmed();
    if (text.isEmpty())
        return {};
    const QDate d = dateInSettingsPatterns(text);
    // The slashed reading is the fallback: it takes two-digit years and swaps day and month when
    // the first order gives no date.
    return d.isValid() ? d : dateWithSlashes(text);
}

QString FormatDateText(const QString& text, bool monthFirst)
{
    if (text.isEmpty())
        return {};
    const QDate d = dateFromText(text);
    if (!d.isValid())
        return text;
    // Both branches go through toQtDatePattern, so the fixed month-first pattern is written in the
    // settings' notation.
    return d.toString(toQtDatePattern(monthFirst ? QStringLiteral("mm/dd/yyyy") : Ostrel::ShortDateFormat));
}

QStringList pictureEditorCommand(const QString& picture)
{
    // The editors are tried in this fixed order; the first found on PATH wins.
    static const char* const editors[] = { "gimp", "pinta", "krita", "kolourpaint", "mtpaint", "drawing" };
    for (const char* name : editors) {
        const QString exe = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!exe.isEmpty())
            return { exe, picture };
    }
    return {};
}

bool SetWallpaper(const QString& picture)
{
    if (picture.trimmed().isEmpty() || !QFileInfo(picture).isFile())
        return false;
    QImageReader reader(picture);
    // Applies the picture's own orientation tag, so a rotated photo is saved upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    const QString target = programFile(QStringLiteral("TempWall.bmp"));
    QSaveFile file(target);
    // QSaveFile writes to a temporary file and replaces TempWall.bmp only on commit, so a failed
    // save leaves the previous copy whole.
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "BMP") || !file.commit())
        return false;
    return setDesktopWallpaper(target);
}
