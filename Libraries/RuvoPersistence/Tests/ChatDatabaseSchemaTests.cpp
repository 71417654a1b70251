/*
 * Checks the chat database's schema from two sides: how a file, new or of an older shape, is
 * brought to the current one, and which rows the finished schema refuses, replaces or deletes by
 * itself. The file tests build their starting point with SQL scripts or none, let a manager or a
 * storage open the file, then compare the dumped schema, the bytes or the rows read back. The
 * others migrate a database in memory and send it plain SQL, with no storage class between, so a
 * failure there points at the schema.
 */
#include "StorageTestSupport.hpp"

#include <RuvoPersistence/ChatDatabaseSchema.hpp>
#include <RuvoPersistence/DatabaseManager.hpp>

#include <Platform/SQLite/DatabaseError.hpp>

#include <gmock/gmock.h>

namespace RuvoPersistence {
namespace {

using Platform::Foundation::URL;
using Platform::SQLite::Database;
using Platform::SQLite::DatabaseError;
using namespace Testing;

/// Opens `file` through a manager and waits until it was read.
void openThroughManager(const std::filesystem::path& file) {
    // Destroyed on return, so this manager is gone by the time a caller dumps the file or compares
    // its bytes.
    DatabaseManager manager(URL::fileURL(file));
    manager.performRead([](Database&) {});
}

class ChatDatabaseSchemaTests : public LoggingTest {};

TEST_F(ChatDatabaseSchemaTests, ANewFileGetsExactlyTheSixthShape) {
    TemporaryFolder folder;
    const auto file = folder.path() / "ruvo-db.sqlite";
    openThroughManager(file);
    EXPECT_EQ(runShell(file, fixture("Fixtures/dump-schema.sql")), readFile(fixture("Golden/schema-v6.txt")));
    EXPECT_TRUE(recorder->lines().empty());
}

TEST_F(ChatDatabaseSchemaTests, AFileWithTheFirstTwoStepsGetsOnlyTheLaterOnes) {
    TemporaryFolder folder;
    const auto file = folder.path() / "ruvo-db.sqlite";
    runShell(file, fixture("Fixtures/v1-v2.sql"));
    openThroughManager(file);
    EXPECT_TRUE(recorder->lines().empty());
    // The later steps ran on top of the old ones, the same shape as a new file has.
    EXPECT_EQ(runShell(file, fixture("Fixtures/dump-schema.sql")), readFile(fixture("Golden/schema-v6.txt")));
    auto db = Database::open(file);
    // Equal schemas say nothing of the rows, so the old file's row is read back too: still the
    // only one, with its text kept and a kind that reads as a reply.
    const auto rows = db->fetchAll(R"(SELECT "text", "kind" FROM "assistantMessage")");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].decode<std::string>("text"), "Hello there");
    EXPECT_EQ(rows[0].decode<std::string>("kind"), "reply");
}

TEST_F(ChatDatabaseSchemaTests, AFileOfTheFifthShapeKeepsTheOrderItWasReadInAndLaterRowsComeAfter) {
    TemporaryFolder folder;
    const auto file = folder.path() / "ruvo-db.sqlite";
    runShell(file, fixture("Fixtures/v5-clock-went-back.sql"));
    const ChatID chat(*RuvoDomain::UUID::parse("7C9A2F3E-0B1D-4E5F-8A6B-9C0D1E2F3A4B"));
    const auto texts = [&](DatabaseAppStorage& storage) {
        std::vector<std::string> shown;
        for (const auto& message : storage.loadMessages(chat)) {
            std::visit(
                [&](const auto& envelope) {
                    // Compiled for each kind of message the variant can hold; a kind whose content
                    // has no text member adds nothing, so it is missing from the list.
                    if constexpr (requires { envelope.content().text; }) {
                        shown.push_back(envelope.content().text);
                    }
                },
                message.value());
        }
        return shown;
    };
    const auto sessionContents = [&](DatabaseAppStorage& storage) {
        std::vector<std::string> contents;
        for (const auto& message : storage.loadSession(chat)->messages) {
            contents.push_back(message.content);
        }
        return contents;
    };
    {
        // Stamped before every row already there, as a clock set back would stamp it.
        DatabaseAppStorage storage(URL::fileURL(file),
                                   [] { return Platform::Foundation::Date::fromTimeIntervalSince1970(0); });
        EXPECT_EQ(texts(storage),
                  (std::vector<std::string>{"Second question", "Second answer", "First question", "First answer"}));
        storage.store(RuvoDomain::AnyChatMessage(RuvoDomain::ChatMessage<RuvoDomain::UserQuery>(
                          MessageID(RuvoDomain::UUID::random()), chat, TurnID(RuvoDomain::UUID::random()),
                          RuvoDomain::UserQuery{"Third question", {}, std::nullopt, std::nullopt})),
                      chat);
        storage.appendSessionMessages(
            {{MessageID(RuvoDomain::UUID::random()), chat, Platform::Foundation::Date::fromTimeIntervalSince1970(0),
              RuvoDomain::SessionMessageRole::user, "[\"Third question\"]"}},
            chat, Platform::Foundation::Date::fromTimeIntervalSince1970(0));
    }
    // A copy of the program that knows no places writes a row all the same: it takes the place after the others.
    Database::open(file)->execute(R"(INSERT INTO "message" ("id", "chatID", "turnID", "messageType", "createdAt")
        VALUES ('11111111-0000-4000-8000-000000000009', '7C9A2F3E-0B1D-4E5F-8A6B-9C0D1E2F3A4B',
                'AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE', 'user', '2000-01-01 00:00:00.000');
        INSERT INTO "userMessage" VALUES ('11111111-0000-4000-8000-000000000009', 'An older copy''s question'))");
    // The first storage was destroyed at the end of its block, so the order seen here has to come
    // from the file and not from what that object held in memory.
    DatabaseAppStorage restarted(URL::fileURL(file));
    EXPECT_EQ(texts(restarted),
              (std::vector<std::string>{"Second question", "Second answer", "First question", "First answer",
                                        "Third question", "An older copy's question"}));
    // The row written by plain SQL went to the message tables only, so the session ends at the
    // third question while the chat above has one entry more.
    EXPECT_EQ(sessionContents(restarted),
              (std::vector<std::string>{"[\"Second question\"]", "[\"Second answer\"]", "[\"First question\"]",
                                        "[\"First answer\"]", "[\"Third question\"]"}));
    EXPECT_TRUE(recorder->lines().empty());
}

TEST_F(ChatDatabaseSchemaTests, AFullyMigratedFileStaysByteIdentical) {
    TemporaryFolder folder;
    const auto file = folder.path() / "ruvo-db.sqlite";
    openThroughManager(file);
    const std::string before = readFile(file);
    openThroughManager(file);
    // Bytes are compared, not the schema: a second opening that rewrote part of the file to the
    // same effect would fail here.
    EXPECT_EQ(readFile(file), before);
}

// Gives each test a migrated database of its own, which `fillChat` fills with raw rows. The
// cascades and refused references show only while the connection enforces foreign keys, a setting
// SQLite keeps per connection.
class OwnedRowsTests : public ::testing::Test {
protected:
    void SetUp() override {
        db = Database::openInMemory();
        chatDatabaseMigrator().migrate(*db);
    }

    /// A chat with one row in every table it owns, directly or through its messages.
    void fillChat(const std::string& chat, const std::string& tag) {
        const std::string d = "2024-03-01 09:05:07.250";
        // With the tag A, `id('1')` gives A1AAAAAA-0000-4000-8000-000000000000. The tag must be a
        // single hex digit for the text to keep the form of a UUID, and must differ between chats
        // so that their keys do not collide.
        const auto id = [&](char c) { return tag + std::string(1, c) + "AAAAAA-0000-4000-8000-000000000000"; };
        const std::string user = id('1'), assistant = id('2'), system = id('3'), direct = id('4'), tool = id('5'),
                          call = id('6');
        db->execute(R"(INSERT INTO "chat" VALUES (?, ?))", {chat, d});
        // The message rows go in first, since the rows of each kind below refer to them. The sixth
        // is a second assistant message, there to own the tool call.
        for (const auto& [message, type] : {std::pair{user, "user"},
                                            {assistant, "assistant"},
                                            {system, "system"},
                                            {direct, "directToolCall"},
                                            {tool, "tool"},
                                            {call, "assistant"}}) {
            db->execute(R"(INSERT INTO "message" ("id", "chatID", "turnID", "messageType", "createdAt")
                           VALUES (?, ?, ?, ?, ?))",
                        {message, chat, id('9'), type, d});
        }
        db->execute(R"(INSERT INTO "userMessage" VALUES (?, 'hi'))", {user});
        db->execute(R"(INSERT INTO "fileAttachment" VALUES (?, ?, '/tmp/a'))", {id('7'), user});
        db->execute(R"(INSERT INTO "assistantMessage" VALUES (?, 'hello', 'reply'))", {assistant});
        db->execute(R"(INSERT INTO "assistantMessage" VALUES (?, 'calling', 'toolCall'))", {call});
        db->execute(R"(INSERT INTO "systemMessage" VALUES (?, 'cancelled', NULL))", {system});
        db->execute(R"(INSERT INTO "directToolCallMessage" VALUES (?, 'scan', 'm', 'c', NULL))", {direct});
        db->execute(R"(INSERT INTO "toolCall" VALUES (?, ?, 'm', 'c', '{}'))", {tag + "-call", call});
        db->execute(R"(INSERT INTO "toolMessage" VALUES (?))", {tool});
        // A result names both its call and its tool message, so the two rows before it must
        // already be there.
        db->execute(R"(INSERT INTO "toolCallResult" VALUES (?, ?, 'success', 'ok', '{}', NULL))",
                    {tag + "-call", tool});
        db->execute(R"(INSERT INTO "sessionMetadata" VALUES (?, NULL, '', '', ?, NULL))", {chat, d});
        db->execute(R"(INSERT INTO "sessionMessage" ("id", "chatID", "createdAt", "role", "content")
                       VALUES (?, ?, ?, 'user', '[]'))",
                    {id('8'), chat, d});
        db->execute(R"(INSERT INTO "replyVote" VALUES (?, ?, 'up'))", {id('9'), chat});
    }

    // A table name cannot be bound as a value, so it is joined into the text. COUNT yields one row
    // even for an empty table, hence the direct dereference.
    std::int64_t count(const std::string& table) {
        return db->fetchOne("SELECT COUNT(*) AS n FROM \"" + table + "\"")->decode<std::int64_t>("n");
    }

    // Answers 0 when the statement goes through, and its effect then stays in the database. The
    // extended code tells which constraint refused: 787 is SQLite's for a foreign key, 275 for a
    // CHECK.
    int failureCode(const std::string& sql, const Platform::SQLite::StatementArguments& values) {
        try {
            db->execute(sql, values);
        } catch (const DatabaseError& error) {
            return error.extendedResultCode();
        }
        return 0;
    }

    std::unique_ptr<Database> db;
};

TEST_F(OwnedRowsTests, DeletingAChatEmptiesEveryTableItOwnsAndClearsTheActiveChat) {
    const std::string gone = "7C9A2F3E-0B1D-4E5F-8A6B-9C0D1E2F3A4B", kept = "8C9A2F3E-0B1D-4E5F-8A6B-9C0D1E2F3A4B";
    fillChat(gone, "A");
    fillChat(kept, "B");
    db->execute(R"(INSERT INTO "settings" VALUES (1, ?, '2024-03-01 09:05:07.250'))", {gone});
    db->execute(R"(DELETE FROM "chat" WHERE "id" = ?)", {gone});
    // What the kept chat alone accounts for: with both filled there were 12 messages and 4
    // assistant messages, so 6 and 2 mean one chat's worth of rows went.
    const std::pair<const char*, std::int64_t> expected[] = {
        {"chat", 1},
        {"message", 6},
        {"userMessage", 1},
        {"assistantMessage", 2},
        {"systemMessage", 1},
        {"directToolCallMessage", 1},
        {"fileAttachment", 1},
        {"toolCall", 1},
        {"toolMessage", 1},
        {"toolCallResult", 1},
        {"sessionMetadata", 1},
        {"sessionMessage", 1},
        {"replyVote", 1},
        {"settings", 1},
    };
    for (const auto& [table, rows] : expected) {
        EXPECT_EQ(count(table), rows) << table;
    }
    // The settings row itself stays, as counted above; only its reference to the deleted chat
    // becomes null.
    EXPECT_EQ(
        db->fetchOne(R"(SELECT "activeChatID" FROM "settings")")->decode<std::optional<std::string>>("activeChatID"),
        std::nullopt);
}

TEST_F(OwnedRowsTests, AToolCallResultNeedsItsCallAndItsToolMessage) {
    const std::string chat = "7C9A2F3E-0B1D-4E5F-8A6B-9C0D1E2F3A4B";
    fillChat(chat, "A");
    const char* insert = R"(INSERT INTO "toolCallResult" VALUES (?, ?, 'success', 'ok', '{}', NULL))";
    const std::string toolMessage = "A5AAAAAA-0000-4000-8000-000000000000";
    db->execute(R"(INSERT INTO "toolCall" VALUES ('second', 'A6AAAAAA-0000-4000-8000-000000000000', 'm', 'c', '{}'))");
    EXPECT_EQ(failureCode(insert, {"no-such-call", toolMessage}), 787);
    // The id is that of the system or assistant kind, so it exists among the messages; the
    // reference wants a row of the tool message table, and being a message is not enough.
    EXPECT_EQ(failureCode(insert, {"second", "A2AAAAAA-0000-4000-8000-000000000000"}), 787); // not a tool message
    EXPECT_EQ(failureCode(insert, {"second", toolMessage}), 0);
}

TEST_F(OwnedRowsTests, TheSettingsTableHoldsOneRowWithIdentifierOne) {
    db->execute(R"(INSERT INTO "settings" VALUES (1, NULL, '2024-03-01 09:05:07.250'))");
    // The statement has no conflict clause, yet the second row takes the place of the first
    // instead of failing, so the schema itself settles the clash.
    db->execute(R"(INSERT INTO "settings" VALUES (1, NULL, '2024-03-02 10:00:00.000'))");
    EXPECT_EQ(count("settings"), 1);
    EXPECT_EQ(db->fetchOne(R"(SELECT "lastModified" FROM "settings")")->decode<std::string>("lastModified"),
              "2024-03-02 10:00:00.000");
    // Two different refusals: an identifier other than 1 breaks a CHECK, while an active chat that
    // does not exist breaks the foreign key.
    EXPECT_EQ(failureCode(R"(INSERT INTO "settings" VALUES (2, NULL, '2024-03-01 09:05:07.250'))", {}), 275);
    EXPECT_EQ(failureCode(R"(INSERT INTO "settings" VALUES (1, 'nobody', '2024-03-01 09:05:07.250'))", {}), 787);
}

} // namespace
} // namespace RuvoPersistence
