// SPDX-License-Identifier: GPL-3.0-or-later
#include "About.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <sqlite3.h>

#ifndef OSTREL_VERSION
// These defaults apply only when the build defines nothing: version "0" and revision 0.
#define OSTREL_VERSION "0"
#endif
#ifndef OSTREL_REVISION
#define OSTREL_REVISION 0
#endif
// The versions of the libraries found when the program was built (pkg-config), set by the build.
#ifndef OSTREL_CURL_VERSION
#define OSTREL_CURL_VERSION ""
#endif
#ifndef OSTREL_SODIUM_VERSION
// An empty string here ends up as an empty Library::version, which About.h defines as a version
// that cannot be told.
#define OSTREL_SODIUM_VERSION ""
#endif
#ifndef OSTREL_ARCHIVE_VERSION
#define OSTREL_ARCHIVE_VERSION ""
#endif
#ifndef OSTREL_SECRET_VERSION
#define OSTREL_SECRET_VERSION ""
#endif
#ifndef OSTREL_QRENCODE_VERSION
#define OSTREL_QRENCODE_VERSION ""
#endif
#ifndef OSTREL_TURBOJPEG_VERSION
#define OSTREL_TURBOJPEG_VERSION ""
#endif

namespace About {

QString version()
{
    return QStringLiteral(OSTREL_VERSION);
}

QString build()
{
    // __DATE__ pads a single-digit day with a space, and simplified() collapses that double space
    // into one.
    return QStringLiteral("revision %1, built %2").arg(OSTREL_REVISION).arg(QStringLiteral(__DATE__).simplified());
}

QString licence()
{
    return QStringLiteral("GPL-3.0-or-later");
}

// The Qt and SQLite versions are read at run time from the libraries actually loaded, through
// qVersion and sqlite3_libversion. The others are fixed by the build macros above. Only SQLite's
// licence is translated, since it is a phrase rather than an identifier.
QList<Library> libraries()
{
    return {
        { QStringLiteral("Qt"), QString::fromLatin1(qVersion()), QStringLiteral("LGPL-3.0-only") },
        { QStringLiteral("SQLite"), QString::fromLatin1(sqlite3_libversion()), QCoreApplication::translate("About", "public domain") },
        { QStringLiteral("libcurl"), QStringLiteral(OSTREL_CURL_VERSION), QStringLiteral("curl") },
        { QStringLiteral("libsodium"), QStringLiteral(OSTREL_SODIUM_VERSION), QStringLiteral("ISC") },
        { QStringLiteral("libarchive"), QStringLiteral(OSTREL_ARCHIVE_VERSION), QStringLiteral("BSD-2-Clause") },
        { QStringLiteral("libsecret"), QStringLiteral(OSTREL_SECRET_VERSION), QStringLiteral("LGPL-2.1-or-later") },
        { QStringLiteral("libjpeg-turbo"), QStringLiteral(OSTREL_TURBOJPEG_VERSION),
          QStringLiteral("BSD-3-Clause AND IJG") },
        { QStringLiteral("libqrencode"), QStringLiteral(OSTREL_QRENCODE_VERSION), QStringLiteral("LGPL-2.1-or-later") },
    };
}

QString html()
{
    QString libs;
    // Every cell is HTML-escaped, so a version string containing "<" or "&" cannot break the
    // table.
    for (const Library& l : libraries())
        libs += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>")
                    .arg(l.name.toHtmlEscaped(), l.version.toHtmlEscaped(), l.licence.toHtmlEscaped());
    // The whole template is translated so translators see %1 to %4 in place. The multi-argument
    // arg() fills all four at once, so a "%" inside a version or the library rows is not expanded
    // again. The licence is inserted unescaped because it is a constant.
    return QCoreApplication::translate("About", "<h2>Ostrel %1</h2>"
                          "<p>The household's records at hand, printed as one booklet.</p>"
                          "<p>%2</p>"
                          "<p>Copyright 2026 the Ostrel developers.<br>"
                          "Ostrel is free software: you can redistribute it and/or modify it under the terms of the "
                          "GNU General Public License as published by the Free Software Foundation, either version 3 "
                          "of the License, or (at your option) any later version (%3). It comes with ABSOLUTELY NO "
                          "WARRANTY.</p>"
                          "<p>Ostrel uses these libraries:</p>"
                          "<table cellspacing=\"0\" cellpadding=\"2\">"
                          "<tr><th align=\"left\">Library</th><th align=\"left\">Version</th>"
                          "<th align=\"left\">Licence</th></tr>%4</table>")
        .arg(version().toHtmlEscaped(), build().toHtmlEscaped(), licence(), libs);
}

} // namespace About
