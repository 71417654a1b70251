#pragma once

#include <Platform/OSLog/LogSink.hpp>
#include <Platform/OSLog/LogType.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace Platform::OSLog {

/// A system-log handle for one subsystem and category. Cheap to use, but meant to be made once per category and kept.
class Logger {
public:
    /// Writes to the process's sink, `LogSink::system()`.
    Logger(std::string subsystem, std::string category);
    Logger(std::string subsystem, std::string category, std::shared_ptr<LogSink> sink);

    [[nodiscard]] const std::string& subsystem() const { return subsystem_; }
    [[nodiscard]] const std::string& category() const { return category_; }

    /// Whether entries of `type` are kept; ask before building a message.
    [[nodiscard]] bool isEnabled(LogType type) const;
    /// Writes `message` unredacted as one entry of `type`, without asking `isEnabled` first.
    void log(LogType type, std::string_view message) const;

private:
    std::string subsystem_;
    std::string category_;
    std::shared_ptr<LogSink> sink_;
};

} // namespace Platform::OSLog
