#include "computergame.h"

#include "computertags.h"
#include "guard.h"
#include "matchcopy.h"
#include "matchtexts.h"
#include "playername.h"
#include "readonboard.h"
#include "texts.h"

#include <QDate>
#include <cstdio>

namespace mlyn {

template <class Handler> auto ComputerGame::guarded(Handler handler)
{
    return guard([this](const QString& what) { emit error(what); }, std::move(handler));
}

ComputerGame::ComputerGame(Game& game, const QString& language, ComputerSettings settings)
    : m_game(game), LANG(language), m_match(game),
      m_names(game.A), m_kept(m_writer),
      m_session{.computer = settings.colour, .level = settings.limits.level},
      m_opponent(m_match, std::move(settings))
{
    connect(&m_opponent, &ComputerOpponent::clickPoint, this,
            guarded([this](int point) { computerClicked(point); }));
    connect(&m_opponent, &ComputerOpponent::hintFound, this,
            guarded([this](const std::vector<int>& points) {
                if (!points.empty())
                    setMarks(m_marks.computerTurn,
                             turnOfClicks(m_game, points, m_session.person()));
            }));
    connect(&m_opponent, &ComputerOpponent::failed, this, guarded([this](const QString& what) {
        // The person plays on for both sides: no longer a game against this level.
        setSession({.computer = m_session.computer, .level = m_session.level, .counted = true});
        keep();
        emit message(computerText(ComputerText::SearchFailed, LANG)
                         .arg(what.isEmpty() ? QStringLiteral("?") : what));
    }));
    connect(&m_writer, &FileWriter::failed, this,
            guarded([this](auto kind, const QString& why) { writeFailed(kind, why); }));
}

void ComputerGame::setSession(Session session)
{
    m_session = session;
    m_opponent.setColour(session.computer);
    m_opponent.setLevel(session.level);
    emit commandsChanged();
}

void ComputerGame::start(Session session)
{
    emit historyChanged();
    m_kept.forget();
    m_match.start();
    setSession(session);
    m_names = PointNames(m_game.A);
    // The day the game began, however long it is kept.
    m_match.tags()["Date"] =
        QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")).toStdString();
    setMarks(std::nullopt, std::nullopt);
    emit turnsChanged();
    // Only a position set up by hand can be over before its first turn.
    if (m_match.over())
        announceEnd();
    m_opponent.restart();
    // After the restart, which brings back a computer that gave up.
    emit commandsChanged();
}

bool ComputerGame::personMayAct()
{
    // On the computer's turn the board is its alone.
    if (m_opponent.hasTurn())
        return false;
    if (m_match.over())
        emit said(computerText(ComputerText::GameOver, LANG));
    return !m_match.over();
}

void ComputerGame::personClicked(int x, int y)
{
    if (!personMayAct())
        return;
    // The marks tell what happened since the person last looked at the board.
    setMarks(std::nullopt, std::nullopt);
    const std::size_t before = m_match.turns().size();
    m_match.click(x, y);
    afterClick(before, false);
    m_opponent.personClicked();
}

void ComputerGame::playTurn(const TurnChange& turn)
{
    if (!m_game.hasBoard() || !personMayAct())
        return;
    // Tried first from the start of the turn, so that a refused turn leaves a stone the person
    // selected as it was.
    if (MatchCopy trial(m_match); trial.match.play(turn) != Match::Played::Made)
        return;
    setMarks(std::nullopt, std::nullopt);
    if (!m_game.atTurnStart())
        m_match.takeBack(turn.player);
    const std::size_t before = m_match.turns().size();
    m_match.play(turn);
    // Made on a copy, the turn is painted anew rather than click by click.
    emit restored(m_match.status());
    afterClick(before, false);
    m_opponent.personClicked();
}

void ComputerGame::computerClicked(int point)
{
    const std::size_t before = m_match.turns().size();
    if (m_match.clickPoint(point))
        afterClick(before, true);
}

void ComputerGame::afterClick(std::size_t turnsBefore, bool byComputer)
{
    const bool turned = m_match.turns().size() != turnsBefore;
    if (turned)
        emit historyChanged();
    emit commandsChanged();
    if (!turned)
        return;
    if (byComputer)
        setMarks(m_match.lastTurn(), m_marks.hint);
    keep();
    emit turnsChanged();
    if (m_match.over()) {
        countEnd();
        announceEnd();
    }
}

void ComputerGame::announceEnd()
{
    const QString status = endStatusText(m_match, LANG);
    emit ended(status, status + QLatin1Char('\n') + endReasonText(m_match.outcome(), LANG));
}

void ComputerGame::countEnd()
{
    if (m_session.counted || !m_match.over())
        return;
    setSession({.computer = m_session.computer, .level = m_session.level, .counted = true});
    const Outcome& outcome = m_match.outcome();
    emit endToCount(m_session.level, m_session.computer,
                    outcome.drawn()                        ? GameResult::Drawn
                    : outcome.winner == m_session.person() ? GameResult::Won
                                                           : GameResult::Lost);
}

void ComputerGame::takeBack()
{
    if (m_match.takeBack(m_session.person()))
        afterRestore();
}

void ComputerGame::redo()
{
    // Redo ends a game only where it ended before: counted then, or not to be counted.
    if (m_match.redo(m_session.person()))
        afterRestore();
}

void ComputerGame::afterRestore()
{
    emit historyChanged();
    std::optional<TurnChange> computerTurn = m_match.lastTurn();
    if (computerTurn && computerTurn->player != m_session.computer)
        computerTurn.reset();
    emit restored(m_match.status());
    if (m_match.outcome().drawn())
        emit said(drawText(m_match, LANG));
    setMarks(computerTurn, std::nullopt);
    m_opponent.restart();
    emit commandsChanged();
    emit turnsChanged();
    keep();
}

void ComputerGame::keep()
{
    if (m_match.over()) {
        m_kept.forget();
        return;
    }
    // A game without a turn, nor one to redo, is not worth a file yet, unless it was set up.
    if (m_match.turns().empty() && !m_match.canRedo() && !fromPosition(m_match))
        return;
    GameRecord kept = record();
    if (m_session.counted)
        kept.setTag(CountedTag, "yes");
    const std::string text = writeKeptRecord(std::move(kept), m_match.undoneTurns(), m_names);
    if (const QString why = m_kept.keep(QByteArray::fromStdString(text)); !why.isEmpty())
        writeFailed(FileWriter::Kind::KeptGame, why);
}

void ComputerGame::writeFailed(FileWriter::Kind kind, const QString& why)
{
    // A count's failure is the record of games' to say.
    if (kind != FileWriter::Kind::KeptGame)
        return;
    // Said once: a folder that cannot be written stays so, and the game goes on regardless.
    if (m_keepFailed)
        return;
    m_keepFailed = true;
    std::fprintf(stderr, "mlyn: the unfinished game cannot be kept in %s: %s\n",
                 qPrintable(KeptGame::folder()), qPrintable(why));
}

GameRecord ComputerGame::record() const
{
    return computerRecord(m_match, m_session.computer, m_session.level, personName().toStdString());
}

QString ComputerGame::takeUp(const QByteArray& bytes, bool kept, std::optional<int> colour,
                             std::optional<Level> level)
{
    // A kept game's fault is said on stderr, where English is read.
    auto read = readOnBoard(bytes, m_game.A, kept, kept ? QStringLiteral("en") : LANG);
    if (QString* why = std::get_if<QString>(&read))
        return std::move(*why);
    Match::State& state = std::get<Match::State>(read);
    const Session session = sessionOf(state.tags, state.outcome.over(), colour, level, m_session);
    seatPlayers(state.tags, session.computer);
    // The game an opened one replaces stays kept, for a later start.
    if (!kept)
        m_kept.release();
    m_match.install(std::move(state));
    setSession(session);
    m_names = PointNames(m_game.A);
    afterRestore();
    return {};
}

QString ComputerGame::open(const QByteArray& bytes, std::optional<int> colour,
                           std::optional<Level> level)
{
    return m_game.hasBoard() ? takeUp(bytes, false, colour, level) : QString();
}

bool ComputerGame::resume()
{
    if (!m_game.hasBoard())
        return false;
    while (const std::optional<QByteArray> bytes = m_kept.takeUp()) {
        const QString why = takeUp(*bytes, true, std::nullopt, std::nullopt);
        if (why.isEmpty())
            return true;
        m_kept.setAside(why);
    }
    return false;
}

void ComputerGame::takeNotes(const std::vector<TurnNote>& notes, std::size_t reviewed)
{
    std::erase_if(m_match.notes(), [&](const TurnNote& note) { return note.index < reviewed; });
    m_match.notes().insert(m_match.notes().end(), notes.begin(), notes.end());
    emit turnsChanged();
    keep();
}

void ComputerGame::setLevel(Level level)
{
    setSession({.computer = m_session.computer, .level = level, .counted = m_session.counted});
    // The computer's name in the heading and the record says its level.
    emit turnsChanged();
    keep();
}

void ComputerGame::renamePerson(const QString& before)
{
    // A game taken up keeps the name it was kept with in its tags; where that was the person's
    // old name, the new one takes its place.
    Tags& tags = m_match.tags();
    if (const auto tag = tags.find(m_session.person() == Blue ? "Blue" : "Red");
        tag != tags.end() && tag->second == before.toStdString())
        tags.erase(tag);
    emit turnsChanged();
    keep();
}

void ComputerGame::setMarks(std::optional<TurnChange> computerTurn, std::optional<TurnChange> hint)
{
    m_marks = {computerTurn, hint};
    emit marksChanged();
}

} // namespace mlyn
