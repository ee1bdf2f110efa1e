#pragma once

#include "engine.h"
#include "game.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

namespace mlyn {

// What the program is asked to do by its command line.
struct CommandLine {
    int computer = Empty;       // the colour the computer plays, Blue or Red; Empty for two people
    std::optional<Level> level; // as --level gives it
    QString open;               // the record --open names; empty for none
    QString analyse;            // the record --analyse names; empty for none
    QString review;             // the record --review names; empty for none
    // As --seconds gives it: for --analyse the searches' time together, 1 s by default; for
    // --review each position's, 0.5 s by default.
    std::chrono::milliseconds seconds{1000};
    // As --build-tables gives it: the most stones on the board of the tables to build.
    std::optional<int> buildTables;
    // Set when the program is to end at once with this status, without a window, after writing
    // output to stdout and error to stderr: for --help, --version and every mistake.
    std::optional<int> exitCode;
    QString output;
    QString error;
};

// Status of a program ended by a mistake on its command line.
inline constexpr int UsageError = 2;

// arguments as main receives them, the program first, with Qt's own options taken out.
CommandLine readCommandLine(const QStringList& arguments);

// The arguments without the options that QApplication takes for itself (-platform NAME,
// -style NAME, -reverse ...), so that the program's own can be read before the window system
// is reached.
QStringList withoutQtOptions(const QStringList& arguments);

} // namespace mlyn
