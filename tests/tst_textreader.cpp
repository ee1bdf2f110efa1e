/*
 * Feeds byte strings and real files to TextReader and compares the integers, lines and open errors
 * that come out with tables of expected values. A slot whose name ends in _data fills such a
 * table, and Qt Test then runs the slot of the same name once for each row. Integer and line rows
 * go through fromBytes and the helpers readAllInts and readPage, which turn the result into a
 * QStringList for one comparison. Tests that need a real file build it in a temporary folder,
 * which is removed when the test function returns.
 */
#include "dataerror.h"
#include "textreader.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using mlyn::DataError;
using mlyn::TextReader;

namespace {

// Reads integers until the text ends; "error:<message>" stands for a thrown DataError.
QStringList readAllInts(const QByteArray& bytes)
{
    TextReader in = TextReader::fromBytes(bytes.toStdString());
    QStringList values;
    try {
        // The first read comes before the atEnd test, so a text without any number still gives one
        // value: empty text yields "0".
        do
            values << QString::number(in.readInt());
        while (!in.atEnd());
    } catch (const DataError& e) {
        // The error ends the list but keeps what was read before it: "5 12a" gives 5 and then the
        // error.
        values << QStringLiteral("error:") + e.what();
    }
    return values;
}

// The default limits are far above any row of lines(), so that test sees its lines uncut;
// pageKeepsWhatFits passes small ones.
QStringList readPage(TextReader& in, std::size_t maxLines = 1000, std::size_t keepBytes = 1000)
{
    QStringList lines;
    for (const std::string& line : mlyn::readPageLines(in, maxLines, keepBytes))
        lines << QString::fromStdString(line);
    return lines;
}

// A failed QVERIFY returns from this helper only, and the calling test goes on. The destructor of
// f flushes and closes the file, so the bytes are there for a reader once this returns.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestTextReader : public QObject {
    Q_OBJECT
private slots:
    void readInt_data();
    void readInt();
    void lines_data();
    void lines();
    void pageKeepsWhatFits();
    void skipLineThenInteger();
    void readsAcrossBlocks();
    void openErrors_data();
    void openErrors();
    void openErrorMessages_data();
    void openErrorMessages();
    void unreadableFile();
};

void TestTextReader::readInt_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("values");
    using L = QStringList;
    QTest::newRow("decimal") << QByteArray("12") << L{"12"};
    QTest::newRow("blanks and line ends before") << QByteArray("\n\r\n \t\x01 7") << L{"7"};
    QTest::newRow("several on a line") << QByteArray("1 2\t3") << L{"1", "2", "3"};
    QTest::newRow("signs") << QByteArray("+3 -15 -0") << L{"3", "-15", "0"};
    QTest::newRow("leading zeros") << QByteArray("007 0") << L{"7", "0"};
    QTest::newRow("hex prefixes") << QByteArray("$1F 0x1f x10 X10 -$10") << L{"31", "31", "16", "16", "-16"};
    // %101 is 4 + 1 = 5 and &17 is 8 + 7 = 15.
    QTest::newRow("binary and octal") << QByteArray("%101 &17") << L{"5", "15"};
    // -$80000000 is in range although $80000000 alone, 2147483648, is one above the maximum, so
    // the range depends on the sign.
    QTest::newRow("32-bit limits") << QByteArray("2147483647 -2147483648 $7FFFFFFF -$80000000")
                                   << L{"2147483647", "-2147483648", "2147483647", "-2147483648"};
    QTest::newRow("above the maximum") << QByteArray("2147483648") << L{"error:Invalid input"};
    QTest::newRow("below the minimum") << QByteArray("-2147483649") << L{"error:Invalid input"};
    QTest::newRow("hex above the maximum") << QByteArray("$80000000") << L{"error:Invalid input"};
    QTest::newRow("huge number") << QByteArray(100000, '9') << L{"error:Invalid input"};
    // Length alone is no reason to refuse a number: these 100001 digits still make 1.
    QTest::newRow("many leading zeros") << QByteArray(100000, '0') + "1" << L{"1"};
    QTest::newRow("letter joined to a number") << QByteArray("5 12a") << L{"5", "error:Invalid input"};
    QTest::newRow("letter first") << QByteArray("a12") << L{"error:Invalid input"};
    QTest::newRow("digit outside the base") << QByteArray("%102") << L{"error:Invalid input"};
    QTest::newRow("0X is no prefix") << QByteArray("0X1") << L{"error:Invalid input"};
    QTest::newRow("sign alone") << QByteArray("- 5") << L{"error:Invalid input"};
    QTest::newRow("prefix alone") << QByteArray("$") << L{"error:Invalid input"};
    // The literal is split because a hex escape takes every hex digit after it; joined, the 5
    // would become part of the last escape.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF" "5") << L{"error:Invalid input"};
    QTest::newRow("byte 127 is no blank") << QByteArray("\x7f" "5") << L{"error:Invalid input"};
    QTest::newRow("empty text") << QByteArray() << L{"0"};
    QTest::newRow("only blanks") << QByteArray("  \n\t ") << L{"0"};
    // After the 4 a blank is left, so atEnd() is still false and one more read meets byte 26 and
    // gives 0. In the next row byte 26 follows the digits at once, so atEnd() is true and no 0 is
    // added.
    QTest::newRow("byte 26 ends the text") << QByteArray("4 \x1a 5") << L{"4", "0"};
    QTest::newRow("byte 26 ends a run") << QByteArray("12\x1a" "5") << L{"12"};
}

void TestTextReader::readInt()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, values);
    QCOMPARE(readAllInts(bytes), values);
}

void TestTextReader::lines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    using L = QStringList;
    QTest::newRow("line feeds") << QByteArray("a\nb\nc") << L{"a", "b", "c"};
    QTest::newRow("carriage returns") << QByteArray("a\rb\rc") << L{"a", "b", "c"};
    QTest::newRow("both") << QByteArray("a\r\nb\r\nc") << L{"a", "b", "c"};
    QTest::newRow("mixed") << QByteArray("a\r\nb\rc\nd") << L{"a", "b", "c", "d"};
    QTest::newRow("LF CR is two line ends") << QByteArray("a\n\rb") << L{"a", "", "b"};
    QTest::newRow("one line end at the end adds no line") << QByteArray("a\n") << L{"a"};
    QTest::newRow("two line ends at the end add one") << QByteArray("a\r\n\r\n") << L{"a", ""};
    QTest::newRow("empty lines stay") << QByteArray("\n\nx") << L{"", "", "x"};
    QTest::newRow("empty text") << QByteArray() << L{};
    // The b has no line end of its own, yet it counts as a line; in the next row nothing stands
    // before byte 26, so there is no line at all.
    QTest::newRow("byte 26 ends the page") << QByteArray("a\nb\x1a" "c\nd") << L{"a", "b"};
    QTest::newRow("byte 26 first") << QByteArray("\x1a" "a") << L{};
    QTest::newRow("tabs and control bytes stay") << QByteArray("a\tb\x01") << L{"a\tb\x01"};
}

void TestTextReader::lines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    TextReader in = TextReader::fromBytes(bytes.toStdString());
    QCOMPARE(readPage(in), lines);
}

void TestTextReader::pageKeepsWhatFits()
{
    // A huge line keeps its start and the rest of the page stays in step; lines past the last
    // wanted one are never read.
    TextReader in = TextReader::fromBytes(std::string(1 << 20, 'x') + "\nnext\r\nthird\nfourth");
    // "third" has exactly five bytes and so stays whole. The parentheses keep the commas inside
    // the braces from splitting the macro's arguments.
    QCOMPARE(readPage(in, 3, 5), (QStringList{"xxxxx", "next", "third"}));
    QCOMPARE(in.readLine(), std::string("fourth"));
}

void TestTextReader::skipLineThenInteger()
{
    // What follows a number on its line is never read as a number.
    TextReader in = TextReader::fromBytes("1 junk 2\n3\r\n");
    QCOMPARE(in.readInt(), 1);
    in.skipLine();
    QCOMPARE(in.readInt(), 3);
    in.skipLine();
    in.skipLine(); // at the end it does nothing
    QVERIFY(in.atEnd());
    QCOMPARE(in.readInt(), 0);
}

void TestTextReader::readsAcrossBlocks()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("big.txt");
    // 123 starts at byte 200000 and -4 at byte 270003, so each run of blanks is longer than 64
    // KiB.
    writeFile(path, QByteArray(200000, ' ') + "123" + QByteArray(70000, '\n') + "-4");
    TextReader in(path.toStdString());
    QCOMPARE(in.readInt(), 123);
    QCOMPARE(in.readInt(), -4);
    QVERIFY(in.atEnd());
}

// The setup names what to create in the temporary folder: with a slash at the end a folder,
// otherwise a file, and nothing if empty. "fifo" and "data/ limit" have branches of their own. The
// path opened is data/data.txt in each row.
void TestTextReader::openErrors_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing file") << "data/" << "File not found";
    QTest::newRow("missing folder") << "" << "Invalid filename";
    QTest::newRow("folder is a file") << "data" << "Invalid filename";
    QTest::newRow("file is a folder") << "data/data.txt/" << "Access denied";
    QTest::newRow("file is a FIFO") << "fifo" << "Access denied";
    QTest::newRow("no file descriptor left") << "data/ limit" << "Too many open files";
}

void TestTextReader::openErrors()
{
    QFETCH(QString, setup);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath("data/data.txt");
    if (setup == "fifo") {
        QVERIFY(QDir(dir.path()).mkdir("data"));
        // A plain blocking open of a FIFO for reading waits for a writer, and there is none here,
        // so a reader that did that would hang instead of failing.
        QCOMPARE(::mkfifo(path.toLocal8Bit().constData(), 0600), 0);
    } else if (setup == "data/ limit") {
        QVERIFY(QDir(dir.path()).mkdir("data"));
        writeFile(path, "1");
    } else if (setup.endsWith('/')) {
        QVERIFY(QDir(dir.path()).mkpath(setup));
    } else if (!setup.isEmpty()) {
        writeFile(dir.filePath(setup), "x");
    }
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    const rlimit saved = files;
    if (setup.endsWith("limit")) {
        // dup returns the lowest free descriptor number. The soft limit is one more than the
        // highest number allowed: if 5 is the lowest free, a limit of 5 refuses the next open,
        // while descriptors already open keep working.
        const int lowestFree = ::dup(2);
        ::close(lowestFree);
        files.rlim_cur = lowestFree; // no new descriptor at all
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    // Runs on every way out of the function, also when a check returns early. It is declared after
    // dir and so runs before dir is removed, when descriptors can be opened again.
    const auto restore = qScopeGuard([&] { ::setrlimit(RLIMIT_NOFILE, &saved); });
    try {
        TextReader in(path.toStdString());
        // QFAIL records the failure and returns; it throws no DataError, so the handler below does
        // not see it.
        QFAIL("opened");
    } catch (const DataError& e) {
        QCOMPARE(QString(e.what()), message);
    }
}

void TestTextReader::openErrorMessages_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("message");
    QTest::newRow("no permission") << EACCES << "Access denied";
    QTest::newRow("system out of files") << ENFILE << "Too many open files";
    QTest::newRow("name too long") << ENAMETOOLONG << "Invalid filename";
    QTest::newRow("anything else") << EIO << "File cannot be opened";
}

void TestTextReader::openErrorMessages()
{
    QFETCH(int, error);
    QFETCH(QString, message);
    QCOMPARE(QString::fromStdString(mlyn::openErrorMessage(error, true)), message);
}

void TestTextReader::unreadableFile()
{
    // Permission bits do not stop root, so the open below would succeed.
    if (::geteuid() == 0)
        QSKIP("root reads every file");
    QTemporaryDir dir;
    const QString path = dir.filePath("locked.txt");
    writeFile(path, "1");
    QVERIFY(QFile::setPermissions(path, {}));
    QVERIFY_THROWS_EXCEPTION(DataError, TextReader(path.toStdString()));
}

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after
// it.
QTEST_APPLESS_MAIN(TestTextReader)
#include "tst_textreader.moc"
