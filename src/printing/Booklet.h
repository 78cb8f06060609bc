// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The booklet composer: the whole printed booklet as one print script — cover page, the chosen sections in
// the order the user numbered them, the calendar page and the index page — ending in the preview window.

#include <QString>
#include <QStringList>

#include <functional>

namespace Print {

inline const QString SizeLetter = QStringLiteral("8.5'' X 11''");
inline const QString SizeA4 = QStringLiteral("8.27'' X 11.69''");
inline const QString SizeSmall = QStringLiteral("6'' X 8.5''");
inline const QStringList BookSizes { SizeLetter, SizeA4, SizeSmall };

// The section names: the captions of the options window's tick boxes, matched by PrintBook.
inline const QStringList BookSectionNames { QStringLiteral("Emergency"),     QStringLiteral("Family"),
                                            QStringLiteral("Bank Cards"),    QStringLiteral("Other"),
                                            QStringLiteral("Auto"),          QStringLiteral("Insurance"),
                                            QStringLiteral("Restaurant"),    QStringLiteral("Warranties"),
                                            QStringLiteral("Addresses"),     QStringLiteral("Services"),
                                            QStringLiteral("Dates by Month") };

struct BookOptions {
    QString fontName;
    double fontSize = 0; // points; 0 becomes 10
    double leftMargin = 0; // centimetres
    double topMargin = 0; // centimetres
    QString pageSize; // one of BookSizes
    bool withSettings = true;
    bool coverPage = false;
    bool calendar = false;
    bool index = false;
    bool attachments = false; // the appendix listing each record's attachments
    bool attachmentPictures = false; // with the pictures and first PDF pages, one per half page
    QStringList sections; // the ticked sections, by name (BookSectionNames)
    bool ticked(const QString& section) const { return sections.contains(section); }
};

// Slots 1 to 11 (slot 0 unused) of section names in print order; an empty slot prints nothing.
// Built by the options window before every print.
inline QStringList SectionOrder = QStringList(12, QString());
// The cover picture file, set by the options window just before PrintBook.
inline QString PicturePath;

// Makes the booklet and hands it to the preview (the recorder's show handler). Returns false when nothing
// was shown: no usable printer, the records database could not be read (the error has been reported and
// the half-made script thrown away).
bool PrintBook(const BookOptions& options);

// Steps of PrintBook.
void PrintCoverPage();
void PrintIndexPage();

// Sets the measuring printer's page to a booklet size and PageWidth, PageHeight and LinesPerPage of
// BookLayout; any other size text changes nothing.
void SetBookPageGeometry(const QString& pageSize);

// PrintBook straight into a PDF file, without the preview window. `error` says why when it fails.
bool printBookletToPdf(const BookOptions& options, const QString& pdfPath, QString* error = nullptr);

// Any document the recorder makes (`make` returns false when nothing was made) played straight into a PDF.
bool printDocumentToPdf(const std::function<bool()>& make, const QString& pdfPath, QString* error = nullptr);

// The command line form: ostrel [--home DIR] --book OUT.pdf [--profile NAME]. Prints the booklet with the saved
// options, as the print profile shows it.
bool isBookCommand(const QStringList& arguments);
int runBookCommand(const QStringList& arguments);
// The same for any document: ostrel [--home DIR] OPTION OUT.pdf [--profile NAME]; `what` names it in the
// message ("the booklet"). Returns the exit code.
int runPdfCommand(const QStringList& arguments, const QString& option, const QString& what,
                  const std::function<bool()>& make);

} // namespace Print
