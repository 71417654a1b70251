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
    /// As `consume`, handing the dispatched event to `onEvent` as an rvalue; returns whether there was one. The
    /// event is the assembler's own: a consumer that only reads it leaves its storage to the next event, so events
    /// are made without allocating; one that takes it by value moves it out.
    template <typename OnEvent> bool consume(std::string_view line, OnEvent&& onEvent) {
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            if (!hasData_) {
                event_.event.reset();
                return false;
            }
            // Cleared however the consumer leaves, so that a throwing consumer leaves no half-dispatched block.
            const Dispatched dispatched{*this};
            onEvent(std::move(event_));
            return true;
        }
        if (line.starts_with("data:")) {
            line = fieldValue(line, 5);
            if (hasData_) {
                event_.data += '\n';
            }
            event_.data.append(line);
            hasData_ = true;
        } else if (line.starts_with("event:")) {
            const std::string_view name = fieldValue(line, 6);
            // A known name neither begins nor ends in white space: it is its own trimmed form.
            const auto* shared = SSEEventName::known(name);
            event_.event = shared != nullptr ? SSEEventName(shared) : SSEEventName(trimmingWhitespace(name));
        }
        // Comments (":") and every other field are ignored.
        return false;
    }

    /// Dispatches the block of the three lines "event:" `name`, "data:" `data` and "" at once, as `consume` would
    /// line by line; false, having done nothing, when the lines are not of that plain form (a provider's usual
    /// one: a known name, one data line, no CR) or a block is already begun.
    template <typename OnEvent>
    bool consumePlainBlock(std::string_view nameLine, std::string_view dataLine, std::string_view endLine,
                           OnEvent&& onEvent) {
        const auto* shared = plainBlockName(nameLine, dataLine, endLine);
        if (shared == nullptr) {
            return false;
        }
        event_.event = SSEEventName(shared);
        event_.data.assign(fieldValue(dataLine, 5));
        hasData_ = true;
        const Dispatched dispatched{*this};
        onEvent(std::move(event_));
        return true;
    }
    /// As `consumePlainBlock`, handing the event over as a view of `dataLine`, which is not copied.
    template <typename OnEvent>
    bool viewPlainBlock(std::string_view nameLine, std::string_view dataLine, std::string_view endLine,
                        OnEvent&& onEvent) {
        const auto* shared = plainBlockName(nameLine, dataLine, endLine);
        if (shared == nullptr) {
            return false;
        }
        const SSEEventName name(shared);
        onEvent(SSEEventView(name, fieldValue(dataLine, 5)));
        return true;
    }

private:
    /// A field line's value: what follows its `nameLength` bytes of name and colon, less one leading space.
    [[nodiscard]] static std::string_view fieldValue(std::string_view line, std::size_t nameLength) {
        std::string_view value = line.substr(nameLength);
        if (!value.empty() && value.front() == ' ') {
            value.remove_prefix(1);
        }
        return value;
    }

    /// The shared name of a block of the plain form `consumePlainBlock` takes, when no block is begun; else null.
    [[nodiscard]] const std::optional<std::string>* plainBlockName(std::string_view nameLine, std::string_view dataLine,
                                                                   std::string_view endLine) const {
        if (!endLine.empty() || hasData_ || event_.event.has_value() || !nameLine.starts_with("event:") ||
            !dataLine.starts_with("data:") || dataLine.ends_with('\r')) {
            return nullptr;
        }
        return SSEEventName::known(fieldValue(nameLine, 6));
    }

    /// Without leading and trailing tabs and Unicode space separators.
    [[nodiscard]] static std::string_view trimmingWhitespace(std::string_view text);

    /// Empties the block after its dispatch; `data`'s storage stays unless the consumer took it.
    struct Dispatched {
        SSEAssembler& assembler;
        ~Dispatched() {
            assembler.event_.event.reset();
            assembler.event_.data.clear();
            assembler.hasData_ = false;
        }
    };

    /// The block so far: the name of its last "event:" line and its data lines joined by LF; `hasData_` tells one
    /// empty data line from none.
    SSEEvent event_;
    bool hasData_ = false;
};

} // namespace RuvoHarnessGateway
