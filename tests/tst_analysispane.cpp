/*
 * Compares what the analysis pane lists in a real match window with what mlyn::analyse gives for
 * the same record, so most expected values are worked out on the spot and not written down here.
 * analysed() loads a record into a game with no window, shown() reads the pane, and both end in
 * reported(), so a test compares two lists of text lines. The pane fills while events are handled,
 * hence the QTRY macros before a list is read. Tests that want the pane open from the beginning
 * set analysisShown before start(), then open a record with the computer on the side that is not
 * to act.
 */
#include "analysispane.h"
#include "analysisreport.h"
#include "computerwindow.h"
#include "endgame/endgametables.h"
#include "gamerecord.h"
#include "levelsetting.h"
#include "movelist.h"
#include "scores.h"

#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>

using namespace testing;
using mlyn::AnalysedTurn;
using mlyn::ComputerText;

namespace {

// Studies of the solved endgames, the person blue unless red is to act.
const QByteArray ThreeAgainstThree = "[Position \"a7 d7 f4 / c5 a1 g1 / 0 0 / blue\"]\n\n";
// Blue's stones come first, then red's, so this is four blue against three red; the next study has
// the same balance the other way round, with red to act.
const QByteArray FourAgainstThree = "[Position \"a7 d7 f4 b2 / c5 a1 g1 / 0 0 / blue\"]\n\n";
const QByteArray ThreeAgainstFour = "[Position \"a7 d7 f4 / c5 a1 g1 b6 / 0 0 / red\"]\n\n";

mlyn::AnalysisPane& pane(ComputerWindow& match) { return *match.form.Computer->Analysis; }

// Expected and shown turns both pass through here, so a failed comparison prints readable turns
// and values. The names are taken from the board given, which must be the one the turns were made
// on.
QStringList reported(const std::vector<AnalysedTurn>& turns, const mlyn::Board& board)
{
    const mlyn::PointNames names(board);
    QStringList lines;
    for (const AnalysedTurn& turn : turns)
        lines << mlyn::analysisLine(turn, names);
    return lines;
}

// What mlyn --analyse prints for the game a record holds, on the shipped board: every turn the
// tables' exactly, whatever the depth.
QStringList analysed(const QByteArray& record)
{
    mlyn::NullView nowhere;
    mlyn::Game game(nowhere);
    // The board has to be in place before the record is read, because readRecord is given game.A
    // to read the points against.
    game.start(mlyn::loadBoard());
    auto read =
        mlyn::readRecord(std::string_view(record.constData(), std::size_t(record.size())), game.A);
    // The read yields a variant, and anything but a State is a refusal. QVERIFY cannot be used in
    // a function that returns a value, so a bad record ends the run with qFatal.
    if (!std::holds_alternative<mlyn::Match::State>(read))
        qFatal("not a record: %s", record.constData());
    mlyn::Match match(game);
    match.install(std::get<mlyn::Match::State>(std::move(read)));
    mlyn::AnalysisLimits limits;
    limits.depth = 1;
    return reported(mlyn::analyse(match, limits), game.A);
}

QStringList shown(ComputerWindow& match)
{
    return reported(pane(match).turns(), match.form.game.A);
}

int point(ComputerWindow& match, const char* name)
{
    return mlyn::PointNames(match.form.game.A).point(name);
}

// Opens the record in the window, the computer playing `computer`.
void open(ComputerWindow& match, const QByteArray& record, int computer)
{
    match.form.openGame(record, QStringLiteral("study.mlyn"), computer, std::nullopt);
    // QVERIFY returns from this helper only. After a failure here the calling test is marked as
    // failed but still runs on.
    QVERIFY(match.boxes.messages.isEmpty());
}

QString text(ComputerText t, const char* LANG) { return mlyn::computerText(t, LANG); }

} // namespace

// Every slot that needs a window builds its own, so the settings folder is the only member the
// tests share.
class TestAnalysisPane : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void valuesAsTheAnalysis_data();
    void valuesAsTheAnalysis();
    void followsTurnsTakeBackAndRedo();
    void selectingMarksAndReturnPlays();
    void noteWhileTablesBuild();
    void failureSaid();
    void overAndWaiting();
    void closedWhileItDeepens();
    void shownStateRemembered();
    void columnSplitAndNothingElseMoves();
    void screenReadersAndLanguage();
    void words_data();
    void words();

private:
    QTemporaryDir m_config; // stands for the user's configuration folder
};

void TestAnalysisPane::initTestCase()
{
    // setPath has no effect on QSettings objects that already exist, so it comes before any window
    // is made. From here on, user settings in INI format go to the temporary folder and not to the
    // real one.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_config.path());
    // The classes of the studies, solved once for all the tests that read them.
    mlyn::NullView nowhere;
    mlyn::Game game(nowhere);
    DataDir data;
    game.start(mlyn::loadBoard());
    // The larger of the studied classes, 4 against 3, must be there within the limit of seven
    // stones; without it the exact values expected below could not come from the tables.
    QVERIFY(mlyn::loadEndgames(game.A, 7)->solved(4, 3));
}

void TestAnalysisPane::init()
{
    // Runs before each test, so that a shown state stored by one test is not read by the next.
    // shownStateRemembered() begins by checking that nothing is stored.
    QDir(m_config.filePath(QStringLiteral("mlyn"))).removeRecursively();
}

void TestAnalysisPane::valuesAsTheAnalysis_data()
{
    // The computer always gets the side that is not to act. Otherwise it would be thinking and the
    // pane would show its waiting note instead of turns.
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<int>("computer");
    QTest::newRow("three against three") << ThreeAgainstThree << int(Red);
    QTest::newRow("four against three") << FourAgainstThree << int(Red);
    QTest::newRow("three against four, red to act") << ThreeAgainstFour << int(Blue);
}

void TestAnalysisPane::valuesAsTheAnalysis()
{
    QFETCH(QByteArray, record);
    QFETCH(int, computer);
    ComputerWindow match;
    match.analysisShown = true;
    match.start(Red);
    open(match, record, computer);
    const QStringList expected = analysed(record);
    QVERIFY(!expected.isEmpty());
    // The whole list is compared again and again for up to 20 seconds, so an empty or half-filled
    // pane on the way there does no harm.
    QTRY_COMPARE_WITH_TIMEOUT(shown(match), expected, 20000);
    // Each line reads the turn, then its value in words.
    const QStringList lines = pane(match).lines();
    QCOMPARE(lines.size(), expected.size());
    const mlyn::PointNames names(match.form.game.A);
    for (int i = 0; i < lines.size(); ++i) {
        const AnalysedTurn& turn = pane(match).turns()[std::size_t(i)];
        // A Search kind would mean a score of limited depth where the tables hold an exact result.
        QVERIFY(turn.kind != AnalysedTurn::Search);
        // A line may be broken in two rows and padded; simplified() folds such white space to
        // single blanks, giving for example "f4-g4 vyhrá za 3 ťahy".
        QCOMPARE(lines[i].simplified(), QString::fromStdString(names.turn(turn.turn)) + ' ' +
                                            mlyn::analysisValueText(turn, match.form.LANG));
    }
}

void TestAnalysisPane::followsTurnsTakeBackAndRedo()
{
    ComputerWindow match;
    match.analysisShown = true;
    match.start(Red);
    open(match, ThreeAgainstThree, Red);
    const QStringList before = analysed(ThreeAgainstThree);
    QTRY_COMPARE_WITH_TIMEOUT(shown(match), before, 20000);

    // The answer is queued before the person's turn is finished, since the second click already
    // sets the computer going.
    match.computer->add({point(match, "c5"), point(match, "c4")});
    clickPoint(match.form, point(match, "f4"));
    clickPoint(match.form, point(match, "g4"));
    WAIT_FOR_PERSON(match);
    const QStringList after = analysed(ThreeAgainstThree + "1. f4-g4 c5-c4\n");
    // Without this difference the wait below could be satisfied by the old list, and would not
    // show that the pane followed the game.
    QVERIFY(after != before);
    QTRY_COMPARE_WITH_TIMEOUT(shown(match), after, 20000);

    // One take back undoes the computer's answer and the person's turn together: the list expected
    // is that of the opened position. Redo likewise brings back both.
    match.form.Computer->Menu->takeBack->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(shown(match), before, 20000);
    match.form.Computer->Menu->redo->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(shown(match), after, 20000);
    // The single search is the one for c5-c4. Redo replays that stored answer and does not ask the
    // computer again.
    QCOMPARE(match.searches(), 1);

    // A new game: blue may place on every point, each searched.
    match.form.MenuItem1->trigger();
    // With the board empty there is one turn for each of the 24 points.
    QTRY_COMPARE(pane(match).turns().size(), std::size_t(mlyn::PointCount));
    for (const AnalysedTurn& turn : pane(match).turns())
        QCOMPARE(turn.kind, AnalysedTurn::Search);
}

void TestAnalysisPane::selectingMarksAndReturnPlays()
{
    ComputerWindow match;
    match.analysisShown = true;
    match.start(Red);
    open(match, ThreeAgainstThree, Red);
    QTRY_COMPARE_WITH_TIMEOUT(shown(match), analysed(ThreeAgainstThree), 20000);
    mlyn::AnalysisPane& list = pane(match);
    // Filling the list must not mark a turn by itself, or the mark checked after the click would
    // prove nothing.
    QVERIFY(!match.form.hintShown());

    // A click on a line marks its turn as a hint is marked.
    const QRect second = list.visualItemRect(list.item(1));
    // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the
    // list widget around it.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second.center());
    const mlyn::TurnChange secondTurn = list.turns()[1].turn;
    QCOMPARE(match.form.hintShown(), std::optional(secondTurn));
    // The arrow keys go up to the best turn, which is then marked.
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Up);
    // A copy, because the pane replaces its turns once this one is played, while the checks
    // further down still need it.
    const mlyn::TurnChange best = list.turns()[0].turn;
    QCOMPARE(list.selectedTurn(), std::optional(best));
    QCOMPARE(match.form.hintShown(), std::optional(best));
    // A stone the person selected meanwhile does not stand in the way.
    clickPoint(match.form, point(match, "a7"));
    QVERIFY(!match.form.hintShown());
    // The click on a7 took the mark off the board but left the list on its first line. So Down
    // reaches the second turn, and Up comes back to the best one.
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(match.form.hintShown(), std::optional(secondTurn));
    QTest::keyClick(&list, Qt::Key_Up);
    QCOMPARE(match.form.hintShown(), std::optional(best));

    // Return plays it, and the computer answers as it does after a click.
    match.computer->add({point(match, "c5"), point(match, "c4")});
    QTest::keyClick(&list, Qt::Key_Return);
    WAIT_FOR_PERSON(match);
    const mlyn::PointNames names(match.form.game.A);
    // The game began from a set position, so the move list opens with a heading that says so, and
    // the numbering starts at 1 with the turn played from the pane.
    QCOMPARE(match.form.Computer->Moves->toPlainText(),
             text(ComputerText::FromPosition, "sk") + "\n  1. " +
                 QString::fromStdString(names.turn(best)) + " c5-c4");
    QCOMPARE(match.searches(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(
        shown(match), analysed(ThreeAgainstThree + "1. " + names.turn(best).c_str() + " c5-c4\n"),
        20000);
    QVERIFY(!match.form.hintShown());
}

void TestAnalysisPane::noteWhileTablesBuild()
{
    ComputerWindow match;
    // Shared and captured by value, because this local is destroyed before match, which is
    // declared above it. If the test returns early on a failure, the waiting function still has a
    // valid flag to read.
    auto release = std::make_shared<std::atomic<bool>>(false);
    match.endgames = [release](mlyn::EndgameTables& tables, int mostStones,
                               const std::atomic<bool>* stop) {
        // Bounded, so that a release that never comes fails the test instead of hanging it.
        const auto giveUp = std::chrono::steady_clock::now() + 30s;
        while (!*release && !stop->load() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(1ms);
        // When asked to stop it reports the tables as not solved and does not begin the work;
        // otherwise the real solving starts only now, after the release.
        return !stop->load() && tables.solve(stop, mostStones);
    };
    match.analysisShown = true;
    match.start(Red);
    switchLanguage(match.form, "en");
    open(match, FourAgainstThree, Red);
    // While the tables are held back the note is the one line in the pane, with no provisional
    // turns beside it.
    QTRY_COMPARE(pane(match).lines(), QStringList{"Endgame tables are being built…"});
    *release = true;
    QTRY_COMPARE_WITH_TIMEOUT(shown(match), analysed(FourAgainstThree), 20000);
}

void TestAnalysisPane::failureSaid()
{
    ComputerWindow match;
    // The return type is written out because the body only throws; it would otherwise be deduced
    // as void and not match the hook's bool.
    match.endgames = [](mlyn::EndgameTables&, int, const std::atomic<bool>*) -> bool {
        throw std::bad_alloc();
    };
    match.analysisShown = true;
    match.start(Red);
    switchLanguage(match.form, "en");
    open(match, FourAgainstThree, Red);
    QTRY_COMPARE(pane(match).lines(), QStringList{"The analysis failed (std::bad_alloc)."});
    // The failure is told in the pane alone. A background analysis that fails must not put an
    // error box in front of the game.
    QVERIFY(match.boxes.errors.isEmpty());
    switchLanguage(match.form, "de");
    // Compared without waiting: the failure already shown has to be in the new language as soon as
    // the switch is done.
    QCOMPARE(pane(match).lines(), QStringList{"Die Analyse ist fehlgeschlagen (std::bad_alloc)."});
}

void TestAnalysisPane::overAndWaiting()
{
    ComputerWindow match;
    match.analysisShown = true;
    // Held before start(), since with the computer on blue its first search begins there and could
    // be over before the note is read.
    match.computer->hold(true);
    match.start(Blue);
    // The computer opens, and the pane leaves it the machine.
    QTRY_COMPARE(match.searches(), 1);
    QCOMPARE(pane(match).lines(), QStringList{text(ComputerText::AnalysisWaits, "sk")});
    match.computer->hold(false);
    open(match, WonGame, Red);
    QCOMPARE(pane(match).lines(), QStringList{text(ComputerText::AnalysisOver, "sk")});
    match.form.Computer->Menu->takeBack->trigger();
    // Waits for a first turn, because front() on an empty vector is undefined.
    QTRY_VERIFY(!pane(match).turns().empty());
    // With the end of the game taken back, the person is to act again and a winning turn has to
    // head the list.
    QVERIFY(pane(match).turns().front().kind == AnalysedTurn::Win);
}

void TestAnalysisPane::closedWhileItDeepens()
{
    // Held by pointer so that the test itself decides when the window is destroyed, while the
    // search is still under way.
    auto match = std::make_unique<ComputerWindow>();
    match->analysisShown = true;
    match->start(Red);
    // Blue to place in a middle game: every turn is searched, deeper and deeper.
    open(*match, "1. d6 b4 2. f4 d2 3. b2 d7 4. f6 a7 5. g7 a1 6. a4 g1 7. d1 d5\n", Red);
    // The empty check stands first because back() needs an element. Depth 3 on the last turn
    // listed shows that the search has got past its first rounds before the window is closed.
    QTRY_VERIFY_WITH_TIMEOUT(
        !pane(*match).turns().empty() && pane(*match).turns().back().depth >= 3, 20000);
    match->form.close();
    // The window goes, its analysis stopped and its thread joined.
    match.reset();
}

void TestAnalysisPane::shownStateRemembered()
{
    QVERIFY(!mlyn::storedAnalysisShown());
    ComputerWindow match;
    match.start(Red);
    mlyn::ComputerMenu& menu = *match.form.Computer->Menu;
    // isHidden() tells whether the pane itself was hidden, whatever the state of the window around
    // it, which isVisible() would mix in.
    QVERIFY(pane(match).isHidden() && !menu.analysis->isChecked());
    // In the Game menu, after Copy and Review game.
    const QList<QAction*> items = menu.game->actions();
    QCOMPARE(items.indexOf(menu.analysis), items.indexOf(menu.review) + 1);

    menu.analysis->trigger();
    QVERIFY(!pane(match).isHidden());
    // The choice is stored at the moment of the change, not when the window closes.
    QVERIFY(mlyn::storedAnalysisShown());
    // The shortcut works from the move list, which would take it as its own.
    match.form.activateWindow();
    // Shortcuts and keyboard focus need an active window, and the window system may grant that
    // only a while later.
    QVERIFY(QTest::qWaitForWindowActive(&match.form));
    match.form.Computer->Moves->setFocus();
    QTest::keyClick(match.form.Computer->Moves, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(pane(match).isHidden() && !menu.analysis->isChecked());
    QVERIFY(!mlyn::storedAnalysisShown());
    // The same keys are sent to another text field, so the shortcut is shown to belong to the
    // window and not to the move list.
    QTest::keyClick(match.form.Memo1, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!pane(match).isHidden() && menu.analysis->isChecked());
    QVERIFY(mlyn::storedAnalysisShown());
    // The next start reads it as main does.
    ComputerWindow next;
    next.analysisShown = mlyn::storedAnalysisShown();
    next.start(Red);
    QVERIFY(!pane(next).isHidden() && next.form.Computer->Menu->analysis->isChecked());
}

void TestAnalysisPane::columnSplitAndNothingElseMoves()
{
    ComputerWindow match;
    match.start(Red);
    open(match, FourAgainstThree, Red);
    TForm1& form = match.form;
    const auto geometries = [&form] {
        // The window takes its size from its layout when the events are handled.
        QCoreApplication::processEvents();
        return QList<QRect>{form.geometry(),         form.menuBar()->geometry(),
                            form.Image1->geometry(), form.Image3->geometry(),
                            form.Memo1->geometry(),  form.centralWidget()->geometry()};
    };
    // The state with the pane closed, which is the measure for everything after it: opening and
    // closing the pane may change only how the right-hand column is divided.
    const QList<QRect> hidden = geometries();
    const QImage board = form.Image1->canvas();
    const QRect column = form.Computer->Moves->geometry();
    QCOMPARE(column, QRect(800, 0, 200, 580));

    form.Computer->Menu->analysis->trigger();
    QCOMPARE(geometries(), hidden);
    QCOMPARE(form.Image1->canvas(), board);
    const QRect moves = form.Computer->Moves->geometry();
    const QRect analysis = pane(match).geometry();
    QCOMPARE(moves.united(analysis), column);
    // QRect::bottom() is top + height - 1, hence the + 1. Together with the union above, this
    // means the two parts fill the column with no gap and no overlap.
    QCOMPARE(moves.bottom() + 1, analysis.top());
    // The least heights take 150 + 300 = 450 of the column's 580 pixels, which leaves 130 to be
    // shared out freely.
    QVERIFY(moves.height() >= 150 && analysis.height() >= 300);
    // Every line fits the width, on one row or two: the turn, then its value.
    QTRY_COMPARE_WITH_TIMEOUT(shown(match), analysed(FourAgainstThree), 20000);
    for (const QString& line : pane(match).lines()) {
        QVERIFY(line.count('\n') <= 1);
        // Each row is measured by itself, against the viewport, which is what is left of the pane
        // inside its frame and beside any scroll bar.
        for (const QString& row : line.split('\n'))
            QVERIFY2(pane(match).fontMetrics().horizontalAdvance(row) <
                         pane(match).viewport()->width(),
                     qPrintable(line));
    }

    form.Computer->Menu->analysis->trigger();
    QCOMPARE(geometries(), hidden);
    QCOMPARE(form.Computer->Moves->geometry(), column);
    // Closing the pane also drops its turns, so no old values are left for the next time it opens.
    QVERIFY(pane(match).turns().empty());
}

void TestAnalysisPane::screenReadersAndLanguage()
{
    ComputerWindow match;
    match.analysisShown = true;
    match.start(Red);
    open(match, ThreeAgainstThree, Red);
    QTRY_COMPARE_WITH_TIMEOUT(shown(match), analysed(ThreeAgainstThree), 20000);
    mlyn::AnalysisPane& list = pane(match);
    QCOMPARE(list.accessibleName(), QStringLiteral("Analýza"));
    // The spoken text joins turn and value with a comma, free of the padding and line breaks used
    // for the eye.
    QCOMPARE(list.item(0)->data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("f4-g4, vyhrá za 3 ťahy"));
    switchLanguage(match.form, "de");
    QCOMPARE(list.accessibleName(), QStringLiteral("Analyse"));
    QCOMPARE(list.item(0)->data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("f4-g4, gewinnt in 3 Zügen"));
    // Tab goes from the move list to the pane.
    match.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&match.form));
    match.form.Computer->Moves->setFocus();
    QTest::keyClick(match.form.Computer->Moves, Qt::Key_Tab);
    QVERIFY(list.hasFocus());
}

void TestAnalysisPane::words_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("player");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("count"); // turns, or for a search its score
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("words");
    // Kept as int because the column is an int; words() casts the number back to the enum.
    const int win = AnalysedTurn::Win, loss = AnalysedTurn::Loss, draw = AnalysedTurn::Draw,
              search = AnalysedTurn::Search;
    QTest::newRow("sk one") << "sk" << int(Blue) << win << 1 << 0 << "vyhrá za 1 ťah";
    // Slovak has three forms: ťah for 1, ťahy for 2 to 4 and ťahov from 5 on.
    QTest::newRow("sk few") << "sk" << int(Blue) << win << 4 << 0 << "vyhrá za 4 ťahy";
    QTest::newRow("sk many") << "sk" << int(Blue) << loss << 5 << 0 << "prehrá za 5 ťahov";
    // The form goes by the whole number and not by its last digit: 22 takes ťahov, as 5 does.
    QTest::newRow("sk twenty-two") << "sk" << int(Blue) << loss << 22 << 0 << "prehrá za 22 ťahov";
    QTest::newRow("en one") << "en" << int(Red) << loss << 1 << 0 << "loses in 1 turn";
    QTest::newRow("en many") << "en" << int(Red) << win << 17 << 0 << "wins in 17 turns";
    QTest::newRow("de one") << "de" << int(Red) << win << 1 << 0 << "gewinnt in 1 Zug";
    QTest::newRow("de few") << "de" << int(Red) << loss << 3 << 0 << "verliert in 3 Zügen";
    QTest::newRow("sk draw") << "sk" << int(Red) << draw << 0 << 0 << "remíza";
    QTest::newRow("de draw") << "de" << int(Red) << draw << 0 << 0 << "Remis";
    QTest::newRow("en better for the side")
        << "en" << int(Blue) << search << 120 << 14 << "better for blue, depth 14";
    // A score is seen from the side whose turn it is, so -50 for a blue turn speaks for red, and
    // -300 for a red turn speaks for blue.
    QTest::newRow("en better for the other")
        << "en" << int(Blue) << search << -50 << 9 << "better for red, depth 9";
    QTest::newRow("sk better for red")
        << "sk" << int(Red) << search << 300 << 7 << "lepšie pre červeného, hĺbka 7";
    QTest::newRow("de better for blue")
        << "de" << int(Red) << search << -300 << 7 << "besser für Blau, Tiefe 7";
    // 49 and -49 still read as even, while -50 above already favours a side.
    QTest::newRow("en even") << "en" << int(Red) << search << 49 << 6 << "even, depth 6";
    QTest::newRow("sk even") << "sk" << int(Blue) << search << -49 << 6 << "vyrovnané, hĺbka 6";
    // A score this close to Mate is worded as a win, and its negative as a loss, with the depth in
    // place of a number of turns.
    QTest::newRow("en search wins")
        << "en" << int(Blue) << search << mlyn::Mate - 9 << 12 << "wins, depth 12";
    QTest::newRow("de search loses")
        << "de" << int(Blue) << search << 9 - mlyn::Mate << 12 << "verliert, Tiefe 12";
    // Depth 0 means that no search has finished for the turn. It has to be looked at before the
    // score, whose 0 would otherwise read as even.
    QTest::newRow("en not searched yet") << "en" << int(Blue) << search << 0 << 0 << "searching…";
}

void TestAnalysisPane::words()
{
    QFETCH(QString, language);
    QFETCH(int, player);
    QFETCH(int, kind);
    QFETCH(int, count);
    QFETCH(int, depth);
    QFETCH(QString, words);
    AnalysedTurn turn;
    // The wording of a search needs the player, since the sign of the score alone does not say
    // which colour it favours.
    turn.turn.player = player;
    turn.kind = AnalysedTurn::Kind(kind);
    if (turn.kind == AnalysedTurn::Search)
        turn.score = count;
    else
        turn.turns = count;
    turn.depth = depth;
    QCOMPARE(mlyn::analysisValueText(turn, language), words);
}

// QTEST_MAIN creates the application object that the widgets in these tests cannot do without.
QTEST_MAIN(TestAnalysisPane)
#include "tst_analysispane.moc"
