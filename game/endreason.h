#pragma once

#include "game.h"

namespace mlyn {

// Why a player has lost.
enum class EndReason {
    None,           // the player has not lost
    FewerThanThree, // fewer than three stones left in hand and on the board
    NoMove,         // every stone of the player's blocked
    BothBlocked,    // both sides blocked, which gives the game to blue
};

// Why the loser, Blue or Red, has lost the game as it stands.
EndReason endReason(const Game& game, int loser);

} // namespace mlyn
