// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What "About Ostrel" says: the version and build, the licence, and the libraries the program uses with
// their versions and licences.

#include <QList>
#include <QString>

namespace About {

struct Library {
    QString name;
    QString version; // empty when it cannot be told
    QString licence; // SPDX identifier or the licence's usual name
};

QString version();   // "1.0.0"
QString build();     // "revision 412, built Dec 13 2026"
QString licence();   // "GPL-3.0-or-later"
QList<Library> libraries();
// The whole text as HTML, for the About window.
QString html();

} // namespace About
