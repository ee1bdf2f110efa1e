// The game against the computer played from the keyboard alone, and what a screen reader hears of
// it: the point under the cursor, the cursor's moves and the status box's prompts.
#include "boardkeys.h"
#include "computerwindow.h"
#include "gamerecord.h"
#include "movelist.h"
#include "nullview.h"

#include <QAccessible>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <map>

using namespace testing;
using mlyn::Message;

namespace {

std::vector<mlyn::TurnChange> wonGame()
{
    const auto read = mlyn::readRecord(WonGame, standardBoard());
    if (!std::holds_alternative<mlyn::Match::State>(read))
        qFatal("the won game does not read");
    return std::get<mlyn::Match::State>(read).turns;
}

// Keys by their names, or characters to type, separated by spaces.
void press(QWidget* target, const QString& keys)
{
    static const std::map<QString, Qt::Key> named{
        {"Left", Qt::Key_Left},     {"Right", Qt::Key_Right}, {"Up", Qt::Key_Up},
        {"Down", Qt::Key_Down},     {"Home", Qt::Key_Home},   {"End", Qt::Key_End},
        {"Return", Qt::Key_Return}, {"Enter", Qt::Key_Enter}, {"Space", Qt::Key_Space},
        {"Escape", Qt::Key_Escape}};
    for (const QString& key : keys.split(' ', Qt::SkipEmptyParts)) {
        if (const auto at = named.find(key); at != named.end())
            QTest::keyClick(target, at->second);
        else
            QTest::keyClicks(target, key);
    }
}

// The keyboard reaches only the active window.
void activate(TForm1& form)
{
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        qFatal("the window does not become active");
}

// The person's first stone on a7, from the keyboard, and the computer's answer on a1.
void placeFirstStone(ComputerWindow& match)
{
    match.computer->add({22});
    match.start(Red);
    activate(match.form);
    press(match.form.Image1, "a7 Return");
    WAIT_FOR_PERSON(match);
}

QAccessibleInterface* focusedPoint(TForm1& form)
{
    return QAccessible::queryAccessibleInterface(form.Image1)->focusChild();
}

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cursorMoves_data();
    void cursorMoves();
    void wholeGameFromTheKeyboard();
    void pointsAsAReaderHearsThem_data();
    void pointsAsAReaderHearsThem();
    void shortcutsFromTheBoard();
    void statusSpeaksTheNewLanguage();
    void frameShowsWhileTheBoardHasTheFocus();
    void twoPlayerBoardTakesNoKeys();
    void helpPageHidesTheBoard_data();
    void helpPageHidesTheBoard();
};

void TestKeyboard::initTestCase()
{
    // Names are asked for while a reader is running. The events sent to readers need a bridge to
    // one, which no platform of the tests has; what a reader asks on them is what is tested.
    QAccessible::setActive(true);
}

void TestKeyboard::cursorMoves_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("at");
    // clang-format off
    QTest::newRow("along a line to the right") << "Right" << "d7";
    QTest::newRow("along a line down") << "Down" << "a4";
    QTest::newRow("no point beyond the edge") << "Left Up" << "a7";
    QTest::newRow("up a line from d2") << "d2 Up" << "d3";
    QTest::newRow("no line up from d3: the nearest point up") << "d3 Up" << "d5";
    QTest::newRow("End and Home") << "End" << "g1";
    QTest::newRow("Home") << "d2 Home" << "a7";
    QTest::newRow("a name in capitals") << "D2" << "d2";
    QTest::newRow("a wrong letter forgotten") << "x f 4" << "f4";
    QTest::newRow("Escape forgets half a name") << "Right d Escape 2" << "d7";
    QTest::newRow("the cursor stays from turn to turn") << "g1 Return Up" << "g4";
    // clang-format on
}

void TestKeyboard::cursorMoves()
{
    QFETCH(QString, keys);
    QFETCH(QString, at);
    ComputerWindow match;
    match.computer->add({1});
    match.start(Red);
    activate(match.form);
    QVERIFY(match.form.Image1->hasFocus());
    QVERIFY(!match.form.Computer->Keys->shown()); // until a key moves it
    press(match.form.Image1, keys);
    WAIT_FOR_PERSON(match);
    QVERIFY(match.form.Computer->Keys->shown());
    QCOMPARE(match.form.pointName(match.form.Computer->Keys->point()), at);
    QVERIFY(focusedPoint(match.form)->text(QAccessible::Name).startsWith(at + ", "));
    QVERIFY(focusedPoint(match.form)->state().focused);
}

// Every turn of a won game: the person's from key events alone, the computer's by its stand-in.
// The end is the one the same clicks give.
void TestKeyboard::wholeGameFromTheKeyboard()
{
    const std::vector<mlyn::TurnChange> turns = wonGame();
    const mlyn::PointNames names(standardBoard());
    ComputerWindow match;
    for (std::size_t t = 1; t < turns.size(); t += 2)
        match.computer->add(mlyn::clicksOf(turns[t]));
    match.start(Red);
    activate(match.form);
    for (std::size_t t = 0; t < turns.size(); t += 2) {
        for (int point : mlyn::clicksOf(turns[t])) {
            WAIT_FOR_PERSON(match);
            press(match.form.Image1, QString::fromStdString(names.name(point)) + " Space");
        }
    }
    QTRY_COMPARE(match.boxes.messages.size(), 1);
    QCOMPARE(match.status(), mlyn::messageText(Message::BlueWins, "sk"));

    // The same clicks by mouse.
    mlyn::NullView view;
    mlyn::Game clicked(view);
    clicked.start(standardBoard());
    for (const mlyn::TurnChange& turn : turns)
        for (int point : mlyn::clicksOf(turn))
            clicked.clickPoint(point);
    QCOMPARE(owners(match.form.game), owners(clicked));
    QCOMPARE(match.form.game.POLOZENE, clicked.POLOZENE);
    QCOMPARE(match.form.Computer->Moves->toPlainText().section('\n', 0, 0),
             QStringLiteral("  1. d6 b4"));
}

void TestKeyboard::pointsAsAReaderHearsThem_data()
{
    QTest::addColumn<QString>("LANG");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("said");
    // clang-format off
    QTest::newRow("sk, empty") << "sk" << "g4" << "g4, prázdny bod";
    QTest::newRow("sk, blue") << "sk" << "f4" << "f4, modrý kameň";
    QTest::newRow("en, red") << "en" << "a1" << "a1, red stone";
    QTest::newRow("en, selected") << "en" << "f4 Return" << "f4, blue stone, selected";
    QTest::newRow("de, empty") << "de" << "g4" << "g4, leer";
    QTest::newRow("de, selected") << "de" << "f4 Space" << "f4, blauer Stein, ausgewählt";
    // clang-format on
}

void TestKeyboard::pointsAsAReaderHearsThem()
{
    QFETCH(QString, LANG);
    QFETCH(QString, keys);
    QFETCH(QString, said);
    ComputerWindow match;
    match.start(Red);
    // Blue to move; g4 empty, f4 blue, a1 red.
    match.form.openGame(QByteArray(WonGame).left(QByteArray(WonGame).indexOf(" 10.")),
                        QStringLiteral("x"), mlyn::Empty, {});
    WAIT_FOR_PERSON(match);
    switchLanguage(match.form, LANG);
    activate(match.form);
    match.form.Image1->setFocus();
    press(match.form.Image1, keys);
    QAccessibleInterface* point = focusedPoint(match.form);
    QCOMPARE(point->text(QAccessible::Name), said);
    QVERIFY(point->state().focused);
    // The point a reader finds among the board's children, where the mouse would click it.
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(match.form.Image1);
    QCOMPARE(board->childCount(), mlyn::PointCount);
    const int index = board->indexOfChild(point);
    QCOMPARE(board->child(index), point);
    QCOMPARE(point->parent(), board);
    const int at = match.form.Computer->Keys->point();
    QCOMPARE(point->rect().center(),
             match.form.Image1->mapToGlobal(centreOf(match.form, at)) - QPoint(1, 1));
}

// The board takes letters for names, but leaves the window its shortcuts.
void TestKeyboard::shortcutsFromTheBoard()
{
    ComputerWindow match;
    placeFirstStone(match);
    QTest::keyClick(match.form.Image1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(owners(match.form.game), QString(24, '.'));
    QTest::keyClick(match.form.Image1, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(owners(match.form.game), compact("b.. ... ... ... ... ... ... r.."));
    QVERIFY(match.form.Image1->hasFocus());
}

// The prompt changes to the new language at once.
void TestKeyboard::statusSpeaksTheNewLanguage()
{
    ComputerWindow match;
    placeFirstStone(match);
    switchLanguage(match.form, "en");
    QCOMPARE(match.status(), mlyn::messageText(Message::BlueToPlace, "en"));
    switchLanguage(match.form, "de");
    QCOMPARE(match.status(), mlyn::messageText(Message::BlueToPlace, "de"));
}

// Four black corners round the point, on white whatever stands there, once a key has moved the
// cursor and while the board has the focus.
void TestKeyboard::frameShowsWhileTheBoardHasTheFocus()
{
    ComputerWindow match;
    match.start(Red);
    activate(match.form);
    const auto corner = [&](int point) {
        QImage& canvas = match.form.Image1->canvas();
        const double s = canvas.devicePixelRatio();
        const QPoint at = centreOf(match.form, point) + QPoint(-34, -34);
        return canvas.pixel(int(at.x() * s), int(at.y() * s));
    };
    QCOMPARE(corner(1), mlyn::colours::White);
    press(match.form.Image1, "a7");
    QCOMPARE(corner(1), mlyn::colours::Black);
    press(match.form.Image1, "Right");
    QCOMPARE(corner(1), mlyn::colours::White);
    QCOMPARE(corner(2), mlyn::colours::Black);
    QTest::keyClick(match.form.Image1, Qt::Key_Tab);
    QVERIFY(match.form.Memo1->hasFocus());
    QCOMPARE(corner(2), mlyn::colours::White);
    QTest::keyClick(match.form.Memo1, Qt::Key_Backtab);
    QVERIFY(match.form.Image1->hasFocus());
    QCOMPARE(corner(2), mlyn::colours::Black);
}

void TestKeyboard::twoPlayerBoardTakesNoKeys()
{
    DataDir data;
    RecordingBoxes boxes;
    TForm1 form(boxes);
    form.show();
    QCOMPARE(form.Image1->focusPolicy(), Qt::NoFocus);
    QVERIFY(!form.Computer);
    press(form.Image1, "d2 Return Space");
    QCOMPARE(owners(form.game), QString(24, '.'));
    QCOMPARE(QAccessible::queryAccessibleInterface(form.Image1)->childCount(), 0);
}

void TestKeyboard::helpPageHidesTheBoard_data()
{
    QTest::addColumn<bool>("computerHelp");
    QTest::newRow("the window's help") << false;
    QTest::newRow("the help on playing the computer") << true;
}

// A board that a help page hides plays nothing, from the keyboard as from the mouse.
void TestKeyboard::helpPageHidesTheBoard()
{
    QFETCH(bool, computerHelp);
    ComputerWindow match;
    match.start(Red);
    activate(match.form);
    (computerHelp ? match.form.Computer->Menu->help : match.form.MenuItem3)->trigger();
    press(match.form.Image1, "d2 Return");
    QTest::qWait(50);
    QCOMPARE(owners(match.form.game), QString(24, '.'));
    QVERIFY(match.form.Computer->Moves->toPlainText().isEmpty());
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
