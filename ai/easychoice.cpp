#include "easychoice.h"

#include "hash.h"

#include <array>

namespace mlyn {

namespace {

// The easy level plays like a beginner, not like a weakened search: it looks at its own turn and
// at the reply it allows, but each turn takes in only some of the board's lines, a different few
// each time. On those it sees a mill its turn can close and a mill the reply could close; the rest
// it overlooks. Among turns that look alike it follows a seeded taste.
struct BeginnerSight {
    int own;    // in percent of the lines: its own mills
    int theirs; // the opponent's
};
// Placing, a beginner sees its own chances; once stones move, it loses the overview.
constexpr BeginnerSight PlacingSight{.own = 100, .theirs = 20};
constexpr BeginnerSight MovingSight{.own = 40, .theirs = 10};

// The score of a turn. The ranges keep the order: a mill it sees first, even one that leaves a
// mill to the reply (a reply it sees winning the game it avoids above all); then a turn whose
// reply closes no mill it sees; then its taste.
struct BeginnerWeights {
    int take;    // closing a mill on a line it sees
    int exposed; // the reply can close a mill on a line it sees
    int whim;    // the spread of its taste for where a stone goes
    int pick;    // the spread of its taste for the stone to take
};
constexpr BeginnerWeights Beginner{.take = 1000, .exposed = 150, .whim = 100, .pick = 10};
static_assert(Beginner.whim + Beginner.pick < Beginner.exposed &&
              Beginner.exposed + Beginner.whim + Beginner.pick < Beginner.take);

// What a seeded roll decides, so that no two rolls of a turn are alike.
enum class Chance : std::uint64_t { OwnLine, TheirLine, Move, Take };

// From 0 to `below - 1`, fixed by the turn's mood and the thing rolled for.
int roll(std::uint64_t mood, Chance about, std::uint32_t thing, int below)
{
    const std::uint64_t what = static_cast<std::uint64_t>(about) << 32 | thing;
    return static_cast<int>(mix(mood ^ mix(what)) % static_cast<std::uint64_t>(below));
}

// What the easy level takes in this turn: each line, named by its points, seen or not.
class Sight {
public:
    Sight(const Topology& topology, std::uint64_t mood, const BeginnerSight& share)
        : m_topology(topology), m_mood(mood), m_share(share)
    {
    }

    // Whether `own` has a mill through `point` on a line seen for the mills of `about`.
    bool seesMill(PointSet own, int point, Chance about) const
    {
        const int percent = about == Chance::OwnLine ? m_share.own : m_share.theirs;
        for (const PointSet line : {m_topology.row[point - 1], m_topology.column[point - 1]}) {
            if (bitCount(own & line) == 3 && roll(m_mood, about, line, 100) < percent)
                return true;
        }
        return false;
    }

private:
    const Topology& m_topology;
    std::uint64_t m_mood;
    BeginnerSight m_share;
};

// What the reply the easy level sees does to it: a lost game, a lost stone, or nothing.
int replyCost(const MoveGenerator& generator, const Position& child, const Sight& sight,
              std::uint64_t& nodes)
{
    std::array<Turn, MaxTurns> replies;
    const int n = generator.generate(child, replies.data());
    const int them = child.side;
    int cost = 0;
    for (int i = 0; i < n; ++i) {
        const Turn t = replies[i];
        const PointSet from = turnFrom(t) ? bitOf(turnFrom(t)) : 0;
        const PointSet after = (child.stones[them] & ~from) | bitOf(turnTo(t));
        if (!sight.seesMill(after, turnTo(t), Chance::TheirLine))
            continue;
        ++nodes;
        if (generator.winner(generator.play(child, t)) == them + 1)
            return Mate;
        cost = Beginner.exposed;
    }
    return cost;
}

} // namespace

EasyChoice easyChoice(const MoveGenerator& generator, const RootTurns& root, std::uint64_t seed,
                      const std::atomic<bool>* stop)
{
    const Position& p = root.start.position;
    const int me = p.side;
    const std::uint64_t mood = mix(seed ^ p.key);
    const Sight sight(generator.topology(), mood, p.placing() ? PlacingSight : MovingSight);
    EasyChoice best{.turn = root.turns.front().turn, .score = -Infinity};
    for (const RootTurn& t : root.turns) {
        if (stop && stop->load(std::memory_order_relaxed))
            break;
        ++best.nodes;
        const int to = turnTo(t.turn);
        int score = Mate;
        if (generator.winner(t.child) != me + 1) {
            // A take owed from clicks already made is no choice: every turn then takes.
            const bool millSeen =
                to == 0 || sight.seesMill(t.child.stones[me], to, Chance::OwnLine);
            score = (turnTake(t.turn) && millSeen ? Beginner.take : 0) +
                    roll(mood, Chance::Move, static_cast<std::uint32_t>(turnFrom(t.turn) << 5 | to),
                         Beginner.whim + 1) +
                    roll(mood, Chance::Take, static_cast<std::uint32_t>(turnTake(t.turn)),
                         Beginner.pick + 1);
            if (t.child.side != me)
                score -= replyCost(generator, t.child, sight, best.nodes);
        }
        if (score > best.score) {
            best.turn = t.turn;
            best.score = score;
        }
    }
    return best;
}

} // namespace mlyn
