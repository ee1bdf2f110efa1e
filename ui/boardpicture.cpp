#include "boardpicture.h"

#include "imagecontrol.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace mlyn {

namespace {

constexpr int StoneRadius = 20;
constexpr int RingRadius = 22;
constexpr int BlueReserveX = 60;
constexpr int RedReserveX = 740;
constexpr int ReservePitch = 50;

// Point numbers joined by the eight horizontal, then the eight vertical lines.
constexpr std::pair<int, int> Lines[] = {
    {1, 3},  {4, 6},  {7, 9},  {10, 12}, {13, 15}, {16, 18}, {19, 21}, {22, 24},
    {1, 22}, {4, 19}, {7, 16}, {2, 8},   {17, 23}, {9, 18},  {6, 21},  {3, 24},
};

// Board files may hold any 32-bit coordinate; far outside the surface every one looks the same,
// and the disk's bounding box can no longer overflow.
QPoint centre(const POLICKO& p)
{
    constexpr int Far = 4096;
    return {std::clamp(p.X, -Far, Far), std::clamp(p.Y, -Far, Far)};
}

// Indices into colours::Palette.
enum Ink : uchar { White, Black, Blue, Red, SelectedBlue, SelectedRed };

Ink stoneInk(StoneColour colour)
{
    switch (colour) {
    case StoneColour::Blue:
        return Blue;
    case StoneColour::Red:
        return Red;
    case StoneColour::SelectedBlue:
        return SelectedBlue;
    case StoneColour::SelectedRed:
        return SelectedRed;
    }
    return Black;
}

// The surfaces hold a palette index a pixel, so every pixel is exactly one of the palette's
// colours and nothing is ever blended.
void plot(QImage& image, int x, int y, Ink ink)
{
    if (image.valid(x, y))
        image.scanLine(y)[x] = ink;
}

// A disk is the pixels within r + 1/2 of the centre: symmetric about its centre pixel, spanning
// x - r to x + r, so that a white disk over a stone of the same radius leaves no fringe.
QRect disk(QImage& image, QPoint c, int r, Ink ink)
{
    const QRect box(c.x() - r, c.y() - r, 2 * r + 1, 2 * r + 1);
    const QRect visible = box & image.rect();
    for (int y = visible.top(); y <= visible.bottom(); ++y) {
        const int dy = y - c.y();
        int w = r;
        while (w * w + dy * dy > r * r + r)
            --w;
        const int from = std::max(c.x() - w, 0);
        const int to = std::min(c.x() + w, image.width() - 1);
        if (from <= to)
            std::fill(image.scanLine(y) + from, image.scanLine(y) + to + 1, ink);
    }
    return visible;
}

void disk(ImageControl& surface, QPoint c, int r, Ink ink)
{
    surface.changed(disk(surface.canvas(), c, r, ink));
}

// A solid line two pixels wide: each pixel along its longer axis, with its neighbour before it
// across the line.
void line(QImage& image, QPoint a, QPoint b, Ink ink)
{
    const int dx = b.x() - a.x();
    const int dy = b.y() - a.y();
    const int steps = std::max(std::abs(dx), std::abs(dy));
    const bool alongX = std::abs(dx) >= std::abs(dy);
    for (int i = 0; i <= steps; ++i) {
        const int x = a.x() + (steps ? int(std::lround(double(dx) * i / steps)) : 0);
        const int y = a.y() + (steps ? int(std::lround(double(dy) * i / steps)) : 0);
        plot(image, x, y, ink);
        plot(image, alongX ? x : x - 1, alongX ? y - 1 : y, ink);
    }
}

} // namespace

BoardPicture::BoardPicture(ImageControl& board, ImageControl& background)
    : m_board(board), m_background(background)
{
}

void BoardPicture::clear()
{
    for (ImageControl* surface : {&m_board, &m_background}) {
        surface->canvas().fill(White);
        surface->changed();
    }
}

void BoardPicture::VYKRESLI_POLICKA(const Board& A)
{
    QImage& board = m_board.canvas();
    for (const auto& [from, to] : Lines)
        line(board, centre(A[from]), centre(A[to]), Black);
    for (int i = 1; i <= PointCount; ++i) {
        disk(board, centre(A[i]), RingRadius, Black);
        disk(board, centre(A[i]), StoneRadius, White);
    }
    m_board.changed();
    QImage& background = m_background.canvas();
    for (int n = 1; n <= 9; ++n) {
        disk(background, {BlueReserveX, ReservePitch * n}, StoneRadius, Blue);
        disk(background, {RedReserveX, ReservePitch * n}, StoneRadius, Red);
    }
    m_background.changed();
}

void BoardPicture::stone(const POLICKO& point, StoneColour colour)
{
    disk(m_board, centre(point), StoneRadius, stoneInk(colour));
}

void BoardPicture::clearPoint(const POLICKO& point)
{
    disk(m_board, centre(point), StoneRadius, White);
}

void BoardPicture::clearReserveSlot(int player, int slot)
{
    const int x = player == 1 ? BlueReserveX : RedReserveX;
    disk(m_background, {x, ReservePitch * slot}, StoneRadius, White);
}

} // namespace mlyn
