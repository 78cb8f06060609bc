// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Dates by Month screen's month report through the print recorder.

#include <QString>

namespace DatesByMonth {

struct ReportResult {
    bool printed = false; // the script went to the preview
    int records = 0;
    int pages = 0;
    QString error; // the database could not be read
};

// PrintRecords: the month's dates as a table through the print preview. `monthLabel` is the text of the
// month label. A month without records shows "No Records Applicable for this Report".
ReportResult printRecords(const QString& dataPath, int month, const QString& monthLabel);

} // namespace DatesByMonth
