// Placeholder until the retrograde solver lands: nothing is solved, so the search plays on.
#include "endgame.h"

namespace mlyn {

struct EndgameTables::Impl {};

EndgameTables::EndgameTables(const Topology&) : m_impl(std::make_unique<Impl>()) {}
EndgameTables::~EndgameTables() = default;

bool EndgameTables::solve(const std::atomic<bool>*) { return true; }

bool EndgameTables::solved(int, int) const { return false; }

EndgameValue EndgameTables::probe(PointSet, PointSet, int) const { return {}; }

} // namespace mlyn
