#pragma once

#include <RuvoDomain/Chat/HarnessSession.hpp>
#include <RuvoDomain/Chat/SessionListing.hpp>
#include <RuvoDomain/Chat/SessionMessage.hpp>
#include <RuvoDomain/Phantom.hpp>

#include <Platform/Foundation/Date.hpp>

#include <optional>
#include <vector>

namespace RuvoDomain {

/// The harness sessions of the chats. Every operation may wait and may throw the storage's error.
class HarnessChatStorageType {
public:
    virtual ~HarnessChatStorageType() = default;

    /// Stores the session whole: its metadata replaces the chat's, and its messages replace the chat's stored ones.
    virtual void saveSession(const HarnessSession& session) = 0;
    /// Creates the chat's metadata when there is none, sets its last update to `updatedAt`, then adds the messages
    /// in order, skipping every one whose identifier is stored already.
    virtual void appendSessionMessages(const std::vector<SessionMessage>& messages, const Phantom<Chat, UUID>& chat,
                                       Platform::Foundation::Date updatedAt) = 0;
    /// The chat's session with its messages oldest first; absent when it has none.
    [[nodiscard]] virtual std::optional<HarnessSession> loadSession(const Phantom<Chat, UUID>& chat) = 0;
    /// One entry per stored session, the most recently updated first.
    [[nodiscard]] virtual std::vector<SessionListing> allChats() = 0;
};

} // namespace RuvoDomain
