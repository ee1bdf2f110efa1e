#pragma once

#include <array>
#include <string>
#include <vector>

class QImage;

namespace mlyn {

// A help page of the window's, in the language of its code.
struct HelpPageFile {
    const char* language;
    const char* path;
    int pointSize;
    int pitch; // from the top of one line to the top of the next, in pixels
};

// In the order of the window's pages: Image2, Image4, Image5. The first is shown for any language
// without a page of its own.
inline constexpr std::array<HelpPageFile, 3> HelpPages{{{"sk", "data/napovedask.txt", 10, 16},
                                                        {"en", "data/napovedaen.txt", 10, 16},
                                                        {"de", "data/napovedade.txt", 11, 22}}};

// The pages on playing against the computer, in the order of the window's ComputerHelp and each in
// the style of the page of its language above. Only the game against the computer reads them.
inline constexpr std::array<HelpPageFile, 3> ComputerHelpPages{
    {{"sk", "data/pocitacsk.txt", 10, 16},
     {"en", "data/pocitacen.txt", 10, 16},
     {"de", "data/pocitacde.txt", 11, 22}}};

// The lines of a help file that can show on a page of the given height, the top of line n at
// n * pitch. Throws DataError when the file cannot be opened.
std::vector<std::string> readHelpPage(const std::string& path, int pageHeight, int pitch);

// Fills the page with white and draws the UTF-8 lines on it, black on white, the top of line n at
// n * pitch; what runs past the edges is cut off.
void drawHelpPage(QImage& page, const std::vector<std::string>& lines, int pointSize, int pitch);

} // namespace mlyn
