#include "computergame.h"

#include "computermenu.h"
#include "computertags.h"
#include "gamestatistics.h"
#include "guard.h"
#include "levelsetting.h"
#include "modalboxes.h"
#include "namedialog.h"
#include "nullview.h"
#include "playername.h"
#include "statisticsdialog.h"
#include "texts.h"

#include <QAction>
#include <QClipboard>
#include <QDate>
#include <QGuiApplication>
#include <cstdio>

namespace mlyn {

namespace {

bool fromPosition(const Match& match)
{
    const std::vector<Match::Position>& starts = match.state().starts;
    return !starts.empty() && !emptyStart(starts.front());
}

} // namespace

template <class Handler> auto ComputerGame::guarded(Handler handler)
{
    return guard([this](const QString& what) { emit error(what); }, std::move(handler));
}

ComputerGame::ComputerGame(Game& game, const QString& language, ComputerMenu& menu,
                           ModalBoxes& boxes, QWidget& window, ComputerSettings settings)
    : m_game(game), LANG(language), m_menu(menu), m_boxes(boxes), m_window(window), m_match(game),
      m_names(game.A), m_kept(m_writer), m_files(boxes, window, language),
      m_chosenColour(settings.colour), m_opponent(m_match, settings),
      m_review(window, language, settings.reviewTime)
{
    m_menu.show(level(), computerColour());

    connect(&m_opponent, &ComputerOpponent::clickPoint, this,
            guarded([this](int point) { computerClicked(point); }));
    connect(&m_opponent, &ComputerOpponent::hintFound, this,
            guarded([this](const std::vector<int>& points) {
                if (!points.empty())
                    setMarks(m_marks.computerTurn, turnOfClicks(m_game, points, person()));
            }));
    connect(&m_review, &GameReview::finished, this,
            guarded([this](const std::vector<TurnNote>& notes, std::size_t reviewed) {
                takeNotes(notes, reviewed);
            }));
    connect(&m_review, &GameReview::failed, this, guarded([this](const QString& what) {
        updateMenu();
        emit message(computerText(ComputerText::ReviewFailed, LANG)
                         .arg(what.isEmpty() ? QStringLiteral("?") : what));
    }));
    connect(&m_opponent, &ComputerOpponent::failed, this, guarded([this](const QString& what) {
        updateMenu();
        emit message(computerText(ComputerText::SearchFailed, LANG)
                         .arg(what.isEmpty() ? QStringLiteral("?") : what));
    }));
    connect(&m_writer, &FileWriter::failed, this,
            guarded([this](auto kind, const QString& why) { writeFailed(kind, why); }));
}

ComputerGame::~ComputerGame() = default;

int ComputerGame::person() const { return computerColour() == Red ? Blue : Red; }

void ComputerGame::start()
{
    m_review.drop();
    m_kept.forget();
    m_match.start();
    m_counted = false;
    m_names = PointNames(m_game.A);
    // The day the game began, however long it is kept.
    m_match.tags()["Date"] =
        QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")).toStdString();
    m_opponent.setColour(m_chosenColour);
    m_menu.show(level(), m_chosenColour);
    setMarks(std::nullopt, std::nullopt);
    updateMenu();
    emit turnsChanged();
    // Only a position set up by hand can be over before its first turn.
    if (m_match.over())
        announceEnd();
    m_opponent.restart();
}

void ComputerGame::personClicked(int x, int y)
{
    // On the computer's turn the board is its alone.
    if (m_opponent.hasTurn())
        return;
    if (m_match.over()) {
        emit said(computerText(ComputerText::GameOver, LANG));
        return;
    }
    // The marks tell what happened since the person last looked at the board.
    setMarks(std::nullopt, std::nullopt);
    const std::size_t before = m_match.turns().size();
    m_match.click(x, y);
    afterClick(before, false);
    m_opponent.personClicked();
}

void ComputerGame::playTurn(const TurnChange& turn)
{
    if (m_opponent.hasTurn() || !m_game.hasBoard())
        return;
    if (m_match.over()) {
        emit said(computerText(ComputerText::GameOver, LANG));
        return;
    }
    // Tried first from the start of the turn, so that a refused turn leaves a stone the person
    // selected as it was.
    NullView nowhere;
    Game copy(m_game, nowhere);
    Match trial(copy);
    trial.install(m_match.state());
    if (trial.play(turn) != Match::Played::Made)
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
    if (m_match.turns().size() != turnsBefore)
        m_review.drop();
    updateMenu();
    if (m_match.turns().size() == turnsBefore)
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
    const QString status =
        m_match.outcome().drawn() ? drawText() : messageText(m_match.status(), LANG);
    emit ended(status, status + QLatin1Char('\n') + endReasonText(m_match.outcome(), LANG));
}

void ComputerGame::countEnd()
{
    if (m_counted || !m_match.over())
        return;
    m_counted = true;
    const Outcome& outcome = m_match.outcome();
    const GameResult result = outcome.drawn()              ? GameResult::Drawn
                              : outcome.winner == person() ? GameResult::Won
                                                           : GameResult::Lost;
    StatisticsFile::count(m_writer, level(), computerColour(), result);
}

void ComputerGame::updateMenu()
{
    m_menu.takeBack->setEnabled(m_match.canTakeBack(person()));
    m_menu.redo->setEnabled(m_match.canRedo());
    m_menu.review->setEnabled(!m_match.turns().empty() && !m_review.running());
}

void ComputerGame::takeBack()
{
    if (m_match.takeBack(person()))
        afterRestore();
}

void ComputerGame::redo()
{
    if (!m_match.redo(person()))
        return;
    // Redo ends a game only where it ended before, which counted it; but a game kept by an
    // earlier version may have been taken back from its end uncounted.
    countEnd();
    afterRestore();
}

void ComputerGame::afterRestore()
{
    m_review.drop();
    std::optional<TurnChange> computerTurn = m_match.lastTurn();
    if (computerTurn && computerTurn->player != computerColour())
        computerTurn.reset();
    emit restored(m_match.status());
    if (m_match.outcome().drawn())
        emit said(drawText());
    setMarks(computerTurn, std::nullopt);
    updateMenu();
    m_opponent.restart();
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
    if (m_counted)
        kept.setTag(CountedTag, "yes");
    const std::string text = writeKeptRecord(std::move(kept), m_match.undoneTurns(), m_names);
    if (const QString why = m_kept.keep(QByteArray::fromStdString(text)); !why.isEmpty())
        writeFailed(FileWriter::Kind::KeptGame, why);
}

void ComputerGame::writeFailed(FileWriter::Kind kind, const QString& why)
{
    if (kind == FileWriter::Kind::Statistics) {
        // The writer says it once until a count succeeds again.
        m_boxes.message(
            &m_window,
            computerText(ComputerText::CountFailed, LANG).arg(StatisticsFile::path(), why));
        return;
    }
    // Said once: a folder that cannot be written stays so, and the game goes on regardless.
    if (m_keepFailed)
        return;
    m_keepFailed = true;
    std::fprintf(stderr, "mlyn: the unfinished game cannot be kept in %s: %s\n",
                 qPrintable(KeptGame::folder()), qPrintable(why));
}

QString ComputerGame::drawText() const
{
    return m_match.outcome().drawn() ? computerText(ComputerText::Draw, LANG) : QString();
}

QString ComputerGame::result() const
{
    if (!m_match.over())
        return {};
    return QString::fromLatin1(m_match.outcome().result()) + QLatin1Char('\n') +
           endReasonText(m_match.outcome(), LANG);
}

QString ComputerGame::beginning() const
{
    return fromPosition(m_match) ? computerText(ComputerText::FromPosition, LANG) : QString();
}

GameRecord ComputerGame::record() const
{
    return computerRecord(m_match, computerColour(), level(), personName().toStdString());
}

QString ComputerGame::heading() const
{
    const GameRecord players = record();
    return QString::fromStdString(players.tag("Blue")) + QStringLiteral(" – ") +
           QString::fromStdString(players.tag("Red"));
}

std::variant<Match::State, QString> ComputerGame::readOnBoard(const QByteArray& bytes, bool redo,
                                                              const QString& language) const
{
    auto read =
        readRecord(std::string_view(bytes.constData(), std::size_t(bytes.size())), m_game.A);
    if (const RecordError* error = std::get_if<RecordError>(&read))
        return recordErrorText(*error, language);
    Match::State& state = std::get<Match::State>(read);
    if (!redo)
        state.tags.erase(std::string(RedoTag));
    else if (const std::optional<std::string> word = takeRedoTag(state, m_game.A))
        return QStringLiteral("\"%1\" in its Redo tag is not a turn that can be played again")
            .arg(QString::fromStdString(*word));
    return std::move(state);
}

void ComputerGame::takeUp(Match::State state, std::optional<int> colour, std::optional<Level> level)
{
    const int playing = colour.value_or(computerColourOf(state.tags).value_or(computerColour()));
    const Level chosen = level.value_or(levelOf(state.tags).value_or(this->level()));
    m_counted = state.tags.erase(std::string(CountedTag)) > 0;
    m_match.install(std::move(state));
    m_opponent.setColour(playing);
    m_opponent.setLevel(chosen);
    m_menu.show(chosen, playing);
    m_names = PointNames(m_game.A);
    afterRestore();
}

bool ComputerGame::open(const QByteArray& bytes, const QString& fileName, std::optional<int> colour,
                        std::optional<Level> level)
{
    if (!m_game.hasBoard())
        return false;
    auto read = readOnBoard(bytes, false, LANG);
    if (const QString* why = std::get_if<QString>(&read)) {
        m_boxes.message(&m_window,
                        computerText(ComputerText::OpenFailed, LANG).arg(fileName, *why));
        return false;
    }
    // The game on the board stays kept, for a later start.
    m_kept.release();
    takeUp(std::get<Match::State>(std::move(read)), colour, level);
    return true;
}

bool ComputerGame::resume()
{
    if (!m_game.hasBoard())
        return false;
    while (const std::optional<QByteArray> bytes = m_kept.takeUp()) {
        // Said on stderr, where English is read.
        auto read = readOnBoard(*bytes, true, QStringLiteral("en"));
        if (Match::State* state = std::get_if<Match::State>(&read)) {
            const std::optional<int> colour = computerColourOf(state->tags);
            const std::optional<Level> level = levelOf(state->tags);
            takeUp(std::move(*state), colour, level);
            return true;
        }
        m_kept.setAside(std::get<QString>(read));
    }
    return false;
}

void ComputerGame::save() { m_files.save(writeRecord(record(), m_names)); }

void ComputerGame::openChosen()
{
    if (const auto chosen = m_files.chooseToOpen())
        open(chosen->first, chosen->second, std::nullopt, std::nullopt);
}

void ComputerGame::copy()
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(writeRecord(record(), m_names)));
}

void ComputerGame::review()
{
    if (m_match.turns().empty() || m_review.running())
        return;
    m_review.start(m_match);
    updateMenu();
}

void ComputerGame::takeNotes(const std::vector<TurnNote>& notes, std::size_t reviewed)
{
    std::erase_if(m_match.notes(), [&](const TurnNote& note) { return note.index < reviewed; });
    m_match.notes().insert(m_match.notes().end(), notes.begin(), notes.end());
    updateMenu();
    emit turnsChanged();
    keep();
}

void ComputerGame::findHint() { m_opponent.findHint(); }

void ComputerGame::setLevel(Level level)
{
    m_opponent.setLevel(level);
    m_menu.show(level, computerColour());
    if (!storeLevel(level))
        m_boxes.message(&m_window,
                        computerText(ComputerText::LevelNotKept, LANG).arg(settingsPath()));
    // The computer's name in the heading and the record says its level.
    emit turnsChanged();
    keep();
}

void ComputerGame::setColour(int colour)
{
    m_chosenColour = colour;
    m_menu.show(level(), colour);
    if (colour == computerColour())
        return;
    m_opponent.setColour(colour);
    emit newGameWanted();
}

void ComputerGame::chooseName()
{
    const QString before = personName();
    const std::optional<QString> name = askName(m_boxes, m_window, storedName(), LANG);
    if (!name)
        return;
    if (!storeName(*name)) {
        m_boxes.message(&m_window,
                        computerText(ComputerText::NameNotKept, LANG).arg(settingsPath()));
        return;
    }
    // A game taken up keeps the name it was kept with in its tags; where that was the person's
    // old name, the new one takes its place.
    Tags& tags = m_match.tags();
    if (const auto tag = tags.find(person() == Blue ? "Blue" : "Red");
        tag != tags.end() && tag->second == before.toStdString())
        tags.erase(tag);
    emit turnsChanged();
    keep();
}

void ComputerGame::showStatistics()
{
    // With the game that just ended counted.
    m_writer.flush();
    mlyn::showStatistics(m_boxes, m_window, LANG);
}

void ComputerGame::setMarks(std::optional<TurnChange> computerTurn, std::optional<TurnChange> hint)
{
    m_marks = {computerTurn, hint};
    emit marksChanged();
}

} // namespace mlyn
