/*
 * Checks the reading and writing of game records: text goes through readRecord into a Match::State
 * or a RecordError, and a state or match goes back through writeRecord. Many tests make the round
 * trip and compare tags, turns, outcome, starting position or notes on both sides. The
 * table-driven ones keep their texts in a _data slot and the checks in the slot of the same name,
 * so a new case is a new row. Row strings build on shared constants whose line breaks fix the line
 * numbers expected of errors. Games are replayed on a NullView, as nothing here looks at the
 * display.
 */
#include "engine.h"
#include "gamerecord.h"
#include "nullview.h"

#include <QtTest>
#include <random>

using namespace mlyn;
using namespace testing;

// Lets the enum be a column type and be fetched back by QFETCH in namesWhatIsWrong.
Q_DECLARE_METATYPE(RecordError::Kind)

namespace {

// The opening of a game: blue's placement closes a mill at 1 2 3 and takes red's 5.
constexpr const char* Opening = "1. a7 b6 2. d7 e3 3. g7xb6";
// The same, cut off after the mill: blue's g7 on line 2 still owes its take.
constexpr const char* MillOwed = "1. a7 b6 2. d7 e3\n3. g7";

// Eighteen placements that close no mill, blue's first: the moving phase starts on line 2.
constexpr const char* Placed = "d6 b2 g7 e5 b6 c3 g4 d1 e4 d3 d2 d7 d5 a7 c5 a4 b4 f6\n";
// Blue's e4 and red's a4 there go back and forth, so that the position after the placements
// comes back a third time after eight moves.
constexpr const char* Shuffles = "e4-e3 a4-a1 e3-e4 a1-a4 e4-e3 a4-a1 e3-e4 a1-a4\n";
// 82 moves after the placements, none closing a mill or bringing a position back a third time:
// the hundredth turn without a mill.
constexpr const char* NoMillMoves =
    "b4-c4 f6-f4 c4-b4 d1-g1 d2-f2 d3-e3 c5-c4 e3-d3 d6-f6 a4-a1 b4-a4 d7-d6 g7-d7 b2-d2 a4-b4 "
    "d3-e3 d7-g7 d6-d7 d5-c5 g1-d1 f6-d6 e5-d5 b4-b2 a7-a4 e4-e5 e3-e4 g4-g1 e4-e3 g1-g4 d1-g1 "
    "d6-f6 a1-d1 b6-b4 e3-e4 b4-b6 a4-a7 b2-b4 a7-a4 f6-d6 a4-a7 b4-b2 a7-a4 b2-b4 d2-b2 d6-f6 "
    "d1-d2 f6-d6 f4-f6 f2-f4 c3-d3 f4-f2 d3-e3 g4-f4 g1-d1 g7-g4 a4-a7 g4-g7 a7-a4 g7-g4 d1-g1 "
    "c4-c3 d7-a7 c5-c4 g1-d1 g4-g1 d2-d3 f2-d2 a7-d7 f4-g4 f6-f4 c4-c5 d7-g7 c3-c4 d3-c3 d2-f2 "
    "b2-d2 d6-d7 d1-a1 b4-b2 d5-d6 g1-d1 d6-f6\n";

// Tag lines [Tnn "vvv..."], each taking 1 KiB less one byte of the tags' bound, from line 1.
QByteArray tagLines(int count)
{
    // A name such as T00 and its value take 3 + 1020 = 1023 bytes. Two digits hold up to a count
    // of 100; beyond that the names grow by a byte.
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "[T" + QByteArray::number(i).rightJustified(2, '0') + " \"" +
                QByteArray(1020, 'v') + "\"]\n";
    return text;
}

// The notes a state holds on its turns, a line each: "2 b6?? better d7", the turn's number from 1.
QString notesOf(const Match::State& state)
{
    const PointNames names(standardBoard());
    QStringList lines;
    for (std::size_t i = 0; i < state.turns.size(); ++i) {
        // noteOn gives null for a turn without a note, so a game without marks yields an empty
        // string. A note whose better turn has player Empty names no better turn.
        if (const TurnNote* note = noteOn(state, i)) {
            QString line = QStringLiteral("%1 %2%3").arg(i + 1).arg(
                QString::fromStdString(names.turn(note->turn)),
                QString::fromLatin1(markText(note->mark)));
            if (note->better.player != Empty)
                line += " better " + QString::fromStdString(names.turn(note->better));
            lines << line;
        }
    }
    return lines.join('\n');
}

RecordError errorOf(const std::string& text)
{
    const auto read = readRecord(text, standardBoard());
    // A QVERIFY cannot stand here, since it returns without a value; qFatal ends the program and
    // shows the text instead.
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
    void startsFromAPosition_data();
    void startsFromAPosition();
    void setUpByTheTagsRules_data();
    void setUpByTheTagsRules();
    void tags();
    void tagsPastTheBoundAreLeftOut();
    void notes_data();
    void notes();
    void notesGoWithTheirTurns();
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
        Match match(game);
        match.start();
        while (!match.over()) {
            const std::vector<std::vector<int>> turns = legalTurns(game);
            if (turns.empty())
                break;
            // A turn is a list of points, clicked in that order; the match puts the turn together
            // from them.
            for (int p : turns[random() % turns.size()])
                match.clickPoint(p);
        }
        GameRecord record{match.tags(), match.turns()};
        // Set on the record and not on the match, so the tags read back are compared with
        // record.tags.
        record.setTag("Result", std::string(match.outcome().result()));
        const std::string text = writeRecord(record, names);
        for (const auto& line : QString::fromStdString(text).split('\n'))
            QVERIFY2(line.size() <= 80, qPrintable(line));
        const auto read = readRecord(text, board);
        QVERIFY2(std::holds_alternative<Match::State>(read), text.c_str());
        const Match::State& back = std::get<Match::State>(read);
        QCOMPARE(back.tags, record.tags);
        QVERIFY(back.turns == record.turns);
        QVERIFY(back.outcome == match.outcome());
    }
}

void TestGameRecord::readsWhatPeopleWrite_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("turns");
    // The result at the end is no turn, so five words of play count, the mill and its take being
    // one turn.
    QTest::newRow("numbers and result") << QString(Opening) + " *" << 5;
    QTest::newRow("no numbers") << "a7 b6 d7 e3 g7xb6" << 5;
    QTest::newRow("numbers glued to turns") << "1.a7 b6 2.d7 e3 3.g7xb6" << 5;
    QTest::newRow("lines and spaces anywhere") << "1.\n a7   b6\r\n\n2. d7\te3 3. g7xb6\n" << 5;
    QTest::newRow("comments skipped") << "1. a7 {a good start} b6 {over\ntwo lines} 2. d7" << 3;
    // The literal is split because a hex escape runs on over hex digits: unsplit, \xBF would
    // swallow the 1 of the move number.
    QTest::newRow("a byte order mark") << "\xEF\xBB\xBF"
                                          "1. a7"
                                       << 1;
    QTest::newRow("tags alone") << "[Blue \"Ann\"]\n" << 0;
    // Dots after a number or alone only say that red acts; the six turns are a7, b6, d7, e3, g7xb6
    // and d6.
    QTest::newRow("red's turns marked") << "1. a7 ... b6 2. d7 2... e3 3. g7xb6 3...d6" << 6;
    QTest::newRow("line ends of every kind") << "1. a7\rb6\r\n2. d7\n\re3 {a\rb}\r" << 4;
    // Ends of the two-byte form (0080, 07FF), the start of the three-byte form (0800), the
    // neighbours of the surrogates (D7FF, E000) and the ends of the four-byte form (10000,
    // 10FFFF).
    QTest::newRow("UTF-8 at the edges of its ranges")
        << "1. a7 {\u0080 \u07FF \u0800 \uD7FF \uE000 \U00010000 \U0010FFFF}" << 1;
    // Name and value count together: one byte for A plus MaxTagBytes - 1 is the bound itself,
    // which still passes.
    QTest::newRow("tags up to the bound")
        << "[A \"" + QString(int(MaxTagBytes) - 1, 'v') + "\"]\n" + Opening << 5;
    // Counting both values would come to twice the bound, so the second has to replace the first
    // in the sum as well.
    QTest::newRow("a tag given again counts once")
        << "[A \"" + QString(int(MaxTagBytes) - 1, 'v') + "\"]\n[A \"" +
               QString(int(MaxTagBytes) - 1, 'w') + "\"]\n" + Opening
        << 5;
    QTest::newRow("a hundred turns without a mill") << QString(Placed) + NoMillMoves << 100;
    // Red's a7-a4 closes a mill and leaves blue no move: the game ends with the move alone.
    QTest::newRow("a mill that wins at once")
        << "1. d5 g7 2. e5 e4 3. d2 g1 4. b4 d7 5. a4 g4xe5 6. b6 a7xb4 7. f4 c4 8. e5 b2 9. c3 d6 "
           "10. d2-d1 c4-b4 11. c3-c4 e4-e3 12. d1-d2 e3-d3 13. c4-c5xb4 b2-b4 14. a4-a1 g1-d1 "
           "15. c5-c4 a7-a4 16. f4-f2 d3-c3 17. d5-c5 c3-d3 18. c4-c3 g4-g1 19. e5-d5 a4-a7xc3 "
           "20. d2-b2 g7-g4 21. c5-c4 d7-g7xd5 22. c4-c5 g7-d7 23. a1-a4 d3-d2 24. c5-d5 d6-f6 "
           "25. d5-d6 b4-c4 26. f2-f4 c4-c3 27. a4-a1 c3-c4 28. b6-b4 g4-g7xb2 29. f4-g4 a7-a4 "
           "30. d6-d5 d2-b2 31. d5-d6 f6-f4 32. b4-b6 a4-a7xd6 33. b6-b4 d7-d6 34. b4-b6 g7-d7 "
           "35. g4-g7 f4-g4 36. a1-a4 b2-b4 37. a4-a1 a7-a4 0-1"
        << 74;
}

void TestGameRecord::readsWhatPeopleWrite()
{
    QFETCH(QString, text);
    QFETCH(int, turns);
    const auto read = readRecord(text.toStdString(), standardBoard());
    QVERIFY(std::holds_alternative<Match::State>(read));
    QCOMPARE(int(std::get<Match::State>(read).turns.size()), turns);
    // A game that ended stays ended: the mill's take is owed no more, and nothing may follow.
    if (QTest::currentDataTag() == QLatin1String("a mill that wins at once")) {
        QCOMPARE(std::get<Match::State>(read).outcome, (Outcome{Red, Ending::NoMove}));
        // With the ending replaced, the first 73 turns are the same as before, so the refusal can
        // only concern the added take on b4.
        const auto taking = readRecord(QString(text).replace("a7-a4 0-1", "a7-a4xb4").toStdString(),
                                       standardBoard());
        QVERIFY(std::holds_alternative<RecordError>(taking));
        QCOMPARE(std::get<RecordError>(taking).kind, RecordError::IllegalTurn);
    }
}

void TestGameRecord::namesWhatIsWrong_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<RecordError::Kind>("kind");
    // Lines count from 1; the rows with 0 are faults of the text as a whole: empty, too large or
    // not UTF-8.
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("word");
    QTest::newRow("empty") << QByteArray() << RecordError::Empty << 0 << "";
    QTest::newRow("blanks only") << QByteArray(" \n\n ") << RecordError::Empty << 0 << "";
    // One blank past the bound: the size must be judged before the contents, or this would come
    // out as Empty.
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
    // The text goes on without taking, so the blame falls on g7, the turn that is short of its
    // take, and not on f2.
    QTest::newRow("a mill that takes nothing, then more")
        << QByteArray("1. a7 b6 2. d7 e3 3. g7 f2") << RecordError::IllegalTurn << 1 << "g7";
    // Nothing but a comment follows the mill, so the record is unfinished and not wrong: CutOff,
    // at the turn still owing its take. The next two rows put a result in between, and the answer
    // stays the same.
    QTest::newRow("cut off after the mill")
        << QByteArray(MillOwed) + " {}" << RecordError::CutOff << 2 << "g7";
    QTest::newRow("cut off before the result") << QByteArray(MillOwed) + " {why} 1-0 {}\n"
                                               << RecordError::CutOff << 2 << "g7";
    QTest::newRow("cut off before the result of a game going on")
        << QByteArray(MillOwed) + "\n*" << RecordError::CutOff << 2 << "g7";
    QTest::newRow("cut off before a comment not closed")
        << QByteArray(MillOwed) + "\n{never" << RecordError::CommentNotClosed << 3 << "";
    QTest::newRow("cut off before the result and a comment not closed")
        << QByteArray(MillOwed) + " 1-0\n\n{never" << RecordError::CommentNotClosed << 4 << "";
    // A further turn after the result turns CutOff into IllegalTurn: more play follows, so the
    // missing take cannot be put down to a text cut short.
    QTest::newRow("a mill that takes nothing, the result, then more")
        << QByteArray(MillOwed) + " 1-0 f2" << RecordError::IllegalTurn << 2 << "g7";
    QTest::newRow("a turn after the result")
        << QByteArray("1. a7 b6 1-0\n2. d7") << RecordError::AfterTheEnd << 2 << "d7";
    QTest::newRow("a turn after a draw by repetition")
        << QByteArray(Placed) + Shuffles + "e4-e3" << RecordError::AfterTheEnd << 3 << "e4-e3";
    QTest::newRow("the 101st turn without a mill")
        << QByteArray(Placed) + NoMillMoves + "b6-d6" << RecordError::AfterTheEnd << 3 << "b6-d6";

    QTest::newRow("red's turn where blue acts")
        << QByteArray("1. ... a7") << RecordError::IllegalTurn << 1 << "a7";
    // 2...d7 says that red plays d7, but after a7 b6 blue acts; the word reported leaves out the
    // number and dots.
    QTest::newRow("red's turn glued to its number where blue acts")
        << QByteArray("1. a7 b6\n2...d7") << RecordError::IllegalTurn << 2 << "d7";

    // Well-formed UTF-8 only, however a lenient decoder would read it.
    QTest::newRow("overlong in two bytes, C0")
        << QByteArray("1. a7 {\xC0\xAF}") << RecordError::NotUtf8 << 0 << "";
    QTest::newRow("overlong in two bytes, C1")
        << QByteArray("1. a7 {\xC1\xBF}") << RecordError::NotUtf8 << 0 << "";
    // E0 9F BF would give 7FF, the last code point that fits in two bytes; A0 is the least second
    // byte allowed after E0.
    QTest::newRow("overlong in three bytes")
        << QByteArray("1. a7 {\xE0\x9F\xBF}") << RecordError::NotUtf8 << 0 << "";
    QTest::newRow("overlong in four bytes")
        << QByteArray("1. a7 {\xF0\x8F\xBF\xBF}") << RecordError::NotUtf8 << 0 << "";
    QTest::newRow("a surrogate") << QByteArray("1. a7 {\xED\xA0\x80}") << RecordError::NotUtf8 << 0
                                 << "";
    QTest::newRow("past U+10FFFF")
        << QByteArray("1. a7 {\xF4\x90\x80\x80}") << RecordError::NotUtf8 << 0 << "";
    QTest::newRow("a byte never in UTF-8")
        << QByteArray("1. a7 {\xF5\x80\x80\x80}") << RecordError::NotUtf8 << 0 << "";

    QTest::newRow("lines ended by lone CRs")
        << QByteArray("1. a7 b6\r2. d7 e3\r3. d8") << RecordError::NotAPoint << 3 << "d8";
    QTest::newRow("CR LF one line end, LF CR two")
        << QByteArray("1. a7\r\n\n\rb6 d8") << RecordError::NotAPoint << 4 << "d8";
    QTest::newRow("a comment over lone CRs")
        << QByteArray("1. a7 {one\rtwo\r\rthree} b6!") << RecordError::NotATurn << 4 << "b6!";
    QTest::newRow("a comment not closed after lone CRs")
        << QByteArray("1. a7\r\r{never") << RecordError::CommentNotClosed << 3 << "";
    QTest::newRow("a tag ended by a lone CR")
        << QByteArray("[Red \"Bob\"]\r[Blue \"Ann\r\"]") << RecordError::TagNotClosed << 2 << "";

    QTest::newRow("a tag name with a dash")
        << QByteArray("[Event-1 \"x\"]") << RecordError::TagName << 1 << "Event-1";
    // Split after \x8C so that the letter a, a hex digit, is not drawn into the escape. The
    // expected word needs no split, as its escape takes exactly four digits.
    QTest::newRow("a tag name with a letter past ASCII") << QByteArray("[Blue \"Ann\"]\n[\xC4\x8C"
                                                                       "a \"x\"]")
                                                         << RecordError::TagName << 2 << "\u010Ca";
    QTest::newRow("a tag without a name")
        << QByteArray("[ \"x\"]") << RecordError::TagName << 1 << "";
    QTest::newRow("a tag value past the bound")
        << "[Blue \"Ann\"]\n[Note \"" + QByteArray(int(MaxTagBytes), 'v') + "\"]"
        << RecordError::TagsTooLarge << 2 << "";
    // 64 tags take 64 * 1023 = 65472 bytes and the 65th brings 66495; the fault is told at the
    // line of the tag that crosses the bound.
    QTest::newRow("tags past the bound") << tagLines(65) << RecordError::TagsTooLarge << 65 << "";

    // A position that no game reaches, said at the line of the Position tag that holds.
    const auto position = [](const char* value) {
        return "[Blue \"Ann\"]\n[Position \"" + QByteArray(value) + "\"]\n\n1. d6\n";
    };
    QTest::newRow("position: three fields")
        << position("a7 / a1 / 9 9") << RecordError::PositionForm << 2 << "a7 / a1 / 9 9";
    QTest::newRow("position: a side of no colour")
        << position("- / - / 9 9 / green") << RecordError::PositionForm << 2
        << "- / - / 9 9 / green";
    QTest::newRow("position: stones in hand not a number")
        << position("- / - / nine 9 / blue") << RecordError::PositionForm << 2
        << "- / - / nine 9 / blue";
    QTest::newRow("position: one count in hand")
        << position("- / - / 9 / blue") << RecordError::PositionForm << 2 << "- / - / 9 / blue";
    QTest::newRow("position: a point the board does not have")
        << position("a7 / h8 / 8 8 / blue") << RecordError::NotAPoint << 2 << "h8";
    QTest::newRow("position: points run together")
        << position("a7,d7 / a1 / 8 8 / blue") << RecordError::NotAPoint << 2 << "a7,d7";
    QTest::newRow("position: two stones on one point")
        << position("a7 d7 g7 / a1 d7 g1 / 0 0 / blue") << RecordError::SharedPoint << 2 << "d7";
    QTest::newRow("position: one stone named twice")
        << position("a7 a7 / a1 / 8 8 / blue") << RecordError::SharedPoint << 2 << "a7";
    // Three on the board and seven in hand make ten, one more than the nine a side starts with.
    QTest::newRow("position: ten blue stones")
        << position("a7 d7 g7 / a1 / 7 8 / blue") << RecordError::TooManyStones << 2 << "blue";
    QTest::newRow("position: ten red stones on the board")
        << position("a7 d7 g7 / a1 d1 g1 b2 d2 f2 c3 d3 e3 a4 / 0 0 / blue")
        << RecordError::TooManyStones << 2 << "red";
    // The count does not fit a 32-bit int, yet it is well-formed: it has to end as TooManyStones
    // and not wrap round or fail as a non-number.
    QTest::newRow("position: more in hand than any game has")
        << position("- / - / 99999999999 9 / blue") << RecordError::TooManyStones << 2 << "blue";
    // Blue places first, so equal counts in hand mean that blue acts.
    QTest::newRow("position: blue's placement given to red")
        << position("a7 / a1 / 8 8 / red") << RecordError::InHand << 2 << "";
    QTest::newRow("position: red's placement given to blue")
        << position("a7 d7 / a1 / 7 8 / blue") << RecordError::InHand << 2 << "";
    // 8 - 5 = 3, while placing turn by turn leaves red either level with blue or one ahead in
    // hand.
    QTest::newRow("position: stones in hand no side to act fits")
        << position("a7 / a1 / 5 8 / blue") << RecordError::InHand << 2 << "";
    QTest::newRow("position: blue down to two stones")
        << position("a7 d7 / a1 d1 g1 / 0 0 / blue") << RecordError::TooFewStones << 2 << "blue";
    // Board and hand count together: red's 1 + 1 = 2 is below three even though placing goes on.
    QTest::newRow("position: red down to two while blue places")
        << position("a7 d7 g7 / a1 / 1 1 / blue") << RecordError::TooFewStones << 2 << "red";
    QTest::newRow("position: the last one given holds")
        << "[Position \"a7 / a1 / 8 8 / blue\"]\n" + position("a7 / a1 / 8 8 / red")
        << RecordError::InHand << 3 << "";
    // The record's turns go on from the position, by the rules that hold there.
    QTest::newRow("position: a placement where stones move")
        << position("a7 d7 g7 / a1 d1 g1 / 0 0 / blue") << RecordError::IllegalTurn << 4 << "d6";
    // Blue's three stones are shut in: a7 by d7 and a4, g7 by d7 and g4, a1 by a4 and d1. Blue has
    // no move, so the game is over at the start, and three stones give no right to jump.
    QTest::newRow("position: won before its first turn")
        << position("a7 g7 a1 / d7 a4 g4 d1 / 0 0 / blue") << RecordError::AfterTheEnd << 4 << "d6";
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

void TestGameRecord::startsFromAPosition_data()
{
    QTest::addColumn<QString>("value");  // of the Position tag
    QTest::addColumn<QString>("turns");  // played from there
    QTest::addColumn<QString>("owners"); // at the start
    QTest::addColumn<int>("turn");       // POLOZENE at the start
    QTest::addColumn<int>("blueInPlay"); // HRAC1 and HRAC2 at the start
    QTest::addColumn<int>("redInPlay");
    QTest::addColumn<QString>("written"); // the value written back; empty for no tag
    // With nothing in hand POLOZENE is 20 when red moves; the loosely spelled row below has 19 for
    // blue.
    QTest::newRow("three against three, red to move")
        << "a7 d7 g7 / a1 d1 g1 / 0 0 / red"
        << "1... a1-a4 2. g7-g4 d1-a1"
        << "bbb ... ... ... ... ... ... rrr" << 20 << 3 << 3 << "a7 d7 g7 / a1 d1 g1 / 0 0 / red";
    // 18 stones less 8 and 9 in hand leave one placed, hence 1. Stones in hand count as in play,
    // so both sides have nine.
    QTest::newRow("red to place after blue's first")
        << "d6 / - / 8 9 / red"
        << "1... b4 2. d2"
        << "... .b. ... ... ... ... ... ..." << 1 << 9 << 9 << "d6 / - / 8 9 / red";
    // Ten placed, five a side, gives 10. In play are board and hand together: blue 2 + 4 = 6, red
    // 3 + 4 = 7, the rest having been taken.
    QTest::newRow("blue to place, stones taken")
        << "a7 d7 / a1 d1 g1 / 4 4 / blue"
        << ""
        << "bb. ... ... ... ... ... ... rrr" << 10 << 6 << 7 << "a7 d7 / a1 d1 g1 / 4 4 / blue";
    // Extra blanks, a tab, missing blanks at the slashes and a capital in Blue are accepted; what
    // is written back is the standard spelling, with the points in the board's order and not as
    // given.
    QTest::newRow("spelled loosely")
        << "  g1 a7 g7/d7\ta1 d1/0   0/Blue "
        << "g1-g4"
        << "brb ... ... ... ... ... ... rrb" << 19 << 3 << 3 << "a7 g7 g1 / d7 a1 d1 / 0 0 / blue";
    // An empty field means no stones, as a dash does. The result equals an ordinary start, so
    // writing leaves the tag out.
    QTest::newRow("the empty board, which needs no tag")
        << "- / / 9 9 / blue"
        << "1. d6"
        << "... ... ... ... ... ... ... ..." << 0 << 9 << 9 << "";
}

// A position read is where the match starts, and a record written from the match reads back to
// the same start and turns.
void TestGameRecord::startsFromAPosition()
{
    QFETCH(QString, value);
    QFETCH(QString, turns);
    QFETCH(QString, owners);
    QFETCH(int, turn);
    QFETCH(int, blueInPlay);
    QFETCH(int, redInPlay);
    QFETCH(QString, written);
    const Board board = standardBoard();
    const auto read = readRecord(("[Position \"" + value + "\"]\n\n" + turns).toStdString(), board);
    // Reports the fault and returns before std::get below would throw.
    if (const auto* error = std::get_if<RecordError>(&read))
        QFAIL(qPrintable(QStringLiteral("%1 at %2").arg(error->kind).arg(error->line)));
    const Match::State& state = std::get<Match::State>(read);
    // Drops the words with a dot, the turn numbers, and keeps the turns: "1... a1-a4 2. g7-g4
    // d1-a1" leaves three.
    const QStringList words =
        turns.split(' ', Qt::SkipEmptyParts).filter(QRegularExpression("^[^.]*$"));
    QCOMPARE(int(state.turns.size()), int(words.size()));
    QVERIFY(state.tags.empty());
    const Match::Position& start = state.starts.front();
    NullView view;
    Game game(view);
    // A separate game is put into the position, so the owners are checked on a real board and not
    // just in the data read.
    game.start(board);
    game.restore(stateAt(game, start));
    QCOMPARE(testing::owners(game), QString(owners).remove(QLatin1Char(' ')));
    QCOMPARE(start.POLOZENE, turn);
    QCOMPARE(int(start.HRAC1), blueInPlay);
    QCOMPARE(int(start.HRAC2), redInPlay);
    QVERIFY(game.atTurnStart());

    const std::string text = writeRecord(recordOf(state), PointNames(board));
    if (written.isEmpty())
        QVERIFY2(text.find("[Position") == std::string::npos, text.c_str());
    else
        QVERIFY2(text.find("[Position \"" + written.toStdString() + "\"]\n") == 0, text.c_str());
    const auto again = readRecord(text, board);
    QVERIFY(std::holds_alternative<Match::State>(again));
    QVERIFY(std::get<Match::State>(again).starts == state.starts);
    QVERIFY(std::get<Match::State>(again).turns == state.turns);
}

// A position set up stone by stone is refused as its Position tag would be, with the same fault,
// and what a tag cannot say (a stone off the board's points, a count below zero, no side to act)
// is refused too.
void TestGameRecord::setUpByTheTagsRules_data()
{
    QTest::addColumn<QString>("blue"); // points, or "-"
    QTest::addColumn<QString>("red");
    QTest::addColumn<int>("blueInHand");
    QTest::addColumn<int>("redInHand");
    QTest::addColumn<int>("toAct");
    QTest::addColumn<int>("offBoard"); // a stone of blue's on this bit, -1 for none
    QTest::addColumn<int>("kind");     // the fault, -1 for none
    QTest::addColumn<QString>("word");
    const int none = -1;
    QTest::newRow("three against three, red to move")
        << "a7 d7 g7"
        << "a1 d1 g1" << 0 << 0 << int(Red) << -1 << none << "";
    QTest::newRow("red to place after blue's first")
        << "d6"
        << "-" << 8 << 9 << int(Red) << -1 << none << "";
    QTest::newRow("a point of both colours")
        << "a7 d7 g7"
        << "a1 d7 g1" << 0 << 0 << int(Blue) << -1 << int(RecordError::SharedPoint) << "d7";
    QTest::newRow("more in hand than any game has")
        << "-"
        << "-" << INT_MAX << 9 << int(Blue) << -1 << int(RecordError::TooManyStones) << "blue";
    QTest::newRow("blue's placement given to red")
        << "a7"
        << "a1" << 8 << 8 << int(Red) << -1 << int(RecordError::InHand) << "";
    QTest::newRow("red down to two")
        << "a7 d7 g7"
        << "a1 d1" << 0 << 0 << int(Blue) << -1 << int(RecordError::TooFewStones) << "red";
    // Points run from 1 to PointCount, so bit PointCount + 1 is the first one beyond them; the
    // next row uses bit 0.
    QTest::newRow("a stone past the last point")
        << "a7 d7 g7"
        << "a1 d1 g1" << 0 << 0 << int(Blue) << PointCount + 1 << int(RecordError::NotAPoint) << "";
    QTest::newRow("a stone on no point")
        << "a7 d7 g7"
        << "a1 d1 g1" << 0 << 0 << int(Blue) << 0 << int(RecordError::NotAPoint) << "";
    QTest::newRow("a count below zero")
        << "a7 d7 g7"
        << "a1 d1 g1" << -1 << 0 << int(Blue) << -1 << int(RecordError::PositionForm) << "";
    QTest::newRow("no side to act")
        << "a7 d7 g7"
        << "a1 d1 g1" << 0 << 0 << int(Empty) << -1 << int(RecordError::PositionForm) << "";
}

void TestGameRecord::setUpByTheTagsRules()
{
    QFETCH(QString, blue);
    QFETCH(QString, red);
    QFETCH(int, blueInHand);
    QFETCH(int, redInHand);
    QFETCH(int, toAct);
    QFETCH(int, offBoard);
    QFETCH(int, kind);
    QFETCH(QString, word);
    const PointNames names(standardBoard());
    const auto bits = [&](const QString& points) {
        std::uint32_t stones = 0;
        for (const QString& point : points.split(' ', Qt::SkipEmptyParts))
            stones |= point == "-" ? 0 : std::uint32_t(1) << names.point(point.toStdString());
        return stones;
    };
    SetUp setUp{bits(blue), bits(red), blueInHand, redInHand, toAct};
    if (offBoard >= 0)
        setUp.blue |= std::uint32_t(1) << offBoard;
    const auto set = setUpPosition(setUp, names);
    if (kind == -1) {
        QVERIFY(std::holds_alternative<Match::Position>(set));
    } else {
        QVERIFY(std::holds_alternative<RecordError>(set));
        QCOMPARE(int(std::get<RecordError>(set).kind), kind);
        QCOMPARE(QString::fromStdString(std::get<RecordError>(set).word), word);
        QCOMPARE(std::get<RecordError>(set).line, 0);
    }
    if (offBoard >= 0 || blueInHand < 0 || toAct == Empty)
        return;
    // The tag of the same position reads to the same position or fault.
    const std::string tag = blue.toStdString() + " / " + red.toStdString() + " / " +
                            std::to_string(blueInHand) + ' ' + std::to_string(redInHand) + " / " +
                            (toAct == Blue ? "blue" : "red");
    const auto read = readPosition(tag, names);
    if (kind == -1) {
        QVERIFY(std::holds_alternative<Match::Position>(read));
        QVERIFY(std::get<Match::Position>(read) == std::get<Match::Position>(set));
    } else {
        QVERIFY(std::holds_alternative<RecordError>(read));
        QCOMPARE(int(std::get<RecordError>(read).kind), kind);
        QCOMPARE(std::get<RecordError>(read).word, std::get<RecordError>(set).word);
    }
}

void TestGameRecord::tags()
{
    GameRecord record;
    record.setTag("Blue", "Ann \"the quick\" \\ B.");
    record.setTag("Result", "1-0");
    record.setTag("Result", "0-1"); // a tag set again keeps its place
    const std::string text = writeRecord(record, PointNames(standardBoard()));
    // Quotes and backslashes are written with a backslash before them, a blank line parts tags
    // from play, and the Result tag supplies the closing 0-1 even with no turns.
    QCOMPARE(text,
             std::string("[Blue \"Ann \\\"the quick\\\" \\\\ B.\"]\n[Result \"0-1\"]\n\n0-1\n"));
    const auto read = readRecord(text, standardBoard());
    QVERIFY(std::holds_alternative<Match::State>(read));
    QCOMPARE(std::get<Match::State>(read).tags, record.tags);
}

// What the reader would refuse is not written: a program adding its own tags to a record read
// near the bound still writes a record that reads back.
void TestGameRecord::tagsPastTheBoundAreLeftOut()
{
    GameRecord record;
    // Note takes 4 + MaxTagBytes - 10, six short of the bound, and Blue and Level 7 and 11 more:
    // 12 too many. Note has to go although it comes first and would fit by itself; the two small
    // tags stay.
    record.setTag("Note", std::string(MaxTagBytes - 10, 'v'));
    record.setTag("Blue", "Ann");
    record.setTag("Level", "Normal");
    const auto read = readRecord(writeRecord(record, PointNames(standardBoard())), standardBoard());
    QVERIFY(std::holds_alternative<Match::State>(read));
    QCOMPARE(std::get<Match::State>(read).tags, (Tags{{"Blue", "Ann"}, {"Level", "Normal"}}));

    // The position counts with the tags, and stays: it is part of the game. The note fits the
    // bound exactly without it.
    record.setTag("Note", std::string(MaxTagBytes - 22, 'v'));
    // Note's MaxTagBytes - 18 and the others' 18 reach the bound exactly, so the Position tag tips
    // it over, and Note goes again.
    const auto position =
        readPosition("a7 d7 g7 / a1 d1 g1 / 0 0 / red", PointNames(standardBoard()));
    record.position = std::get<Match::Position>(position);
    const auto placed =
        readRecord(writeRecord(record, PointNames(standardBoard())), standardBoard());
    QVERIFY(std::holds_alternative<Match::State>(placed));
    QCOMPARE(std::get<Match::State>(placed).tags, (Tags{{"Blue", "Ann"}, {"Level", "Normal"}}));
    QVERIFY(std::get<Match::State>(placed).starts.front() == *record.position);
}

void TestGameRecord::notes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("notes");   // as notesOf gives them
    QTest::addColumn<QString>("written"); // the turns as writeRecord writes them back
    QTest::newRow("a blunder and its better turn") << "1. a7 b6?? {better d7} 2. d7 e3"
                                                   << "2 b6?? better d7"
                                                   << "1. a7 b6?? {better d7} 2. d7 e3";
    QTest::newRow("a mistake that names no better turn") << "1. a7? b6"
                                                         << "1 a7?"
                                                         << "1. a7? b6";
    QTest::newRow("glued to numbers and comments") << "1.a7??{better d6}b6 2.d7?{better g7}"
                                                   << "1 a7?? better d6\n3 d7? better g7"
                                                   << "1. a7?? {better d6} b6 2. d7? {better g7}";
    // Same mill, other take: g7xe3 is legal where g7xb6 was played, so it counts as a turn of its
    // own.
    QTest::newRow("a take named better")
        << QString(Opening) + "? {better g7xe3} *"
        << "5 g7xb6? better g7xe3" << QString(Opening) + "? {better g7xe3}";
    // A comment has to begin with better to name a turn, so the one about a slip is skipped like
    // the others; free comments are not written back.
    QTest::newRow("free comments around it")
        << "1. a7 {fine} b6?? {a slip: better d7 was there} {better d7} {so it goes} 2. d7"
        << "2 b6?? better d7"
        << "1. a7 b6?? {better d7} 2. d7";
    // a7 is taken and d8 is no point; d7 is the first that can be played, and d6 after it is
    // ignored.
    QTest::newRow("the first better turn that is legal")
        << "1. a7 b6?? {better a7} {better d8} {better d7} {better d6}"
        << "2 b6?? better d7"
        << "1. a7 b6?? {better d7}";
    // The turn is tried in the position before b6, where a7 is taken. The mark stays, without a
    // better turn.
    QTest::newRow("a better turn not legal where the turn was made")
        << "1. a7 b6?? {better a7} 2. d7"
        << "2 b6??"
        << "1. a7 b6?? 2. d7";
    QTest::newRow("a better turn of the other side's") << "1. a7 b6 2. d7?? {better b6-b4}"
                                                       << "3 d7??"
                                                       << "1. a7 b6 2. d7??";
    // Without a mark there is no note to hold the better turn, so the comment is dropped like a
    // free one.
    QTest::newRow("a better comment on a turn without a mark") << "1. a7 {better d7} b6"
                                                               << ""
                                                               << "1. a7 b6";
}

// Marks and their better turns are read from a record, written back, and read again the same.
void TestGameRecord::notes()
{
    QFETCH(QString, text);
    QFETCH(QString, notes);
    QFETCH(QString, written);
    const Board board = standardBoard();
    const auto read = readRecord(text.toStdString(), board);
    QVERIFY(std::holds_alternative<Match::State>(read));
    const Match::State& state = std::get<Match::State>(read);
    QCOMPARE(notesOf(state), notes);
    const std::string again = writeRecord(recordOf(state), PointNames(board));
    // The writer ends its text with a line break, which the rows leave out.
    QCOMPARE(QString::fromStdString(again).trimmed(), written);
    const auto back = readRecord(again, board);
    QVERIFY(std::holds_alternative<Match::State>(back));
    QCOMPARE(notesOf(std::get<Match::State>(back)), notes);
}

// A note holds while its turn stands: taken back it is gone from the record, redone it is back,
// and another turn in its place drops it. A kept game keeps the notes of the turns played.
void TestGameRecord::notesGoWithTheirTurns()
{
    const Board board = standardBoard();
    const PointNames names(board);
    const auto read = readRecord("1. a7 b6?? {better d7} 2. d7 e3", board);
    QVERIFY(std::holds_alternative<Match::State>(read));
    NullView view;
    Game game(view);
    game.start(board);
    Match match(game);
    match.install(std::get<Match::State>(read));

    // Of four turns only a7 is left, so b6 and its note are both gone.
    match.takeBackTurns(3);
    QCOMPARE(notesOf(match.state()), QString());
    QVERIFY(writeRecord(recordOf(match.state()), names).find('?') == std::string::npos);
    // The kept record carries the undone turns too, but not their marks.
    const std::string kept = writeKeptRecord(recordOf(match.state()), match.undoneTurns(), names);
    QVERIFY2(kept.find('?') == std::string::npos, kept.c_str());

    // Brings back b6 and d7, up to where red acts again, and leaves e3 undone; that is the one
    // counted below.
    QVERIFY(match.redo(Red));
    QCOMPARE(notesOf(match.state()), QStringLiteral("2 b6?? better d7"));
    const auto keptBack =
        readRecord(writeKeptRecord(recordOf(match.state()), match.undoneTurns(), names), board);
    QVERIFY(std::holds_alternative<Match::State>(keptBack));
    // Not const, as takeRedoTag works on it: afterwards undone holds the one turn, and a false
    // return means no fault.
    Match::State resumed = std::get<Match::State>(keptBack);
    QVERIFY(!takeRedoTag(resumed, board));
    QCOMPARE(notesOf(resumed), QStringLiteral("2 b6?? better d7"));
    QCOMPARE(resumed.undone.size(), std::size_t(1));

    match.takeBackTurns(2);
    // With two turns taken back only a7 stands, so red acts again and plays d6 in place of b6; the
    // zeros for origin and take make it a plain placement.
    QCOMPARE(match.play({Red, 0, names.point("d6"), 0}), Match::Played::Made);
    QCOMPARE(notesOf(match.state()), QString());
    match.start();
    QVERIFY(match.state().notes.empty());
}

QTEST_APPLESS_MAIN(TestGameRecord)
#include "tst_gamerecord.moc"
