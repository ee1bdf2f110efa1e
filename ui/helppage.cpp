#include "helppage.h"

#include "boardpicture.h"
#include "imagecontrol.h"
#include "textreader.h"

#include <QApplication>
#include <QPainter>

namespace mlyn {

namespace {

// No glyph of a line beyond this many bytes can still be inside an 800 pixel page, and a huge
// line would only cost time to lay out.
constexpr std::size_t VisibleBytes = 4096;

} // namespace

void drawHelpPage(ImageControl& page, const std::string& path, int pointSize, int pitch)
{
    QImage& canvas = page.canvas();
    canvas.fill(colours::White);
    page.changed();
    TextReader in(path);

    QPainter painter(&canvas);
    QFont font = QApplication::font();
    font.setPointSize(pointSize);
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    painter.setPen(QColor(colours::Black));
    painter.setBackground(QColor(colours::White));
    painter.setBackgroundMode(Qt::OpaqueMode);
    const int ascent = painter.fontMetrics().ascent();
    // Lines below the bottom edge would not show, so they are not read.
    const std::size_t lineCount = (canvas.height() + pitch - 1) / pitch;
    int top = 0;
    for (const std::string& line : readPageLines(in, lineCount, VisibleBytes)) {
        painter.drawText(QPoint(1, top + ascent), QString::fromUtf8(line.data(), qsizetype(line.size())));
        top += pitch;
    }
}

} // namespace mlyn
