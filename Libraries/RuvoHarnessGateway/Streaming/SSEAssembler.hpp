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
    [[nodiscard]] std::optional<SSEEvent> consume(std::string_view line) {
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            return endBlock();
        }
        if (line.starts_with("data:")) {
            line.remove_prefix(5);
            if (!line.empty() && line.front() == ' ') {
                line.remove_prefix(1);
            }
            if (hasData_) {
                data_ += '\n';
            }
            data_.append(line);
            hasData_ = true;
        } else if (line.starts_with("event:")) {
            event_.emplace(trimmingWhitespace(line.substr(6)));
        }
        // Comments (":") and every other field are ignored.
        return std::nullopt;
    }

private:
    std::optional<SSEEvent> endBlock();
    /// Without leading and trailing tabs and Unicode space separators.
    [[nodiscard]] static std::string_view trimmingWhitespace(std::string_view text);

    std::optional<std::string> event_;
    /// The data lines joined by LF so far; `hasData_` tells one empty line from none.
    std::string data_;
    bool hasData_ = false;
};

} // namespace RuvoHarnessGateway
