// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// frmDataPath: the window of the picture chooser (see PictureChooser.h for the calling protocol).

#include <QColor>
#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class PictureBox;

class PictureChooserWindow : public QDialog {
    Q_OBJECT

public:
    explicit PictureChooserWindow(QWidget* parent = nullptr);

    // Protocol step 2: both path labels show the caller's picture.
    void setCurrentPath(const QString& path);

    QString currentPath() const;
    QString selectedPath() const;

    // ---- The commands (the buttons call these) ----
    void search(); // cmdSearch: a file dialog
    void apply(); // cmdApply
    void remove(); // cmdRemove
    void editPicture(); // left button released on the picture
    void wallpaperMenu(const QPoint& globalPos); // right button released on the picture
    void chooseBackColour(); // cmdColor
    void autoSearch(); // cmdAutoSearch: first press shows the start list, second press searches

    bool startListShown() const;
    QString messageText() const; // the yellow message box, empty when hidden
    QLabel* picture() const;

    // ---- Seams: tests and callers may replace them ----
    // File dialog: the chosen file, or empty when cancelled.
    std::function<QString(QWidget* parent, const QString& start, const QString& filter)> chooseFile;
    std::function<std::optional<QColor>(const QColor& initial, QWidget* parent)> chooseColour;
    // Starts a program detached; false when it could not be started.
    std::function<bool(const QStringList& command)> startProgram;
    // The roots the automatic search runs over (the mounted local file systems).
    std::function<QStringList()> fileSystems;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutControls();
    void placeMessage();
    void showSelectedPicture();
    void GetTipInfo();
    void showMessage(const QString& text);
    void hideMessage();
    void applyBackColour(const QColor& colour);
    bool isDefaultPicture(const QString& path) const;

    QLabel* m_lblCurrentPath = nullptr;
    QLabel* m_lblSelectedPath = nullptr;
    QLabel* m_captionCurrent = nullptr;
    QLabel* m_captionSelected = nullptr;
    PictureBox* m_picImage = nullptr;
    QPushButton* m_cmdSearch = nullptr;
    QPushButton* m_cmdRemove = nullptr;
    QPushButton* m_cmdApply = nullptr;
    QPushButton* m_cmdAutoSearch = nullptr;
    QToolButton* m_cmdColor = nullptr;
    QGroupBox* m_fraDrive = nullptr;
    QComboBox* m_drvDrive = nullptr;
    QLabel* m_lblMessage = nullptr;
    QColor m_backColour;
    bool m_hasBackColour = false;
};
