#pragma once

#include <optional>

namespace RuvoLoggingCore {

/// Severity of a log line; ordered by raw value, `verbose` lowest.
enum class LogLevel : int {
    verbose = 0,
    info = 1,
    valuableInfo = 2,
    warning = 3,
    error = 4,
};

[[nodiscard]] constexpr int rawValue(LogLevel level) {
    return static_cast<int>(level);
}

/// The level of raw value 0 to 4; none for any other integer.
[[nodiscard]] constexpr std::optional<LogLevel> logLevel(int value) {
    if (value < rawValue(LogLevel::verbose) || value > rawValue(LogLevel::error)) {
        return std::nullopt;
    }
    return static_cast<LogLevel>(value);
}

} // namespace RuvoLoggingCore
