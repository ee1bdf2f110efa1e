/*
 * Checks how unfinished games are kept on disk between windows: each in a file of its own, with a
 * lock beside it, written by a queue that the windows share. KeptGame objects play the windows,
 * and helpers lay out files, ages and locks in the folder they search. Each test gets a new data
 * folder through XDG_DATA_HOME, which has to be set before the folder is asked for. Writes and
 * deletions are queued, so a test flushes the writer before it reads their results, or holds the
 * writer at a gate to see the state in between. The last test covers the reading of a game file
 * alone.
 */
#include "filewriter.h"
#include "keptgame.h"
#include "recordfile.h"

#include <QLockFile>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace mlyn;

namespace {

// A failure here ends the whole program through qFatal, so an unreadable file is never mistaken
// for an empty one in a comparison.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Dates the file as kept that many minutes ago, without opening it: a FIFO would wait.
void keptAgo(const QString& path, int minutes)
{
    // The time comes from the file clock itself, so it needs no conversion from the system's
    // clock. Setting it by path also works on a file whose mode forbids opening it.
    std::filesystem::last_write_time(path.toStdString(),
                                     std::filesystem::file_time_type::clock::now() -
                                         std::chrono::minutes(minutes));
}

// Every game file in the folder, set aside or not, with its bytes; FIFOs as "FIFO".
QMap<QString, QByteArray> games()
{
    // The map sorts by name, so two listings compare equal whatever order the folder gives. Lock
    // files end in .mlyn.lock and do not match the pattern.
    QMap<QString, QByteArray> found;
    const QDir dir(KeptGame::folder());
    // Without QDir::System a FIFO would be missing from the list, as QDir::Files by itself stands
    // for regular files.
    for (const QFileInfo& file :
         dir.entryInfoList({QStringLiteral("*.mlyn")}, QDir::Files | QDir::System))
        found[file.fileName()] = file.isFile() ? bytesOf(file.filePath()) : "FIFO";
    return found;
}

QStringList lockFiles()
{
    return QDir(KeptGame::folder()).entryList({QStringLiteral("*.lock")}, QDir::Files);
}

// A window's lock on the game in path, taken an hour ago: a window holds its game as long as it
// plays.
std::unique_ptr<QLockFile> holdLock(const QString& path)
{
    auto lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
    // Zero means that age alone never makes a lock stale; a lock whose process has ended still
    // counts as stale.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        qFatal("cannot lock %s", qPrintable(path));
    // An hour is far beyond the 30 seconds after which QLockFile by default calls a lock stale.
    // Code that kept the default would take this game from its window, and the test would show it.
    keptAgo(path + QStringLiteral(".lock"), 60);
    // The caller owns the lock: destroying it unlocks and removes the lock file, so it must live
    // as long as the game is to count as held.
    return lock;
}

// The PID of a process that has ended.
qint64 endedProcess()
{
    // The child leaves by _exit, which runs no exit handlers and does not flush the output buffers
    // copied from the test.
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    // Until it is waited for, an ended child remains a zombie whose PID still counts as existing,
    // and the lock would not look stale.
    waitpid(child, nullptr, 0);
    return child;
}

// The lock a window leaves on the game in path when it is killed: Qt's own, naming a process that
// no longer runs.
void leaveStaleLock(const QString& path)
{
    // A real lock is taken under another name to get the format from Qt itself.
    const QString probe = path + QStringLiteral(".probe");
    QByteArray lock;
    {
        QLockFile live(probe);
        if (!live.tryLock(0))
            qFatal("cannot lock %s", qPrintable(probe));
        // Read while the lock is held, since its destructor at the end of this block removes the
        // file.
        lock = bytesOf(probe);
    }
    // The first line holds the PID and is the one replaced. The copy starts at the newline, so
    // "4321\nname\nhost\n" becomes the ended PID followed by "\nname\nhost\n".
    write(path + QStringLiteral(".lock"),
          QByteArray::number(endedProcess()) + lock.mid(lock.indexOf('\n')));
}

// What run says on stderr.
template <class Run> QByteArray stderrOf(Run run)
{
    QTemporaryFile said;
    if (!said.open())
        qFatal("no temporary file");
    // Sends out what was buffered earlier, so that it does not end up in the captured text.
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    // Redirecting the descriptor catches whatever is written to stderr, through stdio or past it.
    // The saved duplicate is the way back.
    dup2(said.handle(), STDERR_FILENO);
    run();
    // Has to come before the descriptor is restored, or text still buffered would go to the real
    // stderr.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    // The duplicated descriptor shares its offset with the file, which now stands after the
    // written text.
    said.seek(0);
    return said.readAll();
}

// Holds the writer at a job of its own until opened, or until it goes.
class Gate {
public:
    // The job waits on a future that open() fulfils, so jobs queued after it stay waiting. Make
    // the gate before queueing what is to be held back.
    explicit Gate(FileWriter& writer)
    {
        writer.run([opened = m_opened.get_future().share()] { opened.wait(); });
    }
    // A failed check returns from the test early; without this the flush in cleanup() would wait
    // for ever on the blocked job.
    ~Gate() { open(); }
    void open()
    {
        // Setting a promise twice throws, and the destructor calls this again after an explicit
        // open().
        if (!m_open)
            m_opened.set_value();
        m_open = true;
    }

private:
    std::promise<void> m_opened;
    bool m_open = false;
};

// Counts the files put in place in a folder, by name, since it was made: a file created or
// renamed into place, as an atomic write does.
class Arrivals {
public:
    // Events gather in the kernel from here on, so this must be made before the writes it is to
    // count. Non-blocking reads let of() stop when none are left.
    explicit Arrivals(const QString& folder) : m_fd(inotify_init1(IN_NONBLOCK))
    {
        if (m_fd < 0 || inotify_add_watch(m_fd, QFile::encodeName(folder).constData(),
                                          IN_CREATE | IN_MOVED_TO) < 0)
            qFatal("cannot watch %s", qPrintable(folder));
    }
    ~Arrivals() { close(m_fd); }
    // Reading takes the events of all names off the queue, so they are added to m_counts for good.
    // Asking for a.mlyn first therefore does not lose the arrivals of b.mlyn.
    int of(const QString& name)
    {
        // The buffer is read as inotify_event structures, so it needs their alignment.
        alignas(inotify_event) char buffer[4096];
        for (ssize_t size; (size = read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // An event without a name has length zero, and its name must not be read.
                if (event->len)
                    ++m_counts[QFile::decodeName(event->name)];
                // Events vary in size: len counts the name with its padding, so header plus len
                // leads to the next one.
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return m_counts.value(name);
    }

private:
    int m_fd;
    QMap<QString, int> m_counts;
};

} // namespace

class TestKeptGame : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void twoWindowsKeepTheirOwnGames();
    void takesUpTheNewestFreeGame_data();
    void takesUpTheNewestFreeGame();
    void gameLetGoIsTakenUpLater_data();
    void gameLetGoIsTakenUpLater();
    void unreadableGameIsSetAside_data();
    void unreadableGameIsSetAside();
    void setAsideKeepsEveryByte();
    void keepSaysWhyItFailed();
    void lockOutlivesTheQueuedWrites_data();
    void lockOutlivesTheQueuedWrites();
    void writerCoalescesOnlyWhatNothingSeparates();
    void writerSaysAFailureOnce();
    void readsOnlyRegularFiles_data();
    void readsOnlyRegularFiles();

private:
    // Optional, so that init() can replace the folder for each test; the old one is deleted with
    // its contents.
    std::optional<QTemporaryDir> m_home;
    // One writer serves all the tests and so outlives each one's windows. Declared after m_home,
    // it is destroyed first, while the folder is still there.
    FileWriter m_writer; // the windows', which write their games in the order given
};

void TestKeptGame::init()
{
    m_home.emplace();
    QVERIFY(m_home->isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home->path()));
    QVERIFY(QDir().mkpath(KeptGame::folder()));
}

// Jobs a test left queued, also by failing early, must run before the next init() deletes their
// folder.
void TestKeptGame::cleanup() { m_writer.flush(); }

void TestKeptGame::twoWindowsKeepTheirOwnGames()
{
    KeptGame first(m_writer), second(m_writer);
    QCOMPARE(first.keep("first 1"), QString());
    QCOMPARE(second.keep("second 1"), QString());
    const QString firstPath = first.path(), secondPath = second.path();
    QVERIFY(firstPath != secondPath);
    // Matches for example unfinished-20260101-120000-000-4321-1.mlyn: groups of 8, 6 and 3 digits,
    // then two numbers of any length.
    const QRegularExpression name(
        QStringLiteral(R"(^unfinished-\d{8}-\d{6}-\d{3}-\d+-\d+\.mlyn$)"));
    for (const QString& path : {firstPath, secondPath}) {
        QCOMPARE(QFileInfo(path).absolutePath(), KeptGame::folder());
        QVERIFY2(name.match(QFileInfo(path).fileName()).hasMatch(), qPrintable(path));
    }

    // Keeping again writes to the file the window already has; a new name each turn would leave
    // the old states behind as further games.
    QCOMPARE(first.keep("first 2"), QString());
    QCOMPARE(first.path(), firstPath);
    m_writer.flush();
    QCOMPARE(bytesOf(firstPath), "first 2");
    QCOMPARE(bytesOf(secondPath), "second 1");

    // A third window finds both held, and forgetting while it holds nothing removes nothing.
    KeptGame third(m_writer);
    QCOMPARE(third.takeUp(), std::nullopt);
    third.forget();
    QCOMPARE(games().size(), 2);

    // The path is cleared at once, but the file is deleted through the writer, so its absence is
    // checked after the flush.
    first.forget();
    QVERIFY(first.path().isEmpty());
    m_writer.flush();
    QVERIFY(!QFileInfo::exists(firstPath));
    QCOMPARE(games(), (QMap<QString, QByteArray>{{QFileInfo(secondPath).fileName(), "second 1"}}));
    QCOMPARE(lockFiles(), QStringList{QFileInfo(secondPath).fileName() + ".lock"});
}

// Each file holds its own name; "held" is locked by a running window, "stale" by one killed.
void TestKeptGame::takesUpTheNewestFreeGame_data()
{
    QTest::addColumn<QStringList>("oldestFirst");
    QTest::addColumn<QString>("taken");

    QTest::newRow("none kept") << QStringList{} << QString();
    QTest::newRow("the newest") << QStringList{"unfinished-a.mlyn", "unfinished-b.mlyn"}
                                << "unfinished-b.mlyn";
    QTest::newRow("not one another window holds")
        << QStringList{"unfinished-a.mlyn", "unfinished-b.mlyn held"} << "unfinished-a.mlyn";
    QTest::newRow("none when all are held") << QStringList{"unfinished-a.mlyn held"} << QString();
    QTest::newRow("one a killed window held")
        << QStringList{"unfinished-a.mlyn", "unfinished-b.mlyn stale"} << "unfinished-b.mlyn";
    // This name has no dash after "unfinished", so a search for "unfinished-*" alone would miss
    // it.
    QTest::newRow("the one earlier versions kept")
        << QStringList{"unfinished-a.mlyn", "unfinished.mlyn"} << "unfinished.mlyn";
    // The damaged one is the newer here and also begins with "unfinished-", so neither age nor
    // that prefix keeps it out.
    QTest::newRow("never one set aside")
        << QStringList{"unfinished-a.mlyn", "unfinished-damaged-20260101-000000-000.mlyn"}
        << "unfinished-a.mlyn";
}

void TestKeptGame::takesUpTheNewestFreeGame()
{
    QFETCH(QStringList, oldestFirst);
    QFETCH(QString, taken);
    // Keeps the locks until the test ends; dropped earlier, the held games would be free.
    std::vector<std::unique_ptr<QLockFile>> held;
    for (qsizetype i = 0; i < oldestFirst.size(); ++i) {
        const QStringList words = oldestFirst[i].split(u' ');
        const QString path = KeptGame::folder() + u'/' + words[0];
        write(path, words[0].toUtf8());
        // With two files the first is dated 2 minutes back and the second 1, so the order does not
        // hang on how quickly they were written.
        keptAgo(path, int(oldestFirst.size() - i));
        // value(1) gives an empty string for a plain name, where an index would be out of range.
        if (words.value(1) == "held")
            held.push_back(holdLock(path));
        else if (words.value(1) == "stale")
            leaveStaleLock(path);
    }
    const QMap<QString, QByteArray> before = games();

    KeptGame window(m_writer);
    const std::optional<QByteArray> bytes = window.takeUp();
    if (taken.isEmpty()) {
        QCOMPARE(bytes, std::nullopt);
        QVERIFY(window.path().isEmpty());
    } else {
        QCOMPARE(bytes, taken.toUtf8());
        QCOMPARE(window.path(), KeptGame::folder() + u'/' + taken);
        // A second lock object on the same file shows that the window really holds it: tryLock(0)
        // gives up at once instead of waiting.
        QLockFile other(window.path() + QStringLiteral(".lock"));
        other.setStaleLockTime(0);
        QVERIFY(!other.tryLock(0));
    }
    // Taking up a game must not change, rename or delete any file, the chosen one included.
    QCOMPARE(games(), before);
}

void TestKeptGame::gameLetGoIsTakenUpLater_data()
{
    QTest::addColumn<bool>("closed");
    QTest::newRow("released for another game") << false;
    QTest::newRow("its window closed") << true;
}

void TestKeptGame::gameLetGoIsTakenUpLater()
{
    QFETCH(bool, closed);
    // Optional, so that reset() can run the destructor in mid-test, as closing the window would.
    std::optional<KeptGame> first(std::in_place, m_writer);
    QCOMPARE(first->keep("kept"), QString());
    const QString path = first->path();
    if (closed) {
        first.reset();
    } else {
        first->release();
        QVERIFY(first->path().isEmpty());
    }
    // The lock goes after the queued writes, so without this flush the later window could still
    // find the game held.
    m_writer.flush();
    QCOMPARE(bytesOf(path), "kept");

    KeptGame later(m_writer);
    QCOMPARE(later.takeUp(), QByteArray("kept"));
    QCOMPARE(later.path(), path);
    QCOMPARE(later.keep("played on"), QString());
    m_writer.flush();
    // A single entry shows that play went on in the file taken up, not in a second one.
    QCOMPARE(games(), (QMap<QString, QByteArray>{{QFileInfo(path).fileName(), "played on"}}));
}

void TestKeptGame::unreadableGameIsSetAside_data()
{
    QTest::addColumn<bool>("fifo");
    QTest::addColumn<QString>("why");
    QTest::newRow("a FIFO in a game's place") << true << "Not a regular file";
    QTest::newRow("a file it may not read") << false << "Permission denied";
}

void TestKeptGame::unreadableGameIsSetAside()
{
    QFETCH(bool, fifo);
    QFETCH(QString, why);
    // The mode does not stop root from reading, so the file would be taken up instead of set
    // aside.
    if (!fifo && geteuid() == 0)
        QSKIP("root reads a file whatever its mode");
    const QString older = KeptGame::folder() + QStringLiteral("/unfinished-a.mlyn");
    const QString newer = KeptGame::folder() + QStringLiteral("/unfinished-b.mlyn");
    write(older, "older");
    keptAgo(older, 2);
    if (fifo) {
        QCOMPARE(mkfifo(QFile::encodeName(newer).constData(), 0600), 0);
    } else {
        write(newer, "newer");
        QVERIFY(QFile::setPermissions(newer, {}));
    }
    // At 1 minute against 2, the unreadable game is the newest and is tried first; the older one
    // is reached after that fails.
    keptAgo(newer, 1);

    KeptGame window(m_writer);
    std::optional<QByteArray> bytes;
    const QByteArray said = stderrOf([&] { bytes = window.takeUp(); });
    QCOMPARE(bytes, QByteArray("older"));
    QCOMPARE(window.path(), older);

    const QStringList aside =
        QDir(KeptGame::folder())
            .entryList({QStringLiteral("unfinished-damaged-*.mlyn")}, QDir::Files | QDir::System);
    QCOMPARE(aside.size(), 1);
    const QString asidePath = KeptGame::folder() + u'/' + aside[0];
    QVERIFY(!QFileInfo::exists(newer));
    if (!fifo) {
        // The file set aside still has its empty mode, so reading rights are needed to compare its
        // bytes.
        QVERIFY(QFile::setPermissions(asidePath, QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(bytesOf(asidePath), "newer");
    }
    // The whole output is compared, so a second message or a missing reason would fail too.
    QCOMPARE(QString::fromLocal8Bit(said),
             QStringLiteral("mlyn: the unfinished game in %1 cannot be taken up (%2); it is kept "
                            "as %3\n")
                 .arg(newer, why, asidePath));
    // The lock tried on the unreadable game must be gone, while the game taken up stays locked.
    QCOMPARE(lockFiles(), QStringList{"unfinished-a.mlyn.lock"});
}

// A record the window cannot take up, set aside one after another within the same moment.
void TestKeptGame::setAsideKeepsEveryByte()
{
    const QList<QByteArray> damaged{"damaged 1", "damaged 2", "damaged 3"};
    for (int i = 0; i < damaged.size(); ++i) {
        const QString path = KeptGame::folder() + QStringLiteral("/unfinished-%1.mlyn").arg(i);
        write(path, damaged[i]);
        // Ages of 1, 2 and 3 minutes make takeUp() return the games in the order of the list.
        keptAgo(path, i + 1);
    }
    KeptGame window(m_writer);
    for (const QByteArray& bytes : damaged) {
        QCOMPARE(window.takeUp(), bytes);
        const QString path = window.path();
        stderrOf([&] { window.setAside(QStringLiteral("not a record")); });
        QVERIFY(window.path().isEmpty());
        // No flush comes first: the file must have left its old place by the time setAside()
        // returns.
        QVERIFY(!QFileInfo::exists(path));
    }
    QCOMPARE(window.takeUp(), std::nullopt);
    const QMap<QString, QByteArray> left = games();
    QList<QByteArray> bytes = left.values();
    // The new names need not follow the order of the contents, so these are sorted before
    // comparing. Had two games got the same name, one record would be missing.
    std::sort(bytes.begin(), bytes.end());
    QCOMPARE(bytes, damaged);
    for (const QString& name : left.keys())
        QVERIFY2(name.startsWith("unfinished-damaged-"), qPrintable(name));
    QCOMPARE(lockFiles(), QStringList{});
}

void TestKeptGame::keepSaysWhyItFailed()
{
    // The data folder's place is taken by a file.
    const QString notAFolder = m_home->filePath(QStringLiteral("file"));
    // No folder can be made beneath a regular file, not even by root, so this fails for every
    // user, unlike a folder without write permission.
    write(notAFolder, "");
    qputenv("XDG_DATA_HOME", QFile::encodeName(notAFolder));
    KeptGame window(m_writer);
    QCOMPARE(window.keep("game"), QStringLiteral("cannot make the folder %1/mlyn").arg(notAFolder));
    // A failed keep() must not leave the window naming a game it does not hold.
    QVERIFY(window.path().isEmpty());
}

void TestKeptGame::lockOutlivesTheQueuedWrites_data()
{
    QTest::addColumn<bool>("forgotten");
    QTest::newRow("released") << false;
    QTest::newRow("forgotten") << true;
}

// While the writer still has a window's game to write or delete, no other window may take it up:
// its lock goes only after them, and the file ends as the window last asked.
void TestKeptGame::lockOutlivesTheQueuedWrites()
{
    QFETCH(bool, forgotten);
    // Closed before the first keep(), so that neither turn can reach the disk until the gate
    // opens.
    Gate gate(m_writer);
    KeptGame window(m_writer);
    QCOMPARE(window.keep("turn 1"), QString());
    QCOMPARE(window.keep("turn 2"), QString());
    const QString path = window.path();
    if (forgotten)
        window.forget();
    else
        window.release();
    QVERIFY(window.path().isEmpty());
    QLockFile other(path + QStringLiteral(".lock"));
    other.setStaleLockTime(0);
    QVERIFY(!other.tryLock(0));
    // The game is not on disk yet, though keep() has already reported success: its empty answer
    // means queued, not written.
    QVERIFY(!QFileInfo::exists(path));

    gate.open();
    m_writer.flush();
    QMap<QString, QByteArray> left;
    // When forgotten, the map stays empty: the deletion was asked for last and must win over both
    // turns.
    if (!forgotten)
        left[QFileInfo(path).fileName()] = "turn 2";
    QCOMPARE(games(), left);
    QVERIFY(other.tryLock(0));
}

// Writes queued one after another to a file, nothing between them, give way to the last; a job
// between two keeps both, in order.
void TestKeptGame::writerCoalescesOnlyWhatNothingSeparates()
{
    const QString a = KeptGame::folder() + QStringLiteral("/a.mlyn");
    const QString b = KeptGame::folder() + QStringLiteral("/b.mlyn");
    // Watches from before the first write; the counts below tell a skipped write from one that was
    // overwritten, which the final bytes cannot.
    Arrivals arrivals(KeptGame::folder());
    QByteArray seen;
    {
        // Without the gate the writer could finish "a 1" before "a 2" is queued, and the count
        // would depend on timing.
        Gate gate(m_writer);
        for (const QByteArray bytes : {"a 1", "a 2", "a 3"})
            m_writer.write(FileWriter::Kind::KeptGame, a, bytes);
        m_writer.write(FileWriter::Kind::KeptGame, b, "b 1");
        // This job reads b between its two writes, so "b 1" must be on disk by then. It fills a
        // local by reference, which is read only after the flush.
        m_writer.run([&] { seen = bytesOf(b); });
        m_writer.write(FileWriter::Kind::KeptGame, b, "b 2");
    }
    m_writer.flush();
    QCOMPARE(bytesOf(a), "a 3");
    // Three writes were queued and one arrived, "a 3"; b arrives twice because the job stood
    // between its writes.
    QCOMPARE(arrivals.of(QStringLiteral("a.mlyn")), 1);
    QCOMPARE(seen, "b 1");
    QCOMPARE(bytesOf(b), "b 2");
    QCOMPARE(arrivals.of(QStringLiteral("b.mlyn")), 2);
}

// A disk that stays full is said once, not after every turn: a kind of write is said failing
// when it begins to, and again only after one of it succeeded; the kinds apart.
void TestKeptGame::writerSaysAFailureOnce()
{
    std::vector<std::pair<FileWriter::Kind, QString>> said;
    connect(&m_writer, &FileWriter::failed, this,
            [&](FileWriter::Kind kind, const QString& why) { said.emplace_back(kind, why); });
    // A folder in the file's place: no write can replace it.
    const QString taken = KeptGame::folder() + QStringLiteral("/taken.mlyn");
    const QString free = KeptGame::folder() + QStringLiteral("/free.mlyn");
    QVERIFY(QDir().mkpath(taken));
    const auto write = [&](const QString& path) {
        m_writer.write(FileWriter::Kind::KeptGame, path, "game");
        // Between two writes, so that each is tried.
        m_writer.run([] {});
    };
    write(taken);
    write(taken);
    // A job of a kind reports failure by returning the reason. Placed between failing game writes,
    // it shows that another kind's failure does not make the first be said anew.
    m_writer.run(FileWriter::Kind::Statistics, [] { return QStringLiteral("cannot count"); });
    write(taken);
    m_writer.flush();
    // Four failures give two reports: the first game write and the statistics. The second and
    // third game writes fail silently.
    QCOMPARE(said.size(), 2u);
    QCOMPARE(said[0].first, FileWriter::Kind::KeptGame);
    QVERIFY2(!said[0].second.isEmpty(), qPrintable(said[0].second));
    QCOMPARE(said[1], std::pair(FileWriter::Kind::Statistics, QStringLiteral("cannot count")));

    // This success ends the run of failures, so the next failing write is reported again, as the
    // third entry.
    write(free);
    write(taken);
    m_writer.flush();
    QCOMPARE(said.size(), 3u);
    QCOMPARE(said[2], said[0]);
    // The writer lives on after this test, while the connected lambda refers to the local list.
    disconnect(&m_writer, &FileWriter::failed, this, nullptr);
}

void TestKeptGame::readsOnlyRegularFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("a record") << "file" << QString();
    QTest::newRow("a FIFO, which would wait for a writer") << "fifo"
                                                           << "Not a regular file";
    QTest::newRow("a device") << "device"
                              << "Not a regular file";
    QTest::newRow("a folder") << "folder"
                              << "Is a directory";
    QTest::newRow("nothing") << "missing"
                             << "No such file or directory";
}

void TestKeptGame::readsOnlyRegularFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, why);
    // For "missing" no branch below applies, so nothing is ever made at this path.
    QString path = m_home->filePath(QStringLiteral("game.mlyn"));
    if (kind == "file")
        write(path, "1. a7");
    else if (kind == "fifo")
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == "device")
        path = QStringLiteral("/dev/null");
    else if (kind == "folder")
        QVERIFY(QDir().mkpath(path));

    // Returning at all is the proof for the FIFO: opening it would wait for ever.
    const auto read = readGameFile(path);
    // The result holds either the bytes or the reason. std::get throws on the wrong one, so a read
    // that wrongly succeeds or fails cannot pass.
    if (why.isEmpty())
        QCOMPARE(std::get<QByteArray>(read), "1. a7");
    else
        QCOMPARE(std::get<QString>(read), why);
}

// Runs the tests on a core application without a GUI, so no display is needed.
QTEST_GUILESS_MAIN(TestKeptGame)
#include "tst_keptgame.moc"
