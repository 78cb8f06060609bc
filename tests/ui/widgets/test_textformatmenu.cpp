// SPDX-License-Identifier: GPL-3.0-or-later
// The shared "Format" menu acting on a rich-text box.

#include "Prompt.h"
#include "TestSupport.h"
#include "TextFormatMenu.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTextEdit>
#include <QtTest>

// Every test drives the one shared menu, so its target, editing state and dialog hooks carry over
// between test functions. init() therefore resets the target and editing state before each test.
class TestTextFormatMenu : public QObject {
    Q_OBJECT

private:
    QTextEdit* m_edit = nullptr;
    // Each call returns the same instance, so chooseFont or chooseColour set in one test stays set
    // for later tests.
    TextFormatMenu& menu() { return TextFormatMenu::shared(); }

    // The anchor sits at from and the cursor at to; passing the same value twice gives an empty
    // selection.
    void select(int from, int to)
    {
        QTextCursor c = m_edit->textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        m_edit->setTextCursor(c);
    }

private slots:
    void init()
    {
        // Each test gets a new edit with the same sentence, and cleanup() deletes it afterwards.
        m_edit = new QTextEdit;
        m_edit->setPlainText(QStringLiteral("Spare key with the neighbour"));
        menu().setTarget(m_edit);
        menu().setEditing(true);
    }

    void cleanup()
    {
        delete m_edit;
        m_edit = nullptr;
    }

    void itemsInOrder()
    {
        QStringList captions;
        for (QAction* a : menu().actions())
            captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(captions,
                 (QStringList { "C&lear", "Copy", "Cut", "Paste", "&Undo", "-", "Font General", "Font Colour",
                                "Font Bold", "Font Normal", "-", "Set as Wallpaper" }));
        QCOMPARE(menu().title(), QStringLiteral("Format"));
    }

    void editingSwitch()
    {
        // With editing off, every edit item must be disabled, while the wallpaper item becomes
        // visible and emits its signal once when triggered.
        menu().setEditing(false);
        for (const char* name : { "mnuClear", "mnuCopy", "mnuCut", "mnuPaste", "mnuUndo", "mnuFontGeneral",
                                  "mnuFontColour", "mnuFontBold", "mnuFontNormal" })
            QVERIFY2(!menu().item(QString::fromLatin1(name))->isEnabled(), name);
        QVERIFY(menu().item(QStringLiteral("mnuWallpaper"))->isVisible());
        QSignalSpy wallpaper(&menu(), &TextFormatMenu::wallpaperRequested);
        menu().item(QStringLiteral("mnuWallpaper"))->trigger();
        QCOMPARE(wallpaper.count(), 1);

        // Turning editing back on enables the edit items and hides the wallpaper item again.
        menu().setEditing(true);
        QVERIFY(menu().item(QStringLiteral("mnuCopy"))->isEnabled());
        QVERIFY(!menu().item(QStringLiteral("mnuWallpaper"))->isVisible());
    }

    void copyCutAndClear()
    {
        // The clipboard is seeded with "old" so that the empty result proves copy() overwrote it.
        QGuiApplication::clipboard()->setText(QStringLiteral("old"));
        select(0, 0);
        menu().copy();
        QVERIFY(QGuiApplication::clipboard()->text().isEmpty()); // nothing selected: an empty clipboard

        // Positions 0 to 5 cover "Spare"; cutting it leaves the leading space in the text.
        select(0, 5);
        menu().cut();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Spare"));
        QCOMPARE(m_edit->toPlainText(), QStringLiteral(" key with the neighbour"));

        menu().clearText();
        QVERIFY(m_edit->toPlainText().isEmpty());
        // Undo brings the text back, so clearText() goes through the edit's own undo stack.
        menu().undo();
        QCOMPARE(m_edit->toPlainText(), QStringLiteral(" key with the neighbour"));
    }

    void pasteRichTextAsPlain()
    {
        auto* data = new QMimeData;
        data->setHtml(QStringLiteral("<b>Bold</b> <i>words</i>"));
        // Per Qt's documented behaviour, the clipboard takes ownership of the QMimeData handed to
        // it.
        QGuiApplication::clipboard()->setMimeData(data);
        // Replacing "Spare" with the pasted HTML must insert only plain text, so the italic from
        // the source is not carried over.
        select(0, 5);
        menu().paste();
        QCOMPARE(m_edit->toPlainText(), QStringLiteral("Bold words key with the neighbour"));
        QVERIFY(!m_edit->document()->toHtml().contains(QStringLiteral("font-style:italic")));
    }

    void pasteUnknownData()
    {
        auto* data = new QMimeData;
        // The data has a private type with neither text nor HTML, so paste() must report one
        // critical "Error" question and leave the text alone.
        data->setData(QStringLiteral("application/x-ostrel-unknown"), "xyz");
        QGuiApplication::clipboard()->setMimeData(data);
        ScriptedPrompt prompt;
        menu().paste();
        QCOMPARE(prompt.questions().size(), 1);
        QCOMPARE(prompt.questions().first().text, QStringLiteral("Clipboard contains unknown data type!"));
        QCOMPARE(prompt.questions().first().title, QStringLiteral("Error"));
        QCOMPARE(prompt.questions().first().icon, PromptIcon::Critical);
        QCOMPARE(m_edit->toPlainText(), QStringLiteral("Spare key with the neighbour"));
    }

    void boldThenNormal()
    {
        select(0, 5);
        menu().fontBold();
        QCOMPARE(m_edit->textCursor().charFormat().fontWeight(), int(QFont::Bold));
        menu().fontNormal();
        QCOMPARE(m_edit->textCursor().charFormat().fontWeight(), int(QFont::Normal));
    }

    void fontAndColourDialogs()
    {
        // Positions 6 to 9 select "key".
        select(6, 9);
        // An empty optional means the font dialog was cancelled, so the document's HTML must match
        // its earlier snapshot exactly.
        menu().chooseFont = [](const QFont&, QWidget*) { return std::optional<QFont>(); };
        const QString before = m_edit->document()->toHtml();
        menu().fontGeneral();
        QCOMPARE(m_edit->document()->toHtml(), before); // cancelled: nothing changes

        menu().chooseFont = [](const QFont&, QWidget*) {
            QFont f(QStringLiteral("DejaVu Serif"), 16);
            f.setItalic(true);
            f.setUnderline(true);
            return std::optional<QFont>(f);
        };
        menu().fontGeneral();
        QTextCharFormat format = m_edit->textCursor().charFormat();
        // The family is read as the first entry of the format's family list.
        QCOMPARE(format.fontFamilies().toStringList().value(0), QStringLiteral("DejaVu Serif"));
        QCOMPARE(format.fontPointSize(), 16.0);
        QVERIFY(format.fontItalic() && format.fontUnderline());

        menu().chooseColour = [](const QColor&, QWidget*) { return std::optional<QColor>(QColor(Qt::darkGreen)); };
        menu().fontColour();
        QCOMPARE(m_edit->textCursor().charFormat().foreground().color(), QColor(Qt::darkGreen));
    }

    void noTargetDoesNothing()
    {
        // With no target, each action must do nothing, so the old edit keeps its full sentence.
        menu().setTarget(nullptr);
        menu().clearText();
        menu().fontBold();
        menu().paste();
        QCOMPARE(m_edit->toPlainText(), QStringLiteral("Spare key with the neighbour"));
    }
};

QTEST_MAIN(TestTextFormatMenu)
#include "test_textformatmenu.moc"
