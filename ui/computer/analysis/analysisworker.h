#pragma once

#include "analysis.h"
#include "match.h"
#include "topology.h"

#include <QObject>
#include <QString>
#include <QThread>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace mlyn {

class EndgameTables;

// Solves, or reads from the cache folder, the classes of at most `mostStones` stones on the board
// into `tables`; false when `stop` was set first. Called on the analysis thread only.
using EndgameSolver =
    std::function<bool(EndgameTables& tables, int mostStones, const std::atomic<bool>* stop)>;

// The thread the analysis pane deepens on: it owns the thread and the solved endgames, which only
// that thread reads and solves, loaded when a position first comes near them and kept for the
// later ones. The pane starts an analysis of a position, which deepens without end until it is
// stopped or another one starts, and receives its turns after the tables and after every depth,
// tagged with the generation it was asked for. The thread runs at a low priority, so that the
// window and the computer's own search come first.
class AnalysisWorker : public QObject {
    Q_OBJECT
public:
    // Without a solver EndgameTables::solve solves.
    explicit AnalysisWorker(EndgameSolver solver = {});
    // Stops the analysis and waits for the thread, which ends within milliseconds.
    ~AnalysisWorker() override;
    AnalysisWorker(const AnalysisWorker&) = delete;
    AnalysisWorker& operator=(const AnalysisWorker&) = delete;

    // Analyses the position at the start of the match's turn in progress, on copies of its game
    // and state. An analysis still running is stopped first.
    void analyse(const Match& match, std::uint64_t generation);
    void stop();

signals:
    // The endgame tables the position needs are being read or solved, which may take seconds.
    void tablesLoading(std::uint64_t generation);
    // The turns as the analysis values them now, best first. Reports that come faster than the
    // window takes them are merged: only the newest is sent.
    void analysed(std::uint64_t generation, const std::vector<AnalysedTurn>& turns);
    // The analysis threw, out of memory included; what says why.
    void failed(std::uint64_t generation, const QString& what);

private:
    struct Job;

    void run(const std::shared_ptr<Job>& job);
    // Whether the tables hold every class the position needs, solving those missing; false when
    // the job was stopped first.
    bool prepareTables(Job& job, int stones);
    void report(const std::shared_ptr<Job>& job, const std::vector<AnalysedTurn>& turns);

    EndgameSolver m_solver;
    QThread m_thread;
    std::unique_ptr<QObject> m_worker; // lives on m_thread: the analyses run in its event loop
    std::shared_ptr<Job> m_job;        // the latest analysis, for stopping it
    // Used on m_thread only: the tables, the board they were solved for, and the most stones on
    // the board of the classes solved so far.
    std::unique_ptr<EndgameTables> m_tables;
    Topology m_tablesShape;
    int m_tablesStones = 0;
};

} // namespace mlyn
