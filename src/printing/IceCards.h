// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Wallet ICE ("in case of emergency") cards: credit-card size (85.6 × 54 mm), one per family member, ten to
// an A4 sheet (eight to a Letter one) with cut marks; the fronts name the person and whom to call, the backs
// (on the following page, mirrored so that they meet their fronts when printed on both sides) hold the
// medical lines and a QR code a phone camera reads as the first ICE contact's contact card.

#include "PrintProfiles.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

class QSqlDatabase;

namespace Print {

inline constexpr double CardWidthMm = 85.6;
inline constexpr double CardHeightMm = 54.0;

struct IceContact {
    QString name;
    QString relation;
    QString phone;
};

struct IceCard {
    QString name;
    QList<IceContact> contacts; // the first three
    QStringList medical;        // "Blood type: O+", "Allergies: …", "Medication: …"
};

// One card per family member (one card for the household when the Family screen is empty but contacts are
// there), with the profile applied. `error` says why when the records cannot be read.
QList<IceCard> iceCards(QSqlDatabase& db, const PrintProfile& profile, QString* error = nullptr);

// The contact card a QR code carries for a contact (vCard 3.0, CR LF line ends, values escaped).
QString iceContactVCard(const IceContact& contact);
// The QR code of a text: black modules on white with a quiet zone of four modules, `moduleSize` pixels each;
// a null image when the text cannot be encoded.
QImage qrImage(const QString& text, int moduleSize = 8);

// How many cards a sheet of this page size holds, and where: columns × rows.
struct CardGrid {
    int columns = 2;
    int rows = 5;
};
CardGrid cardGrid(bool letterPaper);

// Print ▸ Wallet ICE Cards: the sheets to the preview. False when nothing was shown.
bool PrintIceCards();
bool isIceCardsCommand(const QStringList& arguments);
int runIceCardsCommand(const QStringList& arguments);

} // namespace Print
