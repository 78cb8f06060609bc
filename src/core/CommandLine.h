// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of the windowed program, read before any window (or the toolkit's application
// object) exists, so that --help, --version and a mistake answer at once and exit.
// The printing forms (--play, --book) have their own readers in the printing library.

#include <QString>
#include <QStringList>

namespace CommandLine {

enum class Action {
    Run, // start the program
    Help, // print the usage to standard output, exit 0
    Version, // print the version to standard output, exit 0
    Error, // print the message and the usage to standard error, exit 2
};

struct Parsed {
    Action action = Action::Run;
    QString home; // --home DIR, empty when not given
    bool testDb = false; // "/TESTDB"
    QString message; // what was wrong (Action::Error)
    QStringList files; // contacts files to import once the window is up (the desktop's "Open with")
};

// Reads the arguments (the first is the program's name). The toolkit's own options (-platform NAME,
// -style NAME, -reverse, ...) are accepted and left to the toolkit.
Parsed parse(const QStringList& arguments);

// The usage text, ending with a line break.
QString usage();
// "ostrel 1.0.0 (build N)", ending with a line break.
QString versionText();
// The program's version, from the project's build description.
QString programVersion();

// Runs the command line's immediate answers: prints what --help, --version or a mistake ask for
// and returns the exit code; returns -1 when the program is to start.
int answerImmediately(const Parsed& parsed);

} // namespace CommandLine
