/*
 * Feeds hand-written Anthropic stream events through the aggregator and checks the text deltas,
 * completions and errors that come out. The aggregation tests build events with small JSON helpers
 * and pass them to fold, which runs them in order through one new aggregator and sorts the outputs
 * by kind. The compact text-delta scanner is also called on its own, which shows whether a payload
 * is read directly or left to the JSON reader. The last test works without an aggregator and
 * checks how a caught exception is turned into an API error.
 */
#include <RuvoHarnessGateway/Anthropic/AnthropicStreamAggregator.hpp>
#include <RuvoHarnessGateway/Anthropic/AnthropicTextDeltaScan.hpp>

#include <RuvoHarness/Model/APIError.hpp>
#include <RuvoHarness/Model/ReasoningBlock.hpp>
#include <RuvoHarness/Model/TextBlock.hpp>
#include <RuvoHarness/Model/ToolUseBlock.hpp>

#include <Platform/Foundation/DecodingError.hpp>
#include <Platform/HTTP/URLError.hpp>

#include <gtest/gtest.h>

#include <optional>

namespace RuvoHarnessGateway {
namespace {

using RuvoHarness::ContentBlock;
using RuvoHarness::JSONValue;
using RuvoHarness::ReasoningBlock;
using RuvoHarness::StreamCompletion;
using RuvoHarness::TextBlock;
using RuvoHarness::ToolUseBlock;
using RuvoHarness::UsageSnapshot;
using Object = JSONValue::Object;

// One stream event as consume takes it: the name may be absent, and data is passed on as it
// stands, so it can hold broken JSON on purpose.
struct Event {
    std::optional<std::string> name;
    std::string data;
};

// Deltas and completions are kept in separate lists, so order is preserved within each kind but
// not between the two.
struct Folded {
    std::vector<std::string> deltas;
    std::vector<StreamCompletion> completions;
};

// Each call starts with a fresh aggregator, so nothing carries over between calls. An exception
// from consume leaves fold at once and the outputs gathered so far are lost, so a failing sequence
// can only be checked by its exception.
Folded fold(const std::vector<Event>& events) {
    AnthropicStreamAggregator aggregator;
    Folded folded;
    for (const Event& event : events) {
        for (auto& output : aggregator.consume(event.name, event.data)) {
            if (auto* delta = std::get_if<AnthropicStreamAggregator::TextDelta>(&output)) {
                folded.deltas.push_back(delta->text);
            } else {
                // std::get throws if the output holds neither kind, so a further kind of output
                // would fail the test instead of going unnoticed.
                folded.completions.push_back(std::get<StreamCompletion>(output));
            }
        }
    }
    return folded;
}

// Leaves the event name out, which forces the aggregator to find the event type in the JSON
// itself.
Event data(std::string json) {
    return {std::nullopt, std::move(json)};
}

// The counts 10 and 1 matter to later checks: they are what a message_delta either overrides or
// leaves in place.
const Event start = data(
    R"({"type":"message_start","message":{"role":"assistant","model":"claude-x","usage":{"input_tokens":10,"output_tokens":1}}})");
const Event stop = data(R"({"type":"message_stop"})");

// The text is pasted between quotes without escaping, so it must already be valid inside a JSON
// string.
Event textStart(int index, const std::string& text = "") {
    return data(R"({"type":"content_block_start","index":)" + std::to_string(index) +
                R"(,"content_block":{"type":"text","text":")" + text + R"("}})");
}

// deltaJSON is pasted in unquoted and must be a whole JSON object.
Event delta(int index, const std::string& deltaJSON) {
    return data(R"({"type":"content_block_delta","index":)" + std::to_string(index) + R"(,"delta":)" + deltaJSON + "}");
}

// Produces the compact key order without spaces, which is the form scanTextDelta accepts.
Event textDelta(int index, const std::string& text) {
    return delta(index, R"({"type":"text_delta","text":")" + text + R"("})");
}

// stopReason is raw JSON, so a string needs its own quotes: R"("end_turn")" sends a string while
// "null" sends a JSON null. The default usage object carries no counts.
Event messageDelta(const std::string& stopReason, const std::string& usage = "{}") {
    return data(R"({"type":"message_delta","delta":{"stop_reason":)" + stopReason + R"(},"usage":)" + usage + "}");
}

ContentBlock text(std::string value) {
    return TextBlock{std::move(value)};
}

// Text present in the block start opens the collected block but is not streamed: the deltas add up
// to "Hello!" while the message holds "Pre: Hello!".
TEST(AnthropicStreamAggregation, TextIsStreamedAndCollected) {
    const Folded folded =
        fold({start, textStart(0, "Pre: "), textDelta(0, "He"), textDelta(0, ""), data(R"({"type":"ping"})"),
              textDelta(0, "llo"), textDelta(0, "!"), data(R"({"type":"content_block_stop","index":0})"),
              messageDelta(R"("end_turn")", R"({"output_tokens":25})"), stop});
    // Neither the empty text delta nor the ping leaves an entry here.
    EXPECT_EQ(folded.deltas, (std::vector<std::string>{"He", "llo", "!"}));
    // ASSERT ends the test on a mismatch, so the access to element 0 below cannot run on an empty
    // list.
    ASSERT_EQ(folded.completions.size(), 1u);
    const StreamCompletion& done = folded.completions[0];
    EXPECT_EQ(done.message().content, std::vector<ContentBlock>{text("Pre: Hello!")});
    EXPECT_EQ(done.message().role, RuvoHarness::ConversationMessage::Role::assistant);
    EXPECT_EQ(done.stopReason(), "end_turn");
    EXPECT_EQ(done.respondingModel(), "claude-x");
    // The output count is replaced, not summed: 1 from the start and 25 from the message delta
    // give 25, not 26. The input count stays 10 because the later usage does not name it.
    EXPECT_EQ(done.usage(), (UsageSnapshot{10, 25, 0, 0, 0}));
}

TEST(AnthropicStreamAggregation, TextDeltasReadTheSameInTheCompactFormAndAnyOther) {
    // The compact form is read without a parse; every other form goes through the JSON reader.
    struct Case {
        std::string name;
        std::string data;
        std::vector<std::string> deltas;
        // States whether scanTextDelta should read the payload by itself; the expected deltas hold
        // on either route.
        bool compact;
    };
    const Case cases[] = {
        {"plain",
         R"({"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":"Hi"}})",
         {"Hi"},
         true},
        {"simple escapes",
         R"({"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":"a\"b\\c\/d\n\t\r\b\f"}})",
         {"a\"b\\c/d\n\t\r\b\f"},
         true},
        {"multi-byte",
         "{\"type\":\"content_block_delta\",\"index\":0,\"delta\":{\"type\":\"text_delta\",\"text\":"
         "\"gel\xC3\xB6scht \xF0\x9F\x98\x80\"}}",
         {"gel\xC3\xB6scht \xF0\x9F\x98\x80"},
         true},
        {"empty text", R"({"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":""}})", {}, true},
        {"a new index",
         R"({"type":"content_block_delta","index":3,"delta":{"type":"text_delta","text":"x"}})",
         {"x"},
         true},
        {"\\u escape",
         R"({"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":"\u00e9\ud83d\ude00"}})",
         {"\xC3\xA9\xF0\x9F\x98\x80"},
         false},
        {"spaces",
         R"({"type": "content_block_delta", "index": 0, "delta": {"type": "text_delta", "text": "s"}})",
         {"s"},
         false},
        {"other key order",
         R"({"index":0,"type":"content_block_delta","delta":{"text":"o","type":"text_delta"}})",
         {"o"},
         false},
        {"an extra key",
         R"({"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":"e"},"x":1})",
         {"e"},
         false},
        {"trailing space",
         R"({"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":"t"}} )",
         {"t"},
         false},
    };
    for (const Case& c : cases) {
        // Only block 0 is started, so the case with index 3 also shows that a delta is streamed
        // for a block that was never opened.
        const Folded folded = fold({start, textStart(0), data(c.data), stop});
        EXPECT_EQ(folded.deltas, c.deltas) << c.name;
        // A new buffer for each scan keeps leftovers from one case out of the next.
        std::string scratch;
        EXPECT_EQ(detail::scanTextDelta(c.data, scratch).has_value(), c.compact) << c.name;
    }

    // Malformed texts in the compact shape are the JSON reader's to refuse.
    const std::string malformed[] = {
        R"({"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":"a"b"}})",
        R"({"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":"a\"}})",
        R"({"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":"\x"}})",
        "{\"type\":\"content_block_delta\",\"index\":0,\"delta\":{\"type\":\"text_delta\",\"text\":\"\x01\"}}",
        "{\"type\":\"content_block_delta\",\"index\":0,\"delta\":{\"type\":\"text_delta\",\"text\":\"\xC3\"}}",
        R"({"type":"content_block_delta","index":01,"delta":{"type":"text_delta","text":"z"}})",
    };
    // Declining must not mean dropping: the scanner returns nothing for these texts, and the full
    // path then throws. Among them are a bare quote, a raw control byte, a lone UTF-8 lead byte
    // and an index with a leading zero.
    for (const std::string& text : malformed) {
        std::string scratch;
        EXPECT_FALSE(detail::scanTextDelta(text, scratch)) << text;
        // The payload is the only event sent, so the exception can come from nothing else.
        EXPECT_THROW((void)fold({data(text)}), Platform::Foundation::DecodingError) << text;
    }
    // Indexes the compact reader leaves to the JSON reader, which still takes them.
    for (const std::string index : {"-1", "1234567890123456789", "2.0"}) {
        const std::string text =
            R"({"type":"content_block_delta","index":)" + index + R"(,"delta":{"type":"text_delta","text":"i"}})";
        std::string scratch;
        // The scanner turns down a sign, a fraction and nineteen digits, though all three are
        // valid JSON numbers.
        EXPECT_FALSE(detail::scanTextDelta(text, scratch)) << index;
    }
    std::string scratch;
    // Eighteen digits are still read by the scanner. Any number of that length fits a signed
    // 64-bit integer, whose maximum is about 9.22e18, whereas nineteen digits may not.
    const auto largest = detail::scanTextDelta(
        R"({"type":"content_block_delta","index":999999999999999999,"delta":{"type":"text_delta","text":"i"}})",
        scratch);
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest->index, 999999999999999999);
}

// The blocks start in the order 2, 0, 1 and must come out as 0, 1, 2, so position follows the
// index and not the arrival.
TEST(AnthropicStreamAggregation, BlocksAreBuiltByKindInIndexOrder) {
    // The input object sent with the start must not reach the finished block once input deltas
    // arrive.
    const Event toolStart = data(
        R"({"type":"content_block_start","index":2,"content_block":{"type":"tool_use","id":"tu_1","name":"grep","input":{"ignored":true}}})");
    const Event thinkingStart = data(
        R"({"type":"content_block_start","index":0,"content_block":{"type":"thinking","thinking":"Let ","signature":"start"}})");
    const Event redacted = data(
        R"({"type":"content_block_start","index":1,"content_block":{"type":"redacted_thinking","data":"opaque"}})");
    // Neither piece of tool input is valid JSON alone; joined they read {"pattern": "a/b"}, so
    // parsing has to wait until the pieces are together. The delta of unknown type is passed over
    // without an error.
    const Folded folded = fold({
        start,
        toolStart,
        thinkingStart,
        redacted,
        delta(2, R"({"type":"input_json_delta","partial_json":"{\"pattern\":"})"),
        delta(2, R"({"type":"input_json_delta","partial_json":" \"a/b\"}"})"),
        delta(0, R"({"type":"thinking_delta","thinking":"me think"})"),
        delta(0, R"({"type":"signature_delta","signature":"first"})"),
        delta(0, R"({"type":"signature_delta","signature":"second"})"),
        delta(0, R"({"type":"unknown_delta","x":1})"),
        stop,
    });
    ASSERT_EQ(folded.completions.size(), 1u);
    EXPECT_TRUE(folded.deltas.empty());
    // Thinking text is appended, "Let " plus "me think", but a signature replaces the one before
    // it: "start", "first", "second" leaves "second". A redacted block has no readable text and
    // keeps its data in the payload.
    const std::vector<ContentBlock> expected{
        ReasoningBlock{"Let me think", "anthropic.messages",
                       JSONValue(Object{{"signature", "second"}, {"thinking", "Let me think"}, {"type", "thinking"}})},
        ReasoningBlock{"", "anthropic.messages", JSONValue(Object{{"data", "opaque"}, {"type", "redacted_thinking"}})},
        ToolUseBlock{"tu_1", Object{{"pattern", "a/b"}}, "grep"},
    };
    EXPECT_EQ(folded.completions[0].message().content, expected);
}

TEST(AnthropicStreamAggregation, EdgesOfTheEventSequence) {
    // A delta for an index that never started makes a text block; a tool use without input deltas has no input.
    const Event bareTool = data(
        R"({"type":"content_block_start","index":1,"content_block":{"type":"tool_use","id":"t","name":"n","input":{"a":1}}})");
    // Thinking without a signature still gives a reasoning block, but one with no payload to go
    // with its text.
    const Event unsignedThinking =
        data(R"({"type":"content_block_start","index":2,"content_block":{"type":"thinking","thinking":"hm"}})");
    // This block and the two after it add nothing to the message: thinking without text or
    // signature, redacted thinking without data, and a block type the aggregator does not build.
    const Event emptyThinking = data(R"({"type":"content_block_start","index":3,"content_block":{"type":"thinking"}})");
    const Event emptyRedacted =
        data(R"({"type":"content_block_start","index":4,"content_block":{"type":"redacted_thinking"}})");
    const Event other = data(R"({"type":"content_block_start","index":5,"content_block":{"type":"server_tool"}})");
    // The null stop reason comes after "tool_use" and must not erase it. A stop does not reset the
    // aggregator either: the text sent after it extends block 0, and the second stop completes the
    // message again with "orphan more".
    Folded folded =
        fold({start, textDelta(0, "orphan"), bareTool, unsignedThinking, emptyThinking, emptyRedacted, other,
              messageDelta(R"("tool_use")"), messageDelta("null"), stop, textDelta(0, " more"), stop});
    ASSERT_EQ(folded.completions.size(), 2u);
    const std::vector<ContentBlock> first{text("orphan"), ToolUseBlock{"t", {}, "n"},
                                          ReasoningBlock{"hm", "anthropic.messages", std::nullopt}};
    EXPECT_EQ(folded.completions[0].message().content, first);
    EXPECT_EQ(folded.completions[0].stopReason(), "tool_use");
    EXPECT_EQ(folded.completions[1].message().content[0], text("orphan more"));

    // The event name stands in for a missing type; a message start without a model clears it.
    folded = fold({data(R"({"type":"message_start","message":{"model":"a","role":"user"}})"),
                   data(R"({"type":"message_start","message":{}})"),
                   textStart(0, "x"),
                   {"message_stop", "{}"},
                   {"message_stop", "[1]"}});
    // Two stop events were sent but only the one with an object payload counts; the array is
    // ignored even though its event name says "message_stop".
    ASSERT_EQ(folded.completions.size(), 1u);
    EXPECT_EQ(folded.completions[0].respondingModel(), std::nullopt);
    // Unlike the model, the role survives a second message start that does not give one.
    EXPECT_EQ(folded.completions[0].message().role, RuvoHarness::ConversationMessage::Role::user);

    // Without "message_stop" nothing completes.
    EXPECT_TRUE(fold({start, textStart(0), textDelta(0, "a"), data(R"({"type":"content_block_stop","index":0})")})
                    .completions.empty());
}

TEST(AnthropicStreamAggregation, UsageMergesCountByCount) {
    const Folded folded = fold({
        data(R"({"type":"message_start","message":{"usage":{"input_tokens":10,"output_tokens":1,)"
             R"("cache_read_input_tokens":4,"cache_creation_input_tokens":3}}})"),
        messageDelta("null",
                     R"({"output_tokens":25,"input_tokens":"many","output_tokens_details":{"thinking_tokens":7}})"),
        stop,
    });
    ASSERT_EQ(folded.completions.size(), 1u);
    // Every count is merged on its own: output goes from 1 to 25, "many" is no number and leaves
    // input at 10, the cache counts 4 and 3 are not mentioned again and stay, and the nested
    // thinking count adds 7.
    EXPECT_EQ(folded.completions[0].usage(), (UsageSnapshot{10, 25, 4, 3, 7}));
    // A null stop reason with no earlier one to keep leaves it absent.
    EXPECT_EQ(folded.completions[0].stopReason(), std::nullopt);
}

// The same cut-off tool input is sent twice and only the stop reason differs, which decides
// between leaving the tool block out and failing.
TEST(AnthropicStreamAggregation, TruncatedToolInputIsDroppedOnlyAtTheTokenLimit) {
    const Event toolStart =
        data(R"({"type":"content_block_start","index":0,"content_block":{"type":"tool_use","id":"t","name":"n"}})");
    const Event truncated = delta(0, R"({"type":"input_json_delta","partial_json":"{\"pat"})");
    // With "max_tokens" the unparsable input {"pat costs only its own block; the text block next
    // to it is still delivered.
    const Folded cut = fold({toolStart, truncated, textStart(1, "kept"), messageDelta(R"("max_tokens")"), stop});
    ASSERT_EQ(cut.completions.size(), 1u);
    EXPECT_EQ(cut.completions[0].message().content, std::vector<ContentBlock>{text("kept")});

    try {
        (void)fold({toolStart, truncated, messageDelta(R"("tool_use")"), stop});
        // Reached only when fold returns normally, which would mean a tool call with unreadable
        // input had been accepted.
        ADD_FAILURE() << "completed";
    } catch (const AnthropicAggregatorError& error) {
        // The message quotes the collected input text as received.
        EXPECT_EQ(error.description(), R"(Invalid JSON: {"pat)");
    }
    // Input that is JSON but not an object fails the same way.
    EXPECT_THROW((void)fold({toolStart, delta(0, R"({"type":"input_json_delta","partial_json":"[1]"})"), stop}),
                 AnthropicAggregatorError);
}

// Two failures are told apart by type: an error event sent by the server gives
// AnthropicAggregatorError, while a payload that cannot be read as an event gives DecodingError.
TEST(AnthropicStreamAggregation, FailuresOfTheStream) {
    // The fallback text is used both when the error object has no message and when the error
    // object itself is absent.
    const std::pair<std::string, std::string> serverErrors[] = {
        {R"({"type":"error","error":{"type":"overloaded_error","message":"Overloaded"}})",
         "Anthropic API error: Overloaded"},
        {R"({"type":"error","error":{"type":"x"}})", "Anthropic API error: Unknown server error"},
        {R"({"type":"error"})", "Anthropic API error: Unknown server error"},
    };
    for (const auto& [json, description] : serverErrors) {
        try {
            (void)fold({data(json)});
            ADD_FAILURE() << json;
        } catch (const AnthropicAggregatorError& error) {
            EXPECT_EQ(error.description(), description);
        }
    }
    // The first two are valid JSON but plain values, and they are refused like broken text; an
    // array, by contrast, is skipped below.
    for (const char* notJSON : {"42", "\"text\"", "{\"type\":", "not json", ""}) {
        EXPECT_THROW((void)fold({data(notJSON)}), Platform::Foundation::DecodingError) << notJSON;
    }
    // Ignored: arrays, unknown types, missing index or block, an empty type and no event name.
    const Folded ignored = fold({data("[]"), data(R"({"type":"surprise"})"),
                                 data(R"({"type":"content_block_start","content_block":{"type":"text"}})"),
                                 data(R"({"type":"content_block_delta","index":0})"), data(R"({"index":0})")});
    // All five events went through one aggregator, so reaching this line also shows that none of
    // them threw.
    EXPECT_TRUE(ignored.deltas.empty());
    EXPECT_TRUE(ignored.completions.empty());
}

TEST(AnthropicStreamAggregation, StreamErrorsAreNormalised) {
    const auto described = [](const std::exception_ptr& error) { return Platform::Core::describe(error); };
    const auto apiError = std::make_exception_ptr(RuvoHarness::APIError::rateLimit("slow"));
    // Comparing exception pointers tests for the same exception object, so an APIError has to be
    // handed back as it is, not wrapped or rebuilt.
    EXPECT_EQ(normalizedStreamError(apiError), apiError);
    EXPECT_EQ(described(normalizedStreamError(
                  std::make_exception_ptr(AnthropicAggregatorError::serverError("Unknown server error")))),
              "Request failed: Anthropic API error: Unknown server error");
    EXPECT_EQ(described(normalizedStreamError(std::make_exception_ptr(std::runtime_error("boom")))),
              "Request failed: boom");
    // An exception_ptr can only be inspected by rethrowing it. Any type other than APIError
    // becomes nullopt, which makes the comparisons below fail instead of ending the test with an
    // exception.
    const auto normalized = [](const std::exception_ptr& error) -> std::optional<RuvoHarness::APIError> {
        try {
            std::rethrow_exception(normalizedStreamError(error));
        } catch (const RuvoHarness::APIError& apiError) {
            return apiError;
        } catch (...) {
            return std::nullopt;
        }
    };
    using Platform::HTTP::URLError;
    EXPECT_EQ(normalized(std::make_exception_ptr(std::runtime_error("boom"))),
              RuvoHarness::APIError::requestFailed("boom"));
    // A connection lost while the reply streams is the network's fault; a cancelled read is not.
    const URLError lost(URLError::Code::networkConnectionLost);
    // The two URLError cases differ only in their code, so the choice between network and
    // requestFailed rests on the code and not on the exception type.
    EXPECT_EQ(normalized(std::make_exception_ptr(lost)), RuvoHarness::APIError::network(lost.description()));
    const URLError cancelled(URLError::Code::cancelled);
    EXPECT_EQ(normalized(std::make_exception_ptr(cancelled)),
              RuvoHarness::APIError::requestFailed(cancelled.description()));
}

} // namespace
} // namespace RuvoHarnessGateway
