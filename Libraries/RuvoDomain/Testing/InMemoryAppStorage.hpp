#pragma once

#include <RuvoDomain/Contracts/AppStorageType.hpp>

#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/Date.hpp>

#include <cstdint>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace RuvoDomain {

/// A chat storage in memory that keeps the contract's rules, for the tests of the storage's callers. Safe to call
/// from any thread. `saveSession` stores the session whole, metadata and messages, as the contract says.
class InMemoryAppStorage final : public AppStorageType {
public:
    class Error : public Platform::Core::Error {
    public:
        explicit Error(std::string text) : text_(std::move(text)) {}
        [[nodiscard]] std::string description() const override { return text_; }

    private:
        std::string text_;
    };

    /// `now` stamps the creation of chats and messages.
    explicit InMemoryAppStorage(std::function<Platform::Foundation::Date()> now = Platform::Foundation::Date::now)
        : now_(std::move(now)) {}

    [[nodiscard]] Chat createChat(const Phantom<Chat, UUID>& chat) override;
    void deleteChat(const Phantom<Chat, UUID>& chat) override;
    [[nodiscard]] std::vector<Chat> loadAllChats() override;
    void setActiveChat(const std::optional<Phantom<Chat, UUID>>& chat) override;
    [[nodiscard]] std::optional<Phantom<Chat, UUID>> loadActiveChatID() override;

    void saveSession(const HarnessSession& session) override;
    void appendSessionMessages(const std::vector<SessionMessage>& messages, const Phantom<Chat, UUID>& chat,
                               Platform::Foundation::Date updatedAt) override;
    [[nodiscard]] std::optional<HarnessSession> loadSession(const Phantom<Chat, UUID>& chat) override;
    [[nodiscard]] std::vector<SessionListing> allChats() override;

    void store(const AnyChatMessage& message, const Phantom<Chat, UUID>& chat) override;
    [[nodiscard]] std::vector<AnyChatMessage> loadMessages(const Phantom<Chat, UUID>& chat) override;

    void storeVote(std::optional<ReplyVote> vote, const Phantom<TurnEvent, UUID>& turn,
                   const Phantom<Chat, UUID>& chat) override;
    [[nodiscard]] Votes loadVotes(const Phantom<Chat, UUID>& chat) override;

private:
    /// Stamped with the creation time and an insertion counter, which orders records created at the same time.
    template <typename T> struct Stamped {
        T value;
        Platform::Foundation::Date createdAt;
        std::uint64_t sequence;
    };
    struct Session {
        SessionMetadata metadata;
        std::vector<Stamped<SessionMessage>> messages;
    };

    std::function<Platform::Foundation::Date()> now_;
    std::mutex mutex_;
    std::uint64_t sequence_ = 0;                                                             // guarded by mutex_
    std::vector<Stamped<Phantom<Chat, UUID>>> chats_;                                        // guarded by mutex_
    std::optional<Phantom<Chat, UUID>> activeChat_;                                          // guarded by mutex_
    std::unordered_map<Phantom<Chat, UUID>, std::vector<Stamped<AnyChatMessage>>> messages_; // guarded by mutex_
    std::unordered_map<Phantom<Chat, UUID>, Votes> votes_;                                   // guarded by mutex_
    std::unordered_map<Phantom<Chat, UUID>, Session> sessions_;                              // guarded by mutex_
    std::unordered_set<Phantom<AnyChatMessage, UUID>> sessionMessageIDs_;                    // guarded by mutex_
};

} // namespace RuvoDomain
