// SPDX-License-Identifier: GPL-3.0-or-later
// The Attachments strip on a category screen, driven as the user drives it under the offscreen platform: add
// (chooser's result, drop, paste), thumbnails of pictures and of a PDF's first page, open through the viewer
// hook, save a copy, remove (No by default), reorder, and a record's deletion asking about its files.

#include "AttachmentCleanUp.h"
#include "AttachmentStrip.h"
#include "AutoScreen.h"
#include "Attachments.h"
#include "AddressesScreen.h"
#include "CategoryScreen.h"
#include "DatesByMonthScreen.h"
#include "Database.h"
#include "Globals.h"
#include "Prompt.h"
#include "RecordScreens.h"
#include "RecordSetModel.h"
#include "Schema.h"
#include "TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace {

// Encodes a 120 by 80 image filled with one colour in the given Qt image format and returns the
// encoded bytes, so tests can write them to a file or compare them with stored contents.
QByteArray pictureBytes(const char* format, const QColor& colour)
{
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    // The buffer writes straight into bytes, so whatever save produces is what gets returned.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A two-page PDF whose first page is red all over and second blue.
QByteArray pdfBytes()
{
    // Resolution 72 makes writer.width() and writer.height() the page size at that resolution, so
    // each fillRect covers the whole page.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    QPainter p(&writer);
    p.fillRect(QRect(QPoint(0, 0), QSize(writer.width(), writer.height())), Qt::red);
    // Starting the second page before the blue fill keeps page one entirely red, which the
    // thumbnail test expects to see.
    writer.newPage();
    p.fillRect(QRect(QPoint(0, 0), QSize(writer.width(), writer.height())), Qt::blue);
    // Ending the painter finishes the document into the buffer before the bytes are returned.
    p.end();
    return bytes;
}

// Returns the path it was given, so a call can sit inline in an addFiles list; the results of open
// and write are not checked.
QString writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
    return path;
}

// Lists the attachment names of a Warranty record in the order Attachments::list returns them,
// which the tests treat as the record's stored order.
QStringList names(qint64 id)
{
    QStringList out;
    for (const auto& a : Attachments::list(Ostrel::DataPath, QStringLiteral("Warranty"), id))
        out << a.name;
    return out;
}

// Reads the strip's item texts from top to bottom, so comparing the result with names() checks
// that the strip mirrors the stored order.
QStringList shown(QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

} // namespace

// QTEST_MAIN builds one instance, so m_files and the files written into it last across all slots,
// while home, prompt and database are rebuilt by init before each slot.
class TestAttachmentStrip : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestHome> m_home;
    // Answers queued with setNextAnswers are used in order, and questions() records each question
    // asked, with its text and its default answer.
    std::unique_ptr<ScriptedPrompt> m_prompt;
    QTemporaryDir m_files;
    // Collects the URLs handed to the strip's opener hook, so opening a file never launches a real
    // viewer.
    QList<QUrl> m_opened;

    // Resizing and showing the screen gives its widgets real geometry, so the isVisible and layout
    // checks mean something; ownership passes to the returned pointer.
    std::unique_ptr<CategoryScreen> openWarranty()
    {
        auto* screen = qobject_cast<CategoryScreen*>(createRecordScreen(QStringLiteral("Warranty")));
        if (!screen)
            return nullptr;
        screen->resize(1000, 720);
        screen->show();
        return std::unique_ptr<CategoryScreen>(screen);
    }
    // Reads the ID column of the screen's current row; an invalid index yields 0, which is why
    // tests check that the id is above 0.
    static qint64 currentId(CategoryScreen* s)
    {
        return s->model()->data(s->model()->index(s->currentRow(), s->model()->fieldIndex("ID"))).toLongLong();
    }
    // Fails if the button is missing or disabled, using its object name as the message.
    static void click(QWidget* w, const char* name)
    {
        auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(name));
        QVERIFY2(b, name);
        QVERIFY2(b->isEnabled(), name);
        b->click();
    }

private slots:
    // Two Warranty rows are inserted so that tests can move off the record that holds attachments
    // and then check that the strip empties.
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_prompt = std::make_unique<ScriptedPrompt>();
        QVERIFY(createRecordsDatabase(Ostrel::DataPath));
        DbConnection conn(Ostrel::DataPath);
        QSqlQuery q(conn.db());
        QVERIFY(q.exec("INSERT INTO Warranty (NAME) VALUES ('Fridge')"));
        QVERIFY(q.exec("INSERT INTO Warranty (NAME) VALUES ('Oven')"));
        // Cleared so that each test's count of opened files starts from zero.
        m_opened.clear();
        // The hook returns true so the strip treats the open as having succeeded.
        AttachmentStrip::setOpener([this](const QUrl& url) {
            m_opened << url;
            return true;
        });
    }
    void cleanup()
    {
        // The hook is static and the lambda captures this, so it is emptied before the next test
        // installs its own.
        AttachmentStrip::setOpener({});
        m_prompt.reset();
        m_home.reset();
    }

    void addOpenRemoveReorder()
    {
        auto screen = openWarranty();
        QVERIFY(screen && screen->load());
        AttachmentStrip* strip = screen->attachments();
        QVERIFY(strip->isVisible());
        // The strip must sit above the grid: its bottom edge no lower than the grid's top edge.
        QVERIFY(strip->geometry().bottom() <= screen->grid()->geometry().top());
        const qint64 id = currentId(screen.get());
        QVERIFY(id > 0);
        const QByteArray png = pictureBytes("PNG", Qt::green);
        const QByteArray pdf = pdfBytes();
        // addFiles returns how many files were added; both are stored under their file names and
        // in the order given.
        QCOMPARE(strip->addFiles({ writeFile(m_files.filePath("card.png"), png),
                                   writeFile(m_files.filePath("receipt.pdf"), pdf) }),
                 2);
        QCOMPARE(names(id), (QStringList { "card.png", "receipt.pdf" }));
        QCOMPARE(shown(strip->list()), names(id));
        // Both a picture and a PDF must get a thumbnail icon.
        QVERIFY(!strip->list()->item(0)->icon().isNull());
        QVERIFY(!strip->list()->item(1)->icon().isNull());

        // Open hands the viewer a private copy holding the very contents.
        strip->list()->setCurrentRow(1);
        click(strip, "cmdOpenAttachment");
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(bytesOf(m_opened.first().toLocalFile()), pdf);
        QVERIFY(!m_opened.first().toLocalFile().startsWith(m_home->path()));
        // Row 1 is still current, so the copy saved is the PDF's contents.
        QVERIFY(strip->saveCurrentCopyTo(m_files.filePath("copy.pdf")));
        QCOMPARE(bytesOf(m_files.filePath("copy.pdf")), pdf);

        // Reorder: the PDF moves left, and the order is the record's from then on.
        click(strip, "cmdAttachmentLeft");
        QCOMPARE(names(id), (QStringList { "receipt.pdf", "card.png" }));
        QCOMPARE(shown(strip->list()), names(id));
        // The selection moves with the item, so the PDF, now at row 0, stays current.
        QCOMPARE(strip->list()->currentItem()->text(), QStringLiteral("receipt.pdf"));

        // Remove asks first with No as the default; No keeps it, Yes removes the link.
        m_prompt->setNextAnswers({ PromptAnswer::No });
        click(strip, "cmdRemoveAttachment");
        QCOMPARE(m_prompt->questions().size(), 1);
        QCOMPARE(m_prompt->questions().last().defaultAnswer, std::optional(PromptAnswer::No));
        QVERIFY(m_prompt->questions().last().text.contains("receipt.pdf"));
        // Answering No leaves both links in place.
        QCOMPARE(names(id).size(), 2);
        m_prompt->setNextAnswers({ PromptAnswer::Yes });
        click(strip, "cmdRemoveAttachment");
        QCOMPARE(names(id), QStringList { "card.png" });
        QCOMPARE(shown(strip->list()), QStringList { "card.png" });

        // The strip follows the current record.
        screen->moveFirst();
        // Which record is current after load is not fixed here, so if moving first lands on the
        // same record, move last instead; with two records, one of them is different.
        if (currentId(screen.get()) == id)
            screen->moveLast();
        QVERIFY(currentId(screen.get()) != id);
        QCOMPARE(strip->list()->count(), 0);
        // Returning to the record reloads its files into the strip.
        QVERIFY(screen->showRecordId(id));
        QCOMPARE(shown(strip->list()), QStringList { "card.png" });
    }

    void dropAndPaste()
    {
        auto screen = openWarranty();
        QVERIFY(screen && screen->load());
        AttachmentStrip* strip = screen->attachments();
        const qint64 id = currentId(screen.get());
        const QByteArray jpeg = pictureBytes("JPEG", Qt::yellow);
        QMimeData mime;
        // A file name with spaces checks that the dropped URL converts back to the same name.
        mime.setUrls({ QUrl::fromLocalFile(writeFile(m_files.filePath("photo of the card.jpg"), jpeg)) });
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(strip, &enter);
        // The drag enter must be accepted, since a real drag only delivers the drop after
        // acceptance.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(strip, &drop);
        QCOMPARE(names(id), QStringList { "photo of the card.jpg" });

        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(Qt::magenta);
        // A 30 by 20 magenta picture on the clipboard stands for a pasted screenshot with no file
        // name.
        QApplication::clipboard()->setImage(picture);
        strip->list()->setFocus();
        // Ctrl+V is sent to the focused list, where the strip takes pastes.
        QTest::keyClick(strip->list(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(names(id).size(), 2);
        // A pasted picture gets a generated name that begins "Pasted picture" and ends ".png".
        QVERIFY(names(id).last().startsWith("Pasted picture") && names(id).last().endsWith(".png"));
        const auto pasted = Attachments::list(Ostrel::DataPath, "Warranty", id).last();
        QImage back;
        // The stored contents are fetched by hash and decoded as PNG; pixel (3,3) coming back
        // magenta shows the picture was stored intact.
        QVERIFY(back.loadFromData(*Attachments::contents(pasted.sha256), "PNG"));
        QCOMPARE(back.pixelColor(3, 3), QColor(Qt::magenta));
    }

    void thumbnails_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("name");
        // An invalid colour marks a row where no thumbnail should be produced.
        QTest::addColumn<QColor>("colour"); // invalid: no thumbnail
        QTest::newRow("PNG") << pictureBytes("PNG", Qt::green) << "a.png" << QColor(Qt::green);
        // No extension, so the thumbnail has to come from the contents and not from the name.
        QTest::newRow("JPEG named oddly") << pictureBytes("JPEG", Qt::blue) << "scan" << QColor(Qt::blue);
        QTest::newRow("PDF, first page") << pdfBytes() << "policy.pdf" << QColor(Qt::red);
        // Cutting the PDF to its first 300 bytes damages it; the expected result is a null image
        // rather than a crash.
        QTest::newRow("damaged PDF") << pdfBytes().left(300) << "policy.pdf" << QColor();
        QTest::newRow("text") << QByteArray("just words") << "notes.txt" << QColor();
    }
    void thumbnails()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, name);
        QFETCH(QColor, colour);
        const QImage thumb = attachmentThumbnail(contents, name, QSize(64, 64));
        // A thumbnail must exist exactly when the row gives a valid colour.
        QCOMPARE(!thumb.isNull(), colour.isValid());
        if (thumb.isNull())
            return;
        // It only has to fit inside 64 by 64, since a 120 by 80 source keeps its proportions and
        // one side comes out shorter.
        QVERIFY(thumb.width() <= 64 && thumb.height() <= 64);
        // Sampling the centre and allowing a difference of up to 39 per channel absorbs JPEG and
        // scaling blur; for example, blue decoded as (0, 3, 250) still passes.
        const QColor c = thumb.pixelColor(thumb.width() / 2, thumb.height() / 2);
        QVERIFY2(qAbs(c.red() - colour.red()) < 40 && qAbs(c.green() - colour.green()) < 40
                     && qAbs(c.blue() - colour.blue()) < 40,
                 qPrintable(c.name()));
    }

    // The first answer confirms the record's deletion, and the answer from each row goes to the
    // question about its files.
    void deletingARecordAsksAboutItsFiles_data()
    {
        QTest::addColumn<PromptAnswer>("answer");
        QTest::addColumn<bool>("fileKept");
        QTest::newRow("keep the files") << PromptAnswer::No << true;
        QTest::newRow("remove the files") << PromptAnswer::Yes << false;
    }
    void deletingARecordAsksAboutItsFiles()
    {
        QFETCH(PromptAnswer, answer);
        QFETCH(bool, fileKept);
        auto screen = openWarranty();
        QVERIFY(screen && screen->load());
        const qint64 id = currentId(screen.get());
        const QByteArray png = pictureBytes("PNG", Qt::green);
        QCOMPARE(screen->attachments()->addFiles({ writeFile(m_files.filePath("card.png"), png) }), 1);
        // The stored file's path is taken before deletion so its presence on disk can be checked
        // afterwards.
        const QString stored = Attachments::contentPath(Attachments::list(Ostrel::DataPath, "Warranty", id)[0].sha256);
        m_prompt->setNextAnswers({ PromptAnswer::Yes, answer });
        screen->deleteRecord();
        // Exactly two questions: the deletion itself, then the attachments.
        QCOMPARE(m_prompt->questions().size(), 2);
        QVERIFY(m_prompt->questions().last().text.contains("attachment"));
        QCOMPARE(m_prompt->questions().last().defaultAnswer, std::optional(PromptAnswer::No));
        // The links go with the record whichever answer is given.
        QCOMPARE(names(id), QStringList());
        QCOMPARE(QFile::exists(stored), fileKept);
        // Keeping the file leaves it stored but linked to no record, so it is listed as unused;
        // removing it leaves nothing unused.
        QCOMPARE(Attachments::unusedContents(Ostrel::DataPath).size(), fileKept ? 1 : 0);
    }

    // The Addresses and Dates by Month screens have the strip too, following their current record, and their
    // Delete asks the same.
    void gridScreens_data()
    {
        // word names the screen for createRecordScreen, table is the table that attachments are
        // keyed by, and insert is SQL with %1 for the record's name.
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("insert");
        QTest::newRow("Addresses") << "Addresses" << "Address" << "INSERT INTO Address (NAME) VALUES ('%1')";
        // Both dates fall in January 2026 so that the month loaded below contains them.
        QTest::newRow("Dates by Month") << "DatesByMonth" << "Dates"
                                        << "INSERT INTO Dates (NAME, [DATE]) VALUES ('%1', '2026-01-05')";
    }
    void gridScreens()
    {
        QFETCH(QString, word);
        QFETCH(QString, table);
        QFETCH(QString, insert);
        {
            DbConnection conn(Ostrel::DataPath);
            QSqlQuery q(conn.db());
            QVERIFY2(q.exec(insert.arg("Anna")), qPrintable(q.lastError().text()));
            QVERIFY(q.exec(insert.arg("Ben")));
        }
        std::unique_ptr<QWidget> w(createRecordScreen(word));
        auto* screen = qobject_cast<GridScreen*>(w.get());
        QVERIFY(screen);
        // Only the Dates screen needs loading, and only for the month of the inserted rows.
        if (auto* dates = qobject_cast<DatesByMonthScreen*>(screen))
            QVERIFY(dates->load(QDate(2026, 1, 5)));
        screen->moveFirst();
        // On failure, the row count shows whether the screen loaded any records.
        QVERIFY2(screen->currentId() > 0, qPrintable(QString::number(screen->model()->rowCount())));
        screen->resize(1000, 720);
        screen->show();
        AttachmentStrip* strip = screen->attachments();
        QVERIFY(strip && strip->isVisible());
        QVERIFY(strip->geometry().bottom() <= screen->grid()->geometry().top());
        const qint64 id = screen->currentId();
        QCOMPARE(strip->addFiles({ writeFile(m_files.filePath("card.png"), pictureBytes("PNG", Qt::green)) }), 1);
        QCOMPARE(Attachments::list(Ostrel::DataPath, table, id).size(), 1);
        screen->moveLast();
        if (screen->currentId() == id)
            screen->moveFirst();
        QCOMPARE(strip->list()->count(), 0);
        QVERIFY(screen->showRecordId(id));
        QCOMPARE(strip->list()->count(), 1);
        // Yes to the deletion and Yes to removing its files.
        m_prompt->setNextAnswers({ PromptAnswer::Yes, PromptAnswer::Yes });
        screen->deleteGridRow();
        QCOMPARE(m_prompt->questions().size(), 2);
        QCOMPARE(Attachments::list(Ostrel::DataPath, table, id).size(), 0);
        // The file was used only by the deleted record, so removing it leaves no unused contents.
        QCOMPARE(Attachments::unusedContents(Ostrel::DataPath), QStringList());
    }

    void autoScreen()
    {
        std::unique_ptr<QWidget> w(createRecordScreen(QStringLiteral("Auto")));
        auto* screen = qobject_cast<AutoScreen*>(w.get());
        QVERIFY(screen);
        // The Auto screen opens on a record without any load call.
        QVERIFY(screen->recordId() > 0);
        screen->resize(900, 650);
        screen->show();
        AttachmentStrip* strip = screen->attachments();
        QVERIFY(strip && strip->isVisible());
        // Along the foot of the window (clear of its rounded corners), under the scrolling surface and its bars.
        QVERIFY(strip->geometry().bottom() < screen->height());
        // The strip must reach within 12 pixels of the window's bottom edge.
        QVERIFY(strip->geometry().bottom() >= screen->height() - 12);
        QVERIFY(strip->geometry().right() < screen->width() - 1);
        QVERIFY(screen->picOuter->geometry().bottom() < strip->geometry().top());
        // The horizontal bar is checked only when it is shown, since it may be hidden at this
        // size.
        if (screen->HBar->isVisible())
            QVERIFY(screen->HBar->geometry().bottom() < strip->geometry().top());
        QCOMPARE(strip->addFiles({ writeFile(m_files.filePath("plate.png"), pictureBytes("PNG", Qt::blue)) }), 1);
        QCOMPARE(Attachments::list(Ostrel::DataPath, QStringLiteral("Auto"), screen->recordId()).size(), 1);
        // Opened again, the screen shows the record's file.
        w.reset(createRecordScreen(QStringLiteral("Auto")));
        QCOMPARE(qobject_cast<AutoScreen*>(w.get())->attachments()->list()->count(), 1);
    }

    void cleanUpAsksThenRemoves()
    {
        const QString used = writeFile(m_files.filePath("used.png"), pictureBytes("PNG", Qt::green));
        const QString left = writeFile(m_files.filePath("left.png"), pictureBytes("PNG", Qt::red));
        // Record 1 keeps its link, so its contents count as used.
        QVERIFY(Attachments::add(Ostrel::DataPath, QStringLiteral("Warranty"), 1, used).ok);
        const Attachments::AddResult r = Attachments::add(Ostrel::DataPath, QStringLiteral("Warranty"), 2, left);
        QVERIFY(r.ok);
        // Removing record 2's only link leaves its contents stored but unused, so they are what
        // the dialog should list.
        QVERIFY(Attachments::removeLink(Ostrel::DataPath, r.attachment.id));
        AttachmentCleanUp dialog;
        // Only the unlinked file is listed; the one still linked to record 1 is not.
        QCOMPARE(dialog.list()->count(), 1);
        // The item text names the file type.
        QVERIFY2(dialog.list()->item(0)->text().contains(QStringLiteral("PNG")), qPrintable(dialog.list()->item(0)->text()));
        QVERIFY(!dialog.list()->item(0)->icon().isNull());
        m_prompt->setNextAnswers({ PromptAnswer::No });
        // Answering No removes nothing, so the count is 0 and the contents stay unused.
        QCOMPARE(dialog.removeListed(), 0);
        QCOMPARE(Attachments::unusedContents(Ostrel::DataPath), QStringList { r.attachment.sha256 });
        m_prompt->setNextAnswers({ PromptAnswer::Yes });
        QCOMPARE(dialog.removeListed(), 1);
        QCOMPARE(dialog.list()->count(), 0);
        QCOMPARE(Attachments::unusedContents(Ostrel::DataPath), QStringList());
        // Removal deletes the stored file itself, not just its entry.
        QVERIFY(!QFileInfo::exists(Attachments::contentPath(r.attachment.sha256)));
        // The file a record still uses stays readable.
        const QList<Attachments::Attachment> kept = Attachments::list(Ostrel::DataPath, QStringLiteral("Warranty"), 1);
        QCOMPARE(kept.size(), 1);
        QVERIFY(Attachments::contents(kept[0].sha256).has_value());
    }
};

// QTEST_MAIN creates the application and runs each private slot between init and cleanup; the moc
// include is needed because the QObject class is declared in this file.
QTEST_MAIN(TestAttachmentStrip)
#include "test_attachment_strip.moc"
