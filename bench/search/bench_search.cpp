// SPDX-License-Identifier: GPL-3.0-or-later
// bench_search: the picture chooser's file search over a generated tree of 200,000 files in 20,000
// folders, for a name found in the last folder searched and for a name that is nowhere, against its
// floor: `find DIR -iname NAME` over the same tree in the same run.

#include "FileSearch.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int TopFolders = 20;
constexpr int FoldersEach = 999; // 20 + 20 * 999 = 20,000 folders
constexpr int FilesPerFolder = 10; // 200,000 files

void writeEmpty(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

void makeTree(const QString& root)
{
    for (int t = 0; t < TopFolders; ++t) {
        const QString top = root + QStringLiteral("/album%1").arg(t, 2, 10, QLatin1Char('0'));
        QDir().mkpath(top);
        for (int i = 0; i < FilesPerFolder; ++i)
            writeEmpty(top + QStringLiteral("/cover%1.jpg").arg(i));
        for (int s = 0; s < FoldersEach; ++s) {
            const QString folder = top + QStringLiteral("/event%1").arg(s, 3, 10, QLatin1Char('0'));
            QDir().mkpath(folder);
            for (int i = 0; i < FilesPerFolder; ++i)
                writeEmpty(folder + QStringLiteral("/IMG_%1_%2.JPG").arg(s).arg(i));
        }
    }
}

// The last sub-folder in listing order (the order the search takes them in); empty when none.
QString lastSubFolder(const QString& folder)
{
    DIR* d = ::opendir(QFile::encodeName(folder).constData());
    if (!d)
        return {};
    std::string last;
    while (const dirent* e = ::readdir(d))
        if (e->d_type == DT_DIR && std::string(e->d_name) != "." && std::string(e->d_name) != "..")
            last = e->d_name;
    ::closedir(d);
    return last.empty() ? QString() : folder + QLatin1Char('/') + QFile::decodeName(last.c_str());
}

double timeSearch(const QString& root, const QString& name, bool& found)
{
    QElapsedTimer t;
    t.start();
    found = SearchFileSystems({ root }, name);
    return t.nsecsElapsed() / 1e6;
}

double timeFind(const QString& root, const QString& name, int& hits)
{
    QElapsedTimer t;
    t.start();
    QProcess find;
    find.start(QStringLiteral("find"), { root, QStringLiteral("-iname"), name });
    find.waitForFinished(-1);
    const double ms = t.nsecsElapsed() / 1e6;
    hits = int(find.readAllStandardOutput().count('\n'));
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    dir.setAutoRemove(false); // removed by rm at the end: much faster for 200,000 files
    const QString root = dir.path();
    QElapsedTimer made;
    made.start();
    makeTree(root);
    // The target lies in the folder the search reaches last.
    QString last = root;
    for (QString next = lastSubFolder(last); !next.isEmpty(); next = lastSubFolder(last))
        last = next;
    writeEmpty(last + QStringLiteral("/Lost Holiday.jpg"));
    std::printf("tree: %d folders, %d files, made in %.0f ms; target in %s\n", TopFolders * (FoldersEach + 1),
                TopFolders * (FoldersEach + 1) * FilesPerFolder + 1, made.nsecsElapsed() / 1e6,
                qPrintable(QDir(root).relativeFilePath(last)));

    const QString name = QStringLiteral("lost holiday.JPG");
    const QString missing = QStringLiteral("nowhere.jpg");
    constexpr int Rounds = 3;
    std::vector<double> searchFound, searchMissing, findFound, findMissing;
    bool found = false, foundMissing = true;
    int hits = 0, hitsMissing = 0;
    // A first pass of each warms the file system's caches alike.
    timeSearch(root, missing, foundMissing);
    timeFind(root, missing, hitsMissing);
    for (int r = 0; r < Rounds; ++r) {
        searchFound.push_back(timeSearch(root, name, found));
        findFound.push_back(timeFind(root, name, hits));
        searchMissing.push_back(timeSearch(root, missing, foundMissing));
        findMissing.push_back(timeFind(root, missing, hitsMissing));
    }
    const auto best = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
    std::printf("search, found last:   %8.1f ms (found: %s)\n", best(searchFound), found ? "yes" : "NO");
    std::printf("find -iname, found:   %8.1f ms (%d hit)\n", best(findFound), hits);
    std::printf("search, not found:    %8.1f ms (found: %s)\n", best(searchMissing), foundMissing ? "YES" : "no");
    std::printf("find -iname, missing: %8.1f ms (%d hits)\n", best(findMissing), hitsMissing);
    if (!found || foundMissing || hits != 1 || hitsMissing != 0) {
        QProcess::execute(QStringLiteral("rm"), { QStringLiteral("-rf"), root });
        std::printf("the searches did not give the expected answers\n");
        return 1;
    }
    const double ratio = (best(searchFound) + best(searchMissing)) / (best(findFound) + best(findMissing));
    QProcess::execute(QStringLiteral("rm"), { QStringLiteral("-rf"), root });
    std::printf("ratio=%.3f\n", ratio);
    return 0;
}
