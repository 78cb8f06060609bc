// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The emergency page: on one A4 or Letter page, what a stranger helping the household needs in the first
// hour: whom to call, each person's medical lines, the insurers, the numbers that stop a bank card, the
// utilities' numbers and the vehicles' plates. Which fields go on it is one table the user adjusts; the
// print profile masks or leaves out what it says. The type shrinks down to 8 points to fit; what still
// does not fit is named at the foot of the page, never dropped without a word.

#include "PrintProfiles.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QSqlDatabase;

namespace Print {

struct EmergencyField {
    QString key;     // "Family.BLOODTYPE"
    QString caption; // "Blood type"
    bool onByDefault = true;
};
// The fields the page can hold, in the order the dialog lists them.
const QList<EmergencyField>& emergencyFields();
// The keys ticked now (the settings, else the defaults) and keeping them.
QStringList emergencyFieldsOn();
bool setEmergencyFieldsOn(const QStringList& keys);

struct EmergencyBlock {
    QString heading;
    QStringList lines; // one per record, "Label: value · Label: value"
    // The records after `lines` that no page can hold: how many, and the start of the line of each of the
    // first of them (as far as the first part of the line reaches), so that they are named or counted.
    qsizetype beyond = 0;
    QStringList beyondHeads;
};
// The page's contents read from the book, with the profile applied. `error` says why when it cannot be read.
// With `linesAtMost` at 0 or more, a block composes that many lines in full and keeps only the start of the
// line of the records after them (a page that holds so many lines at most names them, it never prints them).
QList<EmergencyBlock> emergencyContent(QSqlDatabase& db, const PrintProfile& profile, const QStringList& fieldsOn,
                                       QString* error = nullptr, qsizetype linesAtMost = -1);

struct EmergencyFit {
    double fontSize = 0;
    QList<EmergencyBlock> placed; // what goes on the page (lines already wrapped to the width)
    QStringList leftOut;          // "Heading: first part of the line" of each record that did not fit
    qsizetype leftOutUnnamed = 0; // records that did not fit after those of leftOut, counted only
};
// Lays the blocks out in `height` at the largest size from `largest` down to `smallest` (half points) at which
// everything fits; at the smallest size, as much as fits in order, and the rest in leftOut (with room kept for
// naming it). Records a block holds only the start of (`beyond`) are never placed. `wrap(text, size)` gives
// a text's lines at a size; `lineHeight(size)` the height of one line.
EmergencyFit fitEmergencyPage(const QList<EmergencyBlock>& blocks, double height,
                              const std::function<QStringList(const QString&, double)>& wrap,
                              const std::function<double(double)>& lineHeight, double largest = 12,
                              double smallest = 8);

// Print ▸ Emergency Page: records the page and hands it to the preview. False when nothing was shown.
bool PrintEmergencyPage();
// ostrel [--home DIR] --emergency OUT.pdf [--profile NAME]
bool isEmergencyCommand(const QStringList& arguments);
int runEmergencyCommand(const QStringList& arguments);

} // namespace Print
