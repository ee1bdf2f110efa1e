#include "commandline.h"
#include "computerwindow.h"
#include "gamestatistics.h"
#include "levelsetting.h"
#include "match.h"
#include "movelist.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace testing;
using mlyn::ComputerText;
using mlyn::MarkShape;

namespace {

QString text(ComputerText t, const QString& LANG = QStringLiteral("sk"))
{
    return mlyn::computerText(t, LANG);
}

std::vector<int> points(const QString& clicks)
{
    std::vector<int> result;
    for (const QString& point : clicks.split(' ', Qt::SkipEmptyParts))
        result.push_back(point.toInt());
    return result;
}

// Two clicks a turn, the person's first: the person's clicks and the computer's moves.
struct Turns {
    std::vector<int> person;
    QStringList computer;
};

Turns split(const std::vector<int>& clicks)
{
    Turns turns;
    for (std::size_t i = 0; i + 1 < clicks.size(); i += 2) {
        if (i % 4 == 0)
            turns.person.insert(turns.person.end(), {clicks[i], clicks[i + 1]});
        else
            turns.computer << QStringLiteral("%1 %2").arg(clicks[i]).arg(clicks[i + 1]);
    }
    return turns;
}

// The eighteen placements of EIGHTEEN in the game scripts, blue's by the person and red's by the
// computer: blue then moves first.
const char* const PersonPlaces = "1 3 7 8 10 12 14 19 20";
const char* const ComputerPlaces = "2,4,5,9,11,13,15,21,24";

// Where each shape leaves black, relative to the point's centre, and nothing else does.
QPoint sample(MarkShape shape)
{
    switch (shape) {
    case MarkShape::Arrived:
        return {28, 14};
    case MarkShape::Left:
        return {8, 4};
    case MarkShape::Taken:
        return {5, 5};
    case MarkShape::HintStone:
        return {18, -18};
    case MarkShape::HintPoint:
    case MarkShape::Cursor:
        break;
    }
    return {0, 0};
}

// The board's pixel at this offset from a point's centre, on a surface of any scale.
QRgb pixelAt(TForm1& form, int point, QPoint offset)
{
    QImage& canvas = form.Image1->canvas();
    const double s = canvas.devicePixelRatio();
    const QPoint at = centreOf(form, point) + offset;
    return canvas.pixel(int(at.x() * s), int(at.y() * s));
}

bool marked(TForm1& form, int point, MarkShape shape)
{
    return pixelAt(form, point, sample(shape)) == mlyn::colours::Black;
}

QString boardDescription(TForm1& form)
{
    return QAccessible::queryAccessibleInterface(form.Image1)->text(QAccessible::Description);
}

// A position to start from, "board/turn/blue/red"; empty for a new game.
void setStart(TForm1& form, const QString& start)
{
    if (start.isEmpty())
        return;
    const QStringList parts = start.split('/');
    setPosition(form, parts[0].toLatin1(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
}

// The person's clicks, each when the person is asked to act.
void play(ComputerWindow& match, const std::vector<int>& clicks)
{
    for (int point : clicks) {
        WAIT_FOR_PERSON(match);
        clickPoint(match.form, point);
    }
}

void addMoves(ComputerWindow& match, const QString& moves)
{
    for (const QString& move : moves.split(',', Qt::SkipEmptyParts))
        match.computer->add(points(move));
}

const QString WalkAt = QStringLiteral("%1/19/3/3").arg(QLatin1String(WalkStart));

} // namespace

class TestComputerGame : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void twoPlayerWindowUnchanged();
    void menu();
    void levelAndColour();
    void shortcutsFromTheStatusBox();
    void takeBack_data();
    void takeBack();
    void marks_data();
    void marks();
    void hint_data();
    void hint();
    void hintOnTheComputersTurn();
    void hintAndReviewWhenTheyCanAct_data();
    void hintAndReviewWhenTheyCanAct();
    void draws_data();
    void draws();
    void endReasons_data();
    void endReasons();
    void endHolds_data();
    void endHolds();
    void levelRemembered();
    void brokenSettingsIgnored_data();
    void brokenSettingsIgnored();
    void unkeptChoiceSaysSo_data();
    void unkeptChoiceSaysSo();
    void failedSearch();
    void openAfterAFailedSearch();
    void colourChangeWhoseNewGameFails();

private:
    QString settingsFile() const { return m_config.filePath(QStringLiteral("mlyn/mlyn.ini")); }

    QTemporaryDir m_config; // stands for the user's configuration folder
};

void TestComputerGame::initTestCase()
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_config.path());
}

void TestComputerGame::init()
{
    QDir(m_config.filePath(QStringLiteral("mlyn"))).removeRecursively();
}

void TestComputerGame::twoPlayerWindowUnchanged()
{
    DataDir data;
    RecordingBoxes boxes;
    TForm1 form(boxes);
    form.show();
    QCOMPARE(form.menuBar()->actions().size(), 4);
    QVERIFY(!form.Computer);
    // Blue's mill takes red's stone on 10.
    for (int point : {1, 10, 2, 11, 3, 10})
        clickPoint(form, point);
    QCOMPARE(owners(form.game), compact("bbb ... ... .r. ... ... ... ..."));
    QVERIFY(!form.computerTurnShown() && !form.hintShown());
    for (MarkShape shape : {MarkShape::Arrived, MarkShape::Left, MarkShape::Taken,
                            MarkShape::HintStone, MarkShape::HintPoint})
        for (int point : {3, 10, 11})
            QVERIFY(!marked(form, point, shape));
    switchLanguage(form, "en");
    // A game won stores nothing: no kept game, no record of games, no settings.
    setPosition(form, "b.b .b. ... rrr ... ... ... ...", 19, 3, 3);
    for (int point : {5, 2, 10})
        clickPoint(form, point);
    QCOMPARE(boxes.messages.size(), 1);
    QVERIFY(!QFile::exists(QFileInfo(mlyn::StatisticsFile::path()).path()));
    QVERIFY(!QFile::exists(settingsFile()));
}

void TestComputerGame::menu()
{
    ComputerWindow match;
    match.start(Red);
    TForm1& form = match.form;
    const QList<QAction*> bar = form.menuBar()->actions();
    QCOMPARE(bar.size(), 9);
    QCOMPARE(bar[4], form.Computer->Menu->takeBack);
    QCOMPARE(bar[5], form.Computer->Menu->redo);
    QCOMPARE(bar[6], form.Computer->Menu->hint);
    QCOMPARE(bar[7]->menu(), form.Computer->Menu->computer);
    QCOMPARE(bar[8]->menu(), form.Computer->Menu->game);
    const QList<QAction*> game = form.Computer->Menu->game->actions();
    QCOMPARE(game.size(), 8);
    QCOMPARE(game.first(6),
             QList<QAction*>({form.Computer->Menu->save, form.Computer->Menu->open,
                              form.Computer->Menu->copy, form.Computer->Menu->review,
                              form.Computer->Menu->analysis, form.Computer->Menu->statistics}));
    QVERIFY(game[6]->isSeparator());
    QCOMPARE(game[7], form.Computer->Menu->help);
    QVERIFY(!form.Computer->Menu->review->isEnabled()); // no turn yet
    // Three levels, a line, two colours, a line, the person's name.
    QCOMPARE(form.Computer->Menu->computer->actions().size(), 8);
    QCOMPARE(form.Computer->Menu->computer->actions().back(), form.Computer->Menu->name);
    QVERIFY(!form.Computer->Menu->takeBack->isEnabled());
    // The match plays easy, the computer red.
    QVERIFY(form.Computer->Menu->level[0]->isChecked() && !form.Computer->Menu->level[1]->isChecked());
    QVERIFY(form.Computer->Menu->colour[0]->isChecked() &&
            !form.Computer->Menu->colour[1]->isChecked());

    for (const char* LANG : {"sk", "en", "de"}) {
        switchLanguage(form, LANG);
        QCOMPARE(form.Computer->Menu->takeBack->text(), text(ComputerText::TakeBack, LANG));
        QCOMPARE(form.Computer->Menu->hint->text(), text(ComputerText::Hint, LANG));
        QCOMPARE(form.Computer->Menu->computer->title(), text(ComputerText::Computer, LANG));
        QCOMPARE(form.Computer->Menu->level[2]->text(), text(ComputerText::Hard, LANG));
        QCOMPARE(form.Computer->Menu->colour[1]->text(), text(ComputerText::PlaysBlue, LANG));
        QCOMPARE(form.Computer->Menu->help->text(), text(ComputerText::Help, LANG));
        QCOMPARE(form.Computer->Menu->review->text(), text(ComputerText::ReviewGame, LANG));
        QCOMPARE(form.Computer->Menu->name->text(), text(ComputerText::YourName, LANG));
        QCOMPARE(form.Computer->Menu->statistics->text(), text(ComputerText::Statistics, LANG));
        QCOMPARE(form.Computer->Menu->analysis->text(), text(ComputerText::Analysis, LANG));
    }
    QCOMPARE(form.Computer->Menu->hint->text(), QStringLiteral("Tipp"));
}

void TestComputerGame::levelAndColour()
{
    ComputerWindow match;
    addMoves(match, "22,3");
    match.start(Red);
    match.form.Computer->Menu->level[2]->trigger();
    QVERIFY(match.form.Computer->Menu->level[2]->isChecked() &&
            !match.form.Computer->Menu->level[0]->isChecked());
    play(match, {1});
    WAIT_FOR_PERSON(match);
    QCOMPARE(match.computer->limits.back().level, mlyn::Level::Hard);

    // A new game, which the computer opens as blue.
    match.form.Computer->Menu->colour[1]->trigger();
    match.person = Red;
    WAIT_FOR_PERSON(match);
    QVERIFY(match.form.Computer->Menu->colour[1]->isChecked() &&
            !match.form.Computer->Menu->colour[0]->isChecked());
    QCOMPARE(owners(match.form.game), compact("..b ... ... ... ... ... ... ..."));
    QCOMPARE(match.searches(), 2);
    QVERIFY(!match.form.Computer->Menu->takeBack->isEnabled());
}

void TestComputerGame::shortcutsFromTheStatusBox()
{
    ComputerWindow match;
    addMoves(match, "22");
    match.start(Red);
    match.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&match.form));
    play(match, {1});
    WAIT_FOR_PERSON(match);
    // The board has the focus at first; Tab gives it to the status box.
    QVERIFY(match.form.Image1->hasFocus());
    QTest::keyClick(match.form.Image1, Qt::Key_Tab);
    QVERIFY(match.form.Memo1->hasFocus());
    const QString status = match.status();

    QTest::keyClick(match.form.Memo1, Qt::Key_H, Qt::ControlModifier);
    QTRY_COMPARE(match.searches(), 2); // the hint's; the stand-in finds none
    QCOMPARE(match.status(), status);

    QTest::keyClick(match.form.Memo1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(owners(match.form.game), QString(24, '.'));
    QCOMPARE(match.status(), mlyn::messageText(Message::BlueToPlace, "sk"));
    QVERIFY(match.form.Memo1->hasFocus());

    // Both redo keys play the two turns again; the computer is not asked.
    for (const QKeyCombination redo :
         {Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Z, Qt::ControlModifier | Qt::Key_Y}) {
        QTest::keyClick(match.form.Memo1, redo.key(), redo.keyboardModifiers());
        QCOMPARE(owners(match.form.game), compact("b.. ... ... ... ... ... ... r.."));
        QCOMPARE(match.status(), status);
        QTest::keyClick(match.form.Memo1, Qt::Key_Z, Qt::ControlModifier);
    }
    QCOMPARE(match.searches(), 2);
}

void TestComputerGame::takeBack_data()
{
    QTest::addColumn<int>("computerPlays");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("computerMoves"); // its moves in order, each a list of points
    QTest::addColumn<QString>("personClicks");
    QTest::addColumn<QString>("then"); // what the last click leads to
    QTest::addColumn<int>("searches"); // by then
    QTest::addColumn<int>("times");
    QTest::addColumn<int>("backTo");   // the game as after that many of the person's clicks
    QTest::addColumn<QString>("next"); // clicks after which the computer must think again

    const int red = Red;
    const int blue = Blue;
    const QString placed = QStringLiteral("%1 20").arg(PersonPlaces);
    QTest::newRow("after the computer's reply") << red << ""
                                                << "22,23"
                                                << "1 4"
                                                << "reply" << 2 << 1 << 1 << "4";
    QTest::newRow("while it thinks: its search is dropped") << red << ""
                                                            << "22,23"
                                                            << "1 4"
                                                            << "think" << 2 << 1 << 1 << "";
    QTest::newRow("while its move waits for the pace") << red << ""
                                                       << "22"
                                                       << "1"
                                                       << "pace" << 1 << 1 << 0 << "";
    QTest::newRow("between its mill and its take") << red << ""
                                                   << "22,23,24 1"
                                                   << "1 4 7"
                                                   << "take pause" << 3 << 1 << 2 << "";
    QTest::newRow("a stone selected: back to the start of the turn")
        << red << "" << ComputerPlaces << placed << "reply" << 9 << 1 << 9 << "";
    QTest::newRow("a take pending: back to before the mill") << red << ""
                                                             << "10,11"
                                                             << "1 2 3"
                                                             << "reply" << 2 << 1 << 2 << "";
    QTest::newRow("again and again, back to the start") << red << ""
                                                        << "22,23"
                                                        << "1 4"
                                                        << "reply" << 2 << 2 << 0 << "";
    QTest::newRow("nothing at the start") << red << ""
                                          << ""
                                          << ""
                                          << "reply" << 0 << 1 << -1 << "";
    QTest::newRow("not the computer's opening alone") << blue << ""
                                                      << "1"
                                                      << ""
                                                      << "reply" << 1 << 1 << -1 << "";
    QTest::newRow("the computer's opening stays, marked") << blue << ""
                                                          << "1,3"
                                                          << "2"
                                                          << "reply" << 2 << 1 << 0 << "";
    // Blue's ninth stone blocks blue: red has won.
    QTest::newRow("after a win, the game goes on")
        << red << "brb brb ... br. rrb ... br. rbr/16/9/9"
        << ""
        << "21"
        << "end" << 0 << 1 << 0 << "9";
    const Turns shuffle = split(walkClicks(8, true));
    QStringList next;
    for (int point : std::vector<int>(shuffle.person.begin() + 6, shuffle.person.end()))
        next << QString::number(point);
    QString clicks;
    for (int point : shuffle.person)
        clicks += QStringLiteral("%1 ").arg(point);
    QTest::newRow("after a draw, the game goes on")
        << red << WalkAt << shuffle.computer.join(',') << clicks << "end" << 4 << 1 << 6
        << next.join(' ');
}

void TestComputerGame::takeBack()
{
    QFETCH(int, computerPlays);
    QFETCH(QString, start);
    QFETCH(QString, computerMoves);
    QFETCH(QString, personClicks);
    QFETCH(QString, then);
    QFETCH(int, searches);
    QFETCH(int, times);
    QFETCH(int, backTo);
    QFETCH(QString, next);
    const auto hour = std::chrono::hours(1);

    ComputerWindow match;
    addMoves(match, computerMoves);
    setStart(match.form, start);
    match.start(computerPlays, then == "pace" ? hour : 0ms, then == "take pause" ? hour : 0ms);
    const std::vector<int> clicks = points(personClicks);
    for (std::size_t i = 0; i < clicks.size(); ++i) {
        WAIT_FOR_PERSON(match);
        match.computer->hold(then == "think" && i + 1 == clicks.size());
        clickPoint(match.form, clicks[i]);
    }
    if (then == "end")
        QTRY_VERIFY(!match.boxes.messages.isEmpty());
    else if (then == "take pause")
        QTRY_COMPARE(match.status(), mlyn::messageText(Message::RedMill, "sk"));
    else if (then == "reply")
        WAIT_FOR_PERSON(match);
    QTRY_COMPARE(match.searches(), searches);
    QTest::qWait(50); // lets an answer reach the window

    const Snapshot before(match.form);
    QCOMPARE(match.form.Computer->Menu->takeBack->isEnabled(), backTo >= 0);
    for (int i = 0; i < times; ++i)
        match.form.Computer->Menu->takeBack->trigger();
    if (backTo < 0) {
        QVERIFY(Snapshot(match.form) == before);
        return;
    }
    if (then == "think")
        QTRY_COMPARE(match.stoppedSearches(), 1);

    // The same position reached directly, with the same moves of the computer's.
    ComputerWindow direct;
    addMoves(direct, computerMoves);
    setStart(direct.form, start);
    direct.start(computerPlays);
    play(direct, std::vector<int>(clicks.begin(), clicks.begin() + backTo));
    WAIT_FOR_PERSON(direct);
    QTest::qWait(50);
    const Snapshot back(match.form);
    const Snapshot reached(direct.form);
    QCOMPARE(back.owners, reached.owners);
    QCOMPARE(back.status, reached.status);
    QCOMPARE(back.turn, reached.turn);
    QCOMPARE(back.blue, reached.blue);
    QCOMPARE(back.red, reached.red);
    QCOMPARE(back.selected, reached.selected);
    QVERIFY(!back.selecting);
    // A set position was never painted, so only a game from its start has a picture to compare.
    if (start.isEmpty()) {
        QVERIFY(back.board == reached.board);
        QVERIFY(back.background == reached.background);
    }
    QCOMPARE(match.form.computerTurnShown().has_value(),
             direct.form.computerTurnShown().has_value());

    if (!next.isEmpty()) {
        const int searched = match.searches();
        play(match, points(next));
        QTRY_VERIFY(match.searches() > searched);
    }
}

void TestComputerGame::marks_data()
{
    QTest::addColumn<QString>("computerMoves");
    QTest::addColumn<QString>("personClicks");
    QTest::addColumn<QString>("marks"); // point and shape: a arrived, l left, t taken
    QTest::addColumn<QString>("said");  // in the board's description, in Slovak

    QTest::newRow("a placement") << "22"
                                 << "1"
                                 << "22a"
                                 << "Počítač položil kameň na bod 22.";
    QTest::newRow("a placement that takes")
        << "22,23,24 1"
        << "1 4 7"
        << "24a 1t"
        << "Počítač položil kameň na bod 24. Potom vzal kameň z bodu 1.";
    QTest::newRow("a move") << QStringLiteral("%1,24 23").arg(ComputerPlaces)
                            << QStringLiteral("%1 20 17").arg(PersonPlaces) << "23a 24l"
                            << "Počítač presunul kameň z bodu 24 na bod 23.";
}

void TestComputerGame::marks()
{
    QFETCH(QString, computerMoves);
    QFETCH(QString, personClicks);
    QFETCH(QString, marks);
    QFETCH(QString, said);
    ComputerWindow match;
    addMoves(match, computerMoves);
    match.start(Red);
    const std::vector<int> clicks = points(personClicks);
    play(match, clicks);
    WAIT_FOR_PERSON(match);
    QTRY_COMPARE(match.searches(), int(computerMoves.count(',')) + 1);

    for (const QString& mark : marks.split(' ')) {
        const int point = mark.chopped(1).toInt();
        const MarkShape shape = mark.endsWith('a')   ? MarkShape::Arrived
                                : mark.endsWith('l') ? MarkShape::Left
                                                     : MarkShape::Taken;
        QVERIFY2(marked(match.form, point, shape), qPrintable(mark));
        // The stone keeps its colour at its centre; an emptied point stays white there.
        QCOMPARE(pixelAt(match.form, point, {0, 0}),
                 shape == MarkShape::Arrived ? mlyn::colours::Red
                 : shape == MarkShape::Taken ? mlyn::colours::Black
                                             : mlyn::colours::White);
    }
    QVERIFY2(boardDescription(match.form).endsWith(' ' + said),
             qPrintable(boardDescription(match.form)));

    // Any click of the person's on the board takes them away.
    QTest::mouseClick(match.form.Image1, Qt::LeftButton, {}, QPoint(280, 280));
    for (const QString& mark : marks.split(' ')) {
        const int point = mark.chopped(1).toInt();
        for (MarkShape shape : {MarkShape::Arrived, MarkShape::Left, MarkShape::Taken})
            QVERIFY(!marked(match.form, point, shape));
    }
    QVERIFY(!boardDescription(match.form).contains(QStringLiteral("Počítač")));
}

void TestComputerGame::hint_data()
{
    QTest::addColumn<QString>("computerMoves");
    QTest::addColumn<QString>("personClicks");
    QTest::newRow("placing") << "22"
                             << "1";
    QTest::newRow("moving") << ComputerPlaces << PersonPlaces;
}

void TestComputerGame::hint()
{
    QFETCH(QString, computerMoves);
    QFETCH(QString, personClicks);
    ComputerWindow match;
    addMoves(match, computerMoves);
    match.start(Red);
    play(match, points(personClicks));
    WAIT_FOR_PERSON(match);
    const int searched = match.searches();
    match.computer->engine = std::make_shared<mlyn::Engine>();
    match.computer->depth = 2; // the level's strength is in its limits; a test needs no more
    const Snapshot before(match.form);

    match.form.Computer->Menu->hint->trigger();
    QTRY_VERIFY(match.form.hintShown());
    QCOMPARE(match.searches(), searched + 1);
    QCOMPARE(match.computer->limits.back().level, mlyn::Level::Hard);
    QVERIFY(match.computer->limits.back().time <= std::chrono::seconds(1));
    const mlyn::TurnChange hint = *match.form.hintShown();
    QCOMPARE(hint.player, int(Blue));

    // A legal turn of the person's, and the game as it was.
    bool legal = false;
    for (const std::vector<int>& turn : mlyn::legalTurns(match.form.game)) {
        mlyn::NullView nowhere;
        mlyn::Game after(match.form.game, nowhere);
        for (int point : turn)
            after.click(after.A[point].X, after.A[point].Y);
        const mlyn::TurnChange change = mlyn::changeOf(match.form.game.A, after.A, Blue);
        legal = legal ||
                (change.from == hint.from && change.to == hint.to && change.taken == hint.taken);
    }
    QVERIFY(legal);
    const Snapshot after(match.form);
    QCOMPARE(after.owners, before.owners);
    QCOMPARE(after.status, before.status);
    QCOMPARE(after.turn, before.turn);
    QVERIFY(after.background == before.background);

    QVERIFY(marked(match.form, hint.to, MarkShape::HintPoint));
    if (hint.from != 0)
        QVERIFY(marked(match.form, hint.from, MarkShape::HintStone));
    const QString said = hint.from != 0
                             ? QStringLiteral("Rada: presuňte kameň z bodu %1 na bod %2.")
                                   .arg(hint.from)
                                   .arg(hint.to)
                             : QStringLiteral("Rada: položte kameň na bod %1.").arg(hint.to);
    QVERIFY2(boardDescription(match.form).contains(said), qPrintable(boardDescription(match.form)));

    QTest::mouseClick(match.form.Image1, Qt::LeftButton, {}, QPoint(280, 280));
    QVERIFY(!match.form.hintShown());
    QVERIFY(!marked(match.form, hint.to, MarkShape::HintPoint));
}

void TestComputerGame::hintOnTheComputersTurn()
{
    ComputerWindow match;
    match.computer->hold(true);
    match.start(Blue);
    QTRY_COMPARE(match.searches(), 1);
    match.form.Computer->Menu->hint->trigger();
    QTest::qWait(50);
    QCOMPARE(match.searches(), 1);
    QCOMPARE(match.stoppedSearches(), 0);
    QVERIFY(!match.form.hintShown());
}

namespace {
enum class Moment { Start, PersonsTurn, ComputerThinks, ComputerWaitsToShow, End, FailedSearch };
}

void TestComputerGame::hintAndReviewWhenTheyCanAct_data()
{
    QTest::addColumn<int>("row"); // a Moment
    QTest::addColumn<bool>("hint");
    QTest::addColumn<bool>("review");
    QTest::newRow("the start: nothing to review") << int(Moment::Start) << true << false;
    QTest::newRow("the person's turn") << int(Moment::PersonsTurn) << true << true;
    // Its move would drop a review at once, and the board is not the person's to be hinted.
    QTest::newRow("the computer thinks") << int(Moment::ComputerThinks) << false << false;
    QTest::newRow("the computer's move waits to show")
        << int(Moment::ComputerWaitsToShow) << false << false;
    QTest::newRow("after the end: no turn to hint") << int(Moment::End) << false << true;
    // The person plays both sides, which no hint serves, and may review them.
    QTest::newRow("after a failed search") << int(Moment::FailedSearch) << false << true;
}

// Hint and Review game are greyed out wherever they would do nothing, or be dropped at once.
void TestComputerGame::hintAndReviewWhenTheyCanAct()
{
    QFETCH(int, row);
    const auto moment = Moment(row);
    QFETCH(bool, hint);
    QFETCH(bool, review);
    ComputerWindow match;
    match.computer->fail = moment == Moment::FailedSearch;
    match.computer->hold(moment == Moment::ComputerThinks);
    match.computer->add({5});
    match.start(Red, moment == Moment::ComputerWaitsToShow ? 30s : 0ms);
    WAIT_FOR_PERSON(match);
    if (moment == Moment::End) {
        match.form.openGame(WonGame, QStringLiteral("won.mlyn"), mlyn::Empty, {});
        QVERIFY(match.form.game.hasBoard());
    } else if (moment != Moment::Start) {
        clickPoint(match.form, 1);
        if (moment == Moment::PersonsTurn)
            WAIT_FOR_PERSON(match);
        else if (moment == Moment::FailedSearch)
            QTRY_COMPARE(match.boxes.messages.size(), 1);
        else
            QTRY_COMPARE(match.searches(), 1);
    }
    if (moment == Moment::ComputerWaitsToShow) {
        const auto answers = [&] {
            std::lock_guard lock(match.computer->mutex);
            return match.computer->answers.size();
        };
        QTRY_COMPARE(answers(), std::size_t(1));
        QTest::qWait(50); // for the answer to come to the window's thread
    }
    const mlyn::ComputerMenu& menu = *match.form.Computer->Menu;
    QCOMPARE(menu.hint->isEnabled(), hint);
    QCOMPARE(menu.review->isEnabled(), review);
}

void TestComputerGame::draws_data()
{
    QTest::addColumn<int>("turns");
    QTest::addColumn<bool>("shuffle");
    QTest::addColumn<int>("reason");
    QTest::newRow("the same position a third time") << 8 << true << int(ComputerText::Repetition);
    QTest::newRow("100 turns without a mill") << 100 << false << int(ComputerText::NoMill);
}

void TestComputerGame::draws()
{
    QFETCH(int, turns);
    QFETCH(bool, shuffle);
    QFETCH(int, reason);
    ComputerWindow match;
    const Turns walk = split(walkClicks(turns, shuffle));
    addMoves(match, walk.computer.join(','));
    match.computer->add({9}); // a move it must never make
    setStart(match.form, WalkAt);
    match.start(Red);
    play(match, walk.person);
    QTRY_COMPARE(match.boxes.messages.size(), 1);
    const QString draw = text(ComputerText::Draw);
    QCOMPARE(match.boxes.messages[0], draw + '\n' + text(ComputerText(reason)));
    QCOMPARE(match.status(), draw);
    QTest::qWait(100); // time for a move that should not come
    QCOMPARE(match.searches(), turns / 2);
    QVERIFY(match.form.Computer->Menu->takeBack->isEnabled());
}

void TestComputerGame::endReasons_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("noLines"); // a board file whose points have no neighbours
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QString>("LANG");
    QTest::addColumn<int>("winner");
    QTest::addColumn<int>("reason");
    QTest::newRow("fewer than three stones")
        << "bb. .b. ... ... ..b ... .r. rr./19/4/3" << false << "15 3 22"
        << "sk" << int(Message::BlueWins) << int(ComputerText::FewerThanThree);
    QTest::newRow("no move left") << "brb brb ... br. rrb ... br. rbr/16/9/9" << false << "21"
                                  << "de" << int(Message::RedWins) << int(ComputerText::NoMove);
    // Over before its first turn, which the game says as it starts.
    QTest::newRow("both blocked, which is blue's win")
        << WalkAt << true << ""
        << "en" << int(Message::BlueWins) << int(ComputerText::BothBlocked);
}

void TestComputerGame::endReasons()
{
    QFETCH(QString, start);
    QFETCH(bool, noLines);
    QFETCH(QString, clicks);
    QFETCH(QString, LANG);
    QFETCH(int, winner);
    QFETCH(int, reason);
    ComputerWindow match;
    if (noLines) {
        QFile file(match.data.file("data.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QStringList values = QString::fromLatin1(file.readAll()).split('\n');
        file.close();
        // Five lines a point; the last lists its neighbours.
        for (int i = 0; i + 5 <= values.size(); i += 5)
            values[i + 4] = QStringLiteral("0 0 0 0");
        match.data.write("data.txt", values.join('\n').toLatin1());
        match.form.MenuItem1->trigger();
    }
    switchLanguage(match.form, LANG);
    setStart(match.form, start);
    match.start(Red);
    // All the person's: the status box still speaks the language of the last message.
    for (int point : points(clicks))
        clickPoint(match.form, point);
    QTRY_COMPARE(match.boxes.messages.size(), 1);
    const int loser = Message(winner) == Message::BlueWins ? Red : Blue;
    QString why = text(ComputerText(reason), LANG);
    if (why.contains(QLatin1String("%1")))
        why = why.arg(mlyn::colourName(loser, LANG));
    QCOMPARE(match.boxes.messages[0], mlyn::messageText(Message(winner), LANG) + '\n' + why);
    QCOMPARE(match.status(), mlyn::messageText(Message(winner), LANG));
}

void TestComputerGame::endHolds_data()
{
    QTest::addColumn<int>("computerPlays");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("computerMoves");
    QTest::addColumn<QString>("personClicks"); // the last ends the game
    QTest::addColumn<QString>("lastTurn");     // as the move list marks it
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("after"); // clicks the game must refuse
    // Red's move closes a mill and leaves blue without a move: no stone is owed any more.
    QTest::newRow("a mill that wins at once")
        << int(Blue) << "bbr r.r .r. r.. ..r ... ... brb/20/4/7"
        << ""
        << "8 5"
        << "d5-d6"
        << "0-1"
        << "2";
    QTest::newRow("a win by blocking") << int(Red) << "brb brb ... br. rrb ... br. rbr/16/9/9"
                                       << ""
                                       << "21"
                                       << "f2"
                                       << "0-1"
                                       << "9 13";
    const Turns walk = split(walkClicks(8, true));
    QString clicks;
    for (int point : walk.person)
        clicks += QStringLiteral("%1 ").arg(point);
    QTest::newRow("a draw by repetition")
        << int(Red) << WalkAt << walk.computer.join(',') << clicks.trimmed() << "d6-b6"
        << "1/2-1/2"
        << "1 2";
}

// Once the game has ended it stays so: the board takes no more turns, says how to go on, and the
// move list, the record and the kept games keep the end.
void TestComputerGame::endHolds()
{
    QFETCH(int, computerPlays);
    QFETCH(QString, start);
    QFETCH(QString, computerMoves);
    QFETCH(QString, personClicks);
    QFETCH(QString, lastTurn);
    QFETCH(QString, result);
    QFETCH(QString, after);
    ComputerWindow match;
    addMoves(match, computerMoves);
    match.computer->add({9}); // a move it must never make
    setStart(match.form, start);
    match.start(computerPlays);
    // A position set up by hand starts without a prompt to wait for.
    if (computerMoves.isEmpty())
        for (int point : points(personClicks))
            clickPoint(match.form, point);
    else
        play(match, points(personClicks));
    QTRY_COMPARE(match.boxes.messages.size(), 1);
    const int searches = match.searches();
    const QString moves = match.form.Computer->Moves->toPlainText();
    QCOMPARE(match.form.Computer->Moves->markedTurn(), lastTurn);
    QVERIFY2(moves.contains('\n' + result + '\n'), qPrintable(moves));
    const Snapshot ended(match.form);
    for (int point : points(after)) {
        clickPoint(match.form, point);
        QCOMPARE(match.status(), text(ComputerText::GameOver));
        QCOMPARE(owners(match.form.game), ended.owners);
    }
    QTest::qWait(100); // time for a move that should not come
    QCOMPARE(match.searches(), searches);
    QCOMPARE(match.boxes.messages.size(), 1);
    QCOMPARE(match.form.Computer->Moves->toPlainText(), moves);
    match.form.Computer->Menu->copy->trigger();
    const QString record = QGuiApplication::clipboard()->text();
    QVERIFY2(record.contains("[Result \"" + result + "\"]"), qPrintable(record));
    QVERIFY2(record.trimmed().endsWith(lastTurn + ' ' + result), qPrintable(record));
    match.waitForWrites();
    QVERIFY(match.data.keptGames().isEmpty());
    // Taking back lets the game go on, and the end comes again the same way.
    match.form.Computer->Menu->takeBack->trigger();
    QVERIFY(!match.form.Computer->Moves->toPlainText().contains(result));
    match.form.Computer->Menu->redo->trigger();
    QCOMPARE(match.form.Computer->Moves->toPlainText(), moves);
    match.waitForWrites();
    QVERIFY(match.data.keptGames().isEmpty());
}

void TestComputerGame::levelRemembered()
{
    QCOMPARE(mlyn::storedLevel(), mlyn::Level::Normal);
    ComputerWindow match;
    match.start(Red);
    match.form.Computer->Menu->level[2]->trigger();
    QVERIFY(QFile::exists(settingsFile()));
    QCOMPARE(mlyn::storedLevel(), mlyn::Level::Hard);
    match.form.Computer->Menu->level[0]->trigger();
    QCOMPARE(mlyn::storedLevel(), mlyn::Level::Easy);
    // Without --level the program takes the level kept; with it, the level given.
    QVERIFY(!mlyn::readCommandLine({"mlyn", "--computer", "red"}).level);
    QVERIFY(mlyn::readCommandLine({"mlyn", "--computer", "red", "--level", "hard"}).level ==
            mlyn::Level::Hard);
}

void TestComputerGame::brokenSettingsIgnored_data()
{
    QTest::addColumn<QByteArray>("contents"); // empty: a folder where the file should be
    QTest::newRow("bytes that are no settings") << QByteArray("\xff[[=\n\x01level=hard\n");
    QTest::newRow("a level unknown") << QByteArray("[computer]\nlevel=expert\n");
    QTest::newRow("a level of another case") << QByteArray("[computer]\nlevel=HARD\n");
    QTest::newRow("a folder in its place") << QByteArray();
}

void TestComputerGame::brokenSettingsIgnored()
{
    QFETCH(QByteArray, contents);
    QDir().mkpath(m_config.filePath(QStringLiteral("mlyn")));
    if (contents.isEmpty()) {
        QVERIFY(QDir().mkpath(settingsFile()));
    } else {
        QFile file(settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
        QVERIFY(file.flush()); // before the time is set, which a later write would move
        // QSettings keeps what it read of a file while the file's size and time stay the same,
        // and a file written anew within the clock's tick keeps both: the last row's level, of
        // the same length, would be read from its cache.
        QVERIFY(file.setFileTime(QDateTime(QDate(2000, 1, 1), QTime(0, 0)),
                                 QFileDevice::FileModificationTime));
    }
    QCOMPARE(mlyn::storedLevel(), mlyn::Level::Normal);
    // Choosing a level still works, whatever becomes of the file.
    ComputerWindow match;
    match.start(Red);
    match.form.Computer->Menu->level[2]->trigger();
    QVERIFY(match.form.Computer->Menu->level[2]->isChecked());
    QVERIFY(match.boxes.errors.isEmpty());
}

void TestComputerGame::unkeptChoiceSaysSo_data()
{
    QTest::addColumn<QString>("choice");    // what the person asks to keep
    QTest::addColumn<bool>("folderInside"); // a folder in the file's place, else a file in the
                                            // folder's
    QTest::addColumn<QString>("LANG");
    QTest::newRow("a name, a folder in the file's place") << "name" << true << "sk";
    QTest::newRow("a name, a file in the folder's place") << "name" << false << "de";
    QTest::newRow("a level, a folder in the file's place") << "level" << true << "en";
    QTest::newRow("a level, a file in the folder's place") << "level" << false << "sk";
}

// A name or a level the settings file cannot keep is said in a box, in the window's language; the
// name stays the one before, the level holds in this window.
void TestComputerGame::unkeptChoiceSaysSo()
{
    QFETCH(QString, choice);
    QFETCH(bool, folderInside);
    QFETCH(QString, LANG);
    const QString folder = m_config.filePath(QStringLiteral("mlyn"));
    const auto restore = qScopeGuard([&] {
        QFile::remove(folder);
        QDir(folder).removeRecursively();
    });
    if (folderInside) {
        QVERIFY(QDir().mkpath(settingsFile()));
    } else {
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    ComputerWindow match;
    match.start(Red);
    switchLanguage(match.form, LANG);
    const QString heading = match.form.Computer->Moves->heading();
    if (choice == "name") {
        match.boxes.answer = [](QDialog& dialog) {
            dialog.findChild<QLineEdit*>()->setText(QStringLiteral("Anna"));
            return int(QDialog::Accepted);
        };
        match.form.Computer->Menu->name->trigger();
        QCOMPARE(match.boxes.messages,
                 QStringList{text(ComputerText::NameNotKept, LANG).arg(settingsFile())});
        QCOMPARE(match.form.Computer->Moves->heading(), heading);
    } else {
        match.form.Computer->Menu->level[2]->trigger();
        QCOMPARE(match.boxes.messages,
                 QStringList{text(ComputerText::LevelNotKept, LANG).arg(settingsFile())});
        QVERIFY(match.form.Computer->Menu->level[2]->isChecked());
        QVERIFY(match.form.Computer->Moves->heading().endsWith(QStringLiteral(" hard")));
    }
    QVERIFY(match.boxes.errors.isEmpty());
}

void TestComputerGame::failedSearch()
{
    ComputerWindow match;
    switchLanguage(match.form, "en");
    match.computer->fail = true;
    match.start(Blue);
    QTRY_COMPARE(match.boxes.messages.size(), 1);
    QCOMPARE(match.boxes.messages[0],
             text(ComputerText::SearchFailed, "en").arg(QLatin1String("std::bad_alloc")));
    // The person plays on for both, and blue's turns are no longer the computer's to mark.
    clickPoint(match.form, 1);
    QVERIFY(!match.form.computerTurnShown());
    QVERIFY(!marked(match.form, 1, MarkShape::Arrived));
    for (int point : {2, 3})
        clickPoint(match.form, point);
    QCOMPARE(owners(match.form.game), compact("brb ... ... ... ... ... ... ..."));
    QCOMPARE(match.searches(), 1);
    QVERIFY(match.form.Computer->Menu->takeBack->isEnabled());

    // New Game brings the computer back.
    {
        std::lock_guard lock(match.computer->mutex);
        match.computer->fail = false;
    }
    match.computer->add({5});
    match.form.MenuItem1->trigger();
    QTRY_COMPARE(owners(match.form.game), compact("... .b. ... ... ... ... ... ..."));
}

// A computer that gave up after a failed search plays again in a game opened after it.
void TestComputerGame::openAfterAFailedSearch()
{
    ComputerWindow match;
    match.computer->fail = true;
    match.start(Blue);
    QTRY_COMPARE(match.boxes.messages.size(), 1);
    {
        std::lock_guard lock(match.computer->mutex);
        match.computer->fail = false;
    }
    match.computer->add({5});
    // Blue's stone on d6 leaves red, the person, to place; the computer plays blue.
    match.form.openGame("1. a7 a1", QStringLiteral("x.mlyn"), Blue, {});
    QTRY_COMPARE(owners(match.form.game), compact("b.. .b. ... ... ... ... ... r.."));
    QCOMPARE(match.boxes.messages.size(), 1);
}

// The other colour asks for a new game; when the board file is gone, none starts, and the game in
// play goes on as it was, the computer keeping its colour.
void TestComputerGame::colourChangeWhoseNewGameFails()
{
    ComputerWindow match;
    match.computer->add({22});
    match.start(Red);
    match.data.remove("data.txt");
    match.form.Computer->Menu->colour[1]->trigger();
    QCOMPARE(match.boxes.errors.size(), 1);
    QVERIFY(match.form.Computer->Menu->colour[0]->isChecked() &&
            !match.form.Computer->Menu->colour[1]->isChecked());
    play(match, {1});
    QTRY_COMPARE(owners(match.form.game), compact("b.. ... ... ... ... ... ... r.."));
    QCOMPARE(match.searches(), 1);
    match.form.Computer->Menu->takeBack->trigger();
    QCOMPARE(owners(match.form.game), QString(24, '.'));

    // With the file back the choice takes effect: the computer opens as blue.
    QVERIFY(QFile::copy(QStringLiteral(MLYN_DATA_DIR "/data.txt"), match.data.file("data.txt")));
    match.computer->add({5});
    match.form.Computer->Menu->colour[1]->trigger();
    match.person = Red;
    WAIT_FOR_PERSON(match);
    QVERIFY(match.form.Computer->Menu->colour[1]->isChecked());
    QCOMPARE(owners(match.form.game), compact("... .b. ... ... ... ... ... ..."));
}

QTEST_MAIN(TestComputerGame)
#include "tst_computergame.moc"
