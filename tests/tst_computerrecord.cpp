#include "computermatch.h"
#include "movelist.h"
#include "texts.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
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
void play(Match& match, std::initializer_list<int> clicks)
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
        .arg(form.Memo1->toPlainText(), form.Moves->toPlainText());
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
    void openedRecordTakesItsColourAndLevel_data();
    void openedRecordTakesItsColourAndLevel();
    void badRecordsChangeNothing_data();
    void badRecordsChangeNothing();
    void failedSaveSaysSo();
    void keptGameOutlivesTheWindow();
    void keptGameForgottenWhenOver_data();
    void keptGameForgottenWhenOver();
    void damagedKeptGameSetAside();
    void badRecordAtStartCostsNoKeptGame();

private:
    QTemporaryDir m_config; // stands for the user's configuration folder
};

void TestComputerRecord::initTestCase()
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_config.path());
}

void TestComputerRecord::moveListFollowsTheGame()
{
    Match match;
    // Blue's mill a7 d7 g7 takes a1; the computer answers each placement.
    match.computer->add({22});
    match.computer->add({23});
    match.computer->add({10});
    match.start(Red);
    mlyn::MoveList& moves = *match.form.Moves;
    QCOMPARE(moves.toPlainText(), QString());
    QCOMPARE(moves.geometry(), QRect(800, 0, 200, 580));
    QCOMPARE(match.form.centralWidget()->size(), QSize(1000, 580));
    play(match, {1, 2, 3, 22});
    QCOMPARE(moves.toPlainText(), QStringLiteral("  1. a7 a1\n  2. d7 d1\n  3. g7xa1 a4"));
    QCOMPARE(moves.markedTurn(), QStringLiteral("a4"));

    match.form.MenuTakeBack->trigger();
    QCOMPARE(moves.toPlainText(), QStringLiteral("  1. a7 a1\n  2. d7 d1"));
    QCOMPARE(moves.markedTurn(), QStringLiteral("d1"));
    QVERIFY(match.form.MenuRedo->isEnabled());
    match.form.MenuTakeBack->trigger();
    match.form.MenuRedo->trigger();
    QCOMPARE(moves.toPlainText(), QStringLiteral("  1. a7 a1\n  2. d7 d1"));
    match.form.MenuRedo->trigger();
    QCOMPARE(moves.toPlainText(), QStringLiteral("  1. a7 a1\n  2. d7 d1\n  3. g7xa1 a4"));
    QVERIFY(!match.form.MenuRedo->isEnabled());
    QCOMPARE(match.searches(), 3); // redo asked the computer nothing

    // Screen readers find it by its name in the language in use.
    QCOMPARE(moves.accessibleName(), text(ComputerText::Moves));
}

void TestComputerRecord::redoAfterADifferentTurnIsGone()
{
    Match match;
    for (int point : {22, 23, 22, 23})
        match.computer->add({point});
    match.start(Red);
    play(match, {1, 2});
    match.form.MenuTakeBack->trigger();
    match.form.MenuTakeBack->trigger();
    QVERIFY(match.form.MenuRedo->isEnabled());
    // The same turns again, the person's and the computer's, keep what follows for redo.
    play(match, {1});
    QVERIFY(match.form.MenuRedo->isEnabled());
    play(match, {3}); // then another: the turns taken back are gone
    QVERIFY(!match.form.MenuRedo->isEnabled());
    QCOMPARE(match.form.Moves->toPlainText(), QStringLiteral("  1. a7 a1\n  2. g7 d1"));
}

void TestComputerRecord::savedGameOpensAgain()
{
    Match match;
    QTemporaryDir folder;
    match.start(Red);
    match.form.openGame(beforeTheEnd(), QStringLiteral("won.mlyn"), mlyn::Empty, {});
    WAIT_FOR_PERSON(match);
    const QString before = seen(match.form);
    QVERIFY(before.contains(QStringLiteral(" 15. f4-g4xd1 d3-c3")));

    const QString path = folder.filePath(QStringLiteral("game"));
    match.boxes.fileName = path;
    match.form.MenuSave->trigger();
    QVERIFY(match.boxes.messages.isEmpty());
    const QByteArray saved = readAll(path + QStringLiteral(".mlyn"));
    QVERIFY(saved.contains("[Computer \"red\"]\n[Result \"*\"]\n\n1. d6 b4"));
    QVERIFY(saved.endsWith("15. f4-g4xd1 d3-c3 *\n"));
    match.form.MenuCopy->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text().toUtf8(), saved);

    match.form.MenuItem1->trigger();
    QCOMPARE(match.form.Moves->toPlainText(), QString());
    match.boxes.fileName = path + QStringLiteral(".mlyn");
    match.boxes.suggested.clear();
    match.form.MenuOpen->trigger();
    QCOMPARE(match.boxes.suggested, folder.path()); // where the last file went
    WAIT_FOR_PERSON(match);
    QCOMPARE(seen(match.form), before);

    // The person plays the last turn, which wins.
    for (int point : {10, 11, 1})
        clickPoint(match.form, point);
    QTRY_COMPARE(match.boxes.messages.size(), 1);
    QVERIFY(match.form.Moves->toPlainText().endsWith(
        QStringLiteral(" 16. a4-b4xa7\n1-0\n") +
        mlyn::computerText(ComputerText::FewerThanThree, "sk").arg(mlyn::colourName(Red, "sk"))));
    match.form.MenuSave->trigger();
    const QString won = QString::fromUtf8(readAll(path + QStringLiteral(".mlyn")));
    QVERIFY(won.contains(QStringLiteral("[Result \"1-0\"]")));
    QCOMPARE(won.section(QStringLiteral("\n\n"), 1).simplified(),
             QString::fromLatin1(WonGame).simplified());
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
    Match match;
    match.start(Red);
    match.form.openGame(tags + "\n1. d6 b4 2. f4 d2\n", QStringLiteral("x.mlyn"), asked, {});
    QVERIFY(match.boxes.messages.isEmpty());
    QCOMPARE(owners(match.form.game), compact("....b .....r ..b.. ...r ...."));
    QVERIFY(match.form.MenuColour[computer == Red ? 0 : 1]->isChecked());
    QVERIFY(match.form.MenuLevel[std::size_t(level)]->isChecked());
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
}

void TestComputerRecord::badRecordsChangeNothing()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, said);
    Match match;
    QTemporaryDir folder;
    match.computer->add({22});
    match.start(Red);
    play(match, {1});
    match.form.MenuItem4->trigger();
    match.form.RadioButton2->setChecked(true);
    match.form.Button1->click();
    const QString before = seen(match.form);
    const QByteArray kept = readAll(match.data.keptGame());
    QVERIFY(!kept.isEmpty());

    const QString path = folder.filePath(QStringLiteral("bad.mlyn"));
    write(path, record);
    match.boxes.fileName = path;
    match.form.MenuOpen->trigger();
    QCOMPARE(match.boxes.messages, QStringList{"The game " + path + " cannot be opened.\n" + said});
    QCOMPARE(seen(match.form), before);
    QCOMPARE(readAll(match.data.keptGame()), kept);
}

void TestComputerRecord::failedSaveSaysSo()
{
    Match match;
    QTemporaryDir folder;
    match.start(Red);
    // A folder stands where the file should go: no write can replace it.
    const QString path = folder.filePath(QStringLiteral("taken.mlyn"));
    QVERIFY(QDir().mkdir(path));
    match.boxes.fileName = path;
    match.form.MenuSave->trigger();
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
        form.MenuTakeBack->trigger();
        before = seen(form);
        QVERIFY(form.MenuRedo->isEnabled());
    }
    QVERIFY(readAll(data.keptGame()).contains("[Level \"hard\"]"));

    TForm1 again(boxes);
    again.show();
    again.playAgainstComputer(settingsFor(computer, Blue, mlyn::Level::Easy), true);
    QCOMPARE(seen(again), before);
    QVERIFY(again.MenuColour[0]->isChecked());
    QVERIFY(again.MenuLevel[2]->isChecked());
    QVERIFY(again.MenuTakeBack->isEnabled());
    QVERIFY(again.MenuRedo->isEnabled());
    again.MenuRedo->trigger();
    QCOMPARE(again.Moves->toPlainText(), QStringLiteral("  1. a7 a1\n  2. d7 d1\n  3. g7xa1 g1"));
    QVERIFY(boxes.messages.isEmpty());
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
    Match match;
    match.start(Red);
    match.form.openGame(beforeTheEnd(), QStringLiteral("x.mlyn"), Red, {});
    WAIT_FOR_PERSON(match);
    QVERIFY(QFile::exists(match.data.keptGame()));
    if (how == "new game")
        match.form.MenuItem1->trigger();
    else if (how == "other colour")
        match.form.MenuColour[1]->trigger();
    else
        for (int point : {10, 11, 1})
            clickPoint(match.form, point);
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

// As `--open` with a file that holds no game: a box, a new game, and the game kept from before
// stays until the new one has a turn.
void TestComputerRecord::badRecordAtStartCostsNoKeptGame()
{
    DataDir data;
    RecordingBoxes boxes;
    const QByteArray kept = beforeTheEnd();
    write(data.keptGame(), kept);
    auto computer = std::make_shared<Computer>();
    computer->add({22});
    TForm1 form(boxes);
    form.show();
    form.playAgainstComputer(settingsFor(computer, Red), false);
    form.openGame("1. d6 d6", QStringLiteral("bad.mlyn"), mlyn::Empty, {});
    QCOMPARE(boxes.messages.size(), 1);
    QCOMPARE(owners(form.game), QString(24, '.'));
    QCOMPARE(readAll(data.keptGame()), kept);
    clickPoint(form, 1);
    QTRY_COMPARE(form.game.toAct(), int(Blue));
    QVERIFY(readAll(data.keptGame()).startsWith("[Date"));
    QVERIFY(readAll(data.keptGame()).endsWith("1. a7 a1 *\n"));
}

QTEST_MAIN(TestComputerRecord)
#include "tst_computerrecord.moc"
