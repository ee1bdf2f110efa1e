#include "gamereview.h"

#include "guard.h"
#include "matchcopy.h"
#include "review.h"
#include "texts.h"

#include <QProgressDialog>
#include <QScreen>
#include <algorithm>
#include <atomic>
#include <optional>
#include <string>

namespace mlyn {

struct GameReview::Job {
    explicit Job(const Match& original) : copy(original) {}

    MatchCopy copy;
    std::atomic<bool> stop{false};
};

GameReview::GameReview(QWidget& window, const QString& language, std::chrono::milliseconds perTurn)
    : m_window(window), LANG(language), m_perTurn(perTurn), m_worker(std::make_unique<QObject>())
{
    m_thread.setObjectName(QStringLiteral("review worker"));
    m_worker->moveToThread(&m_thread);
    m_thread.start();
}

GameReview::~GameReview()
{
    drop();
    m_thread.quit();
    m_thread.wait();
    delete m_progress;
}

void GameReview::start(const Match& match)
{
    drop();
    auto job = std::make_shared<Job>(match);
    m_job = job;
    showProgress(0, match.turns().size());
    const std::chrono::milliseconds perTurn = m_perTurn;
    QMetaObject::invokeMethod(
        m_worker.get(),
        [this, job, perTurn] {
            Review result;
            ReviewLimits limits;
            limits.time = perTurn;
            limits.stop = &job->stop;
            limits.onProgress = [this, job](std::size_t done, std::size_t total) {
                QMetaObject::invokeMethod(
                    this,
                    [this, job, done, total] {
                        // Once stopped, the box stays hidden.
                        if (m_job == job && !job->stop)
                            showProgress(done, total);
                    },
                    Qt::QueuedConnection);
            };
            const std::optional<std::string> failure =
                failureOf([&] { result = review(job->copy.match, limits); });
            QMetaObject::invokeMethod(
                this,
                [this, job, notes = std::move(result.notes), reviewed = result.turns.size(),
                 failure] {
                    // A review dropped, or superseded, says nothing.
                    if (m_job != job)
                        return;
                    end();
                    if (failure)
                        emit failed(QString::fromStdString(*failure));
                    else
                        emit finished(notes, reviewed);
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void GameReview::stop()
{
    if (m_job)
        m_job->stop = true;
}

void GameReview::drop()
{
    stop();
    end();
}

void GameReview::end()
{
    m_job.reset();
    if (m_progress)
        m_progress->hide();
}

void GameReview::showProgress(std::size_t done, std::size_t total)
{
    if (!m_progress) {
        // Beside the window, never over its controls' places, and not modal: the board, the
        // menu and the move list stay as they are and in use.
        m_progress = new QProgressDialog(&m_window);
        m_progress->setWindowModality(Qt::NonModal);
        m_progress->setAutoClose(false);
        m_progress->setAutoReset(false);
        m_progress->setMinimumDuration(0);
        // The button and Escape alike.
        connect(m_progress, &QProgressDialog::canceled, this, [this] {
            stop();
            if (m_progress)
                m_progress->hide();
        });
    }
    const bool shown = m_progress->isVisible();
    m_progress->setWindowTitle(computerText(ComputerText::ReviewGame, LANG));
    m_progress->setCancelButtonText(computerText(ComputerText::ReviewStop, LANG));
    m_progress->setLabelText(computerText(ComputerText::ReviewProgress, LANG).arg(done).arg(total));
    // Before setValue, which shows the box at once.
    if (!shown)
        placeBesideWindow();
    m_progress->setMaximum(int(total));
    m_progress->setValue(int(done));
    m_progress->show();
}

// A dialog not moved is centred over its parent, on the board, wherever no window manager places
// it (under Xvfb, for one); so the box is moved itself, right of the window's frame, or left of it
// when the screen has no room on the right, or else on the side with more room, kept on the screen.
void GameReview::placeBesideWindow()
{
    const QWidget& window = *m_window.window();
    const QRect frame = window.frameGeometry();
    const QScreen* screen = window.screen();
    const QRect available = screen ? screen->availableGeometry() : frame;
    // The box's frame, not yet known before it shows, taken to be as wide as the window's.
    const QRect inner = window.geometry();
    const QSize box = m_progress->sizeHint() +
                      QSize(frame.width() - inner.width(), frame.height() - inner.height());
    constexpr int gap = 8;
    const int right = frame.right() + 1 + gap;
    const int left = frame.left() - gap - box.width();
    int x = right;
    if (right + box.width() > available.right() + 1) {
        if (left >= available.left())
            x = left;
        else if (available.right() - frame.right() >= frame.left() - available.left())
            x = available.right() + 1 - box.width();
        else
            x = available.left();
    }
    const int y = std::clamp(frame.top(), available.top(),
                             std::max(available.top(), available.bottom() + 1 - box.height()));
    m_progress->move(x, y);
}

} // namespace mlyn
