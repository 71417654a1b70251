#pragma once

#include <RuvoHarnessGateway/Streaming/SSEAssembler.hpp>
#include <RuvoHarnessGateway/Streaming/SSELineSplitter.hpp>

#include <functional>
#include <optional>
#include <string_view>

namespace RuvoHarnessGateway {

/// One response body's framing: bytes to lines to events, with an optional debug trace of every line ("[sse] ")
/// and every event ("[sse-event] " with at most 160 characters of its data). A last block that no empty line
/// closes is dropped.
class SSEFramer {
public:
    using Logger = std::function<void(std::string_view)>;

    explicit SSEFramer(Logger logger = {}) : logger_(std::move(logger)) {}

    /// The event that `byte` completes, if any.
    [[nodiscard]] std::optional<SSEEvent> feed(char byte);
    /// Hands every event that `bytes` completes to `onEvent`, in order, as an rvalue of the framer's own event: a
    /// consumer that reads it in place (`const SSEEvent&`) lets the next event reuse its storage, one that takes
    /// an `SSEEvent` by value keeps it.
    template <typename OnEvent> void feed(std::string_view bytes, OnEvent&& onEvent) {
        if (!logger_) {
            splitter_.feed(bytes, [&](std::string_view line) { (void)assembler_.consume(line, onEvent); });
            return;
        }
        splitter_.feed(bytes, [&](std::string_view line) {
            if (auto event = handle(line)) {
                onEvent(std::move(*event));
            }
        });
    }
    /// As `feed`, stopping after the first event; returns how many bytes were used. Framing a read one event at
    /// a time lets each event's storage be freed before the next one is made.
    template <typename OnEvent> [[nodiscard]] std::size_t feedUntilEvent(std::string_view bytes, OnEvent&& onEvent) {
        if (!logger_) {
            // A provider's usual block ("event:", "data:", "") is read whole when it lies in this read; any other
            // goes line by line.
            std::string_view lines[3];
            if (const std::size_t length = bytes.starts_with("event:") ? splitter_.peekLines(bytes, lines) : 0;
                length > 0 && assembler_.consumePlainBlock(lines[0], lines[1], lines[2], [&](auto&& event) {
                    splitter_.skip(length);
                    onEvent(std::forward<decltype(event)>(event));
                })) {
                return length;
            }
            return splitter_.feedUntil(bytes, [&](std::string_view line) { return assembler_.consume(line, onEvent); });
        }
        return splitter_.feedUntil(bytes, [&](std::string_view line) {
            auto event = handle(line);
            if (event) {
                onEvent(std::move(*event));
            }
            return event.has_value();
        });
    }
    /// As `feedUntilEvent`, handing each event to `onEvent` as an `SSEEventView` while it returns true; returns how
    /// many bytes were used. A provider's usual block that lies in `bytes` is handed over as a view of them, its
    /// data not copied; any other event is the framer's own, valid during the call.
    template <typename OnEvent> [[nodiscard]] std::size_t feedWhile(std::string_view bytes, OnEvent&& onEvent) {
        std::size_t used = 0;
        bool more = true;
        const auto take = [&](SSEEventView event) { more = onEvent(event); };
        while (more && used < bytes.size()) {
            const std::string_view rest = bytes.substr(used);
            if (!logger_) {
                std::string_view lines[3];
                if (const std::size_t length = rest.starts_with("event:") ? splitter_.peekLines(rest, lines) : 0;
                    length > 0 && assembler_.viewPlainBlock(lines[0], lines[1], lines[2], [&](SSEEventView event) {
                        splitter_.skip(length);
                        used += length;
                        take(event);
                    })) {
                    continue;
                }
            }
            bool framed = false;
            const auto framedOne = [&](const SSEEvent& event) {
                framed = true;
                take(event);
            };
            used += logger_ ? feedUntilEvent(rest, framedOne) : splitter_.feedUntil(rest, [&](std::string_view line) {
                return assembler_.consume(line, framedOne);
            });
            if (!framed) {
                break;
            }
        }
        return used;
    }
    /// Called once after the last byte.
    [[nodiscard]] std::optional<SSEEvent> finish();

private:
    std::optional<SSEEvent> handle(std::string_view line);

    SSELineSplitter splitter_;
    SSEAssembler assembler_;
    Logger logger_;
};

} // namespace RuvoHarnessGateway
