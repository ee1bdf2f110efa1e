// Stand-in until the searching engine lands: a random complete turn found by clicking on copies.
#include "engine.h"

#include "nullview.h"

#include <random>

namespace mlyn {

namespace {

int actor(const Game& g)
{
    if (const int mill = g.JEMLYN(g.Z); mill != 0 && !g.OZNACENE)
        return mill;
    if (g.POLOZENE < Placements)
        return g.POLOZENE % 2 == 0 ? Blue : Red;
    return g.POLOZENE % 2 == 1 ? Blue : Red;
}

std::array<std::int32_t, PointCount + 1> owners(const Game& g)
{
    std::array<std::int32_t, PointCount + 1> o{};
    for (int p = 1; p <= PointCount; ++p)
        o[p] = g.A[p].HRAC;
    return o;
}

} // namespace

std::optional<Level> levelFromName(std::string_view name)
{
    if (name == "easy")
        return Level::Easy;
    if (name == "normal")
        return Level::Normal;
    if (name == "hard")
        return Level::Hard;
    return std::nullopt;
}

SearchLimits limitsFor(Level level)
{
    SearchLimits l;
    l.level = level;
    l.time = std::chrono::milliseconds(level == Level::Easy ? 50 : level == Level::Normal ? 300 : 1000);
    return l;
}

int winner(const Game& game)
{
    if (!game.hasBoard())
        return Empty;
    int w = Empty;
    if (game.HRAC1 < 3 || game.JEKONIECHRY() == Blue)
        w = Red;
    if (game.HRAC2 < 3 || game.JEKONIECHRY() == Red)
        w = Blue;
    return w;
}

struct Engine::Impl {
    SearchInfo info;
    std::mt19937_64 random;
};

Engine::Engine() : m_impl(std::make_unique<Impl>()) {}
Engine::~Engine() = default;

const SearchInfo& Engine::lastSearch() const { return m_impl->info; }

std::vector<int> Engine::chooseMove(const Game& game, const SearchLimits& limits)
{
    if (!game.hasBoard() || winner(game) != Empty)
        return {};
    NullView silent;
    std::vector<std::vector<int>> turns;
    const int me = actor(game);
    std::vector<int> clicks;
    auto explore = [&](auto&& self, const Game& from) -> void {
        if (clicks.size() == 3)
            return;
        for (int p = 1; p <= PointCount; ++p) {
            Game g(from, silent);
            g.click(from.A[p].X, from.A[p].Y);
            clicks.push_back(p);
            const bool done = winner(g) != Empty || actor(g) != me;
            if (done)
                turns.push_back(clicks);
            else if (owners(g) != owners(from) || g.OZNACENE != from.OZNACENE || g.Z2 != from.Z2)
                self(self, g);
            clicks.pop_back();
        }
    };
    explore(explore, game);
    if (turns.empty())
        return {};
    m_impl->random.seed(limits.seed);
    return turns[std::uniform_int_distribution<std::size_t>(0, turns.size() - 1)(m_impl->random)];
}

} // namespace mlyn
