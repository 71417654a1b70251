/*
 * Compares each transcript it is handed with a set of message ids and passes only the rest to the
 * backend. The gate orders whole `persist` calls, while the set has its own short-lived lock.
 */
#include <RuvoHarness/Sessions/SessionStorage.hpp>

namespace RuvoHarness {

SessionStorage::SessionStorage(std::shared_ptr<SessionBackend> backend, std::string sessionID)
    : backend_(std::move(backend)), sessionID_(std::move(sessionID)), persisted_({}) {}

void SessionStorage::persist(const std::vector<ConversationMessage>& messages) {
    const auto pass = persistGate_.enter();
    // Looked up under the lock rather than on a copy of the set, which grows with the transcript.
    std::vector<ConversationMessage> fresh;
    persisted_.withValue([&](const auto& ids) {
        for (const auto& message : messages) {
            if (!ids.contains(message.messageID)) {
                fresh.push_back(message);
            }
        }
    });
    if (fresh.empty()) {
        return;
    }
    // Runs with the gate held but the set unlocked, so `markPersisted` need not wait for a slow
    // write.
    backend_->appendMessages(fresh, sessionID_);
    // Reached only when the append did not throw.
    persisted_.mutate([&](auto& ids) {
        for (const auto& message : fresh) {
            ids.insert(message.messageID);
        }
    });
}

void SessionStorage::markPersisted(const std::vector<ConversationMessage>& messages) {
    persisted_.mutate([&](auto& ids) {
        for (const auto& message : messages) {
            ids.insert(message.messageID);
        }
    });
}

} // namespace RuvoHarness
