// SPDX-License-Identifier: GPL-3.0-or-later
#include "Launchers.h"

#include "Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// A value of type string in a desktop entry: backslash, line breaks and tabs written as escapes.
QString escapeString(const QString& value)
{
    // The four escapes, with the backslash itself among them, let a reader restore the value
    // exactly. For example, a backslash followed by a tab is written as two backslashes followed
    // by "\t".
    QString out;
    for (QChar c : value) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    // A leading space would be lost as a blank after "=", so only the first one becomes "\s". For
    // example, "  x" becomes "\s x", and the second space is safe once the first is escaped.
    if (out.startsWith(QLatin1Char(' ')))
        out.replace(0, 1, QStringLiteral("\\s"));
    return out;
}

QString desktopFolder()
{
    // The user's own name for the folder (it is translated on many desktops).
    QProcess p;
    // The program gets up to five seconds. If it cannot start, crashes, exits with a nonzero code
    // or prints nothing, ~/Desktop is used instead.
    p.start(QStringLiteral("xdg-user-dir"), { QStringLiteral("DESKTOP") });
    if (p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) {
        const QString folder = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
        if (!folder.isEmpty())
            return folder;
    }
    return QDir::homePath() + QStringLiteral("/Desktop");
}

} // namespace

QString linkFolder(LinkDestination destination)
{
    switch (destination) {
    case LinkDestination::Desktop:
        return desktopFolder();
    case LinkDestination::Programs:
    // Both values name the same applications folder, so a launcher made for one is found, and
    // deleted, through the other.
    case LinkDestination::StartMenu:
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/applications");
    case LinkDestination::StartUp:
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
    }
    // Only a number outside the four enumerators reaches this line, and it gives an empty folder.
    return {};
}

QString linkFile(LinkDestination destination, const QString& name, const QString& subFolder)
{
    QString folder = linkFolder(destination);
    if (!subFolder.isEmpty())
        folder += QLatin1Char('/') + subFolder;
    // For example, Desktop with name "Ostrel" and sub-folder "Tools" gives "<desktop
    // folder>/Tools/Ostrel.desktop".
    return folder + QLatin1Char('/') + name + QStringLiteral(".desktop");
}

QString quoteExecArgument(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument is quoted, as "", so that it still counts as one argument on the Exec
    // line.
    bool quote = argument.isEmpty();
    for (QChar c : argument)
        quote = quote || reserved.contains(c);
    QString out;
    if (quote)
        out += QLatin1Char('"');
    for (QChar c : argument) {
        // "%" is doubled whether quoted or not, because a lone "%" starts a field code on an Exec
        // line. Inside quotes, the four characters that keep a special meaning there get a
        // backslash.
        if (c == QLatin1Char('%'))
            out += QStringLiteral("%%");
        else if (quote
                 && (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\')))
            out += QLatin1Char('\\') + QString(c);
        else
            out += c;
    }
    if (quote)
        out += QLatin1Char('"');
    return out;
}

QByteArray desktopEntryText(const Launcher& launcher)
{
    // The program is quoted by the same rule as its arguments. For example, the path /a b\c
    // becomes "/a b\\c" here, and escapeString then writes it in the file as "/a b\\\\c".
    QStringList exec { quoteExecArgument(launcher.program) };
    for (const QString& a : launcher.arguments)
        exec << quoteExecArgument(a);
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Version=1.0\n");
    text += QStringLiteral("Name=") + escapeString(launcher.name) + QLatin1Char('\n');
    // Comment, Path and Icon are optional keys and are left out when empty. Name and Exec are
    // always written.
    if (!launcher.comment.isEmpty())
        text += QStringLiteral("Comment=") + escapeString(launcher.comment) + QLatin1Char('\n');
    // The Exec line is itself a string value: its backslashes are escaped once more.
    text += QStringLiteral("Exec=") + escapeString(exec.join(QLatin1Char(' '))) + QLatin1Char('\n');
    if (!launcher.workingFolder.isEmpty())
        text += QStringLiteral("Path=") + escapeString(launcher.workingFolder) + QLatin1Char('\n');
    if (!launcher.icon.isEmpty())
        text += QStringLiteral("Icon=") + escapeString(launcher.icon) + QLatin1Char('\n');
    text += QStringLiteral("Terminal=false\n"
                           "Categories=Office;\n");
    // Desktop entries are read as UTF-8.
    return text.toUtf8();
}

bool CreateLink(LinkDestination destination, const Launcher& launcher, const QString& subFolder, QString* error)
{
    const QString file = linkFile(destination, launcher.name, subFolder);
    // mkpath makes the destination and the sub-folder together, and it also succeeds when they
    // already exist.
    if (!QDir().mkpath(QFileInfo(file).path())) {
        if (error)
            *error = QCoreApplication::translate("Launchers", "The folder %1 cannot be created.").arg(QFileInfo(file).path());
        return false;
    }
    // The file is written atomically, so a failure here leaves the previous launcher, if any, as
    // it was. The error text is set by writeFileAtomically.
    if (!writeFileAtomically(file, desktopEntryText(launcher), error))
        return false;
    // The result of setPermissions is not checked, so a launcher that stays non-executable still
    // returns true.
    if (destination == LinkDestination::Desktop)
        QFile::setPermissions(file, QFile::permissions(file) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    return true;
}

bool bIsLink(LinkDestination destination, const QString& name, const QString& subFolder)
{
    // isFile follows a symbolic link, and a folder with the launcher's name counts as no launcher.
    return QFileInfo(linkFile(destination, name, subFolder)).isFile();
}

bool DeleteLink(LinkDestination destination, const QString& name, const QString& subFolder)
{
    const QFileInfo file(linkFile(destination, name, subFolder));
    // A broken symbolic link does not "exist", but isSymLink keeps it from returning here, so the
    // dangling link is removed as well. An empty place counts as success.
    if (!file.exists() && !file.isSymLink())
        return true;
    // A symbolic link to a folder passes this test, and only the link is removed.
    if (file.isDir() && !file.isSymLink())
        return false; // a folder of that name is not ours to remove
    return QFile::remove(file.absoluteFilePath());
}
