#pragma once

#include <RuvoLoggingCore/LoggerDestination.hpp>

#include <Platform/OSLog/LogSink.hpp>
#include <Platform/OSLog/LogType.hpp>
#include <Platform/OSLog/Logger.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace RuvoLoggingCore {

/// Writes lines to the system log under one subsystem, one category per logger `system`. Copies share one cache of
/// platform loggers, so each category's logger is made once.
class OSLogDestination final : public LoggerDestination {
public:
    /// Writes to the process's system-log sink.
    OSLogDestination(std::string subsystem, LogLevel minimumLogLevel);
    OSLogDestination(std::string subsystem, LogLevel minimumLogLevel, std::shared_ptr<Platform::OSLog::LogSink> sink);

    /// Always "oslog".
    [[nodiscard]] std::string identifier() const override;
    [[nodiscard]] LogLevel minimumLogLevel() const override { return minimumLogLevel_; }
    [[nodiscard]] const std::string& subsystem() const { return subsystem_; }

    /// Writes at any level: filtering by `minimumLogLevel` is the logger's work. Formats nothing when the system log
    /// has the level's type disabled.
    void log(std::string_view system, LogLevel level, std::string_view message) override;

    /// The cached platform logger of `category`, made on first request.
    [[nodiscard]] std::shared_ptr<const Platform::OSLog::Logger> osLogger(std::string_view category) const;

    /// verbose → debug, info → info, valuableInfo and warning → default, error → error.
    [[nodiscard]] static Platform::OSLog::LogType logType(LogLevel level);

private:
    struct Cache;

    std::string subsystem_;
    LogLevel minimumLogLevel_;
    std::shared_ptr<Cache> osLoggers_;
};

} // namespace RuvoLoggingCore
