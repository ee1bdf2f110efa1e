/*
 * Explains a loss by checking the stone count first, then blocked sides.
 */
#include "endreason.h"

namespace mlyn {

EndReason endReason(const Game& game, int loser)
{
    if ((loser == Blue ? game.HRAC1 : game.HRAC2) < 3)
        return EndReason::FewerThanThree;
    const bool redBlocked = game.blocked(Red);
    const bool blueBlocked = game.blocked(Blue);
    // Must come before the one-sided test, which would otherwise return NoMove for Blue when both
    // are blocked.
    if (blueBlocked && redBlocked)
        return loser == Red ? EndReason::BothBlocked : EndReason::None;
    if (loser == Blue ? blueBlocked : redBlocked)
        return EndReason::NoMove;
    return EndReason::None;
}

} // namespace mlyn
