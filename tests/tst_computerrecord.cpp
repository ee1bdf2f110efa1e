#include "computerwindow.h"
#include "movelist.h"
#include "playername.h"
#include "texts.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QtTest>

using namespace testing;
using mlyn::ComputerText;

namespace {

// The same game before its last turn: the person, blue, is to play it.
QByteArray beforeTheEnd() { return QByteArray(WonGame).replace("16. a4-b4xa7 1-0", ""); }

QString text(ComputerText t, const char* LANG = "sk") { return mlyn::computerText(t, LANG); }

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The person's clicks, each when the person is asked to act.
void play(ComputerWindow& match, std::initializer_list<int> clicks)
{
    for (int point : clicks) {
        WAIT_FOR_PERSON(match);
        clickPoint(match.form, point);
    }
    WAIT_FOR_PERSON(match);
}

// What a person can see of the game: the board, the counters, the status and the move list.
QString seen(TForm1& form)
{
    return QStringLiteral("%1 %2/%3/%4 [%5] %6")
        .arg(owners(form.game))
        .arg(form.game.POLOZENE)
        .arg(form.game.HRAC1)
        .arg(form.game.HRAC2)
        .arg(form.Memo1->toPlainText(), form.Computer->Moves->toPlainText());
}

ComputerSettings settingsFor(const std::shared_ptr<Computer>& computer, int colour,
                             mlyn::Level level = mlyn::Level::Easy)
{
    ComputerSettings settings;
    settings.colour = colour;
    settings.limits = mlyn::limitsFor(level);
    settings.movePause = 0ms;
    settings.takePause = 0ms;
    settings.chooser = chooserOf(computer);
    return settings;
}

} // namespace

class TestComputerRecord : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void moveListFollowsTheGame();
    void redoAfterADifferentTurnIsGone();
    void savedGameOpensAgain();
    void studyFromAPosition();
    void computerPlaysAStudyToItsEnd();
    void openedRecordTakesItsColourAndLevel_data();
    void openedRecordTakesItsColourAndLevel();
    void levelOfAGameTakenUpIsItsAlone_data();
    void levelOfAGameTakenUpIsItsAlone();
    void openedWithTheOtherColour_data();
    void openedWithTheOtherColour();
    void savedAsTheFileIsChosen();
    void badRecordsChangeNothing_data();
    void badRecordsChangeNothing();
    void failedSaveSaysSo();
    void keptGameOutlivesTheWindow();
    void keptGameForgottenWhenOver_data();
    void keptGameForgottenWhenOver();
    void damagedKeptGameSetAside();
    void badRecordAtStartCostsNoKeptGame();
    void openedGameKeepsTheOneItReplaces_data();
    void openedGameKeepsTheOneItReplaces();
    void twoWindowsKeepTwoGames();
    void reviewMarksWhereTheGameWasLost();
    void reviewStopsAndIsDropped();
    void reviewBoxStandsBesideTheWindow_data();
    void reviewBoxStandsBesideTheWindow();

private:
    QTemporaryDir m_config; // stands for the user's configuration folder
};

void TestComputerRecord::initTestCase()
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_config.path());
}

void TestComputerRecord::moveListFollowsTheGame()
{
    ComputerWindow match;
    // Blue's mill a7 d7 g7 takes a1; the computer answers each placement.
    match.computer->add({22});
    match.computer->add({23});
    match.computer->add({10});
    match.start(Red);
    mlyn::MoveList& moves = *match.form.Computer->Moves;
    QCOMPARE(moves.toPlainText(), QString());
    QCOMPARE(moves.geometry(), QRect(800, 0, 200, 580));
    QCOMPARE(match.form.centralWidget()->size(), QSize(1000, 580));
    play(match, {1, 2, 3, 22});
    QCOMPARE(moves.toPlainText(), QStringLiteral("  1. a7 a1\n  2. d7 d1\n  3. g7xa1 a4"));
    QCOMPARE(moves.markedTurn(), QStringLiteral("a4"));

    match.form.Computer->Menu->takeBack->trigger();
    QCOMPARE(moves.toPlainText(), QStringLiteral("  1. a7 a1\n  2. d7 d1"));
    QCOMPARE(moves.markedTurn(), QStringLiteral("d1"));
    QVERIFY(match.form.Computer->Menu->redo->isEnabled());
    match.form.Computer->Menu->takeBack->trigger();
    match.form.Computer->Menu->redo->trigger();
    QCOMPARE(moves.toPlainText(), QStringLiteral("  1. a7 a1\n  2. d7 d1"));
    match.form.Computer->Menu->redo->trigger();
    QCOMPARE(moves.toPlainText(), QStringLiteral("  1. a7 a1\n  2. d7 d1\n  3. g7xa1 a4"));
    QVERIFY(!match.form.Computer->Menu->redo->isEnabled());
    QCOMPARE(match.searches(), 3); // redo asked the computer nothing

    // Screen readers find it by its name in the language in use.
    QCOMPARE(moves.accessibleName(), text(ComputerText::Moves));
}

void TestComputerRecord::redoAfterADifferentTurnIsGone()
{
    ComputerWindow match;
    for (int point : {22, 23, 22, 23})
        match.computer->add({point});
    match.start(Red);
    play(match, {1, 2});
    match.form.Computer->Menu->takeBack->trigger();
    match.form.Computer->Menu->takeBack->trigger();
    QVERIFY(match.form.Computer->Menu->redo->isEnabled());
    // The same turns again, the person's and the computer's, keep what follows for redo.
    play(match, {1});
    QVERIFY(match.form.Computer->Menu->redo->isEnabled());
    play(match, {3}); // then another: the turns taken back are gone
    QVERIFY(!match.form.Computer->Menu->redo->isEnabled());
    QCOMPARE(match.form.Computer->Moves->toPlainText(), QStringLiteral("  1. a7 a1\n  2. g7 d1"));
}

void TestComputerRecord::savedGameOpensAgain()
{
    ComputerWindow match;
    QTemporaryDir folder;
    match.start(Red);
    match.form.openGame(beforeTheEnd(), QStringLiteral("won.mlyn"), mlyn::Empty, {});
    WAIT_FOR_PERSON(match);
    const QString before = seen(match.form);
    QVERIFY(before.contains(QStringLiteral(" 15. f4-g4xd1 d3-c3")));

    const QString path = folder.filePath(QStringLiteral("game"));
    match.boxes.fileName = path;
    match.form.Computer->Menu->save->trigger();
    QVERIFY(match.boxes.messages.isEmpty());
    const QByteArray saved = readAll(path + QStringLiteral(".mlyn"));
    QVERIFY(saved.contains("[Computer \"red\"]\n[Result \"*\"]\n\n1. d6 b4"));
    QVERIFY(saved.endsWith("15. f4-g4xd1 d3-c3 *\n"));
    match.form.Computer->Menu->copy->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text().toUtf8(), saved);

    match.form.MenuItem1->trigger();
    QCOMPARE(match.form.Computer->Moves->toPlainText(), QString());
    match.boxes.fileName = path + QStringLiteral(".mlyn");
    match.boxes.suggested.clear();
    match.form.Computer->Menu->open->trigger();
    QCOMPARE(match.boxes.suggested, folder.path()); // where the last file went
    WAIT_FOR_PERSON(match);
    QCOMPARE(seen(match.form), before);

    // The person plays the last turn, which wins.
    for (int point : {10, 11, 1})
        clickPoint(match.form, point);
    QTRY_COMPARE(match.boxes.messages.size(), 1);
    QVERIFY(match.form.Computer->Moves->toPlainText().endsWith(
        QStringLiteral(" 16. a4-b4xa7\n1-0\n") +
        mlyn::computerText(ComputerText::FewerThanThree, "sk").arg(mlyn::colourName(Red, "sk"))));
    match.form.Computer->Menu->save->trigger();
    const QString won = QString::fromUtf8(readAll(path + QStringLiteral(".mlyn")));
    QVERIFY(won.contains(QStringLiteral("[Result \"1-0\"]")));
    QCOMPARE(won.section(QStringLiteral("\n\n"), 1).simplified(),
             QString::fromLatin1(WonGame).simplified());
}

// Three stones against three, the computer to move: the game goes on from the position, says so
// in its move list, is kept, saved and copied with it, and Take back stops there.
void TestComputerRecord::studyFromAPosition()
{
    ComputerWindow match;
    QTemporaryDir folder;
    match.computer->add({22, 10}); // a1-a4
    match.computer->add({23, 22}); // d1-a1
    match.start(Red);
    const QByteArray position = "[Position \"a7 d7 g7 / a1 d1 g1 / 0 0 / red\"]\n";
    match.form.openGame(position, QStringLiteral("study.mlyn"), mlyn::Empty, {});
    WAIT_FOR_PERSON(match);
    mlyn::MoveList& moves = *match.form.Computer->Moves;
    QCOMPARE(owners(match.form.game), compact("bbb ... ... r.. ... ... ... .rr"));
    QCOMPARE(moves.toPlainText(), QStringLiteral("Z pozície\n  1. ... a1-a4"));
    QCOMPARE(moves.markedTurn(), QStringLiteral("a1-a4"));
    QVERIFY(!match.form.Computer->Menu->takeBack->isEnabled());

    play(match, {3, 15});
    QCOMPARE(moves.toPlainText(), QStringLiteral("Z pozície\n  1. ... a1-a4\n  2. g7-g4 d1-a1"));
    match.waitForWrites();
    const QByteArray kept = readAll(match.data.keptGame());
    QVERIFY2(kept.contains("[Result \"*\"]\n" + position + "\n1. ... a1-a4 2. g7-g4 d1-a1 *\n"),
             kept.constData());
    const QString before = seen(match.form);
    const QString path = folder.filePath(QStringLiteral("study.mlyn"));
    match.boxes.fileName = path;
    match.form.Computer->Menu->save->trigger();
    QCOMPARE(readAll(path), kept);
    match.form.Computer->Menu->copy->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text().toUtf8(), kept);
    // The first line speaks the window's language.
    match.form.MenuItem4->trigger();
    match.form.RadioButton3->setChecked(true);
    match.form.Button1->click();
    QVERIFY(moves.toPlainText().startsWith(QStringLiteral("Aus einer Stellung\n  1. ... a1-a4")));
    match.form.MenuItem4->trigger();
    match.form.RadioButton1->setChecked(true);
    match.form.Button1->click();

    // Back to the person's turn, and no further: the position is where the game began.
    match.form.Computer->Menu->takeBack->trigger();
    QCOMPARE(owners(match.form.game), compact("bbb ... ... r.. ... ... ... .rr"));
    QCOMPARE(moves.toPlainText(), QStringLiteral("Z pozície\n  1. ... a1-a4"));
    QVERIFY(!match.form.Computer->Menu->takeBack->isEnabled());

    match.form.MenuItem1->trigger();
    QCOMPARE(moves.toPlainText(), QString());
    match.form.Computer->Menu->open->trigger();
    WAIT_FOR_PERSON(match);
    QCOMPARE(seen(match.form), before);
}

// The real engine, asked from a position set up by hand: red closes its mill, and the take
// leaves blue two stones.
void TestComputerRecord::computerPlaysAStudyToItsEnd()
{
    ComputerWindow match;
    match.computer->engine = std::make_shared<mlyn::Engine>();
    match.computer->depth = 2;
    match.start(Red);
    match.form.openGame("[Computer \"red\"]\n[Level \"normal\"]\n"
                        "[Position \"a7 d7 g7 / a4 d1 g1 / 0 0 / red\"]\n",
                        QStringLiteral("study.mlyn"), mlyn::Empty, {});
    QTRY_COMPARE_WITH_TIMEOUT(match.boxes.messages.size(), 1, 20000);
    QVERIFY2(match.form.Computer->Moves->toPlainText().startsWith(
                 QStringLiteral("Z pozície\n  1. ... a4-a1x")),
             qPrintable(match.form.Computer->Moves->toPlainText()));
    QVERIFY(match.form.Computer->Moves->toPlainText().contains(QStringLiteral("\n0-1\n")));
    QCOMPARE(match.form.game.HRAC1, 2);
    match.waitForWrites();
    QVERIFY(!QFile::exists(match.data.keptGame()));
}

void TestComputerRecord::openedRecordTakesItsColourAndLevel_data()
{
    QTest::addColumn<QByteArray>("tags");
    QTest::addColumn<int>("asked");    // the colour the command line names, Empty for none
    QTest::addColumn<int>("computer"); // the colour the computer then plays
    QTest::addColumn<int>("level");
    QTest::newRow("the record's") << QByteArray("[Computer \"blue\"]\n[Level \"normal\"]\n")
                                  << int(mlyn::Empty) << int(Blue) << int(mlyn::Level::Normal);
    QTest::newRow("the command line's over the record's")
        << QByteArray("[Computer \"blue\"]\n[Level \"normal\"]\n") << int(Red) << int(Red)
        << int(mlyn::Level::Normal);
    QTest::newRow("no tags: the game's own")
        << QByteArray() << int(mlyn::Empty) << int(Red) << int(mlyn::Level::Easy);
    QTest::newRow("tags of no meaning: the game's own")
        << QByteArray("[Computer \"green\"]\n[Level \"expert\"]\n") << int(mlyn::Empty) << int(Red)
        << int(mlyn::Level::Easy);
}

void TestComputerRecord::openedRecordTakesItsColourAndLevel()
{
    QFETCH(QByteArray, tags);
    QFETCH(int, asked);
    QFETCH(int, computer);
    QFETCH(int, level);
    ComputerWindow match;
    match.start(Red);
    match.form.openGame(tags + "\n1. d6 b4 2. f4 d2\n", QStringLiteral("x.mlyn"), asked, {});
    QVERIFY(match.boxes.messages.isEmpty());
    QCOMPARE(owners(match.form.game), compact("....b .....r ..b.. ...r ...."));
    QVERIFY(match.form.Computer->Menu->colour[computer == Red ? 0 : 1]->isChecked());
    QVERIFY(match.form.Computer->Menu->level[std::size_t(level)]->isChecked());
}

void TestComputerRecord::levelOfAGameTakenUpIsItsAlone_data()
{
    QTest::addColumn<bool>("opened"); // else taken up as the window starts
    QTest::newRow("opened") << true;
    QTest::newRow("taken up") << false;
}

// A game opened or taken up at hard is played at hard; New game then plays the level the window
// was started with, easy.
void TestComputerRecord::levelOfAGameTakenUpIsItsAlone()
{
    QFETCH(bool, opened);
    mlyn::storeName(QStringLiteral("Anna"));
    ComputerWindow match;
    const QByteArray record = "[Level \"hard\"]\n[Computer \"red\"]\n\n1. d6 b4\n";
    if (opened) {
        match.start(Red);
        match.form.openGame(record, QStringLiteral("x.mlyn"), mlyn::Empty, {});
    } else {
        write(match.data.keptGame(), record);
        match.start(Red, 0ms, 0ms, true);
    }
    WAIT_FOR_PERSON(match);
    QCOMPARE(match.form.Computer->Moves->heading(), QStringLiteral("Anna – Mlyn hard"));
    QVERIFY(match.form.Computer->Menu->level[2]->isChecked());

    match.computer->add({22});
    match.form.MenuItem1->trigger();
    QCOMPARE(match.form.Computer->Moves->heading(), QStringLiteral("Anna – Mlyn easy"));
    QVERIFY(match.form.Computer->Menu->level[0]->isChecked());
    play(match, {1});
    QCOMPARE(match.computer->limits.back().level, mlyn::Level::Easy);
}

void TestComputerRecord::openedWithTheOtherColour_data()
{
    QTest::addColumn<QByteArray>("tags");
    QTest::addColumn<int>("level");         // as the command line gives it, -1 for none
    QTest::addColumn<QString>("heading");   // as the move list then names the players
    QTest::addColumn<QByteArray>("record"); // as Copy then names them
    const QByteArray anna = "[Blue \"Anna\"]\n[Red \"Mlyn easy\"]\n";
    QTest::newRow("the record's level")
        << anna + "[Level \"easy\"]\n[Computer \"red\"]\n"
        << -1 << "Mlyn easy – Anna"
        << QByteArray("[Blue \"Mlyn easy\"]\n[Red \"Anna\"]\n[Level \"easy\"]\n"
                      "[Computer \"blue\"]\n");
    QTest::newRow("the level given")
        << anna + "[Level \"easy\"]\n[Computer \"red\"]\n"
        << int(mlyn::Level::Hard) << "Mlyn hard – Anna"
        << QByteArray("[Blue \"Mlyn hard\"]\n[Red \"Anna\"]\n[Level \"hard\"]\n"
                      "[Computer \"blue\"]\n");
    QTest::newRow("the computer known by its name alone")
        << anna << int(mlyn::Level::Normal) << "Mlyn normal – Anna"
        << QByteArray("[Blue \"Mlyn normal\"]\n[Red \"Anna\"]\n[Level \"normal\"]\n"
                      "[Computer \"blue\"]\n");
}

// As --open FILE --computer blue with a record where the computer played red: the players change
// sides with it, the person keeping the name the record gave.
void TestComputerRecord::openedWithTheOtherColour()
{
    QFETCH(QByteArray, tags);
    QFETCH(int, level);
    QFETCH(QString, heading);
    QFETCH(QByteArray, record);
    ComputerWindow match;
    match.start(Red);
    match.form.openGame(tags + "\n1. d6 b4\n", QStringLiteral("x.mlyn"), Blue,
                        level < 0 ? std::nullopt : std::optional(mlyn::Level(level)));
    QVERIFY(match.form.Computer->Menu->colour[1]->isChecked());
    QCOMPARE(match.form.Computer->Moves->heading(), heading);
    match.form.Computer->Menu->copy->trigger();
    const QString copied = QGuiApplication::clipboard()->text();
    QVERIFY2(copied.contains(QString::fromUtf8(record)), qPrintable(copied));
}

// Save writes the game as it stands when its file is chosen: the computer plays on meanwhile, here
// its winning turn.
void TestComputerRecord::savedAsTheFileIsChosen()
{
    ComputerWindow match;
    QTemporaryDir folder;
    match.computer->add({10, 11, 1}); // a4-b4xa7
    match.start(Red);
    match.form.openGame(beforeTheEnd(), QStringLiteral("x.mlyn"), Blue, {});
    match.boxes.fileName = folder.filePath(QStringLiteral("game.mlyn"));
    match.boxes.whileSaving = [&] {
        QTRY_VERIFY(match.form.Computer->Moves->toPlainText().contains(QStringLiteral("1-0")));
    };
    match.form.Computer->Menu->save->trigger();
    const QByteArray saved = readAll(match.boxes.fileName);
    QVERIFY2(saved.contains("[Result \"1-0\"]"), saved.constData());
    QVERIFY(saved.endsWith("16. a4-b4xa7 1-0\n"));
}

void TestComputerRecord::badRecordsChangeNothing_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("said"); // in English
    QTest::newRow("empty") << QByteArray() << "The file holds no game.";
    QTest::newRow("not UTF-8") << QByteArray("1. d6 \xff") << "The file is not UTF-8 text.";
    QTest::newRow("huge") << QByteArray(2 * 1024 * 1024, ' ')
                          << "The file is too large for a game (over 1 MiB).";
    QTest::newRow("tag not closed")
        << QByteArray("[Blue \"Ann\n\n1. d6") << "Line 1: a tag is not closed.";
    QTest::newRow("comment not closed")
        << QByteArray("1. d6 b4\n{ a fine") << "Line 2: a comment \"{\" is not closed.";
    QTest::newRow("no turn") << QByteArray("1. d6 b4\n2. d6+") << "Line 2: \"d6+\" is not a turn.";
    QTest::newRow("no such point")
        << QByteArray("1. d6 b4 2. h9") << "Line 1: \"h9\" names a point the board does not have.";
    QTest::newRow("illegal turn") << QByteArray("1. d6 d6")
                                  << "Line 1: \"d6\" is not a legal turn here.";
    QTest::newRow("cut off") << QByteArray(WonGame).replace("16. a4-b4xa7 1-0", "16. a4-b4")
                             << "Line 4: \"a4-b4\" closes a mill but takes no stone: the record "
                                "is cut off.";
    QTest::newRow("after the end") << QByteArray(WonGame) + "a1"
                                   << "Line 5: \"a1\" comes after the end of the game.";
    QTest::newRow("a position of the wrong form")
        << QByteArray("[Position \"a7 d7 g7, a1 d1 g1, 0 0, red\"]")
        << "Line 1: the position \"a7 d7 g7, a1 d1 g1, 0 0, red\" is not blue's points / red's "
           "points / stones in hand / side to act.";
    QTest::newRow("a position with two stones on a point")
        << QByteArray("[Position \"a7 d7 g7 / a1 d7 g1 / 0 0 / red\"]")
        << "Line 1: the position puts two stones on d7.";
    QTest::newRow("a position with too many stones")
        << QByteArray("\n[Position \"a7 d7 g7 / a1 d1 g1 / 0 7 / red\"]")
        << "Line 2: Red has more than nine stones on the board and in hand.";
    QTest::newRow("a position whose stones in hand give another side")
        << QByteArray("[Position \"a7 d7 g7 / a1 d1 g1 / 6 6 / red\"]")
        << "Line 1: the stones in hand do not fit the side to act: blue places first, then the "
           "sides take turns.";
    QTest::newRow("a position whose game is over")
        << QByteArray("[Position \"a7 d7 / a1 d1 g1 / 0 0 / red\"]")
        << "Line 1: Blue has fewer than three stones: the game would be over.";
}

void TestComputerRecord::badRecordsChangeNothing()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, said);
    ComputerWindow match;
    QTemporaryDir folder;
    match.computer->add({22});
    match.start(Red);
    play(match, {1});
    match.form.MenuItem4->trigger();
    match.form.RadioButton2->setChecked(true);
    match.form.Button1->click();
    const QString before = seen(match.form);
    match.waitForWrites();
    const QByteArray kept = readAll(match.data.keptGame());
    QVERIFY(!kept.isEmpty());

    const QString path = folder.filePath(QStringLiteral("bad.mlyn"));
    write(path, record);
    match.boxes.fileName = path;
    match.form.Computer->Menu->open->trigger();
    QCOMPARE(match.boxes.messages, QStringList{"The game " + path + " cannot be opened.\n" + said});
    QCOMPARE(seen(match.form), before);
    match.waitForWrites();
    QCOMPARE(readAll(match.data.keptGame()), kept);
}

void TestComputerRecord::failedSaveSaysSo()
{
    ComputerWindow match;
    QTemporaryDir folder;
    match.start(Red);
    // A folder stands where the file should go: no write can replace it.
    const QString path = folder.filePath(QStringLiteral("taken.mlyn"));
    QVERIFY(QDir().mkdir(path));
    match.boxes.fileName = path;
    match.form.Computer->Menu->save->trigger();
    QCOMPARE(match.boxes.messages.size(), 1);
    QVERIFY2(match.boxes.messages[0].startsWith(
                 text(ComputerText::SaveFailed).section(QLatin1Char('%'), 0, 0)),
             qPrintable(match.boxes.messages[0]));
    QVERIFY(match.boxes.messages[0].endsWith(text(ComputerText::SaveFailed).section('\n', -1)));
    QVERIFY(QFileInfo(path).isDir());
}

// A kept game comes back in a window of its own, with its level, colour, turns and redo, whatever
// the new window was asked for.
void TestComputerRecord::keptGameOutlivesTheWindow()
{
    DataDir data;
    RecordingBoxes boxes;
    auto computer = std::make_shared<Computer>();
    for (int point : {22, 23, 24})
        computer->add({point});
    QString before;
    {
        TForm1 form(boxes);
        form.show();
        form.playAgainstComputer(settingsFor(computer, Red, mlyn::Level::Hard));
        for (int point : {1, 2, 3, 22}) {
            QTRY_COMPARE(form.game.toAct(), int(Blue));
            clickPoint(form, point);
        }
        QTRY_COMPARE(form.game.toAct(), int(Blue));
        form.Computer->Menu->takeBack->trigger();
        before = seen(form);
        QVERIFY(form.Computer->Menu->redo->isEnabled());
    }
    QVERIFY(readAll(data.keptGame()).contains("[Level \"hard\"]"));

    TForm1 again(boxes);
    again.show();
    again.playAgainstComputer(settingsFor(computer, Blue, mlyn::Level::Easy), true);
    QCOMPARE(seen(again), before);
    QVERIFY(again.Computer->Menu->colour[0]->isChecked());
    QVERIFY(again.Computer->Menu->level[2]->isChecked());
    QVERIFY(again.Computer->Menu->takeBack->isEnabled());
    QVERIFY(again.Computer->Menu->redo->isEnabled());
    again.Computer->Menu->redo->trigger();
    QCOMPARE(again.Computer->Moves->toPlainText(),
             QStringLiteral("  1. a7 a1\n  2. d7 d1\n  3. g7xa1 g1"));
    QVERIFY(boxes.messages.isEmpty());

    // The colour was the kept game's alone: a new game is played as the window was asked to.
    computer->add({5});
    again.MenuItem1->trigger();
    QVERIFY(again.Computer->Menu->colour[1]->isChecked());
    QTRY_COMPARE(owners(again.game), compact("... .b. ... ... ... ... ... ..."));
}

void TestComputerRecord::keptGameForgottenWhenOver_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("new game") << "new game";
    QTest::newRow("other colour") << "other colour";
    QTest::newRow("won") << "won";
}

void TestComputerRecord::keptGameForgottenWhenOver()
{
    QFETCH(QString, how);
    ComputerWindow match;
    match.start(Red);
    match.form.openGame(beforeTheEnd(), QStringLiteral("x.mlyn"), Red, {});
    WAIT_FOR_PERSON(match);
    match.waitForWrites();
    QVERIFY(QFile::exists(match.data.keptGame()));
    if (how == "new game")
        match.form.MenuItem1->trigger();
    else if (how == "other colour")
        match.form.Computer->Menu->colour[1]->trigger();
    else
        for (int point : {10, 11, 1})
            clickPoint(match.form, point);
    match.waitForWrites();
    QVERIFY(!QFile::exists(match.data.keptGame()));
}

void TestComputerRecord::damagedKeptGameSetAside()
{
    DataDir data;
    RecordingBoxes boxes;
    const QByteArray damaged = "1. d6 d6\n";
    write(data.keptGame(), damaged);
    TForm1 form(boxes);
    form.show();
    form.playAgainstComputer(settingsFor(std::make_shared<Computer>(), Red), true);
    QCOMPARE(owners(form.game), QString(24, '.'));
    QVERIFY(boxes.messages.isEmpty());
    QVERIFY(!QFile::exists(data.keptGame()));
    const QDir folder = QFileInfo(data.keptGame()).dir();
    const QStringList aside = folder.entryList({QStringLiteral("unfinished-damaged-*.mlyn")});
    QCOMPARE(aside.size(), 1);
    QCOMPARE(readAll(folder.filePath(aside[0])), damaged);
}

// As `--computer blue --open` with a file that holds no game: a box, a new game that the computer
// opens, and the game kept from before stays as it was beside the new one.
void TestComputerRecord::badRecordAtStartCostsNoKeptGame()
{
    DataDir data;
    RecordingBoxes boxes;
    const QByteArray kept = beforeTheEnd();
    const QString keptPath = data.keptGame();
    write(keptPath, kept);
    auto computer = std::make_shared<Computer>();
    computer->add({22});
    TForm1 form(boxes);
    form.show();
    form.playAgainstComputer(settingsFor(computer, Blue), false);
    form.openGame("1. d6 d6", QStringLiteral("bad.mlyn"), Blue, {});
    QCOMPARE(boxes.messages.size(), 1);
    QTRY_COMPARE(owners(form.game), compact("... ... ... ... ... ... ... b.."));
    form.Computer->waitForWrites();
    QCOMPARE(readAll(keptPath), kept);
    QCOMPARE(data.keptGames().size(), 2);
    QVERIFY(readAll(data.keptGame()).startsWith("[Date"));
    QVERIFY(readAll(data.keptGame()).endsWith("1. a1 *\n"));
}

void TestComputerRecord::openedGameKeepsTheOneItReplaces_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<int>("keptAfter"); // games kept once it is open
    QTest::newRow("a finished game") << QByteArray(WonGame) << 1;
    QTest::newRow("an unfinished game") << beforeTheEnd() << 2;
}

// Opening a game replaces the one on the board, which stays kept for a later start.
void TestComputerRecord::openedGameKeepsTheOneItReplaces()
{
    QFETCH(QByteArray, record);
    QFETCH(int, keptAfter);
    ComputerWindow match;
    match.computer->add({22});
    match.start(Red);
    play(match, {1});
    match.waitForWrites();
    const QString keptPath = match.data.keptGame();
    const QByteArray kept = readAll(keptPath);
    QVERIFY(kept.endsWith("1. a7 a1 *\n"));
    match.form.openGame(record, QStringLiteral("x.mlyn"), Red, {});
    QVERIFY(match.boxes.messages.isEmpty());
    match.waitForWrites();
    QCOMPARE(readAll(keptPath), kept);
    QCOMPARE(match.data.keptGames().size(), keptAfter);
    // New game abandons the opened one alone.
    match.form.MenuItem1->trigger();
    match.waitForWrites();
    QCOMPARE(match.data.keptGames(), QStringList{keptPath});
}

// Two windows each keep their own game: a turn, New game or the end in one never touches the
// other's, and a later start takes up the one no window plays any more.
void TestComputerRecord::twoWindowsKeepTwoGames()
{
    DataDir data;
    RecordingBoxes boxes;
    auto computer = std::make_shared<Computer>();
    for (int point : {22, 23})
        computer->add({point});
    auto first = std::make_unique<TForm1>(boxes);
    TForm1 second(boxes);
    for (TForm1* form : {first.get(), &second}) {
        form->show();
        form->playAgainstComputer(settingsFor(computer, Red), true);
    }
    clickPoint(*first, 1);
    QTRY_COMPARE(first->game.toAct(), int(Blue));
    second.openGame(beforeTheEnd(), QStringLiteral("x.mlyn"), Red, {});
    for (TForm1* form : {first.get(), &second})
        form->Computer->waitForWrites();
    QCOMPARE(data.keptGames().size(), 2);
    const QString firstGame = data.keptGames().back();
    QVERIFY(readAll(firstGame).endsWith("1. a7 a1 *\n"));

    // The second wins its game, then starts a new one and plays a turn.
    for (int point : {10, 11, 1})
        clickPoint(second, point);
    second.Computer->waitForWrites();
    QCOMPARE(data.keptGames(), QStringList{firstGame});
    second.MenuItem1->trigger();
    clickPoint(second, 2);
    QTRY_COMPARE(second.game.toAct(), int(Blue));
    second.Computer->waitForWrites();
    QCOMPARE(data.keptGames().size(), 2);
    QVERIFY(readAll(firstGame).endsWith("1. a7 a1 *\n"));

    // A third window finds both games held and starts its own.
    {
        TForm1 third(boxes);
        third.show();
        third.playAgainstComputer(settingsFor(computer, Red), true);
        QCOMPARE(owners(third.game), QString(24, '.'));
    }
    // Once the first window is gone, its game is the one taken up.
    first.reset();
    TForm1 fourth(boxes);
    fourth.show();
    fourth.playAgainstComputer(settingsFor(computer, Red), true);
    QCOMPARE(owners(fourth.game), compact("b.. ... ... ... ... ... ... r.."));
    QCOMPARE(boxes.messages.size(), 1); // the second window's win
}

// Three against three from a position, every turn the tables': blue gives away the win of f4-g4
// for a draw, red the draw for a loss. The review marks both in the move list, and the marks go
// into the saved and the kept game, and come back with the file.
void TestComputerRecord::reviewMarksWhereTheGameWasLost()
{
    ComputerWindow match;
    QTemporaryDir folder;
    match.start(Red);
    match.form.openGame("[Position \"a7 d7 f4 / c5 a1 g1 / 0 0 / blue\"]\n\n"
                        "1. f4-e4 c5-d5 2. e4-f4 d5-c5\n",
                        QStringLiteral("study.mlyn"), mlyn::Empty, {});
    WAIT_FOR_PERSON(match);
    mlyn::MoveList& moves = *match.form.Computer->Moves;
    QAction* review = match.form.Computer->Menu->review;
    QCOMPARE(review->text(), QStringLiteral("Rozbor partie"));
    QCOMPARE(review->text(), text(ComputerText::ReviewGame));
    QCOMPARE(text(ComputerText::ReviewGame, "de"), QStringLiteral("Partie analysieren"));
    // After Copy, in the Game menu.
    const QList<QAction*> items = match.form.Computer->Menu->game->actions();
    QCOMPARE(items.indexOf(review), items.indexOf(match.form.Computer->Menu->copy) + 1);
    QVERIFY(review->isEnabled());
    const QRect board = match.form.Image1->geometry();
    const QRect status = match.form.Memo1->geometry();
    const QRect list = moves.geometry();
    const QSize client = match.form.centralWidget()->size();

    // By its key alone, from the move list, which would take the key for its own.
    match.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&match.form));
    moves.setFocus();
    QTest::keyClick(&moves, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    auto* progress = match.form.findChild<QProgressDialog*>();
    QVERIFY(progress);
    QCOMPARE(progress->windowModality(), Qt::NonModal);
    const QString marked = QStringLiteral("Z pozície\n  1. f4-e4?\n     lepšie f4-g4\n"
                                          "  1. ... c5-d5\n  2. e4-f4 d5-c5??\n     lepšie g1-g4");
    QTRY_COMPARE_WITH_TIMEOUT(moves.toPlainText(), marked, 20000);
    QCOMPARE(moves.markedTurn(), QStringLiteral("d5-c5??"));
    QVERIFY(!progress->isVisible());
    QVERIFY(review->isEnabled());
    QCOMPARE(match.form.Image1->geometry(), board);
    QCOMPARE(match.form.Memo1->geometry(), status);
    QCOMPARE(moves.geometry(), list);
    QCOMPARE(match.form.centralWidget()->size(), client);

    const QByteArray turns = "1. f4-e4? {better f4-g4} c5-d5 2. e4-f4 d5-c5?? {better g1-g4} *\n";
    match.waitForWrites();
    QVERIFY2(readAll(match.data.keptGame()).endsWith(turns), readAll(match.data.keptGame()));
    const QString path = folder.filePath(QStringLiteral("study.mlyn"));
    match.boxes.fileName = path;
    match.form.Computer->Menu->save->trigger();
    QVERIFY(readAll(path).endsWith(turns));
    match.form.Computer->Menu->copy->trigger();
    QVERIFY(QGuiApplication::clipboard()->text().toUtf8().endsWith(turns));

    match.form.MenuItem1->trigger();
    QCOMPARE(moves.toPlainText(), QString());
    QVERIFY(!review->isEnabled());
    match.form.Computer->Menu->open->trigger();
    WAIT_FOR_PERSON(match);
    QCOMPARE(moves.toPlainText(), marked);
    // A turn taken back takes its mark along.
    match.form.Computer->Menu->takeBack->trigger();
    QCOMPARE(moves.toPlainText(),
             QStringLiteral("Z pozície\n  1. f4-e4?\n     lepšie f4-g4\n  1. ... c5-d5"));
}

// Stopped midway, the review keeps what it finished and the window goes on; a change of the
// turns drops it at once.
void TestComputerRecord::reviewStopsAndIsDropped()
{
    ComputerWindow match;
    match.start(Red);
    match.form.openGame(beforeTheEnd(), QStringLiteral("won.mlyn"), mlyn::Empty, {});
    WAIT_FOR_PERSON(match);
    mlyn::MoveList& moves = *match.form.Computer->Moves;
    const QString before = moves.toPlainText();
    QAction* review = match.form.Computer->Menu->review;
    review->trigger();
    QVERIFY(!review->isEnabled());
    auto* progress = match.form.findChild<QProgressDialog*>();
    QVERIFY(progress && progress->isVisible());
    QCOMPARE(progress->maximum(), 30);
    QTRY_VERIFY_WITH_TIMEOUT(progress->value() >= 2, 20000);
    QCOMPARE(progress->labelText(),
             text(ComputerText::ReviewProgress).arg(progress->value()).arg(30));
    QTest::keyClick(progress, Qt::Key_Escape);
    QVERIFY(!progress->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(review->isEnabled(), 20000);
    QVERIFY(!progress->isVisible());
    // The opening's turns lose nothing that a short search sees.
    QCOMPARE(moves.toPlainText(), before);

    review->trigger();
    QTRY_VERIFY(progress->isVisible());
    match.form.Computer->Menu->takeBack->trigger();
    QVERIFY(!progress->isVisible());
    QVERIFY(review->isEnabled());
    const QString taken = moves.toPlainText();
    QVERIFY(taken != before);
    // Playing on while it runs drops it too, and nothing of it comes later.
    review->trigger();
    QVERIFY(progress->isVisible());
    match.form.Computer->Menu->redo->trigger();
    QVERIFY(!progress->isVisible());
    QTest::qWait(1200);
    QCOMPARE(moves.toPlainText(), before);
}

// The box that counts the review's turns stands beside the window, on the screen, never over the
// board: right of the window, or left of it where the screen has no room on the right. The screen
// is Full HD (tests/widescreen.json), which has room for the box beside the window on either side.
void TestComputerRecord::reviewBoxStandsBesideTheWindow_data()
{
    // The window at the screen's left edge (0), at its right edge (1), or mostly below it (2).
    QTest::addColumn<int>("where");
    QTest::addColumn<bool>("right"); // whether the box is right of it
    QTest::newRow("room on the right") << 0 << true;
    QTest::newRow("only the left has room") << 1 << false;
    QTest::newRow("the window below the screen's edge") << 2 << true;
}

void TestComputerRecord::reviewBoxStandsBesideTheWindow()
{
    QFETCH(int, where);
    QFETCH(bool, right);
    ComputerWindow match;
    match.start(Red);
    match.form.openGame(beforeTheEnd(), QStringLiteral("won.mlyn"), mlyn::Empty, {});
    WAIT_FOR_PERSON(match);
    QCoreApplication::processEvents(); // the window widened for the move list
    const QRect screen = match.form.screen()->availableGeometry();
    const QSize size = match.form.frameGeometry().size();
    QVERIFY2(screen.width() >= size.width() + 600,
             "needs the wide screen of tests/widescreen.json");
    const QPoint corners[] = {screen.topLeft(), QPoint(screen.right() + 1 - size.width(), 0),
                              QPoint(0, screen.bottom() + 1 - 60)};
    match.form.move(corners[where]);
    QTRY_COMPARE(match.form.frameGeometry().topLeft(), corners[where]);

    match.form.Computer->Menu->review->trigger();
    auto* progress = match.form.findChild<QProgressDialog*>();
    QVERIFY(progress && progress->isVisible());
    QTest::qWait(50); // whatever the platform does to a window shown
    const QRect box = progress->frameGeometry();
    const QRect frame = match.form.frameGeometry();
    const QRect board(match.form.Image1->mapToGlobal(QPoint(0, 0)), match.form.Image1->size());
    QVERIFY(!box.intersects(board));
    QVERIFY(!box.intersects(frame));
    QVERIFY(screen.contains(box));
    QCOMPARE(box.left() > frame.right(), right);
    QCOMPARE(box.right() < frame.left(), !right);
    progress->cancel();
}

QTEST_MAIN(TestComputerRecord)
#include "tst_computerrecord.moc"
