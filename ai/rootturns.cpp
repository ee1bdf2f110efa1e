/*
 * Joins the game to the move generator at the root: rootTurns converts the game and lists each
 * turn with the position after it, and clicksOf turns these into points to click. perft counts
 * turn sequences from the same root, recursing on positions alone once the first turns are made.
 */
#include "rootturns.h"

#include "engine.h"

#include <algorithm>
#include <array>

namespace mlyn {

RootTurns rootTurns(const MoveGenerator& generator, const Game& game, int withoutMill)
{
    RootTurns r;
    if (!game.hasBoard() || game.winner() != Empty)
        return r;
    r.start = generator.positionOf(game);
    if (!r.start.valid)
        return r;
    Position& p = r.start.position;
    // positionOf leaves this count at 0. The clamp keeps it a valid index for tableKey, and it
    // must be set before the children are made, as play derives theirs from it.
    p.withoutMill = static_cast<std::int8_t>(std::clamp(withoutMill, 0, TurnsWithoutMill));
    std::array<Turn, MaxTurns> buffer;
    const int n = r.start.pending ? generator.generatePendingTakes(p, buffer.data())
                                  : generator.generate(p, buffer.data());
    for (int i = 0; i < n; ++i) {
        RootTurn t;
        t.turn = buffer[i];
        t.child =
            r.start.pending ? generator.playPendingTake(p, t.turn) : generator.play(p, t.turn);
        r.turns.push_back(t);
    }
    return r;
}

std::vector<int> clicksOf(Turn t, bool placing)
{
    std::vector<int> clicks;
    // A move from 4 to 5 that takes 9 gives 4, 5, 9; a placement on 5 gives just 5, and an owed
    // removal only the take.
    if (turnFrom(t) != 0 && !placing)
        clicks.push_back(turnFrom(t));
    if (turnTo(t) != 0)
        clicks.push_back(turnTo(t));
    if (turnTake(t) != 0)
        clicks.push_back(turnTake(t));
    return clicks;
}

std::vector<std::vector<int>> legalTurns(const Game& game)
{
    std::vector<std::vector<int>> result;
    if (!game.hasBoard())
        return result;
    const MoveGenerator generator(game.A);
    const RootTurns root = rootTurns(generator, game);
    for (const RootTurn& t : root.turns)
        result.push_back(clicksOf(t.turn, root.start.position.placing()));
    return result;
}

namespace {

// The sequences of `depth` turns from p, with `moves` room for a list of turns a ply.
std::uint64_t countSequences(const MoveGenerator& generator, const Position& p, int depth,
                             Turn* moves)
{
    // A game won before the full depth adds nothing, so only sequences of exactly the asked length
    // count.
    if (generator.winner(p) != Empty)
        return 0;
    const int n = generator.generate(p, moves);
    // The last ply is counted from the list without playing it. The depth must be at least 1 on
    // entry, as 0 would recurse past this stop.
    if (depth == 1)
        return static_cast<std::uint64_t>(n);
    std::uint64_t sum = 0;
    // Deeper plies write their lists MaxTurns further on, so the list being walked here stays
    // intact.
    for (int i = 0; i < n; ++i)
        sum += countSequences(generator, generator.play(p, moves[i]), depth - 1, moves + MaxTurns);
    return sum;
}

} // namespace

std::uint64_t perft(const Game& game, int depth)
{
    if (!game.hasBoard())
        return 0;
    const MoveGenerator generator(game.A);
    const RootTurns root = rootTurns(generator, game);
    if (depth <= 0)
        return 1;
    if (depth == 1)
        return root.turns.size();
    // One block serves the whole recursion, with MaxTurns entries for each ply; siblings reuse the
    // same stretch one after another.
    std::vector<Turn> buffer(static_cast<std::size_t>(MaxTurns) * depth);
    std::uint64_t sum = 0;
    for (const RootTurn& t : root.turns)
        sum += countSequences(generator, t.child, depth - 1, buffer.data());
    return sum;
}

} // namespace mlyn
