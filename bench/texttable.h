#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

// Prints rows of cells in columns as wide as their widest cell, the first row as the header
// underlined with dashes.
inline void printTable(const std::vector<std::vector<std::string>>& cells)
{
    std::vector<std::size_t> width(cells[0].size(), 0);
    for (const auto& line : cells)
        for (std::size_t c = 0; c < line.size(); ++c)
            width[c] = std::max(width[c], line[c].size());
    for (std::size_t l = 0; l < cells.size(); ++l) {
        std::string text;
        for (std::size_t c = 0; c < cells[l].size(); ++c) {
            std::string cell = cells[l][c];
            cell.resize(width[c], ' ');
            text += (c ? "  " : "") + cell;
        }
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        std::puts(text.c_str());
        if (l == 0) {
            std::size_t total = 0;
            for (std::size_t w : width)
                total += w + 2;
            std::puts(std::string(total - 2, '-').c_str());
        }
    }
}

} // namespace bench
