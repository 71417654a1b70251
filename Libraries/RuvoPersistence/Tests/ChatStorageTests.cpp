/*
 * Exercises the chat storage through its public calls and, where those alone cannot tell, reads or
 * alters the tables behind it with SQL on the connection `settled()` gives. The tests advance the
 * clock by hand, so stored stamps can be compared exactly. A second group goes through the factory
 * instead, to check where the database file is put, that two storages can share it, and that a
 * process can exit early.
 */
#include "StorageTestSupport.hpp"

#include <RuvoPersistence/AppStorageFactory.hpp>

#include <Platform/SQLite/DatabaseError.hpp>
#include <Platform/SQLite/DatabaseMigrator.hpp>

#include <gmock/gmock.h>

#include <thread>

namespace RuvoPersistence {
namespace {

using namespace RuvoDomain;
using namespace Testing;
using Platform::Foundation::Date;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ChatStorageTests : public StorageTest {
protected:
    // The id is random, so two calls give two different messages even with equal arguments.
    // `offset` is in seconds from the clock's present time and lets a test give stamps that
    // disagree with the order of appending.
    SessionMessage sessionMessage(const ChatID& owner, double offset, const char* content = "[]") {
        return {MessageID(UUID::random()), owner, clock.now().addingTimeInterval(offset), SessionMessageRole::user,
                content};
    }
};

TEST_F(ChatStorageTests, ANewDatabaseReadsEmptyAndReadingWritesNothing) {
    EXPECT_THAT(storage->loadAllChats(), IsEmpty());
    EXPECT_THAT(storage->loadVotes(chat), IsEmpty());
    EXPECT_THAT(storage->allChats(), IsEmpty());
    EXPECT_THAT(storage->loadMessages(chat), IsEmpty());
    EXPECT_EQ(storage->loadActiveChatID(), std::nullopt);
    EXPECT_EQ(storage->loadSession(chat), std::nullopt);
    // No settings row yet: asking for the active chat must not create one.
    EXPECT_EQ(count("settings"), 0);
}

TEST_F(ChatStorageTests, ChatsAreCreatedOnceAndListedNewestFirst) {
    const Chat created = storage->createChat(chat);
    EXPECT_EQ(created, Chat(chat));
    EXPECT_THAT(recorder->messages(), ElementsAre("Created chat: " + describing(chat)));
    clock.advance(1);
    // Creating a chat that exists fails and changes nothing: a second has passed, yet the row
    // keeps 09:05:07.250 and not 09:05:08.250.
    EXPECT_THROW((void)storage->createChat(chat), Platform::SQLite::DatabaseError);
    EXPECT_EQ(settled().fetchOne(R"(SELECT "createdAt" FROM "chat")")->decode<std::string>("createdAt"),
              "2024-03-01 09:05:07.250");
    (void)storage->createChat(otherChat);
    // Made without advancing the clock, so it shares its stamp with `otherChat`. Its id is random,
    // so the order expected below, the later made first, cannot rest on the ids.
    const ChatID sameMoment(UUID::random());
    (void)storage->createChat(sameMoment);
    EXPECT_EQ(storage->loadAllChats(), (std::vector<Chat>{Chat(sameMoment), Chat(otherChat), Chat(chat)}));
}

TEST_F(ChatStorageTests, DeletingTheActiveChatTakesEverythingOfItAlong) {
    (void)storage->createChat(chat);
    (void)storage->createChat(otherChat);
    storage->setActiveChat(chat);
    for (const ChatID& owner : {chat, otherChat}) {
        storage->store(ChatMessage<AssistantReply>(MessageID(UUID::random()), owner, turn, AssistantReply{"hi", {}}),
                       owner);
        storage->storeVote(ReplyVote::up, TurnID(UUID::random()), owner);
        storage->appendSessionMessages({sessionMessage(owner, 0)}, owner, clock.now());
    }
    recordAfresh();

    storage->deleteChat(chat);
    EXPECT_EQ(storage->loadActiveChatID(), std::nullopt);
    EXPECT_THAT(storage->loadMessages(chat), IsEmpty());
    EXPECT_THAT(storage->loadVotes(chat), IsEmpty());
    EXPECT_EQ(storage->loadSession(chat), std::nullopt);
    EXPECT_EQ(storage->loadMessages(otherChat).size(), 1u);
    EXPECT_EQ(storage->loadVotes(otherChat).size(), 1u);
    EXPECT_EQ(storage->allChats().size(), 1u);
    EXPECT_THAT(recorder->messages(), ElementsAre("Deleted chat " + chat.value().uuidString() + " with cascade"));
    // Deleting an unknown chat, or one already deleted, neither throws nor logs: the count stays
    // at the one line of the real delete.
    storage->deleteChat(ChatID(UUID::random()));
    storage->deleteChat(chat);
    EXPECT_EQ(recorder->messages().size(), 1u);
}

TEST_F(ChatStorageTests, TheActiveChatSurvivesAFailedChangeAndIsForgottenWithNothing) {
    (void)storage->createChat(chat);
    storage->setActiveChat(chat);
    EXPECT_EQ(count("settings"), 1);
    EXPECT_EQ(storage->loadActiveChatID(), chat);
    EXPECT_THROW(storage->setActiveChat(otherChat), Platform::SQLite::DatabaseError); // no such chat
    EXPECT_EQ(storage->loadActiveChatID(), chat);
    clock.advance(5);
    // Clearing the choice keeps the settings row and writes null into it; its time moves from
    // 09:05:07.250 to 09:05:12.250 with the five seconds added.
    storage->setActiveChat(std::nullopt);
    EXPECT_EQ(storage->loadActiveChatID(), std::nullopt);
    const auto row = settled().fetchOne(R"(SELECT * FROM "settings")");
    EXPECT_TRUE(row->find("activeChatID")->isNull());
    EXPECT_EQ(row->decode<std::string>("lastModified"), "2024-03-01 09:05:12.250");
    EXPECT_EQ(count("settings"), 1);

    settled().execute(R"(PRAGMA foreign_keys = OFF)");
    settled().execute(R"(UPDATE "settings" SET "activeChatID" = 'not-a-uuid')");
    EXPECT_EQ(storage->loadActiveChatID(), std::nullopt);
}

TEST_F(ChatStorageTests, AVoteIsReplacedAndRemovedByTurn) {
    (void)storage->createChat(chat);
    storage->storeVote(ReplyVote::up, turn, chat);
    storage->storeVote(ReplyVote::down, turn, chat);
    EXPECT_EQ(count("replyVote"), 1);
    EXPECT_EQ(storage->loadVotes(chat), (ReplyFeedbackStorageType::Votes{{turn, ReplyVote::down}}));
    // Removal goes by turn alone.
    storage->storeVote(std::nullopt, turn, otherChat);
    // The removal above named a chat that was never created and still took the vote away.
    EXPECT_THAT(storage->loadVotes(chat), IsEmpty());
    storage->storeVote(std::nullopt, turn, chat);

    const TurnID odd(UUID::random());
    storage->storeVote(ReplyVote::up, turn, chat);
    storage->storeVote(ReplyVote::up, odd, chat);
    // Plants a vote value that loading does not recognise. That row is left out and the other
    // still answered, so one odd row does not cost the chat its votes.
    settled().execute(R"(UPDATE "replyVote" SET "vote" = 'meh' WHERE "turnID" = ?)",
                      Platform::SQLite::arguments(DatabaseUUID(odd.value())));
    EXPECT_EQ(storage->loadVotes(chat), (ReplyFeedbackStorageType::Votes{{turn, ReplyVote::up}}));
    EXPECT_THROW(storage->storeVote(ReplyVote::up, TurnID(UUID::random()), otherChat), Platform::SQLite::DatabaseError);
}

TEST_F(ChatStorageTests, AppendingCreatesTheSessionThenOnlyMovesItsTime) {
    (void)storage->createChat(chat);
    // Appended with the later stamp first, so that sorting by stamp would give a different order.
    const auto later = sessionMessage(chat, 2);
    const auto earlier = sessionMessage(chat, 1);
    storage->appendSessionMessages({later, earlier}, chat, Date::fromTimeIntervalSince1970(100));
    // The same two ids again: the messages are not doubled, and the session's time goes from 100
    // to 200.
    storage->appendSessionMessages({later, earlier}, chat, Date::fromTimeIntervalSince1970(200));
    auto session = storage->loadSession(chat);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->metadata,
              (SessionMetadata{std::nullopt, "", "", std::nullopt, Date::fromTimeIntervalSince1970(200)}));
    // In the order appended, whatever their stamps.
    EXPECT_EQ(session->messages, (std::vector<SessionMessage>{later, earlier}));

    storage->saveSession(HarnessSession{
        chat, {"prompt", "{\"in\":1}", "model-a", "/tmp", Date::fromTimeIntervalSince1970(300)}, {earlier, later}});
    // An append without messages still moves the session's time, here to 400, and leaves the rest
    // of the saved metadata as it was.
    storage->appendSessionMessages({}, chat, Date::fromTimeIntervalSince1970(400));
    EXPECT_EQ(storage->loadSession(chat)->metadata,
              (SessionMetadata{"prompt", "{\"in\":1}", "model-a", "/tmp", Date::fromTimeIntervalSince1970(400)}));
    EXPECT_EQ(storage->allChats(), (std::vector<SessionListing>{{chat, Date::fromTimeIntervalSince1970(400), 2}}));
}

TEST_F(ChatStorageTests, SavingASessionReplacesItsMessageSet) {
    (void)storage->createChat(chat);
    (void)storage->createChat(otherChat);
    const auto a = sessionMessage(chat, 1), b = sessionMessage(chat, 2), c = sessionMessage(chat, 3);
    storage->appendSessionMessages({a, b, c}, chat, Date::fromTimeIntervalSince1970(100));
    storage->appendSessionMessages({sessionMessage(otherChat, 1)}, otherChat, Date::fromTimeIntervalSince1970(50));
    // Keeps the id of `b` with new content: saving must overwrite that row and drop `c`, which the
    // saved set lacks.
    SessionMessage changed = b;
    changed.content = "[\"edited\"]";
    const HarnessSession saved{
        chat, {std::nullopt, "u", "m", std::nullopt, Date::fromTimeIntervalSince1970(150)}, {a, changed}};
    storage->saveSession(saved);
    EXPECT_EQ(storage->loadSession(chat), saved);
    EXPECT_EQ(storage->allChats(), (std::vector<SessionListing>{{chat, Date::fromTimeIntervalSince1970(150), 2},
                                                                {otherChat, Date::fromTimeIntervalSince1970(50), 1}}));
    // An empty set empties the session but does not remove it: it is still listed, and the one row
    // left is the other chat's.
    storage->saveSession(HarnessSession{chat, saved.metadata, {}});
    EXPECT_EQ(storage->allChats().front().messagesCount, 0);
    EXPECT_EQ(count("sessionMessage"), 1);
}

class AppStorageFactoryTests : public LoggingTest {
protected:
    // Answers two variables from fixed values instead of the process's environment, so the default
    // location falls inside the temporary folder. Other names are reported as unset.
    Platform::Foundation::UserFolders folders() const {
        const std::string data = folder.path() / "data";
        return Platform::Foundation::UserFolders([data](std::string_view name) -> std::optional<std::string> {
            if (name == "XDG_DATA_HOME") {
                return data;
            }
            if (name == "HOME") {
                return "/nonexistent-home";
            }
            return std::nullopt;
        });
    }
    TemporaryFolder folder;
};

TEST_F(AppStorageFactoryTests, TheDefaultDatabaseLivesInTheApplicationsDataFolder) {
    const AppStorageFactory factory(folders());
    const auto expected = folder.path() / "data" / "RuvoChat" / "ruvo-db.sqlite";
    EXPECT_EQ(factory.defaultLocation("RuvoChat").filePath(), expected);
    // Two storages on one file, whose first writes come from two threads at once, so opening and
    // migrating must hold up when both are under way together.
    auto first = factory.makeDefault("RuvoChat");
    auto second = factory.makeDefault("RuvoChat");
    const ChatID a(UUID::random()), b(UUID::random());
    std::thread one([&] { (void)first->createChat(a); });
    std::thread two([&] { (void)second->createChat(b); });
    one.join();
    two.join();
    settle(*first);
    settle(*second);
    EXPECT_EQ(first->loadAllChats().size(), 2u);
    EXPECT_EQ(second->loadAllChats().size(), 2u);
    auto db = Platform::SQLite::Database::open(expected);
    EXPECT_EQ(Platform::SQLite::DatabaseMigrator::appliedIdentifiers(*db),
              (std::set<std::string>{"v1", "v2", "v3", "v4", "v5", "v6"}));
    // Contention between the two storages may not surface as a warning or an error; a failing line
    // prints its own text.
    for (const auto& line : recorder->lines()) {
        EXPECT_EQ(line.level, RuvoLoggingCore::LogLevel::info) << line.message;
    }
}

TEST_F(AppStorageFactoryTests, AProcessMayExitWhileItsStorageIsStillOpening) {
    // A child forked from a process whose worker threads earlier tests started has none of them: it starts afresh.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const AppStorageFactory factory(folders());
    // Whether the exit falls while the file is being opened depends on timing, so a single round
    // could miss it.
    for (int round = 0; round < 5; ++round) {
        // The storage is a temporary, destroyed at the end of its statement in the child.
        // `std::exit` then runs exit handlers and static destructors, and the status must still be
        // 0.
        EXPECT_EXIT(
            {
                (void)factory.makeDefault("RuvoChat");
                std::exit(0);
            },
            testing::ExitedWithCode(0), "")
            << "round " << round;
    }
}

TEST_F(AppStorageFactoryTests, MemoryStoragesAreIndependentAndCustomOnesUseTheirFile) {
    const AppStorageFactory factory(folders());
    auto first = factory.makeInMemory();
    auto second = factory.makeInMemory();
    (void)first->createChat(ChatID(UUID::random()));
    EXPECT_EQ(first->loadAllChats().size(), 1u);
    EXPECT_THAT(second->loadAllChats(), IsEmpty());
    const auto file = folder.path() / "custom" / "chats.sqlite";
    (void)factory.makeCustom(Platform::Foundation::URL::fileURL(file))->loadAllChats();
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    // Neither memory nor custom storages touch the default location, and making the factory
    // creates nothing there.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "data"));
}

} // namespace
} // namespace RuvoPersistence
