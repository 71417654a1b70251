#pragma once

#include <RuvoApplication/Chat/ChatApplicationServiceType.hpp>

#include <DXRedux/PassthroughSubject.hpp>

#include <Platform/Core/Error.hpp>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace RuvoApplication::Testing {

/// A chat application service that records every call, answers as configured and fails on demand, for the tests
/// of the store's middlewares and of the services over it. `emit` sends an event to every `events()` stream. Safe
/// to call from any thread; `waitUntil` blocks the test until the calls satisfy a condition.
class RecordingChatApplicationService final : public ChatApplicationServiceType {
public:
    enum class Operation {
        createNewChat,
        startChat,
        send,
        cancelTurn,
        deleteChat,
        loadHistory,
        setActiveChat,
        restoreActiveChat,
        restoreActiveChatOnceRead,
        publish,
        queue,
    };

    struct Call {
        Operation operation;
        /// The chat the call names; absent for `createNewChat` and `restoreActiveChat`.
        std::optional<ChatID> chat;
        std::optional<RuvoDomain::ChatInputQuery> query = std::nullopt;
        std::optional<RuvoDomain::HostCard> card = std::nullopt;
        std::optional<std::string> text = std::nullopt;
        std::optional<TurnID> turn = std::nullopt;
    };

    /// What a failing operation throws.
    class Failure : public Platform::Core::Error {
    public:
        [[nodiscard]] std::string description() const override { return "recorded failure"; }
    };

    [[nodiscard]] Platform::Concurrency::AsyncStream<RuvoDomain::TurnEvent> events() override;
    [[nodiscard]] RuvoDomain::Chat createNewChat() override;
    void startChat(const ChatID& chat) override;
    void send(const RuvoDomain::ChatInputQuery& query, const ChatID& chat) override;
    void cancelTurn(const ChatID& chat) override;
    void deleteChat(const ChatID& chat) override;
    [[nodiscard]] std::vector<RuvoDomain::AnyChatMessage> loadHistory(const ChatID& chat) override;
    void setActiveChat(const ChatID& chat) override;
    [[nodiscard]] std::optional<RuvoDomain::Chat> restoreActiveChat() override;
    /// Records the chat begun; `readStoredChats` answers it.
    void restoreActiveChatOnceRead(const ChatID& begun, std::function<void(RuvoDomain::Chat)> restored) override;
    void publish(const RuvoDomain::HostCard& card, const ChatID& chat, const TurnID& turn) override;
    void queue(const std::string& text, const ChatID& chat, const TurnID& turn) override;
    [[nodiscard]] std::optional<RuvoDomain::TelemetrySessionID> telemetrySessionID(const ChatID& chat) const override;

    /// Sends `event` to every open `events()` stream.
    void emit(const RuvoDomain::TurnEvent& event) { subject_.send(event); }
    /// Makes every later call of `operation` throw `Failure`, or no longer (publish and queue only record).
    void fail(Operation operation, bool failing = true);
    /// The stored chats are read: gives `chat` to what the last `restoreActiveChatOnceRead` asked for.
    void readStoredChats(const RuvoDomain::Chat& chat);
    /// What `restoreActiveChat` answers; absent by default.
    void setRestoredChat(std::optional<RuvoDomain::Chat> chat);
    /// The chats `createNewChat` answers, in order; past them, a fresh chat each time.
    void setCreatedChats(std::vector<ChatID> chats);
    void setTelemetrySessionID(std::optional<RuvoDomain::TelemetrySessionID> session);

    [[nodiscard]] std::vector<Call> calls() const;
    [[nodiscard]] std::vector<Call> calls(Operation operation) const;
    /// Blocks until `condition` holds for the calls so far.
    void waitUntil(const std::function<bool(const std::vector<Call>&)>& condition) const;
    /// Blocks until `operation` was called at least `count` times.
    void waitForCalls(Operation operation, std::size_t count) const;

private:
    /// Records the call and throws when the operation fails.
    void record(Call call);

    DXRedux::PassthroughSubject<RuvoDomain::TurnEvent> subject_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Call> calls_;                                 // guarded by mutex_
    std::set<Operation> failing_;                             // guarded by mutex_
    std::optional<RuvoDomain::Chat> restoredChat_;            // guarded by mutex_
    std::deque<ChatID> createdChats_;                         // guarded by mutex_
    std::optional<RuvoDomain::TelemetrySessionID> telemetry_; // guarded by mutex_
    std::function<void(RuvoDomain::Chat)> onceRead_;          // guarded by mutex_
};

} // namespace RuvoApplication::Testing
