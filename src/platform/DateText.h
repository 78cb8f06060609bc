#pragma once

#include <QDate>
#include <QString>

// Date texts: the stored text is in the display pattern; the user types in the edit pattern (or the
// display pattern, or ISO). Patterns are in the settings' notation ("dd/mm/yyyy").
namespace DateText {
QDate parse(const QString& text, const QString& editPattern, const QString& displayPattern);
QString format(const QDate& date, const QString& pattern);
} // namespace DateText
