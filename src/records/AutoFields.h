// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the Auto record's fields and group headings stand on its surface (twips), with what each field
// edits: the one table the Auto screen lays out, Find and Export name the fields by and the booklet reads.

#include <QList>
#include <QString>

// One edit field of the surface: where it stands (twips) and what it edits.
struct AutoFieldPlace {
    QString label;
    QString field;
    bool rightColumn = false;
    int top = 0; // twips
    int width = 2475; // twips
    bool date = false;
    qint64 background = -1; // &H00BBGGRR&; -1 the window colour
};

struct AutoHeadingPlace {
    QString text;
    bool rightColumn = false;
    int top = 0;
    const char* pattern = nullptr; // the text before its number went in ("Tyres #%1"), for translation
    int number = 0;
};

// The 127 fields (every field of AUTO except ID and IDNUM) and the group headings, top to bottom.
const QList<AutoFieldPlace>& autoFieldPlaces();
const QList<AutoHeadingPlace>& autoHeadingPlaces();

// What a user reads for `field`: the nearest heading above it in its column and its label
// ("Repair #1 Type of Repair"), or the label alone above the first heading ("Name"). A field the
// surface does not show keeps its name.
QString autoFieldCaption(const QString& field);
// Whether `field` holds a date typed in the screens' date pattern.
bool isAutoDateField(const QString& field);

// A label or heading in the user's language (the tables keep English).
QString autoShownText(const AutoFieldPlace& place);
QString autoShownText(const AutoHeadingPlace& heading);
