#pragma once

#include "PersistenceTestSupport.hpp"

#include <RuvoPersistence/DatabaseAppStorage.hpp>

#include <RuvoDomain/Cards/ConfirmationCard.hpp>
#include <RuvoDomain/Cards/FolderCard.hpp>
#include <RuvoDomain/Chat/AnyChatMessage.hpp>

#include <Platform/Foundation/JSONCoding.hpp>
#include <Platform/SQLite/Database.hpp>

#include <memory>
#include <mutex>
#include <type_traits>

namespace RuvoPersistence::Testing {

using ChatID = RuvoDomain::Phantom<RuvoDomain::Chat, RuvoDomain::UUID>;
using TurnID = RuvoDomain::Phantom<RuvoDomain::TurnEvent, RuvoDomain::UUID>;
using MessageID = RuvoDomain::Phantom<RuvoDomain::AnyChatMessage, RuvoDomain::UUID>;

/// A time that tests set; storages read it through their injected `now`.
class FixedClock {
public:
    Platform::Foundation::Date now() const {
        std::lock_guard guard(lock_);
        return now_;
    }
    void set(Platform::Foundation::Date date) {
        std::lock_guard guard(lock_);
        now_ = date;
    }
    void advance(double seconds) { set(now().addingTimeInterval(seconds)); }

private:
    mutable std::mutex lock_;
    // 2024-03-01T09:05:07.250Z
    Platform::Foundation::Date now_ = Platform::Foundation::Date::fromTimeIntervalSince1970(1709283907.25);
};

/// Waits until the storage's file has had its try at everything the storage was given: a write is done once it is in
/// the storage's log, and a read waits only for the file to be looked at.
inline void settle(RuvoDomain::ChatStorageType& storage) {
    (void)dynamic_cast<DatabaseAppStorage&>(storage).settled();
}

/// A chat storage whose every call returns once the file has had its try at it, as calls did when they waited for the
/// file to take the log: for the tests of what the file meets, rather than of how long a call takes. A read's own try
/// goes on writing the log after the read is answered, and a fault a test sets or lifts next would meet it midway.
class SettledStorage final : public RuvoDomain::AppStorageType {
    template <typename Call> auto settled(Call call) {
        if constexpr (std::is_void_v<decltype(call())>) {
            call();
            settle(*storage_);
        } else {
            auto answer = call();
            settle(*storage_);
            return answer;
        }
    }

public:
    explicit SettledStorage(std::unique_ptr<DatabaseAppStorage> storage) : storage_(std::move(storage)) {}

    RuvoDomain::Chat createChat(const ChatID& chat) override {
        return settled([&] { return storage_->createChat(chat); });
    }
    void deleteChat(const ChatID& chat) override {
        settled([&] { storage_->deleteChat(chat); });
    }
    std::vector<RuvoDomain::Chat> loadAllChats() override {
        return settled([&] { return storage_->loadAllChats(); });
    }
    void setActiveChat(const std::optional<ChatID>& chat) override {
        settled([&] { storage_->setActiveChat(chat); });
    }
    std::optional<ChatID> loadActiveChatID() override {
        return settled([&] { return storage_->loadActiveChatID(); });
    }
    void saveSession(const RuvoDomain::HarnessSession& session) override {
        settled([&] { storage_->saveSession(session); });
    }
    void appendSessionMessages(const std::vector<RuvoDomain::SessionMessage>& messages, const ChatID& chat,
                               Platform::Foundation::Date updatedAt) override {
        settled([&] { storage_->appendSessionMessages(messages, chat, updatedAt); });
    }
    std::optional<RuvoDomain::HarnessSession> loadSession(const ChatID& chat) override {
        return settled([&] { return storage_->loadSession(chat); });
    }
    std::vector<RuvoDomain::SessionListing> allChats() override {
        return settled([&] { return storage_->allChats(); });
    }
    void store(const RuvoDomain::AnyChatMessage& message, const ChatID& chat) override {
        settled([&] { storage_->store(message, chat); });
    }
    std::vector<RuvoDomain::AnyChatMessage> loadMessages(const ChatID& chat) override {
        return settled([&] { return storage_->loadMessages(chat); });
    }
    void storeVote(std::optional<RuvoDomain::ReplyVote> vote, const TurnID& turn, const ChatID& chat) override {
        settled([&] { storage_->storeVote(vote, turn, chat); });
    }
    Votes loadVotes(const ChatID& chat) override {
        return settled([&] { return storage_->loadVotes(chat); });
    }

private:
    std::unique_ptr<DatabaseAppStorage> storage_;
};

/// A storage on a file of a temporary folder, with a second connection for looking at and editing its rows.
class StorageTest : public LoggingTest {
protected:
    void SetUp() override {
        LoggingTest::SetUp();
        storage = std::make_unique<DatabaseAppStorage>(Platform::Foundation::URL::fileURL(file()),
                                                       [this] { return clock.now(); });
        (void)storage->loadAllChats(); // the file is open and migrated from here on
        db = Platform::SQLite::Database::open(file());
    }

    [[nodiscard]] std::filesystem::path file() const { return folder.path() / "ruvo-db.sqlite"; }

    /// The second connection, once the file has had its try at everything the storage was given.
    Platform::SQLite::Database& settled() {
        settle(*storage);
        return *db;
    }

    std::int64_t count(const std::string& table) {
        return settled().fetchOne("SELECT COUNT(*) AS n FROM \"" + table + "\"")->decode<std::int64_t>("n");
    }

    template <typename Content>
    RuvoDomain::ChatMessage<Content> envelope(Content content, const ChatID& chat,
                                              RuvoDomain::UUID id = RuvoDomain::UUID::random()) {
        return RuvoDomain::ChatMessage<Content>(MessageID(id), chat, turn, std::move(content));
    }

    template <typename T> static T fixtureValue(const std::string& name) {
        return Platform::Foundation::JSONDecoder().decode<T>(readFile(fixture("Fixtures/" + name)));
    }

    TemporaryFolder folder;
    FixedClock clock;
    std::unique_ptr<DatabaseAppStorage> storage;
    std::unique_ptr<Platform::SQLite::Database> db;
    const ChatID chat{*RuvoDomain::UUID::parse("7C9A2F3E-0B1D-4E5F-8A6B-9C0D1E2F3A4B")};
    const ChatID otherChat{*RuvoDomain::UUID::parse("8C9A2F3E-0B1D-4E5F-8A6B-9C0D1E2F3A4B")};
    const TurnID turn{*RuvoDomain::UUID::parse("AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE")};
};

} // namespace RuvoPersistence::Testing
