#pragma once

#include <Platform/OSLog/LogSink.hpp>

#include <mutex>

namespace Platform::OSLog {

/// Writes each entry as one line, "<subsystem> [<category>] <type>: <message>", to standard error or another
/// descriptor. Every type is enabled.
class StandardErrorSink final : public LogSink {
public:
    StandardErrorSink();
    /// Writes to `fd`, which the sink does not own and never closes.
    explicit StandardErrorSink(int fd);

    [[nodiscard]] bool isEnabled(std::string_view subsystem, std::string_view category, LogType type) const override;
    void write(const LogEntry& entry) override;

private:
    int fd_;
    /// Keeps lines of concurrent writers from interleaving.
    std::mutex writeLock_;
};

} // namespace Platform::OSLog
