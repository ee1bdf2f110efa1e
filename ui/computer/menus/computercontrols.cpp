/*
 * Connects the game against the computer with the window around it. The menu, move list, analysis
 * pane, keys and help pages are made once, while each call of play builds a new Play and wires it
 * to them. Menu choices and clicks go down to the game, and its signals come back to redraw the
 * marks, turns, commands and status. Until play has run there is no game, so the entry points from
 * the window check for one first.
 */
#include "computercontrols.h"

#include "accessibility.h"
#include "analysispane.h"
#include "boardkeys.h"
#include "boardpicture.h"
#include "computergame.h"
#include "computermenu.h"
#include "gamechoices.h"
#include "guard.h"
#include "imagecontrol.h"
#include "levelsetting.h"
#include "matchtexts.h"
#include "modalboxes.h"
#include "movelist.h"
#include "namechoice.h"
#include "recordfiles.h"
#include "recordofgames.h"
#include "reviewnotes.h"
#include "texts.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>

namespace mlyn {

namespace {

// The width added to the window for the column that the move list and the analysis pane share.
constexpr int MoveListWidth = 200;
// The move list's height while the analysis pane takes the rest of the column: a dozen lines,
// the newest of which it keeps in sight, where the pane's turns are many more.
constexpr int MoveListHeightBesidePane = 220;

} // namespace

// The members are built in the order declared and destroyed in reverse. The game must stay ahead
// of the name, record, files and review, which are built from it.
struct ComputerControls::Play {
    Play(const Window& window, ComputerMenu& menu, const ComputerSettings& settings)
        : choices({.computer = settings.colour, .level = settings.limits.level}),
          game(window.game, window.LANG, settings),
          name(window.boxes, window.window, window.LANG, game),
          record(window.boxes, window.window, window.LANG, game.writer()),
          files(window.boxes, window.window, window.LANG, game),
          review({window.window, window.LANG, window.boxes, *menu.review, window.reportError}, game,
                 settings.reviewTime)
    {
    }

    GameChoices choices;
    ComputerGame game;
    NameChoice name;
    RecordOfGames record;
    RecordFiles files;
    // After game: dropped, its thread joined, first.
    ReviewNotes review;
};

// Gives every handler wrapped here the same way to report errors. It stands above its callers
// because its return type is deduced from the body.
template <class Handler> auto ComputerControls::guard(Handler handler)
{
    return mlyn::guard(m_window.reportError, std::move(handler));
}

// The order matters: the move list and pane pass their shortcuts to the menu, the pane and help
// pages are laid out in a client area the move list has already widened, and the tab order set
// with the keys needs both lists.
ComputerControls::ComputerControls(Window window) : m_window(std::move(window))
{
    Menu = new ComputerMenu(*m_window.window.menuBar(), m_window.status);
    Menu->retranslate(m_window.LANG);
    createMoveList();
    createAnalysisPane();
    createKeys();
    createHelpPages();
}

// The board is the parent of Keys and would otherwise delete it later. Deleting it here also takes
// it out of the board's children, so it is not deleted twice.
ComputerControls::~ComputerControls()
{
    // The board loses the focus as the window closes, when the game the keys report to is gone.
    delete Keys;
}

void ComputerControls::createMoveList()
{
    // The window grows to the right only, so that everything else stays where it was.
    QWidget* client = m_window.window.centralWidget();
    client->setFixedSize(client->width() + MoveListWidth, client->height());
    Moves = new MoveList(client);
    // The width read here already includes the added column: a client 800 wide is now 1000, and
    // the list starts at 800, the old right edge.
    Moves->setGeometry(client->width() - MoveListWidth, 0, MoveListWidth, client->height());
    Moves->setAccessibleName(computerText(ComputerText::Moves, m_window.LANG));
    Moves->show();
    Menu->passShortcutsFrom(*Moves);
}

void ComputerControls::createAnalysisPane()
{
    Analysis = new AnalysisPane(m_window.window.centralWidget(), m_window.LANG);
    Analysis->hide();
    Menu->passShortcutsFrom(*Analysis);
    // Only a choice in the menu is stored. When play shows or hides the pane, it calls
    // showAnalysis directly and the setting stays as it was.
    connect(Menu, &ComputerMenu::analysisChosen, this, guard([this](bool shown) {
                showAnalysis(shown);
                storeAnalysisShown(shown);
            }));
    connect(Analysis, &AnalysisPane::turnSelected, this,
            guard([this](std::optional<TurnChange> turn) {
                // The pane lives longer than any one game and may have no game to mark.
                if (!m_play)
                    return;
                // The pane takes back only its own mark, never a hint the person asked for.
                if (turn || (m_analysisMark && m_play->game.marks().hint == m_analysisMark))
                    m_play->game.markTurn(turn);
                // Remembered for the next selection. If the hint shown has since become another
                // turn, the comparison above fails and an emptied selection leaves that hint
                // alone.
                m_analysisMark = turn;
            }));
    connect(Analysis, &AnalysisPane::turnChosen, this, guard([this](const TurnChange& turn) {
                if (m_play)
                    m_play->game.playTurn(turn);
            }));
}

void ComputerControls::showAnalysis(bool shown)
{
    Menu->analysis->setChecked(shown);
    const QWidget* client = m_window.window.centralWidget();
    const int left = client->width() - MoveListWidth;
    // In a client 600 high the list takes 220 and the pane the 380 below it; with the pane hidden
    // the list takes all 600.
    const int listHeight = shown ? MoveListHeightBesidePane : client->height();
    Moves->setGeometry(left, 0, MoveListWidth, listHeight);
    Moves->ensureCursorVisible();
    if (!shown) {
        Analysis->hide();
        // A hidden pane must not go on searching.
        Analysis->stop();
        return;
    }
    Analysis->setGeometry(left, listHeight, MoveListWidth, client->height() - listHeight);
    Analysis->show();
    // This comes after show(), because followAnalysis does nothing while the pane is hidden.
    followAnalysis();
}

void ComputerControls::followAnalysis()
{
    // isHidden() tells whether the pane itself was hidden, so this also works before the window is
    // on the screen, when isVisible() would still be false.
    if (m_play && !Analysis->isHidden())
        Analysis->follow(m_play->game.match(), m_play->game.names(), m_play->game.computerToAct());
}

void ComputerControls::createKeys()
{
    ImageControl& board = m_window.board;
    Keys = new BoardKeys(board, m_window.game);
    // The signal also comes when the focus arrives or leaves. The marks are then redrawn either
    // way, but the point is announced only while the cursor shows.
    connect(Keys, &BoardKeys::moved, this, guard([this] {
                showMarks();
                if (Keys->shown())
                    announceCursor(&m_window.board, Keys->point());
            }));
    // Exactly a click at the point's centre, refusals and prompts included; none on a board that
    // a help page hides.
    connect(Keys, &BoardKeys::pressed, this, guard([this](int point) {
                if (!m_window.helpShown())
                    personClicked(m_window.game.A[point].X, m_window.game.A[point].Y);
            }));
    // The point and its name are asked for through functions, so a description follows the cursor
    // and the game in play at the time.
    describePoints(
        board, m_window.game, m_window.LANG, [this] { return Keys->point(); },
        [this](int point) { return pointName(point); });
    // Tab goes from the board to the status box, the move list and then the pane. Each call builds
    // on the one before, so they must stay in this order.
    QWidget::setTabOrder(&board, &m_window.status);
    QWidget::setTabOrder(&m_window.status, Moves);
    QWidget::setTabOrder(Moves, Analysis);
}

void ComputerControls::createHelpPages()
{
    const QList<QRgb> helpPalette{colours::White, colours::Black};
    QWidget* client = m_window.window.centralWidget();
    // The reference to the pointer is what fills the array; a copy would leave its entries null.
    for (ImageControl*& page : ComputerHelp) {
        page = new ImageControl(client, helpPalette);
        // A page covers the board's height but leaves the column of turns in sight.
        page->setGeometry(0, 0, client->width() - MoveListWidth, m_window.board.height());
        page->hide();
        // Beneath the status box and the settings panel, as the other pages are.
        page->stackUnder(&m_window.status);
        connect(page, &ImageControl::doubleClicked, this,
                guard([this] { m_window.hideOverlays(); }));
    }
    describeComputerHelp(ComputerHelp);
    connect(Menu, &ComputerMenu::helpChosen, this,
            guard([this] { m_window.showHelp(ComputerHelpPages, ComputerHelp); }));
    // Reported as a help file of the window's is at start-up; the game goes on regardless.
    guard([this] { m_window.loadHelp(ComputerHelpPages, ComputerHelp); })();
}

// Replaces the game in play. The new Play is complete before the old one is destroyed, and the old
// connections go with the old game. The wiring comes before the game starts, so that the signals
// sent while it starts already reach the window.
void ComputerControls::play(ComputerSettings settings, bool resume)
{
    // Read first and used last: the pane can only follow the game once it has been resumed or
    // started.
    const bool analysisShown = settings.analysisShown;
    Analysis->useSolver(std::move(settings.endgames));
    // The mark belonged to the game being replaced and must not be compared with the new one's
    // hint.
    m_analysisMark.reset();
    m_play = std::make_unique<Play>(m_window, *Menu, settings);
    wireMenu();
    wire();
    // A new game starts when none was to be resumed, and also when resuming finds none.
    if (!resume || !m_play->game.resume())
        m_play->game.start(m_play->choices.forNewGame());
    showAnalysis(analysisShown);
    // The keys work at once, without a click on the board first.
    m_window.board.setFocus();
}

void ComputerControls::wireMenu()
{
    Play* play = m_play.get();
    const auto on = [this, play](auto signal, auto handler) {
        // The menu outlives each game, so the game is the context of the connection: Qt drops it
        // when the game is destroyed, and a handler never runs with a dead `play`. With `this` as
        // the context, each new game would add a second set of handlers beside the old.
        connect(Menu, signal, &play->game, guard(std::move(handler)));
    };
    ComputerGame& game = play->game;
    on(&ComputerMenu::takeBackChosen, [&game] { game.takeBack(); });
    on(&ComputerMenu::redoChosen, [&game] { game.redo(); });
    on(&ComputerMenu::hintChosen, [&game] { game.findHint(); });
    // The level goes both to the game in play and to the choices from which the next one starts.
    on(&ComputerMenu::levelChosen, [this, play](Level level) {
        play->game.setLevel(level);
        play->choices.chooseLevel(level);
        // The default of the next game against the computer, in a later window too; where it
        // cannot be kept, it still holds in this one.
        if (!storeLevel(level))
            m_window.boxes.message(
                &m_window.window,
                computerText(ComputerText::LevelNotKept, m_window.LANG).arg(settingsPath()));
    });
    on(&ComputerMenu::colourChosen, [this, play](int colour) {
        // A new game that fails is reported as New game's is, and the game in play goes on.
        play->choices.chooseColour(colour, play->game.session(),
                                   guard([this] { m_window.newGame(); }));
        // The ticks are set again from the session, so they show the colour really in play even if
        // no new game came of the choice.
        showCommands();
    });
    on(&ComputerMenu::saveChosen, [play] { play->files.save(); });
    on(&ComputerMenu::openChosen, [play] { play->files.openChosen(); });
    on(&ComputerMenu::copyChosen, [play] { play->files.copy(); });
    on(&ComputerMenu::reviewChosen, [play] { play->review.start(); });
    on(&ComputerMenu::nameChosen, [play] { play->name.choose(); });
    on(&ComputerMenu::statisticsChosen, [play] { play->record.show(); });
    connect(&game, &ComputerGame::endToCount, this,
            guard([play](Level level, int colour, GameResult result) {
                play->record.count(level, colour, result);
            }));
}

void ComputerControls::wire()
{
    ComputerGame* game = &m_play->game;
    // The overlays go first, so the restored board is in view before its prompt appears.
    connect(game, &ComputerGame::restored, this, guard([this](Message status) {
                m_window.hideOverlays();
                m_window.picture.paintGame(m_window.game);
                m_window.showMessage(status);
            }));
    connect(game, &ComputerGame::commandsChanged, this, guard([this] { showCommands(); }));
    connect(game, &ComputerGame::marksChanged, this, guard([this] {
                showMarks();
                announceDescriptionChange(&m_window.board);
            }));
    // The names are handed to the keys again with the turns, which also drops a name half typed.
    // The pane follows last, from the position now reached.
    connect(game, &ComputerGame::turnsChanged, this, guard([this] {
                showTurns();
                Keys->setNames(m_play->game.names());
                followAnalysis();
            }));
    // The status box already has the result when the message box opens over the window.
    connect(game, &ComputerGame::ended, this,
            guard([this](const QString& status, const QString& box) {
                showStatus(status);
                m_window.boxes.message(&m_window.window, box);
            }));
    connect(game, &ComputerGame::said, this,
            guard([this](const QString& text) { showStatus(text); }));
    connect(game, &ComputerGame::message, this, guard([this](const QString& text) {
                // A computer that gave up leaves both sides to the person, and the pane with them.
                followAnalysis();
                m_window.boxes.message(&m_window.window, text);
            }));
    // Connected without the guard, since reportError is itself where the guard is told to report.
    connect(game, &ComputerGame::error, this, m_window.reportError);
}

void ComputerControls::open(const QByteArray& record, const QString& fileName, int colour,
                            std::optional<Level> level)
{
    // Empty stands for no colour chosen and is passed on as nullopt; Blue or Red is passed as it
    // is.
    if (m_play)
        m_play->files.open(record, fileName, colour == Empty ? std::nullopt : std::optional(colour),
                           level);
}

void ComputerControls::personClicked(int x, int y)
{
    if (m_play)
        m_play->game.personClicked(x, y);
}

void ComputerControls::newGameStarted()
{
    // Uses the choices as they stand, so a level or colour chosen during the last game takes
    // effect here.
    if (m_play)
        m_play->game.start(m_play->choices.forNewGame());
}

void ComputerControls::retranslate()
{
    Menu->retranslate(m_window.LANG);
    Moves->setAccessibleName(computerText(ComputerText::Moves, m_window.LANG));
    Analysis->retranslate();
    if (!m_play)
        return;
    // The opening line, the result and the words for a better turn are all in the window's
    // language, so the list is built again.
    showTurns();
    // The prompt speaks the new language at once.
    if (const QString draw = drawText(m_play->game.match(), m_window.LANG); !draw.isEmpty())
        m_window.status.setPlainText(draw);
}

void ComputerControls::stop()
{
    // A search must not keep the program alive once its window is gone.
    if (m_play) {
        // The search is stopped before the wait for the writes.
        m_play->game.stop();
        m_play->game.waitForWrites();
    }
    // The pane has a search of its own, to be ended whether or not there is a game.
    Analysis->stop();
}

void ComputerControls::waitForWrites()
{
    if (m_play)
        m_play->game.waitForWrites();
}

void ComputerControls::showStatus(const QString& text)
{
    m_window.status.setPlainText(text);
    announceStatus(&m_window.status);
}

void ComputerControls::showMarks()
{
    // The list is built whole each time, the game's marks first and the cursor last. Without a
    // game it holds at most the cursor.
    std::vector<Mark> marks =
        m_play ? m_play->game.marks().marks(m_window.game.A) : std::vector<Mark>{};
    if (Keys->shown())
        marks.push_back({m_window.game.A[Keys->point()], MarkShape::Cursor});
    m_window.picture.setMarks(marks);
}

// Needs a game in play. It is called only from handlers wired for one, and so has no check of its
// own.
void ComputerControls::showCommands()
{
    const ComputerGame& game = m_play->game;
    Menu->show(game.session().level, game.session().computer);
    Menu->takeBack->setEnabled(game.canTakeBack());
    Menu->redo->setEnabled(game.match().canRedo());
    Menu->hint->setEnabled(game.canHint());
}

// Also needs a game: it runs on the game's own signal, or from retranslate after its check.
void ComputerControls::showTurns()
{
    const ComputerGame& game = m_play->game;
    const Match& match = game.match();
    Moves->setHeading(headingText(game.record()));
    Moves->showTurns(game.names(), beginningText(match, m_window.LANG), match.turns(),
                     resultText(match, m_window.LANG), match.state().notes,
                     computerText(ComputerText::BetterTurn, m_window.LANG));
}

std::optional<TurnChange> ComputerControls::computerTurnShown() const
{
    return m_play ? m_play->game.marks().computerTurn : std::nullopt;
}

std::optional<TurnChange> ComputerControls::hintShown() const
{
    // While the hint is a turn selected in the pane, that turn is what is returned here.
    return m_play ? m_play->game.marks().hint : std::nullopt;
}

QString ComputerControls::pointName(int point) const
{
    // Before the first game there are no names to ask for, and point 7 is simply "7".
    return m_play ? QString::fromStdString(m_play->game.names().name(point))
                  : QString::number(point);
}

} // namespace mlyn
