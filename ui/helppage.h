#pragma once

#include <string>
#include <vector>

class QImage;

namespace mlyn {

// The lines of a help file that can show on a page of the given height, the top of line n at
// n * pitch. Throws DataError when the file cannot be opened.
std::vector<std::string> readHelpPage(const std::string& path, int pageHeight, int pitch);

// Fills the page with white and draws the UTF-8 lines on it, black on white, the top of line n at
// n * pitch; what runs past the edges is cut off.
void drawHelpPage(QImage& page, const std::vector<std::string>& lines, int pointSize, int pitch);

} // namespace mlyn
