#pragma once

#include <QImage>
#include <QWidget>

namespace mlyn {

// An image control: a widget that shows a raster surface of its own size. The surface comes into
// being, white, the first time something is drawn on it; until then the control paints nothing
// but still takes the mouse.
class ImageControl : public QWidget {
    Q_OBJECT
public:
    explicit ImageControl(QWidget* parent);

    bool hasCanvas() const { return !m_canvas.isNull(); }
    // The surface to paint on; call changed() with what was painted.
    QImage& canvas();
    void changed(const QRect& area) { update(area); }
    void changed() { update(); }

signals:
    // Every press of any button, the second press of a double click included.
    void mouseDown(QPoint position);
    void doubleClicked(QPoint position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QImage m_canvas;
};

} // namespace mlyn
