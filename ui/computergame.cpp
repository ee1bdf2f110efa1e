/*
 * Runs a game against the computer around the window's board: it collects turns, sets marks,
 * announces draws, and stores and restores the game. The window brackets each click with
 * clicking() and clicked(); when a click completes a turn, clicked() marks it, looks for a draw
 * and keeps the game, and a person's click then hands control to the opponent. Taking back,
 * redoing and taking up a record all end in afterRestore(), which needs the game and its history
 * to be set already. Saved files, the clipboard and the kept game all start from record().
 */
#include "computergame.h"

#include "computermenu.h"
#include "endreason.h"
#include "guard.h"
#include "keptgame.h"
#include "levelsetting.h"
#include "modalboxes.h"
#include "nullview.h"
#include "recordfile.h"
#include "texts.h"

#include <QAction>
#include <QClipboard>
#include <QDate>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <cstdio>
#include <sstream>

namespace mlyn {

namespace {

// BothBlocked names no loser, so the argument is ignored there. None gives an empty string, which
// result() takes as having no reason to add.
QString reasonText(EndReason reason, int loser, const QString& LANG)
{
    switch (reason) {
    case EndReason::FewerThanThree:
        return computerText(ComputerText::FewerThanThree, LANG).arg(colourName(loser, LANG));
    case EndReason::NoMove:
        return computerText(ComputerText::NoMove, LANG).arg(colourName(loser, LANG));
    case EndReason::BothBlocked:
        return computerText(ComputerText::BothBlocked, LANG);
    case EndReason::None:
        break;
    }
    return {};
}

// What the status box would say of a game played out of sight.
class StatusView : public NullView {
public:
    // Both kinds of message land here, the later over the earlier, so after each replayed turn
    // this is the status to store with it.
    Message status = Message::BlueToPlace;
    void showMessage(Message message) override { status = message; }
    void showEndMessage(Message message) override { status = message; }
};

// The board as it loaded, before any stone.
Board emptied(Board board)
{
    // Points count from 1, so index 0 is left alone. The board came by value, and the caller's
    // keeps its stones.
    for (int p = 1; p <= PointCount; ++p)
        board[std::size_t(p)].HRAC = Empty;
    return board;
}

// These words go into the Computer tag and colourFromTag() reads them back, so the two functions
// must change together.
std::string_view colourTag(int colour) { return colour == Blue ? "blue" : "red"; }

// The match is exact: "Blue" with a capital gives nothing, and the caller falls back to another
// colour.
std::optional<int> colourFromTag(const std::string& tag)
{
    if (tag == "blue")
        return Blue;
    if (tag == "red")
        return Red;
    return std::nullopt;
}

// A kept game's turns taken back, which redo plays again: the words of its Redo tag.
constexpr std::string_view RedoTag = "Redo";

} // namespace

// Qt does not support exceptions that leave a slot, so handlers connected to signals here are
// wrapped first.
template <class Handler> auto ComputerGame::guarded(Handler handler)
{
    return guard([this](const QString& what) { emit error(what); }, std::move(handler));
}

ComputerGame::ComputerGame(Game& game, const QString& language, ComputerMenu& menu,
                           ModalBoxes& boxes, QWidget& window, ComputerSettings settings)
    : m_game(game), LANG(language), m_menu(menu), m_boxes(boxes), m_window(window), m_names(game.A),
      m_folder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)),
      m_opponent(game, m_history, std::move(settings))
{
    // Joins a menu signal to a member function, passing on whatever arguments the signal has. With
    // this as the context object, Qt drops the connection when the game is destroyed.
    const auto on = [this](auto signal, auto handler) {
        connect(&m_menu, signal, this,
                guarded([this, handler](auto... chosen) { (this->*handler)(chosen...); }));
    };
    on(&ComputerMenu::takeBackChosen, &ComputerGame::takeBack);
    on(&ComputerMenu::redoChosen, &ComputerGame::redo);
    on(&ComputerMenu::hintChosen, &ComputerGame::findHint);
    on(&ComputerMenu::saveChosen, &ComputerGame::save);
    on(&ComputerMenu::openChosen, &ComputerGame::openChosen);
    on(&ComputerMenu::copyChosen, &ComputerGame::copy);
    on(&ComputerMenu::levelChosen, &ComputerGame::setLevel);
    on(&ComputerMenu::colourChosen, &ComputerGame::setColour);
    m_menu.show(level(), computerColour());

    // The computer's click only goes out as a signal here. The window carries it out and reports
    // it back through clicking() and clicked(), as it does a person's.
    connect(&m_opponent, &ComputerOpponent::clickPoint, this, &ComputerGame::clickPoint);
    connect(&m_opponent, &ComputerOpponent::hintFound, this,
            guarded([this](const std::vector<int>& points) { showHint(points); }));
    // The menu is refreshed before the message goes out, and a failure without a text shows a
    // question mark as its reason.
    connect(&m_opponent, &ComputerOpponent::failed, this, guarded([this](const QString& what) {
        updateMenu();
        emit message(computerText(ComputerText::SearchFailed, LANG)
                         .arg(what.isEmpty() ? QStringLiteral("?") : what));
    }));
}

ComputerGame::~ComputerGame() = default;

// Derived from the computer's colour and not stored, so the two can't disagree.
int ComputerGame::person() const { return computerColour() == Red ? Blue : Red; }

// History, names, tags and marks are all renewed before the opponent hears of the game, because
// newGame() may start a search at once when the computer has the first turn.
void ComputerGame::start(Message status, bool keepOld)
{
    m_history.start(m_game, status);
    m_names = PointNames(m_game.A);
    // The day the game began, however long it is kept.
    m_tags = {{"Date", QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")).toStdString()}};
    setMarks(std::nullopt, std::nullopt);
    updateMenu();
    if (!keepOld)
        forgetKeptGame();
    emit turnsChanged();
    m_opponent.newGame();
}

void ComputerGame::clicking(bool byComputer)
{
    // The marks tell what happened since the person last looked at the board.
    if (!byComputer)
        setMarks(std::nullopt, std::nullopt);
}

// Expects the click to be on the board already. The history is updated first, since the marks, the
// draw and the kept text are all read from it. A click for which update() returns false leaves
// those alone.
void ComputerGame::clicked(bool byComputer, Message status)
{
    if (m_history.update(m_game, status)) {
        // Once the computer has given up or the game is over, the person may play its colour
        // too; such a turn is not the computer's to mark.
        if (byComputer)
            setMarks(m_history.lastTurn(), m_hint);
        // A win goes before a draw, and a game that is already over is not announced again.
        if (!m_opponent.isOver() && m_game.winner() == Empty)
            noteDraw();
        keep();
        emit turnsChanged();
    }
    // Also after a click that completed no turn: canTakeBack() looks at the game as well as at the
    // history.
    updateMenu();
    if (!byComputer)
        m_opponent.personClicked();
}

void ComputerGame::noteDraw()
{
    const Draw draw = m_history.draw();
    if (draw == Draw::None)
        return;
    // Before the box, which lets events through while it waits for the person.
    m_opponent.endGame();
    const QString text = computerText(ComputerText::Draw, LANG);
    // Draw::None has returned above, so whatever is not a repetition here is NoMill.
    const ComputerText why =
        draw == Draw::Repetition ? ComputerText::Repetition : ComputerText::NoMill;
    emit ended(text, text + QLatin1Char('\n') + computerText(why, LANG));
}

void ComputerGame::updateMenu()
{
    m_menu.takeBack->setEnabled(m_history.canTakeBack(m_game, person()));
    m_menu.redo->setEnabled(m_history.canRedo());
}

void ComputerGame::takeBack()
{
    // No status means that nothing was taken back, and then nothing is repainted, restarted or
    // kept.
    if (const std::optional<Message> status = m_history.takeBack(m_game, person()))
        afterRestore(*status);
}

void ComputerGame::redo()
{
    // In the middle of a turn too: the turns taken back follow its start, where redo goes on.
    if (const std::optional<Message> status = m_history.redo(m_game, person()))
        afterRestore(*status);
}

// The common end of every change that sets the board to another state. It works from m_game and
// m_history alone, so both must hold the new state before the call.
void ComputerGame::afterRestore(Message status)
{
    std::optional<TurnChange> computerTurn = m_history.lastTurn();
    // Only a turn of the computer's is marked. If the person made the last turn, the board shows
    // no marks.
    if (computerTurn && computerTurn->player != computerColour())
        computerTurn.reset();
    emit restored(status);
    setMarks(computerTurn, std::nullopt);
    updateMenu();
    // Before noteDraw(), so that a restored game which is already drawn has its endGame() after
    // the restart and not undone by it.
    m_opponent.restart();
    emit turnsChanged();
    if (m_game.winner() == Empty)
        noteDraw();
    keep();
}

bool ComputerGame::over() const
{
    // A draw leaves winner() Empty, so the history has to be asked too.
    return m_game.winner() != Empty || m_history.draw() != Draw::None;
}

void ComputerGame::keep()
{
    if (over()) {
        forgetKeptGame();
        return;
    }
    // Said once: a folder that cannot be written stays so, and the game goes on regardless.
    if (const QString why = keepGame(keptText()); !why.isEmpty() && !m_keepFailed) {
        // Only the report is held back from now on; later turns still try to write the file.
        m_keepFailed = true;
        std::fprintf(stderr, "mlyn: the unfinished game cannot be kept in %s: %s\n",
                     qPrintable(keptGamePath()), qPrintable(why));
    }
}

QString ComputerGame::result() const
{
    if (const int winner = m_game.winner(); winner != Empty) {
        const int loser = winner == Blue ? Red : Blue;
        // The namespace is needed: inside the class, the member endReason() hides the free
        // function of that name.
        const QString why = reasonText(mlyn::endReason(m_game, loser), loser, LANG);
        return QLatin1String(winner == Blue ? "1-0" : "0-1") +
               (why.isEmpty() ? QString() : QLatin1Char('\n') + why);
    }
    switch (m_history.draw()) {
    case Draw::Repetition:
        return QStringLiteral("1/2-1/2\n") + computerText(ComputerText::Repetition, LANG);
    case Draw::NoMill:
        return QStringLiteral("1/2-1/2\n") + computerText(ComputerText::NoMill, LANG);
    case Draw::None:
        break;
    }
    return {};
}

GameRecord ComputerGame::record() const
{
    GameRecord record;
    record.tags = m_tags;
    // The computer goes by "Mlyn" and its level, the person by the USER environment variable, or
    // "?" when that is not set.
    const auto player = [&](int colour) {
        return colour == computerColour()
                   ? "Mlyn " + std::string(levelName(level()))
                   : qEnvironmentVariable("USER", QStringLiteral("?")).toStdString();
    };
    for (const int colour : {Blue, Red}) {
        const std::string_view name = colour == Blue ? "Blue" : "Red";
        // Names that came with an opened record are kept. Level, Computer and Result below are set
        // regardless, because they must describe the game as it is now.
        if (record.tag(name).empty())
            record.setTag(name, player(colour));
    }
    record.setTag("Level", levelName(level()));
    record.setTag("Computer", colourTag(computerColour()));
    const int winner = m_game.winner();
    // The winner is asked before the draw, in the same order as in result(), so the record and the
    // move list agree. "*" stands for a game still going on.
    record.setTag("Result", winner == Blue                   ? "1-0"
                            : winner == Red                  ? "0-1"
                            : m_history.draw() != Draw::None ? "1/2-1/2"
                                                             : "*");
    record.turns = m_history.turns();
    return record;
}

QByteArray ComputerGame::keptText() const
{
    GameRecord kept = record();
    if (const std::vector<TurnChange> undone = m_history.undoneTurns(); !undone.empty()) {
        std::string words;
        for (const TurnChange& turn : undone) {
            // One space between the turns and none in front, as resume() splits the tag at white
            // space. A turn's notation must therefore contain no space.
            if (!words.empty())
                words += ' ';
            words += m_names.turn(turn);
        }
        kept.setTag(RedoTag, words);
    }
    return QByteArray::fromStdString(writeRecord(kept, m_names));
}

// Works on a game and a history of its own and replaces the real ones only at the end. An illegal
// turn halfway therefore leaves the board, the history and the redo list as they were.
std::optional<Message> ComputerGame::replay(const std::vector<TurnChange>& turns,
                                            const std::vector<TurnChange>& undone)
{
    StatusView view;
    Game game(m_game, view);
    game.start(emptied(m_game.A));
    TurnHistory history;
    history.start(game, view.status);
    // The undone turns are played after the others and then taken back, which puts them where redo
    // finds them. With 10 turns and 2 undone, 12 are played and 2 taken back: the board stands
    // after turn 10.
    for (const std::vector<TurnChange>* list : {&turns, &undone}) {
        for (TurnChange turn : *list) {
            // The side comes from the replayed game, whatever the list says.
            turn.player = game.toAct();
            if (!playTurn(game, turn))
                return std::nullopt;
            history.update(game, view.status);
        }
    }
    Message status = view.status;
    if (!undone.empty())
        status = history.takeBackTurns(game, undone.size()).value_or(status);
    m_game.restore(game.state());
    m_history = std::move(history);
    return status;
}

// The board is emptied first, so a record can be read while stones of another game stand on it.
// The view copies nothing, so bytes must live through the call.
std::variant<GameRecord, RecordError> ComputerGame::readOnBoard(const QByteArray& bytes) const
{
    return readRecord(std::string_view(bytes.constData(), std::size_t(bytes.size())),
                      emptied(m_game.A));
}

bool ComputerGame::takeUp(const GameRecord& record, const std::vector<TurnChange>& undone,
                          std::optional<int> colour, std::optional<Level> level)
{
    if (!m_game.hasBoard())
        return false;
    const int playing =
        colour.value_or(colourFromTag(record.tag("Computer")).value_or(computerColour()));
    // For example, with no level given and a Level tag that names none, the present level stays.
    const Level chosen = level.value_or(levelFromName(record.tag("Level")).value_or(this->level()));
    const std::optional<Message> status = replay(record.turns, undone);
    if (!status)
        return false;
    // Only after the replay succeeded, so a refused record changes neither opponent nor menu. It
    // goes to the opponent directly: this class's setColour() would ask for a new game, and its
    // setLevel() would store the record's level as the default.
    m_opponent.setColour(playing);
    m_opponent.setLevel(chosen);
    m_menu.show(chosen, playing);
    // Only the kept game remembers what redo would play again, and only as it is kept; the game
    // goes on with the record's other tags.
    m_tags = record.tags;
    std::erase_if(m_tags, [](const auto& tag) { return tag.first == RedoTag; });
    // Before afterRestore(), which keeps the game and writes it with these names and tags.
    m_names = PointNames(m_game.A);
    afterRestore(*status);
    return true;
}

bool ComputerGame::open(const QByteArray& bytes, const QString& fileName, std::optional<int> colour,
                        std::optional<Level> level)
{
    // Without a board nothing can be replayed; this refusal shows no box.
    if (!m_game.hasBoard())
        return false;
    const auto read = readOnBoard(bytes);
    if (const RecordError* error = std::get_if<RecordError>(&read)) {
        m_boxes.message(&m_window, computerText(ComputerText::OpenFailed, LANG)
                                       .arg(fileName, recordErrorText(*error, LANG)));
        return false;
    }
    return takeUp(std::get<GameRecord>(read), {}, colour, level);
}

bool ComputerGame::resume()
{
    const std::optional<QByteArray> bytes = readKeptGame();
    // Here the kept game is left where it is, unlike the failures below, which set it aside.
    if (!bytes || !m_game.hasBoard())
        return false;
    const auto read = readOnBoard(*bytes);
    if (const RecordError* error = std::get_if<RecordError>(&read)) {
        // This reason is in English whatever the window's language is.
        setKeptGameAside(recordErrorText(*error, QStringLiteral("en")));
        return false;
    }
    const GameRecord& record = std::get<GameRecord>(read);
    std::vector<TurnChange> undone;
    // An empty Redo tag yields no words, so undone stays empty and there is nothing to redo.
    std::istringstream words(record.tag(RedoTag));
    for (std::string word; words >> word;) {
        const std::optional<TurnChange> turn = m_names.readTurn(word);
        if (!turn) {
            setKeptGameAside(QStringLiteral("\"%1\" in its Redo tag is not a turn")
                                 .arg(QString::fromStdString(word)));
            return false;
        }
        undone.push_back(*turn);
    }
    std::optional<int> colour = colourFromTag(record.tag("Computer"));
    std::optional<Level> level = levelFromName(record.tag("Level"));
    // The record's own turns were already played through when it was read and the board was
    // checked above, so a failure here is put down to the undone turns.
    if (!takeUp(record, undone, colour, level)) {
        setKeptGameAside(QStringLiteral("a turn of its Redo tag is not legal"));
        return false;
    }
    return true;
}

void ComputerGame::save()
{
    const QString suggested =
        m_folder + QStringLiteral("/mlyn-%1.mlyn")
                       .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    QString path = m_boxes.saveFileName(&m_window, computerText(ComputerText::Save, LANG),
                                        suggested, filter());
    if (path.isEmpty())
        return;
    // A name typed without an extension gets the one the desktop knows, unless that would
    // write over a file the dialog did not ask about.
    if (QFileInfo(path).suffix().isEmpty() && !QFileInfo::exists(path + QStringLiteral(".mlyn")))
        path += QStringLiteral(".mlyn");
    m_folder = QFileInfo(path).absolutePath();
    // The record is built after the dialog has closed, so it holds what was played in the
    // meantime.
    if (const QString why =
            writeGameFile(path, QByteArray::fromStdString(writeRecord(record(), m_names)));
        !why.isEmpty())
        m_boxes.message(&m_window, computerText(ComputerText::SaveFailed, LANG).arg(path, why));
}

void ComputerGame::openChosen()
{
    const QString path =
        m_boxes.openFileName(&m_window, computerText(ComputerText::Open, LANG), m_folder, filter());
    if (path.isEmpty())
        return;
    m_folder = QFileInfo(path).absolutePath();
    auto read = readGameFile(path);
    if (const QString* why = std::get_if<QString>(&read)) {
        m_boxes.message(&m_window, computerText(ComputerText::OpenFailed, LANG).arg(path, *why));
        return;
    }
    open(std::get<QByteArray>(read), path, std::nullopt, std::nullopt);
}

void ComputerGame::copy()
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(writeRecord(record(), m_names)));
}

QString ComputerGame::filter() const
{
    return computerText(ComputerText::Files, LANG) + QStringLiteral(";;") +
           computerText(ComputerText::AllFiles, LANG);
}

void ComputerGame::findHint() { m_opponent.findHint(); }

void ComputerGame::setLevel(Level level)
{
    m_opponent.setLevel(level);
    m_menu.show(level, computerColour());
    storeLevel(level);
    // Without a complete turn there is nothing worth keeping, and writing would replace an older
    // kept game that start() was told to leave.
    if (m_history.turns().size() > 0)
        keep();
}

void ComputerGame::setColour(int colour)
{
    // The ticks are set even if the colour stays the same.
    m_menu.show(level(), colour);
    if (colour == computerColour())
        return;
    // Before the signal: the new game it leads to looks at this colour to decide whether the
    // computer begins.
    m_opponent.setColour(colour);
    emit newGameWanted();
}

void ComputerGame::showHint(const std::vector<int>& points)
{
    if (points.empty())
        return;
    // Played out on a copy, so that the game itself does not change.
    NullView nowhere;
    Game after(m_game, nowhere);
    for (int point : points) {
        // Points off the board are skipped and the rest still played.
        if (point >= 1 && point <= PointCount)
            after.clickPoint(point);
    }
    // The hint is the difference between the two boards, seen as the person's turn. The computer's
    // mark is passed along because setMarks() replaces both.
    setMarks(m_computerTurn, changeOf(m_game.A, after.A, person()));
}

void ComputerGame::setMarks(std::optional<TurnChange> computerTurn, std::optional<TurnChange> hint)
{
    m_computerTurn = computerTurn;
    m_hint = hint;
    emit marksChanged();
}

std::vector<Mark> ComputerGame::marks() const
{
    std::vector<Mark> marks;
    const auto add = [&](int point, MarkShape shape) {
        // A turn need not have all three parts; a number outside the board adds no mark.
        if (point >= 1 && point <= PointCount)
            marks.push_back({m_game.A[point], shape});
    };
    if (m_computerTurn) {
        add(m_computerTurn->to, MarkShape::Arrived);
        add(m_computerTurn->from, MarkShape::Left);
        add(m_computerTurn->taken, MarkShape::Taken);
    }
    if (m_hint) {
        add(m_hint->from, MarkShape::HintStone);
        add(m_hint->to, MarkShape::HintPoint);
        add(m_hint->taken, MarkShape::HintStone);
    }
    return marks;
}

QString ComputerGame::endReason(Message endMessage) const
{
    // Expects the message of a win: anything but RedWins counts Red as the loser.
    const int loser = endMessage == Message::RedWins ? Blue : Red;
    return reasonText(mlyn::endReason(m_game, loser), loser, LANG);
}

} // namespace mlyn
