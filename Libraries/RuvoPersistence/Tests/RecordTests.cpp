/*
 * Tests the record types directly against a migrated in-memory SQLite database, without the
 * storage layer above them. Rows are written either through the records or by raw SQL; the latter
 * brings in values the records would not write themselves, such as odd date forms or unknown
 * roles. Reading then has to give an equal record, or throw a DecodingError whose path names the
 * offending column. The session tests build on the same fixture with helpers that add a chat, its
 * metadata and its messages.
 */
#include "PersistenceTestSupport.hpp"

#include <RuvoPersistence/ChatDatabaseSchema.hpp>
#include <RuvoPersistence/DatabaseUUID.hpp>
#include <RuvoPersistence/Records/Chat.hpp>
#include <RuvoPersistence/Records/ReplyVote.hpp>
#include <RuvoPersistence/Records/SessionAggregate.hpp>
#include <RuvoPersistence/Records/SessionMetadata.hpp>
#include <RuvoPersistence/Records/Settings.hpp>

#include <Platform/Foundation/JSONCoding.hpp>
#include <Platform/SQLite/TableRecord.hpp>

#include <gmock/gmock.h>

namespace RuvoPersistence {
namespace {

using Platform::Foundation::Date;
using Platform::Foundation::DecodingError;
using Platform::SQLite::Database;
using Platform::SQLite::DatabaseValue;
using namespace Testing;

// Upper case on purpose: this is the form expected in the columns and in JSON, while lower-case
// input must parse to the same identifier.
const char* const chatText = "7C9A2F3E-0B1D-4E5F-8A6B-9C0D1E2F3A4B";
const DatabaseUUID chatID = makeID(chatText);
// 2024-03-01T09:05:07.250Z
const Date marchFirst = Date::fromTimeIntervalSince1970(1709283907.25);

// Each test gets its own empty database with the current schema, so no rows carry over from one
// test to the next.
class RecordTests : public ::testing::Test {
protected:
    void SetUp() override {
        db = Database::openInMemory();
        chatDatabaseMigrator().migrate(*db);
    }
    // The table name is joined into the SQL because an identifier cannot be bound as a parameter.
    // COUNT(*) yields a row even for an empty table, so the result can be dereferenced.
    std::int64_t count(const std::string& table) {
        return db->fetchOne("SELECT COUNT(*) AS n FROM \"" + table + "\"")->decode<std::int64_t>("n");
    }
    std::unique_ptr<Database> db;
};

TEST_F(RecordTests, ChatColumnsAreUpperCaseUUIDTextAndFixedDates) {
    insert(*db, Chat{chatID, marchFirst});
    // Reads the raw values by position, past the record's own decoding, to pin down the stored
    // text. The date keeps three decimals: .25 seconds becomes .250.
    const auto raw = db->fetchOne(R"(SELECT "id", "createdAt" FROM "chat")");
    EXPECT_EQ(*(*raw)[0].text(), chatText);
    EXPECT_EQ(*(*raw)[1].text(), "2024-03-01 09:05:07.250");
    EXPECT_EQ(db->fetchOne<Chat>(R"(SELECT * FROM "chat")"), (Chat{chatID, marchFirst}));
}

// Reading accepts more than writing produces: UUID text in either case, text held as a blob, and
// dates as text, integer or real seconds since 1970.
TEST_F(RecordTests, ChatRowsReadEveryIdentifierAndDateFormAndRefuseTheRest) {
    struct Case {
        const char* name;
        DatabaseValue id;
        DatabaseValue createdAt;
        // Without a value the read must fail, and failingColumn then names the column to blame.
        // With a value failingColumn is null and is not looked at.
        std::optional<Chat> expected;
        const char* failingColumn;
    };
    const Case cases[] = {
        {"lower-case text", DatabaseValue("7c9a2f3e-0b1d-4e5f-8a6b-9c0d1e2f3a4b"),
         DatabaseValue("2024-03-01 09:05:07.250"), Chat{chatID, marchFirst}, nullptr},
        {"UTF-8 blobs", DatabaseValue(Platform::SQLite::Blob{chatText}),
         DatabaseValue(Platform::SQLite::Blob{"2024-03-01 09:05:07.250"}), Chat{chatID, marchFirst}, nullptr},
        {"integer date", DatabaseValue(chatText), DatabaseValue(std::int64_t(0)),
         Chat{chatID, Date::fromTimeIntervalSince1970(0)}, nullptr},
        {"real date", DatabaseValue(chatText), DatabaseValue(1709283907.25), Chat{chatID, marchFirst}, nullptr},
        {"numeric identifier", DatabaseValue(std::int64_t(42)), DatabaseValue("2024-03-01 09:05:07.250"), std::nullopt,
         "id"},
        {"text that is no UUID", DatabaseValue("chat-1"), DatabaseValue("2024-03-01 09:05:07.250"), std::nullopt, "id"},
        {"text that is no date", DatabaseValue(chatText), DatabaseValue("yesterday"), std::nullopt, "createdAt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is emptied for each case because the query has no WHERE clause and must find
        // just this case's row.
        db->execute(R"(DELETE FROM "chat")");
        db->execute(R"(INSERT INTO "chat" VALUES (?, ?))", {c.id, c.createdAt});
        if (c.expected) {
            EXPECT_EQ(db->fetchOne<Chat>(R"(SELECT * FROM "chat")"), c.expected);
            continue;
        }
        // Caught by hand instead of with EXPECT_THROW, because the error's path has to be
        // inspected. Reaching ADD_FAILURE means that bad input was decoded.
        try {
            (void)db->fetchOne<Chat>(R"(SELECT * FROM "chat")");
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.codingPathText(), c.failingColumn);
        }
    }
}

TEST(DatabaseUUIDTests, JSONIsOneStringAndBadTextIsDataCorrupted) {
    const Platform::Foundation::JSONEncoder encoder;
    const Platform::Foundation::JSONDecoder decoder;
    EXPECT_EQ(encoder.encode(chatID), std::string("\"") + chatText + "\"");
    EXPECT_EQ(decoder.decode<DatabaseUUID>("\"7c9a2f3e-0b1d-4e5f-8a6b-9c0d1e2f3a4b\""), chatID);
    try {
        (void)decoder.decode<DatabaseUUID>("\"nope\"");
        ADD_FAILURE() << "decoded";
    } catch (const DecodingError& error) {
        // Bad text is reported as corrupt data, and the message repeats the text, so a log shows
        // which value was refused.
        EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted);
        EXPECT_EQ(error.debugDescription(), "Invalid UUID string: nope");
    }
    EXPECT_EQ(chatID.description(), chatText);
    EXPECT_EQ(chatID.debugDescription(), std::string("DatabaseUUID(") + chatText + ")");
}

TEST_F(RecordTests, SettingsReadWithoutWritingAndUpdateCreatesTheOneRow) {
    const Settings& first = Settings::defaultValue();
    // Compares addresses: both calls must return the same object, so its lastModified cannot
    // differ between them.
    EXPECT_EQ(&first, &Settings::defaultValue());
    const Settings read = Settings::fetchOrDefault(*db);
    EXPECT_EQ(read.id, 1);
    EXPECT_EQ(read.activeChatID, std::nullopt);
    EXPECT_EQ(read.lastModified, first.lastModified);
    // Falling back to the default must not save it; the table is still empty after the read.
    EXPECT_EQ(count("settings"), 0);

    insert(*db, Chat{chatID, marchFirst});
    // There is no row yet, so this update has to insert one. The save further down then meets the
    // existing row with id 1 and replaces its values, clearing the active chat while the count
    // stays at 1.
    Settings{1, std::string(chatText), marchFirst}.update(*db);
    EXPECT_EQ(count("settings"), 1);
    const Settings stored = Settings::fetchOrDefault(*db);
    EXPECT_EQ(stored.activeChatID, std::string(chatText));
    EXPECT_EQ(stored.lastModified, marchFirst);
    Settings{1, std::nullopt, marchFirst}.save(*db);
    EXPECT_EQ(count("settings"), 1);
    EXPECT_EQ(Settings::fetchOrDefault(*db).activeChatID, std::nullopt);
}

TEST_F(RecordTests, AnyStoredVoteTextStillReads) {
    insert(*db, Chat{chatID, marchFirst});
    // "meh" is an arbitrary word. The vote is kept as plain text, so an unfamiliar value neither
    // fails the read nor gets changed.
    const ReplyVote odd{makeID("11111111-2222-4333-8444-555555555555"), chatID, "meh"};
    insert(*db, odd);
    EXPECT_EQ(db->fetchAll<ReplyVote>(R"(SELECT * FROM "replyVote")"), std::vector<ReplyVote>{odd});
}

class SessionRecordTests : public RecordTests {
protected:
    void addChat(const DatabaseUUID& id) { insert(*db, Chat{id, marchFirst}); }
    void addMetadata(const DatabaseUUID& id, Date updatedAt) {
        insert(*db, SessionMetadata{id, "be brief", "{}", "model-a", "/home", updatedAt});
    }
    // Inserts by SQL so that a test can store any role text. The offset is in seconds from
    // marchFirst. The returned record has the user role whatever was passed, so it equals the row
    // only when role is left at its default; the test that passes "system" ignores the result.
    SessionMessage addMessage(const DatabaseUUID& chat, const char* id, double offset, const char* role = "user") {
        db->execute(
            R"(INSERT INTO "sessionMessage" ("id", "chatID", "createdAt", "role", "content") VALUES (?, ?, ?, ?, '[]'))",
            Platform::SQLite::arguments(makeID(id), chat, marchFirst.addingTimeInterval(offset), std::string(role)));
        return {makeID(id), chat, marchFirst.addingTimeInterval(offset), RuvoDomain::SessionMessageRole::user, "[]"};
    }
};

TEST_F(SessionRecordTests, TheSessionHoldsItsMessagesInTheOrderWrittenAndConvertsFieldByField) {
    addChat(chatID);
    addMetadata(chatID, marchFirst);
    // Written first, though stamped later: the order is the writing's, whatever the clock said.
    const auto later = addMessage(chatID, "22222222-2222-4333-8444-555555555555", 2);
    const auto earlier = addMessage(chatID, "11111111-2222-4333-8444-555555555555", 1);
    const auto session = SessionAggregate::fetch(*db, chatID);
    ASSERT_TRUE(session);
    // The message stamped two seconds after marchFirst comes before the one stamped one second
    // after it. The identifiers run the other way too, so sorting by either would fail here.
    EXPECT_EQ(session->messages, (std::vector<SessionMessage>{later, earlier}));
    const RuvoDomain::HarnessSession harness = session->harnessSession();
    EXPECT_EQ(harness.chatID.value(), chatID.value());
    EXPECT_EQ(harness.metadata, (RuvoDomain::SessionMetadata{"be brief", "{}", "model-a", "/home", marchFirst}));
    ASSERT_EQ(harness.messages.size(), 2u);
    EXPECT_EQ(harness.messages[0], later.domainMessage());
    EXPECT_EQ(harness.messages[0].id.value(), later.id.value());
}

// Three chats cover the combinations: chatID has metadata and two messages, quiet has metadata
// only, and orphan has a message but no metadata.
TEST_F(SessionRecordTests, TheListingCountsInOneQueryAndSkipsChatsWithoutMetadata) {
    const DatabaseUUID quiet = makeID("8C9A2F3E-0B1D-4E5F-8A6B-9C0D1E2F3A4B");
    const DatabaseUUID orphan = makeID("9C9A2F3E-0B1D-4E5F-8A6B-9C0D1E2F3A4B");
    for (const auto& id : {chatID, quiet, orphan}) {
        addChat(id);
    }
    addMetadata(chatID, marchFirst);
    addMetadata(quiet, marchFirst.addingTimeInterval(60));
    addMessage(chatID, "11111111-2222-4333-8444-555555555555", 1);
    addMessage(chatID, "22222222-2222-4333-8444-555555555555", 2);
    addMessage(orphan, "33333333-2222-4333-8444-555555555555", 3);

    // The chat quiet was updated 60 seconds later and is expected first, although it was added
    // second. It is listed with a count of 0 rather than dropped for having no messages.
    EXPECT_EQ(SessionMetadataAggregate::fetchAll(*db),
              (std::vector<SessionMetadataAggregate>{{quiet, marchFirst.addingTimeInterval(60), 0},
                                                     {chatID, marchFirst, 2}}));
    // Metadata decides whether a session exists. Without it the fetch gives nullopt despite the
    // stored message; with it, a chat without messages gives an empty session.
    EXPECT_EQ(SessionAggregate::fetch(*db, orphan), std::nullopt);
    const auto empty = SessionAggregate::fetch(*db, quiet);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->messages.empty());
}

TEST_F(SessionRecordTests, AnUnknownRoleFailsTheWholeSessionRead) {
    addChat(chatID);
    addMetadata(chatID, marchFirst);
    addMessage(chatID, "11111111-2222-4333-8444-555555555555", 1);
    // The first message is readable and only the second has a bad role, yet no partial session may
    // be returned.
    addMessage(chatID, "22222222-2222-4333-8444-555555555555", 2, "system");
    try {
        (void)SessionAggregate::fetch(*db, chatID);
        ADD_FAILURE() << "read";
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.codingPathText(), "role");
    }
}

} // namespace
} // namespace RuvoPersistence
