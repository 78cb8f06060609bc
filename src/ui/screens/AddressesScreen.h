// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Addresses screen (frmAddresses): the household's address book, with the "Include in Book" mark,
// the switch between all addresses and the marked ones, and the imports of contacts.

#include "AddressGrid.h"

class QCheckBox;
class QFrame;
class QLabel;
class QToolButton;

class AddressesScreen : public GridScreen {
    Q_OBJECT

public:
    explicit AddressesScreen(QWidget* parent = nullptr);

    // Form_Load: false (the user told) when the records database cannot be read.
    bool load();

    // LoadRecords: all addresses, or only those marked for the book.
    void loadRecords(bool all);
    bool showsAll() const { return m_showsAll; }
    void showRecordState() override;
    void addNewRecord(); // cmdNew
    bool updateRecord(); // cmdUpdate
    void switchListing(); // cmdInclude
    void importContacts(); // cmdImport
    void sizeColumns() override;
    // A record left out of the marked-only listing brings back the whole list first.
    bool showRecordId(qint64 id) override;

    FieldLineEdit* txtName = nullptr;
    FieldLineEdit* txtEmail = nullptr;
    FieldLineEdit* txtHomePhone = nullptr;
    FieldLineEdit* txtWorkPhone = nullptr;
    FieldLineEdit* txtCellPhone = nullptr;
    FieldLineEdit* txtFax = nullptr;
    FieldTextEdit* txtAddress = nullptr;
    FieldTextEdit* txtOther = nullptr;
    QCheckBox* SSCheck1 = nullptr;
    QToolButton* cmdNew = nullptr;
    QToolButton* cmdDelete = nullptr;
    QToolButton* cmdUpdate = nullptr;
    QToolButton* cmdInclude = nullptr;
    QToolButton* cmdImport = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The caption and tip of the listing switch for the listing shown (all, or only the marked addresses).
    void showListingState(bool all);

    void layoutScreen();
    FieldLineEdit* addLine(const QString& label, const QString& name, int limit);
    FieldTextEdit* addMulti(const QString& label, const QString& name, int limit);
    QList<QLabel*> m_labels;
    bool m_showsAll = true;
};
