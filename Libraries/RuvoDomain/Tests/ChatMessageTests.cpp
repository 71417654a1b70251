/*
 * Pins the JSON text, the equality and hash rules, and the decoding errors of chat messages and
 * turn event kinds. Messages are built by one helper around the same three fixed identifiers, so
 * two of them can differ only in content and the envelope text is a constant that expected strings
 * splice in. Exact forms are compared as text, which makes key order part of the contract.
 * Failures are listed in tables that name the expected error kind and the path to the failing
 * value. A closing block checks at compile time which types satisfy the DomainModel concept.
 */
#include <RuvoDomain/Chat/AnyChatMessage.hpp>
#include <RuvoDomain/Turn/TurnEvent.hpp>

#include "ChatTestSupport.hpp"
#include "CodingTestSupport.hpp"

#include <gtest/gtest.h>

using namespace RuvoDomain;
using namespace RuvoDomain::Testing;
namespace Foundation = Platform::Foundation;

namespace {

// The parse result is dereferenced during static initialisation, so these literals must stay
// well-formed. The same texts are spelled out again in envelopeKeys, and both places have to
// change together.
const auto u1 = *UUID::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
const auto u2 = *UUID::parse("1B9D6BCD-BBFD-4B2D-9B5D-AB8DFBBD4BED");
const auto u3 = *UUID::parse("3F2504E0-4F89-41D3-9A0C-0305E82C3301");
// These must follow the UUIDs above: namespace-scope objects of one translation unit are
// initialised in the order they are written.
const Phantom<AnyChatMessage, UUID> messageID(u1);
const Phantom<Chat, UUID> chatID(u2);
const Phantom<TurnEvent, UUID> turnID(u3);

// The deduced Content type decides which case the erased message holds. Passing a different record
// type is therefore all it takes to build another case.
template <typename Content> AnyChatMessage make(Content content) {
    return AnyChatMessage(ChatMessage<Content>(messageID, chatID, turnID, std::move(content)));
}

// The first three members of an encoded message, without outer braces or a trailing comma, so a
// test appends the content member itself. Each identifier is written as an object with a value
// key, not as a bare string.
const std::string envelopeKeys = R"("identifier":{"value":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"},)"
                                 R"("chatID":{"value":"1B9D6BCD-BBFD-4B2D-9B5D-AB8DFBBD4BED"},)"
                                 R"("turnID":{"value":"3F2504E0-4F89-41D3-9A0C-0305E82C3301"})";

// The order is relied on by index: it matches the names array in the round-trip test, and the
// accessor test expects 2 to be the system message and 3 the assistant reply.
std::vector<AnyChatMessage> allSixCases() {
    // The last two messages share this call, so they must compare unequal although they refer to
    // the same tool call identifier.
    const ToolCall call(Phantom<ToolCall, std::string>("toolu_1"), RuvoToolID("chat", "scan"), {});
    return {
        make(UserQuery{"Clean", {}, std::nullopt, std::nullopt}),
        make(DirectToolCall{"Scan", RuvoToolID("m", "c"), "q", {}}),
        make(SystemMessageContent(SystemMessageContent::Kind::cancelled())),
        make(AssistantReply{"Here.", {}}),
        make(ToolCallReply{"Scanning", call}),
        make(ToolCallResultReply{ToolCallResult::cancellationResult(call)}),
    };
}

TEST(AnyChatMessage, EveryCaseRoundTripsUnderItsName) {
    const char* names[] = {"user", "directToolCall", "system", "assistant", "toolCall", "toolCallResult"};
    const auto messages = allSixCases();
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const auto text = expectRoundTrip(messages[i]);
        // Only the beginning is compared, because the content differs by case. For index 0 the
        // text must start with the user key, then _0, then the three identifiers in their fixed
        // order.
        EXPECT_TRUE(text.starts_with(std::string(R"({")") + names[i] + R"(":{"_0":{)" + envelopeKeys)) << text;
        EXPECT_EQ(messages[i].identifier(), messageID);
        EXPECT_EQ(messages[i].chatID(), chatID);
        EXPECT_EQ(messages[i].turnID(), turnID);
        // Compares all 36 ordered pairs. The diagonal proves that a message equals itself, and the
        // rest that the content counts, since the identifiers are the same in all six.
        for (std::size_t j = 0; j < messages.size(); ++j) {
            EXPECT_EQ(messages[i] == messages[j], i == j) << i << " " << j;
        }
    }
}

TEST(AnyChatMessage, ExactAssistantForm) {
    // Covers what the prefix check leaves open: content comes after the identifiers, quotes in the
    // text are escaped, and an empty attachment list is written as [] rather than left out.
    EXPECT_EQ(encoded(make(AssistantReply{"Hi \"you\"", {}})),
              R"({"assistant":{"_0":{)" + envelopeKeys + R"(,"content":{"text":"Hi \"you\"","attachments":[]}}}})");
}

TEST(AnyChatMessage, AccessorsAndHashing) {
    const auto messages = allSixCases();
    // An accessor for one case answers with a null pointer when the message holds another case, so
    // callers have to test it before use.
    EXPECT_EQ(messages[0].assistantMessage(), nullptr);
    EXPECT_NE(messages[3].assistantMessage(), nullptr);
    EXPECT_EQ(messages[3].assistantMessage()->content().text, "Here.");
    // ASSERT ends the test on a null pointer, because the next line dereferences it.
    ASSERT_NE(messages[2].systemMessage(), nullptr);
    EXPECT_EQ(*messages[2].systemMessage(), std::get<ChatMessage<SystemMessageContent>>(messages[2].value()));
    EXPECT_EQ(messages[3].systemMessage(), nullptr);

    // The first text holds the single code point U+00E9, the second a plain e followed by the
    // combining accent U+0301. Unicode treats them as canonically equivalent, so equality can't be
    // a byte comparison, and the hash has to agree or equal messages would land in different
    // buckets.
    const auto composed = make(AssistantReply{"caf\xC3\xA9", {}});
    const auto decomposed = make(AssistantReply{"cafe\xCC\x81", {}});
    EXPECT_EQ(composed, decomposed);
    EXPECT_EQ(std::hash<AnyChatMessage>{}(composed), std::hash<AnyChatMessage>{}(decomposed));
    EXPECT_NE(std::hash<AnyChatMessage>{}(messages[0]), std::hash<AnyChatMessage>{}(messages[1]));
}

TEST(AnyChatMessage, ReadingErrors) {
    // The object that goes under a case key. Its three closing braces end the content, the
    // envelope and the _0 object, so each use adds only the outermost pair.
    const std::string user = R"({"_0":{)" + envelopeKeys + R"(,"content":{"text":"a","attachments":[]}}})";
    // An unknown key beside the case is ignored and doesn't count towards the single key allowed.
    // The missing workflow and source are read as nullopt.
    EXPECT_EQ(decoded<AnyChatMessage>(R"({"user":)" + user + R"(,"note":1})"),
              make(UserQuery{"a", {}, std::nullopt, std::nullopt}));
    // Only recognised case names are counted, so the empty object and the capitalised User both
    // count as zero, and two cases as two; all three fail at the root, shown as an empty path. The
    // rows also pin the reading order: "no turn" has an empty content too, yet turnID is reported
    // first, and "bad UUID" lacks the other members but fails on the identifier.
    const DecodingCase cases[] = {
        {"empty", "{}", Kind::typeMismatch, "", invalidNumberOfKeys},
        {"wrong letter case", R"({"User":)" + user + "}", Kind::typeMismatch, "", invalidNumberOfKeys},
        {"two cases", R"({"user":)" + user + R"(,"assistant":)" + user + "}", Kind::typeMismatch, "",
         invalidNumberOfKeys},
        {"no _0", R"({"user":{}})", Kind::keyNotFound, "user._0"},
        {"no turn",
         R"({"user":{"_0":{"identifier":{"value":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"},)"
         R"("chatID":{"value":"1B9D6BCD-BBFD-4B2D-9B5D-AB8DFBBD4BED"},"content":{}}}})",
         Kind::keyNotFound, "user._0.turnID"},
        {"null content", R"({"user":{"_0":{)" + envelopeKeys + R"(,"content":null}}})", Kind::valueNotFound,
         "user._0.content"},
        {"bad UUID", R"({"user":{"_0":{"identifier":{"value":"nope"}}}})", Kind::dataCorrupted,
         "user._0.identifier.value"},
        {"assistant without attachments", R"({"assistant":{"_0":{)" + envelopeKeys + R"(,"content":{"text":""}}}})",
         Kind::keyNotFound, "assistant._0.content.attachments"},
    };
    expectDecodingFailures<AnyChatMessage>(cases);
}

TEST(TurnEventKind, FormsOfEveryKind) {
    ChatScript script(chatID);
    const auto memory = Memory("s", "f", Memory::Value(true), Foundation::Date(1));
    struct Case {
        TurnEvent::Kind kind;
        std::string json;
    };
    // A kind without a payload is written as an empty object, and a payload sits under _0. Nested
    // unions repeat the pattern, so a network failure becomes turnFailed, _0, known, _0. An empty
    // string is kept as a payload, and a suggestion is a bare string rather than an object.
    const Case cases[] = {
        {TurnEvent::Kind::turnStarted(), R"({"turnStarted":{}})"},
        {TurnEvent::Kind::turnCompleted(), R"({"turnCompleted":{}})"},
        {TurnEvent::Kind::assistantTextStreamed("Hel"), R"({"assistantTextStreamed":{"_0":"Hel"}})"},
        {TurnEvent::Kind::requestQueued(""), R"({"requestQueued":{"_0":""}})"},
        {TurnEvent::Kind::replySuggested(*ReplySuggestion::make("Go on")), R"({"replySuggested":{"_0":"Go on"}})"},
        {TurnEvent::Kind::turnFailed(TurnFailureReason::known(TurnFailureReason::Kind::network)),
         R"({"turnFailed":{"_0":{"known":{"_0":"network"}}}})"},
        {TurnEvent::Kind::memorySaved(memory),
         R"({"memorySaved":{"_0":{"summary":"s","feature":"f","value":{"boolean":{"_0":true}},"createdAt":1}}})"},
        {TurnEvent::Kind::message(make(AssistantReply{"x", {}})),
         R"({"message":{"_0":{"assistant":{"_0":{)" + envelopeKeys +
             R"(,"content":{"text":"x","attachments":[]}}}}}})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(expectRoundTrip(c.kind), c.json);
    }
    // No exact text is pinned for progress events; only that they survive encoding and decoding.
    expectRoundTrip(TurnEvent::Kind::toolCallProgress(
        ToolCallProgress{ChatScript::toolCall("t"), ToolCallExecutionState::executing(), std::nullopt}));
    // Extra keys are tolerated both inside the empty payload object and beside the case.
    EXPECT_EQ(decoded<TurnEvent::Kind>(R"({"turnCompleted":{"x":1},"other":2})"), TurnEvent::Kind::turnCompleted());

    // A null directly under a case key is a type mismatch, unlike the null message content above,
    // which is a missing value. The \n in "bad suggestion" is a JSON escape, so the decoded text
    // contains a real line feed and the suggestion is refused with its own message.
    const DecodingCase errors[] = {
        {"empty", "{}", Kind::typeMismatch, "", invalidNumberOfKeys},
        {"unknown only", R"({"started":{}})", Kind::typeMismatch, "", invalidNumberOfKeys},
        {"two kinds", R"({"turnStarted":{},"turnCompleted":{}})", Kind::typeMismatch, "", invalidNumberOfKeys},
        {"queued without _0", R"({"requestQueued":{}})", Kind::keyNotFound, "requestQueued._0"},
        {"null case value", R"({"turnStarted":null})", Kind::typeMismatch, "turnStarted"},
        {"true case value", R"({"turnStarted":true})", Kind::typeMismatch, "turnStarted"},
        {"bad suggestion", R"({"replySuggested":{"_0":"a\nb"}})", Kind::dataCorrupted, "replySuggested._0",
         "Not a valid reply suggestion"},
    };
    expectDecodingFailures<TurnEvent::Kind>(errors);
}

TEST(TurnEventKind, TransienceMessageAndEquality) {
    const auto message = make(AssistantReply{"x", {}});
    // The checks below go by position: index 1 is the only kind with a message and index 2 the
    // only transient one. Indexes 2 and 3 carry the same text, so nothing but the kind separates
    // them.
    const std::vector<TurnEvent::Kind> kinds = {
        TurnEvent::Kind::turnStarted(),
        TurnEvent::Kind::message(message),
        TurnEvent::Kind::assistantTextStreamed("x"),
        TurnEvent::Kind::requestQueued("x"),
        TurnEvent::Kind::turnCompleted(),
    };
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(kinds[i].isTransient(), i == 2) << i;
        EXPECT_EQ(kinds[i].message() != nullptr, i == 1) << i;
        for (std::size_t j = 0; j < kinds.size(); ++j) {
            EXPECT_EQ(kinds[i] == kinds[j], i == j) << i << " " << j;
        }
    }
    EXPECT_EQ(*kinds[1].message(), message);
    // Both kinds hold "x", so the hashes can differ only if the kind is mixed in as well.
    EXPECT_NE(std::hash<TurnEvent::Kind>{}(kinds[2]), std::hash<TurnEvent::Kind>{}(kinds[3]));

    // Turn, chat and kind are the same in both events, which leaves the date as the sole
    // difference and shows that it takes part in equality.
    const TurnEvent early(turnID, chatID, TurnEvent::Kind::turnStarted(), Foundation::Date(1));
    const TurnEvent late(turnID, chatID, TurnEvent::Kind::turnStarted(), Foundation::Date(2));
    EXPECT_EQ(early, TurnEvent(turnID, chatID, TurnEvent::Kind::turnStarted(), Foundation::Date(1)));
    EXPECT_NE(early, late);
}

} // namespace

#include <RuvoDomain/Chat/HarnessSession.hpp>
#include <RuvoDomain/Chat/SessionListing.hpp>
#include <RuvoDomain/DomainModel.hpp>
#include <RuvoDomain/Turn/ChatInputQuery.hpp>
#include <RuvoDomain/Turn/ModelIdentifier.hpp>

namespace {

using namespace RuvoDomain;

// Nothing here runs. A type that loses an operation the concept demands stops the build at its own
// line.
static_assert(DomainModel<AnyChatMessage>);
static_assert(DomainModel<ChatMessage<AssistantReply>>);
static_assert(DomainModel<AssistantReply>);
static_assert(DomainModel<UserQuery>);
static_assert(DomainModel<DirectToolCall>);
static_assert(DomainModel<FileSystemItem>);
static_assert(DomainModel<ChatInputQuery>);
static_assert(DomainModel<Memory>);
static_assert(DomainModel<Memory::Value>);
static_assert(DomainModel<ReplySuggestion>);
static_assert(DomainModel<ToolCall>);
static_assert(DomainModel<ToolCallResult>);
static_assert(DomainModel<ToolCallProgress>);
static_assert(DomainModel<ToolCallExecutionState>);
static_assert(DomainModel<ToolParameterValue>);
static_assert(DomainModel<ToolCallReply>);
static_assert(DomainModel<ToolCallResultReply>);
static_assert(DomainModel<TurnEvent::Kind>);
static_assert(DomainModel<TurnFailureReason>);
static_assert(DomainModel<ModelIdentifier>);
static_assert(DomainModel<HarnessSession>);
static_assert(DomainModel<SessionMessage>);
static_assert(DomainModel<SessionListing>);
static_assert(DomainModel<Phantom<Chat, UUID>>);
static_assert(DomainModel<RuvoToolID>);
// The event as a whole is expected not to satisfy the concept although its Kind does, so making it
// conform breaks the build until this line changes too.
static_assert(!DomainModel<TurnEvent>);

} // namespace
