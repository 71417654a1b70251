#pragma once

#include <RuvoHarness/Model/ConversationMessage.hpp>
#include <RuvoHarness/Sessions/SessionBackend.hpp>
#include <RuvoHarness/Skills/Atomic.hpp>

#include <Platform/Concurrency/SerialGate.hpp>
#include <Platform/Foundation/UUID.hpp>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace RuvoHarness {

/// Turns the query engine's whole transcript, handed over after every step, into appends of the messages not handed
/// over before, so the backend sees every message once and in transcript order.
class SessionStorage {
public:
    SessionStorage(std::shared_ptr<SessionBackend> backend, std::string sessionID);
    SessionStorage(const SessionStorage&) = delete;
    SessionStorage& operator=(const SessionStorage&) = delete;

    /// Appends the messages whose id is not yet persisted, in the given order, and records their ids once the
    /// backend has taken them; a backend error reaches the caller and the same messages are offered next time.
    /// Overlapping calls pass one at a time in arrival order, so two read-merge-rewrite appends of one session never
    /// overlap; a call whose task is cancelled while it waits for an earlier one throws `CancellationError`.
    void persist(const std::vector<ConversationMessage>& messages);

    /// Records the messages as stored without calling the backend (a transcript loaded from the store).
    void markPersisted(const std::vector<ConversationMessage>& messages);

    [[nodiscard]] const std::string& sessionID() const { return sessionID_; }
    /// How many `persist` calls wait for an earlier one to finish.
    [[nodiscard]] std::size_t waitingPersistCount() const { return persistGate_.waitingCount(); }

private:
    std::shared_ptr<SessionBackend> backend_;
    std::string sessionID_;
    Atomic<std::unordered_set<Platform::Foundation::UUID>> persisted_;
    Platform::Concurrency::SerialGate persistGate_;
};

} // namespace RuvoHarness
