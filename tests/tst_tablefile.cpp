#include "endgame/endgametables.h"
#include "endgame/tablebuilder.h"
#include "endgame/tablefile.h"
#include "nullview.h"
#include "topology.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace mlyn;

namespace {

// An odd count of values, so that the last word of the checksum is a part one.
const TableKey Key{
    .version = 3, .shape = 0x0123456789abcdefULL, .blue = 4, .red = 3, .entries = 1001};

enum class Place { File, Directory, Fifo, Nothing };

// Draws, wins and losses of up to 59 turns, one byte each on disk; `wide` puts a win of 200 turns
// in the middle, which takes two.
std::vector<Code> valuesOf(std::uint64_t entries, unsigned seed, bool wide = false)
{
    std::mt19937 random(seed);
    std::vector<Code> values(entries);
    for (Code& v : values) {
        const unsigned r = random();
        v = r % 3 == 0 ? Drawn : codeOf(r % 3 == 1, static_cast<int>(r / 3 % 60));
    }
    if (wide && entries > 0)
        values[entries / 2] = codeOf(true, 200);
    return values;
}

std::filesystem::path folderOf(const QTemporaryDir& dir) { return dir.path().toStdString(); }

QByteArray contentsOf(const std::filesystem::path& path)
{
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void save(const std::filesystem::path& path, const QByteArray& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());
}

// The bytes writeTable writes for `key`.
QByteArray fileOf(const TableKey& key, bool wide = true, std::uint8_t flags = 0)
{
    QTemporaryDir dir;
    std::string error;
    if (!writeTable(folderOf(dir), key, valuesOf(key.entries, 1, wide), flags, &error))
        qFatal("cannot write a table: %s", error.c_str());
    return contentsOf(folderOf(dir) / tableFileName(key));
}

// Sets the file's time of change `ago` back from now.
bool age(const std::filesystem::path& path, std::chrono::seconds ago)
{
    timespec times[2]{};
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= ago.count();
    times[1] = times[0];
    return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

std::vector<Code> codesOf(const MappedTable& table)
{
    std::vector<Code> codes(table.entries());
    for (std::uint64_t i = 0; i < table.entries(); ++i)
        codes[i] = table.code(i);
    return codes;
}

QByteArray flipped(QByteArray bytes, qsizetype at, char bit)
{
    bytes[at] = static_cast<char>(bytes[at] ^ bit);
    return bytes;
}

// Every file and folder under `folder`, so that a test sees a temporary left behind.
QStringList everythingIn(const std::filesystem::path& folder)
{
    QStringList names;
    QDirIterator it(QString::fromStdString(folder.string()),
                    QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << it.next();
    names.sort();
    return names;
}

TableKey with(TableKey key, auto change)
{
    change(key);
    return key;
}

// Sets an environment variable, or unsets it for a null value, for the life of the object.
class Environment {
public:
    Environment(const char* name, const QByteArray& value)
        : m_name(name), m_old(qgetenv(name)), m_wasSet(qEnvironmentVariableIsSet(name))
    {
        set(value.isNull(), value);
    }
    ~Environment() { set(!m_wasSet, m_old); }

private:
    void set(bool unset, const QByteArray& value)
    {
        if (unset)
            qunsetenv(m_name);
        else
            qputenv(m_name, value);
    }
    const char* m_name;
    QByteArray m_old;
    bool m_wasSet;
};

// The tables' files in `folder`, by their classes: "3v3 4v3".
QString tablesIn(const std::filesystem::path& folder)
{
    QStringList classes;
    for (const QString& name :
         QDir(QString::fromStdString(folder.string())).entryList({"endgame-*.tbl"}, QDir::Files))
        classes << name.section('-', 1, 1);
    return classes.join(' ');
}

// What a run of the command wrote and returned.
struct Run {
    int status = 0;
    QString out;
    QString err;
};

// Runs buildTables on the standard board, as `mlyn --build-tables STONES` does, without a
// terminal; `change` adjusts the request first.
Run build(const std::filesystem::path& folder, int stones, auto change)
{
    BuildRequest request;
    request.topology = topologyOf(testing::standardBoard());
    request.folder = folder;
    request.stones = stones;
    change(request);
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    Run run;
    run.status = buildTables(request, out, err);
    for (auto [file, text] : {std::pair{out, &run.out}, std::pair{err, &run.err}}) {
        std::rewind(file);
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            *text += QString::fromLocal8Bit(buffer, qsizetype(n));
        std::fclose(file);
    }
    return run;
}
Run build(const std::filesystem::path& folder, int stones)
{
    return build(folder, stones, [](BuildRequest&) {});
}

} // namespace

Q_DECLARE_METATYPE(Place)

class TestTableFile : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<quint64>("entries");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<int>("width");
        QTest::newRow("no values") << quint64(0) << false << 1;
        QTest::newRow("one value") << quint64(1) << false << 1;
        QTest::newRow("whole words, a byte each") << quint64(4096) << false << 1;
        QTest::newRow("a part word at the end, a byte each") << quint64(1001) << false << 1;
        QTest::newRow("a win too long for a byte") << quint64(1001) << true << 2;
        QTest::newRow("one such win alone") << quint64(1) << true << 2;
    }
    void roundTrip()
    {
        QFETCH(quint64, entries);
        QFETCH(bool, wide);
        QFETCH(int, width);
        QTemporaryDir dir;
        const std::filesystem::path folder = folderOf(dir) / "cache" / "mlyn";
        const TableKey key = with(Key, [&](TableKey& k) { k.entries = entries; });
        const std::vector<Code> values = valuesOf(entries, 7, wide);
        std::string error;
        QVERIFY2(writeTable(folder, key, values, 0x81, &error), error.c_str());
        QCOMPARE(tableFileName(key), "endgame-4v3-0123456789abcdef.tbl");
        QCOMPARE(everythingIn(folder),
                 QStringList{QString::fromStdString((folder / tableFileName(key)).string())});

        std::string why;
        const MappedTable mapped = mapTable(folder, key, &why);
        QVERIFY2(mapped, why.c_str());
        QCOMPARE(mapped.width(), width);
        QCOMPARE(mapped.flags(), 0x81);
        QCOMPARE(codesOf(mapped), values);

        const QByteArray bytes = contentsOf(folder / tableFileName(key));
        QCOMPARE(std::uint64_t(bytes.size()), tableBytes(entries, width));
        std::vector<Code> parsed(entries);
        std::uint8_t flags = 0;
        QVERIFY2(parseTable(std::as_bytes(std::span(bytes.constData(), bytes.size())), key, parsed,
                            flags, &why),
                 why.c_str());
        QCOMPARE(parsed, values);
        QCOMPARE(flags, 0x81);
    }

    // A code still counting its successors, as a class being solved holds it, is kept a draw.
    void countsAreKeptAsDraws()
    {
        QTemporaryDir dir;
        const TableKey key = with(Key, [](TableKey& k) { k.entries = 3; });
        const std::vector<Code> values{Code(Resolved - 1), codeOf(false, 0), 7};
        QVERIFY(writeTable(folderOf(dir), key, values, 0));
        QCOMPARE(codesOf(mapTable(folderOf(dir), key)),
                 (std::vector<Code>{Drawn, codeOf(false, 0), Drawn}));
    }

    // A table of a newer version takes the old one's name; other boards and classes keep their
    // own.
    void filesOfOneClassAndBoard()
    {
        QTemporaryDir dir;
        const std::filesystem::path folder = folderOf(dir);
        const TableKey newer = with(Key, [](TableKey& k) { k.version = 4; });
        const TableKey otherBoard = with(Key, [](TableKey& k) { k.shape = 42; });
        const TableKey otherClass = with(Key, [](TableKey& k) { k.blue = 3, k.red = 4; });
        for (const TableKey& key : {Key, newer, otherBoard, otherClass})
            QVERIFY(writeTable(folder, key, valuesOf(key.entries, 1), 0));
        QCOMPARE(everythingIn(folder).size(), 3);
        QVERIFY(mapTable(folder, newer));
        std::string why;
        QVERIFY(!mapTable(folder, Key, &why));
        QVERIFY2(why.find("another version") != std::string::npos, why.c_str());
    }

    void damagedFilesAreRefused_data()
    {
        QTest::addColumn<Place>("place");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // Two bytes a value, so that a value and a byte differ.
        const QByteArray good = fileOf(Key);
        const qsizetype header = TableHeaderBytes;
        const auto file = [](const char* name, const QByteArray& bytes, const char* reason) {
            QTest::newRow(name) << Place::File << bytes << reason;
        };
        file("empty file", "", "shorter than a header");
        file("header cut short", good.left(header - 1), "shorter than a header");
        file("values cut short by a value", good.chopped(2), "cut short");
        file("values cut short by a byte", good.chopped(1), "cut short");
        file("values of a byte cut short", fileOf(Key, false).chopped(1), "cut short");
        file("a byte after the values", good + '\0', "runs on past its values");
        file("a bit flipped in the values", flipped(good, header + 777, 0x10), "checksum");
        file("a bit flipped in the last value", flipped(good, good.size() - 1, char(0x80)),
             "checksum");
        file("a bit flipped in the checksum", flipped(good, 41, 0x01), "checksum");
        file("a bit flipped in the flags", flipped(good, 21, 0x01), "checksum");
        file("a bit flipped in the magic", flipped(good, 0, 0x20), "not an endgame table");
        // A damaged count must not make the reader map what it claims.
        file("a huge entry count", flipped(good, 39, char(0x80)), "another size");
        file("a width of three bytes", flipped(good, 20, 0x01), "out of order");
        file("the width of the other values", flipped(fileOf(Key, false), 20, 0x03), "cut short");
        // The layout before values of a byte: a 40-byte header, the version at 8.
        file("the older format", QByteArray("MLYNENDG\x01\0\0\0", 12) + good.mid(12),
             "another format");
        file("another version", fileOf(with(Key, [](TableKey& k) { k.version = 2; })),
             "another version");
        file("another board", fileOf(with(Key, [](TableKey& k) { k.shape ^= 1; })),
             "another board");
        file("another class", fileOf(with(Key, [](TableKey& k) { k.blue = 3, k.red = 4; })),
             "another class");
        file("another entry count", fileOf(with(Key, [](TableKey& k) { k.entries = 1000; })),
             "another size");
        QTest::newRow("no file") << Place::Nothing << QByteArray() << "No such file";
        QTest::newRow("a directory") << Place::Directory << QByteArray() << "not a regular file";
        // Would hang a reader that opened it for reading in blocking mode.
        QTest::newRow("a FIFO") << Place::Fifo << QByteArray() << "not a regular file";
    }
    void damagedFilesAreRefused()
    {
        QFETCH(Place, place);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const std::filesystem::path path = folderOf(dir) / tableFileName(Key);
        if (place == Place::File)
            save(path, bytes);
        else if (place == Place::Directory)
            std::filesystem::create_directory(path);
        else if (place == Place::Fifo)
            QCOMPARE(::mkfifo(path.c_str(), 0600), 0);

        std::string why;
        QVERIFY(!mapTable(folderOf(dir), Key, &why));
        QVERIFY2(QString::fromStdString(why).contains(reason), why.c_str());
        if (place == Place::File) {
            std::vector<Code> values(Key.entries);
            std::uint8_t flags = 0;
            QVERIFY(!parseTable(std::as_bytes(std::span(bytes.constData(), bytes.size())), Key,
                                values, flags, &why));
            QVERIFY2(QString::fromStdString(why).contains(reason), why.c_str());
        }
    }

    void failedWriteLeavesNothing_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("blocker");
        // Paths under a regular file cannot be written even by root.
        QTest::newRow("the folder under a file") << "file/cache"
                                                 << "file";
        QTest::newRow("the folder is a file") << "cache"
                                              << "cache";
        // Found only at the rename, after the temporary has been written.
        QTest::newRow("a directory in the table's place")
            << "cache"
            << "cache/" + QString::fromStdString(tableFileName(Key)) + "/";
    }
    void failedWriteLeavesNothing()
    {
        QFETCH(QString, folder);
        QFETCH(QString, blocker);
        QTemporaryDir dir;
        const std::filesystem::path root = folderOf(dir);
        if (blocker.endsWith('/'))
            std::filesystem::create_directories(root / blocker.toStdString());
        else
            save(root / blocker.toStdString(), "not a folder");
        const QStringList before = everythingIn(root);

        std::string error;
        QVERIFY(!writeTable(root / folder.toStdString(), Key, valuesOf(Key.entries, 1), 0, &error));
        QVERIFY(!error.empty());
        QCOMPARE(everythingIn(root), before);
    }

    // A reader meets the old table or a new one whole, however the writers interleave.
    void writersAtOnce()
    {
        QTemporaryDir dir;
        const std::filesystem::path folder = folderOf(dir);
        const TableKey key = with(Key, [](TableKey& k) { k.entries = 100'000; });
        const std::vector<Code> first = valuesOf(key.entries, 1);
        const std::vector<Code> second = valuesOf(key.entries, 2, true);
        QVERIFY(writeTable(folder, key, first, 0));
        std::atomic<int> failures{0};
        const auto writer = [&](const std::vector<Code>& values) {
            for (int i = 0; i < 10; ++i)
                failures += !writeTable(folder, key, values, 0);
        };
        std::thread a(writer, std::cref(first));
        std::thread b(writer, std::cref(second));
        int reads = 0;
        bool whole = true;
        for (; reads < 50; ++reads) {
            const MappedTable read = mapTable(folder, key);
            whole = whole && read && (codesOf(read) == first || codesOf(read) == second);
        }
        a.join();
        b.join();
        QCOMPARE(failures.load(), 0);
        QVERIFY(whole);
        QCOMPARE(everythingIn(folder).size(), 1);
    }

    // A first check of a file is noted beside it, and trusted while the file is the one noted; a
    // file replaced, or changed in place, is checked again.
    void checkedOnce_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("noted");
        QTest::addColumn<bool>("mapped");
        QTest::newRow("an old file, noted") << "" << true << true;
        QTest::newRow("a file just written, not noted yet") << "young" << false << true;
        QTest::newRow("replaced by a damaged one") << "replaced" << true << false;
        QTest::newRow("damaged in place") << "in place" << true << false;
        QTest::newRow("a note of another file") << "note" << true << true;
    }
    void checkedOnce()
    {
        QFETCH(QString, change);
        QFETCH(bool, noted);
        QFETCH(bool, mapped);
        QTemporaryDir dir;
        const std::filesystem::path folder = folderOf(dir);
        const std::filesystem::path path = folder / tableFileName(Key);
        std::filesystem::path note = path;
        note += ".checked";
        QVERIFY(writeTable(folder, Key, valuesOf(Key.entries, 1), 0));
        if (change != QLatin1String("young"))
            QVERIFY(age(path, std::chrono::minutes(1)));
        QVERIFY(mapTable(folder, Key));
        QCOMPARE(std::filesystem::exists(note), noted);

        const QByteArray damaged = flipped(contentsOf(path), TableHeaderBytes + 5, 0x04);
        if (change == QLatin1String("replaced")) {
            std::filesystem::path other = path;
            other += ".new";
            save(other, damaged);
            std::filesystem::rename(other, path);
            QVERIFY(age(path, std::chrono::minutes(1)));
        } else if (change == QLatin1String("in place")) {
            QFile file(QString::fromStdString(path.string()));
            QVERIFY(file.open(QIODevice::ReadWrite));
            QCOMPARE(file.write(damaged), damaged.size());
            file.close();
            QVERIFY(age(path, std::chrono::seconds(30)));
        } else if (change == QLatin1String("note")) {
            // Another table's note in this one's place vouches for nothing.
            const TableKey other = with(Key, [](TableKey& k) { k.shape = 7; });
            QVERIFY(writeTable(folder, other, valuesOf(Key.entries, 2), 0));
            QVERIFY(age(folder / tableFileName(other), std::chrono::minutes(1)));
            QVERIFY(mapTable(folder, other));
            std::filesystem::path otherNote = folder / tableFileName(other);
            otherNote += ".checked";
            std::filesystem::rename(otherNote, note);
        }
        std::string why;
        QCOMPARE(bool(mapTable(folder, Key, &why)), mapped);
        if (!mapped)
            QVERIFY2(why.find("checksum") != std::string::npos, why.c_str());
    }

    // An interrupted write leaves its temporary; the next use of the folder removes those whose
    // writer is gone, by its process or by the time it has left them untouched.
    void staleTemporaries_data()
    {
        QTest::addColumn<QString>("name"); // PID stands for this process's number
        QTest::addColumn<int>("minutesOld");
        QTest::addColumn<bool>("removed");
        // Above any process number Linux gives.
        const QString dead = QStringLiteral("99999999");
        QTest::newRow("of a process gone")
            << "endgame-4v3-0123456789abcdef.tbl.tmp-" + dead + "-0" << 0 << true;
        QTest::newRow("a note's, of a process gone")
            << "endgame-4v3-0123456789abcdef.tbl.checked.tmp-" + dead + "-3" << 0 << true;
        QTest::newRow("of a process running")
            << "endgame-4v3-0123456789abcdef.tbl.tmp-PID-0" << 1 << false;
        QTest::newRow("of a process running, long untouched")
            << "endgame-4v3-0123456789abcdef.tbl.tmp-PID-1" << 20 << true;
        QTest::newRow("a table") << "endgame-4v3-0123456789abcdef.tbl" << 60 << false;
        QTest::newRow("not a temporary's name")
            << "endgame-4v3-0123456789abcdef.tbl.tmp-" + dead << 60 << false;
        QTest::newRow("another's file") << "notes.tmp-" + dead + "-x" << 60 << false;
    }
    void staleTemporaries()
    {
        QFETCH(QString, name);
        QFETCH(int, minutesOld);
        QFETCH(bool, removed);
        QTemporaryDir dir;
        const std::filesystem::path path =
            folderOf(dir) /
            name.replace(QLatin1String("PID"), QString::number(::getpid())).toStdString();
        save(path, "a part of a table");
        QVERIFY(age(path, std::chrono::minutes(minutesOld)));
        // The tables of the folder, stopped before they solve anything: they only read it.
        EndgameTables tables(topologyOf(testing::standardBoard()), folderOf(dir));
        const std::atomic<bool> stop{true};
        QVERIFY(!tables.solve(&stop, 6));
        QCOMPARE(std::filesystem::exists(path), !removed);
    }

    // The game's own build, in the background, is not begun when keeping it would leave the
    // disk less than 64 MB; what the folder holds still serves.
    void roomIsCheckedFirst()
    {
        QTemporaryDir dir;
        const Topology standard = topologyOf(testing::standardBoard());
        QVERIFY(EndgameTables(standard, folderOf(dir)).solve(nullptr, 6));
        // The classes of seven stones missing take 7.3 MB at two bytes a position.
        EndgameTables tables(standard, folderOf(dir));
        tables.measureFreeSpaceWith([](const std::filesystem::path&) { return 70 << 20; });
        QVERIFY(tables.solve(nullptr, 7));
        QVERIFY(tables.solved(3, 3));
        QVERIFY(!tables.solved(4, 3));
        QCOMPARE(tablesIn(folderOf(dir)), "3v3");
        tables.measureFreeSpaceWith([](const std::filesystem::path&) { return 80 << 20; });
        QVERIFY(tables.solve(nullptr, 7));
        QVERIFY(tables.solved(3, 4));
        QCOMPARE(tablesIn(folderOf(dir)), "3v3 4v3");
    }

    // The command refuses before any work a folder it cannot write, a disk or a memory too
    // small for what it would build; the folder is left as it was.
    void buildRefusedBeforeAnyWork_data()
    {
        QTest::addColumn<quint64>("disk");   // free bytes
        QTest::addColumn<quint64>("memory"); // available bytes
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("refusal"); // empty: built
        const quint64 plenty = quint64(1) << 40;
        QTest::newRow("room enough") << plenty << plenty << "cache"
                                     << "";
        // The classes of seven stones take 8 MB at two bytes a position, and 64 MB are spared.
        QTest::newRow("the disk nearly full") << quint64(66) << plenty << "cache"
                                              << "not room enough in {folder}: the tables need "
                                                 "up to 8 MB and 64 MB to spare, the disk has "
                                                 "66 MB free";
        QTest::newRow("the memory short")
            << plenty << quint64(50) << "cache"
            << "not memory enough: the build needs 166 MB, the machine has 50 MB available";
        QTest::newRow("the folder under a file") << plenty << plenty << "file/cache"
                                                 << "cannot write in {folder}: Not a directory";
    }
    void buildRefusedBeforeAnyWork()
    {
        QFETCH(quint64, disk);
        QFETCH(quint64, memory);
        QFETCH(QString, folder);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        save(folderOf(dir) / "file", "not a folder");
        const std::filesystem::path cache = folderOf(dir) / folder.toStdString();
        const auto free = [disk](const std::filesystem::path&) { return disk << 20; };
        const Run run = build(cache, 7, [&](BuildRequest& r) {
            r.freeSpace = free;
            r.freeMemory = [memory] { return memory << 20; };
        });
        if (refusal.isEmpty()) {
            QCOMPARE(run.status, 0);
            QCOMPARE(tablesIn(cache), "3v3 4v3");
        } else {
            QCOMPARE(run.status, 2);
            QCOMPARE(run.err, "mlyn: --build-tables: " +
                                  QString(refusal).replace("{folder}",
                                                           QString::fromStdString(cache.string())) +
                                  "\n");
            QCOMPARE(tablesIn(cache), "");
        }
    }

    // A build stopped between blocks keeps the classes it finished, whole, and the next run
    // builds only the rest.
    void stoppedBuildResumes()
    {
        QTemporaryDir dir;
        const std::filesystem::path folder = folderOf(dir) / "mlyn";
        const Run stopped = build(folder, 7, [&](BuildRequest& r) {
            // A Ctrl+C once the first class is kept.
            r.waitForStop = [&](std::chrono::milliseconds wait) {
                std::this_thread::sleep_for(wait);
                return tablesIn(folder).isEmpty() ? 0 : SIGINT;
            };
        });
        QCOMPARE(stopped.status, 128 + SIGINT);
        QVERIFY2(stopped.out.contains("to build: 3 classes, 4.0 million positions: 3v3 4v3 3v4\n"),
                 qPrintable(stopped.out));
        QVERIFY2(stopped.err.endsWith("mlyn: --build-tables: stopped; the classes built so far "
                                      "are kept, and the next run goes on from there\n"),
                 qPrintable(stopped.err));
        QCOMPARE(tablesIn(folder), "3v3");
        QCOMPARE(everythingIn(folder).filter(".tmp-"), QStringList());

        const Run resumed = build(folder, 7);
        QCOMPARE(resumed.status, 0);
        QVERIFY2(resumed.out.contains("to build: 2 classes, 3.6 million positions: 4v3 3v4\n"),
                 qPrintable(resumed.out));
        QVERIFY2(resumed.err.contains("4v3 built in "), qPrintable(resumed.err));
        QCOMPARE(tablesIn(folder), "3v3 4v3");
        QCOMPARE(build(folder, 7).out.section('\n', 1), "every class is built already.\n");
    }

    // Tables take every whole class in the folder, whoever built it, however many its stones.
    void everyClassInTheFolderIsTaken()
    {
        QTemporaryDir dir;
        const Topology standard = topologyOf(testing::standardBoard());
        QVERIFY(EndgameTables(standard, folderOf(dir)).solve(nullptr, 7));
        const std::atomic<bool> stop{true};
        EndgameTables tables(standard, folderOf(dir));
        QVERIFY(tables.solve(&stop, 6));
        QVERIFY(tables.solved(4, 3) && tables.solved(3, 4));
        QCOMPARE(tables.figures(3, 4).longestWin, 33);
    }

    void cacheFolder_data()
    {
        QTest::addColumn<QByteArray>("xdg");
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QString>("expected");
        const QByteArray unset;
        QTest::newRow("XDG_CACHE_HOME")
            << QByteArray("/x/cache") << QByteArray("/home/a") << "/x/cache/mlyn";
        QTest::newRow("XDG_CACHE_HOME relative, ignored")
            << QByteArray("x/cache") << QByteArray("/home/a") << "/home/a/.cache/mlyn";
        QTest::newRow("XDG_CACHE_HOME empty, ignored")
            << QByteArray("") << QByteArray("/home/a") << "/home/a/.cache/mlyn";
        QTest::newRow("HOME alone") << unset << QByteArray("/home/a") << "/home/a/.cache/mlyn";
        QTest::newRow("HOME relative") << unset << QByteArray("home/a") << "";
        QTest::newRow("neither") << unset << unset << "";
    }
    void cacheFolder()
    {
        QFETCH(QByteArray, xdg);
        QFETCH(QByteArray, home);
        QFETCH(QString, expected);
        const Environment cache("XDG_CACHE_HOME", xdg);
        const Environment user("HOME", home);
        QCOMPARE(QString::fromStdString(endgameCacheFolder().string()), expected);
    }

    // Ten unless fewer are asked for: a mistyped value builds the game's own, never more.
    void builtStones_data()
    {
        QTest::addColumn<QByteArray>("named");
        QTest::addColumn<int>("expected");
        QTest::newRow("unset") << QByteArray() << 10;
        QTest::newRow("eight") << QByteArray("8") << 8;
        QTest::newRow("six, the fewest") << QByteArray("6") << 6;
        QTest::newRow("five, too few") << QByteArray("5") << 10;
        QTest::newRow("eleven, more than the game builds") << QByteArray("11") << 10;
        QTest::newRow("not a number") << QByteArray("8x") << 10;
        QTest::newRow("empty") << QByteArray("") << 10;
    }
    void builtStones()
    {
        QFETCH(QByteArray, named);
        QFETCH(int, expected);
        const Environment stones("MLYN_ENDGAME_STONES", named);
        QCOMPARE(builtEndgameStones(), expected);
    }
};

QTEST_GUILESS_MAIN(TestTableFile)
#include "tst_tablefile.moc"
