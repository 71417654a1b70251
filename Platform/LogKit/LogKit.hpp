#pragma once

#include <Platform/Concurrency/SerialExecutor.hpp>
#include <Platform/LogKit/LogKitType.hpp>
#include <Platform/OSLog/LogSink.hpp>

#include <memory>
#include <string>

namespace Platform::LogKit {

/// Writes lines to the system log under one subsystem, the category as the log's category. Every line passes one
/// serial executor, so lines keep their order whether asynchronous or not.
class LogKit final : public LogKitType {
public:
    LogKit(std::string subsystem, std::shared_ptr<OSLog::LogSink> sink);
    /// Writes what is still queued.
    ~LogKit() override;
    LogKit(const LogKit&) = delete;
    LogKit& operator=(const LogKit&) = delete;

    /// The process's writer: the program's name as subsystem, onto `OSLog::LogSink::system()`.
    [[nodiscard]] static std::shared_ptr<LogKit> shared();

    [[nodiscard]] bool isEnabled(std::string_view category, LogLevel level) const override;
    void write(LogLine line) override;
    void flush() override;

    /// The system-log type a level is written as (warnings as the default type).
    [[nodiscard]] static OSLog::LogType logType(LogLevel level);

private:
    void writeNow(const LogLine& line) const;

    std::string subsystem_;
    std::shared_ptr<OSLog::LogSink> sink_;
    Concurrency::SerialExecutor queue_;
};

} // namespace Platform::LogKit
