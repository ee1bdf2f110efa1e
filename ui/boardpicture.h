#pragma once

#include "board.h"
#include "view.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <vector>

namespace mlyn {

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
    void stone(const POLICKO& point, StoneColour colour);
    void clearPoint(const POLICKO& point);
    // Slot 1..9 of the reserve of player 1 (blue, left) or 2 (red, right).
    void clearReserveSlot(int player, int slot);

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
};

} // namespace mlyn
