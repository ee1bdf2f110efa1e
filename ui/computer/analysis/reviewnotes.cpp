/*
 * Ties the game, its review and the menu action together through signals. Each handler that
 * changes what mayStart looks at ends by setting the action anew, so the action follows the game
 * and the review.
 */
#include "reviewnotes.h"

#include "computergame.h"
#include "guard.h"
#include "modalboxes.h"
#include "texts.h"

#include <QAction>

namespace mlyn {

ReviewNotes::ReviewNotes(Window window, ComputerGame& game, std::chrono::milliseconds perTurn)
    : m_window(std::move(window)), m_game(game), m_review(m_window.window, m_window.LANG, perTurn)
{
    // Wraps a handler so that what it throws goes to reportError instead of into Qt's event loop.
    const auto guarded = [this](auto handler) {
        return guard(m_window.reportError, std::move(handler));
    };
    // Its turns are no longer the game's.
    connect(&game, &ComputerGame::historyChanged, this, guarded([this] {
        // Dropped first, since updateAction asks whether a review still runs.
        m_review.drop();
        updateAction();
    }));
    connect(&game, &ComputerGame::turnsChanged, this, guarded([this] { updateAction(); }));
    connect(&game, &ComputerGame::commandsChanged, this, guarded([this] { updateAction(); }));
    connect(&m_review, &GameReview::finished, this,
            guarded([this](const std::vector<TurnNote>& notes, std::size_t reviewed) {
                m_game.takeNotes(notes, reviewed);
                updateAction();
            }));
    connect(&m_review, &GameReview::failed, this, guarded([this](const QString& what) {
        // The review has already ended when this signal comes, so the action can be enabled again
        // before the box opens.
        updateAction();
        m_window.boxes.message(&m_window.window,
                               computerText(ComputerText::ReviewFailed, m_window.LANG)
                                   .arg(what.isEmpty() ? QStringLiteral("?") : what));
    }));
}

void ReviewNotes::start()
{
    // Checked here too, whatever state the action is in.
    if (!mayStart())
        return;
    m_review.start(m_game.match());
    updateAction();
}

bool ReviewNotes::mayStart() const
{
    // A review started on the computer's turn would be dropped by its move.
    return !m_game.match().turns().empty() && !m_review.running() && !m_game.computerToAct();
}

void ReviewNotes::updateAction() { m_window.action.setEnabled(mayStart()); }

} // namespace mlyn
