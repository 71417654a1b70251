#pragma once

#include <Platform/LogKit/LogKitType.hpp>

#include <functional>
#include <memory>
#include <source_location>
#include <string>

namespace Platform::LogKit {

/// A named category of log lines ("email.cleanup") and the writer its lines go to.
class LogCategory {
public:
    /// Writes to `LogKit::shared()`.
    explicit LogCategory(std::string name);
    LogCategory(std::string name, std::shared_ptr<LogKitType> writer);

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] LogKitType& writer() const { return *writer_; }

    friend bool operator==(const LogCategory& a, const LogCategory& b) {
        return a.name_ == b.name_ && a.writer_ == b.writer_;
    }

private:
    std::string name_;
    std::shared_ptr<LogKitType> writer_;
};

/// Builds the message; called only when its level is written.
using LogMessage = std::function<std::string()>;

/// Writes one line of `category`; `file` is the caller's source-file tag.
void log(LogLevel level, const LogCategory& category, const LogMessage& message, int context = 0,
         bool asynchronous = true, std::string_view file = std::source_location::current().file_name());

inline void logDebug(const LogCategory& category, const LogMessage& message, int context = 0, bool asynchronous = true,
                     std::string_view file = std::source_location::current().file_name()) {
    log(LogLevel::debug, category, message, context, asynchronous, file);
}
inline void logInfo(const LogCategory& category, const LogMessage& message, int context = 0, bool asynchronous = true,
                    std::string_view file = std::source_location::current().file_name()) {
    log(LogLevel::info, category, message, context, asynchronous, file);
}
inline void logWarning(const LogCategory& category, const LogMessage& message, int context = 0,
                       bool asynchronous = true, std::string_view file = std::source_location::current().file_name()) {
    log(LogLevel::warning, category, message, context, asynchronous, file);
}
inline void logError(const LogCategory& category, const LogMessage& message, int context = 0, bool asynchronous = true,
                     std::string_view file = std::source_location::current().file_name()) {
    log(LogLevel::error, category, message, context, asynchronous, file);
}

/// Waits until every line queued so far through `LogKit::shared()` is written.
void flush();

} // namespace Platform::LogKit
