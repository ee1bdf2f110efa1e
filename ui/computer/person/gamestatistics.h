#pragma once

#include "engine.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <string_view>
#include <variant>

namespace mlyn {

class FileWriter;

// The games against the computer that ended, counted from the person's side.
struct Tally {
    int won = 0;
    int drawn = 0;
    int lost = 0;
    int run = 0;     // wins in a row up to the last game counted
    int longest = 0; // the longest run of wins so far

    friend bool operator==(const Tally&, const Tally&) = default;
};

enum class GameResult { Won, Drawn, Lost };

// A tally for every level and every colour the computer played: [level][0 red, 1 blue].
struct Statistics {
    std::array<std::array<Tally, 2>, 3> tallies{};

    Tally& of(Level level, int computerColour);
    const Tally& of(Level level, int computerColour) const;
    void add(Level level, int computerColour, GameResult result);

    friend bool operator==(const Statistics&, const Statistics&) = default;
};

// The text of the statistics file: a version line, then a line for each level and colour with a
// game counted: the level and the computer's colour as the command line names them, and the
// won, drawn, lost, current run and longest run, in that order:
//   mlyn statistics 1
//   hard red 3 1 4 0 2
QByteArray writeStatistics(const Statistics& statistics);
// The statistics a text holds, or why it holds none (a line of another form, another version, a
// level and colour given twice, a count out of range, a run longer than the wins).
std::variant<Statistics, QString> readStatistics(const QByteArray& text);

// Marks a kept game that was counted once already, so that its end, taken back and played again
// in this window or after it was taken up, is not counted twice. Only kept games carry it.
inline constexpr std::string_view CountedTag = "Counted";

// The record of games won, drawn and lost against the computer, kept in one file of the desktop's
// data folder ($XDG_DATA_HOME/mlyn/statistics.txt, by default in ~/.local/share/mlyn/) that every
// window shares. Each change reads the file anew under a lock beside it (statistics.txt.lock) and
// writes it atomically, so that two windows ending games at once both count. A file that cannot be
// read as statistics is renamed statistics-damaged-*.txt, never deleted, one line on stderr says
// so, and a new one is begun. Only this class writes, clears or renames the file; a game's count
// is written by the window's writer, off the window's thread.
class StatisticsFile {
public:
    static QString path();

    // The statistics kept; none counted when no file is, or it was damaged and set aside.
    static Statistics read();
    // Counts one game that ended, through the writer after what was queued before; its failed
    // says why a count could not be written (FileWriter::Kind::Statistics).
    static void count(FileWriter& writer, Level level, int computerColour, GameResult result);
    // Forgets every game counted. Returns why it could not, empty when it did.
    static QString clear();
};

} // namespace mlyn
