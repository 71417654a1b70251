#pragma once

#include <RuvoHarnessGateway/Streaming/SSEEvent.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace RuvoHarnessGateway {

/// Turns lines into events: "event:" names the block (trimmed of tab and Unicode space separators), "data:" adds a
/// line (less one leading space), ":" is a comment, every other line is ignored, and an empty line ends the block,
/// dispatching it when it holds data. A line loses one trailing CR first.
class SSEAssembler {
public:
    [[nodiscard]] std::optional<SSEEvent> consume(std::string_view line);

private:
    std::optional<std::string> event_;
    /// The data lines joined by LF so far; `hasData_` tells one empty line from none.
    std::string data_;
    bool hasData_ = false;
};

} // namespace RuvoHarnessGateway
