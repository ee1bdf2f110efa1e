#include "boardpicture.h"

#include "game.h"
#include "imagecontrol.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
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
        return Ink::Blue;
    case StoneColour::Red:
        return Ink::Red;
    case StoneColour::SelectedBlue:
        return SelectedBlue;
    case StoneColour::SelectedRed:
        return SelectedRed;
    }
    return Black;
}

// The surfaces hold a palette index a pixel, so every pixel is exactly one of the palette's
// colours and nothing is ever blended. A raster is a surface's pixels, taken once for many
// writes.
struct Raster {
    explicit Raster(QImage& image)
        : bits(image.bits()), stride(image.bytesPerLine()), rect(image.rect()),
          ratio(image.devicePixelRatio())
    {
    }
    uchar* row(int y) const { return bits + y * stride; }
    void plot(int x, int y, Ink ink) const
    {
        // Compared here rather than by QRect::contains, a call into Qt for every pixel of a line.
        if (unsigned(x) < unsigned(rect.width()) && unsigned(y) < unsigned(rect.height()))
            row(y)[x] = ink;
    }
    // Sets the pixels of the area that lie on the surface.
    void fill(const QRect& area, Ink ink) const
    {
        const QRect visible = area & rect;
        for (int y = visible.top(); y <= visible.bottom(); ++y)
            std::fill(row(y) + visible.left(), row(y) + visible.right() + 1, ink);
    }

    uchar* bits;
    qsizetype stride;
    QRect rect;
    double ratio;
};

// std::ceil and std::floor of a value well inside the range of int, as int. Without SSE4.1,
// which the baseline x86-64 lacks, the library's take some thirty instructions each, and a disk
// needs two a row.
int ceilToInt(double v)
{
    const int t = int(v); // towards zero
    return t + (t < v);
}
int floorToInt(double v)
{
    const int t = int(v);
    return t - (t > v);
}

// The device pixels whose centres lie in [from, to) of a scaled axis.
std::pair<int, int> pixelSpan(double from, double to)
{
    return {ceilToInt(from - 0.5), ceilToInt(to - 0.5) - 1};
}

// The pixels of the picture at 1:1 in cells, on a surface of any device pixel ratio: the device
// pixels they cover there. The spans of neighbouring pixels meet without a gap or an overlap, so
// an area covers what its pixels would one by one.
void fillCells(const Raster& raster, const QRect& cells, Ink ink)
{
    const double s = raster.ratio;
    if (s == 1.0) {
        raster.fill(cells, ink);
        return;
    }
    const auto [left, right] = pixelSpan(s * cells.left(), s * (cells.right() + 1));
    const auto [top, bottom] = pixelSpan(s * cells.top(), s * (cells.bottom() + 1));
    raster.fill(QRect(QPoint(left, top), QPoint(right, bottom)), ink);
}

// A disk of radius r around the pixel c is the pixels within r + 1/2 of c's centre: at 1:1
// symmetric about c, spanning x - r to x + r, so that a white disk over a stone of the same
// radius leaves no fringe. On a denser surface the same circle, scaled, decides for each device
// pixel by its centre, so that the edge is as fine as the screen. Returns the surface's pixels it
// may have changed.
QRect disk(QImage& image, QPoint c, int r, Ink ink)
{
    const double s = image.devicePixelRatio();
    const double cx = (c.x() + 0.5) * s;
    const double cy = (c.y() + 0.5) * s;
    const double radius = (r + 0.5) * s;
    const QPoint topLeft(ceilToInt(cx - radius - 0.5), ceilToInt(cy - radius - 0.5));
    const QPoint bottomRight(floorToInt(cx + radius - 0.5), floorToInt(cy + radius - 0.5));
    const QRect visible = QRect(topLeft, bottomRight) & image.rect();
    if (visible.isEmpty())
        return visible;
    const Raster raster(image);
    const int lastColumn = raster.rect.right();
    for (int y = visible.top(); y <= visible.bottom(); ++y) {
        const double dy = y + 0.5 - cy;
        if (dy * dy > radius * radius)
            continue;
        const double half = std::sqrt(radius * radius - dy * dy);
        const int from = std::max(ceilToInt(cx - half - 0.5), 0);
        const int to = std::min(floorToInt(cx + half - 0.5), lastColumn);
        if (from <= to)
            std::fill(raster.row(y) + from, raster.row(y) + to + 1, ink);
    }
    return visible;
}

// n / d rounded half away from zero, for d > 0 and |n| < 2^30: std::lround(double(n) / d) in
// whole numbers, without a call into the maths library for every pixel of a line. The fraction of
// n / d is a multiple of 1 / d, so a quotient not exactly half way lies too far from it for the
// double to round the other way.
int roundedQuotient(int n, int d)
{
    const int magnitude = (2 * std::abs(n) + d) / (2 * d);
    return n < 0 ? -magnitude : magnitude;
}

// A solid line two pixels wide: each pixel along its longer axis, with its neighbour before it
// across the line. Returns the surface's pixels it may have changed.
QRect line(QImage& image, QPoint a, QPoint b, Ink ink)
{
    const int dx = b.x() - a.x();
    const int dy = b.y() - a.y();
    const int steps = std::max(std::abs(dx), std::abs(dy));
    const bool alongX = std::abs(dx) >= std::abs(dy);
    const Raster raster(image);
    if (dx == 0 || dy == 0) {
        // The board's own lines run along an axis: two rows or two columns, filled at once. (Not
        // by QRect::normalized, which in Qt 6 drops both ends of a line drawn backwards.)
        const QPoint from(std::min(a.x(), b.x()), std::min(a.y(), b.y()));
        const QPoint to(std::max(a.x(), b.x()), std::max(a.y(), b.y()));
        fillCells(raster,
                  alongX ? QRect(QPoint(from.x(), a.y() - 1), QPoint(to.x(), a.y()))
                         : QRect(QPoint(a.x() - 1, from.y()), QPoint(a.x(), to.y())),
                  ink);
    } else {
        for (int i = 0; i <= steps; ++i) {
            const int x = a.x() + roundedQuotient(dx * i, steps);
            const int y = a.y() + roundedQuotient(dy * i, steps);
            const int acrossX = alongX ? x : x - 1;
            const int acrossY = alongX ? y - 1 : y;
            // At 1:1 a pixel of the picture is one of the surface, plotted inline.
            if (raster.ratio == 1.0) {
                raster.plot(x, y, ink);
                raster.plot(acrossX, acrossY, ink);
            } else {
                fillCells(raster, QRect(x, y, 1, 1), ink);
                fillCells(raster, QRect(acrossX, acrossY, 1, 1), ink);
            }
        }
    }
    const double s = image.devicePixelRatio();
    const QRect cells = QRect(a, b).normalized().adjusted(-1, -1, 1, 1);
    return QRectF(cells.x() * s, cells.y() * s, cells.width() * s, cells.height() * s)
               .toAlignedRect() &
           image.rect();
}

QRect draw(QImage& image, const BoardPicture::Stroke& stroke)
{
    const Ink ink = Ink(stroke.ink);
    return stroke.isDisk ? disk(image, stroke.a, stroke.radius, ink)
                         : line(image, stroke.a, stroke.b, ink);
}

void drawAll(QImage& image, const std::vector<BoardPicture::Stroke>& strokes)
{
    for (const BoardPicture::Stroke& stroke : strokes)
        draw(image, stroke);
}

// Keeps what is needed to paint the picture again. A disk hides every earlier disk of its centre
// that is no bigger, whatever came between, so those are dropped: however long a game, the list
// holds no more than a few disks a point.
void record(std::vector<BoardPicture::Stroke>& strokes, const BoardPicture::Stroke& stroke)
{
    if (stroke.isDisk)
        std::erase_if(strokes, [&](const BoardPicture::Stroke& s) {
            return s.isDisk && s.a == stroke.a && s.radius <= stroke.radius;
        });
    strokes.push_back(stroke);
}

BoardPicture::Stroke diskStroke(QPoint c, int r, Ink ink) { return {true, c, c, r, ink}; }

// The outline through the corners, relative to c, closed back to the first.
void outline(std::vector<BoardPicture::Stroke>& strokes, QPoint c,
             std::initializer_list<QPoint> corners)
{
    const QPoint* previous = std::prev(corners.end());
    for (const QPoint& corner : corners) {
        strokes.push_back({false, c + *previous, c + corner, 0, Black});
        previous = &corner;
    }
}

// Sizes around the point's centre: the square and the diamond clear the ring round a stone,
// the small shapes stay inside an empty point's white disk.
void addMark(std::vector<BoardPicture::Stroke>& strokes, const Mark& mark)
{
    const QPoint c = centre(mark.point);
    switch (mark.shape) {
    case MarkShape::Arrived:
        outline(strokes, c, {{-28, -28}, {28, -28}, {28, 28}, {-28, 28}});
        break;
    case MarkShape::Left:
        outline(strokes, c, {{-8, -8}, {8, -8}, {8, 8}, {-8, 8}});
        break;
    case MarkShape::Taken:
        strokes.push_back({false, c + QPoint(-9, -9), c + QPoint(9, 9), 0, Black});
        strokes.push_back({false, c + QPoint(-9, 9), c + QPoint(9, -9), 0, Black});
        break;
    case MarkShape::HintStone:
        outline(strokes, c, {{0, -36}, {36, 0}, {0, 36}, {-36, 0}});
        break;
    case MarkShape::HintPoint:
        strokes.push_back(diskStroke(c, 5, Black));
        break;
    case MarkShape::Cursor:
        // Corners, two pixels thick, outside the square and the diamond's reach and off the
        // board's lines, so that they stand on white beside a stone of any colour.
        for (const QPoint corner : {QPoint(-1, -1), QPoint(1, -1), QPoint(1, 1), QPoint(-1, 1)}) {
            for (const int r : {34, 33}) {
                const QPoint at = c + corner * r;
                strokes.push_back({false, at, at - QPoint(corner.x() * 10, 0), 0, Black});
                strokes.push_back({false, at, at - QPoint(0, corner.y() * 10), 0, Black});
            }
        }
        break;
    }
}

} // namespace

BoardPicture::BoardPicture(ImageControl& board, ImageControl& background)
    : m_board(board), m_background(background)
{
    m_board.setRedraw([this](QImage& image) {
        drawAll(image, m_boardStrokes);
        drawAll(image, m_markStrokes);
    });
    m_background.setRedraw([this](QImage& image) { drawAll(image, m_backgroundStrokes); });
}

BoardPicture::~BoardPicture()
{
    m_board.setRedraw({});
    m_background.setRedraw({});
}

void BoardPicture::paint(ImageControl& surface, std::vector<Stroke>& strokes, const Stroke& stroke)
{
    surface.changed(draw(surface.canvas(), stroke));
    record(strokes, stroke);
}

void BoardPicture::clear()
{
    for (auto [surface, strokes] :
         {std::pair{&m_board, &m_boardStrokes}, std::pair{&m_background, &m_backgroundStrokes}}) {
        QImage& image = surface->canvas();
        // Nothing drawn since the surface came into being white, or was last whitened.
        if (!strokes->empty())
            image.fill(White);
        strokes->clear();
        surface->changed();
    }
    m_markStrokes.clear();
}

void BoardPicture::VYKRESLI_POLICKA(const Board& A)
{
    QImage& board = m_board.canvas();
    auto onBoard = [&](const Stroke& stroke) {
        draw(board, stroke);
        record(m_boardStrokes, stroke);
    };
    for (const auto& [from, to] : Lines)
        onBoard({false, centre(A[from]), centre(A[to]), 0, Black});
    for (int i = 1; i <= PointCount; ++i) {
        onBoard(diskStroke(centre(A[i]), RingRadius, Black));
        onBoard(diskStroke(centre(A[i]), StoneRadius, White));
    }
    m_board.changed();
    QImage& background = m_background.canvas();
    for (int n = 1; n <= 9; ++n) {
        const int y = ReservePitch * n;
        for (const Stroke& stroke : {diskStroke({BlueReserveX, y}, StoneRadius, Ink::Blue),
                                     diskStroke({RedReserveX, y}, StoneRadius, Ink::Red)}) {
            draw(background, stroke);
            record(m_backgroundStrokes, stroke);
        }
    }
    m_background.changed();
}

void BoardPicture::stone(const POLICKO& point, StoneColour colour)
{
    paint(m_board, m_boardStrokes, diskStroke(centre(point), StoneRadius, stoneInk(colour)));
}

void BoardPicture::clearPoint(const POLICKO& point)
{
    paint(m_board, m_boardStrokes, diskStroke(centre(point), StoneRadius, White));
}

void BoardPicture::clearReserveSlot(int player, int slot)
{
    const int x = player == 1 ? BlueReserveX : RedReserveX;
    paint(m_background, m_backgroundStrokes,
          diskStroke({x, ReservePitch * slot}, StoneRadius, White));
}

void BoardPicture::paintGame(const Game& game)
{
    clear();
    VYKRESLI_POLICKA(game.A);
    for (int p = 1; p <= PointCount; ++p) {
        if (game.A[p].HRAC == Owner::Blue)
            stone(game.A[p], StoneColour::Blue);
        else if (game.A[p].HRAC == Owner::Red)
            stone(game.A[p], StoneColour::Red);
    }
    // As the placements emptied the reserves, each from the top.
    for (const int player : {Owner::Blue, Owner::Red}) {
        for (int slot = 1; slot <= StonesPerPlayer - game.stonesInHand(player); ++slot)
            clearReserveSlot(player, slot);
    }
}

void BoardPicture::setMarks(const std::vector<Mark>& marks)
{
    QImage& image = m_board.canvas();
    // The marks lie over lines, rings and stones alike; the board painted again takes them away.
    if (!m_markStrokes.empty()) {
        image.fill(White);
        drawAll(image, m_boardStrokes);
    }
    m_markStrokes.clear();
    for (const Mark& mark : marks)
        addMark(m_markStrokes, mark);
    drawAll(image, m_markStrokes);
    m_board.changed();
}

} // namespace mlyn
