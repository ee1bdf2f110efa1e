#include "speedprobe.h"

#include "clickedturns.h"
#include "game.h"
#include "nullview.h"

#include <optional>
#include <string_view>
#include <time.h>

namespace bench {

using namespace mlyn;

namespace {

// A moving-phase position, blue to move, seven stones a side and no mill standing: rows of the
// board from the top, '.' empty, 'b' blue, 'r' red.
constexpr const char* MiddleGame = "rb. .br b.r .b.rb. rb. .r. .br";

std::optional<Game> middleGame(const Board& board, View& view)
{
    Game game(view);
    game.start(board);
    game.HRAC1 = game.HRAC2 = 0;
    int p = 0;
    for (const char c : std::string_view(MiddleGame)) {
        if (c == ' ')
            continue;
        game.A[++p].HRAC = c == 'b' ? Blue : c == 'r' ? Red : Empty;
    }
    game.POLOZENE = Placements + 1;
    for (int q = 1; q <= PointCount; ++q) {
        game.HRAC1 += game.A[q].HRAC == Blue;
        game.HRAC2 += game.A[q].HRAC == Red;
    }
    NullView scratch;
    if (game.winner() != Empty || turnsByClicking(game, scratch).empty())
        return std::nullopt;
    return game;
}

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

Probe search(const char* name, const Game& game, const SearchLimits& limits)
{
    Engine engine;
    const double begin = threadCpuSeconds();
    engine.chooseMove(game, limits);
    return {name, engine.lastSearch(), threadCpuSeconds() - begin};
}

// As deep as a second allows.
Probe depthProbe(const char* name, const Game& game)
{
    SearchLimits second = limitsFor(Level::Hard);
    second.time = std::chrono::seconds(1);
    return search(name, game, second);
}

// The speed comes from searches of fixed depth: a one-second search stops at the first iteration
// that ends past its share of the time, and the iterations differ in speed, so its figure jumped
// by a third from run to run with the iteration it stopped in.
Probe speedProbe(const char* name, const Game& game)
{
    return search(name, game, limitsAtDepth(Level::Hard, SpeedDepth));
}

} // namespace

SpeedProbes probeEngine(const Board& board)
{
    SpeedProbes probes;
    NullView view;
    Game opening(view);
    opening.start(board);
    probes.depth.push_back(depthProbe("opening, empty board", opening));
    probes.speed.push_back(speedProbe("opening", opening));
    if (const std::optional<Game> middle = middleGame(board, view)) {
        probes.depth.push_back(depthProbe("middle game, 7 v 7 moving", *middle));
        probes.speed.push_back(speedProbe("middle game", *middle));
    } else {
        probes.middleGameFits = false;
    }
    return probes;
}

Speed nodesPerSecond(const std::vector<Probe>& probes)
{
    std::uint64_t nodes = 0;
    double wall = 0, cpu = 0;
    for (const Probe& p : probes) {
        nodes += p.info.nodes;
        wall += double(p.info.elapsed.count()) / 1e6;
        cpu += p.cpuSeconds;
    }
    return {cpu > 0 ? double(nodes) / cpu : 0, wall > 0 ? double(nodes) / wall : 0};
}

} // namespace bench
