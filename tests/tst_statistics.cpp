/*
 * Checks that a game against the computer is counted exactly when it should be, and that the names
 * of both sides reach the records and the move list. The first tests call the parser, the tally
 * and the name cleaner directly. The others open a record one turn before blue's win, play that
 * turn by clicks and compare the bytes of the statistics file. The window writes its files in the
 * background, so a test waits for the writes before it reads them. The tests share one
 * configuration folder, whose state is wiped before each of them, so none may count on what
 * another left.
 */
#include "computerwindow.h"
#include "gamestatistics.h"
#include "movelist.h"
#include "playername.h"
#include "texts.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTableWidget>
#include <QtTest>

// The person's name and the record of games won and lost against the computer.
using namespace testing;
using mlyn::ComputerText;
using mlyn::GameResult;
using mlyn::Level;
using mlyn::Statistics;
using mlyn::StatisticsFile;

namespace {

// Blue, the person, is to play the last turn of the won game: a4-b4xa7, the clicks 10, 11, 1.
QByteArray beforeTheEnd() { return QByteArray(WonGame).replace("16. a4-b4xa7 1-0", ""); }
// The order matters: the stone at 10 is picked up, set down on 11, which closes the mill, and only
// then can the red stone on 1 be taken.
constexpr std::initializer_list<int> LastTurn{10, 11, 1};

// The default is the language these windows show until switchLanguage is called, so a test that
// switches must pass the new language here as well.
QString text(ComputerText t, const QString& LANG = QStringLiteral("sk"))
{
    return mlyn::computerText(t, LANG);
}

// A missing file and an empty one both give empty bytes. A test that must tell them apart asks
// QFile::exists instead.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed QVERIFY in here records the failure and, by default, returns from this helper only, so
// the calling test runs on.
void write(const QString& path, const QByteArray& bytes)
{
    // QFile creates no folders, and init() has removed the one the statistics live in, so the path
    // must be made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The person wins the game opened before its end.
void winLastTurn(TForm1& form)
{
    // The position must be the one beforeTheEnd() leaves, with blue to move; on another board the
    // same clicks would mean something else.
    for (int point : LastTurn)
        clickPoint(form, point);
    // The status box shows the win as soon as the last click is handled, so this needs no wait.
    // The statistics file does: callers wait for the writes before they read it.
    QCOMPARE(form.Memo1->toPlainText(), mlyn::messageText(mlyn::Message::BlueWins, form.LANG));
}

// The cells of the statistics dialog's table, a line a row, the headers first.
QStringList tableOf(QDialog& dialog)
{
    // The table is found by its object name, so renaming it in the dialog leaves a null pointer
    // here.
    const auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("statistics"));
    QStringList rows;
    QStringList headers;
    for (int column = 0; column < table->columnCount(); ++column)
        headers << table->horizontalHeaderItem(column)->text();
    rows << headers.join(QLatin1Char('|'));
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table->columnCount(); ++column)
            cells << table->item(row, column)->text();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace

// Qt Test runs the slots in the order they are declared: initTestCase() once, then init() before
// each test and before each row of a test's _data function. A slot named X_data supplies the rows
// that X fetches by column name.
class TestStatistics : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void fileFormat_data();
    void fileFormat();
    void runsOfWins();
    void cleanName_data();
    void cleanName();
    void nameInRecordAndMoveList();
    void newNameInTheGameInPlay_data();
    void newNameInTheGameInPlay();
    void computerNamedByItsLevel_data();
    void computerNamedByItsLevel();
    void countedOnceThroughTakeBackAndRedo();
    void countedOnceAfterTakingUp();
    void openedEndCountsNothing_data();
    void openedEndCountsNothing();
    void gameTheComputerGaveUpCountsNothing();
    void notCountedWhenAbandoned_data();
    void notCountedWhenAbandoned();
    void damagedFileSetAside_data();
    void damagedFileSetAside();
    void twoWindowsBothCount();
    void failedCountSaidOnce();
    void dialogTable_data();
    void dialogTable();
    void clearingAsksFirst();
    void keysOpenTheDialogs();

private:
    // A member rather than a local of initTestCase(), since the folder is deleted with this object
    // and must last through all the tests.
    QTemporaryDir m_config; // stands for the user's configuration folder
};

void TestStatistics::initTestCase()
{
    // setPath() affects only the QSettings objects made after it, so it has to run before the
    // first window or stored name. Without it the tests would read and overwrite the real user's
    // settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_config.path());
}

// Runs before every data row too, so each starts with no name kept and nothing counted. A folder
// that does not exist yet is no error.
void TestStatistics::init() { QDir(m_config.filePath(QStringLiteral("mlyn"))).removeRecursively(); }

// A line holds level, the computer's colour, then wins, draws, losses, the present run of wins and
// the longest one. So "easy red 3 1 2 0 2" is three wins, a draw and two losses, no run now and a
// best run of two.
void TestStatistics::fileFormat_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("fault"); // empty: read, and written back the same

    QTest::newRow("nothing counted") << QByteArray("mlyn statistics 1\n") << QString();
    // The text has to come back byte for byte, so the tallies stand here in the writer's own
    // order, easy before hard.
    QTest::newRow("two tallies")
        << QByteArray("mlyn statistics 1\neasy red 3 1 2 0 2\nhard blue 0 5 0 0 0\n") << QString();
    QTest::newRow("empty") << QByteArray() << "line 1 is not";
    QTest::newRow("another version") << QByteArray("mlyn statistics 2\n") << "line 1 is not";
    QTest::newRow("a level unknown") << QByteArray("mlyn statistics 1\nexpert red 1 0 0 1 1\n")
                                     << "line 2: not a level, a colour and five counts";
    QTest::newRow("a count missing") << QByteArray("mlyn statistics 1\neasy red 1 0 0 1\n")
                                     << "line 2: not a level, a colour and five counts";
    QTest::newRow("a negative count") << QByteArray("mlyn statistics 1\neasy red 1 -1 0 1 1\n")
                                      << "line 2: \"-1\" is not a count";
    // Ten digits, above 4294967295, the most that 32 bits hold: such a count is refused, not
    // wrapped round to a smaller number.
    QTest::newRow("a count too large")
        << QByteArray("mlyn statistics 1\neasy red 1 0 9999999999 1 1\n")
        << "line 2: \"9999999999\" is not a count";
    QTest::newRow("given twice")
        << QByteArray("mlyn statistics 1\nnormal blue 1 0 0 1 1\n\nnormal blue 1 0 0 1 1\n")
        << "line 4: normal blue is given twice";
    // One win cannot make a run of two, so a tally that contradicts itself is refused although
    // each number is a valid count.
    QTest::newRow("a run longer than the wins")
        << QByteArray("mlyn statistics 1\neasy red 1 0 0 2 2\n")
        << "line 2: a run of wins longer than the wins";
}

void TestStatistics::fileFormat()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, fault);
    // The result is a variant: the statistics when the whole text was read, otherwise a message
    // that says what is wrong and where.
    const auto read = mlyn::readStatistics(text);
    if (fault.isEmpty()) {
        QVERIFY(std::holds_alternative<Statistics>(read));
        QCOMPARE(mlyn::writeStatistics(std::get<Statistics>(read)), text);
    } else {
        QVERIFY(std::holds_alternative<QString>(read));
        // Only the start of the message is compared, so a row can give just the part that matters
        // and leave the rest of the wording free.
        QVERIFY2(std::get<QString>(read).startsWith(fault), qPrintable(std::get<QString>(read)));
    }
}

void TestStatistics::runsOfWins()
{
    Statistics statistics;
    for (GameResult result : {GameResult::Won, GameResult::Won, GameResult::Lost, GameResult::Won,
                              GameResult::Won, GameResult::Won, GameResult::Drawn, GameResult::Won})
        statistics.add(Level::Hard, Blue, result);
    // A game at another level or colour neither breaks the run nor adds to it.
    statistics.add(Level::Hard, Red, GameResult::Lost);
    // Two wins make a run of 2, the loss ends it, three wins make 3, the draw ends that as well,
    // and the last win starts again at 1. That gives 6 won, 1 drawn, 1 lost, a present run of 1
    // and a longest of 3.
    QCOMPARE(statistics.of(Level::Hard, Blue), (mlyn::Tally{6, 1, 1, 1, 3}));
    QCOMPARE(statistics.of(Level::Hard, Red), (mlyn::Tally{0, 0, 1, 0, 0}));
}

void TestStatistics::cleanName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("trimmed") << "  Anna  "
                             << "Anna";
    // The tab, the line feed and the line separator U+2028 each become a space. The control
    // character and the space after it leave one space between them, not two. A line break kept in
    // a name would split the tag line of a record.
    QTest::newRow("control characters and breaks") << "An\tna\x01 B\nel\u2028la"
                                                   << "An na B el la";
    // Nothing is left after trimming, and the empty result is what stands for no name.
    QTest::newRow("spaces only") << " \t "
                                 << "";
    QTest::newRow("letters of each language") << "Ľudmila Šťastná-Öz"
                                              << "Ľudmila Šťastná-Öz";
    // The row cuts something only while MaxNameLength is below 50.
    QTest::newRow("cut to its length") << QString(50, 'a') << QString(mlyn::MaxNameLength, 'a');
    // The four bytes are one character that takes two UTF-16 units. After MaxNameLength - 1
    // letters only the first unit would fit, and half a surrogate pair is no valid text, so the
    // whole character is dropped.
    QTest::newRow("never half a character")
        << QString(mlyn::MaxNameLength - 1, 'a') + QString::fromUtf8("\xF0\x9F\x99\x82")
        << QString(mlyn::MaxNameLength - 1, 'a');
}

void TestStatistics::cleanName()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QCOMPARE(mlyn::cleanName(typed), kept);
}

// The name given in the dialog names the person's colour in Save, Copy and the kept game, and
// heads the move list; the list's lines and its mark stay as they were.
void TestStatistics::nameInRecordAndMoveList()
{
    ComputerWindow match;
    match.start(Red);
    match.form.openGame(beforeTheEnd(), QStringLiteral("x.mlyn"), Red, {});
    WAIT_FOR_PERSON(match);
    mlyn::MoveList& moves = *match.form.Computer->Moves;
    // Taken before the renaming, to show afterwards that only the heading changed and no turn was
    // rewritten.
    const QString turns = moves.toPlainText();
    QCOMPARE(moves.heading(), mlyn::defaultName() + QStringLiteral(" – Mlyn easy"));

    QString shownName;
    // Stands for the person at the dialog: it reads and fills the field, and its return value is
    // the code the dialog ends with. It holds references to locals of this test, so it must not be
    // called after the test returns.
    match.boxes.answer = [&](QDialog& dialog) {
        auto* field = dialog.findChild<QLineEdit*>();
        shownName = field->text();
        field->setText(QStringLiteral("  Anna\tBell "));
        return int(QDialog::Accepted);
    };
    match.form.Computer->Menu->name->trigger();
    QCOMPARE(match.boxes.dialogs, QStringList{QStringLiteral("nameDialog")});
    // With no name kept the field is empty, although the heading shows the default name; the
    // default is not offered as if the person had typed it. A null and an empty QString compare
    // equal.
    QCOMPARE(shownName, QString());
    QCOMPARE(mlyn::storedName(), QStringLiteral("Anna Bell"));
    QCOMPARE(moves.heading(), QStringLiteral("Anna Bell – Mlyn easy"));
    QCOMPARE(moves.toPlainText(), turns);
    // The last turn of the record as opened, red's; the mark must not move with the change of
    // name.
    QCOMPARE(moves.markedTurn(), QStringLiteral("d3-c3"));

    // Both tags in one piece, so the check also fixes their order, blue before red, with nothing
    // between them.
    const QByteArray tags = "[Blue \"Anna Bell\"]\n[Red \"Mlyn easy\"]\n";
    QTemporaryDir folder;
    match.boxes.fileName = folder.filePath(QStringLiteral("game.mlyn"));
    match.form.Computer->Menu->save->trigger();
    QVERIFY(readAll(match.boxes.fileName).contains(tags));
    match.form.Computer->Menu->copy->trigger();
    QVERIFY(QGuiApplication::clipboard()->text().toUtf8().contains(tags));
    // Save and Copy can be checked at once, but the kept game is written in the background and may
    // still hold the old name until this returns.
    match.waitForWrites();
    QVERIFY(readAll(match.data.keptGame()).contains(tags));

    // Cancel keeps the name; the dialog shows the one kept.
    match.boxes.answer = [&](QDialog& dialog) {
        // The field is read before it is overwritten, so shownName is what the dialog offered, and
        // "Bob" is what Rejected has to throw away.
        shownName = dialog.findChild<QLineEdit*>()->text();
        dialog.findChild<QLineEdit*>()->setText(QStringLiteral("Bob"));
        return int(QDialog::Rejected);
    };
    match.form.Computer->Menu->name->trigger();
    QCOMPARE(shownName, QStringLiteral("Anna Bell"));
    QCOMPARE(mlyn::storedName(), QStringLiteral("Anna Bell"));

    // The computer playing blue is named first; a new window takes the name kept.
    ComputerWindow other;
    // The computer's answer, point 1, which is a7, is supplied before the start: playing blue, it
    // has the first turn and needs one straight away.
    other.computer->add({1});
    other.start(Blue);
    WAIT_FOR_PERSON(other);
    QCOMPARE(other.form.Computer->Moves->heading(), QStringLiteral("Mlyn easy – Anna Bell"));
    QCOMPARE(other.form.Computer->Moves->toPlainText(), QStringLiteral("  1. a7"));
}

void TestStatistics::newNameInTheGameInPlay_data()
{
    QTest::addColumn<QString>("blue"); // as the record opened names the person's colour
    QTest::addColumn<QString>("heading");
    QTest::newRow("the name kept before") << "Anna"
                                          << "Bell – Mlyn easy";
    QTest::newRow("another player") << "Ann"
                                    << "Ann – Mlyn easy";
}

// A game taken up or opened keeps the names of its record, but the person's old name gives way.
void TestStatistics::newNameInTheGameInPlay()
{
    QFETCH(QString, blue);
    QFETCH(QString, heading);
    // Stored before the window exists, so that "Anna" is the old name when the dialog later
    // changes it to "Bell". Only a record whose blue player bears exactly that name is renamed;
    // "Ann" is somebody else.
    mlyn::storeName(QStringLiteral("Anna"));
    ComputerWindow match;
    match.start(Red);
    const QByteArray tag = "[Blue \"" + blue.toUtf8() + "\"]\n";
    match.form.openGame(tag + "\n1. d6 b4", QStringLiteral("x.mlyn"), Red, {});
    WAIT_FOR_PERSON(match);
    QCOMPARE(match.form.Computer->Moves->heading(), blue + QStringLiteral(" – Mlyn easy"));
    match.boxes.answer = [](QDialog& dialog) {
        dialog.findChild<QLineEdit*>()->setText(QStringLiteral("Bell"));
        return int(QDialog::Accepted);
    };
    match.form.Computer->Menu->name->trigger();
    QCOMPARE(match.form.Computer->Moves->heading(), heading);
    // The first word of the heading is the person's name, "Bell" from "Bell – Mlyn easy". This
    // works because the names in the rows have no spaces.
    const QString kept = heading.section(QLatin1Char(' '), 0, 0);
    match.waitForWrites();
    QVERIFY(readAll(match.data.keptGame()).contains("[Blue \"" + kept.toUtf8() + "\"]\n"));
}

void TestStatistics::computerNamedByItsLevel_data()
{
    QTest::addColumn<QString>("red"); // as the record opened names the computer's colour
    QTest::addColumn<QString>("renamed");
    QTest::newRow("kept at easy") << "Mlyn easy"
                                  << "Mlyn hard";
    // It begins with the computer's own name but is not equal to it, so a comparison by prefix
    // would wrongly rename this player.
    QTest::newRow("another program") << "Mlyn easy 2"
                                     << "Mlyn easy 2";
}

// A game kept at one level and played on at another names the computer by the level it plays at;
// a name the computer would not give itself stays.
void TestStatistics::computerNamedByItsLevel()
{
    QFETCH(QString, red);
    QFETCH(QString, renamed);
    mlyn::storeName(QStringLiteral("Anna"));
    ComputerWindow match;
    match.start(Red);
    match.form.openGame("[Red \"" + red.toUtf8() + "\"]\n[Level \"easy\"]\n\n1. d6 b4",
                        QStringLiteral("x.mlyn"), Red, {});
    WAIT_FOR_PERSON(match);
    QCOMPARE(match.form.Computer->Moves->heading(), QStringLiteral("Anna – ") + red);
    // Index 2 is the hard level, as the new heading shows. The heading must change at once,
    // without a new game or another turn.
    match.form.Computer->Menu->level[2]->trigger();
    QCOMPARE(match.form.Computer->Moves->heading(), QStringLiteral("Anna – ") + renamed);
    match.waitForWrites();
    QVERIFY(readAll(match.data.keptGame()).contains("[Red \"" + renamed.toUtf8() + "\"]\n"));
}

// A game that ended is counted once, however often its end is taken back and played or redone.
void TestStatistics::countedOnceThroughTakeBackAndRedo()
{
    ComputerWindow match;
    match.start(Red);
    match.form.openGame(beforeTheEnd(), QStringLiteral("x.mlyn"), Red, {});
    WAIT_FOR_PERSON(match);
    // Opening an unfinished game counts nothing, so the file must not exist before the win.
    QVERIFY(!QFile::exists(StatisticsFile::path()));
    winLastTurn(match.form);
    const QByteArray once = "mlyn statistics 1\neasy red 1 0 0 1 1\n";
    match.waitForWrites();
    QCOMPARE(readAll(StatisticsFile::path()), once);

    match.form.Computer->Menu->takeBack->trigger();
    match.form.Computer->Menu->redo->trigger();
    // Redo has to bring back the result and the line that gives the reason for it, not only the
    // turn.
    QVERIFY(match.form.Computer->Moves->toPlainText().endsWith(
        QStringLiteral("1-0\n") +
        text(ComputerText::FewerThanThree).arg(mlyn::colourName(Red, "sk"))));
    // The second way to the same end: this time the turn is played again by clicks instead of
    // redone, and the file must still show one game.
    match.form.Computer->Menu->takeBack->trigger();
    WAIT_FOR_PERSON(match);
    winLastTurn(match.form);
    match.waitForWrites();
    QCOMPARE(readAll(StatisticsFile::path()), once);

    // A new game is a game of its own.
    match.form.MenuItem1->trigger();
    // The same record as before, so the game is told apart by having been opened anew and not by
    // its turns. The run goes on over both games, hence two wins and a run of 2.
    match.form.openGame(beforeTheEnd(), QStringLiteral("x.mlyn"), Red, {});
    WAIT_FOR_PERSON(match);
    winLastTurn(match.form);
    match.waitForWrites();
    QCOMPARE(readAll(StatisticsFile::path()), "mlyn statistics 1\neasy red 2 0 0 2 2\n");
}

// Its end taken back and the window closed, the game is kept as counted, and its end in a later
// window counts nothing more.
void TestStatistics::countedOnceAfterTakingUp()
{
    // Declared outside both blocks, so that the kept game and the statistics outlast the first
    // window and the second one finds them.
    DataDir data;
    RecordingBoxes boxes;
    auto computer = std::make_shared<Computer>();
    ComputerSettings settings;
    settings.colour = Red;
    settings.limits = mlyn::limitsFor(Level::Easy);
    settings.chooser = chooserOf(computer);
    {
        TForm1 form(boxes);
        form.show();
        form.playAgainstComputer(settings, true);
        form.openGame(beforeTheEnd(), QStringLiteral("x.mlyn"), Red, {});
        winLastTurn(form);
        form.Computer->Menu->takeBack->trigger();
        form.Computer->waitForWrites();
        // The mark has to be in the kept game, since the second window has nothing else to tell it
        // that this game was already counted.
        QVERIFY(readAll(data.keptGame()).contains("[Counted \"yes\"]"));
    }
    {
        TForm1 form(boxes);
        form.show();
        form.playAgainstComputer(settings, true);
        // No record is opened in this window, so a turn to redo shows that it took up the kept
        // game together with the end that was taken back.
        QVERIFY(form.Computer->Menu->redo->isEnabled());
        // Saved, the game carries no mark of being counted.
        form.Computer->Menu->copy->trigger();
        QVERIFY(!QGuiApplication::clipboard()->text().contains(QStringLiteral("Counted")));
        winLastTurn(form);
    }
    QCOMPARE(readAll(StatisticsFile::path()), "mlyn statistics 1\neasy red 1 0 0 1 1\n");
}

void TestStatistics::openedEndCountsNothing_data()
{
    QTest::addColumn<bool>("wonHere"); // won in this window and saved before it is opened
    QTest::addColumn<bool>("redo");    // its end redone, else played again
    QTest::newRow("over when opened, redone") << false << true;
    QTest::newRow("over when opened, played again") << false << false;
    QTest::newRow("won here, saved, opened and redone") << true << true;
}

// A game that is over when it is opened ended where it was played, and was counted there if
// anywhere: taken back and ended again, it counts nothing more.
void TestStatistics::openedEndCountsNothing()
{
    QFETCH(bool, wonHere);
    QFETCH(bool, redo);
    ComputerWindow match;
    match.start(Red);
    // Without a win here the record is the finished game itself and counted stays empty, which
    // matches the empty bytes readAll() gives for a file that was never written.
    QByteArray record = WonGame;
    QByteArray counted; // as the statistics file holds it once the game is opened
    if (wonHere) {
        match.form.openGame(beforeTheEnd(), QStringLiteral("x.mlyn"), Red, {});
        WAIT_FOR_PERSON(match);
        winLastTurn(match.form);
        counted = "mlyn statistics 1\neasy red 1 0 0 1 1\n";
        QTemporaryDir folder;
        match.boxes.fileName = folder.filePath(QStringLiteral("won.mlyn"));
        match.form.Computer->Menu->save->trigger();
        // Read inside the block, because the temporary folder and the saved game in it are deleted
        // at its end.
        record = readAll(match.boxes.fileName);
        QVERIFY(record.contains("[Result \"1-0\"]"));
    }
    match.form.openGame(record, QStringLiteral("won.mlyn"), Red, {});
    match.form.Computer->Menu->takeBack->trigger();
    // Both ways to the end must be covered: redo steps back to a known result, while the clicks
    // reach it as a fresh win.
    if (redo) {
        match.form.Computer->Menu->redo->trigger();
    } else {
        WAIT_FOR_PERSON(match);
        winLastTurn(match.form);
    }
    QVERIFY(match.form.Computer->Moves->toPlainText().contains(QStringLiteral("1-0")));
    match.waitForWrites();
    QCOMPARE(readAll(StatisticsFile::path()), counted);
}

// Once its search failed the computer left both sides to the person: the game is no longer one
// against its level, and its end counts nothing. The next game counts again.
void TestStatistics::gameTheComputerGaveUpCountsNothing()
{
    ComputerWindow match;
    // Set before the start, so that the first search already fails.
    match.computer->fail = true;
    match.start(Red);
    // Red, the computer, is to play d3-c3, which the person then plays for it.
    match.form.openGame(QByteArray(WonGame).replace("d3-c3 16. a4-b4xa7 1-0", ""),
                        QStringLiteral("x.mlyn"), Red, {});
    // Waits for the box that reports the failed search. Until then it is the computer's turn, and
    // the clicks below would not be taken as red's.
    QTRY_COMPARE(match.boxes.messages.size(), 1);
    // Points 17 and 16 are d3 and c3, the red turn cut from the record. It closes no mill, so two
    // clicks complete it.
    for (int point : {17, 16})
        clickPoint(match.form, point);
    winLastTurn(match.form);
    match.waitForWrites();
    QVERIFY(!QFile::exists(StatisticsFile::path()));

    {
        // The search shares this flag, so it is changed under the mutex. The block ends before the
        // next game is opened, so that a search it starts does not have to wait for the lock.
        std::lock_guard lock(match.computer->mutex);
        match.computer->fail = false;
    }
    match.form.openGame(beforeTheEnd(), QStringLiteral("x.mlyn"), Red, {});
    WAIT_FOR_PERSON(match);
    winLastTurn(match.form);
    match.waitForWrites();
    // One win only: the game given up is not added later, and the failure does not stop the next
    // game from counting.
    QCOMPARE(readAll(StatisticsFile::path()), "mlyn statistics 1\neasy red 1 0 0 1 1\n");
}

void TestStatistics::notCountedWhenAbandoned_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("new game") << "new game";
    QTest::newRow("other colour") << "other colour";
    QTest::newRow("opened over it") << "open";
}

void TestStatistics::notCountedWhenAbandoned()
{
    QFETCH(QString, how);
    ComputerWindow match;
    match.start(Red);
    match.form.openGame(beforeTheEnd(), QStringLiteral("x.mlyn"), Red, {});
    WAIT_FOR_PERSON(match);
    // Each way leaves a game that was one turn from its end, and none of them may be counted as a
    // loss, a draw or a win.
    if (how == "new game")
        match.form.MenuItem1->trigger();
    else if (how == "other colour")
        match.form.Computer->Menu->colour[1]->trigger();
    else
        match.form.openGame("1. d6", QStringLiteral("y.mlyn"), Red, {});
    match.waitForWrites();
    QVERIFY(!QFile::exists(StatisticsFile::path()));
    // An opened game that is over already was not played here.
    match.form.openGame(WonGame, QStringLiteral("z.mlyn"), Red, {});
    match.waitForWrites();
    QVERIFY(!QFile::exists(StatisticsFile::path()));
}

void TestStatistics::damagedFileSetAside_data()
{
    QTest::addColumn<QByteArray>("damaged"); // empty: a folder in its place
    QTest::newRow("not statistics") << QByteArray("\xff\x01 easy red\n");
    QTest::newRow("another version") << QByteArray("mlyn statistics 7\neasy red 1 0 0 1 1\n");
    // A folder can be neither read nor replaced like a file, so it has to be moved out of the way
    // whole.
    QTest::newRow("a folder in its place") << QByteArray();
}

void TestStatistics::damagedFileSetAside()
{
    QFETCH(QByteArray, damaged);
    ComputerWindow match;
    const QString path = StatisticsFile::path();
    if (damaged.isEmpty())
        QVERIFY(QDir().mkpath(path));
    else
        write(path, damaged);
    match.start(Red);
    match.form.openGame(beforeTheEnd(), QStringLiteral("x.mlyn"), Red, {});
    WAIT_FOR_PERSON(match);
    winLastTurn(match.form);
    match.waitForWrites();
    QCOMPARE(readAll(path), "mlyn statistics 1\neasy red 1 0 0 1 1\n");
    // Folders are listed as well as files, since in the last row the thing set aside is itself a
    // folder.
    const QFileInfoList aside =
        QFileInfo(path).dir().entryInfoList({QStringLiteral("statistics-damaged-*.txt")},
                                            QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(aside.size(), 1);
    // The damaged bytes must survive unchanged, so that whatever they hold can still be recovered
    // by hand.
    if (!damaged.isEmpty())
        QCOMPARE(readAll(aside.front().filePath()), damaged);
    QVERIFY(match.boxes.messages.size() == 1); // the end box alone
}

// Each window reads the file anew before it counts, so that neither loses the other's game.
void TestStatistics::twoWindowsBothCount()
{
    ComputerWindow first;
    first.start(Red);
    first.form.openGame(beforeTheEnd(), QStringLiteral("x.mlyn"), Red, {});
    WAIT_FOR_PERSON(first);
    RecordingBoxes boxes;
    TForm1 second(boxes);
    second.show();
    ComputerSettings settings;
    settings.colour = Red;
    settings.limits = mlyn::limitsFor(Level::Hard);
    settings.chooser = chooserOf(std::make_shared<Computer>());
    second.playAgainstComputer(settings);
    second.openGame(beforeTheEnd(), QStringLiteral("x.mlyn"), Red, {});
    // Both windows are open before either has counted. A window that kept the tallies it saw at
    // the start would write back a file without the other's game.
    QCOMPARE(StatisticsFile::read(), Statistics{});
    winLastTurn(first.form);
    winLastTurn(second);
    first.waitForWrites();
    second.Computer->waitForWrites();
    QCOMPARE(readAll(StatisticsFile::path()),
             "mlyn statistics 1\neasy red 1 0 0 1 1\nhard red 1 0 0 1 1\n");
}

// A game that cannot be counted is said in a box, once while the record of games cannot be
// written rather than after every game; once it can, the next game is counted without a word.
void TestStatistics::failedCountSaidOnce()
{
    ComputerWindow match;
    const QString path = StatisticsFile::path();
    // A file in the data folder's place: nothing can be locked or written in it.
    const QString folder = QFileInfo(path).path();
    // init() has removed the folder, so its name is free for an empty file, and every attempt to
    // create something inside it fails.
    write(folder, "");
    match.start(Red);
    switchLanguage(match.form, "en");
    // Opening the record anew makes each call a separate game, so three calls should give three
    // counts if the file could be written.
    const auto playToTheEnd = [&] {
        match.form.openGame(beforeTheEnd(), QStringLiteral("x.mlyn"), Red, {});
        WAIT_FOR_PERSON(match);
        winLastTurn(match.form);
        match.waitForWrites();
    };
    playToTheEnd();
    playToTheEnd();
    // Two boxes for the two wins and a single one for the failure. Index 0 is the first win, 1 the
    // failure and 2 the second win, which brings no further complaint.
    QCOMPARE(match.boxes.messages.size(), 3);
    QCOMPARE(match.boxes.messages[1],
             text(ComputerText::CountFailed, "en")
                 .arg(path, QStringLiteral("cannot lock %1.lock").arg(path)));
    QVERIFY(match.boxes.messages[2] != match.boxes.messages[1]);

    // With the file gone the folder can be created again, and the same window must recover without
    // a restart.
    QVERIFY(QFile::remove(folder));
    playToTheEnd();
    // Only the third game is there; the two that failed are not kept back and added now.
    QCOMPARE(readAll(path), "mlyn statistics 1\neasy red 1 0 0 1 1\n");
    QCOMPARE(match.boxes.messages.size(), 4);
    QCOMPARE(match.boxes.messages[3], match.boxes.messages[2]);
}

void TestStatistics::dialogTable_data()
{
    QTest::addColumn<QString>("LANG");
    QTest::addColumn<QStringList>("table");
    QTest::newRow("sk") << "sk"
                        << QStringList{"Úroveň|Počítač|Výhry|Remízy|Prehry|Najviac výhier za sebou",
                                       "Ľahká úroveň|Červený|0|0|0|0",
                                       "Ľahká úroveň|Modrý|0|0|0|0",
                                       "Stredná úroveň|Červený|0|0|0|0",
                                       "Stredná úroveň|Modrý|12|0|1|7",
                                       "Ťažká úroveň|Červený|3|1|4|2",
                                       "Ťažká úroveň|Modrý|0|0|0|0"};
    QTest::newRow("en") << "en"
                        << QStringList{"Level|Computer|Won|Drawn|Lost|Longest run of wins",
                                       "Easy|Red|0|0|0|0",
                                       "Easy|Blue|0|0|0|0",
                                       "Normal|Red|0|0|0|0",
                                       "Normal|Blue|12|0|1|7",
                                       "Hard|Red|3|1|4|2",
                                       "Hard|Blue|0|0|0|0"};
    QTest::newRow("de") << "de"
                        << QStringList{"Stufe|Computer|Gewonnen|Remis|Verloren|Längste Siegesserie",
                                       "Leicht|Rot|0|0|0|0",
                                       "Leicht|Blau|0|0|0|0",
                                       "Normal|Rot|0|0|0|0",
                                       "Normal|Blau|12|0|1|7",
                                       "Schwer|Rot|3|1|4|2",
                                       "Schwer|Blau|0|0|0|0"};
}

void TestStatistics::dialogTable()
{
    QFETCH(QString, LANG);
    QFETCH(QStringList, table);
    ComputerWindow match;
    // Hard stands before normal here: the reader takes the tallies in this order too, while the
    // dialog lists easy, normal, hard, and red before blue in each. Levels without a tally get a
    // row of zeros, and the present run, the fourth count, is not shown.
    write(StatisticsFile::path(),
          "mlyn statistics 1\nhard red 3 1 4 0 2\nnormal blue 12 0 1 7 7\n");
    match.start(Red);
    switchLanguage(match.form, LANG);
    QCOMPARE(match.form.Computer->Menu->statistics->text(), text(ComputerText::Statistics, LANG));
    QStringList shown;
    QString title;
    match.boxes.answer = [&](QDialog& dialog) {
        shown = tableOf(dialog);
        title = dialog.windowTitle();
        return int(QDialog::Rejected);
    };
    match.form.Computer->Menu->statistics->trigger();
    QCOMPARE(match.boxes.dialogs, QStringList{QStringLiteral("statisticsDialog")});
    // The menu entry ends in dots because it opens a dialog; the title is the same text without
    // them.
    QCOMPARE(title + QStringLiteral("..."), text(ComputerText::Statistics, LANG));
    QCOMPARE(shown, table);
}

void TestStatistics::clearingAsksFirst()
{
    ComputerWindow match;
    const QByteArray counted = "mlyn statistics 1\nhard red 3 1 4 0 2\n";
    write(StatisticsFile::path(), counted);
    match.start(Red);
    QStringList shown;
    match.boxes.answer = [&](QDialog& dialog) {
        // The question is asked and answered within click(), so the table read on the next line
        // already shows the outcome.
        dialog.findChild<QPushButton*>(QStringLiteral("clear"))->click();
        shown = tableOf(dialog);
        return int(QDialog::Rejected);
    };
    match.form.Computer->Menu->statistics->trigger();
    QCOMPARE(match.boxes.questions, QStringList{text(ComputerText::ClearQuestion)});
    // The question is answered no until the test sets yes, so the first pass must leave the file
    // and the shown table as they were.
    QCOMPARE(readAll(StatisticsFile::path()), counted);
    QCOMPARE(shown[5], QStringLiteral("Ťažká úroveň|Červený|3|1|4|2"));

    match.boxes.yes = true;
    match.form.Computer->Menu->statistics->trigger();
    QCOMPARE(match.boxes.questions.size(), 2);
    // Clearing leaves a valid file with the header alone, which reads as nothing counted, and the
    // open dialog shows the zeros at once.
    QCOMPARE(readAll(StatisticsFile::path()), "mlyn statistics 1\n");
    QCOMPARE(shown[5], QStringLiteral("Ťažká úroveň|Červený|0|0|0|0"));
}

// Ctrl+U and Ctrl+T, from the board and from the status box, which would take keys of its own.
void TestStatistics::keysOpenTheDialogs()
{
    ComputerWindow match;
    match.start(Red);
    match.form.activateWindow();
    // Shortcuts work only in the active window, so without this wait the keys could be lost.
    QVERIFY(QTest::qWaitForWindowActive(&match.form));
    // The casts give both pointers one type, which a braced list in a range-based for needs.
    for (QWidget* widget :
         {static_cast<QWidget*>(match.form.Image1), static_cast<QWidget*>(match.form.Memo1)}) {
        QTest::keyClick(widget, Qt::Key_U, Qt::ControlModifier);
        QTest::keyClick(widget, Qt::Key_T, Qt::ControlModifier);
    }
    // Two dialogs for each widget, in the order of the keys: the status box must neither swallow a
    // shortcut nor let it fire twice.
    QCOMPARE(match.boxes.dialogs,
             QStringList({"nameDialog", "statisticsDialog", "nameDialog", "statisticsDialog"}));
}

// The class with Q_OBJECT is declared in a .cpp file, so its moc output has to be included at the
// end, after the class.
QTEST_MAIN(TestStatistics)
#include "tst_statistics.moc"
