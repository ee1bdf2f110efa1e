#pragma once

#include <string>
#include <vector>

namespace bench {

// Points as the benchmarks print them: "3 7 12".
inline std::string pointList(const std::vector<int>& points)
{
    std::string text;
    for (int p : points) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(p);
    }
    return text;
}

} // namespace bench
