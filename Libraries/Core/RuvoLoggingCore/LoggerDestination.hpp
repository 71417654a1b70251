#pragma once

#include <RuvoLoggingCore/LogLevel.hpp>

#include <string>
#include <string_view>

namespace RuvoLoggingCore {

/// Where log lines go. Loggers call `log` synchronously on the logging thread, from several threads at once.
class LoggerDestination {
public:
    virtual ~LoggerDestination() = default;

    /// Names the destination; loggers never read it, so destinations are neither compared nor de-duplicated.
    [[nodiscard]] virtual std::string identifier() const = 0;
    /// The lowest level this destination receives from a logger; loggers read it when they are given the
    /// destination (made, or bootstrapped), so it stays the same for the destination's life.
    [[nodiscard]] virtual LogLevel minimumLogLevel() const = 0;
    /// Takes the logger's `system`, the line's level and the final line text; cannot fail.
    virtual void log(std::string_view system, LogLevel level, std::string_view message) = 0;
};

} // namespace RuvoLoggingCore
