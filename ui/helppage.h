#pragma once

#include <string>

namespace mlyn {

class ImageControl;

// Fills the page with white and draws the text file on it line by line, black on white, the top of
// line n at n * pitch; what runs past the edges is cut off. Throws DataError when the file cannot
// be opened, after the page has been whitened.
void drawHelpPage(ImageControl& page, const std::string& path, int pointSize, int pitch);

} // namespace mlyn
