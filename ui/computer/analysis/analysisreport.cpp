/*
 * Answers a command line about one record file with a ready report. Both entry points set up a
 * view, a game and a match of their own and let readMatch fill them; if it hands back a report,
 * that fault is the answer and nothing is analysed. Otherwise one joins a line for each analysed
 * turn, and the other puts the review's notes into a copy of the match's state and writes that out
 * as a record.
 */
#include "analysisreport.h"

#include "commandline.h"
#include "dataerror.h"
#include "gamerecord.h"
#include "nullview.h"
#include "recordfile.h"
#include "texts.h"

#include <variant>

namespace mlyn {

QString analysisLine(const AnalysedTurn& turn, const PointNames& names)
{
    const QString text = QString::fromStdString(names.turn(turn.turn));
    switch (turn.kind) {
    case AnalysedTurn::Win:
        return QStringLiteral("%1 win %2").arg(text).arg(turn.turns);
    case AnalysedTurn::Loss:
        return QStringLiteral("%1 loss %2").arg(text).arg(turn.turns);
    case AnalysedTurn::Draw:
        return QStringLiteral("%1 draw").arg(text);
    // No result is proven here, so the line gives score and depth in place of a count of turns.
    case AnalysedTurn::Search:
        break;
    }
    return QStringLiteral("%1 search %2 depth %3").arg(text).arg(turn.score).arg(turn.depth);
}

namespace {

// Starts the match's game on the board of data/data.txt and installs in the match the record in
// the file at `path`; or says why it cannot.
std::optional<AnalysisReport> readMatch(const QString& program, const QString& path, Game& game,
                                        Match& match)
{
    // The middle field, the standard output, stays empty: a fault prints only to the standard
    // error.
    const auto fail = [&](int status, const QString& file, const QString& why) {
        return AnalysisReport{status, {}, QStringLiteral("%1: %2: %3\n").arg(program, file, why)};
    };
    // Read before the board is loaded, so with both at fault the record file is the one reported.
    auto read = readGameFile(path);
    if (const QString* why = std::get_if<QString>(&read))
        return fail(UsageError, path, *why);
    const QByteArray& bytes = std::get<QByteArray>(read);
    try {
        game.start(loadBoard());
    } catch (const DataError& error) {
        return fail(DataFault, QString::fromLatin1(BoardFile),
                    QString::fromStdString(error.what()));
    }
    // Needs the game started, as the record is read against its board. The view points into
    // `bytes`, which `read` keeps alive through the call.
    auto record =
        readRecord(std::string_view(bytes.constData(), std::size_t(bytes.size())), game.A);
    if (const RecordError* error = std::get_if<RecordError>(&record))
        return fail(UsageError, path, recordErrorText(*error, QStringLiteral("en")));
    match.install(std::get<Match::State>(std::move(record)));
    return std::nullopt;
}

} // namespace

AnalysisReport analyseRecordFile(const QString& program, const QString& path,
                                 const AnalysisLimits& limits)
{
    NullView nowhere;
    Game game(nowhere);
    Match match(game);
    if (std::optional<AnalysisReport> failed = readMatch(program, path, game, match))
        return *failed;
    AnalysisReport report;
    // A finished game is an answer, not a fault: exitCode stays 0.
    if (match.over()) {
        report.output = QStringLiteral("The game is over (%1): %2\n")
                            .arg(QString::fromLatin1(match.outcome().result()),
                                 endReasonText(match.outcome(), QStringLiteral("en")));
        return report;
    }
    const PointNames names(game.A);
    for (const AnalysedTurn& turn : analyse(match, limits))
        report.output += analysisLine(turn, names) + QLatin1Char('\n');
    return report;
}

AnalysisReport reviewRecordFile(const QString& program, const QString& path,
                                const ReviewLimits& limits)
{
    NullView nowhere;
    Game game(nowhere);
    Match match(game);
    if (std::optional<AnalysisReport> failed = readMatch(program, path, game, match))
        return *failed;
    Match::State state = match.state();
    // Replaces whatever notes the record brought along.
    state.notes = review(match, limits).notes;
    GameRecord record = recordOf(state);
    record.setTag("Result", match.outcome().result());
    return {0, QString::fromStdString(writeRecord(record, PointNames(game.A))), {}};
}

} // namespace mlyn
