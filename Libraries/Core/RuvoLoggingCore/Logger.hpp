#pragma once

#include <RuvoLoggingCore/LogLevel.hpp>
#include <RuvoLoggingCore/LoggerDestination.hpp>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace RuvoLoggingCore {

using LoggerDestinations = std::vector<std::shared_ptr<LoggerDestination>>;

/// A logging facade, freely copied: a category path (`system`), destinations of its own and whether each line also
/// goes to the process-wide destinations. Every operation may be called from any thread at once.
class Logger {
public:
    /// A logger with its own destinations that also writes to the process-wide ones.
    Logger(std::string system, LoggerDestinations destinations);

    /// The process's logger: `system` is the process name, no own destinations, writes to the process-wide ones.
    [[nodiscard]] static const Logger& root();

    /// Replaces the process-wide destinations; the last call wins. Lines logged before the first call reach only
    /// loggers' own destinations.
    static void bootstrap(LoggerDestinations destinations);

    /// A logger whose `system` is this one's, ".", then `name`. Inheriting, it writes to this logger's own
    /// destinations, then `destinations`, and to the process-wide ones exactly when this logger does; not
    /// inheriting, it writes to `destinations` alone.
    [[nodiscard]] Logger subLogger(std::string_view name, LoggerDestinations destinations,
                                   bool inheritDestinations) const;

    /// Writes one line, prefixed with "[turn <id>] " inside a turn, to the own destinations and then the process-wide
    /// ones, each whose minimum level `level` reaches.
    void log(LogLevel level, std::string_view message) const;
    /// Writes "<message>: <description>", or the description alone without a message, at `error`.
    void log(const std::exception_ptr& error, std::optional<std::string_view> message) const;
    void log(const std::exception& error, std::optional<std::string_view> message) const;

    [[nodiscard]] const std::string& system() const { return system_; }

private:
    Logger(std::string system, LoggerDestinations destinations, bool inheritsGlobalDestinations);

    std::string system_;
    LoggerDestinations ownDestinations_;
    /// The lowest level an own destination takes; no own destination takes lines below it.
    int ownLowestLevel_;
    bool inheritsGlobalDestinations_;
};

} // namespace RuvoLoggingCore
