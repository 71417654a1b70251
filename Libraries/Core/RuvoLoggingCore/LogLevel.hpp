#pragma once

#include <Platform/Foundation/Coding.hpp>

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

/// Written as its integer raw value; any other integer fails the read with data corrupted.
template <> struct Platform::Foundation::Coding<RuvoLoggingCore::LogLevel> {
    static void encode(Encoder& encoder, RuvoLoggingCore::LogLevel level);
    static RuvoLoggingCore::LogLevel decode(const Decoder& decoder);
};
