#pragma once

#include <stdexcept>
#include <string>

namespace mlyn {

// A data file that cannot be opened or read. what() is the exact text the player sees.
class DataError : public std::runtime_error {
public:
    explicit DataError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace mlyn
