/*
 * Checks the JSON text, raw values, equality, hashing and decoding errors of the records around a
 * chat: queries, memories, feedback, sessions, listings and model identifiers. Exact-form checks
 * compare the text returned by expectRoundTrip with a literal, so key order, omitted optional keys
 * and number formatting are fixed by them. Malformed input is listed in tables that give the
 * expected error kind and the path to the failing value. The tests share just a URL helper and two
 * constant UUIDs, so they can run in any order.
 */
#include <RuvoDomain/Chat/HarnessSession.hpp>
#include <RuvoDomain/Chat/ReplyFeedback.hpp>
#include <RuvoDomain/Chat/SessionListing.hpp>
#include <RuvoDomain/Telemetry/TelemetrySessionID.hpp>
#include <RuvoDomain/Turn/ChatInputQuery.hpp>
#include <RuvoDomain/Turn/Memory.hpp>
#include <RuvoDomain/Turn/ModelIdentifier.hpp>

#include "CodingTestSupport.hpp"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string_view>
#include <utility>

using namespace RuvoDomain;
using namespace RuvoDomain::Testing;
namespace Foundation = Platform::Foundation;

namespace {

// Dereferences the parse result, so the argument must be a valid URL. Malformed ones belong in the
// JSON of a decoding case, as in "bad url" below.
Foundation::URL url(const char* text) {
    return *Foundation::URL::parse(text);
}
// The session test also uses this value as a message identifier; there the wrapping type alone
// tells the two roles apart.
const auto chatUUID = *UUID::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
const auto messageUUID = *UUID::parse("1B9D6BCD-BBFD-4B2D-9B5D-AB8DFBBD4BED");

TEST(UserQuery, ExactFormsAndOptionalKeys) {
    // Absent optionals vanish from the written text instead of appearing as null.
    const UserQuery bare{"Clean up", {}, std::nullopt, std::nullopt};
    EXPECT_EQ(expectRoundTrip(bare), R"({"text":"Clean up","attachments":[]})");
    // Reading is more lenient than writing: an explicit null means the same as a missing key.
    EXPECT_EQ(decoded<UserQuery>(R"({"text":"Clean up","attachments":[],"workflow":null,"source":null})"), bare);

    // The URL keeps its percent escape and trailing slash unchanged. The source is written as its
    // raw value, folder_card, and not as the enumerator's name.
    const UserQuery full{"Look", {FileSystemItem{url("file:///tmp/a%20b/")}}, "junk", ChatRequestSource::folderCard};
    EXPECT_EQ(
        expectRoundTrip(full),
        R"({"text":"Look","attachments":[{"url":"file:///tmp/a%20b/"}],"workflow":"junk","source":"folder_card"})");

    // The attachments key is required even when the list would be empty. A missing required key
    // and a null one give different error kinds, and a list position appears in the path as a
    // number, as in attachments.0.url.
    const DecodingCase errors[] = {
        {"only text", R"({"text":"a"})", Kind::keyNotFound, "attachments"},
        {"null text", R"({"text":null,"attachments":[]})", Kind::valueNotFound, "text"},
        {"case name as source", R"({"text":"a","attachments":[],"source":"folderCard"})", Kind::dataCorrupted,
         "source"},
        {"capitalised source", R"({"text":"a","attachments":[],"source":"Typed"})", Kind::dataCorrupted, "source"},
        {"bad url", R"({"text":"a","attachments":[{"url":"not a url"}]})", Kind::dataCorrupted, "attachments.0.url"},
    };
    expectDecodingFailures<UserQuery>(errors);
}

TEST(ChatRequestSource, RawValuesMatchExactly) {
    // The texts are spelled out by hand, so renaming an enumerator leaves the expected raw value
    // untouched.
    const std::pair<ChatRequestSource, const char*> cases[] = {
        {ChatRequestSource::typed, "typed"},
        {ChatRequestSource::tip, "tip"},
        {ChatRequestSource::optionsCard, "options_card"},
        {ChatRequestSource::folderCard, "folder_card"},
        {ChatRequestSource::script, "script"},
    };
    for (const auto& [source, raw] : cases) {
        EXPECT_EQ(Foundation::rawValue(source), raw);
        EXPECT_EQ(Foundation::fromRawValue<ChatRequestSource>(raw), source);
    }
    // The count ties the table to the published list: a sixth entry there fails here as a reminder
    // to add its row.
    EXPECT_EQ(allChatRequestSources.size(), 5u);
    // The enumerator's own spelling is refused; only options_card reads back.
    EXPECT_FALSE(Foundation::fromRawValue<ChatRequestSource>("optionsCard"));
}

TEST(ChatInputQuery, BothCasesAndTheUnionErrors) {
    // The third member is nullopt, so the expected text has no key for it and goes straight from
    // toolID to attachments.
    const DirectToolCall call{"Scan", RuvoToolID("m", "c"), std::nullopt, {}};
    EXPECT_EQ(expectRoundTrip(call),
              R"({"toolName":"Scan","toolID":{"manifestID":"m","commandID":"c"},"attachments":[]})");
    // The union adds only the case name and _0 around the text that the bare call produces above.
    EXPECT_EQ(
        expectRoundTrip(ChatInputQuery(call)),
        R"({"directToolCall":{"_0":{"toolName":"Scan","toolID":{"manifestID":"m","commandID":"c"},"attachments":[]}}})");
    const UserQuery query{"hi", {}, std::nullopt, ChatRequestSource::typed};
    EXPECT_EQ(expectRoundTrip(ChatInputQuery(query)),
              R"({"userQuery":{"_0":{"text":"hi","attachments":[],"source":"typed"}}})");
    EXPECT_NE(std::hash<ChatInputQuery>{}(ChatInputQuery(query)), std::hash<ChatInputQuery>{}(ChatInputQuery(call)));

    // In "both", the second payload is an empty object, yet the error is a key count at the root.
    // The number of cases is thus checked before any payload is decoded.
    const DecodingCase errors[] = {
        {"empty", "{}", Kind::typeMismatch, "", invalidNumberOfKeys},
        {"both", R"({"userQuery":{"_0":{"text":"a","attachments":[]}},"directToolCall":{"_0":{}}})", Kind::typeMismatch,
         "", invalidNumberOfKeys},
        {"no payload", R"({"userQuery":{}})", Kind::keyNotFound, "userQuery._0"},
        {"bad payload", R"({"userQuery":{"_0":{"text":"a"}}})", Kind::keyNotFound, "userQuery._0.attachments"},
    };
    expectDecodingFailures<ChatInputQuery>(errors);
}

TEST(InputRecords, CanonicallyEquivalentTextsMakeEqualRecords) {
    // Text and workflow both differ in bytes: the composed text takes 5 bytes and the decomposed
    // one 6. Each field has to be compared by canonical equivalence for the records to be equal.
    const UserQuery composed{"caf\xC3\xA9", {}, "w\xC3\xA9", std::nullopt};
    const UserQuery decomposed{"cafe\xCC\x81", {}, "we\xCC\x81", std::nullopt};
    EXPECT_EQ(composed, decomposed);
    EXPECT_EQ(std::hash<UserQuery>{}(composed), std::hash<UserQuery>{}(decomposed));
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // macro arguments.
    EXPECT_NE(composed, (UserQuery{"caf\xC3\xA9", {}, std::nullopt, std::nullopt}));
    // A trailing slash is significant, so a folder URL with one and without one are two different
    // items.
    EXPECT_NE(FileSystemItem{url("file:///tmp/a")}, FileSystemItem{url("file:///tmp/a/")});
}

TEST(Memory, FormsEqualityAndErrors) {
    // A whole number, which must be written without a decimal point or exponent.
    const Foundation::Date savedAt(731588725);
    // The explicit integer type selects the integer case, which the text then names.
    const Memory memory("Likes tidy desktops", "desktop", Memory::Value(std::int64_t{3}), savedAt);
    EXPECT_EQ(
        expectRoundTrip(memory),
        R"({"summary":"Likes tidy desktops","feature":"desktop","value":{"integer":{"_0":3}},"createdAt":731588725})");
    // The feature doubles as the identifier.
    EXPECT_EQ(memory.id(), "desktop");

    // The limits catch a detour through double: the largest value, 9223372036854775807, has no
    // exact double and would come back changed. The remaining rows cover a fraction, a large
    // negative exponent, a boolean and an empty string.
    const Memory::Value values[] = {
        Memory::Value(std::numeric_limits<std::int64_t>::max()),
        Memory::Value(std::numeric_limits<std::int64_t>::min()),
        Memory::Value(2.5),
        Memory::Value(-1e300),
        Memory::Value(true),
        Memory::Value(std::string()),
    };
    for (const auto& value : values) {
        expectRoundTrip(Memory("", "", value, savedAt));
    }

    const Memory otherSummary("Other", "desktop", Memory::Value(std::int64_t{3}), savedAt);
    // Identity and equality are separate: two memories of one feature share an id even though
    // their summaries make them unequal.
    EXPECT_EQ(otherSummary.id(), memory.id());
    EXPECT_NE(otherSummary, memory);
    // The case is part of the value, so an integer 1 never equals a floating-point 1.0.
    EXPECT_NE(Memory::Value(std::int64_t{1}), Memory::Value(1.0));
    // The two zeros compare equal although their bit patterns differ. The hash must therefore map
    // them to one result; hashing the raw bits would break the next line.
    EXPECT_EQ(Memory::Value(0.0), Memory::Value(-0.0));
    EXPECT_EQ(std::hash<Memory::Value>{}(Memory::Value(0.0)), std::hash<Memory::Value>{}(Memory::Value(-0.0)));
    // NaN keeps its usual meaning and is unequal even to itself, so a value holding it can't be
    // found again by an equality lookup.
    const Memory::Value nan(std::numeric_limits<double>::quiet_NaN());
    EXPECT_NE(nan, nan);
    EXPECT_EQ(Memory::Value(std::string("caf\xC3\xA9")), Memory::Value(std::string("cafe\xCC\x81")));

    // No type is coerced into another: 1 isn't a boolean, and neither true nor "1" is an integer,
    // so these are type mismatches. 1.5 is a number but has no integer value, which counts as
    // corrupted data instead.
    const DecodingCase errors[] = {
        {"no createdAt", R"({"summary":"","feature":"","value":{"boolean":{"_0":true}}})", Kind::keyNotFound,
         "createdAt"},
        {"null summary", R"({"summary":null,"feature":"","value":{"boolean":{"_0":true}},"createdAt":0})",
         Kind::valueNotFound, "summary"},
        {"two cases", R"({"summary":"","feature":"","value":{"string":{"_0":""},"integer":{"_0":1}},"createdAt":0})",
         Kind::typeMismatch, "value", invalidNumberOfKeys},
        {"fraction as integer", R"({"summary":"","feature":"","value":{"integer":{"_0":1.5}},"createdAt":0})",
         Kind::dataCorrupted, "value.integer._0"},
        {"true as integer", R"({"summary":"","feature":"","value":{"integer":{"_0":true}},"createdAt":0})",
         Kind::typeMismatch, "value.integer._0"},
        {"number as boolean", R"({"summary":"","feature":"","value":{"boolean":{"_0":1}},"createdAt":0})",
         Kind::typeMismatch, "value.boolean._0"},
        {"string under integer", R"({"summary":"","feature":"","value":{"integer":{"_0":"1"}},"createdAt":0})",
         Kind::typeMismatch, "value.integer._0"},
    };
    expectDecodingFailures<Memory>(errors);
}

TEST(ReplyFeedback, VotesReasonsAndHashing) {
    using Foundation::fromRawValue;
    using Foundation::rawValue;
    // The comparison pins the order as well as the members. The outer parentheses protect the
    // comma from the macro.
    EXPECT_EQ(allReplyVotes, (std::array{ReplyVote::up, ReplyVote::down}));
    for (const auto vote : allReplyVotes) {
        EXPECT_EQ(fromRawValue<ReplyVote>(rawValue(vote)), vote);
    }
    EXPECT_EQ(rawValue(ReplyVote::up), "up");
    EXPECT_EQ(rawValue(ReplyVote::down), "down");
    // Matching is exact, and an unknown or empty text gives no value rather than a default vote.
    for (const char* text : {"", "Up", "UP", "sideways"}) {
        EXPECT_FALSE(fromRawValue<ReplyVote>(text)) << text;
    }
    const std::pair<ReplyFeedbackReason, const char*> reasons[] = {
        {ReplyFeedbackReason::notWhatAsked, "not_what_asked"},
        {ReplyFeedbackReason::inaccurate, "inaccurate"},
        {ReplyFeedbackReason::wrongItems, "wrong_items"},
        {ReplyFeedbackReason::slow, "slow"},
        {ReplyFeedbackReason::unclear, "unclear"},
        {ReplyFeedbackReason::other, "other"},
    };
    // A difference in length ends the test here, because the loop uses one index for both lists.
    ASSERT_EQ(allReplyFeedbackReasons.size(), std::size(reasons));
    for (std::size_t i = 0; i < std::size(reasons); ++i) {
        const auto [reason, text] = reasons[i];
        // The position in the published list is checked too, so rows and list must keep the same
        // order.
        EXPECT_EQ(allReplyFeedbackReasons[i], reason) << text;
        EXPECT_EQ(rawValue(reason), text);
        EXPECT_EQ(fromRawValue<ReplyFeedbackReason>(text), reason);
        // The hash is that of the raw text, so it doesn't depend on the enumerator's number or
        // position.
        EXPECT_EQ(std::hash<ReplyFeedbackReason>{}(reason), std::hash<std::string_view>{}(text));
    }
    // Enumerator spelling, a capital letter and a trailing space are each enough for refusal;
    // nothing is trimmed or folded.
    for (const char* text : {"wrongItems", "notWhatAsked", "Slow", "slow "}) {
        EXPECT_FALSE(fromRawValue<ReplyFeedbackReason>(text)) << text;
    }
    EXPECT_EQ(std::hash<ReplyVote>{}(ReplyVote::down), std::hash<std::string_view>{}("down"));

    EXPECT_EQ(ReplyFeedback::up().vote(), ReplyVote::up);
    EXPECT_EQ(ReplyFeedback::down(std::nullopt).vote(), ReplyVote::down);
    // A reason refines a down vote without changing the vote itself.
    EXPECT_EQ(ReplyFeedback::down(ReplyFeedbackReason::slow).vote(), ReplyVote::down);
    // Cleared feedback is a state of its own with no vote at all, so callers must allow for an
    // empty result.
    EXPECT_FALSE(ReplyFeedback::cleared().vote());

    const std::hash<ReplyFeedback> hash;
    // Giving no reason is distinct from giving the reason "other", both in equality and in the
    // hash.
    EXPECT_NE(ReplyFeedback::down(std::nullopt), ReplyFeedback::down(ReplyFeedbackReason::other));
    EXPECT_NE(hash(ReplyFeedback::down(std::nullopt)), hash(ReplyFeedback::down(ReplyFeedbackReason::other)));
    EXPECT_EQ(hash(ReplyFeedback::down(ReplyFeedbackReason::slow)),
              hash(ReplyFeedback::down(ReplyFeedbackReason::slow)));
    EXPECT_NE(hash(ReplyFeedback::up()), hash(ReplyFeedback::cleared()));
}

TEST(HarnessSession, FormsAndErrors) {
    const Phantom<Chat, UUID> chat(chatUUID);
    // Empty strings are written as they are, whereas the two nullopt members leave no key behind.
    const SessionMetadata metadata{std::nullopt, "", "", std::nullopt, Foundation::Date(10)};
    EXPECT_EQ(expectRoundTrip(metadata), R"({"usage":"","model":"","updatedAt":10})");
    EXPECT_EQ(decoded<SessionMetadata>(R"({"systemPrompt":null,"usage":"","model":"","cwd":null,"updatedAt":10})"),
              metadata);

    // The content is JSON kept inside a string, so it is escaped when encoded and not nested as an
    // array.
    const SessionMessage first{Phantom<AnyChatMessage, UUID>(messageUUID), chat, Foundation::Date(1),
                               SessionMessageRole::user, "[]"};
    const SessionMessage second{Phantom<AnyChatMessage, UUID>(chatUUID), chat, Foundation::Date(2),
                                SessionMessageRole::assistant, "[{\"type\":\"text\"}]"};
    const HarnessSession empty{chat, metadata, {}};
    EXPECT_EQ(
        expectRoundTrip(empty),
        R"({"chatID":{"value":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"},"metadata":{"usage":"","model":"","updatedAt":10},"messages":[]})");
    const HarnessSession session{chat, metadata, {first, second}};
    // The second message brings quotes inside its content, which must survive being escaped and
    // read back.
    expectRoundTrip(session);
    // The order of the messages is part of equality.
    EXPECT_NE(session, (HarnessSession{chat, metadata, {second, first}}));

    const SessionListing listing{chat, Foundation::Date(5), 2};
    EXPECT_EQ(expectRoundTrip(listing),
              R"({"chatID":{"value":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"},"updatedAt":5,"messagesCount":2})");

    // A near miss in spelling: messageCount is skipped as an unknown key, which leaves the
    // required messagesCount absent.
    const DecodingCase listingErrors[] = {
        {"messageCount",
         R"({"chatID":{"value":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"},"updatedAt":5,"messageCount":2})",
         Kind::keyNotFound, "messagesCount"},
    };
    expectDecodingFailures<SessionListing>(listingErrors);
    // Ends with a comma after createdAt, so each row supplies the remaining members and the
    // closing brace.
    const std::string messagePrefix =
        R"({"id":{"value":"1B9D6BCD-BBFD-4B2D-9B5D-AB8DFBBD4BED"},"chatID":{"value":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"},"createdAt":1,)";
    // A role outside the accepted raw values is corrupted data rather than a type mismatch, since
    // it is still a string. Letter case counts here as well.
    const DecodingCase messageErrors[] = {
        {"system role", messagePrefix + R"("role":"system","content":"[]"})", Kind::dataCorrupted, "role"},
        {"capitalised role", messagePrefix + R"("role":"User","content":"[]"})", Kind::dataCorrupted, "role"},
        {"no content", messagePrefix + R"("role":"user"})", Kind::keyNotFound, "content"},
    };
    expectDecodingFailures<SessionMessage>(messageErrors);
}

TEST(ModelIdentifier, FormAndConstants) {
    // The gateway form has a prefix and a slash before the name, which makes it unequal to the
    // default model.
    EXPECT_EQ(ModelIdentifier::gateway().rawValue(), "anthropic/claude-sonnet-5-5");
    EXPECT_EQ(expectRoundTrip(ModelIdentifier::defaultModel()), R"({"rawValue":"claude-sonnet-5-5"})");
    EXPECT_EQ(decoded<ModelIdentifier>(expectRoundTrip(ModelIdentifier::gateway())), ModelIdentifier::gateway());
    // The text is taken as given: the leading space isn't trimmed and makes a different
    // identifier.
    EXPECT_NE(ModelIdentifier(" claude-sonnet-5-5"), ModelIdentifier::defaultModel());
    EXPECT_NE(ModelIdentifier::gateway(), ModelIdentifier::defaultModel());
    // The identifier is an object with one key, so a bare string fails at the root and a number
    // fails at rawValue.
    const DecodingCase errors[] = {
        {"bare string", R"("claude-sonnet-5-5")", Kind::typeMismatch, ""},
        {"number", R"({"rawValue":5})", Kind::typeMismatch, "rawValue"},
    };
    expectDecodingFailures<ModelIdentifier>(errors);
}

TEST(TelemetrySessionID, ComparesByValue) {
    EXPECT_EQ(TelemetrySessionID(chatUUID), TelemetrySessionID(chatUUID));
    EXPECT_NE(TelemetrySessionID(chatUUID), TelemetrySessionID(messageUUID));
    // The hash is exactly that of the wrapped UUID.
    EXPECT_EQ(std::hash<TelemetrySessionID>{}(TelemetrySessionID(chatUUID)), std::hash<UUID>{}(chatUUID));
}

} // namespace
