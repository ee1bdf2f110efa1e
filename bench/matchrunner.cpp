/*
 * Plays the games of each pairing across several threads and sums up what came of them. pairingsOf
 * turns the options into pairings without games, playPairings fills these one after another
 * through play, and tally reduces a filled pairing to counts for its first side. Within a pairing
 * the threads share an atomic game counter and write to result slots of their own, so only the
 * merging of move times takes a lock.
 */
#include "matchrunner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <sys/resource.h>
#include <thread>

namespace bench {

using namespace mlyn;

namespace {

// User and system time of the whole process, its threads added together, so the difference of two
// readings can exceed the wall clock between them.
double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return double(t.tv_sec) + double(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Plays the pairing's games on the options' threads, each with players of its own, and adds the
// engines' move times to `times`.
void play(Pairing& pairing, const TournamentOptions& options, const Board& board, std::size_t index,
          std::array<MoveTimes, LevelCount>& times)
{
    // Sized before any thread starts: the workers then write to separate elements, and the vector
    // never reallocates under them.
    pairing.results.assign(std::size_t(options.games), {});
    std::atomic<int> next{0};
    std::mutex merge;
    auto worker = [&] {
        const std::unique_ptr<Player> first =
            makePlayer(pairing.first, options.timeScale, options.searchThreads);
        const std::unique_ptr<Player> second =
            makePlayer(pairing.second, options.timeScale, options.searchThreads);
        // The counter hands out each number once. Games 6 and 7 both get 6 / 2 = 7 / 2 = 3 for
        // their seed, whichever threads play them.
        for (int i; (i = next++) < options.games;) {
            // Both games of a pair share the seed, and with it the opening, with colours swapped.
            const GameSetup setup{.firstIsBlue = i % 2 == 0,
                                  .seed =
                                      mixSeeds(mixSeeds(options.seed, index), std::uint64_t(i / 2)),
                                  .randomOpenings = pairing.randomOpenings,
                                  .maxTurns = options.maxTurns};
            pairing.results[std::size_t(i)] = playGame(board, *first, *second, setup);
        }
        // Taken once a worker, after its last game, since `times` is shared by them.
        const std::lock_guard lock(merge);
        for (Player* p : {first.get(), second.get()}) {
            if (const auto* e = dynamic_cast<const EnginePlayer*>(p))
                times[std::size_t(e->level())].add(e->times);
        }
    };
    const auto begin = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    // Starts at 1 because the calling thread works too: 8 threads and 3 games start two more.
    for (int w = 1; w < std::min(options.threads, options.games); ++w)
        workers.emplace_back(worker);
    worker();
    // The workers use this function's locals by reference, so they must end before it returns.
    for (std::thread& t : workers)
        t.join();
    pairing.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

} // namespace

std::string Pairing::name() const { return first.name + " vs " + second.name; }

std::vector<Pairing> pairingsOf(const TournamentOptions& options)
{
    std::vector<Pairing> pairings;
    for (const PairingKinds& kinds : options.pairings) {
        Pairing& p = pairings.emplace_back();
        p.first = kinds.first;
        p.second = kinds.second;
        // Two searches with the same limits would play the same game over and over.
        p.randomOpenings = p.first.level && p.second.level ? options.randomOpenings : 0;
    }
    return pairings;
}

// With 4 wins and 2 draws in 10 games: (4 + 0.5 * 2) / 10 = 0.5. Needs at least one game to divide
// by.
double Tally::score() const { return (wins + 0.5 * (drawn + unfinished)) / games; }

Tally tally(const Pairing& pairing)
{
    Tally t;
    t.games = int(pairing.results.size());
    for (const GameResult& r : pairing.results) {
        t.wins += r.outcome == Outcome::FirstWins;
        t.losses += r.outcome == Outcome::SecondWins;
        t.drawn += r.outcome == Outcome::Drawn;
        t.unfinished += r.outcome == Outcome::Unfinished;
        t.stuck += r.stuck;
        if (r.outcome == Outcome::FirstWins || r.outcome == Outcome::SecondWins)
            t.finishedTurns += r.turns;
        if (!r.fault.empty())
            t.faults.push_back(r.fault);
    }
    return t;
}

RunFigures playPairings(std::vector<Pairing>& pairings, const TournamentOptions& options,
                        const Board& board)
{
    RunFigures figures;
    const double cpuBefore = processCpuSeconds();
    double wall = 0;
    for (std::size_t i = 0; i < pairings.size(); ++i) {
        play(pairings[i], options, board, i, figures.times);
        std::fprintf(stderr, "%s: %d games in %.1f s\n", pairings[i].name().c_str(), options.games,
                     pairings[i].seconds);
        std::fflush(stderr);
        wall += pairings[i].seconds;
    }
    // 12 s of CPU time in 4 s of wall clock make 3 cores busy. Without pairings the wall time
    // stays 0, and so does the figure.
    figures.coresBusy = wall > 0 ? (processCpuSeconds() - cpuBefore) / wall : 0;
    return figures;
}

} // namespace bench
