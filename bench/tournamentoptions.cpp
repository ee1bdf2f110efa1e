/*
 * Turns the command line into a checked TournamentOptions. Options without a value are handled
 * first; the others take the next argument, and numbers must lie within a range given at each
 * option. The pairings are kept as text until the whole line is read, then split into pairs of
 * player kinds. Anything that can't be read ends the program through usage, so a caller only ever
 * gets complete options.
 */
#include "tournamentoptions.h"

#include "scores.h"

#include <cstdio>
#include <cstdlib>

namespace bench {

using namespace mlyn;

namespace {

constexpr const char* DefaultPairings =
    "hard-random,hard-greedy,hard-normal,normal-easy,easy-greedy";

// Never returns, which lets the callers go on without handling the bad case themselves. Exits with
// 2, unlike the status for a failed run.
[[noreturn]] void usage(const std::string& problem)
{
    std::fprintf(stderr,
                 "mlyn_tournament: %s\n"
                 "options: --games N (a pairing, even), --time-scale X (of the levels' time),\n"
                 "  --pairings A-B[,C-D...] (players: easy normal hard baseline fitted random\n"
                 "  greedy),\n"
                 "  --threads N (games at a time), --search-threads N (of each hard player),\n"
                 "  --seed N, --max-turns N, --random-openings N, --board FILE,\n"
                 "  --no-probes (skip the speed and depth figures),\n"
                 "  --why-lost [--judge-time MS | --judge-depth N] (find the mistakes in every\n"
                 "  game the first-named engine does not win; ten times its time by default)\n",
                 problem.c_str());
    std::exit(2);
}

// The whole text must be a number: "12x" and an empty text are refused. The range test is written
// as a negation so that NaN, which fails every comparison, is refused as well.
double number(const char* name, const char* text, double low, double high)
{
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(value >= low && value <= high))
        usage(std::string("bad value for ") + name + ": " + text);
    return value;
}

// Gives at least one piece, and keeps empty ones: "a,,b" becomes "a", "" and "b", so a stray comma
// reaches the caller as an empty name.
std::vector<std::string> split(const std::string& text, char by)
{
    std::vector<std::string> pieces;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(by, from)) != std::string::npos; from = at + 1)
        pieces.push_back(text.substr(from, at - from));
    pieces.push_back(text.substr(from));
    return pieces;
}

// "hard-random,normal-easy".
std::vector<PairingKinds> pairings(const std::string& text)
{
    std::vector<PairingKinds> all;
    for (const std::string& pairing : split(text, ',')) {
        const std::vector<std::string> names = split(pairing, '-');
        // Anything but exactly two names counts as unreadable, so "hard" and "hard-easy-random"
        // both end in usage.
        const auto first = names.size() == 2 ? playerKind(names[0]) : std::nullopt;
        const auto second = names.size() == 2 ? playerKind(names[1]) : std::nullopt;
        if (!first || !second)
            usage("bad pairing " + pairing);
        all.push_back({*first, *second});
    }
    return all;
}

} // namespace

TournamentOptions parseOptions(int argc, char* argv[])
{
    TournamentOptions o;
    o.board = MLYN_BOARD_FILE;
    std::string pairingText = DefaultPairings;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--no-probes") {
            o.probes = false;
            continue;
        }
        if (name == "--why-lost") {
            o.whyLost = true;
            continue;
        }
        // From here on each option needs a value, so the last argument can't be one of them.
        if (i + 1 >= argc)
            usage(name.rfind("--", 0) == 0 ? name + " needs a value" : "unknown option " + name);
        const char* value = argv[++i];
        // Whole-number options drop any fraction. The seed's upper bound of 1e15 is below 2^53, so
        // each whole seed passes through the double exactly. The judge's limits start at 1, which
        // leaves 0 to mean not given.
        if (name == "--games")
            o.games = int(number("--games", value, 1, 100000));
        else if (name == "--time-scale")
            o.timeScale = number("--time-scale", value, 0.001, 100);
        else if (name == "--threads")
            o.threads = int(number("--threads", value, 1, 64));
        else if (name == "--search-threads")
            o.searchThreads = int(number("--search-threads", value, 1, 64));
        else if (name == "--seed")
            o.seed = std::uint64_t(number("--seed", value, 0, 1e15));
        else if (name == "--max-turns")
            o.maxTurns = int(number("--max-turns", value, 1, 100000));
        else if (name == "--random-openings")
            o.randomOpenings = int(number("--random-openings", value, 0, 18));
        else if (name == "--pairings")
            pairingText = value;
        else if (name == "--board")
            o.board = value;
        else if (name == "--judge-time")
            o.judge.time = std::chrono::milliseconds(long(number("--judge-time", value, 1, 1e7)));
        else if (name == "--judge-depth")
            o.judge.depth = int(number("--judge-depth", value, 1, MaxPly - 2));
        else
            usage("unknown option " + name);
    }
    // Parsed after the loop, so the default goes through the same checks and the last --pairings
    // wins.
    o.pairings = pairings(pairingText);
    // Rounds an odd number up, 7 to 8, so that each game has its partner with the colours swapped.
    o.games += o.games % 2;
    return o;
}

} // namespace bench
