/*
 * Defines the tables of the chat database as six SQL scripts and hands out one shared migrator
 * that runs them as named steps. Later steps build on earlier ones: "v3" alters a table of "v1"
 * and drops the one of "v2", and "v6" alters tables of "v1" and "v4". Every lasting table except
 * "settings" hangs off "chat" through cascading references, which SQLite follows only on
 * connections with foreign keys switched on. After "v6" a row inserted without a "position" is
 * numbered by a trigger: if the highest in its chat is 7, it gets 8.
 */
#include <RuvoPersistence/ChatDatabaseSchema.hpp>

namespace RuvoPersistence {

namespace {

// A message is split in two: the shared columns are in "message", the rest in a table for its
// type, keyed by the same ID. No constraint ties "messageType" to the table that holds the rest,
// so the writer must keep them in step. "settings" can hold one row: the check admits only ID 1,
// and inserting it again replaces the old row. Deleting the active chat leaves that row with a
// null "activeChatID".
constexpr const char* v1 = R"sql(
CREATE TABLE "chat" ("id" TEXT PRIMARY KEY, "createdAt" DATETIME NOT NULL);
CREATE TABLE "message" ("id" TEXT PRIMARY KEY, "chatID" TEXT NOT NULL REFERENCES "chat"("id") ON DELETE CASCADE, "turnID" TEXT NOT NULL, "messageType" TEXT NOT NULL, "createdAt" DATETIME NOT NULL);
CREATE INDEX "message_on_chatID" ON "message"("chatID");
CREATE INDEX "message_on_turnID" ON "message"("turnID");
CREATE TABLE "userMessage" ("messageID" TEXT PRIMARY KEY REFERENCES "message"("id") ON DELETE CASCADE, "text" TEXT NOT NULL);
CREATE TABLE "assistantMessage" ("messageID" TEXT PRIMARY KEY REFERENCES "message"("id") ON DELETE CASCADE, "text" TEXT NOT NULL);
CREATE TABLE "systemMessage" ("messageID" TEXT PRIMARY KEY REFERENCES "message"("id") ON DELETE CASCADE, "kind" TEXT NOT NULL, "kindDescription" TEXT);
CREATE TABLE "directToolCallMessage" ("messageID" TEXT PRIMARY KEY REFERENCES "message"("id") ON DELETE CASCADE, "toolName" TEXT NOT NULL, "manifestID" TEXT NOT NULL, "commandID" TEXT NOT NULL, "query" TEXT);
CREATE TABLE "fileAttachment" ("id" TEXT PRIMARY KEY, "messageID" TEXT NOT NULL REFERENCES "message"("id") ON DELETE CASCADE, "filePath" TEXT NOT NULL);
CREATE INDEX "fileAttachment_on_messageID" ON "fileAttachment"("messageID");
CREATE TABLE "settings" ("id" INTEGER PRIMARY KEY ON CONFLICT REPLACE CHECK ("id" = 1), "activeChatID" TEXT REFERENCES "chat"("id") ON DELETE SET NULL, "lastModified" DATETIME NOT NULL);
CREATE INDEX "idx_message_chatID_createdAt" ON "message"("chatID", "createdAt");
CREATE INDEX "idx_fileAttachment_messageID" ON "fileAttachment"("messageID");
)sql";

// Nothing reads or writes this table; "v3" drops it again.
constexpr const char* v2 = R"sql(
CREATE TABLE "skillManifest" ("manifestID" TEXT NOT NULL, "commandID" TEXT NOT NULL, "jsonText" TEXT NOT NULL, "updatedAt" DATETIME NOT NULL, PRIMARY KEY ("manifestID", "commandID"));
)sql";

// SQLite adds a NOT NULL column only with a non-null default, so assistant messages already stored
// become 'reply'. A tool call has at most one result, as "toolCallID" is the key of both tables,
// and the call and its "toolMessage" row must be there before the result. The dropped index
// covered the same column as "fileAttachment_on_messageID", which stays.
constexpr const char* v3 = R"sql(
ALTER TABLE "assistantMessage" ADD COLUMN "kind" TEXT NOT NULL DEFAULT 'reply';
CREATE TABLE "toolMessage" ("messageID" TEXT PRIMARY KEY REFERENCES "message"("id") ON DELETE CASCADE);
CREATE TABLE "toolCall" ("toolCallID" TEXT PRIMARY KEY, "messageID" TEXT NOT NULL REFERENCES "message"("id") ON DELETE CASCADE, "manifestID" TEXT NOT NULL, "commandID" TEXT NOT NULL, "parameters" TEXT NOT NULL);
CREATE INDEX "toolCall_on_messageID" ON "toolCall"("messageID");
CREATE TABLE "toolCallResult" ("toolCallID" TEXT PRIMARY KEY REFERENCES "toolCall"("toolCallID") ON DELETE CASCADE, "messageID" TEXT NOT NULL REFERENCES "toolMessage"("messageID") ON DELETE CASCADE, "status" TEXT NOT NULL, "rawOutput" TEXT NOT NULL, "usedParameters" TEXT NOT NULL, "followUpDirectToolCall" TEXT);
CREATE INDEX "toolCallResult_on_messageID" ON "toolCallResult"("messageID");
DROP TABLE "skillManifest";
DROP INDEX "idx_fileAttachment_messageID";
)sql";

// No reference links "sessionMessage" to "message": the two are separate records of a chat, and
// only deleting the chat clears both.
constexpr const char* v4 = R"sql(
CREATE TABLE "sessionMetadata" ("chatID" TEXT PRIMARY KEY REFERENCES "chat"("id") ON DELETE CASCADE, "systemPrompt" TEXT, "usage" TEXT NOT NULL, "model" TEXT NOT NULL, "updatedAt" DATETIME NOT NULL, "cwd" TEXT);
CREATE TABLE "sessionMessage" ("id" TEXT PRIMARY KEY, "chatID" TEXT NOT NULL REFERENCES "chat"("id") ON DELETE CASCADE, "createdAt" DATETIME NOT NULL, "role" TEXT NOT NULL, "content" TEXT NOT NULL);
CREATE INDEX "idx_sessionMessage_chatID_createdAt" ON "sessionMessage"("chatID", "createdAt");
)sql";

// The key allows one vote for a turn. "turnID" refers to no table, since several messages may
// share a turn, so deleting messages leaves the vote and deleting the chat removes it.
constexpr const char* v5 = R"sql(
CREATE TABLE "replyVote" ("turnID" TEXT PRIMARY KEY, "chatID" TEXT NOT NULL REFERENCES "chat"("id") ON DELETE CASCADE, "vote" TEXT NOT NULL);
CREATE INDEX "replyVote_on_chatID" ON "replyVote"("chatID");
)sql";

// The history and the session are read in the order they were written, which the clock need not follow: each row
// takes the place after the last of its chat as it is inserted, in whatever file, whoever inserts it. Rows already
// there keep the order they were read in before.
constexpr const char* v6 = R"sql(
ALTER TABLE "message" ADD COLUMN "position" INTEGER;
ALTER TABLE "sessionMessage" ADD COLUMN "position" INTEGER;
CREATE TEMP TABLE "placeOfRow" ("place" INTEGER PRIMARY KEY, "row" INTEGER UNIQUE);
INSERT INTO "placeOfRow" ("row") SELECT rowid FROM "message" ORDER BY "createdAt", rowid;
UPDATE "message" SET "position" = (SELECT "place" FROM "placeOfRow" WHERE "row" = "message".rowid);
DELETE FROM "placeOfRow";
INSERT INTO "placeOfRow" ("row") SELECT rowid FROM "sessionMessage" ORDER BY "createdAt", rowid;
UPDATE "sessionMessage" SET "position" = (SELECT "place" FROM "placeOfRow" WHERE "row" = "sessionMessage".rowid);
DROP TABLE "placeOfRow";
CREATE INDEX "idx_message_chatID_position" ON "message"("chatID", "position");
CREATE INDEX "idx_sessionMessage_chatID_position" ON "sessionMessage"("chatID", "position");
CREATE TRIGGER "message_position" AFTER INSERT ON "message" WHEN NEW."position" IS NULL BEGIN
UPDATE "message" SET "position" = (SELECT COALESCE(MAX("position"), 0) + 1 FROM "message" WHERE "chatID" = NEW."chatID") WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "sessionMessage_position" AFTER INSERT ON "sessionMessage" WHEN NEW."position" IS NULL BEGIN
UPDATE "sessionMessage" SET "position" = (SELECT COALESCE(MAX("position"), 0) + 1 FROM "sessionMessage" WHERE "chatID" = NEW."chatID") WHERE rowid = NEW.rowid;
END;
)sql";

Platform::SQLite::DatabaseMigrator makeMigrator() {
    Platform::SQLite::DatabaseMigrator migrator;
    // The order here is the order of registration, and the scripts rely on it: "v3" ahead of "v2"
    // would fail on dropping a table not yet made.
    const std::pair<const char*, const char*> steps[] = {{"v1", v1}, {"v2", v2}, {"v3", v3},
                                                         {"v4", v4}, {"v5", v5}, {"v6", v6}};
    for (const auto& [name, sql] : steps) {
        // The closure outlives `steps`, so it copies the pointer, which stays valid because it
        // points to a string literal. A reference to `sql` would dangle once this function
        // returns.
        migrator.registerMigration(name, [sql](Platform::SQLite::Database& db) { db.execute(sql); });
    }
    return migrator;
}

} // namespace

// The first call builds the migrator, and the language makes concurrent first calls wait for it.
// Later calls return the same object.
const Platform::SQLite::DatabaseMigrator& chatDatabaseMigrator() {
    // Never destroyed: a storage still opening on its queue when the process exits reads it after static
    // destruction has begun.
    static const auto* const migrator = new Platform::SQLite::DatabaseMigrator(makeMigrator());
    return *migrator;
}

} // namespace RuvoPersistence
