#pragma once
// A records database filled by the booklet tests, and the booklet recorded to a script or printed to PDF.

#include "Booklet.h"
#include "Database.h"
#include "PrintTestSupport.h"
#include "Recorder.h"
#include "Schema.h"
#include "TestSupport.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantMap>
#include <QtTest>

class BookletFixture {
public:
    BookletFixture()
    {
        resetPrinter();
        QVERIFY(createRecordsDatabase(Ostrel::DataPath));
    }

    // Inserts one row; values are bound.
    void insert(const QString& table, const QVariantMap& values)
    {
        DbConnection conn(Ostrel::DataPath);
        QSqlQuery q(conn.db());
        QStringList names, marks;
        for (auto it = values.begin(); it != values.end(); ++it) {
            names << QLatin1Char('[') + it.key() + QLatin1Char(']');
            marks << QStringLiteral("?");
        }
        QVERIFY(q.prepare(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                              .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))));
        for (const QVariant& v : values)
            q.addBindValue(v);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }

    void exec(const QString& sql)
    {
        DbConnection conn(Ostrel::DataPath);
        QSqlQuery q(conn.db());
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
    }

    // Options printing exactly the named sections, in the order given.
    static Print::BookOptions options(const QStringList& sections, const QString& size = Print::SizeLetter)
    {
        Print::BookOptions o;
        o.fontName = QStringLiteral("Arial");
        o.fontSize = 10;
        o.leftMargin = 2;
        o.topMargin = 2;
        o.pageSize = size;
        o.withSettings = true;
        o.sections = sections;
        Print::SectionOrder = QStringList(12, QString());
        for (int i = 0; i < sections.size(); ++i)
            Print::SectionOrder[i + 1] = sections[i];
        Print::PicturePath.clear();
        return o;
    }

    // Records the booklet and returns the script's command lines (what the preview would be shown).
    QStringList record(const Print::BookOptions& o, bool* shown = nullptr)
    {
        QStringList commands;
        bool called = false;
        Print::previewRecorder().showHandler = [&](const QString& script, const QStringList&, const QString&) {
            called = true;
            commands = scriptCommands(script);
        };
        Print::PrintBook(o);
        Print::previewRecorder().resetShowHandler();
        if (shown)
            *shown = called;
        return commands;
    }

    // Prints the booklet into a PDF in the script folder and returns its path (empty on failure).
    QString pdf(const Print::BookOptions& o, const QString& name = QStringLiteral("book.pdf"))
    {
        const QString path = folder.file(name);
        QString error;
        if (!Print::printBookletToPdf(o, path, &error)) {
            qWarning() << "booklet not printed:" << error;
            return QString();
        }
        return path;
    }

    TestHome home;
    ScriptFolder folder;
};

// The pages of a script's commands, split at NEWPAGE.
inline QList<QStringList> scriptPages(const QStringList& commands)
{
    QList<QStringList> pages { QStringList() };
    for (const QString& c : commands) {
        if (c == QLatin1String("NEWPAGE"))
            pages.append(QStringList());
        else
            pages.last().append(c);
    }
    return pages;
}
