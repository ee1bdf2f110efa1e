#pragma once

#include "analysis.h"
#include "analysisworker.h"
#include "match.h"
#include "notation.h"
#include "texts.h"

#include <QListWidget>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace mlyn {

// Below this many hundredths of a stone either way, a searched turn is even.
inline constexpr int EvenBelow = 50;

// A turn's value in words for the side that makes it, in the language LANG names: "wins in 17
// turns", "draw", "better for blue, depth 14", "even, depth 6".
QString analysisValueText(const AnalysedTurn& turn, const QString& LANG);

// The analysis pane of the game against the computer: every turn of the side to act, best first,
// each with its value, deepening on its worker while the pane is shown. A line is a turn and its
// value on one row, or on two where one is too narrow; instead of turns a line may say that the
// game is over, that the computer is thinking, or that the endgame tables are being built.
// Selecting a line and choosing it (Return, a double click) are told to the one who shows it.
// Lives on the window's thread.
class AnalysisPane : public QListWidget {
    Q_OBJECT
public:
    // LANG (the window's, which the lines follow) must outlive the pane.
    AnalysisPane(QWidget* parent, const QString& LANG);
    ~AnalysisPane() override;

    // What solves the endgame tables from now on; empty for the engine's solver. Stops the
    // analysis and forgets the tables solved so far.
    void useSolver(EndgameSolver solver);
    // The position to show, as it stands at the start of the match's turn in progress: analysed
    // from now on unless it is the one shown already; while the computer is to act the pane waits,
    // so as not to slow its search. The match is copied.
    void follow(const Match& match, const PointNames& names, bool computerToAct);
    // Stops the analysis and forgets the lines, as when the pane is hidden.
    void stop();
    void retranslate();

    // The turn of the line selected, none when no turn is.
    std::optional<TurnChange> selectedTurn() const;
    // The turns of the lines, best first, as the analysis values them now.
    const std::vector<AnalysedTurn>& turns() const { return m_turns; }
    // The lines' texts, as they read.
    QStringList lines() const;

signals:
    void turnSelected(std::optional<TurnChange> turn);
    void turnChosen(const TurnChange& turn);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // What the pane shows of a position; the same again needs no new analysis.
    struct Shown {
        std::vector<Match::Position> starts;
        Outcome outcome;
        bool waiting = false;
        friend bool operator==(const Shown&, const Shown&) = default;
    };

    void received(std::uint64_t generation, const std::vector<AnalysedTurn>& turns);
    // A line in place of the turns; detail fills the %1 of a note that has one.
    void showNote(ComputerText note, const QString& detail = {});
    // Lays out the lines anew, the turn selected staying selected.
    void showLines();
    void selectionChanged();

    const QString& LANG;
    EndgameSolver m_solver;
    std::unique_ptr<AnalysisWorker> m_worker; // made when first needed
    std::uint64_t m_generation = 0;
    std::optional<Shown> m_shown;
    std::optional<PointNames> m_names;
    std::vector<AnalysedTurn> m_turns;
    std::optional<ComputerText> m_note;
    QString m_noteDetail;
    std::optional<TurnChange> m_selected; // as last told
};

} // namespace mlyn
