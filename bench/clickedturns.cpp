#include "clickedturns.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace bench {

using namespace mlyn;

namespace {

// What a click may change that can matter to the next click. The selected point is left out
// while nothing is selected: every click at a point overwrites it before it is read.
struct State {
    std::array<std::int32_t, PointCount + 1> owners{};
    std::int32_t Z, Z2, HRAC1, HRAC2, POLOZENE;
    bool OZNACENE;

    explicit State(const Game& g)
        : Z(g.Z), Z2(g.OZNACENE ? g.Z2 : 0), HRAC1(g.HRAC1), HRAC2(g.HRAC2), POLOZENE(g.POLOZENE),
          OZNACENE(g.OZNACENE)
    {
        for (int p = 1; p <= PointCount; ++p)
            owners[p] = g.A[p].HRAC;
    }
    auto tie() const { return std::tie(owners, Z, Z2, HRAC1, HRAC2, POLOZENE, OZNACENE); }
    bool operator==(const State& other) const { return tie() == other.tie(); }
};

} // namespace

std::vector<ClickedTurn> turnsByClicking(const Game& game, View& view)
{
    std::vector<ClickedTurn> turns;
    if (!game.hasBoard() || game.winner() != Empty)
        return turns;
    const int me = game.toAct();
    std::vector<State> seen; // the positions the turns lead to
    std::vector<int> clicks;
    auto explore = [&](auto&& self, const Game& from) -> void {
        const State before(from);
        for (int p = 1; p <= PointCount; ++p) {
            Game g(from, view);
            g.clickPoint(p);
            clicks.push_back(p);
            const State after(g);
            if (g.winner() != Empty || g.toAct() != me) {
                if (std::find(seen.begin(), seen.end(), after) == seen.end()) {
                    seen.push_back(after);
                    turns.push_back({clicks, g});
                }
            } else if (clicks.size() < 3 && !(after == before)) {
                self(self, g);
            }
            clicks.pop_back();
        }
    };
    explore(explore, game);
    return turns;
}

} // namespace bench
