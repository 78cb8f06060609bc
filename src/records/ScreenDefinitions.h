// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table of the eight category screens that share one design: captions, tables, queries, edit
// fields, grid columns, colours and texts. CategoryScreen builds a screen from one row of it.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

enum class FieldKind {
    Text, // one line
    MultiLine, // wraps and scrolls vertically
    Date, // a date kept as text in the screen's display pattern
    ServiceList // an editable drop-down of service names
};

struct FieldDefinition {
    QString label; // caption of the label beside the field
    QString field; // table field
    FieldKind kind = FieldKind::Text;
    int maxLength = 0; // characters (the table's own size caps it further)
    QString control; // object name of the edit control
    int column = 1; // 1, or 2 for the second column of fields (Family)
    bool white = false; // white instead of the pale yellow of the text fields
    bool stretch = false; // widened at every layout to the screen's right edge
    bool disabledWhenEmpty = false;
    bool nameHighlight = false; // yellow while it has the focus, white after
};

struct ScreenDefinition {
    QString word; // toolbar selection word
    QString form; // object name of the screen
    QString caption;
    QString table;
    QStringList orderBy; // fields of the screen's ORDER BY
    bool openOnLast = false; // after the query, move to the last record
    std::optional<qint64> background; // &H00BBGGRR&; none: the window default
    qint64 gridBackColour = 0; // the area below the grid's rows
    QList<FieldDefinition> fields; // top to bottom
    QString anchorField; // the grid starts below this field's row
    QMap<QString, int> fixedWidths; // column widths set at every layout, in twips
    QString remainderColumn; // takes the rest of the grid's width
    QMap<QString, int> designedWidths; // widths of the other columns (2752 twips when not listed)
    QMap<QString, QString> headers; // header captions other than the field names
    bool gridDisabledWhenEmpty = false;
    bool infoOpensWindow = true;
    QString infoText;
    bool hasImport = false; // the Import button that seeds the services directory
    bool fillServiceList = false; // FillList at load

    // "SELECT * FROM [TABLE] ORDER BY ..." — the screen's fixed ordered query.
    QString selectText() const;
    const FieldDefinition* fieldDefinition(const QString& field) const;
};

inline constexpr int DesignedColumnWidth = 2752; // twips
inline constexpr int GridWidthAllowance = 660; // twips kept free of columns at the right

// The eight screens in toolbar order.
const QList<ScreenDefinition>& categoryScreens();
// The screen of a selection word, or nullptr.
const ScreenDefinition* categoryScreen(const QString& word);
// A caption, label, header or information text of the table, in the user's language (the table keeps English).
QString screenText(const QString& english);
