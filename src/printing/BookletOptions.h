// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The booklet print options without the window: the tick boxes and their settings keys, the page size
// presets, the rules that tidy the saved values, SectionOrder, and the saved options as PrintBook takes
// them (for the command line).

#include "Booklet.h"

#include <QList>
#include <optional>
#include <QString>
#include <QStringList>

namespace Print {

// The sixteen colour names in palette order.
inline const QStringList ColourNames { QStringLiteral("Black"),        QStringLiteral("Blue"),
                                       QStringLiteral("Green"),        QStringLiteral("Cyan"),
                                       QStringLiteral("Red"),          QStringLiteral("Magenta"),
                                       QStringLiteral("Yellow"),       QStringLiteral("White"),
                                       QStringLiteral("Grey"),         QStringLiteral("Light Blue"),
                                       QStringLiteral("Light Green"),  QStringLiteral("Light Cyan"),
                                       QStringLiteral("Light Red"),    QStringLiteral("Light Magenta"),
                                       QStringLiteral("Light Yellow"), QStringLiteral("Bright White") };

// One tick box of the options window (index 0 to 13).
struct BookletBox {
    int index;
    QString caption;
    QString orderKey; // empty for Cover Page, Calendar and Index
    QString defaultOrder; // the number cmdDefault gives
};
const QList<BookletBox>& bookletBoxes();
inline constexpr int CoverBox = 0;
inline constexpr int CalendarBox = 11;
inline constexpr int IndexBox = 13;

// The settings key that remembers whether box `index` is ticked ("1" or "0"; all ticked at first).
QString tickKey(int index);

// The values BookSizeChanged presets (texts as the window's lists hold them).
struct BookletFields {
    QString leftMargin;
    QString topMargin;
    QString lines;
    QString fontSize;
};
// "8.5'' X 11''": top 2, lines 48; "8.27'' X 11.69''": left 2, top 2, lines 50; "6'' X 8.5''": left 2,
// top 2, lines 36, font size 8. Then any font size above 10 becomes 10.
void applyBookSizePreset(const QString& pageSize, BookletFields& fields);

// The numeric value of a text as VAL reads it (0 when there is none).
double textValue(const QString& text);
// Font size as saved: above 10 -> "10", 0 -> "8".
QString savedFontSize(const QString& text);
// Lines per page as saved: above 50 or 0 -> "50".
QString savedLines(const QString& text);

// SectionOrder from the order numbers of the boxes (orderTexts[j] for box j; boxes 0, 11 and 13 have
// none). A section without a number gets no slot; of two with the same number the higher box wins.
QStringList buildSectionOrder(const QStringList& orderTexts);

// The settings of the booklet's appendix of attached files, and whether it shows their pictures.
inline constexpr const char* AttachmentsSettingKey = "BookAttachments";
inline constexpr const char* AttachmentPicturesSettingKey = "BookAttachmentPictures";

// The options saved by the window, as its print button "with settings" would pass them; also sets
// SectionOrder and PicturePath.
BookOptions savedBookOptions(bool withSettings = true);

// The booklet section that prints a category screen's records ("Bankcards" -> "Bank Cards"); empty for a
// screen the booklet has no section of.
QString sectionOfScreen(const QString& selectionWord);
// The saved options narrowed to that one section, without cover, calendar or index, for printing the screen
// shown; sets SectionOrder to that section alone. Nothing when the screen has no section.
std::optional<BookOptions> screenBookOptions(const QString& selectionWord);

} // namespace Print
