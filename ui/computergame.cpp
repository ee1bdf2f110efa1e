#include "computergame.h"

#include "computermenu.h"
#include "endreason.h"
#include "guard.h"
#include "levelsetting.h"
#include "nullview.h"
#include "texts.h"

#include <QAction>

namespace mlyn {

namespace {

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

} // namespace

template <class Handler> auto ComputerGame::guarded(Handler handler)
{
    return guard([this](const QString& what) { emit error(what); }, std::move(handler));
}

ComputerGame::ComputerGame(Game& game, const QString& language, ComputerMenu& menu,
                           ComputerSettings settings)
    : m_game(game), LANG(language), m_menu(menu), m_opponent(game, m_history, std::move(settings))
{
    const auto on = [this](auto signal, auto handler) {
        connect(&m_menu, signal, this,
                guarded([this, handler](auto... chosen) { (this->*handler)(chosen...); }));
    };
    on(&ComputerMenu::takeBackChosen, &ComputerGame::takeBack);
    on(&ComputerMenu::hintChosen, &ComputerGame::findHint);
    on(&ComputerMenu::levelChosen, &ComputerGame::setLevel);
    on(&ComputerMenu::colourChosen, &ComputerGame::setColour);
    m_menu.show(level(), computerColour());

    connect(&m_opponent, &ComputerOpponent::clickPoint, this, &ComputerGame::clickPoint);
    connect(&m_opponent, &ComputerOpponent::hintFound, this,
            guarded([this](const std::vector<int>& points) { showHint(points); }));
    connect(&m_opponent, &ComputerOpponent::failed, this, guarded([this](const QString& what) {
        updateTakeBack();
        emit message(computerText(ComputerText::SearchFailed, LANG)
                         .arg(what.isEmpty() ? QStringLiteral("?") : what));
    }));
}

ComputerGame::~ComputerGame() = default;

int ComputerGame::person() const { return computerColour() == Red ? Blue : Red; }

void ComputerGame::start(Message status)
{
    m_history.start(m_game, status);
    setMarks(std::nullopt, std::nullopt);
    updateTakeBack();
    m_opponent.newGame();
}

void ComputerGame::clicking(bool byComputer)
{
    // The marks tell what happened since the person last looked at the board.
    if (!byComputer)
        setMarks(std::nullopt, std::nullopt);
}

void ComputerGame::clicked(bool byComputer, Message status)
{
    if (m_history.update(m_game, status)) {
        // Once the computer has given up or the game is over, the person may play its colour
        // too; such a turn is not the computer's to mark.
        if (byComputer)
            setMarks(m_history.lastTurn(), m_hint);
        if (!m_opponent.isOver() && m_game.winner() == Empty) {
            if (const Draw draw = m_history.draw(); draw != Draw::None) {
                // Before the box, which lets events through while it waits for the person.
                m_opponent.endGame();
                const QString text = computerText(ComputerText::Draw, LANG);
                const ComputerText why =
                    draw == Draw::Repetition ? ComputerText::Repetition : ComputerText::NoMill;
                emit ended(text, text + QLatin1Char('\n') + computerText(why, LANG));
            }
        }
    }
    updateTakeBack();
    if (!byComputer)
        m_opponent.personClicked();
}

void ComputerGame::updateTakeBack()
{
    m_menu.takeBack->setEnabled(m_history.canTakeBack(m_game, person()));
}

void ComputerGame::takeBack()
{
    const std::optional<Message> status = m_history.takeBack(m_game, person());
    if (!status)
        return;
    std::optional<TurnChange> computerTurn = m_history.lastTurn();
    if (computerTurn && computerTurn->player != computerColour())
        computerTurn.reset();
    emit restored(*status);
    setMarks(computerTurn, std::nullopt);
    updateTakeBack();
    m_opponent.restart();
}

void ComputerGame::findHint() { m_opponent.findHint(); }

void ComputerGame::setLevel(Level level)
{
    m_opponent.setLevel(level);
    m_menu.show(level, computerColour());
    storeLevel(level);
}

void ComputerGame::setColour(int colour)
{
    m_menu.show(level(), colour);
    if (colour == computerColour())
        return;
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
        if (point >= 1 && point <= PointCount)
            after.clickPoint(point);
    }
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
    const int loser = endMessage == Message::RedWins ? Blue : Red;
    return reasonText(mlyn::endReason(m_game, loser), loser, LANG);
}

} // namespace mlyn
