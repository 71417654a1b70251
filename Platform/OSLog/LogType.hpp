#pragma once

#include <string_view>

namespace Platform::OSLog {

/// The kinds of entry the system log keeps, from the least to the most severe.
enum class LogType {
    debug,
    info,
    default_,
    error,
};

/// "debug", "info", "default" or "error".
[[nodiscard]] std::string_view name(LogType type);

/// The syslog priority the journal files an entry of this type under.
[[nodiscard]] int journalPriority(LogType type);

} // namespace Platform::OSLog
