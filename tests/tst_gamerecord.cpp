#include "engine.h"
#include "gamerecord.h"
#include "nullview.h"

#include <QtTest>
#include <random>

using namespace mlyn;
using namespace testing;

Q_DECLARE_METATYPE(RecordError::Kind)

namespace {

// The opening of a game: blue's placement closes a mill at 1 2 3 and takes red's 5.
constexpr const char* Opening = "1. a7 b6 2. d7 e3 3. g7xb6";

RecordError errorOf(const std::string& text)
{
    const auto read = readRecord(text, standardBoard());
    if (!std::holds_alternative<RecordError>(read))
        qFatal("read without an error: %s", text.c_str());
    return std::get<RecordError>(read);
}

} // namespace

class TestGameRecord : public QObject {
    Q_OBJECT
private slots:
    void readsWhatItWrites();
    void readsWhatPeopleWrite_data();
    void readsWhatPeopleWrite();
    void namesWhatIsWrong_data();
    void namesWhatIsWrong();
    void tags();
};

// Random games to their end, as the tournament's players would play them, written and read back.
void TestGameRecord::readsWhatItWrites()
{
    const Board board = standardBoard();
    const PointNames names(board);
    std::mt19937 random(7);
    for (int g = 0; g < 40; ++g) {
        NullView view;
        Game game(view);
        game.start(board);
        GameRecord record;
        for (int turn = 0; turn < 300 && game.winner() == Empty; ++turn) {
            const std::vector<std::vector<int>> turns = legalTurns(game);
            if (turns.empty())
                break;
            const GameState before = game.state();
            const int mover = game.toAct();
            for (int p : turns[random() % turns.size()])
                game.clickPoint(p);
            record.turns.push_back(changeOf(before.A, game.A, mover));
        }
        record.setTag("Result", game.winner() == Blue ? "1-0" : game.winner() == Red ? "0-1" : "*");
        const std::string text = writeRecord(record, names);
        for (const auto& line : QString::fromStdString(text).split('\n'))
            QVERIFY2(line.size() <= 80, qPrintable(line));
        const auto read = readRecord(text, board);
        QVERIFY2(std::holds_alternative<GameRecord>(read), text.c_str());
        const GameRecord& back = std::get<GameRecord>(read);
        QCOMPARE(back.tag("Result"), record.tag("Result"));
        QCOMPARE(back.turns.size(), record.turns.size());
        for (std::size_t i = 0; i < back.turns.size(); ++i) {
            QCOMPARE(back.turns[i].player, record.turns[i].player);
            QCOMPARE(names.turn(back.turns[i]), names.turn(record.turns[i]));
        }
    }
}

void TestGameRecord::readsWhatPeopleWrite_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("turns");
    QTest::newRow("numbers and result") << QString(Opening) + " *" << 5;
    QTest::newRow("no numbers") << "a7 b6 d7 e3 g7xb6" << 5;
    QTest::newRow("numbers glued to turns") << "1.a7 b6 2.d7 e3 3.g7xb6" << 5;
    QTest::newRow("lines and spaces anywhere") << "1.\n a7   b6\r\n\n2. d7\te3 3. g7xb6\n" << 5;
    QTest::newRow("comments skipped") << "1. a7 {a good start} b6 {over\ntwo lines} 2. d7" << 3;
    QTest::newRow("a byte order mark") << "\xEF\xBB\xBF"
                                          "1. a7"
                                       << 1;
    QTest::newRow("tags alone") << "[Blue \"Ann\"]\n" << 0;
}

void TestGameRecord::readsWhatPeopleWrite()
{
    QFETCH(QString, text);
    QFETCH(int, turns);
    const auto read = readRecord(text.toStdString(), standardBoard());
    QVERIFY(std::holds_alternative<GameRecord>(read));
    QCOMPARE(int(std::get<GameRecord>(read).turns.size()), turns);
}

void TestGameRecord::namesWhatIsWrong_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<RecordError::Kind>("kind");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("word");
    QTest::newRow("empty") << QByteArray() << RecordError::Empty << 0 << "";
    QTest::newRow("blanks only") << QByteArray(" \n\n ") << RecordError::Empty << 0 << "";
    QTest::newRow("huge") << QByteArray(int(MaxRecordBytes) + 1, ' ') << RecordError::TooLarge << 0
                          << "";
    QTest::newRow("not UTF-8") << QByteArray("1. a7 \xff") << RecordError::NotUtf8 << 0 << "";
    QTest::newRow("UTF-8 cut off")
        << QByteArray("[Blue \"\xc3\"]") << RecordError::NotUtf8 << 0 << "";
    QTest::newRow("a tag not closed") << QByteArray("[Blue \"Ann\"]\n[Red \"Bob\n\n1. a7")
                                      << RecordError::TagNotClosed << 2 << "";
    QTest::newRow("a line end escaped in a tag")
        << QByteArray("[Blue \"Ann\\\nBob\"]") << RecordError::TagNotClosed << 1 << "";
    QTest::newRow("a comment not closed")
        << QByteArray("1. a7 {never\nclosed") << RecordError::CommentNotClosed << 1 << "";
    QTest::newRow("not a point") << QByteArray("1. a7 b6\n2. d8") << RecordError::NotAPoint << 2
                                 << "d8";
    QTest::newRow("not a turn") << QByteArray("1. a7 b6!") << RecordError::NotATurn << 1 << "b6!";
    QTest::newRow("on a taken point")
        << QByteArray("1. a7 a7") << RecordError::IllegalTurn << 1 << "a7";
    QTest::newRow("a move while placing")
        << QByteArray("1. a7-d7") << RecordError::IllegalTurn << 1 << "a7-d7";
    QTest::newRow("a take without a mill")
        << QByteArray("1. a7xb6") << RecordError::IllegalTurn << 1 << "a7xb6";
    QTest::newRow("a mill that takes nothing, then more")
        << QByteArray("1. a7 b6 2. d7 e3 3. g7 f2") << RecordError::IllegalTurn << 1 << "g7";
    QTest::newRow("cut off after the mill")
        << QByteArray("1. a7 b6 2. d7 e3\n3. g7 {}") << RecordError::CutOff << 2 << "g7";
    QTest::newRow("a turn after the result")
        << QByteArray("1. a7 b6 1-0\n2. d7") << RecordError::AfterTheEnd << 2 << "d7";
}

void TestGameRecord::namesWhatIsWrong()
{
    QFETCH(QByteArray, text);
    QFETCH(RecordError::Kind, kind);
    QFETCH(int, line);
    QFETCH(QString, word);
    const RecordError error = errorOf(text.toStdString());
    QCOMPARE(error.kind, kind);
    QCOMPARE(error.line, line);
    QCOMPARE(QString::fromStdString(error.word), word);
}

void TestGameRecord::tags()
{
    GameRecord record;
    record.setTag("Blue", "Ann \"the quick\" \\ B.");
    record.setTag("Result", "1-0");
    record.setTag("Result", "0-1"); // a tag set again keeps its place
    const std::string text = writeRecord(record, PointNames(standardBoard()));
    QCOMPARE(text,
             std::string("[Blue \"Ann \\\"the quick\\\" \\\\ B.\"]\n[Result \"0-1\"]\n\n0-1\n"));
    const auto read = readRecord(text, standardBoard());
    QVERIFY(std::holds_alternative<GameRecord>(read));
    const GameRecord& back = std::get<GameRecord>(read);
    QCOMPARE(back.tags, record.tags);
}

QTEST_APPLESS_MAIN(TestGameRecord)
#include "tst_gamerecord.moc"
