#pragma once

namespace mlyn {

enum class StoneColour { Blue, Red, SelectedBlue, SelectedRed };

// The prompts and announcements of the status box, by meaning; the window words them.
enum class Message {
    BlueToPlace,
    RedToPlace,
    BlueToMove,
    RedToMove,
    RedMill,
    BlueMill,
    RedWins,
    BlueWins,
};

// What the game needs of the screen. Every change of the board is drawn once, when it happens.
class View {
public:
    virtual ~View() = default;
    virtual void stone(int point, StoneColour colour) = 0;
    // Whitens a point's inner disk so that it shows empty again.
    virtual void clearPoint(int point) = 0;
    // Whitens slot 1..9 (top to bottom) of the reserve of player 1 (blue) or 2 (red).
    virtual void clearReserveSlot(int player, int slot) = 0;
    virtual void showMessage(Message message) = 0;
    // Shows the message in the status box and then in a modal box; returns when that is closed.
    virtual void showEndMessage(Message message) = 0;
};

} // namespace mlyn
