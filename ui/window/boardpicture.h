#pragma once

#include "board.h"
#include "view.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <vector>

namespace mlyn {

class Game;
class ImageControl;

namespace colours {
inline constexpr QRgb Black = 0xff000000;
inline constexpr QRgb White = 0xffffffff;
inline constexpr QRgb Blue = 0xff0000ff;
inline constexpr QRgb Red = 0xffff0000;
inline constexpr QRgb SelectedBlue = 0xff0080ff;
inline constexpr QRgb SelectedRed = 0xffff8000;
// The colours of the board and background surfaces, in the order of their indices there; the
// first is the background.
inline const QList<QRgb> Palette{White, Black, Blue, Red, SelectedBlue, SelectedRed};
} // namespace colours

// What a mark on the board says of its point. Each has a shape of its own, all in black, so that
// none rests on colour alone; none covers a stone.
enum class MarkShape {
    Arrived,   // a square round the stone the computer placed or moved
    Left,      // a small square in the point the computer's stone left
    Taken,     // a cross in the point the computer took a stone from
    HintStone, // a diamond round the stone a hint moves or takes
    HintPoint, // a dot in the point a hint places or moves a stone on
    Cursor,    // four corners round the point the keyboard's cursor stands on
};

struct Mark {
    POLICKO point;
    MarkShape shape;
};

// Paints the board surface (lines, points, stones) and the background surface (the reserves).
// Each change is painted once, when it happens; nothing is redrawn from the board array. What
// was painted since the last clear is kept, so that a surface made anew at another resolution
// shows the same picture.
class BoardPicture {
public:
    BoardPicture(ImageControl& board, ImageControl& background);
    ~BoardPicture();
    BoardPicture(const BoardPicture&) = delete;
    BoardPicture& operator=(const BoardPicture&) = delete;

    void clear();
    // Lines, ringed points and both full reserves.
    void VYKRESLI_POLICKA(const Board& A);
    // The whole picture anew, for a state of the game not reached by clicks: the board with its
    // stones, and the reserves with the stones still in hand.
    void paintGame(const Game& game);
    void stone(const POLICKO& point, StoneColour colour);
    void clearPoint(const POLICKO& point);
    // Slot 1..9 of the reserve of player 1 (blue, left) or 2 (red, right).
    void clearReserveSlot(int player, int slot);
    // Shows these marks over the board instead of the ones before, until the next setMarks or
    // clear. Nothing else may be painted while marks show.
    void setMarks(const std::vector<Mark>& marks);

    // One thing painted, in logical coordinates: a disk, or a line from a to b.
    struct Stroke {
        bool isDisk;
        QPoint a;
        QPoint b;
        int radius;
        uchar ink;
    };

private:
    void paint(ImageControl& surface, std::vector<Stroke>& strokes, const Stroke& stroke);

    ImageControl& m_board;
    ImageControl& m_background;
    std::vector<Stroke> m_boardStrokes;
    std::vector<Stroke> m_backgroundStrokes;
    std::vector<Stroke> m_markStrokes; // over the board's, kept apart so that they can go
};

} // namespace mlyn
