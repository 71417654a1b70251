/*
 * Builds the list of log destinations for the module: the system log is in it in either case, and
 * the host's sink follows when there is one.
 */
#include <RuvoModule/Composition/ModuleLogging.hpp>

#include <RuvoModule/Composition/HostLogDestination.hpp>

#include <RuvoLoggingCore/OSLogDestination.hpp>

namespace RuvoModule {

RuvoLoggingCore::LoggerDestinations
moduleLogDestinations(const RuvoModuleInterface::RuvoModuleProviderType::AppLog& appLog,
                      std::shared_ptr<Platform::OSLog::LogSink> systemSink) {
    constexpr const char* subsystem = "com.dravix.Sparrowick5.Ruvo";
    using RuvoLoggingCore::LogLevel;
    RuvoLoggingCore::LoggerDestinations destinations;
    // A given sink receives the system log's lines; without one the destination is built with its
    // own default. Subsystem and minimum level are the same in both branches.
    if (systemSink) {
        destinations.push_back(
            std::make_shared<RuvoLoggingCore::OSLogDestination>(subsystem, LogLevel::info, std::move(systemSink)));
    } else {
        destinations.push_back(std::make_shared<RuvoLoggingCore::OSLogDestination>(subsystem, LogLevel::info));
    }
    // An empty callable adds no destination, so the logger does not format categories for a host
    // that takes no lines.
    if (appLog) {
        destinations.push_back(std::make_shared<HostLogDestination>(appLog, "host", LogLevel::info));
    }
    return destinations;
}

} // namespace RuvoModule
