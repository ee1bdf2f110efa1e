#pragma once

#include <QImage>
#include <QList>
#include <QWidget>
#include <functional>

namespace mlyn {

// An image control: a widget that shows a raster surface of its own size. The surface comes into
// being, white, the first time it is needed; until then the control paints nothing but still
// takes the mouse.
class ImageControl : public QWidget {
    Q_OBJECT
public:
    // The surface holds indices into the palette, whose first colour is the background: a bit a
    // pixel for two colours, else a byte.
    ImageControl(QWidget* parent, const QList<QRgb>& palette);

    bool hasCanvas() const { return !m_canvas.isNull() || m_pendingDrawing; }
    // The surface to paint on; call changed() with what was painted.
    QImage& canvas();
    void changed(const QRect& area) { update(area); }
    void changed() { update(); }
    // Gives the surface a drawing that is made when the surface is first needed, for what may
    // never be shown: the picture is the same as if it were drawn now.
    void drawWhenNeeded(std::function<void(QImage&)> drawing);

signals:
    // Every press of any button, the second press of a double click included.
    void mouseDown(QPoint position);
    void doubleClicked(QPoint position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QList<QRgb> m_palette;
    QImage m_canvas;
    std::function<void(QImage&)> m_pendingDrawing;
};

} // namespace mlyn
