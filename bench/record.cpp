// Prints what the computer opponent computes where no clock can change it: perft counts, a
// checksum of the solved endgames, and the turns chosen at fixed depths on positions reached by
// random turns from a fixed seed. Two builds that print the same text search alike, so a change
// meant to keep the engine's behaviour is proven by comparing the outputs before and after.
//
//   mlyn_record [--positions N] [--seed N] [--deep DEPTH] [--no-endgames] [--fixed-depth]
//               [--threads N]
//
// The endgames are solved on N threads (default 1), which must not change their checksums.
//
// With --fixed-depth it prints only tests/fixeddepth.txt, which must be made anew whenever the
// evaluation or the search changes what the normal level chooses:
//   build-bench/bench/mlyn_record --fixed-depth > tests/fixeddepth.txt
#include "board.h"
#include "endgame/endgameclass.h"
#include "endgame/endgametables.h"
#include "engine.h"
#include "game.h"
#include "nullview.h"
#include "pointlist.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace mlyn;

std::string text(const std::vector<int>& points)
{
    return points.empty() ? "-" : bench::pointList(points);
}

// The clicks of a game of `turns` random complete turns from the start, or fewer when the game
// ends first: the last position of the list is not won yet.
std::vector<int> randomGame(const Board& board, std::mt19937_64& random, int turns)
{
    NullView view;
    Game game(view);
    game.start(board);
    std::vector<int> clicks;
    for (int t = 0; t < turns; ++t) {
        const auto options = legalTurns(game);
        if (options.empty())
            break;
        const std::vector<int>& pick = options[random() % options.size()];
        Game next = game;
        for (int p : pick)
            next.clickPoint(p);
        if (next.winner() != Empty)
            break;
        game = next;
        clicks.insert(clicks.end(), pick.begin(), pick.end());
    }
    return clicks;
}

Game replay(const Board& board, View& view, const std::vector<int>& clicks)
{
    Game game(view);
    game.start(board);
    for (int p : clicks)
        game.clickPoint(p);
    return game;
}

std::vector<int> choose(Engine& engine, const Game& game, Level level, int depth,
                        std::uint64_t seed)
{
    SearchLimits limits = limitsAtDepth(level, depth);
    limits.seed = seed;
    return engine.chooseMove(game, limits);
}

std::string search(const Game& game, Level level, int depth, std::uint64_t seed)
{
    Engine engine;
    const std::vector<int> move = choose(engine, game, level, depth, seed);
    const SearchInfo& info = engine.lastSearch();
    return text(move) + " score " + std::to_string(info.score) + " nodes " +
           std::to_string(info.nodes);
}

// FNV-1a over every position's value of one class, in a fixed order.
std::uint64_t checksum(const EndgameTables& tables, int blueStones, int redStones)
{
    std::uint64_t h = 0xcbf29ce484222325ULL;
    auto add = [&](std::uint64_t v) { h = (h ^ v) * 0x100000001b3ULL; };
    auto sets = [](int k) {
        std::vector<PointSet> all;
        for (PointSet s = 0; s < (PointSet{1} << PointCount); ++s) {
            if (bitCount(s) == k)
                all.push_back(s);
        }
        return all;
    };
    const auto blues = sets(blueStones);
    const auto reds = blueStones == redStones ? blues : sets(redStones);
    for (PointSet blue : blues) {
        for (PointSet red : reds) {
            if (blue & red)
                continue;
            for (int side : {Blue, Red}) {
                const EndgameValue v = tables.probe(blue, red, side);
                add(static_cast<std::uint64_t>(v.kind) << 8 | static_cast<std::uint64_t>(v.turns));
            }
        }
    }
    return h;
}

} // namespace

int main(int argc, char** argv)
{
    int positions = 50;
    std::uint64_t seed = 20261215;
    int deep = 7;
    bool endgames = true;
    bool fixedDepth = false;
    int threads = 1;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--positions") && i + 1 < argc)
            positions = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else if (!std::strcmp(argv[i], "--deep") && i + 1 < argc)
            deep = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--no-endgames"))
            endgames = false;
        else if (!std::strcmp(argv[i], "--fixed-depth"))
            fixedDepth = true;
        else if (!std::strcmp(argv[i], "--threads") && i + 1 < argc)
            threads = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr,
                         "usage: %s [--positions N] [--seed N] [--deep D] [--no-endgames] "
                         "[--fixed-depth] [--threads N]\n",
                         argv[0]);
            return 2;
        }
    }
    const Board board = loadBoard(MLYN_BOARD_FILE);
    NullView view;

    if (fixedDepth) {
        std::puts("# Positions reached by random turns from the start (the clicks, from a fixed "
                  "seed), and the turn\n# the engine chooses in each at the normal level searched "
                  "to depth 5; printed by bench/record.cpp.");
    }
    Game start(view);
    start.start(board);
    for (int depth = 1; depth <= 5 && !fixedDepth; ++depth)
        std::printf("perft start %d: %llu\n", depth,
                    static_cast<unsigned long long>(perft(start, depth)));

    if (endgames && !fixedDepth) {
        EndgameTables tables(topologyOf(board), {}, threads);
        tables.solve();
        // The classes of eight stones, which the tables solve unless told otherwise.
        for (const auto& [b, r] : ClassStones) {
            if (b + r > 8)
                break;
            std::printf("endgame %d v %d: solved %d checksum %016llx\n", b, r, tables.solved(b, r),
                        static_cast<unsigned long long>(checksum(tables, b, r)));
        }
    }

    std::mt19937_64 random(seed);
    for (int i = 0; i < positions; ++i) {
        const int turns = 4 + static_cast<int>(random() % 56);
        std::vector<int> clicks = randomGame(board, random, turns);
        // Every fourth position stops after a mill's closing click, with the removal owed.
        Game game = replay(board, view, clicks);
        if (i % 4 == 3) {
            for (const auto& t : legalTurns(game)) {
                Game closed = game;
                for (auto p = t.begin(); p + 1 != t.end(); ++p)
                    closed.clickPoint(*p);
                if (closed.takeOwedBy() != Empty) {
                    clicks.insert(clicks.end(), t.begin(), t.end() - 1);
                    game = closed;
                    break;
                }
            }
        }
        if (fixedDepth) {
            Engine engine;
            std::printf("%s | %s\n", text(clicks).c_str(),
                        text(choose(engine, game, Level::Normal, 5, 0)).c_str());
            continue;
        }
        std::printf("position %d: %s\n", i, text(clicks).c_str());
        std::printf("  perft 3: %llu\n", static_cast<unsigned long long>(perft(game, 3)));
        std::printf("  easy: %s\n", search(game, Level::Easy, 0, seed + i).c_str());
        std::printf("  depth 5: %s\n", search(game, Level::Normal, 5, 0).c_str());
        if (deep > 0)
            std::printf("  depth %d: %s\n", deep, search(game, Level::Normal, deep, 0).c_str());
    }
    return 0;
}
