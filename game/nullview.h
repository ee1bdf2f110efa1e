#pragma once

#include "view.h"

namespace mlyn {

// A view that shows nothing: for games played where no one watches, such as the computer
// opponent trying moves, the tests and the benchmarks.
class NullView : public View {
public:
    void stone(int, StoneColour) override {}
    void clearPoint(int) override {}
    void clearReserveSlot(int, int) override {}
    void showMessage(Message) override {}
    void showEndMessage(Message) override {}
};

} // namespace mlyn
