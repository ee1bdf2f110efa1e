// Fits the evaluation's weights to the results of games, by Texel's method: plays games of the
// engine against itself at a fixed depth from random openings drawn from a seed, labels every
// position of each game with the game's result for its side to move, and looks for the weights
// whose values, through a logistic curve, predict those results best. Nothing depends on the
// clock, so the same options give the same games, positions and weights.
//
//   mlyn_tune [--games N] [--seed N] [--depth D] [--random-openings N] [--max-turns N]
//             [--from baseline|default]
//
// --from names the engine that plays the games and the weights the fit starts from: the frozen
// baseline (the default, so that a run stays the same when the levels change), or the levels'
// own settings of today, for a further round.
#include "board.h"
#include "engine.h"
#include "evaluation.h"
#include "game.h"
#include "hash.h"
#include "match.h"
#include "movegenerator.h"
#include "nullview.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace mlyn;

struct Options {
    int games = 1000;
    std::uint64_t seed = 1;
    int depth = 4;
    int randomOpenings = 6;
    int maxTurns = 300;
    std::string fromName = "baseline";
    EngineSettings from = BaselineSettings;
};

// The weights of one phase in the order of Weights' fields, and what each multiplies.
constexpr int TermCount = 7;
using Vector = std::array<int, TermCount>;

Vector asVector(const Weights& w)
{
    return {w.stone, w.mill, w.open, w.threat, w.mobility, w.blocked, w.tempo};
}

Weights asWeights(const Vector& v)
{
    return {.stone = v[0],
            .mill = v[1],
            .open = v[2],
            .threat = v[3],
            .mobility = v[4],
            .blocked = v[5],
            .tempo = v[6]};
}

struct Sample {
    Vector features; // the side to move's counts less the opponent's, so the value is a dot product
    bool placing;
    bool heldOut;  // of a game kept out of the fitting, to see whether the fit carries over
    double result; // for the side to move: 1 won, 0 lost, 1/2 drawn or unfinished
};

Vector featuresOf(const EvaluationTerms& e, int side)
{
    const int us = side, them = side ^ 1;
    return {e.stones[us] - e.stones[them],
            e.mills[us] - e.mills[them],
            e.open[us] - e.open[them],
            e.threats[us] - e.threats[them],
            e.mobility[us] - e.mobility[them],
            e.blocked[them] - e.blocked[us],
            e.tempo ? 1 : 0};
}

int dot(const Vector& w, const Vector& f)
{
    int s = 0;
    for (int i = 0; i < TermCount; ++i)
        s += w[std::size_t(i)] * f[std::size_t(i)];
    return s;
}

// One game of the engine against itself; adds its positions to `samples`.
void playGame(const Board& board, const MoveGenerator& generator, const Evaluation& check,
              const Options& o, int index, std::vector<Sample>& samples)
{
    NullView view;
    Game game(view);
    game.start(board);
    // The engines are told the game's past, so that they do not go round in circles.
    Match match(game);
    match.start();
    std::mt19937_64 random(mix(o.seed) ^ mix(std::uint64_t(index) + 1));
    std::array<Engine, 2> engines{Engine(o.from), Engine(o.from)};
    const SearchLimits limits = limitsAtDepth(Level::Normal, o.depth);
    const std::size_t first = samples.size();
    std::vector<int> sides;
    // A draw ends the game as it would in the window; its positions count as half won.
    for (int turn = 0; turn < o.maxTurns && !match.over(); ++turn) {
        const std::vector<std::vector<int>> turns = legalTurns(game);
        if (turns.empty())
            break;
        std::vector<int> clicks;
        if (turn < o.randomOpenings) {
            clicks = turns[random() % turns.size()];
        } else {
            const GamePosition g = generator.positionOf(game);
            const EvaluationTerms e = check.terms(g.position);
            Sample s{featuresOf(e, g.position.side), g.position.placing(), index % 5 == 4, 0.5};
            // The fit is only worth its result if its values are the evaluation's own.
            const EvaluationWeights& w = o.from.weights;
            if (dot(asVector(g.position.placing() ? w.placing : w.moving), s.features) !=
                check(g.position)) {
                std::fprintf(stderr, "mlyn_tune: the terms do not add up to the evaluation\n");
                std::exit(EXIT_FAILURE);
            }
            samples.push_back(s);
            sides.push_back(game.toAct());
            clicks = engines[std::size_t(game.toAct() == Blue ? 0 : 1)].chooseMove(
                game, limits, match.repeatable());
        }
        for (int p : clicks)
            match.clickPoint(p);
    }
    const int won = match.outcome().winner;
    for (std::size_t i = first; i < samples.size(); ++i)
        samples[i].result = won == Empty ? 0.5 : won == sides[i - first] ? 1.0 : 0.0;
}

struct Model {
    Vector placing, moving;
    double k; // the slope of the logistic curve, per hundredth of a stone
};

// The mean squared error of the predicted results, on the fitted or on the held-out samples.
double loss(const std::vector<Sample>& samples, const Model& m, bool heldOut)
{
    double sum = 0;
    long n = 0;
    for (const Sample& s : samples) {
        if (s.heldOut != heldOut)
            continue;
        const double value = dot(s.placing ? m.placing : m.moving, s.features);
        const double predicted = 1 / (1 + std::exp(-m.k * value));
        sum += (s.result - predicted) * (s.result - predicted);
        ++n;
    }
    return n ? sum / double(n) : 0;
}

// The slope that fits the weights best, by a search over a geometric grid then its neighbourhood.
double fitSlope(const std::vector<Sample>& samples, Model m)
{
    double best = 0.01, bestLoss = 1e9;
    for (double k = 0.0005; k < 0.1; k *= 1.1) {
        m.k = k;
        if (const double l = loss(samples, m, false); l < bestLoss) {
            bestLoss = l;
            best = k;
        }
    }
    return best;
}

// Texel's local search: each weight up and down by a step while that lowers the loss, with
// smaller steps once no step helps. The stone stays at 100, the unit of the values.
Model fitWeights(const std::vector<Sample>& samples, Model m)
{
    std::array<std::array<bool, TermCount>, 2> used{};
    for (const Sample& s : samples) {
        for (int i = 0; i < TermCount; ++i)
            used[s.placing ? 0 : 1][std::size_t(i)] |= s.features[std::size_t(i)] != 0;
    }
    double current = loss(samples, m, false);
    for (int step : {16, 8, 4, 2, 1}) {
        for (bool better = true; better;) {
            better = false;
            for (int phase = 0; phase < 2; ++phase) {
                Vector& w = phase == 0 ? m.placing : m.moving;
                for (std::size_t i = 1; i < TermCount; ++i) {
                    if (!used[std::size_t(phase)][i])
                        continue;
                    for (int delta : {step, -step}) {
                        w[i] += delta;
                        if (const double l = loss(samples, m, false); l < current) {
                            current = l;
                            better = true;
                            break;
                        }
                        w[i] -= delta;
                    }
                }
            }
        }
    }
    return m;
}

std::string weightsText(const Weights& w)
{
    char text[200];
    std::snprintf(text, sizeof text,
                  "{.stone = %d, .mill = %d, .open = %d, .threat = %d, .mobility = %d, "
                  ".blocked = %d, .tempo = %d}",
                  w.stone, w.mill, w.open, w.threat, w.mobility, w.blocked, w.tempo);
    return text;
}

[[noreturn]] void usage()
{
    std::fprintf(stderr, "usage: mlyn_tune [--games N] [--seed N] [--depth D] "
                         "[--random-openings N] [--max-turns N] [--from baseline|default]\n");
    std::exit(2);
}

} // namespace

int main(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        if (i + 1 >= argc)
            usage();
        const std::string name = argv[i];
        const char* value = argv[++i];
        if (name == "--games")
            o.games = std::atoi(value);
        else if (name == "--seed")
            o.seed = std::strtoull(value, nullptr, 10);
        else if (name == "--depth")
            o.depth = std::atoi(value);
        else if (name == "--random-openings")
            o.randomOpenings = std::atoi(value);
        else if (name == "--max-turns")
            o.maxTurns = std::atoi(value);
        else if (name == "--from") {
            if (std::strcmp(value, "baseline") == 0)
                o.from = BaselineSettings;
            else if (std::strcmp(value, "default") == 0)
                o.from = EngineSettings{};
            else
                usage();
            o.fromName = value;
        } else
            usage();
    }
    if (o.games < 1 || o.depth < 1 || o.depth > 20 || o.randomOpenings < 0 || o.maxTurns < 1)
        usage();

    const Board board = loadBoard(MLYN_BOARD_FILE);
    const MoveGenerator generator(board);
    const Evaluation check(generator.topology(), o.from.weights);
    std::vector<Sample> samples;
    for (int g = 0; g < o.games; ++g) {
        playGame(board, generator, check, o, g, samples);
        if ((g + 1) % 100 == 0)
            std::fprintf(stderr, "mlyn_tune: %d games, %zu positions\n", g + 1, samples.size());
    }
    std::size_t heldOut = 0;
    for (const Sample& s : samples)
        heldOut += s.heldOut;

    Model start{asVector(o.from.weights.placing), asVector(o.from.weights.moving), 0};
    start.k = fitSlope(samples, start);
    const Model fitted = fitWeights(samples, start);
    std::printf("Positions: %zu from %d games of the normal level with the %s settings against "
                "itself at depth %d, each from %d random turns; seed %llu; every fifth game (%zu "
                "positions) held out\n",
                samples.size(), o.games, o.fromName.c_str(), o.depth, o.randomOpenings,
                static_cast<unsigned long long>(o.seed), heldOut);
    std::printf("Logistic slope: %.5f a hundredth of a stone\n", start.k);
    std::printf("Mean squared error   fitted    held out\n");
    std::printf("starting weights     %.5f   %.5f\n", loss(samples, start, false),
                loss(samples, start, true));
    std::printf("fitted weights       %.5f   %.5f\n", loss(samples, fitted, false),
                loss(samples, fitted, true));
    std::printf("placing %s\nmoving  %s\n", weightsText(asWeights(fitted.placing)).c_str(),
                weightsText(asWeights(fitted.moving)).c_str());
    return 0;
}
