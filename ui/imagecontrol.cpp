#include "imagecontrol.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

namespace mlyn {

namespace {

// Text on the surfaces is sized in points as on an ordinary 96 dpi desktop, whatever the screen.
constexpr int DotsPerMeter = 3780;

} // namespace

ImageControl::ImageControl(QWidget* parent, const QList<QRgb>& palette)
    : QWidget(parent), m_palette(palette)
{
}

QImage& ImageControl::canvas()
{
    if (m_canvas.isNull()) {
        m_canvas = QImage(size(), m_palette.size() <= 2 ? QImage::Format_MonoLSB
                                                        : QImage::Format_Indexed8);
        m_canvas.setColorTable(m_palette);
        m_canvas.setDotsPerMeterX(DotsPerMeter);
        m_canvas.setDotsPerMeterY(DotsPerMeter);
        m_canvas.fill(0);
        // The surface covers the whole control, so Qt need not paint what lies beneath it.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    if (m_pendingDrawing) {
        const auto drawing = std::move(m_pendingDrawing);
        m_pendingDrawing = nullptr;
        drawing(m_canvas);
    }
    return m_canvas;
}

void ImageControl::drawWhenNeeded(std::function<void(QImage&)> drawing)
{
    m_pendingDrawing = std::move(drawing);
    update();
}

void ImageControl::paintEvent(QPaintEvent* event)
{
    if (!hasCanvas())
        return;
    QPainter painter(this);
    painter.drawImage(event->rect(), canvas(), event->rect());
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
