#pragma once

#include <string>

namespace Platform::LogKit {

/// How severe a line is, from the least to the most.
enum class LogLevel {
    debug,
    info,
    warning,
    error,
};

/// One line on its way to a writer, its message already built.
struct LogLine {
    LogLevel level;
    std::string category;
    std::string message;
    int context = 0;
    bool asynchronous = true;
    /// The source-file tag of the caller ("InboxSweepModule/GmailMailStorage").
    std::string file;

    friend bool operator==(const LogLine&, const LogLine&) = default;
};

} // namespace Platform::LogKit
