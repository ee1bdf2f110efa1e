#include "imagecontrol.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

namespace mlyn {

namespace {

// Text on the surfaces is sized in points as on an ordinary 96 dpi desktop, whatever the screen.
constexpr int DotsPerMeter = 3780;

} // namespace

ImageControl::ImageControl(QWidget* parent) : QWidget(parent) {}

QImage& ImageControl::canvas()
{
    if (m_canvas.isNull()) {
        m_canvas = QImage(size(), QImage::Format_RGB32);
        m_canvas.setDotsPerMeterX(DotsPerMeter);
        m_canvas.setDotsPerMeterY(DotsPerMeter);
        m_canvas.fill(Qt::white);
    }
    return m_canvas;
}

void ImageControl::paintEvent(QPaintEvent* event)
{
    if (m_canvas.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(event->rect(), m_canvas, event->rect());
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
