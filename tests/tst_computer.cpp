#include "commandline.h"
#include "computeropponent.h"
#include "computerwindow.h"
#include "engine.h"
#include "gamescripts.h"
#include "nullview.h"
#include "recordingview.h"
#include "texts.h"
#include "windowfixture.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <chrono>
#include <csignal>
#include <limits>
#include <memory>
#include <mutex>
#include <sys/stat.h>

using namespace std::chrono_literals;
using mlyn::Blue;
using mlyn::ComputerSettings;
using mlyn::Message;
using mlyn::Red;
using mlyn::TForm1;
using testing::clickPoint;
using testing::compact;
using testing::ComputerWindow;
using testing::DataDir;
using testing::RecordingBoxes;
using testing::setPosition;
using testing::Snapshot;

namespace {

// Starts the program in `folder` with no display to reach, and the cache folder `cache` when it
// is given.
void startWithoutDisplay(QProcess& program, const QString& folder, const QStringList& arguments,
                         const QString& cache = {})
{
    // The program looks for data/data.txt and for the records named on its command line relative
    // to its working directory, so this folder decides which of them it finds.
    program.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Naming the platform overrides one inherited from the test's own environment: with offscreen,
    // a window would open unseen and the run would prove nothing.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Without `cache` the program keeps the caller's own setting, so a test that builds tables has
    // to pass a folder of its own.
    if (!cache.isEmpty())
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
    program.setProcessEnvironment(environment);
    // Returns at once; a program that could not start shows up only in the caller's waitForStarted
    // or waitForFinished.
    program.start(QStringLiteral(MLYN_PROGRAM), arguments);
}

// Runs the program to its end as startWithoutDisplay starts it: a window would show an error box
// and wait, or Qt would give up, so ending on its own shows that none was needed.
bool runWithoutDisplay(QProcess& program, const QString& folder, const QStringList& arguments,
                       const QString& cache = {})
{
    startWithoutDisplay(program, folder, arguments, cache);
    // False both when the program did not start and when it is still running after a minute, which
    // is how a program stuck on a window or on a pipe fails its test.
    return program.waitForFinished(60000);
}

// The shipped board under data/ of `folder`, as the program reads it.
bool withBoard(const QTemporaryDir& folder)
{
    // mkdir is false when the folder is there already, so this works once for each temporary
    // folder. The copy is tried only after mkdir succeeded.
    return QDir(folder.path()).mkdir(QStringLiteral("data")) &&
           QFile::copy(QStringLiteral(MLYN_DATA_DIR "/data.txt"),
                       folder.filePath(QStringLiteral("data/data.txt")));
}

// Runs the program as runWithoutDisplay does on a record: in `folder`, with the shipped board
// under data/ when `board`, and `record` in game.mlyn unless it is null. The caller checks
// QTest::currentTestFailed.
void runOnRecord(QProcess& program, const QTemporaryDir& folder, const QStringList& arguments,
                 const QByteArray& record, bool board)
{
    // In a helper QVERIFY leaves only the helper, not the test that called it. That is why callers
    // have to ask currentTestFailed before they look at the output.
    if (board)
        QVERIFY(withBoard(folder));
    // Null and empty differ here: QByteArray() writes no file, while an empty but not null record
    // would leave an empty game.mlyn.
    if (!record.isNull()) {
        // The block closes the file, and so flushes it, before the program starts. Were it still
        // open, the program could read an empty or cut record.
        QFile file(folder.filePath(QStringLiteral("game.mlyn")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(record);
    }
    QVERIFY(runWithoutDisplay(program, folder.path(), arguments));
    // A crash would leave an exit code of no meaning, so it is ruled out here; comparing the code
    // itself is left to the caller.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
}

} // namespace

// QtTest runs the slots in the order they are declared and calls a slot once for each row that the
// slot of the same name with _data adds. The tests share no state: each makes the folder, process
// or window it needs, so a row can be run alone.
class TestComputer : public QObject {
    Q_OBJECT
private slots:
    void commandLine_data();
    void commandLine();
    void programEndsOnABadCommandLine_data();
    void programEndsOnABadCommandLine();
    void buildTablesWithoutAWindow_data();
    void buildTablesWithoutAWindow();
    void buildTablesStopsOnASignal();
    void analyseOptions_data();
    void analyseOptions();
    void analyseARecord_data();
    void analyseARecord();
    void anUnwrittenAnswerFails_data();
    void anUnwrittenAnswerFails();
    void reviewOptions_data();
    void reviewOptions();
    void reviewARecord_data();
    void reviewARecord();
    void shortGameShowsAsAPersonsClicks_data();
    void shortGameShowsAsAPersonsClicks();
    void clicksOnItsTurnChangeNothing_data();
    void clicksOnItsTurnChangeNothing();
    void windowWorksWhileItThinks();
    void newGameDuringASearch_data();
    void newGameDuringASearch();
    void exitDuringASearch();
    void noMovesAfterAWin_data();
    void noMovesAfterAWin();
};

// The columns for the computer, the level and the file count only in rows where the game starts.
// In the others they hold the defaults as fillers, which commandLine does not compare.
void TestComputer::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode"); // -1: the game starts
    QTest::addColumn<int>("computer");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("error"); // a part of the message on stderr

    const int normal = int(mlyn::Level::Normal);
    const int none = mlyn::Empty;
    const QString noFile;
    QTest::newRow("two people") << QStringList{} << -1 << none << normal << noFile << "";
    QTest::newRow("computer red") << QStringList{"--computer", "red"} << -1 << int(Red) << normal
                                  << noFile << "";
    QTest::newRow("computer blue, hard")
        << QStringList{"--computer", "blue", "--level", "hard"} << -1 << int(Blue)
        << int(mlyn::Level::Hard) << noFile << "";
    QTest::newRow("with equals signs, level first")
        << QStringList{"--level=easy", "--computer=red"} << -1 << int(Red) << int(mlyn::Level::Easy)
        << noFile << "";
    QTest::newRow("help") << QStringList{"--help"} << 0 << none << normal << noFile << "";
    QTest::newRow("short help") << QStringList{"-h"} << 0 << none << normal << noFile << "";
    QTest::newRow("version") << QStringList{"--version"} << 0 << none << normal << noFile << "";
    // The same "green" is a mistake with code 2 when --help is not there, so the row fails if
    // reading stops at the first mistake.
    QTest::newRow("help wins over a mistake")
        << QStringList{"--computer", "green", "--help"} << 0 << none << normal << noFile << "";
    QTest::newRow("unknown option") << QStringList{"--colour", "red"} << 2 << none << normal
                                    << noFile << "Unknown option 'colour'";
    QTest::newRow("missing colour") << QStringList{"--computer"} << 2 << none << normal << noFile
                                    << "Missing value after '--computer'";
    QTest::newRow("bad colour") << QStringList{"--computer", "green"} << 2 << none << normal
                                << noFile << "Bad colour 'green'";
    QTest::newRow("colour in capitals")
        << QStringList{"--computer", "RED"} << 2 << none << normal << noFile << "Bad colour 'RED'";
    QTest::newRow("bad level") << QStringList{"--computer", "red", "--level", "expert"} << 2 << none
                               << normal << noFile << "Bad level 'expert'";
    QTest::newRow("empty level") << QStringList{"--computer", "red", "--level="} << 2 << none
                                 << normal << noFile << "Bad level ''";
    QTest::newRow("level without computer")
        << QStringList{"--level", "hard"} << 2 << none << normal << noFile
        << "'--level' needs '--computer red', '--computer blue' or '--open FILE'";
    QTest::newRow("colour given twice")
        << QStringList{"--computer", "red", "--computer", "blue"} << 2 << none << normal << noFile
        << "'--computer' is given more than once";
    QTest::newRow("a stray argument")
        << QStringList{"red"} << 2 << none << normal << noFile << "Unexpected argument 'red'";
    // The three forms of Qt's options need different handling: -platform takes the next argument
    // with it, -reverse stands alone and -style=fusion carries its value. Dropping too little or
    // too much would leave a stray argument or lose --computer red.
    QTest::newRow("Qt's own options are left to Qt")
        << QStringList{"-platform", "offscreen", "--computer", "red", "-reverse", "-style=fusion"}
        << -1 << int(Red) << normal << noFile << "";
    // With two dashes, too, the option goes together with its value. What is left is --level hard
    // alone, so the message must be about the level and not about "fusion".
    QTest::newRow("a mistake after Qt's options")
        << QStringList{"--style", "fusion", "--level", "hard"} << 2 << none << normal << noFile
        << "needs '--computer red'";
    // A game from a file is played against the computer, so --level goes with --open alone; the
    // colour comes from the file then, which the window reads.
    const int hard = int(mlyn::Level::Hard);
    const QString game = QStringLiteral("game.mlyn");
    QTest::newRow("open") << QStringList{"--open", game} << -1 << none << normal << game << "";
    QTest::newRow("open with a level, no computer")
        << QStringList{"--level", "hard", "--open", game} << -1 << none << hard << game << "";
    QTest::newRow("open with equals sign, computer blue")
        << QStringList{"--open=my games/1.mlyn", "--computer", "blue"} << -1 << int(Blue) << normal
        << QStringLiteral("my games/1.mlyn") << "";
    // Whatever follows --open is its value, even when it looks like an option, so no computer is
    // chosen here and the file is called "--computer".
    QTest::newRow("open a file named like an option")
        << QStringList{"--open", "--computer", "--level", "easy"} << -1 << none
        << int(mlyn::Level::Easy) << QStringLiteral("--computer") << "";
    QTest::newRow("open two files") << QStringList{"--open", "a.mlyn", "b.mlyn"} << 2 << none
                                    << normal << noFile << "Unexpected argument 'b.mlyn'";
    QTest::newRow("open given twice")
        << QStringList{"--open", "a.mlyn", "--open=b.mlyn"} << 2 << none << normal << noFile
        << "'--open' is given more than once";
    QTest::newRow("open without a file")
        << QStringList{"--open"} << 2 << none << normal << noFile << "Missing value after '--open'";
    QTest::newRow("open an empty name")
        << QStringList{"--open", "", "--computer", "red"} << 2 << none << normal << noFile
        << "'--open' needs the name of a file";
    QTest::newRow("open an empty name, equals sign")
        << QStringList{"--open="} << 2 << none << normal << noFile
        << "'--open' needs the name of a file";
}

// Reads the arguments inside the test, without starting the program. The two steps belong
// together: withoutQtOptions takes Qt's options out first, since readCommandLine would refuse them
// as unknown.
void TestComputer::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(int, computer);
    QFETCH(int, level);
    QFETCH(QString, open);
    QFETCH(QString, error);
    const mlyn::CommandLine read =
        mlyn::readCommandLine(mlyn::withoutQtOptions(QStringList{"mlyn"} + arguments));
    // An exit code that is not set means that the game starts, which the rows write as -1.
    QCOMPARE(read.exitCode.value_or(-1), exitCode);
    // Text for stdout belongs to --help and --version alone: a mistake speaks through `error`, and
    // a game that starts prints nothing.
    if (exitCode != 0)
        QVERIFY(read.output.isEmpty());
    if (exitCode == 0)
        QVERIFY(!read.output.isEmpty());
    QVERIFY2(read.error.contains(error), qPrintable(read.error));
    // contains is true for an empty text whatever the message is, so rows that expect no error
    // need this second comparison.
    QCOMPARE(read.error.isEmpty(), error.isEmpty());
    if (exitCode == -1) {
        QCOMPARE(read.computer, computer);
        // A level that was not given stays unset in the result, and the rows count it as normal.
        QCOMPARE(int(read.level.value_or(mlyn::Level::Normal)), level);
        QCOMPARE(read.open, open);
    }
}

// Code 2 stands for a mistake in what the user gave, an unreadable file included, and 1 for a
// board that could not be read. stdout is compared by its start, so the help row gives only the
// first lines; stderr is compared whole.
void TestComputer::programEndsOnABadCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("error");
    QTest::newRow("version") << QStringList{"--version"} << 0 << "mlyn 1.0\n"
                             << "";
    QTest::newRow("help") << QStringList{"--help"} << 0
                          << "Usage: mlyn [options]\n"
                             "The board game Mill, for two people at one mouse or for one person "
                             "against the computer.\n"
                          << "";
    QTest::newRow("bad level") << QStringList{"--computer", "red", "--level", "expert"} << 2 << ""
                               << "mlyn: Bad level 'expert' for --level: use easy, normal or "
                                  "hard.\nTry 'mlyn --help' for the options.\n";
    // A file that cannot be read ends the program as a mistake on its command line does.
    QTest::newRow("open a file that does not exist")
        << QStringList{"--computer", "blue", "--open", "no such game.mlyn"} << 2 << ""
        << "mlyn: no such game.mlyn: No such file or directory\n";
    // The parent of the temporary folder is sure to exist and to be a folder, so nothing has to be
    // made for this row.
    QTest::newRow("open a folder") << QStringList{"--open=.."} << 2 << ""
                                   << "mlyn: ..: Is a directory\n";
    // Reading a pipe would wait for a writer that never comes.
    QTest::newRow("open a pipe") << QStringList{"--open", "pipe.mlyn"} << 2 << ""
                                 << "mlyn: pipe.mlyn: Not a regular file\n";
    QTest::newRow("open an empty name") << QStringList{"--open", ""} << 2 << ""
                                        << "mlyn: Option '--open' needs the name of a file.\nTry "
                                           "'mlyn --help' for the options.\n";
    const QString tryHelp = QStringLiteral("\nTry 'mlyn --help' for the options.\n");
    // 5 and 19 lie just outside the range of 6 to 18. 0x10 would be 16, inside it, if a prefix for
    // the base were accepted, and 8.5 would be 8 if reading stopped at the point. The last row has
    // an equals sign and no value.
    for (const QStringList& stones : QList<QStringList>{{"--build-tables", "5"},
                                                        {"--build-tables", "19"},
                                                        {"--build-tables", "ten"},
                                                        {"--build-tables", "0x10"},
                                                        {"--build-tables=8.5"},
                                                        {"--build-tables="}}) {
        // The message quotes the value as given: the second argument, or else what follows the
        // equals sign. "--build-tables=8.5" gives 8.5, and "--build-tables=" gives an empty text,
        // quoted as ''.
        const QString value =
            stones.size() > 1 ? stones[1] : stones[0].section(QLatin1Char('='), 1);
        QTest::addRow("build tables of '%s' stones", qPrintable(value))
            << stones << 2 << ""
            << "mlyn: Bad number of stones '" + value +
                   "' for --build-tables: use a number from 6 to 18." + tryHelp;
    }
    QTest::newRow("build tables of two numbers")
        << QStringList{"--build-tables", "10", "12"} << 2 << ""
        << "mlyn: Unexpected argument '12'." + tryHelp;
    QTest::newRow("build tables and play")
        << QStringList{"--computer", "red", "--build-tables"} << 2 << ""
        << "mlyn: Option '--build-tables' goes with no '--analyse', '--review', '--computer', "
           "'--level', '--open' or '--seconds'." +
               tryHelp;
    QTest::newRow("build tables given twice")
        << QStringList{"--build-tables", "--build-tables=8"} << 2 << ""
        << "mlyn: Option '--build-tables' is given more than once." + tryHelp;
    // 6 is a number the option takes, so the run gets past the command line and fails at the
    // board, with 1 instead of 2.
    QTest::newRow("build tables without a board") << QStringList{"--build-tables", "6"} << 1 << ""
                                                  << "mlyn: data/data.txt: Invalid filename\n";
}

// The real program, with no display to reach, building the tables into the cache folder that
// XDG_CACHE_HOME names.
void TestComputer::buildTablesWithoutAWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("cache"); // under the program's folder
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output"); // the start of it
    QTest::addColumn<QString>("error");  // the end of it; {folder} for the program's folder
    QTest::newRow("six stones")
        << QStringList{"--build-tables", "6"} << "cache" << 0
        << "Endgame tables of at most 6 stones on the board, in "
           "{folder}/cache/mlyn:\nto build: 1 class, 420280 positions: 3v3\n"
        << " 420280 positions (1 of 1)\n";
    // The cache folder named here is a regular file, so making a folder below it fails even for a
    // user whom permissions do not stop.
    QTest::newRow("a folder that cannot be written")
        << QStringList{"--build-tables"} << "data/data.txt" << 2 << ""
        << "mlyn: --build-tables: cannot write in {folder}/data/data.txt/mlyn: Not a directory\n";
}

// The temporary folder has a new name on every run, so {folder} in the expected texts is filled in
// here. The cache lies inside that folder too, which keeps the tables of the user running the test
// out of the result and goes away with it.
void TestComputer::buildTablesWithoutAWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, cache);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, error);
    QTemporaryDir folder;
    QVERIFY(withBoard(folder));
    QProcess program;
    QVERIFY(runWithoutDisplay(program, folder.path(), arguments, folder.filePath(cache)));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    const QString printed = QString::fromLocal8Bit(program.readAllStandardOutput());
    // An empty expectation means that nothing at all may be printed, and needs a case of its own
    // because every text starts with an empty one.
    QVERIFY2(output.isEmpty()
                 ? printed.isEmpty()
                 : printed.startsWith(QString(output).replace("{folder}", folder.path())),
             qPrintable(printed));
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    // stderr also carries the progress of the build, so only its end is fixed.
    QVERIFY2(errors.endsWith(QString(error).replace("{folder}", folder.path())),
             qPrintable(errors));
}

// Each row runs in a new folder, which holds the pipe and nothing else.
void TestComputer::programEndsOnABadCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, error);
    // In a folder without data/.
    QTemporaryDir empty;
    // The pipe has no writer. A program that opened it for reading would block, and the row would
    // fail when runWithoutDisplay gives up after a minute.
    QVERIFY(mkfifo(QFile::encodeName(empty.filePath(QStringLiteral("pipe.mlyn"))).constData(),
                   0600) == 0);
    QProcess program;
    QVERIFY(runWithoutDisplay(program, empty.path(), arguments));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    const QString printed = QString::fromLocal8Bit(program.readAllStandardOutput());
    QVERIFY2(output.isEmpty() ? printed.isEmpty() : printed.startsWith(output),
             qPrintable(printed));
    // Compared whole, so an extra line, such as a warning of Qt's about the missing display, fails
    // the row as well.
    QCOMPARE(QString::fromLocal8Bit(program.readAllStandardError()), error);
}

// SIGTERM, as SIGINT, stops the build between blocks: the program says so and ends with 128 + the
// signal, the classes finished kept whole and no temporary left.
void TestComputer::buildTablesStopsOnASignal()
{
    QTemporaryDir folder;
    QVERIFY(withBoard(folder));
    QProcess program;
    startWithoutDisplay(program, folder.path(), {QStringLiteral("--build-tables"), "8"},
                        folder.filePath(QStringLiteral("cache")));
    // Separates a program that cannot be started from one that builds too slowly, which the wait
    // below would otherwise report alike.
    QVERIFY(program.waitForStarted());
    // Four against four, seconds of work, follows the first class.
    const QDir cache(folder.filePath(QStringLiteral("cache/mlyn")));
    // The finished 3v3 file shows that the build is under way and has something to keep. A signal
    // sent at a fixed time could come before the first class or after the last.
    QTRY_VERIFY_WITH_TIMEOUT(!cache.entryList({"endgame-3v3-*.tbl"}, QDir::Files).isEmpty(), 30000);
    program.terminate();
    QVERIFY(program.waitForFinished(30000));
    // A program killed by the signal would count as crashed. A normal exit shows that it caught
    // SIGTERM and ended by itself.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    // SIGTERM is 15, so the code is 143, the one a shell reports for a program ended by that
    // signal.
    QCOMPARE(program.exitCode(), 128 + SIGTERM);
    QVERIFY(QString::fromLocal8Bit(program.readAllStandardError())
                .endsWith("mlyn: --build-tables: stopped; the classes built so far are kept, and "
                          "the next run goes on from there\n"));
    const QStringList left = cache.entryList(QDir::Files);
    QVERIFY2(left.filter(QStringLiteral(".tmp-")).isEmpty(), qPrintable(left.join(' ')));
    // The class being built when the signal came must leave no file under its final name, or the
    // next run would take a part of it for the whole.
    QVERIFY2(left.filter(QStringLiteral("endgame-4v4-")).isEmpty(), qPrintable(left.join(' ')));
}

// The time is given in seconds on the command line and compared in whole milliseconds: 0.2 becomes
// 200 and 2.5 becomes 2500. The least time, 0.001, is one millisecond, and the longest, 86400, is
// a day.
void TestComputer::analyseOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("milliseconds"); // -1: a mistake
    QTest::addColumn<QString>("error");    // a part of the message on stderr

    QTest::newRow("a second by default") << QStringList{"--analyse", "g.mlyn"} << 1000 << "";
    QTest::newRow("a fraction of a second")
        << QStringList{"--analyse=g.mlyn", "--seconds", "0.2"} << 200 << "";
    QTest::newRow("the time first, with equals signs")
        << QStringList{"--seconds=2.5", "--analyse=g.mlyn"} << 2500 << "";
    QTest::newRow("a millisecond, the least")
        << QStringList{"--analyse=g.mlyn", "--seconds", "0.001"} << 1 << "";
    // 0.0004 would round to no time at all.
    for (const char* bad : {"0", "-1", "soon", "", "nan", "inf", "86401", "1,5", "0.0004"})
        QTest::addRow("a time of '%s'", bad)
            << QStringList{"--analyse", "g.mlyn", "--seconds", bad} << -1
            << QStringLiteral("Bad time '%1' for --seconds: use a number of seconds from 0.001 to "
                              "86400.")
                   .arg(QLatin1String(bad));
    // Only the start of the message, which goes on to name --review; reviewOptions_data checks it
    // to the end.
    QTest::newRow("a time without a record")
        << QStringList{"--seconds", "1"} << -1 << "'--seconds' needs '--analyse FILE'";
    QTest::newRow("a time given twice")
        << QStringList{"--analyse", "g.mlyn", "--seconds", "1", "--seconds=2"} << -1
        << "'--seconds' is given more than once";
    QTest::newRow("a record and a game against the computer")
        << QStringList{"--analyse", "g.mlyn", "--computer", "red"} << -1
        << "'--analyse' goes with no '--computer', '--level' or '--open'";
    QTest::newRow("a record and a level")
        << QStringList{"--level", "hard", "--analyse", "g.mlyn"} << -1
        << "'--analyse' goes with no '--computer', '--level' or '--open'";
    QTest::newRow("an empty name")
        << QStringList{"--analyse="} << -1 << "'--analyse' needs the name of a file";
}

// The rows hold none of Qt's options, so the arguments go straight to readCommandLine. A mistake
// has to give both its message and the exit code for wrong usage; the times and names are compared
// only when there is none.
void TestComputer::analyseOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, milliseconds);
    QFETCH(QString, error);
    const mlyn::CommandLine read = mlyn::readCommandLine(QStringList{"mlyn"} + arguments);
    QVERIFY2(read.error.contains(error), qPrintable(read.error));
    QCOMPARE(read.error.isEmpty(), error.isEmpty());
    if (milliseconds < 0) {
        QCOMPARE(read.exitCode, std::optional(mlyn::UsageError));
        return;
    }
    QVERIFY(!read.exitCode);
    QCOMPARE(read.analyse, QStringLiteral("g.mlyn"));
    QCOMPARE(read.seconds, std::chrono::milliseconds(milliseconds));
}

// The real program, with no display to reach and in a folder of its own: what it prints for the
// record in game.mlyn there.
void TestComputer::analyseARecord_data()
{
    // Lines from a search give a score and a depth, lines from the tables a result and a distance.
    // The distance counts the turns of both sides: f4-g4, red's reply and g4-g7 make "win 3".
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("record"); // null for no file
    QTest::addColumn<bool>("board");        // whether data/data.txt is there
    QTest::addColumn<int>("exitCode");
    // A pattern for every line of the output, in any order; the lines are checked apart for
    // being best first.
    QTest::addColumn<QStringList>("output");
    QTest::addColumn<QString>("error");

    // Rows that use this as it stands get the default time of one second. That changes nothing for
    // turns the tables judge, nor for files that are refused.
    const QStringList game{"--analyse", "game.mlyn"};
    // Blue may place on every empty point, and b2 closes a mill that takes a7 or g7: two turns.
    QStringList placing;
    // Four of the 24 points are taken, which leaves 20. Nineteen of them take nothing, and b2,
    // between d2 and f2 in a row, gives two turns, so 21 lines are expected.
    const QString turns = QStringLiteral("a1 a4 b4 b6 c3 c4 c5 d1 d3 d5 d6 d7 e3 e4 e5 f4 f6 g1 g4 "
                                         "b2xa7 b2xg7");
    // Score and depth hang on how far the search gets in its time, so the pattern takes any number
    // there and fixes only the turn.
    for (const QString& turn : turns.split(' '))
        placing << turn + QStringLiteral(" search -?\\d+ depth \\d+");
    QTest::newRow("placing, each take a turn of its own")
        << game + QStringList{"--seconds", "0.2"} << QByteArray("1. d2 a7 2. f2 g7\n") << true << 0
        << placing << "";
    // A study of three against three: f4-g4 threatens g4-g7, which closes the top row where no red
    // stone can come. Every turn is the tables', exactly.
    QTest::newRow("a won study of three against three")
        << game << QByteArray("[Position \"a7 d7 f4 / c5 a1 g1 / 0 0 / blue\"]\n\n*\n") << true << 0
        << QStringList{"f4-g4 win 3", "d7-g7 win 7", "f4-f6 win 7", "a7-a4 win 9",
                       "d7-d6 win 9", "f4-e4 draw",  "f4-f2 draw"}
        << "";
    // Blue's c5-d5 and back, red's d2-b2 and back, twice.
    QTest::newRow("a game drawn by repetition")
        << game
        << QByteArray("[Result \"1/2-1/2\"]\n\n1. a7 d7 2. g7 d6 3. b6 a4 4. f6 b4 5. c5 f4 "
                      "6. e5 g4 7. a1 d2 8. g1 d1 9. c3 e3 10. c5-d5 d2-b2 11. d5-c5 b2-d2 "
                      "12. c5-d5 d2-b2 13. d5-c5 b2-d2 1/2-1/2\n")
        << true << 0
        << QStringList{"The game is over \\(1/2-1/2\\): The same position came up for the "
                       "third time\\."}
        << "";
    // The first d2 is legal and the second falls on the stone just placed; the message quotes the
    // turn and names its line.
    QTest::newRow("a turn the rules refuse")
        << game << QByteArray("1. d2 d2\n") << true << 2 << QStringList{}
        << "mlyn: game.mlyn: Line 1: \"d2\" is not a legal turn here.\n";
    QTest::newRow("no game in the file") << game << QByteArray("\n") << true << 2 << QStringList{}
                                         << "mlyn: game.mlyn: The file holds no game.\n";
    // The record is null, so the folder holds no game.mlyn either, and the name in the message is
    // the one given.
    QTest::newRow("no such file") << QStringList{"--analyse", "other.mlyn"} << QByteArray() << true
                                  << 2 << QStringList{}
                                  << "mlyn: other.mlyn: No such file or directory\n";
    QTest::newRow("a bad time") << game + QStringList{"--seconds", "soon"} << QByteArray("1. d2\n")
                                << true << 2 << QStringList{}
                                << "mlyn: Bad time 'soon' for --seconds: use a number of seconds "
                                   "from 0.001 to 86400.\nTry 'mlyn --help' for the options.\n";
    QTest::newRow("no board") << game << QByteArray("1. d2\n") << false << 1 << QStringList{}
                              << "mlyn: data/data.txt: Invalid filename\n";
}

// Pairs the printed lines with the patterns one to one. A finished game prints one line instead of
// turns: in the drawn record the position after red's ninth stone comes back after turns 11 and
// 13, which makes three times.
void TestComputer::analyseARecord()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, record);
    QFETCH(bool, board);
    QFETCH(int, exitCode);
    QFETCH(QStringList, output);
    QFETCH(QString, error);
    QTemporaryDir folder;
    QProcess program;
    runOnRecord(program, folder, arguments, record, board);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(QString::fromLocal8Bit(program.readAllStandardError()), error);
    QCOMPARE(program.exitCode(), exitCode);

    const QString printed = QString::fromLocal8Bit(program.readAllStandardOutput());
    QStringList lines = printed.split('\n');
    // split leaves an empty last piece when the text ends with a line break, and taking it off
    // checks that ending. With no output at all the list is empty afterwards, as the rows with an
    // error expect.
    QCOMPARE(lines.takeLast(), QString()); // every line ends
    QVERIFY2(lines.size() == output.size(), qPrintable(printed));
    int last = std::numeric_limits<int>::max();
    for (const QString& line : lines) {
        const auto matches = [&](const QString& pattern) {
            // Anchored at both ends, so "win 3" does not match the start of a longer distance such
            // as "win 31".
            return QRegularExpression(QRegularExpression::anchoredPattern(pattern))
                .match(line)
                .hasMatch();
        };
        const auto pattern = std::find_if(output.begin(), output.end(), matches);
        QVERIFY2(pattern != output.end(), qPrintable(line));
        // A pattern serves one line only. As the numbers of lines and patterns are equal, a turn
        // printed twice fails, and so does one left out.
        output.erase(pattern);
        if (line.contains(QLatin1String(" search "))) {
            // Fields count from 0: in "a1 search -12 depth 5" field 2 is -12. Equal scores may
            // follow each other in any order. Lines from the tables have no score and are not
            // compared for order.
            const int score = line.section(' ', 2, 2).toInt();
            QVERIFY2(score <= last, qPrintable(printed));
            last = score;
        }
    }
}

void TestComputer::anUnwrittenAnswerFails_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The answer is lost in any case, so the search gets only a twentieth of a second.
    QTest::newRow("--analyse") << QStringList{"--analyse", "game.mlyn", "--seconds", "0.05"};
    QTest::newRow("--review") << QStringList{"--review", "game.mlyn", "--seconds", "0.05"};
}

// The program has to notice that its output did not arrive and end with 1; otherwise a script
// would take an empty or cut answer for a good one.
void TestComputer::anUnwrittenAnswerFails()
{
    QFETCH(QStringList, arguments);
    // On Linux, writes to /dev/full fail as on a full disk. Systems without it skip the test
    // instead of failing.
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full to write to");
    QTemporaryDir folder;
    QProcess program;
    // Has to be set before the process starts. From then on readAllStandardOutput has nothing to
    // give, so only the exit code and stderr are compared.
    program.setStandardOutputFile(QStringLiteral("/dev/full"));
    runOnRecord(program, folder, arguments, QByteArray("1. d2 a7 2. f2 g7\n"), true);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(program.exitCode(), 1);
    QCOMPARE(QString::fromLocal8Bit(program.readAllStandardError()),
             QStringLiteral("mlyn: The output cannot be written: No space left on device\n"));
}

// A review searches once for each position of a record, so its default is half of what --analyse
// takes for its single position.
void TestComputer::reviewOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("milliseconds"); // -1: a mistake
    QTest::addColumn<QString>("error");    // a part of the message on stderr

    QTest::newRow("half a second a position by default")
        << QStringList{"--review", "g.mlyn"} << 500 << "";
    QTest::newRow("a time of its own")
        << QStringList{"--seconds=2", "--review=g.mlyn"} << 2000 << "";
    QTest::newRow("a bad time") << QStringList{"--review", "g.mlyn", "--seconds", "0"} << -1
                                << "Bad time '0' for --seconds";
    QTest::newRow("given twice") << QStringList{"--review", "g.mlyn", "--review", "h.mlyn"} << -1
                                 << "'--review' is given more than once";
    // The message is the same whichever of the other options is there and whichever comes first,
    // so the rows share it.
    const QString alone =
        QStringLiteral("'--review' goes with no '--analyse', '--computer', '--level' or '--open'");
    QTest::newRow("with --analyse")
        << QStringList{"--review", "g.mlyn", "--analyse", "g.mlyn"} << -1 << alone;
    QTest::newRow("with --computer")
        << QStringList{"--computer", "red", "--review", "g.mlyn"} << -1 << alone;
    QTest::newRow("with --open") << QStringList{"--review", "g.mlyn", "--open", "g.mlyn"} << -1
                                 << alone;
    QTest::newRow("an empty name")
        << QStringList{"--review="} << -1 << "'--review' needs the name of a file";
    QTest::newRow("a time without a record")
        << QStringList{"--seconds", "1"} << -1
        << "'--seconds' needs '--analyse FILE' or '--review FILE'";
}

// Works as analyseOptions does, and also asks that the name went to `review` and left `analyse`
// empty, as the two are told apart by which one is filled.
void TestComputer::reviewOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, milliseconds);
    QFETCH(QString, error);
    const mlyn::CommandLine read = mlyn::readCommandLine(QStringList{"mlyn"} + arguments);
    QVERIFY2(read.error.contains(error), qPrintable(read.error));
    QCOMPARE(read.error.isEmpty(), error.isEmpty());
    if (milliseconds < 0) {
        QCOMPARE(read.exitCode, std::optional(mlyn::UsageError));
        return;
    }
    QVERIFY(!read.exitCode);
    QCOMPARE(read.review, QStringLiteral("g.mlyn"));
    QVERIFY(read.analyse.isEmpty());
    QCOMPARE(read.seconds, std::chrono::milliseconds(milliseconds));
}

// The real program, as analyseARecord runs it: the record it prints for game.mlyn.
void TestComputer::reviewARecord_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("record"); // null for no file
    QTest::addColumn<bool>("board");        // whether data/data.txt is there
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("error");

    // A tenth of a second is enough: the turns of the study are judged from the tables, not by a
    // search, so the record comes out the same on a slow machine and can be compared whole.
    const QStringList game{"--review", "game.mlyn", "--seconds", "0.1"};
    // Three against three, every turn the tables': blue's f4-e4 gives away the win of f4-g4,
    // red's d5-c5 the draw; a mark the file had goes, the review's come.
    QTest::newRow("a study thrown away twice")
        << game
        << QByteArray("[Blue \"Ann\"]\n[Position \"a7 d7 f4 / c5 a1 g1 / 0 0 / blue\"]\n\n"
                      "1. f4-e4 c5-d5? {better a1-a4} 2. e4-f4 d5-c5 3. f4-g4 c5-d5 "
                      "4. g4-g7xd5\n")
        << true << 0
        << "[Blue \"Ann\"]\n[Result \"1-0\"]\n[Position \"a7 d7 f4 / c5 a1 g1 / 0 0 / "
           "blue\"]\n\n1. f4-e4? {better f4-g4} c5-d5 2. e4-f4 d5-c5?? {better g1-g4} 3. f4-g4 "
           "c5-d5\n4. g4-g7xd5 1-0\n"
        << "";
    QTest::newRow("a turn the rules refuse")
        << game << QByteArray("1. d2 d2\n") << true << 2 << ""
        << "mlyn: game.mlyn: Line 1: \"d2\" is not a legal turn here.\n";
    QTest::newRow("no such file") << QStringList{"--review", "other.mlyn"} << QByteArray() << true
                                  << 2 << ""
                                  << "mlyn: other.mlyn: No such file or directory\n";
    QTest::newRow("no board") << game << QByteArray("1. d2\n") << false << 1 << ""
                              << "mlyn: data/data.txt: Invalid filename\n";
}

void TestComputer::reviewARecord()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, record);
    QFETCH(bool, board);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, error);
    QTemporaryDir folder;
    QProcess program;
    runOnRecord(program, folder, arguments, record, board);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(QString::fromLocal8Bit(program.readAllStandardError()), error);
    QCOMPARE(program.exitCode(), exitCode);
    QCOMPARE(QString::fromLocal8Bit(program.readAllStandardOutput()), output);
}

// The two rows differ in who opens, and so in how many moves the computer has made when the person
// is to act.
void TestComputer::shortGameShowsAsAPersonsClicks_data()
{
    QTest::addColumn<int>("computerPlays");
    QTest::newRow("computer red, the person opens") << int(Red);
    QTest::newRow("computer blue, it opens") << int(Blue);
}

void TestComputer::shortGameShowsAsAPersonsClicks()
{
    // Against the real engine, until a win or into the moving phase. The same clicks made by
    // hand in a game of two must leave the very same pixels, status text and end boxes.
    QFETCH(int, computerPlays);
    ComputerWindow match;
    match.computer->engine = std::make_shared<mlyn::Engine>();
    match.start(computerPlays);
    // The person's moves come from an engine of their own, so they share nothing with the one the
    // computer thinks with.
    mlyn::Engine personEngine;
    mlyn::SearchLimits personLimits = mlyn::limitsFor(mlyn::Level::Easy);

    std::vector<int> clicks;
    std::size_t seen = 0; // the computer's moves already among the clicks
    const auto ended = [&] { return !match.boxes.messages.isEmpty(); };
    for (int turn = 0;; ++turn) {
        // Waits for either, since after a winning move of the computer's the person is not asked
        // again.
        QTRY_VERIFY_WITH_TIMEOUT(match.personPrompted() || ended(), 20000);
        {
            // One move of the computer's between two of the person's, and one before the
            // person's first when the computer opens.
            std::lock_guard lock(match.computer->mutex);
            const auto& answers = match.computer->answers;
            QCOMPARE(answers.size(), std::size_t(turn + (computerPlays == Blue ? 1 : 0)));
            // The computer's new moves join the list before the person's next click does. The list
            // is replayed in one go below, so its order has to be that of the game.
            for (; seen < answers.size(); ++seen) {
                QVERIFY(!answers[seen].empty());
                clicks.insert(clicks.end(), answers[seen].begin(), answers[seen].end());
            }
        }
        // By the fifteenth pass both sides have made at least 14 turns, 28 together. The stones,
        // nine a side, are all placed after 18, so some steps are among the compared clicks.
        if (ended() || turn == 14)
            break;
        // The seed follows the turn, so it changes during a game but is the same from one run to
        // the next.
        personLimits.seed = turn;
        // A move is the list of points to click in order: one for a placement, two for a step, and
        // one more for a stone taken.
        const std::vector<int> move = personEngine.chooseMove(match.form.game, personLimits);
        QVERIFY(!move.empty());
        for (int point : move) {
            clickPoint(match.form, point);
            clicks.push_back(point);
        }
        // Leaves here because the computer does not answer a move that ends the game. On another
        // pass the number of answers checked above would be one short.
        if (ended())
            break;
    }
    QVERIFY(match.form.game.POLOZENE > mlyn::Placements || !match.boxes.messages.isEmpty());

    RecordingBoxes byHandBoxes;
    TForm1 byHand(byHandBoxes);
    byHand.show();
    // No waiting is needed: with two people nothing happens between the clicks.
    for (int point : clicks)
        clickPoint(byHand, point);
    QCOMPARE(testing::owners(match.form.game), testing::owners(byHand.game));
    QCOMPARE(match.status(), byHand.Memo1->toPlainText());
    // Against the computer an end box also says why, on a line of its own.
    QStringList ends;
    // Keeps the first line of each box, the part that a game of two shows as well.
    for (const QString& message : match.boxes.messages)
        ends << message.section('\n', 0, 0);
    QCOMPARE(ends, byHandBoxes.messages);
    QVERIFY(match.form.Image3->canvas() == byHand.Image3->canvas());
    // After the end the board takes no click, and the computer's last move stays marked; whether
    // the game ends this soon hangs on the normal level's clock.
    if (ended())
        return;
    // A click beside every point takes the marks of the computer's last move away, and is the
    // same click in both games.
    for (TForm1* form : {&match.form, &byHand})
        QTest::mouseClick(form->Image1, Qt::LeftButton, {}, QPoint(280, 280));
    QCOMPARE(testing::owners(match.form.game), testing::owners(byHand.game));
    QVERIFY(match.form.Image1->canvas() == byHand.Image1->canvas());
}

// Each row stops the computer at another point of its turn. A pause of an hour never runs out
// during the test, so the state lasts for as long as the clicks need.
void TestComputer::clicksOnItsTurnChangeNothing_data()
{
    QTest::addColumn<bool>("hold");
    QTest::addColumn<int>("movePause");
    QTest::addColumn<int>("takePause");
    QTest::addColumn<QString>("personClicks");
    QTest::addColumn<int>("waitFor"); // the computer's status message

    const int hour = 3600 * 1000;
    // The person places on the left edge; red's third stone closes 22 23 24.
    QTest::newRow("while it thinks") << true << 0 << 0 << "1" << int(Message::RedToPlace);
    QTest::newRow("while its move waits for the pace")
        << false << hour << 0 << "1" << int(Message::RedToPlace);
    QTest::newRow("between its mill and its take")
        << false << 0 << hour << "1 4 7" << int(Message::RedMill);
}

// Brings the game to the wanted point of the computer's turn, takes a snapshot, clicks all over
// the board and compares.
void TestComputer::clicksOnItsTurnChangeNothing()
{
    QFETCH(bool, hold);
    QFETCH(int, movePause);
    QFETCH(int, takePause);
    QFETCH(QString, personClicks);
    QFETCH(int, waitFor);
    ComputerWindow match;
    // The answers for up to three turns. {24, 1} places at 24, which closes 22 23 24, and then
    // takes the person's stone at 1. Rows with one click use only the first answer.
    for (std::vector<int> move : {std::vector{22}, {23}, {24, 1}})
        match.computer->add(move);
    match.start(Red, std::chrono::milliseconds(movePause), std::chrono::milliseconds(takePause));
    const QStringList points = personClicks.split(' ');
    for (int i = 0; i < points.size(); ++i) {
        // Before each later click the computer's last move has to be on the board, or the click
        // would itself fall in its turn and be ignored.
        if (i > 0)
            WAIT_FOR_PERSON(match);
        // Set before the click, because the click starts the search. Only the last search is held;
        // the earlier ones have to answer for the game to go on.
        match.computer->hold(hold && i == points.size() - 1);
        clickPoint(match.form, points[i].toInt());
    }
    QTRY_COMPARE(match.status(), mlyn::messageText(Message(waitFor), match.form.LANG));
    // One search for each of the person's clicks, so the computer has begun the turn that the test
    // is about.
    QTRY_COMPARE(match.searches(), points.size());
    QTest::qWait(50); // lets an answer reach the window

    // Taken only once the status and the number of searches are as expected; a move still on its
    // way to the board would look like the work of the clicks.
    const Snapshot before(match.form);
    match.form.MenuItem4->trigger();
    // Empty points, the person's own stone, the computer's: nothing the person could place,
    // select or take for either side; and every button.
    for (int point : {2, 3, 5, 1, 22})
        clickPoint(match.form, point);
    clickPoint(match.form, 10, Qt::RightButton);
    clickPoint(match.form, 1, Qt::MiddleButton);
    QVERIFY(Snapshot(match.form) == before);
    // Like any click on the board, they close the settings panel.
    QVERIFY(match.form.RadioGroup1->isHidden());
    // Clicks during its turn bring up no message either; they are passed over in silence.
    QVERIFY(match.boxes.messages.isEmpty());
}

// The computer plays blue and opens, so the search runs without a click, and it is held for the
// whole test. If it blocked the window, the menus and the panel below could not react.
void TestComputer::windowWorksWhileItThinks()
{
    ComputerWindow match;
    match.computer->hold(true);
    match.start(Blue);
    QTRY_COMPARE(match.searches(), 1);

    match.form.MenuItem3->trigger();
    QVERIFY(match.form.Image2->isVisible());
    testing::doubleClick(match.form.Image2, {400, 300});
    QVERIFY(match.form.Image2->isHidden());
    match.form.MenuItem4->trigger();
    QVERIFY(match.form.RadioGroup1->isVisible());
    // Choosing the button alone does nothing yet; Button1 applies it, and the menu and the title
    // come out in English.
    match.form.RadioButton2->setChecked(true);
    QTest::mouseClick(match.form.Button1, Qt::LeftButton);
    QCOMPARE(match.form.MenuItem1->text(), QStringLiteral("New Game"));
    QCOMPARE(match.form.windowTitle(), QStringLiteral("Mill"));
    QCOMPARE(testing::owners(match.form.game), QString(24, '.'));
    QCOMPARE(match.stoppedSearches(), 0); // still thinking all along
}

void TestComputer::newGameDuringASearch_data()
{
    QTest::addColumn<int>("computerPlays");
    QTest::newRow("computer red") << int(Red);
    QTest::newRow("computer blue, it opens the new game") << int(Blue);
}

// Starts a new game while the first one's search is held. What that search still answers belongs
// to a game that is gone and must not land in the new one.
void TestComputer::newGameDuringASearch()
{
    // The search of the first game answers 2 once it is stopped, too late; the next one 3.
    QFETCH(int, computerPlays);
    ComputerWindow match;
    match.computer->add({2});
    match.computer->add({3});
    match.computer->hold(true);
    match.start(computerPlays);
    // When the computer plays red it searches only after blue's first stone; as blue it has begun
    // already.
    if (computerPlays == Red)
        clickPoint(match.form, 1);
    QTRY_COMPARE(match.searches(), 1);

    // Released before the new game starts, because with the computer as blue the new game begins
    // its search at once, and that one has to answer.
    match.computer->hold(false);
    match.form.MenuItem1->trigger();
    QTRY_COMPARE(match.stoppedSearches(), 1);
    if (computerPlays == Red)
        clickPoint(match.form, 5);
    // The late answer reaches the window before the new one, which lands on its own.
    WAIT_FOR_PERSON(match);
    QCOMPARE(match.searches(), 2);
    // Point 2 has to be empty, or the late answer was played. Point 1 has to be empty too, as the
    // stone placed there belongs to the first game.
    const char* board = computerPlays == Red ? "..r .b. ... ... ... ... ... ..." // 5, then 3
                                             : "..b ... ... ... ... ... ... ...";
    QCOMPARE(testing::owners(match.form.game), compact(board));
    // Counts the stones placed in the new game alone: the person's 5 and the computer's 3, or just
    // the computer's 3.
    QCOMPARE(match.form.game.POLOZENE, computerPlays == Red ? 2 : 1);
}

// Leaving has to stop the search as well as close the window, or its thread would go on working
// for a form that is gone.
void TestComputer::exitDuringASearch()
{
    ComputerWindow match;
    match.computer->hold(true);
    match.start(Blue);
    QTRY_COMPARE(match.searches(), 1);
    match.form.MenuItem2->trigger();
    QVERIFY(!match.form.isVisible());
    // The search ends on its own, long before the bound of the stand-in's wait.
    QTRY_COMPARE(match.stoppedSearches(), 1);
    QCOMPARE(testing::owners(match.form.game), QString(24, '.'));
}

// The first row starts with eight stones of each colour placed, so turn 16 is blue's ninth; the
// counts in play include stones still in hand. In the second, 8 to 5 closes 4 5 6 and shuts in
// blue's stones at 1, 2, 22 and 24. The click on 2 would take one of them, and the expected board
// still has it.
void TestComputer::noMovesAfterAWin_data()
{
    QTest::addColumn<int>("computerPlays");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("turn");
    QTest::addColumn<int>("blueInPlay");
    QTest::addColumn<int>("redInPlay");
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QString>("board");
    QTest::addColumn<QString>("ends");

    // Blue's ninth stone blocks blue while red, the computer, still has a stone to place.
    QTest::newRow("won, with the computer to place")
        << int(Red) << "brb brb ... br. rrb ... br. rbr" << 16 << 9 << 9 << "21"
        << "brb brb ... br. rrb ... brb rbr"
        << "red wins";
    // Red's mill blocks blue: the game is won at once, and no stone is taken that would free blue.
    QTest::newRow("a mill that wins at once")
        << int(Blue) << "bbr r.r .r. r.. ..r ... ... brb" << 20 << 4 << 7 << "8 5 2"
        << "bbr rrr ... r.. ..r ... ... brb"
        << "red wins";
}

// The person makes the winning move while the computer would be next, and the game has to stop
// there without asking the computer.
void TestComputer::noMovesAfterAWin()
{
    QFETCH(int, computerPlays);
    QFETCH(QString, start);
    QFETCH(int, turn);
    QFETCH(int, blueInPlay);
    QFETCH(int, redInPlay);
    QFETCH(QString, clicks);
    QFETCH(QString, board);
    QFETCH(QString, ends);
    ComputerWindow match;
    // Point 9 is empty in both positions, so a stone placed there would show in the comparison of
    // the boards.
    match.computer->add({9}); // a move the computer must never make
    // Set before the game with the computer starts, so the position is there when the window first
    // asks whose turn it is.
    setPosition(match.form, start.toLatin1(), turn, blueInPlay, redInPlay);
    match.start(computerPlays);
    for (const QString& point : clicks.split(' '))
        clickPoint(match.form, point.toInt());
    QTest::qWait(200); // time for a move that should not come
    QCOMPARE(testing::owners(match.form.game), compact(board.toLatin1()));
    // The board alone would not show a search whose answer was dropped; the count does.
    QCOMPARE(match.searches(), 0);
    // Blue is blocked in both.
    QStringList said;
    // Each box holds the result and, on a second line, the reason with the name of the blocked
    // colour. The texts are Slovak because nothing in this test changes the window's language.
    for (const QString& end : testing::list(ends.toLatin1()))
        said << mlyn::messageText(testing::messageNamed(end), "sk") + '\n' +
                    mlyn::computerText(mlyn::ComputerText::NoMove, "sk")
                        .arg(mlyn::colourName(Blue, "sk"));
    QCOMPARE(match.boxes.messages, said);
}

// The window tests need the QApplication that QTEST_MAIN makes. The programs started without a
// display are processes of their own and do not depend on it.
QTEST_MAIN(TestComputer)
#include "tst_computer.moc"
