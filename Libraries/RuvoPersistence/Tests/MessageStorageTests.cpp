/*
 * Stores chat messages through the storage object and loads them back, comparing the result with
 * values built in the test. Where the stored form matters, the tests go around the storage and
 * work on the tables by SQL through settled(), either to read a column or to alter a row before
 * the next load. Time comes from a clock that the tests move by hand, so equal, rising and falling
 * timestamps can be set up exactly. The recorder holds the logged lines, which lets a test check
 * what was reported as well as what was returned.
 */
#include "StorageTestSupport.hpp"

#include <RuvoPersistence/MessageStorageError.hpp>
#include <RuvoPersistence/Records/MessageAggregate.hpp>

#include <Platform/SQLite/DatabaseError.hpp>

#include <gmock/gmock.h>

#include <fmt/format.h>

namespace RuvoPersistence {
namespace {

using namespace RuvoDomain;
using namespace Testing;
using Platform::Foundation::Date;
using Platform::Foundation::URL;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

using SystemKind = SystemMessageContent::Kind;

// Builds attachments from plain paths. The order of the list is kept, which the comparisons of
// whole messages rely on.
std::vector<FileSystemItem> files(std::initializer_list<const char*> paths) {
    std::vector<FileSystemItem> items;
    for (const char* path : paths) {
        items.push_back({URL::fileURL(path)});
    }
    return items;
}

ToolParameters everyKindOfParameter() {
    return {
        {"count", ToolParameterValue(std::int64_t{3})},
        {"ratio", ToolParameterValue(0.5f)},
        {"deep", ToolParameterValue(true)},
        {"name", ToolParameterValue(std::string("Caches / \"old\""))},
        {"where", ToolParameterValue(*URL::parse("https://example.com/a?b=c"))},
        {"since", ToolParameterValue(Date::fromTimeIntervalSince1970(1709283907.25))},
        {"list", ToolParameterValue(ToolParameterValue::Array{ToolParameterValue(std::string("a")),
                                                              ToolParameterValue(std::int64_t{-1})})},
    };
}

// The query is left empty and the path contains a space. The same call serves as a message of its
// own, as the follow-up of a tool call result, and as the content of the golden file, so changing
// it here also changes what that file has to hold.
DirectToolCall followUpCall() {
    return DirectToolCall{"Scan", RuvoToolID("com.example.cleaner", "scan"), std::nullopt,
                          files({"/Users/me/Downloads/Report 2024.pdf"})};
}

// Every test starts with two empty chats. Creating them logs one line each, and those lines come
// first in the recorder unless a test calls recordAfresh().
class MessageStorageTests : public StorageTest {
protected:
    // The base set-up runs before the chats are created, because creating them already uses the
    // storage.
    void SetUp() override {
        StorageTest::SetUp();
        (void)storage->createChat(chat);
        (void)storage->createChat(otherChat);
    }
};

// Each case gives the message to store and the message expected back. The two differ only for the
// user query, which loses its last two fields, and for the tool call result, which loses its
// attachments and display text; the other cases must come back unchanged.
TEST_F(MessageStorageTests, EveryCaseLoadsBackAsStoredLessWhatIsNotStored) {
    const auto card = fixtureValue<ConfirmationCard>("ConfirmationCard.json");
    const auto folderCard = fixtureValue<FolderCard>("FolderCard.json");
    const RuvoDomain::ToolCallResult result{Phantom<RuvoDomain::ToolCall, std::string>("call-1"),
                                            RuvoDomain::ToolCallResult::ExecutionStatus::failure,
                                            "{\"freed\":0}",
                                            everyKindOfParameter(),
                                            followUpCall(),
                                            files({"/tmp/x"}),
                                            "Shown to the user"};
    // The parameters and the follow-up call stay in the expected value, including the file of the
    // follow-up call. Only the result's own attachments and display text are dropped.
    RuvoDomain::ToolCallResult resultAsLoaded = result;
    resultAsLoaded.attachments = {};
    resultAsLoaded.displayText = std::nullopt;

    struct Case {
        const char* name;
        AnyChatMessage stored;
        AnyChatMessage loaded;
    };
    // Turns a small number into a fixed UUID by padding it to twelve digits: id(7) ends in
    // 000000000007. The stored and the expected envelope are built separately, so both need the
    // same identifier to compare equal.
    const auto id = [](int n) { return *UUID::parse(fmt::format("00000000-0000-4000-8000-{:012}", n)); };
    // This message sets "deepClean" and the tip source, which the expected one below has as
    // nullopt. The paths hold a space and a non-ASCII letter to show that both survive.
    const auto user = envelope(
        UserQuery{"Clean my Mac", files({"/Users/me/a b.txt", "/tmp/ü.png"}), "deepClean", ChatRequestSource::tip},
        chat, id(1));
    const std::vector<Case> cases = {
        {"user", user,
         envelope(UserQuery{"Clean my Mac", files({"/Users/me/a b.txt", "/tmp/ü.png"}), std::nullopt, std::nullopt},
                  chat, id(1))},
        {"direct tool call",
         envelope(DirectToolCall{"Scan", RuvoToolID("m", "c"), "large files", files({"/tmp/a"})}, chat, id(2)),
         envelope(DirectToolCall{"Scan", RuvoToolID("m", "c"), "large files", files({"/tmp/a"})}, chat, id(2))},
        {"direct tool call without query", envelope(followUpCall(), chat, id(3)),
         envelope(followUpCall(), chat, id(3))},
        {"generic failure",
         envelope(SystemMessageContent(SystemKind::turnFailure(TurnFailureReason::generic("boom"))), chat, id(4)),
         envelope(SystemMessageContent(SystemKind::turnFailure(TurnFailureReason::generic("boom"))), chat, id(4))},
        {"authentication failure",
         envelope(SystemMessageContent(SystemKind::turnFailure(TurnFailureReason::authentication("signed out"))), chat,
                  id(5)),
         envelope(SystemMessageContent(SystemKind::turnFailure(TurnFailureReason::authentication("signed out"))), chat,
                  id(5))},
        {"known failure",
         envelope(SystemMessageContent(
                      SystemKind::turnFailure(TurnFailureReason::known(TurnFailureReason::Kind::quotaExceeded))),
                  chat, id(6)),
         envelope(SystemMessageContent(
                      SystemKind::turnFailure(TurnFailureReason::known(TurnFailureReason::Kind::quotaExceeded))),
                  chat, id(6))},
        {"cancelled", envelope(SystemMessageContent(SystemKind::cancelled()), chat, id(7)),
         envelope(SystemMessageContent(SystemKind::cancelled()), chat, id(7))},
        {"confirmation card", envelope(SystemMessageContent(SystemKind::confirmationCard(card)), chat, id(8)),
         envelope(SystemMessageContent(SystemKind::confirmationCard(card)), chat, id(8))},
        {"folder card", envelope(SystemMessageContent(SystemKind::folderCard(folderCard)), chat, id(9)),
         envelope(SystemMessageContent(SystemKind::folderCard(folderCard)), chat, id(9))},
        {"assistant", envelope(AssistantReply{"Done.", files({"/tmp/report.txt"})}, chat, id(10)),
         envelope(AssistantReply{"Done.", files({"/tmp/report.txt"})}, chat, id(10))},
        {"tool call",
         envelope(
             ToolCallReply{"Let me look.", RuvoDomain::ToolCall(Phantom<RuvoDomain::ToolCall, std::string>("call-1"),
                                                                RuvoToolID("m", "c"), everyKindOfParameter())},
             chat, id(11)),
         envelope(
             ToolCallReply{"Let me look.", RuvoDomain::ToolCall(Phantom<RuvoDomain::ToolCall, std::string>("call-1"),
                                                                RuvoToolID("m", "c"), everyKindOfParameter())},
             chat, id(11))},
        {"tool call result", envelope(ToolCallResultReply{result}, chat, id(12)),
         envelope(ToolCallResultReply{resultAsLoaded}, chat, id(12))},
    };
    std::vector<AnyChatMessage> expected;
    for (const Case& c : cases) {
        // One second between messages gives each its own timestamp, so the expected order does not
        // depend on how ties are settled.
        clock.advance(1);
        // The chat argument is not consulted: every message goes to the chat it carries.
        storage->store(c.stored, otherChat);
        expected.push_back(c.loaded);
    }
    const auto loaded = storage->loadMessages(chat);
    // The sizes are asserted first because the loop indexes both vectors; with a shorter result it
    // would read past the end.
    ASSERT_EQ(loaded.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(loaded[i], expected[i]) << cases[i].name;
    }
    EXPECT_TRUE(storage->loadMessages(otherChat).empty());
    // Two files from the user query and one each from the two direct tool calls and the assistant
    // reply make five. The result's "/tmp/x" and the file inside its follow-up call add no rows.
    EXPECT_EQ(count("fileAttachment"), 5);
    // The first row is the first file of the first message. The column holds a plain path: the
    // space is a space, not %20.
    EXPECT_EQ(settled()
                  .fetchOne(R"(SELECT "filePath" FROM "fileAttachment" ORDER BY rowid)")
                  ->decode<std::string>("filePath"),
              "/Users/me/a b.txt");
}

// Checks the text in the columns themselves, since a round trip would also pass if writing and
// reading changed their format together.
TEST_F(MessageStorageTests, StructuredColumnsAreSortedJSONWithMillisecondDates) {
    // A call without parameters, so that the column is seen to hold an empty object rather than
    // NULL. The result stored next names the same call, "bare".
    storage->store(envelope(ToolCallReply{"", RuvoDomain::ToolCall(Phantom<RuvoDomain::ToolCall, std::string>("bare"),
                                                                   RuvoToolID("m", "c"), {})},
                            chat),
                   chat);
    const RuvoDomain::ToolCallResult result{
        Phantom<RuvoDomain::ToolCall, std::string>("bare"),
        RuvoDomain::ToolCallResult::ExecutionStatus::success,
        "ok",
        {{"since", ToolParameterValue(Date::fromTimeIntervalSince1970(1709283907.25))}},
        followUpCall(),
        {},
        std::nullopt};
    // The identifier is kept so that the expected message can be built again at the end, after the
    // follow-up call has been removed from the row.
    const auto resultID = UUID::random();
    storage->store(envelope(ToolCallResultReply{result}, chat, resultID), chat);
    RuvoDomain::ToolCallResult withoutFollowUp = result;
    withoutFollowUp.followUpDirectToolCall = std::nullopt;

    EXPECT_EQ(settled().fetchOne(R"(SELECT "parameters" FROM "toolCall")")->decode<std::string>("parameters"), "{}");
    const auto row = settled().fetchOne(R"(SELECT * FROM "toolCallResult")");
    // Dates are whole milliseconds since 1970: 1709283907.25 seconds times 1000 is 1709283907250.
    EXPECT_EQ(row->decode<std::string>("usedParameters"), R"({"since":{"date":{"_0":1709283907250}}})");
    EXPECT_EQ(row->decode<std::string>("status"), "success");
    // The golden file ends with a line break that the column does not have, so one is added before
    // comparing.
    EXPECT_EQ(row->decode<std::string>("followUpDirectToolCall") + "\n",
              readFile(fixture("Golden/followUpDirectToolCall.json")));

    // The row is changed by SQL after it was stored, so the load has to deal with a real NULL in a
    // column that held a call.
    settled().execute(R"(UPDATE "toolCallResult" SET "followUpDirectToolCall" = NULL)");
    EXPECT_EQ(storage->loadMessages(chat).back(),
              AnyChatMessage(envelope(ToolCallResultReply{withoutFollowUp}, chat, resultID)))
        << "NULL reads as no follow-up call";
}

// A confirmation card stored again under its own identifier is an update, unlike the turn failure
// in the next test, for which a second store throws.
TEST_F(MessageStorageTests, ALaterCardStateReplacesTheStoredOneInPlace) {
    const auto card = fixtureValue<ConfirmationCard>("ConfirmationCard.json");
    const auto cardID = UUID::random();
    const auto before = envelope(AssistantReply{"before", {}}, chat);
    const auto after = envelope(AssistantReply{"after", {}}, chat);
    // All states share cardID, which is what makes the later stores hit the first card's record.
    const auto cardMessage = [&](ConfirmationCard::State state) {
        return envelope(SystemMessageContent(SystemKind::confirmationCard(card.with(state))), chat, cardID);
    };
    storage->store(before, chat);
    clock.advance(1);
    storage->store(cardMessage(ConfirmationCard::State::pending()), chat);
    clock.advance(1);
    storage->store(after, chat);
    clock.advance(1);
    // The clock now stands later than at the "after" message. If the new state took a new
    // timestamp or a new row, the card would load last instead of between the two replies.
    storage->store(cardMessage(ConfirmationCard::State::confirmed()), chat);
    storage->store(cardMessage(ConfirmationCard::State::cleaned("1 GB")), chat);

    EXPECT_THAT(storage->loadMessages(chat),
                ElementsAre(AnyChatMessage(before),
                            AnyChatMessage(cardMessage(ConfirmationCard::State::cleaned("1 GB"))),
                            AnyChatMessage(after)));
    // Five stores leave three messages, and the three card states share one system row.
    EXPECT_EQ(count("message"), 3);
    EXPECT_EQ(count("systemMessage"), 1);
}

// The second store collides on the identifier with the same kind of message, the third with
// another kind. In both cases the whole write must be undone, not just the statement that failed.
TEST_F(MessageStorageTests, AMessageStoredTwiceFailsAndLeavesNoPart) {
    const auto failure = envelope(SystemMessageContent(SystemKind::turnFailure(TurnFailureReason::generic("x"))), chat);
    storage->store(failure, chat);
    EXPECT_THROW(storage->store(failure, chat), Platform::SQLite::DatabaseError);
    // Reuses the failure's identifier and brings an attachment, so that leftovers would show in
    // two more tables.
    const auto user =
        envelope(UserQuery{"hi", files({"/tmp/a"}), std::nullopt, std::nullopt}, chat, failure.identifier().value());
    EXPECT_THROW(storage->store(user, chat), Platform::SQLite::DatabaseError);
    EXPECT_EQ(count("message"), 1);
    EXPECT_EQ(count("userMessage"), 0);
    EXPECT_EQ(count("fileAttachment"), 0);
    const auto messages = recorder->messages();
    ASSERT_EQ(messages.size(), 4u); // two chats created, two failed writes
    // Index 2 is the first failed store, after the lines for the two chats. 19 is SQLite's code
    // for a violated constraint.
    EXPECT_THAT(messages[2], HasSubstr("Database write operation failed: SQLite error 19: UNIQUE constraint failed"));
}

TEST_F(MessageStorageTests, AMessageThatCannotBeReadIsLeftOutWithALineNamingTheFileAndTheRestShows) {
    const auto fine = envelope(AssistantReply{"fine", {}}, chat);
    storage->store(fine, chat);
    storage->store(envelope(UserQuery{"hi", {}, std::nullopt, std::nullopt}, chat), chat);
    struct Case {
        const char* name;
        const char* breakIt;
        std::vector<AnyChatMessage> left;
    };
    // The file is whole: the records are as it holds them, not damage of it.
    const Case cases[] = {
        {"user part", R"(DELETE FROM "userMessage")", {fine}},
        {"assistant part", R"(DELETE FROM "assistantMessage")", {}},
        {"tool call row", R"(UPDATE "assistantMessage" SET "kind" = 'toolCall')", {}},
    };
    // The cases run one after another on the same database, so damage adds up: the first takes the
    // user part and leaves "fine", the second takes the assistant part as well and nothing
    // remains.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each case lets ElementsAre demand exactly one line per load, even
        // where two messages are unreadable.
        recordAfresh();
        settled().execute(c.breakIt);
        EXPECT_EQ(storage->loadMessages(chat), c.left);
        EXPECT_THAT(recorder->messages(), ElementsAre(HasSubstr("messages of the chat " + chat.value().uuidString() +
                                                                " in the database file " + file().string() +
                                                                " cannot be read; they are left out of its history")));
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "ruvo-db.damaged-1.sqlite"));
    // A read that fails names the file too.
    settled().execute(R"(INSERT INTO "sessionMetadata" VALUES (?, NULL, '', '', '2024-03-01 09:05:07.250', NULL))",
                      Platform::SQLite::arguments(DatabaseUUID(chat.value())));
    // The session's metadata row is in place by now, so the role 'robot' is what makes this read
    // fail.
    settled().execute(R"(INSERT INTO "sessionMessage" ("id", "chatID", "createdAt", "role", "content")
                         VALUES ('11111111-2222-4333-8444-555555555555', ?, '2024-03-01 09:05:07.250', 'robot', '[]'))",
                      Platform::SQLite::arguments(DatabaseUUID(chat.value())));
    // The session is read as a whole or not at all: one bad role throws, whereas the history above
    // only leaves out the message it cannot read.
    EXPECT_THROW((void)storage->loadSession(chat), Platform::Foundation::DecodingError);
    EXPECT_THAT(recorder->messages().back(),
                StartsWith("Database read operation failed in the database file " + file().string() + ": "));
}

TEST_F(MessageStorageTests, StoredSystemKindsReadLeniently) {
    const auto failure = envelope(SystemMessageContent(SystemKind::turnFailure(TurnFailureReason::generic("x"))), chat);
    storage->store(failure, chat);
    // Overwrites the kind and description of the single system row and loads the chat again. Each
    // call replaces what the previous one set, so the checks below do not need to undo anything.
    const auto read = [&](const char* kind, std::optional<std::string> description) {
        settled().execute(R"(UPDATE "systemMessage" SET "kind" = ?, "kindDescription" = ?)",
                          Platform::SQLite::arguments(std::string(kind), description));
        return storage->loadMessages(chat);
    };
    // The expected history: one failure message that keeps the identifier of the row being
    // rewritten.
    const auto failed = [&](TurnFailureReason reason) {
        return std::vector<AnyChatMessage>{envelope(SystemMessageContent(SystemKind::turnFailure(std::move(reason))),
                                                    chat, failure.identifier().value())};
    };
    EXPECT_EQ(read("turnFailureKnown", "network"), failed(TurnFailureReason::known(TurnFailureReason::Kind::network)));
    // A failure name that is not known is kept as the text of a generic failure, so "flood" is
    // still shown; a missing one becomes empty text.
    EXPECT_EQ(read("turnFailureKnown", "flood"), failed(TurnFailureReason::generic("flood")));
    EXPECT_EQ(read("turnFailureKnown", std::nullopt), failed(TurnFailureReason::generic("")));
    EXPECT_EQ(read("turnFailureAuthentication", std::nullopt), failed(TurnFailureReason::authentication("")));
    EXPECT_EQ(
        read("cancelled", "ignored").front(),
        AnyChatMessage(envelope(SystemMessageContent(SystemKind::cancelled()), chat, failure.identifier().value())));
    // A kind that cannot be mapped drops the message from the history and does not throw.
    EXPECT_TRUE(read("unknown", "anything").empty());
    EXPECT_TRUE(read("bogus", std::nullopt).empty());
    // Makes sure that nullopt was bound as SQL NULL. Had it been stored as empty text, the checks
    // for a missing description above would have tested something else.
    EXPECT_EQ(settled()
                  .fetchOne(R"(SELECT "kindDescription" FROM "systemMessage")")
                  ->decode<std::optional<std::string>>("kindDescription"),
              std::nullopt);
    // A card that cannot be read is left out with a line, as any record that cannot be read.
    EXPECT_TRUE(read("confirmationCard", std::nullopt).empty());
    // Valid JSON is not enough: an object without the card's fields is also left out.
    EXPECT_TRUE(read("folderCard", "{}").empty());
}

TEST_F(MessageStorageTests, TheHistoryAndTheSessionFollowTheOrderOfWritingWhateverTheClock) {
    // Between the writes the clock is set two hours back and right again, then a year ahead and right again, and a
    // reply streams across a step back of half a minute.
    const double steps[] = {0, 1, -7200, 1, 7200, 1, 365 * 86400.0, 1, -365 * 86400.0, -30};
    std::vector<AnyChatMessage> written;
    std::vector<RuvoDomain::SessionMessage> session;
    for (std::size_t n = 0; n < std::size(steps); ++n) {
        // The steps add up, so the turns are written at 0, 1, -7199, -7198, 2, 3, 31536003,
        // 31536004, 4 and -26 seconds. Ordering by these times would put turn 2 first and turn 7
        // last.
        clock.advance(steps[n]);
        const std::string text = "Turn " + std::to_string(n);
        written.push_back(n % 2 == 0 ? AnyChatMessage(envelope(UserQuery{text, {}, std::nullopt, std::nullopt}, chat))
                                     : AnyChatMessage(envelope(AssistantReply{text, {}}, chat)));
        storage->store(written.back(), chat);
        session.push_back({MessageID(UUID::random()), chat, clock.now(),
                           n % 2 == 0 ? SessionMessageRole::user : SessionMessageRole::assistant, "[]"});
        storage->appendSessionMessages({session.back()}, chat, clock.now());
    }
    EXPECT_EQ(storage->loadMessages(chat), written);
    EXPECT_EQ(storage->loadSession(chat)->messages, session);
    // The first storage is released before another opens the same file. The order must therefore
    // come from what was written to the file and not from state held in memory.
    storage.reset();
    DatabaseAppStorage restarted(URL::fileURL(file()));
    EXPECT_EQ(restarted.loadMessages(chat), written);
    EXPECT_EQ(restarted.loadSession(chat)->messages, session);
}

TEST_F(MessageStorageTests, MessagesOfOneMillisecondLoadInStoredOrder) {
    std::vector<AnyChatMessage> stored;
    // The clock is not moved in this loop, so the timestamps cannot tell the six replies apart.
    for (int i = 0; i < 6; ++i) {
        stored.push_back(envelope(AssistantReply{"reply " + std::to_string(i), {}}, chat));
        storage->store(stored.back(), chat);
    }
    EXPECT_EQ(storage->loadMessages(chat), stored);
    // The history query walks the (chatID, createdAt) index in order, with no sort of its own.
    bool sorts = false;
    // SQLite only describes its plan here and does not run the query, so "x" merely fills the
    // placeholder. A separate sort would appear in the plan as a line with TEMP B-TREE.
    for (const auto& row :
         settled().fetchAll("EXPLAIN QUERY PLAN " + MessageAggregate::historySQL(), {std::string("x")})) {
        sorts = sorts || row.decode<std::string>("detail").find("TEMP B-TREE") != std::string::npos;
    }
    EXPECT_FALSE(sorts);
}

} // namespace
} // namespace RuvoPersistence
