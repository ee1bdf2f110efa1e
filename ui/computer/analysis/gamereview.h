#pragma once

#include "match.h"

#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <QThread>
#include <chrono>
#include <cstddef>
#include <memory>
#include <vector>

class QWidget;

namespace mlyn {

// The review of the game against the computer (see review()), on a thread of its own so that the
// window stays responsive, its progress in a box beside the window that a person can stop it
// from. It owns the thread, which runs one review at a time on a copy of the match, and hands
// back the notes of the turns it finished. Lives on the window's thread.
class GameReview : public QObject {
    Q_OBJECT
public:
    // window (the parent of the progress box) and language (the window's LANG) must outlive this;
    // perTurn is the time of each position's analysis.
    GameReview(QWidget& window, const QString& language, std::chrono::milliseconds perTurn);
    // Drops the review and waits for the thread, which ends within milliseconds.
    ~GameReview() override;
    GameReview(const GameReview&) = delete;
    GameReview& operator=(const GameReview&) = delete;

    // Reviews the match as it stands now, from its first turn; a review running is dropped.
    void start(const Match& match);
    // Ends the review soon; the turns finished come with `finished` all the same.
    void stop();
    // Ends the review, and nothing comes of it: its turns are no longer the game's.
    void drop();
    bool running() const { return m_job != nullptr; }

signals:
    // The notes on the first `reviewed` turns of the match the review started from.
    void finished(const std::vector<TurnNote>& notes, std::size_t reviewed);
    // The review threw, out of memory included; what says why.
    void failed(const QString& what);

private:
    struct Job;
    void showProgress(std::size_t done, std::size_t total);
    void placeBesideWindow();
    void end();

    QWidget& m_window;
    const QString& LANG;
    std::chrono::milliseconds m_perTurn;
    QThread m_thread;
    std::unique_ptr<QObject> m_worker; // lives on m_thread: the reviews run in its event loop
    std::shared_ptr<Job> m_job;        // the review whose answer is awaited
    QPointer<QProgressDialog> m_progress;
};

} // namespace mlyn
