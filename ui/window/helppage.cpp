#include "helppage.h"

#include "boardpicture.h"
#include "textreader.h"

#include <QApplication>
#include <QPainter>

namespace mlyn {

namespace {

// No glyph of a line beyond this many bytes can still be inside an 800 pixel page, and a huge
// line would only cost time to lay out.
constexpr std::size_t VisibleBytes = 4096;

} // namespace

std::vector<std::string> readHelpPage(const std::string& path, int pageHeight, int pitch)
{
    TextReader in(path);
    // Lines below the bottom edge would not show, so they are not read.
    return readPageLines(in, std::size_t(pageHeight + pitch - 1) / pitch, VisibleBytes);
}

void drawHelpPage(QImage& page, const std::vector<std::string>& lines, int pointSize, int pitch)
{
    page.fill(QColor(colours::White));
    QPainter painter(&page);
    QFont font = QApplication::font();
    font.setPointSize(pointSize);
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    painter.setPen(QColor(colours::Black));
    painter.setBackground(QColor(colours::White));
    painter.setBackgroundMode(Qt::OpaqueMode);
    const int ascent = painter.fontMetrics().ascent();
    int top = 0;
    for (const std::string& line : lines) {
        painter.drawText(QPoint(1, top + ascent),
                         QString::fromUtf8(line.data(), qsizetype(line.size())));
        top += pitch;
    }
}

} // namespace mlyn
