// SPDX-License-Identifier: GPL-3.0-or-later
#include "Help.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTextDocumentFragment>

namespace Help {

namespace {

// The order here sets the order of pages() and of search results.
const char* const PageFiles[] = {
    "index.html",   "main-window.html", "records.html", "addresses.html", "dates.html",
    "auto.html",    "categories.html",  "attachments.html", "booklet.html", "find.html",      "backup.html",
    "security.html", "tools.html",      "setup.html",   "sync.html",      "files.html",     "command-line.html",
    "keys.html",
};

// Window (object or class name) -> page and anchor.
const QHash<QString, QString>& windowPages()
{
    // Keys are window object names or class names; a value may carry an anchor after '#'.
    static const QHash<QString, QString> map = {
        { QStringLiteral("frmOstrel"), QStringLiteral("main-window.html") },
        { QStringLiteral("frmAddresses"), QStringLiteral("addresses.html") },
        { QStringLiteral("frmDatesByMonth"), QStringLiteral("dates.html") },
        { QStringLiteral("frmAuto"), QStringLiteral("auto.html") },
        { QStringLiteral("frmBankcards"), QStringLiteral("categories.html#bankcards") },
        { QStringLiteral("frmEmergency"), QStringLiteral("categories.html#emergency") },
        { QStringLiteral("frmFamily"), QStringLiteral("categories.html#family") },
        { QStringLiteral("frmInsurance"), QStringLiteral("categories.html#insurance") },
        { QStringLiteral("frmWarranty"), QStringLiteral("categories.html#warranty") },
        { QStringLiteral("frmRestaurants"), QStringLiteral("categories.html#restaurants") },
        { QStringLiteral("frmQuickReference"), QStringLiteral("categories.html#quickreference") },
        { QStringLiteral("frmOther"), QStringLiteral("categories.html#other") },
        { QStringLiteral("frmInfo2"), QStringLiteral("categories.html#info") },
        { QStringLiteral("frmFind"), QStringLiteral("find.html") },
        { QStringLiteral("frmExport"), QStringLiteral("find.html#export") },
        { QStringLiteral("frmSetup"), QStringLiteral("setup.html") },
        { QStringLiteral("frmPreview"), QStringLiteral("booklet.html#preview") },
        { QStringLiteral("frmPreviewPages"), QStringLiteral("booklet.html#preview") },
        { QStringLiteral("PrintOptionsWindow"), QStringLiteral("booklet.html") },
        { QStringLiteral("frmEmail"), QStringLiteral("booklet.html#email") },
        { QStringLiteral("frmBackupReminders"), QStringLiteral("backup.html#reminders") },
        { QStringLiteral("frmCalendar"), QStringLiteral("tools.html#calendar") },
        { QStringLiteral("frmCalculator"), QStringLiteral("tools.html#calculator") },
        { QStringLiteral("frmJotter"), QStringLiteral("tools.html#jotter") },
        { QStringLiteral("frmComingUp"), QStringLiteral("tools.html#comingup") },
        { QStringLiteral("frmPrintProfiles"), QStringLiteral("booklet.html#profiles") },
        { QStringLiteral("frmChanges"), QStringLiteral("booklet.html#changes") },
        { QStringLiteral("frmAttachmentCleanUp"), QStringLiteral("attachments.html#cleanup") },
    };
    return map;
}

// Lower case without accents, for matching.
QString folded(const QString& text)
{
    // Decomposing the text first and then dropping non-spacing marks removes accents: "Café"
    // becomes "cafe".
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            out += c.toLower();
    }
    return out;
}

const QHash<QString, QString>& foldedTexts()
{
    // Built once, on first use: each page's HTML is turned to plain text and then folded, keyed by
    // file name.
    static const QHash<QString, QString> texts = [] {
        QHash<QString, QString> t;
        for (const Page& p : pages())
            t.insert(p.file, folded(QTextDocumentFragment::fromHtml(pageHtml(p.file)).toPlainText()));
        return t;
    }();
    return texts;
}

} // namespace

QString resourceFolder()
{
    return QStringLiteral(":/ostrel/help");
}

QString pageHtml(const QString& file)
{
    QFile f(resourceFolder() + QLatin1Char('/') + file);
    // An empty name or one containing '/' is refused, so only files directly in the help folder
    // are read. Unreadable files give an empty string.
    if (file.isEmpty() || file.contains(QLatin1Char('/')) || !f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

const QList<Page>& pages()
{
    static const QList<Page> list = [] {
        QList<Page> l;
        // The match is non-greedy and crosses line breaks; the title's whitespace is collapsed. A
        // page without a title is listed under its file name.
        static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"),
                                              QRegularExpression::DotMatchesEverythingOption);
        for (const char* name : PageFiles) {
            const QString file = QString::fromLatin1(name);
            const QRegularExpressionMatch m = title.match(pageHtml(file));
            l.append({ file, m.hasMatch() ? m.captured(1).simplified() : file });
        }
        return l;
    }();
    return list;
}

QString pageForWindow(const QString& objectName, const QString& className)
{
    const auto& map = windowPages();
    // The object name is tried first, then the class name, and only then the index page.
    if (auto it = map.find(objectName); it != map.end())
        return *it;
    if (auto it = map.find(className); it != map.end())
        return *it;
    return QStringLiteral("index.html");
}

QStringList search(const QString& query)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Every folded word must appear somewhere in a page's text. A query that is empty or all
    // blanks has no words, so every page matches.
    const QStringList words = folded(query).split(blanks, Qt::SkipEmptyParts);
    QStringList found;
    for (const Page& p : pages()) {
        const QString& text = foldedTexts().value(p.file);
        if (std::all_of(words.begin(), words.end(), [&](const QString& w) { return text.contains(w); }))
            found << p.file;
    }
    return found;
}

} // namespace Help
