#include "endgame/tablefile.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace mlyn;

namespace {

// An odd count of values, so that the last word of the checksum is a part one.
const TableKey Key{
    .version = 3, .shape = 0x0123456789abcdefULL, .blue = 4, .red = 3, .entries = 1001};

enum class Place { File, Directory, Fifo, Nothing };

std::vector<std::uint16_t> valuesOf(std::uint64_t entries, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::uint16_t> values(entries);
    for (std::uint16_t& v : values)
        v = static_cast<std::uint16_t>(random());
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
QByteArray fileOf(const TableKey& key, unsigned seed = 1)
{
    QTemporaryDir dir;
    std::string error;
    if (!writeTable(folderOf(dir), key, valuesOf(key.entries, seed), &error))
        qFatal("cannot write a table: %s", error.c_str());
    return contentsOf(folderOf(dir) / tableFileName(key));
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

} // namespace

Q_DECLARE_METATYPE(Place)

class TestTableFile : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<quint64>("entries");
        QTest::newRow("no values") << quint64(0);
        QTest::newRow("one value") << quint64(1);
        QTest::newRow("whole words") << quint64(4096);
        QTest::newRow("a part word at the end") << quint64(1001);
    }
    void roundTrip()
    {
        QFETCH(quint64, entries);
        QTemporaryDir dir;
        const std::filesystem::path folder = folderOf(dir) / "cache" / "mlyn";
        const TableKey key = with(Key, [&](TableKey& k) { k.entries = entries; });
        const std::vector<std::uint16_t> values = valuesOf(entries, 7);
        std::string error;
        QVERIFY2(writeTable(folder, key, values, &error), error.c_str());
        QCOMPARE(tableFileName(key), "endgame-4v3-0123456789abcdef.tbl");
        QCOMPARE(everythingIn(folder),
                 QStringList{QString::fromStdString((folder / tableFileName(key)).string())});

        std::string why;
        const std::unique_ptr<std::uint16_t[]> read = readTable(folder, key, &why);
        QVERIFY2(read != nullptr, why.c_str());
        QVERIFY(std::equal(values.begin(), values.end(), read.get()));

        const QByteArray bytes = contentsOf(folder / tableFileName(key));
        QCOMPARE(bytes.size(), qsizetype(TableHeaderBytes + 2 * entries));
        std::vector<std::uint16_t> parsed(entries);
        QVERIFY2(parseTable(std::as_bytes(std::span(bytes.constData(), bytes.size())), key, parsed,
                            &why),
                 why.c_str());
        QCOMPARE(parsed, values);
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
            QVERIFY(writeTable(folder, key, valuesOf(key.entries, 1)));
        QCOMPARE(everythingIn(folder).size(), 3);
        QVERIFY(readTable(folder, newer) != nullptr);
        std::string why;
        QVERIFY(readTable(folder, Key, &why) == nullptr);
        QVERIFY2(why.find("another version") != std::string::npos, why.c_str());
    }

    void damagedFilesAreRefused_data()
    {
        QTest::addColumn<Place>("place");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QByteArray good = fileOf(Key);
        const qsizetype header = TableHeaderBytes;
        const auto file = [](const char* name, const QByteArray& bytes, const char* reason) {
            QTest::newRow(name) << Place::File << bytes << reason;
        };
        file("empty file", "", "shorter than a header");
        file("header cut short", good.left(header - 1), "shorter than a header");
        file("values cut short by a value", good.chopped(2), "cut short");
        file("values cut short by a byte", good.chopped(1), "cut short");
        file("a byte after the values", good + '\0', "runs on past its values");
        file("a bit flipped in the values", flipped(good, header + 777, 0x10), "checksum");
        file("a bit flipped in the last value", flipped(good, good.size() - 1, char(0x80)),
             "checksum");
        file("a bit flipped in the checksum", flipped(good, 33, 0x01), "checksum");
        file("a bit flipped in the magic", flipped(good, 0, 0x20), "not an endgame table");
        // A damaged count must not make the reader allocate what it claims.
        file("a huge entry count", flipped(good, 31, char(0x80)), "another size");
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
        QVERIFY(readTable(folderOf(dir), Key, &why) == nullptr);
        QVERIFY2(QString::fromStdString(why).contains(reason), why.c_str());
        if (place == Place::File) {
            std::vector<std::uint16_t> values(Key.entries);
            QVERIFY(!parseTable(std::as_bytes(std::span(bytes.constData(), bytes.size())), Key,
                                values, &why));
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
        QVERIFY(!writeTable(root / folder.toStdString(), Key, valuesOf(Key.entries, 1), &error));
        QVERIFY(!error.empty());
        QCOMPARE(everythingIn(root), before);
    }

    // A reader meets the old table or a new one whole, however the writers interleave.
    void writersAtOnce()
    {
        QTemporaryDir dir;
        const std::filesystem::path folder = folderOf(dir);
        const TableKey key = with(Key, [](TableKey& k) { k.entries = 100'000; });
        const std::vector<std::uint16_t> first = valuesOf(key.entries, 1);
        const std::vector<std::uint16_t> second = valuesOf(key.entries, 2);
        QVERIFY(writeTable(folder, key, first));
        std::atomic<int> failures{0};
        const auto writer = [&](const std::vector<std::uint16_t>& values) {
            for (int i = 0; i < 10; ++i)
                failures += !writeTable(folder, key, values);
        };
        std::thread a(writer, std::cref(first));
        std::thread b(writer, std::cref(second));
        int reads = 0;
        bool whole = true;
        for (; reads < 50; ++reads) {
            const auto read = readTable(folder, key);
            whole = whole && read != nullptr &&
                    (std::equal(first.begin(), first.end(), read.get()) ||
                     std::equal(second.begin(), second.end(), read.get()));
        }
        a.join();
        b.join();
        QCOMPARE(failures.load(), 0);
        QVERIFY(whole);
        QCOMPARE(everythingIn(folder).size(), 1);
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
};

QTEST_GUILESS_MAIN(TestTableFile)
#include "tst_tablefile.moc"
