#include "endgame/endgametables.h"
#include "gamerecord.h"
#include "nullview.h"
#include "review.h"
#include "scores.h"
#include "topology.h"

#include <QtTest>
#include <memory>

using namespace mlyn;
using namespace testing;

Q_DECLARE_METATYPE(mlyn::AnalysedTurn)

namespace {

// Three against three, blue to move: f4-g4 threatens g4-g7, which closes the top row where no red
// stone can come, a win in 3; f4-e4 and f4-f2 let red hold the draw. Every turn from here is the
// tables', exactly.
constexpr const char* Study = "[Position \"a7 d7 f4 / c5 a1 g1 / 0 0 / blue\"]\n\n";

// A match of the record, or a failed check.
struct Played {
    NullView view;
    Game game{view};
    Match match{game};

    explicit Played(const QString& record)
    {
        game.start(standardBoard());
        auto read = readRecord(record.toStdString(), standardBoard());
        if (!std::holds_alternative<Match::State>(read))
            qFatal("not a record: %s", qPrintable(record));
        match.install(std::get<Match::State>(std::move(read)));
    }
};

// The notes as a record writes them on their turns: "1 f4-e4? better f4-g4", from 1.
QStringList notesOf(const Review& review)
{
    const PointNames names(standardBoard());
    QStringList lines;
    for (const TurnNote& note : review.notes)
        lines << QStringLiteral("%1 %2%3 better %4")
                     .arg(note.index + 1)
                     .arg(QString::fromStdString(names.turn(note.turn)),
                          QString::fromLatin1(markText(note.mark)),
                          QString::fromStdString(names.turn(note.better)));
    return lines;
}

} // namespace

class TestReview : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void marksTheTurnsWhoseValueFell_data();
    void marksTheTurnsWhoseValueFell();
    void marksOnlyDecidedValues_data();
    void marksOnlyDecidedValues();
    void loadsTheTablesItNeeds();
    void stops();

private:
    // Three against three: all that the study reaches.
    std::unique_ptr<EndgameTables> m_tables;
};

void TestReview::initTestCase()
{
    m_tables = std::make_unique<EndgameTables>(topologyOf(standardBoard()));
    QVERIFY(m_tables->solve(nullptr, 6));
}

void TestReview::marksTheTurnsWhoseValueFell_data()
{
    QTest::addColumn<QString>("turns"); // from the study
    QTest::addColumn<QStringList>("notes");
    QTest::addColumn<QStringList>("values"); // of every turn: best, then played

    // Blue gives the win away for a draw, red keeps it, blue too, then red steps into a loss;
    // blue's win follows, and red's turn before it loses whatever it is, so it is no fault.
    QTest::newRow("a win thrown to a draw, a draw thrown to a loss")
        << "1. f4-e4 c5-d5 2. e4-f4 d5-c5 3. f4-g4 c5-d5 4. g4-g7xd5 1-0"
        << QStringList{"1 f4-e4? better f4-g4", "4 d5-c5?? better g1-g4"}
        << QStringList{"Win Even", "Even Even", "Even Even", "Even Loss",
                       "Win Win",  "Loss Loss", "Win Win"};
    QTest::newRow("the best turns") << "1. f4-g4 c5-d5 2. g4-g7xd5" << QStringList{}
                                    << QStringList{"Win Win", "Loss Loss", "Win Win"};
}

void TestReview::marksTheTurnsWhoseValueFell()
{
    QFETCH(QString, turns);
    QFETCH(QStringList, notes);
    QFETCH(QStringList, values);
    Played played(Study + turns);
    const Match::State before = played.match.state();
    std::vector<std::size_t> progress;
    const Review review = mlyn::review(played.match,
                                       {.time = std::chrono::milliseconds(200),
                                        .onProgress =
                                            [&](std::size_t done, std::size_t total) {
                                                QCOMPARE(total, played.match.turns().size());
                                                progress.push_back(done);
                                            }},
                                       m_tables.get());
    QCOMPARE(notesOf(review), notes);
    QVERIFY(!review.stopped);
    QStringList seen;
    constexpr const char* Names[] = {"Loss", "Even", "Win"};
    for (const TurnReview& turn : review.turns)
        seen << QStringLiteral("%1 %2").arg(Names[int(valueOf(turn.best))],
                                            Names[int(valueOf(turn.played))]);
    QCOMPARE(seen, values);
    QCOMPARE(progress.size(), played.match.turns().size());
    QCOMPARE(progress.back(), played.match.turns().size());
    // The match is left as it was.
    QVERIFY(played.match.state().turns == before.turns);
    QVERIFY(played.match.state().starts == before.starts);
    QCOMPARE(played.match.outcome(), before.outcome);
}

namespace {

AnalysedTurn searched(int score, int depth)
{
    return {
        .turn = {Blue, 14, 15, 0}, .kind = AnalysedTurn::Search, .score = score, .depth = depth};
}

AnalysedTurn exact(AnalysedTurn::Kind kind, int turns)
{
    return {.turn = {Blue, 14, 13, 0}, .kind = kind, .turns = turns};
}

} // namespace

void TestReview::marksOnlyDecidedValues_data()
{
    QTest::addColumn<AnalysedTurn>("best");
    QTest::addColumn<AnalysedTurn>("played");
    QTest::addColumn<QString>("mark"); // "" for none

    const AnalysedTurn win = exact(AnalysedTurn::Win, 5);
    const AnalysedTurn draw = exact(AnalysedTurn::Draw, 0);
    const AnalysedTurn loss = exact(AnalysedTurn::Loss, 4);
    QTest::newRow("a win given away for an exact draw") << win << draw << "?";
    QTest::newRow("a win given away for a loss") << win << loss << "??";
    QTest::newRow("a draw given away for a loss the search found")
        << draw << searched(-(Mate - 6), 6) << "??";
    QTest::newRow("a win the search found, given away for a draw")
        << searched(Mate - 5, 5) << draw << "?";
    // The played turn may win more slowly than the search could see.
    QTest::newRow("a win against an unclear turn") << win << searched(0, 62) << "";
    QTest::newRow("a found win against an unclear turn")
        << searched(Mate - 3, 3) << searched(120, 3) << "";
    // The best turn may lose as well, deeper.
    QTest::newRow("an unclear best turn against a loss") << searched(35, 8) << loss << "";
    QTest::newRow("a slower win") << win << exact(AnalysedTurn::Win, 9) << "";
}

void TestReview::marksOnlyDecidedValues()
{
    QFETCH(AnalysedTurn, best);
    QFETCH(AnalysedTurn, played);
    QFETCH(QString, mark);
    const std::optional<TurnNote> note = noteOf(3, {best, played});
    QCOMPARE(note ? QString::fromLatin1(markText(note->mark)) : QString(), mark);
    if (note) {
        QCOMPARE(note->index, std::size_t(3));
        QCOMPARE(note->turn, played.turn);
        QCOMPARE(note->better, best.turn);
    }
}

void TestReview::loadsTheTablesItNeeds()
{
    // Without tables of its own the review loads those the study nears, once, and judges alike.
    Played played(Study + QStringLiteral("1. f4-e4 c5-d5 2. e4-f4 d5-c5"));
    QCOMPARE(notesOf(review(played.match, {.depth = 2})),
             (QStringList{"1 f4-e4? better f4-g4", "4 d5-c5?? better g1-g4"}));

    // Red's last placement completes three against three: the tables value it, and the best.
    Played placing(QStringLiteral("[Position \"a7 d7 f4 / c5 a1 / 0 1 / red\"]\n\n1. ... b6"));
    const Review last = review(placing.match, {.depth = 2});
    QCOMPARE(last.turns.size(), std::size_t(1));
    QCOMPARE(last.turns[0].played.kind, AnalysedTurn::Loss);
    QCOMPARE(last.turns[0].played.turns, 4);
    QCOMPARE(last.turns[0].best.kind, AnalysedTurn::Loss);
    QCOMPARE(last.turns[0].best.turns, 10);
}

void TestReview::stops()
{
    Played played(Study + QStringLiteral("1. f4-e4 c5-d5 2. e4-f4 d5-c5"));
    // Stopped after the second turn: the first two stand, with the first one's mark.
    std::atomic<bool> stop{false};
    const Review cut =
        review(played.match,
               {.time = std::chrono::hours(1),
                .stop = &stop,
                .onProgress = [&](std::size_t done, std::size_t) { stop = done == 2; }},
               m_tables.get());
    QVERIFY(cut.stopped);
    QCOMPARE(cut.turns.size(), std::size_t(2));
    QCOMPARE(notesOf(cut), QStringList{"1 f4-e4? better f4-g4"});

    // Stopped before it began: nothing, at once, though the search would take an hour.
    Played opening(QStringLiteral("1. d2 d6 2. f4"));
    stop = true;
    const Review none = review(opening.match, {.time = std::chrono::hours(1), .stop = &stop});
    QVERIFY(none.stopped);
    QVERIFY(none.turns.empty() && none.notes.empty());
}

QTEST_MAIN(TestReview)
#include "tst_review.moc"
