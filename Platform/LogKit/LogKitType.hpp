#pragma once

#include <Platform/LogKit/LogLine.hpp>

#include <string_view>

namespace Platform::LogKit {

/// Where log lines go. Calls may come from any thread; lines of one category are written in the order given.
class LogKitType {
public:
    virtual ~LogKitType() = default;

    /// Whether lines of `level` in `category` are written; when not, no message is built.
    [[nodiscard]] virtual bool isEnabled(std::string_view category, LogLevel level) const = 0;
    /// An asynchronous line is queued; any other is written before the call returns.
    virtual void write(LogLine line) = 0;
    /// Returns once every line queued before the call is written.
    virtual void flush() = 0;
};

} // namespace Platform::LogKit
