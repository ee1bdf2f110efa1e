#pragma once

#include "board.h"
#include "match.h"

#include <QByteArray>
#include <QString>
#include <variant>

namespace mlyn {

// The match a record's bytes hold, its turns played from the start of `board`, with the turns of
// its Redo tag played and taken back again when `redo` (a kept game's), else that tag dropped; or
// why it cannot be read, said in `language`.
std::variant<Match::State, QString> readOnBoard(const QByteArray& bytes, const Board& board,
                                                bool redo, const QString& language);

} // namespace mlyn
