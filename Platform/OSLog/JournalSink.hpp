#pragma once

#include <Platform/OSLog/LogSink.hpp>
#include <Platform/OSLog/StandardErrorSink.hpp>

#include <string>
#include <string_view>

namespace Platform::OSLog {

/// Sends each entry to the systemd journal: MESSAGE, PRIORITY from the type, and the fields LOG_SUBSYSTEM and
/// LOG_CATEGORY. An entry the journal refuses goes to standard error instead. While no journal listens at all,
/// libsystemd drops entries without an error, which is why the process's sink is this one only when the socket is
/// reachable. Every type is enabled; the journal applies its own storage limits.
class JournalSink final : public LogSink {
public:
    static constexpr std::string_view defaultSocketPath = "/run/systemd/journal/socket";

    /// True when a datagram socket at `socketPath` accepts a connection.
    [[nodiscard]] static bool isReachable(std::string_view socketPath);

    [[nodiscard]] bool isEnabled(std::string_view subsystem, std::string_view category, LogType type) const override;
    void write(const LogEntry& entry) override;

private:
    StandardErrorSink fallback_;
};

} // namespace Platform::OSLog
