/*
 * Turns a saved game into a text report: the file's bytes are parsed against a freshly loaded
 * board, installed in a match and analysed, one line for each turn. A failed read, load or parse
 * ends the run early with an exit code and an error line, before any output is written. The order
 * is fixed, since the record can only be read against a loaded board and only an installed state
 * can be analysed.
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
    case AnalysedTurn::Search:
        break;
    }
    // Only Search reaches this line. A score of 35 at depth 8 gives the turn's text followed by
    // "search 35 depth 8".
    return QStringLiteral("%1 search %2 depth %3").arg(text).arg(turn.score).arg(turn.depth);
}

AnalysisReport analyseRecordFile(const QString& program, const QString& path,
                                 const AnalysisLimits& limits)
{
    AnalysisReport report;
    // Fills in the shared report and returns a copy, so that each early exit is a single return.
    const auto fail = [&](int status, const QString& file, const QString& why) {
        report.exitCode = status;
        report.error = QStringLiteral("%1: %2: %3\n").arg(program, file, why);
        return report;
    };
    auto read = readGameFile(path);
    if (const QString* why = std::get_if<QString>(&read))
        return fail(UsageError, path, *why);
    const QByteArray& bytes = std::get<QByteArray>(read);

    NullView nowhere;
    Game game(nowhere);
    try {
        game.start(loadBoard());
    } catch (const DataError& error) {
        return fail(DataFault, QString::fromLatin1(BoardFile),
                    QString::fromStdString(error.what()));
    }
    // The view points into the bytes held by `read`, which lives until the function returns.
    auto record =
        readRecord(std::string_view(bytes.constData(), std::size_t(bytes.size())), game.A);
    if (const RecordError* error = std::get_if<RecordError>(&record))
        return fail(UsageError, path, recordErrorText(*error, QStringLiteral("en")));
    Match match(game);
    match.install(std::get<Match::State>(std::move(record)));

    // A finished game is reported by its result and reason, and the analysis is not run.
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

} // namespace mlyn
