// Reads the worst game records of up to MaxRecordBytes that we know how to build and prints, for
// each, the reader's time and peak memory beside the goals: any record of that size read within
// 50 ms and 16 MB.
//
//   mlyn_read_record [--runs N]
//
// Memory is the reader's peak heap: the most bytes live at once during the call, above those live
// before it, counted by this program's own operator new and delete (at malloc's usable size, which
// is what each block takes). The reader allocates through them alone, in its strings, maps and
// vectors, and its stack is a few fixed frames, so the figure is its own, to the byte, and does not
// move with the machine as a resident set measured by the kernel would.
#include "board.h"
#include "gamerecord.h"
#include "match.h"
#include "nullview.h"
#include "texttable.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <malloc.h>
#include <map>
#include <new>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

std::size_t liveBytes = 0;
std::size_t peakBytes = 0;

} // namespace

void* operator new(std::size_t size)
{
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    liveBytes += malloc_usable_size(block);
    peakBytes = std::max(peakBytes, liveBytes);
    return block;
}

// GCC takes the free of a block that operator new handed out for a mismatch, not seeing that
// this operator new took it from malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept
{
    if (block == nullptr)
        return;
    liveBytes -= malloc_usable_size(block);
    std::free(block);
}
#pragma GCC diagnostic pop

void operator delete(void* block, std::size_t) noexcept { operator delete(block); }

namespace {

using namespace mlyn;

constexpr double GoalMilliseconds = 50;
constexpr double GoalMegabytes = 16;

struct Input {
    std::string name;
    std::string text;
};

// The text repeated, and then its start, to exactly MaxRecordBytes after the head.
std::string filled(const std::string& head, const std::string& unit, const std::string& tail = {})
{
    std::string text = head;
    while (text.size() + unit.size() + tail.size() <= MaxRecordBytes)
        text += unit;
    return text + tail;
}

// A tag with an empty value and a name of three letters or digits, the i-th for i < 62^3: as
// many tags as the bound lets in.
std::string emptyTag(std::size_t i)
{
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const char tag[] = {
        '[', digits[i / (62 * 62) % 62], digits[i / 62 % 62], digits[i % 62], ' ', '"', '"', ']',
        '\n'};
    return std::string(tag, sizeof tag);
}

// Every complete turn of the side to act, each as the rules make it.
std::vector<TurnChange> turnsOf(const Game& game)
{
    NullView nowhere;
    const int player = game.toAct();
    const bool placing = game.POLOZENE < Placements;
    std::vector<TurnChange> turns;
    for (int from = placing ? 0 : 1; from <= (placing ? 0 : PointCount); ++from) {
        if (from != 0 && game.A[from].HRAC != player)
            continue;
        for (int to = 1; to <= PointCount; ++to) {
            if (game.A[to].HRAC != Empty)
                continue;
            Game moved(game, nowhere);
            if (from != 0)
                moved.clickPoint(from);
            moved.clickPoint(to);
            if (moved.atTurnStart() || moved.winner() != Empty) {
                const TurnChange made = changeOf(game.A, moved.A, player);
                if (made == TurnChange{player, from, to, 0})
                    turns.push_back(made);
                continue;
            }
            if (moved.takeOwedBy() != player)
                continue;
            for (int taken = 1; taken <= PointCount; ++taken) {
                Game took(moved, nowhere);
                took.clickPoint(taken);
                if ((took.atTurnStart() || took.winner() != Empty) &&
                    changeOf(game.A, took.A, player) == TurnChange{player, from, to, taken})
                    turns.push_back({player, from, to, taken});
            }
        }
    }
    return turns;
}

// A long game: random turns that close no mill and bring no position back a third time, until
// the stretch without a mill nears its bound, then a take that does not end the game.
std::vector<TurnChange> longGame(const Board& board, std::uint32_t seed)
{
    NullView view;
    Game game(view);
    game.start(board);
    Match match(game);
    match.start();
    std::mt19937 random(seed);
    std::map<std::tuple<std::uint32_t, std::uint32_t, int>, int> seen; // since the last take
    int sinceTake = 0;
    while (!match.over()) {
        std::vector<TurnChange> quiet, takes, others;
        NullView nowhere;
        for (const TurnChange& turn : turnsOf(game)) {
            Game after(game, nowhere);
            for (const int p : clicksOf(turn))
                after.clickPoint(p);
            const Match::Position at = positionOf(after);
            const bool repeats = seen[{at.blue, at.red, at.toAct()}] >= 2;
            if (after.winner() != Empty || repeats)
                others.push_back(turn);
            else
                (turn.taken != 0 ? takes : quiet).push_back(turn);
        }
        const std::vector<TurnChange>& from = sinceTake < 90 && !quiet.empty() ? quiet
                                              : !takes.empty()                 ? takes
                                              : !quiet.empty()                 ? quiet
                                                                               : others;
        if (from.empty())
            break;
        const TurnChange turn = from[random() % from.size()];
        if (match.play(turn) != Match::Played::Made)
            std::abort();
        if (turn.taken != 0) {
            seen.clear();
            sinceTake = 0;
        } else {
            ++sinceTake;
        }
        const Match::Position now = positionOf(game);
        if (now.moving())
            ++seen[{now.blue, now.red, now.toAct()}];
    }
    return match.turns();
}

std::vector<Input> worstInputs(const Board& board)
{
    const PointNames names(board);
    std::vector<Input> inputs;

    std::string tags;
    std::size_t used = 0;
    for (std::size_t i = 0; used + 3 <= MaxTagBytes; ++i, used += 3)
        tags += emptyTag(i);
    inputs.push_back(
        {"distinct tags to the bound, then one given again", filled(tags, emptyTag(0))});
    std::string past = tags;
    for (std::size_t i = used / 3; past.size() + 9 <= MaxRecordBytes; ++i)
        past += emptyTag(i);
    inputs.push_back({"distinct tags past the bound", past});
    std::string value;
    while (value.size() + 2 < MaxTagBytes - 1)
        value += "\\\"";
    inputs.push_back(
        {"a tag of 64 KiB of escapes, given again", filled("", "[A \"" + value + "\"]\n")});
    inputs.push_back({"a tag value of 1 MiB", filled("[A \"", "v", "\"]")});

    std::vector<TurnChange> longest;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        std::vector<TurnChange> turns = longGame(board, seed);
        if (turns.size() > longest.size())
            longest = std::move(turns);
    }
    inputs.push_back(
        {"the longest game found (" + std::to_string(longest.size()) + " turns), then turn numbers",
         filled(names.game(longest) + "\n", "1. ")});
    inputs.push_back({"turn numbers alone", filled("", "1. ")});
    inputs.push_back({"red's marks alone", filled("", "... ")});
    inputs.push_back({"back and forth past the draw by repetition",
                      filled("d6 b2 g7 e5 b6 c3 g4 d1 e4 d3 d2 d7 d5 a7 c5 a4 b4 f6\n",
                             "e4-e3 a4-a1 e3-e4 a1-a4\n")});
    inputs.push_back({"empty comments", filled("1. a7 ", "{}")});
    inputs.push_back({"comments of line ends", filled("1. a7 ", "{\r\n\r}")});
    inputs.push_back({"a marked turn, then empty comments", filled("1. a7? ", "{}")});
    inputs.push_back(
        {"a marked turn, then better turns it refuses", filled("1. a7? ", "{better a7-d7}")});
    // Every turn but a placement alone is refused on the empty board.
    std::string refused;
    for (int from = 0; from <= PointCount; ++from) {
        for (int to = 1; to <= PointCount; ++to) {
            for (int taken = 0; taken <= PointCount; ++taken) {
                if (to != from && (from != 0 || taken != 0))
                    refused += "{better " + names.turn({Blue, from, to, taken}) + '}';
            }
        }
    }
    inputs.push_back(
        {"a marked turn, then every better turn it refuses", filled("1. a7? ", refused)});
    inputs.push_back(
        {"a comment of four-byte characters, not closed", filled("1. a7 {", "\xF0\x9F\x98\x80")});
    inputs.push_back({"lone CRs", filled("1. a7", "\r")});
    inputs.push_back({"one word of x", filled("", "x")});
    inputs.push_back({"one word of takes", filled("", "a7x")});
    inputs.push_back({"one word of moves", filled("", "a7-")});
    inputs.push_back({"one number", filled("", "1", ".")});
    return inputs;
}

const char* kindName(RecordError::Kind kind)
{
    static constexpr const char* names[] = {
        "Empty",    "TooLarge",     "NotUtf8",      "TagNotClosed", "CommentNotClosed",
        "NotATurn", "NotAPoint",    "IllegalTurn",  "CutOff",       "AfterTheEnd",
        "TagName",  "TagsTooLarge", "PositionForm", "SharedPoint",  "TooManyStones",
        "InHand",   "TooFewStones"};
    static_assert(std::size(names) == RecordError::TooFewStones + 1);
    return names[kind];
}

std::string format(const char* pattern, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc && std::atoi(argv[i + 1]) > 0) {
            runs = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--runs N]\n", argv[0]);
            return 2;
        }
    }
    const Board board = loadBoard(MLYN_BOARD_FILE);
    std::printf("Record reader: the worst inputs of up to %zu bytes, each read %d times; time is "
                "the median, memory the peak heap of the reader\n\n",
                MaxRecordBytes, runs);
    std::vector<std::vector<std::string>> cells{
        {"Input", "Bytes", "Read as", "Time", "Peak heap", "Goal", "Meets"}};
    for (const Input& input : worstInputs(board)) {
        std::vector<double> times;
        std::size_t peak = 0;
        std::string readAs;
        for (int run = 0; run < runs; ++run) {
            const std::size_t before = liveBytes;
            peakBytes = liveBytes;
            const auto start = std::chrono::steady_clock::now();
            const auto read = readRecord(input.text, board);
            const auto end = std::chrono::steady_clock::now();
            peak = std::max(peak, peakBytes - before);
            times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
            if (const auto* error = std::get_if<RecordError>(&read))
                readAs =
                    std::string(kindName(error->kind)) + " at line " + std::to_string(error->line);
            else
                readAs = std::to_string(std::get<Match::State>(read).turns.size()) + " turns, " +
                         std::to_string(std::get<Match::State>(read).tags.size()) + " tags";
        }
        std::sort(times.begin(), times.end());
        const double milliseconds = times[times.size() / 2];
        const double megabytes = double(peak) / 1e6;
        const bool met = milliseconds < GoalMilliseconds && megabytes < GoalMegabytes;
        cells.push_back({input.name, std::to_string(input.text.size()), readAs,
                         format("%.2f ms", milliseconds), format("%.3f MB", megabytes),
                         "< 50 ms, < 16 MB", met ? "yes" : "NO"});
    }
    bench::printTable(cells);
    return 0;
}
