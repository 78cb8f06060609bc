// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Dates by Month screen (frmDatesByMonth): birthdays, anniversaries and other dates, one calendar
// month at a time, with the arrows, the month list printed through the preview and the imports.

#include "AddressGrid.h"

#include <QDate>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

class DatesByMonthScreen : public GridScreen {
    Q_OBJECT

public:
    explicit DatesByMonthScreen(QWidget* parent = nullptr);

    // Form_Load; false (the user told) when the records database cannot be read.
    bool load(const QDate& today = QDate::currentDate());

    int month() const { return m_month; }
    void showMonth(); // the label, then the month's records
    // A date of another month shows that month first.
    bool showRecordId(qint64 id) override;
    void loadMonth();
    void nextMonth(); // cmdAdd
    void previousMonth(); // cmdDeduct
    bool updateRecord(); // cmdUpdate
    void addNewRecord(); // cmdNew: a new date on the first of the month shown
    void deleteRecord(); // cmdDelete
    void importDates(); // cmdImport
    void printRecords(); // cmdPrint
    void fillLists();
    void sizeColumns() override;
    void showRecordState() override;

    DateField* txtDate = nullptr;
    FieldLineEdit* txtName1 = nullptr;
    QComboBox* cboEditOccasion1 = nullptr;
    QLabel* lblMonth = nullptr;
    QToolButton* cmdNew = nullptr;
    QToolButton* cmdDelete = nullptr;
    QToolButton* cmdUpdate = nullptr;
    QToolButton* cmdImport = nullptr;
    QToolButton* cmdPrint = nullptr;
    QPushButton* cmdDeduct = nullptr;
    QPushButton* cmdAdd = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutScreen();
    QList<QLabel*> m_labels;
    int m_month = 1;
    bool m_showingMonth = false;
};
