#include "endreason.h"

#include "nullview.h"

namespace mlyn {

EndReason endReason(const Game& game, int loser)
{
    if ((loser == Blue ? game.HRAC1 : game.HRAC2) < 3)
        return EndReason::FewerThanThree;
    const bool redBlocked = game.JEKONIECHRY() == Red;
    // The game answers for red alone when both are blocked. A copy in which red counts more
    // stones than it has can never be blocked on red's side, so it answers for blue.
    NullView nowhere;
    Game blueOnly(game, nowhere);
    blueOnly.HRAC2 = PointCount + 1;
    const bool blueBlocked = blueOnly.JEKONIECHRY() == Blue;
    if (blueBlocked && redBlocked)
        return loser == Red ? EndReason::BothBlocked : EndReason::None;
    if (loser == Blue ? blueBlocked : redBlocked)
        return EndReason::NoMove;
    return EndReason::None;
}

} // namespace mlyn
