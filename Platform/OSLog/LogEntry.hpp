#pragma once

#include <Platform/OSLog/LogType.hpp>

#include <string_view>

namespace Platform::OSLog {

/// One entry on its way to a sink; the views stay valid only for the call that receives it.
struct LogEntry {
    std::string_view subsystem;
    std::string_view category;
    LogType type;
    /// Written as it stands: nothing in it is redacted.
    std::string_view message;
};

} // namespace Platform::OSLog
