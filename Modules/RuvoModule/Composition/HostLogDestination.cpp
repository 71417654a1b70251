/*
 * Adapts the logging core's lines to the host's log sink: `log` maps the level, shortens the
 * system name to a category and hands both over with a copy of the message.
 */
#include <RuvoModule/Composition/HostLogDestination.hpp>

#include <RuvoLoggingCore/Logger.hpp>

namespace RuvoModule {

using Level = RuvoModuleInterface::RuvoLogLine::Level;
using RuvoLoggingCore::LogLevel;

std::string HostLogDestination::category(std::string_view system) {
    const std::string prefix = RuvoLoggingCore::Logger::root().system() + ".";
    // The prefix ends in an ASCII dot, so a byte match ends on a character boundary.
    if (system.starts_with(prefix)) {
        // With a root system of "App", "App.Gateway" becomes "Gateway", while "Application" lacks
        // the dot and is returned whole.
        return std::string(system.substr(prefix.size()));
    }
    return std::string(system);
}

Level HostLogDestination::level(LogLevel level) {
    switch (level) {
    case LogLevel::verbose:
        return Level::debug;
    case LogLevel::info:
    case LogLevel::valuableInfo:
        return Level::info;
    case LogLevel::warning:
        return Level::warning;
    case LogLevel::error:
        return Level::error;
    }
    // A value outside the cases above is reported as an error, so it is not hidden among the lower
    // levels.
    return Level::error;
}

void HostLogDestination::log(std::string_view system, LogLevel level, std::string_view message) {
    // Calling an empty `std::function` throws, so without a sink the line is dropped.
    if (write_) {
        write_(
            RuvoModuleInterface::RuvoLogLine{HostLogDestination::level(level), category(system), std::string(message)});
    }
}

} // namespace RuvoModule
