#pragma once

#include <RuvoPersistence/DatabaseManager.hpp>

#include <RuvoDomain/Contracts/AppStorageType.hpp>

#include <RuvoLoggingCore/Logger.hpp>

#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/URL.hpp>

#include <functional>
#include <optional>
#include <vector>

namespace RuvoPersistence {

/// The chat storage over the chat database. Every operation is one read or one write of its manager, with every
/// conversion inside it; it keeps no state of its own and may be called from any thread at once. Every write holds
/// what it writes, stamped when it is called, so that one the file could not take is written later as it was: a
/// fault of the storage never reaches the caller (the manager keeps the write for the file).
class DatabaseAppStorage final : public RuvoDomain::AppStorageType {
public:
    /// The time that stamps new chats, messages and settings.
    using Now = std::function<Platform::Foundation::Date()>;

    /// The database file at `fileURL` (its folder is created; on failure the storage works in memory). `prepare` sees
    /// each connection to the file first; `clock` paces the tries of the file while writes wait for it.
    explicit DatabaseAppStorage(const Platform::Foundation::URL& fileURL, Now now = Platform::Foundation::Date::now,
                                DatabaseManager::Preparation prepare = {}, DatabaseManager::Clock clock = {});
    /// A private database in memory.
    explicit DatabaseAppStorage(Now now = Platform::Foundation::Date::now);

    [[nodiscard]] RuvoDomain::Chat
    createChat(const RuvoDomain::Phantom<RuvoDomain::Chat, RuvoDomain::UUID>& chat) override;
    void deleteChat(const RuvoDomain::Phantom<RuvoDomain::Chat, RuvoDomain::UUID>& chat) override;
    [[nodiscard]] std::vector<RuvoDomain::Chat> loadAllChats() override;
    void setActiveChat(const std::optional<RuvoDomain::Phantom<RuvoDomain::Chat, RuvoDomain::UUID>>& chat) override;
    [[nodiscard]] std::optional<RuvoDomain::Phantom<RuvoDomain::Chat, RuvoDomain::UUID>> loadActiveChatID() override;
    void whenHistoryRead(std::function<void()> then) override;
    /// Waits until the file has had its try at everything the storage was given (see `DatabaseManager::settled`).
    bool settled();

    /// Replaces the chat's session metadata and its whole set of session messages.
    void saveSession(const RuvoDomain::HarnessSession& session) override;
    void appendSessionMessages(const std::vector<RuvoDomain::SessionMessage>& messages,
                               const RuvoDomain::Phantom<RuvoDomain::Chat, RuvoDomain::UUID>& chat,
                               Platform::Foundation::Date updatedAt) override;
    [[nodiscard]] std::optional<RuvoDomain::HarnessSession>
    loadSession(const RuvoDomain::Phantom<RuvoDomain::Chat, RuvoDomain::UUID>& chat) override;
    [[nodiscard]] std::vector<RuvoDomain::SessionListing> allChats() override;

    /// Stores the message under its own chat; `chat` is not consulted. A card already stored is replaced in place.
    void store(const RuvoDomain::AnyChatMessage& message,
               const RuvoDomain::Phantom<RuvoDomain::Chat, RuvoDomain::UUID>& chat) override;
    /// The history in the order it was written, whatever the clock said when.
    [[nodiscard]] std::vector<RuvoDomain::AnyChatMessage>
    loadMessages(const RuvoDomain::Phantom<RuvoDomain::Chat, RuvoDomain::UUID>& chat) override;

    void storeVote(std::optional<RuvoDomain::ReplyVote> vote,
                   const RuvoDomain::Phantom<RuvoDomain::TurnEvent, RuvoDomain::UUID>& turn,
                   const RuvoDomain::Phantom<RuvoDomain::Chat, RuvoDomain::UUID>& chat) override;
    [[nodiscard]] Votes loadVotes(const RuvoDomain::Phantom<RuvoDomain::Chat, RuvoDomain::UUID>& chat) override;

private:
    DatabaseManager databaseManager_;
    RuvoLoggingCore::Logger logger_;
    Now now_;
};

} // namespace RuvoPersistence
