#pragma once

#include <RuvoHarnessGateway/Streaming/SSEEvent.hpp>

#include <Platform/Concurrency/AsyncThrowingStream.hpp>

#include <concepts>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>

namespace RuvoHarnessGateway {

/// A callable that reads one event where it lies, borrowed for the length of one call. One that returns a bool
/// takes further events of the same read while it returns true; one that takes an `SSEEvent` gets a copy.
class SSEEventVisitor {
public:
    template <typename Visit>
        requires(std::invocable<Visit&, SSEEventView> || std::invocable<Visit&, const SSEEvent&>) &&
                (!std::same_as<std::remove_cvref_t<Visit>, SSEEventVisitor>)
    SSEEventVisitor(Visit& visit) : context_(&visit), call_(&call<Visit>) {}

    /// Hands over one event; whether the visitor takes another from the same read.
    bool operator()(SSEEventView event) const { return call_(context_, event); }

private:
    template <typename Visit> static bool call(void* context, SSEEventView event) {
        Visit& visit = *static_cast<Visit*>(context);
        if constexpr (!std::invocable<Visit&, SSEEventView>) {
            visit(SSEEvent{event.event, std::string(event.data)});
            return false;
        } else if constexpr (std::same_as<std::invoke_result_t<Visit&, SSEEventView>, bool>) {
            return visit(event);
        } else {
            visit(event);
            return false;
        }
    }

    void* context_;
    bool (*call_)(void*, SSEEventView);
};

/// An opened event stream: the provider's request identifier ("x-request-id") and the events in arrival order,
/// ending with the body or failing with the transport's error.
struct SSEStream {
    /// Frames the next event and hands it to the visitor in place, on the caller's thread, and then the further
    /// events of the same read while the visitor asks for them; false at the end of the body. Throws as reading
    /// `events` does. An event is not copied: its data lies in the read or in storage that serves the next one.
    using InPlaceReader = std::move_only_function<bool(SSEEventVisitor)>;

    std::optional<std::string> requestID;
    Platform::Concurrency::AsyncThrowingStream<SSEEvent> events;
    /// Set by a transport that frames the body itself; it reads the same events as `events`: a consumer uses one.
    InPlaceReader readInPlace = {};
};

} // namespace RuvoHarnessGateway
