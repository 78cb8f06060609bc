// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The preview window (frmPreview) and its page range dialog (frmPreviewPages). The window shows the page
// the player drew, pages through the script, prints all pages or a range, hands the document to the
// e-mail sender and deletes the script when it closes.

#include <QDialog>
#include <QString>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QToolButton;

namespace Print {

// Opens the e-mail window (frmEmail) over the preview, after the "EMAIL" play. Installed by the e-mail
// sender; while none is installed the button only plays the script.
inline std::function<void(QWidget* preview)> PreviewEmailWindow;

// The outgoing mail server setting (the Setup table of the records database); replaceable for tests.
QString readMailServerSetting();
inline std::function<QString()> mailServerSetting = readMailServerSetting;

// The page number mode 4 of PreviewGoToPage shows for the text of the page box (zero-based).
int pageFromBox(const QString& text, int pageTotal);

// The drawn page inside the viewport.
class PreviewPage : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    explicit PreviewWindow(QWidget* parent = nullptr);
    ~PreviewWindow() override;

    // 0 first, 1 previous, 2 next, 3 last, 4 the page typed in the page box.
    void PreviewGoToPage(int mode);
    void PreviewClose();
    void PreviewLayoutPage();
    void PreviewArrange();

    // The controls, for tests and for the e-mail window.
    QWidget* PNL_Control = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdSetup = nullptr;
    QPushButton* cmdEmail = nullptr;
    QPushButton* cmdExit = nullptr;
    QToolButton* CMD_Move[4] = {};
    QLineEdit* txtPage = nullptr;
    QLabel* LBL_Page = nullptr;
    // The zoom: the whole page, the page's width, or a percentage whose 100 % is the page's own ZoomFactor.
    // The choice is kept in the settings ("PreviewZoom") for the next opening.
    QComboBox* cboZoom = nullptr;
    QWidget* Frame = nullptr;
    PreviewPage* Page = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QScrollBar* VScroll1 = nullptr;
    bool vScrollInUse = false;
    bool hScrollInUse = false;

    void cmdPrint_Click();
    void cmdSetup_Click();
    void cmdEmail_Click();
    // Sizes the page for the chosen zoom and draws the shown page again.
    void applyZoom();

    // Closes the window by any way and deletes the script.
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Form_Resize();
    int twipsX(double twips) const;
    int twipsY(double twips) const;
    QSize screenSize() const;
};

// frmPreviewPages: "All" or "From:" with the two page boxes; OK stores the range in FromPage/ToPage,
// Cancel sets both to 0.
class PreviewPagesDialog : public QDialog {
    Q_OBJECT
public:
    explicit PreviewPagesDialog(QWidget* parent = nullptr);

    QRadioButton* optAll = nullptr;
    QRadioButton* optFrom = nullptr;
    QLineEdit* TXT_From = nullptr;
    QLineEdit* TXT_To = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdOK_Click();
    void cmdCancel_Click();
    // Escape and the window's close button cancel, as the Cancel button does.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

// Shows the preview window modally for the script the player has open (PreviewShow's window).
void runPreviewWindow();
// Makes the preview window the one a screen play shows.
void installPreviewWindow();

} // namespace Print
