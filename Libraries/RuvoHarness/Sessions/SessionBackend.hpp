#pragma once

#include <RuvoHarness/Model/ConversationMessage.hpp>
#include <RuvoHarness/Sessions/SessionListing.hpp>
#include <RuvoHarness/Sessions/SessionRecord.hpp>

#include <optional>
#include <string>
#include <vector>

namespace RuvoHarness {

/// A session store. Every operation may wait and may throw; a thrown error means the operation did not take effect.
class SessionBackend {
public:
    virtual ~SessionBackend() = default;

    /// Adds `messages` after the ones stored for the session, in order, creating the session when it does not
    /// exist; an empty list changes nothing.
    virtual void appendMessages(const std::vector<ConversationMessage>& messages, const std::string& sessionID) = 0;
    /// The session's record; none when the store holds no such session.
    [[nodiscard]] virtual std::optional<SessionRecord> load(const std::string& sessionID) = 0;
    /// One entry per stored session.
    [[nodiscard]] virtual std::vector<SessionListing> list() = 0;
    /// Removes the session (`delete` of the contract).
    virtual void deleteSession(const std::string& sessionID) = 0;
};

} // namespace RuvoHarness
