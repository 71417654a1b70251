#pragma once

#include <RuvoDomain/Chat/ReplyVote.hpp>
#include <RuvoDomain/Phantom.hpp>

#include <optional>
#include <unordered_map>

namespace RuvoDomain {

/// The votes on a chat's replies, one per turn. Every operation may wait and may throw the storage's error.
class ReplyFeedbackStorageType {
public:
    using Votes = std::unordered_map<Phantom<TurnEvent, UUID>, ReplyVote>;

    virtual ~ReplyFeedbackStorageType() = default;

    /// Replaces the turn's earlier vote; absent removes it.
    virtual void storeVote(std::optional<ReplyVote> vote, const Phantom<TurnEvent, UUID>& turn,
                           const Phantom<Chat, UUID>& chat) = 0;
    [[nodiscard]] virtual Votes loadVotes(const Phantom<Chat, UUID>& chat) = 0;
};

} // namespace RuvoDomain
