#include "engine.h"

#include "endgame.h"
#include "position.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <system_error>
#include <thread>

namespace mlyn {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Infinity = 32000;
constexpr int Mate = 30000;
// Scores beyond this are wins or losses found by the search or read from the endgame tables.
constexpr int MateBound = Mate - 2000;
constexpr int MaxPly = 64;
constexpr int TableBits = 20;
constexpr int CheckEvery = 1023; // nodes between looks at the clock and the stop flag
constexpr int EndgameStones = 3; // the most stones a side of the endgames solved

// The evaluation's weights, in hundredths of a stone.
struct Weights {
    int stone;    // per stone in hand or on the board
    int mill;     // per closed mill
    int open;     // per line of two with its third point empty
    int threat;   // per mill that one move can close
    int mobility; // per possible step of a stone
    int blocked;  // per stone with no empty neighbour
    int tempo;    // the side to move can close a mill right now
};
constexpr Weights PlacingWeights{100, 10, 22, 0, 3, 4, 45};
constexpr Weights MovingWeights{100, 12, 6, 28, 7, 5, 60};

// What sets the levels apart besides their time.
struct Style {
    int depth;     // the deepest iteration
    int nextShare; // in percent of the time: past it, no new iteration starts
};
constexpr Style styleOf(Level level)
{
    return level == Level::Normal ? Style{6, 40} : Style{MaxPly - 2, 55};
}

enum Bound : std::uint8_t { Upper, Lower, Exact };

struct Entry {
    std::uint32_t check = 0;
    std::int16_t score = 0;
    Turn move = 0;
    std::uint8_t depth = 0;
    std::uint8_t bound = 0;
    std::uint8_t age = 0; // of the search that wrote it
};

int toTable(int score, int ply)
{
    return score > MateBound ? score + ply : score < -MateBound ? score - ply : score;
}
int fromTable(int score, int ply)
{
    return score > MateBound ? score - ply : score < -MateBound ? score + ply : score;
}

std::uint64_t mix(std::uint64_t x)
{
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    return x ^ (x >> 33);
}

bool sameShape(const Topology& a, const Topology& b)
{
    return a.neighbours == b.neighbours && a.row == b.row && a.column == b.column &&
           a.hitAtCentre == b.hitAtCentre;
}

std::vector<int> clicksOf(Turn t, bool placing)
{
    std::vector<int> clicks;
    if (turnFrom(t) != 0 && !placing)
        clicks.push_back(turnFrom(t));
    if (turnTo(t) != 0)
        clicks.push_back(turnTo(t));
    if (turnTake(t) != 0)
        clicks.push_back(turnTake(t));
    return clicks;
}

struct RootTurn {
    Turn turn = 0;
    Position child;
    int score = -Infinity;
};

// The turns open to the side to act in the game, with the positions they lead to.
struct RootTurns {
    GamePosition start;
    std::vector<RootTurn> turns;
};

RootTurns rootTurns(const Rules& rules, const Game& game)
{
    RootTurns r;
    if (!game.hasBoard() || winner(game) != Empty)
        return r;
    r.start = positionOf(rules, game);
    if (!r.start.valid)
        return r;
    std::array<Turn, MaxTurns> buffer;
    const Position& p = r.start.position;
    const int n = r.start.pending ? generatePendingTakes(rules, p, buffer.data())
                                  : rules.generate(p, buffer.data());
    for (int i = 0; i < n; ++i) {
        RootTurn t;
        t.turn = buffer[i];
        t.child = r.start.pending ? playPendingTake(rules, p, t.turn) : rules.play(p, t.turn);
        r.turns.push_back(t);
    }
    return r;
}

// The easy level plays like a beginner, not like a weakened search: it looks at its own turn and
// at the reply it allows, but each turn takes in only some of the board's lines, a different few
// each time. On those it sees a mill its turn can close and a mill the reply could close; the rest
// it overlooks. Among turns that look alike it follows a seeded taste. Everything rests on the
// seed and the position, nothing on the clock, so that a seed replays the same game on any
// machine.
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

using LineSet = std::uint64_t; // bit i stands for Rules::lines[i]
static_assert(sizeof(LineSet) * 8 >= 2 * PointCount);

// What a seeded roll of the easy level decides, so that no two rolls of a turn are alike.
enum class Chance : std::uint64_t { OwnLine, TheirLine, Move, Take };

// From 0 to `below - 1`, fixed by the turn's mood and the thing rolled for.
int roll(std::uint64_t mood, Chance about, int thing, int below)
{
    const std::uint64_t what =
        static_cast<std::uint64_t>(about) << 32 | static_cast<unsigned>(thing);
    return static_cast<int>(mix(mood ^ mix(what)) % static_cast<std::uint64_t>(below));
}

LineSet linesSeen(const Rules& r, std::uint64_t mood, Chance about, int percent)
{
    LineSet seen = 0;
    for (int i = 0; i < r.lineCount; ++i) {
        if (roll(mood, about, i, 100) < percent)
            seen |= LineSet{1} << i;
    }
    return seen;
}

// The lines on which `own` has a mill through `point`.
LineSet millsThrough(const Rules& r, PointSet own, int point)
{
    LineSet mills = 0;
    for (int i = 0; i < r.lineCount; ++i) {
        if ((r.lines[i] & bitOf(point)) && std::popcount(own & r.lines[i]) == 3)
            mills |= LineSet{1} << i;
    }
    return mills;
}

// What the reply the easy level sees does to it: a lost game, a lost stone, or nothing.
int replyCost(const Rules& r, const Position& child, LineSet seen, std::uint64_t& nodes)
{
    std::array<Turn, MaxTurns> replies;
    const int n = r.generate(child, replies.data());
    const int them = child.side;
    int cost = 0;
    for (int i = 0; i < n; ++i) {
        const Turn t = replies[i];
        const PointSet from = turnFrom(t) ? bitOf(turnFrom(t)) : 0;
        const PointSet after = (child.stones[them] & ~from) | bitOf(turnTo(t));
        if ((millsThrough(r, after, turnTo(t)) & seen) == 0)
            continue;
        ++nodes;
        if (r.winner(r.play(child, t)) == them + 1)
            return Mate;
        cost = Beginner.exposed;
    }
    return cost;
}

// The easy level's turn among the root's, with its score. A turn that wins at once it always
// sees. Stops early, with the best so far, when the stop flag is set.
RootTurn easyTurn(const Rules& r, const RootTurns& root, const SearchLimits& limits,
                  SearchInfo& info)
{
    const Position& p = root.start.position;
    const int me = p.side;
    const std::uint64_t mood = mix(limits.seed ^ p.key);
    const BeginnerSight& sight = p.placing() ? PlacingSight : MovingSight;
    const LineSet own = linesSeen(r, mood, Chance::OwnLine, sight.own);
    const LineSet theirs = linesSeen(r, mood, Chance::TheirLine, sight.theirs);
    RootTurn best = root.turns.front();
    for (const RootTurn& t : root.turns) {
        if (limits.stop && limits.stop->load(std::memory_order_relaxed))
            break;
        ++info.nodes;
        const int to = turnTo(t.turn);
        int score = Mate;
        if (r.winner(t.child) != me + 1) {
            // A take owed from clicks already made is no choice: every turn then takes.
            const bool millSeen = to == 0 || (millsThrough(r, t.child.stones[me], to) & own) != 0;
            score = (turnTake(t.turn) && millSeen ? Beginner.take : 0) +
                    roll(mood, Chance::Move, turnFrom(t.turn) << 5 | to, Beginner.whim + 1) +
                    roll(mood, Chance::Take, turnTake(t.turn), Beginner.pick + 1);
            if (t.child.side != me)
                score -= replyCost(r, t.child, theirs, info.nodes);
        }
        if (score > best.score)
            best = {t.turn, t.child, score};
    }
    info.depth = 2;
    info.score = best.score;
    return best;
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
    l.time = std::chrono::milliseconds(level == Level::Easy     ? 100
                                       : level == Level::Normal ? 300
                                                                : 1000);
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

std::vector<std::vector<int>> legalTurns(const Game& game)
{
    std::vector<std::vector<int>> result;
    if (!game.hasBoard())
        return result;
    const Rules rules(game.A);
    const RootTurns root = rootTurns(rules, game);
    for (const RootTurn& t : root.turns)
        result.push_back(clicksOf(t.turn, root.start.position.placing()));
    return result;
}

std::uint64_t perft(const Game& game, int depth)
{
    if (!game.hasBoard())
        return 0;
    const Rules rules(game.A);
    const RootTurns root = rootTurns(rules, game);
    if (depth <= 0)
        return 1;
    std::vector<Turn> buffer(static_cast<std::size_t>(MaxTurns) * depth);
    auto count = [&](auto&& self, const Position& p, int d, Turn* moves) -> std::uint64_t {
        if (rules.winner(p) != Empty)
            return 0;
        const int n = rules.generate(p, moves);
        if (d == 1)
            return static_cast<std::uint64_t>(n);
        std::uint64_t sum = 0;
        for (int i = 0; i < n; ++i)
            sum += self(self, rules.play(p, moves[i]), d - 1, moves + MaxTurns);
        return sum;
    };
    if (depth == 1)
        return root.turns.size();
    std::uint64_t sum = 0;
    for (const RootTurn& t : root.turns)
        sum += count(count, t.child, depth - 1, buffer.data());
    return sum;
}

struct Engine::Impl {
    SearchInfo info;
    std::vector<Entry> table = std::vector<Entry>(std::size_t{1} << TableBits);
    std::uint8_t age = 0;

    std::unique_ptr<Rules> rules;
    std::unique_ptr<EndgameTables> endgames;
    // Solving takes most of a second, more than a move may, so a thread of its own does it
    // while the moves before the endgame are searched.
    std::thread solver;
    std::atomic<bool> solverStop{false};
    bool useEndgames = false;

    std::array<std::array<Turn, MaxTurns>, MaxPly> moves{};
    std::array<std::array<int, MaxTurns>, MaxPly> order{};
    std::array<std::array<Turn, 2>, MaxPly> killers{};
    std::array<std::array<std::array<int, PointCount + 1>, PointCount + 1>, 2> history{};
    std::array<std::uint64_t, MaxPly + 1> keys{};
    // The positions of this game since its last take, as far as this engine saw them: the ones
    // it was asked about and the ones its answers made.
    std::array<std::uint64_t, 256> past{};
    int pastCount = 0;
    int pastStones = -1;
    void remember(std::uint64_t key)
    {
        if (pastCount < static_cast<int>(past.size()))
            past[pastCount++] = key;
    }

    std::uint64_t nodes = 0;
    Clock::time_point deadline;
    const std::atomic<bool>* stop = nullptr;
    bool stopped = false;

    ~Impl() { stopSolver(); }
    void stopSolver()
    {
        if (solver.joinable()) {
            solverStop = true;
            solver.join();
        }
        solverStop = false;
    }
    bool endgamesReady() const
    {
        return endgames && endgames->solved(EndgameStones, EndgameStones);
    }
    void prepare(const Board& board);
    std::vector<int> choose(const Game& game, const SearchLimits& limits);
    bool exactEndgame(RootTurns& root);
    int search(const Position& p, int depth, int alpha, int beta, int ply, int reversible);
    int evaluate(const Position& p) const;
    void checkTime();
    int endgameScore(const Position& p, int ply) const;
};

void Engine::Impl::prepare(const Board& board)
{
    auto fresh = std::make_unique<Rules>(board);
    if (rules && sameShape(rules->topology, fresh->topology))
        return;
    rules = std::move(fresh);
    std::fill(table.begin(), table.end(), Entry{});
    stopSolver();
    endgames.reset();
}

void Engine::Impl::checkTime()
{
    if ((stop && stop->load(std::memory_order_relaxed)) || Clock::now() >= deadline)
        stopped = true;
}

int Engine::Impl::evaluate(const Position& p) const
{
    const Rules& r = *rules;
    const bool placing = p.placing();
    const Weights& w = placing ? PlacingWeights : MovingWeights;
    const int us = p.side;
    const PointSet occupied = p.occupied();
    const PointSet empty = ~occupied & ((PointSet{1} << PointCount) - 1);
    const PointSet targets = empty & r.clickable;

    std::array<int, 2> mills{}, open{}, threats{}, mobility{}, blocked{};
    for (int i = 0; i < r.lineCount; ++i) {
        const PointSet line = r.lines[i];
        const PointSet free = line & targets;
        for (int c = 0; c < 2; ++c) {
            const PointSet own = p.stones[c] & line;
            const int n = std::popcount(own);
            if (n == 3) {
                ++mills[c];
            } else if (n == 2 && free && (p.stones[c ^ 1] & line) == 0) {
                ++open[c];
                if (!placing) {
                    for (PointSet f = free; f != 0; f &= f - 1) {
                        if (r.inbound[std::countr_zero(f)] & p.stones[c] & ~line) {
                            ++threats[c];
                            break;
                        }
                    }
                }
            }
        }
    }
    for (int c = 0; c < 2; ++c) {
        for (PointSet rest = p.stones[c]; rest != 0; rest &= rest - 1) {
            const PointSet around = r.topology.neighbours[std::countr_zero(rest)];
            mobility[c] += std::popcount(around & targets);
            blocked[c] += (around & empty) == 0;
        }
    }
    int score = 0;
    for (int c = 0; c < 2; ++c) {
        const int sign = c == us ? 1 : -1;
        score += sign * (w.stone * p.count[c] + w.mill * mills[c] + w.open * open[c] +
                         w.threat * threats[c] + w.mobility * mobility[c] - w.blocked * blocked[c]);
    }
    if (placing ? open[us] > 0 : threats[us] > 0)
        score += w.tempo;
    return score;
}

int Engine::Impl::endgameScore(const Position& p, int ply) const
{
    const int blue = std::popcount(p.stones[0]);
    const int red = std::popcount(p.stones[1]);
    if (p.count[0] != blue || p.count[1] != red || !endgames->solved(blue, red))
        return -Infinity;
    const EndgameValue v = endgames->probe(p.stones[0], p.stones[1], p.side == 0 ? Blue : Red);
    switch (v.kind) {
    case EndgameValue::Win:
        return Mate - ply - v.turns;
    case EndgameValue::Loss:
        return -(Mate - ply - v.turns);
    case EndgameValue::Draw:
        return 0;
    case EndgameValue::Unknown:
        break;
    }
    return -Infinity;
}

int Engine::Impl::search(const Position& p, int depth, int alpha, int beta, int ply, int reversible)
{
    if ((++nodes & CheckEvery) == 0)
        checkTime();
    if (stopped)
        return 0;
    const Rules& r = *rules;
    if (const int w = r.winner(p); w != Empty)
        return w == p.side + 1 ? Mate - ply : -(Mate - ply);
    keys[ply] = p.key;
    // Going round in circles while moving gains nothing; the game itself has no such rule.
    for (int i = ply - 2; i >= ply - reversible && i >= 0; i -= 2) {
        if (keys[i] == p.key)
            return 0;
    }
    if (reversible >= ply && ply > 0) {
        for (int i = 0; i < pastCount; ++i) {
            if (past[i] == p.key)
                return 0;
        }
    }
    if (useEndgames && !p.placing()) {
        if (const int exact = endgameScore(p, ply); exact != -Infinity)
            return exact;
    }
    if (depth <= 0 || ply >= MaxPly - 1)
        return evaluate(p);

    const bool pvNode = beta - alpha > 1;
    Entry& entry = table[p.key & ((std::size_t{1} << TableBits) - 1)];
    const auto check = static_cast<std::uint32_t>(p.key >> 32);
    Turn tableMove = 0;
    if (entry.check == check) {
        tableMove = entry.move;
        if (!pvNode && entry.depth >= depth) {
            const int s = fromTable(entry.score, ply);
            if (entry.bound == Exact || (entry.bound == Lower && s >= beta) ||
                (entry.bound == Upper && s <= alpha))
                return s;
        }
    }

    Turn* list = moves[ply].data();
    int* scores = order[ply].data();
    const int n = r.generate(p, list);
    if (n == 0)
        return 0; // nothing can be clicked: the game stands still
    const int me = p.side;
    const PointSet opponent = p.stones[me ^ 1];
    for (int i = 0; i < n; ++i) {
        const Turn t = list[i];
        const int to = turnTo(t);
        int s = history[me][turnFrom(t)][to];
        if (t == tableMove)
            s = 1 << 30;
        else if (turnTake(t))
            s = (1 << 26) + s;
        else if (r.topology.inMill(opponent | bitOf(to), to))
            s = (1 << 25) + s;
        else if (t == killers[ply][0])
            s = 1 << 24;
        else if (t == killers[ply][1])
            s = (1 << 23);
        scores[i] = s;
    }

    const int startAlpha = alpha;
    int best = -Infinity;
    Turn bestMove = 0;
    for (int i = 0; i < n; ++i) {
        int pick = i;
        for (int j = i + 1; j < n; ++j) {
            if (scores[j] > scores[pick])
                pick = j;
        }
        std::swap(list[i], list[pick]);
        std::swap(scores[i], scores[pick]);
        const Turn t = list[i];
        const Position child = r.play(p, t);
        const bool quiet = !turnTake(t) && scores[i] < (1 << 23);
        const int nextReversible = turnTake(t) || p.placing() ? 0 : reversible + 1;
        int score;
        if (i == 0) {
            score = -search(child, depth - 1, -beta, -alpha, ply + 1, nextReversible);
        } else {
            const int reduction = depth >= 3 && i >= 3 && quiet ? 1 + (i >= 10 && depth >= 5) : 0;
            score =
                -search(child, depth - 1 - reduction, -alpha - 1, -alpha, ply + 1, nextReversible);
            if (score > alpha && reduction)
                score = -search(child, depth - 1, -alpha - 1, -alpha, ply + 1, nextReversible);
            if (score > alpha && score < beta)
                score = -search(child, depth - 1, -beta, -alpha, ply + 1, nextReversible);
        }
        if (stopped)
            return 0;
        if (score > best) {
            best = score;
            bestMove = t;
            if (score > alpha) {
                alpha = score;
                if (alpha >= beta) {
                    if (!turnTake(t)) {
                        if (killers[ply][0] != t) {
                            killers[ply][1] = killers[ply][0];
                            killers[ply][0] = t;
                        }
                        int& h = history[me][turnFrom(t)][turnTo(t)];
                        h = std::min(h + depth * depth, 1 << 22);
                    }
                    break;
                }
            }
        }
    }
    // Results of this search that are deeper stay; anything from an older search gives way.
    const bool keep =
        entry.age == age && (entry.check == check ? entry.depth > depth : entry.depth > depth + 2);
    if (!keep) {
        entry.check = check;
        entry.score = static_cast<std::int16_t>(toTable(best, ply));
        entry.move = bestMove;
        entry.depth = static_cast<std::uint8_t>(depth);
        entry.bound = best <= startAlpha ? Upper : best >= beta ? Lower : Exact;
        entry.age = age;
    }
    return best;
}

// In a solved position the tables alone choose: the fastest win, else a draw, else the slowest
// loss. Returns false when some turn leads outside them.
bool Engine::Impl::exactEndgame(RootTurns& root)
{
    for (RootTurn& t : root.turns) {
        if (const int w = rules->winner(t.child); w != Empty) {
            t.score = w == t.child.side + 1 ? -(Mate - 1) : Mate - 1;
            continue;
        }
        const int s = endgameScore(t.child, 1);
        if (s == -Infinity)
            return false;
        t.score = -s;
    }
    return true;
}

std::vector<int> Engine::Impl::choose(const Game& game, const SearchLimits& limits)
{
    const auto start = Clock::now();
    info = SearchInfo{};
    if (!game.hasBoard() || winner(game) != Empty)
        return {};
    prepare(game.A);
    RootTurns root = rootTurns(*rules, game);
    if (root.turns.empty())
        return {};
    const Position& p = root.start.position;
    const bool placing = p.placing();
    auto answer = [&](Turn t) {
        info.elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
        return clicksOf(t, placing);
    };
    if (root.turns.size() == 1)
        return answer(root.turns[0].turn);
    if (limits.level == Level::Easy)
        return answer(easyTurn(*rules, root, limits, info).turn);

    nodes = 0;
    stop = limits.stop;
    stopped = false;
    // A little is kept back for unwinding and for a busy machine, so that the move shows
    // within the level's time.
    deadline = start + limits.time -
               std::min<std::chrono::milliseconds>(limits.time / 10, std::chrono::milliseconds(50));
    ++age;
    for (auto& side : history) {
        for (auto& from : side) {
            for (int& h : from)
                h /= 4;
        }
    }
    killers = {};
    checkTime();
    if (stopped)
        return answer(root.turns[0].turn);

    // The solved endgames, built the first time a game comes within four takes of them. Only
    // three against three: four against three takes seconds.
    const bool handsEmpty = !placing && p.count[0] == std::popcount(p.stones[0]) &&
                            p.count[1] == std::popcount(p.stones[1]);
    useEndgames = false;
    if (limits.level == Level::Hard && handsEmpty && p.count[0] + p.count[1] <= 10) {
        if (!endgames) {
            endgames = std::make_unique<EndgameTables>(rules->topology);
            try {
                solver = std::thread([tables = endgames.get(), stop = &solverStop] {
                    tables->solve(stop, EndgameStones);
                });
            } catch (const std::system_error&) {
                endgames->solve(limits.stop, EndgameStones);
            }
        }
        useEndgames = endgamesReady();
        if (useEndgames && exactEndgame(root)) {
            const auto best = std::max_element(
                root.turns.begin(), root.turns.end(),
                [](const RootTurn& a, const RootTurn& b) { return a.score < b.score; });
            info.score = best->score;
            return answer(best->turn);
        }
    }

    const Style style = styleOf(limits.level);
    const int maxDepth = limits.depth > 0 ? std::min(limits.depth, MaxPly - 2) : style.depth;
    keys[0] = p.key;
    const int stones = p.count[0] + p.count[1];
    if (placing || root.start.pending || stones != pastStones)
        pastCount = 0;
    pastStones = stones;
    Turn best = root.turns[0].turn;
    for (int depth = 1; depth <= maxDepth; ++depth) {
        int alpha = -Infinity;
        bool firstDone = false;
        Turn iterationBest = 0;
        int iterationScore = -Infinity;
        for (std::size_t i = 0; i < root.turns.size(); ++i) {
            RootTurn& t = root.turns[i];
            const int reversible = turnTake(t.turn) || placing ? 0 : 1;
            int score;
            if (i == 0) {
                score = -search(t.child, depth - 1, -Infinity, -alpha, 1, reversible);
            } else {
                score = -search(t.child, depth - 1, -alpha - 1, -alpha, 1, reversible);
                if (score > alpha && !stopped)
                    score = -search(t.child, depth - 1, -Infinity, -alpha, 1, reversible);
            }
            if (stopped)
                break;
            t.score = score;
            if (i == 0)
                firstDone = true;
            if (score > iterationScore) {
                iterationScore = score;
                iterationBest = t.turn;
            }
            alpha = std::max(alpha, score);
        }
        if (stopped) {
            // A turn that beat the previous best in the unfinished iteration is still better.
            if (firstDone && iterationBest != 0)
                best = iterationBest;
            break;
        }
        best = iterationBest;
        info.depth = depth;
        info.score = iterationScore;
        // Only the best score is exact after a null-window search; the best goes first.
        const auto first = std::find_if(root.turns.begin(), root.turns.end(),
                                        [&](const RootTurn& t) { return t.turn == best; });
        std::rotate(root.turns.begin(), first, first + 1);
        if (std::abs(iterationScore) > MateBound)
            break;
        // The next iteration would most likely not finish in what is left.
        if (limits.depth == 0 && Clock::now() - start > limits.time * style.nextShare / 100)
            break;
    }
    info.nodes = nodes;

    if (!placing && !root.start.pending) {
        remember(p.key);
        remember(rules->play(p, best).key);
    }
    return answer(best);
}

Engine::Engine() : m_impl(std::make_unique<Impl>()) {}
Engine::~Engine() = default;

const SearchInfo& Engine::lastSearch() const { return m_impl->info; }

const EndgameTables* Engine::endgameTables() const
{
    return m_impl->endgamesReady() ? m_impl->endgames.get() : nullptr;
}

std::vector<int> Engine::chooseMove(const Game& game, const SearchLimits& limits)
{
    return m_impl->choose(game, limits);
}

} // namespace mlyn
