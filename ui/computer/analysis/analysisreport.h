#pragma once

#include "analysis.h"
#include "notation.h"
#include "review.h"

#include <QString>

namespace mlyn {

// Status of a program that cannot load its own board file.
inline constexpr int DataFault = 1;
// Status of a program whose answer could not be written to the standard output.
inline constexpr int OutputFault = 1;

// What --analyse or --review prints, and the status the program then ends with.
struct AnalysisReport {
    int exitCode = 0;
    QString output; // for the standard output
    QString error;  // for the standard error
};

// The turns at the end of the record in the file at `path`, played on the board of data/data.txt
// under the working directory, a line each, best first; or a line that the game is over. A file
// that cannot be read or holds no valid record ends in UsageError, with the reason the Open box
// gives in English; a board that cannot be loaded in DataFault. `program` names the program in
// those messages.
AnalysisReport analyseRecordFile(const QString& program, const QString& path,
                                 const AnalysisLimits& limits);

// The record in the file at `path`, read as analyseRecordFile reads it, written anew with the
// notes of its review: every turn that lost value marked, and the better turn after it. The same
// faults end the same way.
AnalysisReport reviewRecordFile(const QString& program, const QString& path,
                                const ReviewLimits& limits);

// One turn's line: "d5-d6xg7 win 1", "d2 draw", "b4 search 35 depth 7".
QString analysisLine(const AnalysedTurn& turn, const PointNames& names);

} // namespace mlyn
