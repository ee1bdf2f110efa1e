/*
 * Reads a turn off two boards by comparing the owner of each point, and lists a turn's points as
 * clicks.
 */
#include "turnchange.h"

namespace mlyn {

TurnChange changeOf(const Board& before, const Board& after, int player)
{
    TurnChange change;
    change.player = player;
    // A move from 3 to 4 that takes the stone on 9 gives from 3, to 4 and taken 9.
    for (int p = 1; p <= PointCount; ++p) {
        const int was = before[p].HRAC;
        const int is = after[p].HRAC;
        if (was == is)
            continue;
        if (is == player)
            change.to = p;
        else if (was == player)
            change.from = p;
        else if (is == Empty)
            change.taken = p;
    }
    return change;
}

std::vector<int> clicksOf(const TurnChange& turn)
{
    std::vector<int> clicks;
    for (const int point : {turn.from, turn.to, turn.taken}) {
        if (point != 0)
            clicks.push_back(point);
    }
    return clicks;
}

} // namespace mlyn
