#include "boardpicture.h"

#include "imagecontrol.h"

#include <QPainter>
#include <algorithm>
#include <utility>

namespace mlyn {

namespace {

constexpr int StoneRadius = 20;
constexpr int RingRadius = 22;
constexpr int LineWidth = 2;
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

QRgb stoneColour(StoneColour colour)
{
    switch (colour) {
    case StoneColour::Blue:
        return colours::Blue;
    case StoneColour::Red:
        return colours::Red;
    case StoneColour::SelectedBlue:
        return colours::SelectedBlue;
    case StoneColour::SelectedRed:
        return colours::SelectedRed;
    }
    return colours::Black;
}

// A disk is the pixels within r + 1/2 of the centre, written directly: every pixel is exactly its
// colour, the disk is symmetric about its centre pixel and spans x - r to x + r, and a white disk
// over a stone of the same radius leaves no fringe.
QRect disk(QImage& image, QPoint c, int r, QRgb colour)
{
    const QRect box(c.x() - r, c.y() - r, 2 * r + 1, 2 * r + 1);
    const QRect visible = box & image.rect();
    for (int y = visible.top(); y <= visible.bottom(); ++y) {
        const int dy = y - c.y();
        int w = r;
        while (w * w + dy * dy > r * r + r)
            --w;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const int from = std::max(c.x() - w, 0);
        const int to = std::min(c.x() + w, image.width() - 1);
        std::fill(line + from, line + to + 1, colour);
    }
    return visible;
}

void disk(ImageControl& surface, QPoint c, int r, QRgb colour)
{
    surface.changed(disk(surface.canvas(), c, r, colour));
}

} // namespace

BoardPicture::BoardPicture(ImageControl& board, ImageControl& background)
    : m_board(board), m_background(background)
{
}

void BoardPicture::clear()
{
    for (ImageControl* surface : {&m_board, &m_background}) {
        surface->canvas().fill(colours::White);
        surface->changed();
    }
}

void BoardPicture::VYKRESLI_POLICKA(const Board& A)
{
    QImage& board = m_board.canvas();
    {
        QPainter painter(&board);
        painter.setPen(QPen(QColor(colours::Black), LineWidth));
        for (const auto& [from, to] : Lines)
            painter.drawLine(centre(A[from]), centre(A[to]));
    }
    for (int i = 1; i <= PointCount; ++i) {
        disk(board, centre(A[i]), RingRadius, colours::Black);
        disk(board, centre(A[i]), StoneRadius, colours::White);
    }
    m_board.changed();
    QImage& background = m_background.canvas();
    for (int n = 1; n <= 9; ++n) {
        disk(background, {BlueReserveX, ReservePitch * n}, StoneRadius, colours::Blue);
        disk(background, {RedReserveX, ReservePitch * n}, StoneRadius, colours::Red);
    }
    m_background.changed();
}

void BoardPicture::stone(const POLICKO& point, StoneColour colour)
{
    disk(m_board, centre(point), StoneRadius, stoneColour(colour));
}

void BoardPicture::clearPoint(const POLICKO& point)
{
    disk(m_board, centre(point), StoneRadius, colours::White);
}

void BoardPicture::clearReserveSlot(int player, int slot)
{
    const int x = player == 1 ? BlueReserveX : RedReserveX;
    disk(m_background, {x, ReservePitch * slot}, StoneRadius, colours::White);
}

} // namespace mlyn
