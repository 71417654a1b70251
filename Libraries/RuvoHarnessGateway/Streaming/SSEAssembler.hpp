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
        std::optional<SSEEvent> event;
        (void)consume(line, [&](SSEEvent&& dispatched) { event.emplace(std::move(dispatched)); });
        return event;
    }
    /// As `consume`, handing the dispatched event to `onEvent`; returns whether there was one.
    template <typename OnEvent> bool consume(std::string_view line, OnEvent&& onEvent) {
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            if (!hasData_) {
                event_.reset();
                return false;
            }
            SSEEvent event{std::move(event_), std::move(data_)};
            event_.reset();
            data_.clear();
            hasData_ = false;
            onEvent(std::move(event));
            return true;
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
            std::string_view name = line.substr(6);
            if (!name.empty() && name.front() == ' ') {
                name.remove_prefix(1);
            }
            // A known name neither begins nor ends in white space: it is its own trimmed form.
            const auto* shared = SSEEventName::known(name);
            event_ = shared != nullptr ? SSEEventName(shared) : SSEEventName(trimmingWhitespace(name));
        }
        // Comments (":") and every other field are ignored.
        return false;
    }

private:
    /// Without leading and trailing tabs and Unicode space separators.
    [[nodiscard]] static std::string_view trimmingWhitespace(std::string_view text);

    SSEEventName event_;
    /// The data lines joined by LF so far; `hasData_` tells one empty line from none.
    std::string data_;
    bool hasData_ = false;
};

} // namespace RuvoHarnessGateway
