/*
 * Turns each log line into a write to the platform's system log, with the line's `system` as the
 * category. A line goes through a cache lookup that yields the category's platform logger, a
 * mapping of its level to a system-log type, and an enabled check before the write. The cache sits
 * behind a shared pointer, so copies use the same map and mutex, and the mutex is held for the
 * lookup alone.
 */
#include <RuvoLoggingCore/OSLogDestination.hpp>

#include <functional>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace RuvoLoggingCore {

namespace {

// Together with the transparent `std::equal_to<>`, this lets `find` take a `std::string_view`, so
// looking up a cached category builds no `std::string`.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

} // namespace

struct OSLogDestination::Cache {
    explicit Cache(std::shared_ptr<Platform::OSLog::LogSink> sink) : sink(std::move(sink)) {}

    const std::shared_ptr<Platform::OSLog::LogSink> sink;
    std::mutex lock;
    /// Guarded by `lock`; never emptied.
    std::unordered_map<std::string, std::shared_ptr<const Platform::OSLog::Logger>, TextHash, std::equal_to<>> loggers;
};

OSLogDestination::OSLogDestination(std::string subsystem, LogLevel minimumLogLevel)
    : OSLogDestination(std::move(subsystem), minimumLogLevel, Platform::OSLog::LogSink::system()) {}

OSLogDestination::OSLogDestination(std::string subsystem, LogLevel minimumLogLevel,
                                   std::shared_ptr<Platform::OSLog::LogSink> sink)
    : subsystem_(std::move(subsystem)), minimumLogLevel_(minimumLogLevel),
      osLoggers_(std::make_shared<Cache>(std::move(sink))) {}

std::string OSLogDestination::identifier() const {
    return "oslog";
}

std::shared_ptr<const Platform::OSLog::Logger> OSLogDestination::osLogger(std::string_view category) const {
    // Covers lookup and insertion as one step, so two threads asking for a new category at once
    // cannot both make its logger.
    std::lock_guard lock(osLoggers_->lock);
    auto found = osLoggers_->loggers.find(category);
    if (found == osLoggers_->loggers.end()) {
        auto logger =
            std::make_shared<const Platform::OSLog::Logger>(subsystem_, std::string(category), osLoggers_->sink);
        found = osLoggers_->loggers.emplace(std::string(category), std::move(logger)).first;
    }
    return found->second;
}

void OSLogDestination::log(std::string_view system, LogLevel level, std::string_view message) {
    const auto logger = osLogger(system);
    const auto type = logType(level);
    if (!logger->isEnabled(type)) {
        return;
    }
    logger->log(type, message);
}

Platform::OSLog::LogType OSLogDestination::logType(LogLevel level) {
    using Platform::OSLog::LogType;
    switch (level) {
    case LogLevel::verbose:
        return LogType::debug;
    case LogLevel::info:
        return LogType::info;
    case LogLevel::valuableInfo:
    case LogLevel::warning:
        return LogType::default_;
    case LogLevel::error:
        return LogType::error;
    }
    // Reached only by a value that is none of the enumerators, such as one cast from an integer.
    return LogType::default_;
}

} // namespace RuvoLoggingCore
