#pragma once

#include <RuvoDomain/Contracts/HarnessChatStorageType.hpp>
#include <RuvoHarness/Sessions/SessionBackend.hpp>

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/JSONDecoder.hpp>
#include <Platform/Foundation/JSONEncoder.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace RuvoHarnessAdapter {

/// Keeps the harness transcripts in the chat storage, beside their chats: the session id is the chat's id as UUID
/// text (either letter case), and each message is stored with its content blocks as one JSON array. An immutable
/// value without a lock, called from any engine's tasks at once; ordering and atomicity are the storage's.
class DatabaseSessionBackend final : public RuvoHarness::SessionBackend {
public:
    using Now = std::function<Platform::Foundation::Date()>;

    /// `clock` paces the retries of an append and `now` stamps the session's update; tests give their own.
    explicit DatabaseSessionBackend(std::shared_ptr<RuvoDomain::HarnessChatStorageType> storage,
                                    std::shared_ptr<const Platform::Concurrency::Clock> clock = nullptr,
                                    Now now = Platform::Foundation::Date::now);

    /// Stores the whole list in one storage call (also an empty one), retried up to three times; the storage skips
    /// messages it holds already, so a retry never stores one twice. An id that is not a UUID stores nothing and
    /// throws nothing, with one warning line. Content that cannot be encoded fails before anything is stored.
    void appendMessages(const std::vector<RuvoHarness::ConversationMessage>& messages,
                        const std::string& sessionID) override;
    /// None for an id that is not a UUID (the storage is not asked) or a chat without a session. One message whose
    /// content cannot be read back fails the whole load. `savedAt` is the newest message's date, or the distant
    /// past for a session without messages.
    [[nodiscard]] std::optional<RuvoHarness::SessionRecord> load(const std::string& sessionID) override;
    /// One entry per stored session in the storage's order, ids in upper-case canonical form.
    [[nodiscard]] std::vector<RuvoHarness::SessionListing> list() override;
    /// Always throws `SessionBackendError::deleteNotSupported`: a session goes only with its chat.
    void deleteSession(const std::string& sessionID) override;

private:
    [[nodiscard]] RuvoDomain::SessionMessage
    stored(const RuvoHarness::ConversationMessage& message,
           const RuvoDomain::Phantom<RuvoDomain::Chat, RuvoDomain::UUID>& chat) const;
    [[nodiscard]] RuvoHarness::ConversationMessage restored(const RuvoDomain::SessionMessage& message) const;

    std::shared_ptr<RuvoDomain::HarnessChatStorageType> storage_;
    std::shared_ptr<const Platform::Concurrency::Clock> clock_;
    Now now_;
    Platform::Foundation::JSONEncoder encoder_;
    Platform::Foundation::JSONDecoder decoder_;
};

} // namespace RuvoHarnessAdapter
