#pragma once

#include <QString>
#include <exception>
#include <optional>
#include <string>
#include <type_traits>

namespace mlyn {

// An event handler made safe for Qt, which cannot carry an exception through its event loop:
// what escapes the handler goes to `report`, as text, and no further. The handler may take what
// the signal gives or nothing (a triggered action's checked state, say).
template <class Report, class Handler> auto guard(Report report, Handler handler)
{
    return [report, handler](const auto&... arguments) noexcept {
        try {
            if constexpr (std::is_invocable_v<const Handler&, decltype(arguments)...>)
                handler(arguments...);
            else
                handler();
        } catch (const std::exception& e) {
            report(QString::fromUtf8(e.what()));
        } catch (...) {
            report(QStringLiteral("Unknown error"));
        }
    };
}

// Runs work on a worker thread, whose event loop must go on serving: why it threw, or nothing when
// it did not. Out of memory the words may not fit; that it failed is what counts.
template <class Work> std::optional<std::string> failureOf(Work&& work) noexcept
{
    try {
        work();
        return std::nullopt;
    } catch (const std::exception& e) {
        try {
            return std::string(e.what());
        } catch (...) {
        }
    } catch (...) {
    }
    return std::string();
}

} // namespace mlyn
