#include "imagecontrol.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace mlyn {

namespace {

// Text on the surfaces is sized in points as on an ordinary 96 dpi desktop, whatever the screen.
constexpr int DotsPerMeter = 3780;

// The surface's pixels are turned into colours a band of rows at a time, so that a paint needs
// no more than this many pixels of colours beside the surface, however much of it is exposed.
constexpr int BandPixels = 32 * 1024;
// Nor more rows than this: Qt shares the drawing of a taller band out among threads of its own,
// and at the first paint starting them cost more than the drawing.
constexpr int BandMaxRows = 64;

// The colours of one row of a surface of depth 1 or 8, from column x on, as many as fit in out.
void rowColours(const uchar* row, int depth, int x, QRgb* out, int count, const QRgb* palette)
{
    if (depth == 1) {
        for (int i = 0; i < count; ++i, ++x)
            out[i] = palette[(row[x >> 3] >> (x & 7)) & 1];
        return;
    }
    // Mostly long runs of one colour: eight pixels are compared, and filled, at a time.
    const uchar* in = row + x;
    for (int i = 0; i < count;) {
        const uchar index = in[i];
        const QRgb colour = palette[index];
        const std::uint64_t eight = index * 0x0101010101010101ull;
        out[i] = colour;
        int end = i + 1;
        for (std::uint64_t next; end + 8 <= count; end += 8) {
            std::memcpy(&next, in + end, 8);
            if (next != eight)
                break;
            std::fill_n(out + end, 8, colour);
        }
        while (end < count && in[end] == index)
            out[end++] = colour;
        i = end;
    }
}

// An image whose bytes are all 0, null when size is empty or memory runs out. Its memory is
// calloc's, which the system hands out zeroed, rather than QImage's own filled in a pass.
QImage zeroedImage(QSize size, QImage::Format format, int depth)
{
    const qsizetype stride = (qsizetype(size.width()) * depth + 31) / 32 * 4;
    void* const bytes =
        size.isEmpty() ? nullptr : std::calloc(std::size_t(stride * size.height()), 1);
    if (!bytes)
        return {};
    return QImage(
        static_cast<uchar*>(bytes), size.width(), size.height(), stride, format,
        [](void* data) { std::free(data); }, bytes);
}

} // namespace

ImageControl::ImageControl(QWidget* parent, const QList<QRgb>& palette)
    : QWidget(parent), m_palette(palette)
{
}

void ImageControl::makeCanvas(qreal ratio)
{
    // A hair below the product, so that a ratio such as 1.1 that floats a little high does not
    // add a column.
    const QSize pixels(qCeil(width() * ratio - 1e-6), qCeil(height() * ratio - 1e-6));
    const bool twoColours = m_palette.size() <= 2;
    // Index 0 is the background, so a surface of zero bytes is white.
    m_canvas = zeroedImage(pixels, twoColours ? QImage::Format_MonoLSB : QImage::Format_Indexed8,
                           twoColours ? 1 : 8);
    m_canvas.setColorTable(m_palette);
    m_canvas.setDotsPerMeterX(DotsPerMeter);
    m_canvas.setDotsPerMeterY(DotsPerMeter);
    m_canvas.setDevicePixelRatio(ratio);
    // The surface covers the whole control, so Qt need not paint what lies beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage& ImageControl::canvas()
{
    const qreal ratio = devicePixelRatioF();
    if (m_canvas.isNull()) {
        makeCanvas(ratio);
    } else if (m_canvas.devicePixelRatio() != ratio) {
        makeCanvas(ratio);
        m_pendingDrawing = bool(m_redraw);
        update();
    }
    if (m_pendingDrawing) {
        m_pendingDrawing = false;
        if (m_redraw)
            m_redraw(m_canvas);
    }
    return m_canvas;
}

void ImageControl::changed(const QRect& area)
{
    const qreal ratio = m_canvas.isNull() ? 1.0 : m_canvas.devicePixelRatio();
    if (ratio == 1.0)
        update(area);
    else
        update(
            QRectF(area.x() / ratio, area.y() / ratio, area.width() / ratio, area.height() / ratio)
                .toAlignedRect());
}

void ImageControl::drawWhenNeeded(std::function<void(QImage&)> drawing)
{
    m_redraw = std::move(drawing);
    m_pendingDrawing = bool(m_redraw);
    update();
}

bool ImageControl::event(QEvent* event)
{
    // Moved to a screen of another scale: the next paint makes the surface anew at the new
    // resolution. Qt repaints the whole window then anyway; this covers a ratio that changes
    // without a new screen.
    const bool newScreen = event->type() == QEvent::ScreenChangeInternal
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
                           || event->type() == QEvent::DevicePixelRatioChange
#endif
        ;
    if (newScreen && !m_canvas.isNull() && m_canvas.devicePixelRatio() != devicePixelRatioF())
        update();
    return QWidget::event(event);
}

void ImageControl::paintEvent(QPaintEvent* event)
{
    if (!hasCanvas())
        return;
    const QImage& surface = canvas();
    const qreal ratio = surface.devicePixelRatio();
    const uchar* const surfaceBits = surface.constBits();
    const qsizetype surfaceStride = surface.bytesPerLine();
    QPainter painter(this);
    // Only what is exposed is turned into colours: converting the whole surface would cost as
    // much again as the rest of the start-up's painting.
    for (const QRect& area : event->region()) {
        const QRect pixels =
            QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio)
                .toAlignedRect() &
            surface.rect();
        if (pixels.isEmpty())
            continue;
        // Whole bytes of each row of the surface, which may take in a few pixels beside them.
        const int depth = surface.depth();
        const int firstByte = pixels.left() * depth / 8;
        const std::size_t rowBytes = (pixels.right() * depth + depth - 1) / 8 - firstByte + 1;
        const int bandRows =
            std::clamp(BandPixels / pixels.width(), 1, std::min(pixels.height(), BandMaxRows));
        QImage band(pixels.width(), bandRows, QImage::Format_RGB32);
        uchar* const bandBits = band.bits();
        const qsizetype bandStride = band.bytesPerLine();
        for (int top = pixels.top(); top <= pixels.bottom(); top += bandRows) {
            const int rows = std::min(bandRows, pixels.bottom() + 1 - top);
            for (int y = 0; y < rows; ++y) {
                const uchar* const row = surfaceBits + (top + y) * surfaceStride;
                uchar* const out = bandBits + y * bandStride;
                // Most rows of the board repeat the one above, crossed by the same vertical
                // lines; such a row takes the colours already made, which the band still holds,
                // at its end when the row above was the last of the band before.
                if (top + y > pixels.top() &&
                    std::memcmp(row + firstByte, row - surfaceStride + firstByte, rowBytes) == 0)
                    std::memcpy(out, bandBits + (y ? y - 1 : bandRows - 1) * bandStride,
                                std::size_t(pixels.width()) * sizeof(QRgb));
                else
                    rowColours(row, depth, pixels.left(), reinterpret_cast<QRgb*>(out),
                               pixels.width(), m_palette.constData());
            }
            painter.drawImage(
                QRectF(pixels.left() / ratio, top / ratio, pixels.width() / ratio, rows / ratio),
                band, QRectF(0, 0, pixels.width(), rows));
        }
    }
}

void ImageControl::mousePressEvent(QMouseEvent* event)
{
    emit mouseDown(event->position().toPoint());
}

void ImageControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers the second press of a double click as this event alone.
    emit mouseDown(event->position().toPoint());
    emit doubleClicked(event->position().toPoint());
}

} // namespace mlyn
