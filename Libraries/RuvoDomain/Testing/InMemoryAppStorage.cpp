/*
 * Keeps chats, messages, votes and sessions in separate containers under one mutex. Writers stamp
 * chats, messages and session messages with a time and a shared counter; loaders copy the data
 * under the lock and sort the copy after releasing it. The containers are linked only by the chat
 * identifier, so `deleteChat` has to clear each of them.
 */
#include <RuvoDomain/Testing/InMemoryAppStorage.hpp>

#include <algorithm>

namespace RuvoDomain {

namespace {

/// Oldest first; records of the same time in the order they were added.
template <typename T> void sortOldestFirst(std::vector<T>& records) {
    // `std::ranges::sort` isn't stable, so the counter is what keeps records of equal time in
    // insertion order.
    std::ranges::sort(records, [](const auto& a, const auto& b) {
        return a.createdAt != b.createdAt ? a.createdAt < b.createdAt : a.sequence < b.sequence;
    });
}

} // namespace

Chat InMemoryAppStorage::createChat(const Phantom<Chat, UUID>& chat) {
    // The clock is a caller's function, so it runs before the lock is taken and may itself use
    // this storage.
    const auto createdAt = now_();
    const std::lock_guard lock(mutex_);
    if (std::ranges::any_of(chats_, [&](const auto& stored) { return stored.value == chat; })) {
        throw Error("A chat with the identifier " + chat.value().uuidString() + " is stored already.");
    }
    chats_.push_back({chat, createdAt, sequence_++});
    return Chat(chat);
}

void InMemoryAppStorage::deleteChat(const Phantom<Chat, UUID>& chat) {
    const std::lock_guard lock(mutex_);
    std::erase_if(chats_, [&](const auto& stored) { return stored.value == chat; });
    if (activeChat_ == chat) {
        activeChat_.reset();
    }
    messages_.erase(chat);
    votes_.erase(chat);
    // The message identifiers must be released before the session goes; otherwise they would stay
    // taken and a later save would silently drop messages that use them.
    if (const auto session = sessions_.find(chat); session != sessions_.end()) {
        for (const auto& message : session->second.messages) {
            sessionMessageIDs_.erase(message.value.id);
        }
        sessions_.erase(session);
    }
}

std::vector<Chat> InMemoryAppStorage::loadAllChats() {
    std::vector<Stamped<Phantom<Chat, UUID>>> chats;
    {
        const std::lock_guard lock(mutex_);
        chats = chats_;
    }
    sortOldestFirst(chats);
    std::vector<Chat> result;
    result.reserve(chats.size());
    // Walking the sorted copy backwards gives the newest chat first. Chats A and B created in that
    // order at time 5 and C at time 3 sort to C, A, B and are returned as B, A, C.
    for (auto chat = chats.rbegin(); chat != chats.rend(); ++chat) {
        result.emplace_back(chat->value);
    }
    return result;
}

void InMemoryAppStorage::setActiveChat(const std::optional<Phantom<Chat, UUID>>& chat) {
    const std::lock_guard lock(mutex_);
    // The identifier isn't checked against the stored chats.
    activeChat_ = chat;
}

std::optional<Phantom<Chat, UUID>> InMemoryAppStorage::loadActiveChatID() {
    const std::lock_guard lock(mutex_);
    return activeChat_;
}

void InMemoryAppStorage::saveSession(const HarnessSession& session) {
    const std::lock_guard lock(mutex_);
    Session& stored = sessions_[session.chatID];
    // The old messages give up their identifiers first, or saving the same session again would
    // treat its own messages as duplicates and lose them.
    for (const auto& message : stored.messages) {
        sessionMessageIDs_.erase(message.value.id);
    }
    stored.metadata = session.metadata;
    stored.messages.clear();
    for (const auto& message : session.messages) {
        // Identifiers are unique across all sessions: a message already held by another chat, or
        // repeated in this list, is skipped without an error.
        if (sessionMessageIDs_.insert(message.id).second) {
            stored.messages.push_back({message, message.createdAt, sequence_++});
        }
    }
}

void InMemoryAppStorage::appendSessionMessages(const std::vector<SessionMessage>& messages,
                                               const Phantom<Chat, UUID>& chat, Platform::Foundation::Date updatedAt) {
    const std::lock_guard lock(mutex_);
    auto session = sessions_.find(chat);
    if (session == sessions_.end()) {
        // Appending to a chat without a session creates one with blank metadata, apart from the
        // update time.
        session =
            sessions_.emplace(chat, Session{SessionMetadata{std::nullopt, "", "", std::nullopt, updatedAt}, {}}).first;
    }
    // The time is set even when the list is empty or holds only duplicates.
    session->second.metadata.updatedAt = updatedAt;
    for (const auto& message : messages) {
        if (sessionMessageIDs_.insert(message.id).second) {
            session->second.messages.push_back({message, message.createdAt, sequence_++});
        }
    }
}

std::optional<HarnessSession> InMemoryAppStorage::loadSession(const Phantom<Chat, UUID>& chat) {
    Session session;
    {
        const std::lock_guard lock(mutex_);
        const auto stored = sessions_.find(chat);
        if (stored == sessions_.end()) {
            return std::nullopt;
        }
        session = stored->second;
    }
    // Order follows each message's own creation time, so a message appended late with an earlier
    // time moves forward.
    sortOldestFirst(session.messages);
    HarnessSession result{chat, session.metadata, {}};
    for (auto& message : session.messages) {
        result.messages.push_back(std::move(message.value));
    }
    return result;
}

std::vector<SessionListing> InMemoryAppStorage::allChats() {
    std::vector<SessionListing> listings;
    {
        const std::lock_guard lock(mutex_);
        // The listing comes from the sessions, not from `chats_`: a chat without a session is
        // absent, and a session whose chat was never created appears.
        for (const auto& [chat, session] : sessions_) {
            listings.push_back({chat, session.metadata.updatedAt, static_cast<std::int64_t>(session.messages.size())});
        }
    }
    std::ranges::sort(listings, [](const auto& a, const auto& b) {
        // Latest update first; the identifier breaks ties, because the map's iteration order is
        // unspecified.
        return a.updatedAt != b.updatedAt ? a.updatedAt > b.updatedAt : a.chatID.value() < b.chatID.value();
    });
    return listings;
}

void InMemoryAppStorage::store(const AnyChatMessage& message, const Phantom<Chat, UUID>& chat) {
    const auto createdAt = now_();
    const std::lock_guard lock(mutex_);
    // Unlike session messages, these aren't checked for duplicates, so storing one twice keeps
    // both.
    messages_[chat].push_back({message, createdAt, sequence_++});
}

std::vector<AnyChatMessage> InMemoryAppStorage::loadMessages(const Phantom<Chat, UUID>& chat) {
    std::vector<Stamped<AnyChatMessage>> stored;
    {
        const std::lock_guard lock(mutex_);
        if (const auto found = messages_.find(chat); found != messages_.end()) {
            stored = found->second;
        }
    }
    sortOldestFirst(stored);
    std::vector<AnyChatMessage> result;
    result.reserve(stored.size());
    for (auto& message : stored) {
        result.push_back(std::move(message.value));
    }
    return result;
}

void InMemoryAppStorage::storeVote(std::optional<ReplyVote> vote, const Phantom<TurnEvent, UUID>& turn,
                                   const Phantom<Chat, UUID>& chat) {
    const std::lock_guard lock(mutex_);
    auto& votes = votes_[chat];
    // No vote means that the earlier one is withdrawn.
    if (vote) {
        votes.insert_or_assign(turn, *vote);
    } else {
        votes.erase(turn);
    }
}

ReplyFeedbackStorageType::Votes InMemoryAppStorage::loadVotes(const Phantom<Chat, UUID>& chat) {
    const std::lock_guard lock(mutex_);
    const auto found = votes_.find(chat);
    return found == votes_.end() ? Votes{} : found->second;
}

} // namespace RuvoDomain
