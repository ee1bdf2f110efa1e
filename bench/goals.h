#pragma once

#include "matchrunner.h"
#include "players.h"

#include <optional>
#include <string>

namespace bench {

// What a pairing's first-named side must reach: each bound holds at once.
struct Goal {
    double won = 0;       // the least share of the games won
    double scoreFrom = 0; // the score's range, as Tally::score gives it
    double scoreTo = 1;
    bool noneLost = false;

    std::string text() const; // ">= 98 % won, none lost", "40 % to 75 % score"
    bool met(const Tally& tally) const;
};

// The goal of the first kind against the second; none for a pairing that is only measured.
std::optional<Goal> goalOf(const PlayerKind& first, const PlayerKind& second);

} // namespace bench
