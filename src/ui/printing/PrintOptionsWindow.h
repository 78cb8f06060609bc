// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// frmPrintOstrelBook: the booklet print options. Page size, font, margins, heading colours, the cover
// picture, which sections to print and in what order; saves them in the settings file and starts the
// booklet composer from its two print buttons.

#include "Booklet.h"
#include "Units.h"

#include <QFont>

#include <QPixmap>
#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

namespace Print {

// Opens the options window (or brings the open one to the front). Not modal.
void showBookletOptions(QWidget* parent);

// Opens the Info notes window when the panel's picture is clicked; installed by the main window.
inline std::function<void()> BookletInfoWindow;

class PrintOptionsWindow : public QWidget {
    Q_OBJECT
public:
    explicit PrintOptionsWindow(QWidget* parent = nullptr);
    ~PrintOptionsWindow() override;

    // The dialogs, replaceable for tests: the font dialog (nullopt: cancelled) and the picture file
    // dialog (empty: cancelled).
    std::function<std::optional<QFont>(const QFont& initial)> chooseFont;
    std::function<QString(const QString& startPath)> choosePicture;
    // What the print buttons call (PrintBook by default).
    std::function<void(const BookOptions&)> printBook;

    // Named steps.
    void ShowPic();
    void BookSizeChanged();
    void SaveSettings();
    void UpdateExample();
    BookOptions currentOptions(bool withSettings) const;

    // Event handlers.
    void cmdContactsFont_Click();
    void cmdPic_Click();
    void cmdDefault_Click();
    void cmdClear_Click();
    void cmdSave_Click();
    void cmdPrintStandardWith_Click();
    void cmdStandardWithout_Click();
    void chkBookPrintOptions_Click(int index, bool ticked);

    // The controls.
    QLabel* lblFontName = nullptr;
    QLabel* lblFontSize = nullptr;
    QPushButton* cmdContactsFont = nullptr;
    QComboBox* cboLeftMargin = nullptr;
    QComboBox* cboTopMargin = nullptr;
    QComboBox* cboLinesPerPage = nullptr;
    QComboBox* cboAddressHeadingColor = nullptr;
    QComboBox* cboAddressHeadingFontColor = nullptr;
    QLabel* lblExample = nullptr;
    QGroupBox* SSFrame1 = nullptr;
    QCheckBox* chkBookPrintOptions[14] = {};
    QCheckBox* chkAttachments = nullptr; // the appendix listing the records' attached files
    QCheckBox* chkAttachmentPictures = nullptr; // with their pictures
    QComboBox* cboDisplayNum[14] = {}; // 1 to 10 and 12; the others stay null
    QComboBox* cboBooksize = nullptr;
    QPushButton* cmdDefault = nullptr;
    QPushButton* cmdClear = nullptr;
    QLabel* picImage = nullptr;
    QLabel* lblCoverPicture = nullptr;
    QPushButton* cmdPic = nullptr;
    QLabel* lblPictureFile = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdPrintStandardWith = nullptr;
    QPushButton* cmdStandardWithout = nullptr;
    QFrame* panInfo1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* lblInfo = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void print(bool withSettings);
    void place(QWidget* w, int left, int top, int width, int height);
    // The window's twips in pixels: the designed layout grows with a desktop font larger than 9 points, so
    // that its captions keep their room.
    int twipsX(double twips) const { return twipsToPixelsX(twips * m_fontScale); }
    int twipsY(double twips) const { return twipsToPixelsY(twips * m_fontScale); }
    double m_fontScale = 1.0;
    QPixmap m_background;
    bool m_loading = false;
    bool m_closed = false;
};

} // namespace Print
