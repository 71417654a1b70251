#pragma once

#include <RuvoDomain/Telemetry/TelemetrySessionID.hpp>
#include <RuvoDomain/Turn/ChatInputQuery.hpp>
#include <RuvoDomain/Turn/TurnEvent.hpp>

#include <Platform/Concurrency/AsyncStream.hpp>

#include <optional>

namespace RuvoDomain {

/// One chat's use case: it turns the user's input into a stream of turn events. Implementations are actors: their
/// operations run one at a time, and a caller from another task waits for each.
class ChatUsecaseType {
public:
    virtual ~ChatUsecaseType() = default;

    /// Stops the running turn; never fails.
    virtual void cancel() = 0;
    /// Every event of this chat's turns, in order, unbounded. A new call replaces the earlier stream as receiver;
    /// events that occur while no stream is open are held for the next one, except streamed text.
    [[nodiscard]] virtual Platform::Concurrency::AsyncStream<TurnEvent> events() = 0;
    /// Begins a turn and returns at once; for a user query the user's message event is emitted before it returns.
    /// Throws `ChatUsecaseError::turnAlreadyInProgress()` while a turn runs, and then changes nothing.
    virtual void send(const ChatInputQuery& query) = 0;
    /// Called by the owner when it opens the chat.
    virtual void start() = 0;
    /// Groups the chat's telemetry; absent unless an implementation provides one.
    [[nodiscard]] virtual std::optional<TelemetrySessionID> telemetrySessionID() const { return std::nullopt; }
};

} // namespace RuvoDomain
