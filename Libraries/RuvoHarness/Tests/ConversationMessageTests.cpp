/*
 * Pins the JSON form of a whole conversation message and the behaviour built on top of it.
 * Messages are encoded with the shared coders, which write dates as seconds, or with a local pair
 * that writes ISO 8601 text, and are compared byte for byte with literals and golden files. The
 * remaining tests cover the origins stamped by the named constructors, the accessors that
 * summarise blocks, the cut at the last compaction checkpoint, and equality with hashing. Fixed
 * IDs and dates keep the output the same on each run.
 */
#include <RuvoHarness/Model/ConversationMessage.hpp>

#include "MessageFixtures.hpp"

#include <Platform/Foundation/DecodingError.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace RuvoHarness {
namespace {

using Platform::Foundation::Date;
using Platform::Foundation::DecodingError;
using Platform::Foundation::JSONDecoder;
using Platform::Foundation::JSONEncoder;
using Platform::Foundation::UUID;
using MessageRole = ConversationMessage::Role;

using Fixtures::assistant;
using Fixtures::fixedID;
using Fixtures::text;
using Fixtures::use;
using Fixtures::user;

const JSONEncoder& isoEncoder() {
    // Sorted keys and unescaped slashes have to stay as they are, because the output is compared
    // with a golden file byte for byte. The static is built once, on the first call, and handed
    // out by reference.
    static const JSONEncoder encoder({.prettyPrinted = false,
                                      .sortedKeys = true,
                                      .escapesSlashes = false,
                                      .dateCodingStrategy = Platform::Foundation::DateCodingStrategy::iso8601});
    return encoder;
}

const JSONDecoder& isoDecoder() {
    // The date strategy must match the one of the encoder above, or its output could not be read
    // back.
    static const JSONDecoder decoder({.dateCodingStrategy = Platform::Foundation::DateCodingStrategy::iso8601});
    return decoder;
}

std::string golden(const std::string& name) {
    std::ifstream file(std::string(RUVO_TEST_DIR) + "/Golden/" + name, std::ios::binary);
    // Records a missing file by name but lets the test go on with empty content, so a comparison
    // failure will follow.
    EXPECT_TRUE(file) << name;
    std::ostringstream text;
    text << file.rdbuf();
    std::string content = text.str();
    // Drops newlines at the end of the file, which an editor may add and the encoder does not
    // write. Other content is left untouched.
    while (!content.empty() && content.back() == '\n') {
        content.pop_back();
    }
    return content;
}

ConversationMessage readMessage(std::string_view json) {
    return defaultJSONDecoder().decode<ConversationMessage>(json);
}

/// An assistant reply with every kind of block, an origin with every field and a usage.
ConversationMessage everyBlockMessage() {
    // Each URL text below must parse, since the result is dereferenced unchecked.
    auto url = [](std::string_view text) { return FileURLRef(*Platform::Foundation::URL::parse(text)); };
    std::vector<ContentBlock> content{
        TextBlock{"Looking at a/b"},
        ReasoningBlock{"think", "anthropic.messages", JSONValue(JSONValue::Object{{"type", "thinking"}})},
        ToolUseBlock{"t1", {{"file_path", "/tmp/a b.txt"}}, "Read"},
        ToolResultBlock("t1", ToolResultBlock::Status::failure(ToolResultFailure("notFound", "gone", false)),
                        {ToolResult::text("gone")}, JSONValue::Object{}),
        TurnSealBlock::failed("max_turns", "Stopped"),
        SkillBlock("plan", "Plans", "Step 1", "/skills/plan"),
        FileReferenceBlock{url("file:///tmp/a%20b.txt")},
        BinaryReferenceBlock{"image/png", url("file:///c/i.png"), ImageMetadata{{2, 3}}},
        CompactionSummaryBlock("Summary"),
        UnknownBlock{"future", R"({"k":[1,2.5]})"},
    };
    // All optional fields are filled here and in the usage below, so the golden files show the key
    // of each one. Changing any value in this function means the golden files must change too.
    MessageOrigin origin{DeviceContext{"D1", "Mac", "macOS"},
                         ModelContext{true, "anthropic", "claude-x", "req_1", "claude-y", "end_turn"}, "0.6.2",
                         MessageOrigin::Source::model};
    TurnUsage usage{1, 2, 30, 40, 5, 70};
    // The half second is deliberate: it survives as a number of seconds but not as ISO text, which
    // the golden test depends on.
    return ConversationMessage(fixedID(7), Date(1.5), MessageRole::assistant, std::move(content), usage, origin);
}

TEST(ConversationMessageTests, SharedCoderWritesTheMessageForm) {
    // A default date is the reference date at the start of 2001, hence the createdAt of 0 below.
    // The absent usage and origin write no keys.
    ConversationMessage message(fixedID(1), Date(), MessageRole::user, {text("hi")}, std::nullopt, std::nullopt);
    EXPECT_EQ(defaultJSONEncoder().encode(message),
              R"({"content":[{"payload":{"text":"hi"},"type":"text"}],"createdAt":0,)"
              R"("messageID":"00000000-0000-4000-8000-000000000001","role":"user"})");
    EXPECT_EQ(readMessage(defaultJSONEncoder().encode(message)), message);

    // Fractions of a second must be kept in the number form.
    message.createdAt = Date(1.5);
    EXPECT_NE(defaultJSONEncoder().encode(message).find(R"("createdAt":1.5,)"), std::string::npos);
}

TEST(ConversationMessageTests, GoldenMessagesInBothDateForms) {
    ConversationMessage message = everyBlockMessage();

    std::string seconds = defaultJSONEncoder().encode(message);
    // Comparing with a stored file catches a change of format that a round trip alone would miss,
    // because writer and reader could change together.
    EXPECT_EQ(seconds, golden("MessageSecondsSince2001.json"));
    EXPECT_EQ(readMessage(seconds), message);

    std::string iso = isoEncoder().encode(message);
    EXPECT_EQ(iso, golden("MessageISO8601.json"));
    ConversationMessage readBack = isoDecoder().decode<ConversationMessage>(iso);
    // The date of 1.5 seconds is written without its fraction and reads back as 1.
    EXPECT_EQ(readBack.createdAt, Date(1)) << "ISO text keeps whole seconds only";
    EXPECT_NE(readBack, message);
    // Putting the date back shows that it was the single difference: after this the two messages
    // must be equal in full.
    readBack.createdAt = message.createdAt;
    EXPECT_EQ(readBack, message);
}

TEST(ConversationMessageTests, AbsentOrNullOriginAndUsageReadAsAbsent) {
    const std::string id = R"("messageID":"00000000-0000-4000-8000-000000000001")";
    // The first variant leaves both keys out and the second sets them to null. Both must read the
    // same way and be written again without the keys.
    for (const std::string& extra : {std::string(), std::string(R"(,"origin":null,"usage":null)")}) {
        ConversationMessage message = readMessage(R"({"content":[],"createdAt":0,"role":"user",)" + id + extra + "}");
        EXPECT_EQ(message.origin, std::nullopt);
        EXPECT_EQ(message.usage, std::nullopt);
        EXPECT_EQ(defaultJSONEncoder().encode(message), R"({"content":[],"createdAt":0,)" + id + R"(,"role":"user"})");
    }
    ConversationMessage lowercase =
        readMessage(R"({"content":[],"createdAt":0,"role":"user","messageID":"00000000-0000-4000-8000-00000000000a"})");
    // Reading accepts lowercase hex digits, but the ID is given out in uppercase, so the text form
    // may differ from the input.
    EXPECT_EQ(lowercase.messageID.uuidString(), "00000000-0000-4000-8000-00000000000A");

    // The source is enough for an origin; device, model and version may all be missing.
    ConversationMessage onlySource =
        readMessage(R"({"content":[],"createdAt":0,"role":"user",)" + id + R"(,"origin":{"source":"harness"}})");
    EXPECT_EQ(onlySource.origin,
              (MessageOrigin{std::nullopt, std::nullopt, std::nullopt, MessageOrigin::Source::harness}));
}

TEST(ConversationMessageTests, MalformedMessagesFailToRead) {
    // Complete apart from the role, so the cases that build on it can add a role and one faulty
    // field and fail for that reason alone.
    const std::string base = R"("content":[],"createdAt":0,"messageID":"00000000-0000-4000-8000-000000000001")";
    // Roles are case-sensitive, and ISO text is refused by the decoder that expects seconds. An
    // optional object may be absent, but once present it must be complete: an origin needs its
    // source, a model both its requested name and its fallback flag, a device both ID and
    // platform, a usage both input and output counts. Counts must be whole numbers, so 1.5 fails.
    // One bad block fails the whole message.
    const std::string cases[] = {
        "{" + base + R"(,"role":"system"})",
        "{" + base + R"(,"role":"User"})",
        R"({"content":[],"createdAt":0,"role":"user"})",
        R"({"content":[],"createdAt":0,"role":"user","messageID":"not-a-uuid"})",
        R"({"createdAt":0,"role":"user","messageID":"00000000-0000-4000-8000-000000000001"})",
        R"({"content":[],"createdAt":"2001-01-01T00:00:00Z","role":"user","messageID":"00000000-0000-4000-8000-000000000001"})",
        R"({"content":[{"type":"tool_use"}],"createdAt":0,"role":"user","messageID":"00000000-0000-4000-8000-000000000001"})",
        "{" + base + R"(,"role":"user","origin":{"source":"assistant"}})",
        "{" + base + R"(,"role":"user","origin":{"producerVersion":"0.6.2"}})",
        "{" + base + R"(,"role":"user","origin":{"source":"model","model":{"requestedModel":"m"}}})",
        "{" + base + R"(,"role":"user","origin":{"source":"model","model":{"fallbackUsed":false}}})",
        "{" + base + R"(,"role":"user","origin":{"source":"user","device":{"platform":"macOS"}}})",
        "{" + base + R"(,"role":"user","origin":{"source":"user","device":{"deviceID":"d"}}})",
        "{" + base + R"(,"role":"user","usage":{"outputTokens":1}})",
        "{" + base + R"(,"role":"user","usage":{"inputTokens":1}})",
        "{" + base + R"(,"role":"user","usage":{"inputTokens":1.5,"outputTokens":1}})",
        "[]",
    };
    for (const auto& json : cases) {
        EXPECT_THROW((void)readMessage(json), DecodingError) << json;
    }
    // The counterpart to the refused ISO date above: the same text form is valid for the decoder
    // set up for it, and one second past the reference date gives 1.
    EXPECT_EQ(isoDecoder()
                  .decode<ConversationMessage>(R"({"content":[],"createdAt":"2001-01-01T00:00:01Z","role":"user",)"
                                               R"("messageID":"00000000-0000-4000-8000-000000000001"})")
                  .createdAt,
              Date(1));
}

TEST(ConversationMessageTests, ConstructorsStampTheirOrigins) {
    // Must equal the version the constructors stamp into an origin, so this literal has to change
    // whenever that one does.
    const std::string version = "0.6.2";
    DeviceContext device{"D1", std::nullopt, "macOS"};

    auto results = ConversationMessage::toolResults({Fixtures::result("t")}, device);
    // Tool results are sent in the user role; the origin's source is what tells them apart from
    // typed input.
    EXPECT_EQ(results.role, MessageRole::user);
    EXPECT_EQ(results.origin, (MessageOrigin{device, std::nullopt, version, MessageOrigin::Source::tool}));
    // Even an empty list without a device gets an origin, which still names the source and the
    // version.
    EXPECT_EQ(ConversationMessage::toolResults({}, std::nullopt).origin,
              (MessageOrigin{std::nullopt, std::nullopt, version, MessageOrigin::Source::tool}));

    auto checkpoint = ConversationMessage::compactionCheckpoint("So far", WireModelID("claude-x"));
    EXPECT_EQ(checkpoint.role, MessageRole::user);
    EXPECT_EQ(checkpoint.content, std::vector<ContentBlock>{CompactionSummaryBlock("So far")});
    EXPECT_EQ(checkpoint.usage, std::nullopt);
    // Starts from the default model context and sets just the requested name, so the check also
    // shows that the checkpoint fills in nothing else. No response stands behind it, so there is
    // no usage either.
    ModelContext model;
    model.requestedModel = "claude-x";
    EXPECT_EQ(checkpoint.origin, (MessageOrigin{std::nullopt, model, version, MessageOrigin::Source::harness}));

    // The general constructor stamps no origin and no usage, unlike the named ones, but still
    // makes a new ID per message.
    auto plain = ConversationMessage(MessageRole::assistant, {text("a")});
    EXPECT_EQ(plain.origin, std::nullopt);
    EXPECT_EQ(plain.usage, std::nullopt);
    EXPECT_NE(plain.messageID, ConversationMessage(MessageRole::assistant, {text("a")}).messageID);

    // An empty text still becomes a block here, whereas the builder's text step would drop it.
    EXPECT_EQ(ConversationMessage::userText("", std::nullopt).content, std::vector<ContentBlock>{text("")});
    TurnUsage usage{std::nullopt, std::nullopt, 1, 2, std::nullopt, std::nullopt};
    auto reply = ConversationMessage::assistantContent({text("x")}, usage, std::nullopt);
    EXPECT_EQ(reply.role, MessageRole::assistant);
    EXPECT_EQ(reply.usage, usage);
}

TEST(ConversationMessageTests, AccessorsReadTheBlocks) {
    const auto seal = TurnSealBlock::cancelled(false);
    const auto reasoning = ReasoningBlock{"hidden", "w", std::nullopt};
    const auto file = FileReferenceBlock{FileURLRef(*Platform::Foundation::URL::parse("file:///f"))};
    struct Case {
        std::string name;
        std::vector<ContentBlock> content;
        std::string text;
        bool effectivelyEmpty;
        bool checkpoint;
    };
    // Texts are joined without a separator, so "a" and "b" give "ab". Empty text and an empty
    // message are different things: reasoning, a seal and a result add no text, yet the message
    // counts as filled, and so does one with a tool use or a file beside blank text. Blankness
    // includes Unicode spaces such as U+00A0 and U+3000. A blank summary is effectively empty and
    // still marks a checkpoint. An empty skill path acts like no path and adds no folder line.
    const Case cases[] = {
        {"no blocks", {}, "", true, false},
        {"texts run together", {text("a"), text("b")}, "ab", false, false},
        {"blank texts", {text(" \n"), text("\u00a0\u3000")}, " \n\u00a0\u3000", true, false},
        {"blank text and a tool use", {text(" "), use("t")}, " ", false, false},
        {"blank text and a file", {text(" "), file}, " ", false, false},
        {"unknown block adds its payload", {text(" "), UnknownBlock{"k", R"({"a":1})"}}, R"( {"a":1})", false, false},
        {"hidden blocks", {reasoning, seal, Fixtures::result("t")}, "", false, false},
        {"blank summary", {CompactionSummaryBlock("  ")}, "  ", true, true},
        {"summary", {text("x"), CompactionSummaryBlock("S")}, "xS", false, true},
        {"skill without path", {SkillBlock("n", "d", "body", std::nullopt)}, "body", false, false},
        {"skill with empty path", {SkillBlock("n", "d", " ", "")}, " ", true, false},
        {"skill with path",
         {SkillBlock("n", "d", "body", "/s/n")},
         "Base directory for n skill: /s/n\n\nbody",
         false,
         false},
    };
    for (const auto& c : cases) {
        ConversationMessage message = user(1, c.content);
        EXPECT_EQ(message.text(), c.text) << c.name;
        EXPECT_EQ(message.isEffectivelyEmpty(), c.effectivelyEmpty) << c.name;
        EXPECT_EQ(message.isCompactionCheckpoint(), c.checkpoint) << c.name;
    }
    ToolUseBlock first{"a", {{"x", 1}}, "Read"};
    ToolUseBlock second{"b", {}, "Glob"};
    // Calls come out in block order with the text between them skipped, and each keeps its input.
    EXPECT_EQ(assistant(1, {first, text("t"), second}).toolUses(), (std::vector<ToolUseBlock>{first, second}));
    EXPECT_TRUE(assistant(1, {text("t")}).toolUses().empty());
}

TEST(ConversationMessageTests, AfterLastCompactionCheckpointStartsAtTheLastOne) {
    // Builds a list in which the positions given hold a summary and the others plain text. The
    // index also goes into each message, so a tail that starts at the wrong place compares as
    // different.
    auto transcript = [](std::size_t count, std::vector<std::size_t> checkpoints) {
        std::vector<ConversationMessage> messages;
        for (std::size_t i = 0; i < count; ++i) {
            bool isCheckpoint = std::ranges::find(checkpoints, i) != checkpoints.end();
            messages.push_back(user(static_cast<int>(i), {isCheckpoint ? ContentBlock(CompactionSummaryBlock("s"))
                                                                       : ContentBlock(TextBlock{"m"})}));
        }
        return messages;
    };
    struct Case {
        std::size_t count;
        std::vector<std::size_t> checkpoints;
        std::size_t expectedStart;
    };
    // The last checkpoint is itself part of the result: eight messages with checkpoints at 2 and 5
    // give the messages from 5 to 7. Without a checkpoint the whole list comes back, and an empty
    // list stays empty. In the last case the checkpoint is the final message, so it is returned
    // alone.
    const Case cases[] = {{8, {2, 5}, 5}, {8, {0}, 0}, {8, {}, 0}, {0, {}, 0}, {3, {2}, 2}};
    for (const auto& c : cases) {
        auto messages = transcript(c.count, c.checkpoints);
        auto tail = afterLastCompactionCheckpoint(messages);
        // The expected start must not exceed the message count, or the iterator would run past the
        // end.
        EXPECT_EQ(tail, std::vector<ConversationMessage>(
                            messages.begin() + static_cast<std::ptrdiff_t>(c.expectedStart), messages.end()));
    }
}

TEST(ConversationMessageTests, EqualityAndHashCoverEveryField) {
    ConversationMessage message = everyBlockMessage();
    std::hash<ConversationMessage> hash;
    // The second message is rebuilt from JSON, so equal hashes show that the hash depends on field
    // values and not on where they are stored.
    EXPECT_EQ(hash(message), hash(readMessage(defaultJSONEncoder().encode(message))));

    // Six copies, each changed in one field below. A field left out of equality or of the hash
    // makes its own variant fail.
    std::vector<ConversationMessage> variants(6, message);
    variants[0].content.pop_back();
    variants[1].createdAt = Date(2);
    variants[2].messageID = fixedID(8);
    variants[3].origin.reset();
    variants[4].role = MessageRole::user;
    variants[5].usage.reset();
    for (const auto& variant : variants) {
        EXPECT_NE(variant, message);
        // Different values may share a hash in general, so this asks for more than a hash has to
        // promise; it is here to show that the changed field is mixed in.
        EXPECT_NE(hash(variant), hash(message));
    }
}

} // namespace
} // namespace RuvoHarness
