#pragma once

#include <QImage>
#include <QList>
#include <QWidget>
#include <functional>

namespace mlyn {

// An image control: a widget that shows a raster surface of its own size. The surface comes into
// being, white, the first time it is needed; until then the control paints nothing but still
// takes the mouse.
//
// The surface has one pixel a device pixel of the window's screen: its size is the control's
// times the screen's device pixel ratio, which it carries. When the ratio changes, a new surface
// is made and the picture drawn again on it (see setRedraw), so that it stays sharp.
class ImageControl : public QWidget {
    Q_OBJECT
public:
    // The surface holds indices into the palette, whose first colour is the background: a bit a
    // pixel for two colours, else a byte.
    ImageControl(QWidget* parent, const QList<QRgb>& palette);

    bool hasCanvas() const { return !m_canvas.isNull() || m_pendingDrawing; }
    // The surface to paint on, in device pixels; call changed() with what was painted.
    QImage& canvas();
    // area is in the surface's pixels.
    void changed(const QRect& area);
    void changed() { update(); }
    // Gives the surface a drawing that is made when the surface is first needed, for what may
    // never be shown: the picture is the same as if it were drawn now. The drawing also serves
    // as the redraw.
    void drawWhenNeeded(std::function<void(QImage&)> drawing);
    // What draws the whole picture again on a white surface of another resolution.
    void setRedraw(std::function<void(QImage&)> redraw) { m_redraw = std::move(redraw); }

signals:
    // Every press of any button, the second press of a double click included.
    void mouseDown(QPoint position);
    void doubleClicked(QPoint position);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void makeCanvas(qreal ratio);

    QList<QRgb> m_palette;
    QImage m_canvas;
    std::function<void(QImage&)> m_redraw;
    bool m_pendingDrawing = false;
};

} // namespace mlyn
