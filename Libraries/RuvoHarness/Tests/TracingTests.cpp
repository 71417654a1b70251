/*
 * Checks how spans are started, annotated, ended and encoded by running the tracer against a
 * recording provider and reading back what its processor received. Tests on the fixture share one
 * piece of global state, the registered provider, which is installed before each body and cleared
 * afterwards. Data goes from RHTracer::startSpan or withSpan through a SpanHandle to the in-memory
 * processor, where a span is looked up once its handle has ended. The SpanHandle tests outside the
 * fixture call the static truncation and JSON functions directly and need no provider. The last
 * test depends on none being registered when it begins.
 */
#include "MessageFixtures.hpp"

#include <RuvoHarness/Tracing/GenAiEventNames.hpp>
#include <RuvoHarness/Tracing/GenAiInferenceAttrs.hpp>
#include <RuvoHarness/Tracing/RHTracer.hpp>
#include <RuvoHarness/Tracing/SpanAttributes.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Foundation/URL.hpp>
#include <Platform/Tracing/InMemorySpanProcessor.hpp>
#include <Platform/Tracing/RecordingTracerProvider.hpp>
#include <Platform/Tracing/TracerProvider.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <thread>

namespace RuvoHarness {
namespace {

namespace Foundation = Platform::Foundation;
using Platform::Concurrency::CancellationError;
using Platform::Concurrency::Task;
using Platform::Tracing::AttributeValue;
using Platform::Tracing::InMemorySpanProcessor;
using Platform::Tracing::SpanData;
using Platform::Tracing::StatusCode;
using Platform::Tracing::TracerProvider;
using namespace Fixtures;

// Works out at 16384 bytes, as the 20000-byte truncation case shows: 20000 minus the 3616 dropped.
// Inputs sized from this name follow the limit if it moves; that case, with its literal numbers,
// does not.
constexpr std::size_t cap = SpanHandle::maxContentBytes;
// Spelled as raw UTF-8 bytes, three here and three in the next constant, so byte-wise comparisons
// do not depend on the source file's encoding. Both are added on top of the kept bytes, so a
// truncated result is longer than the cap.
const std::string ellipsis = "\xE2\x80\xA6";
const std::string replacement = "\xEF\xBF\xBD";

// GoogleTest builds a new fixture object for each test, so each one begins with an empty
// processor. A test that registers its own provider needs no cleanup, because TearDown clears
// whatever is registered by then.
class Tracing : public ::testing::Test {
protected:
    // Reads the current value of processor, so a test may assign a new one and call this again to
    // go on with an empty record.
    void SetUp() override {
        TracerProvider::registerGlobal(std::make_shared<Platform::Tracing::RecordingTracerProvider>(processor));
    }
    void TearDown() override { TracerProvider::registerGlobal(nullptr); }

    // A missing span is a non-fatal failure, and the empty SpanData returned in its place lets the
    // caller's remaining expectations run instead of dereferencing nothing.
    SpanData only(std::string_view name) const {
        auto span = processor->ended(name);
        EXPECT_TRUE(span) << name;
        return span ? *span : SpanData();
    }

    /// Starts a root span, lets `record` annotate it, ends it and returns its data.
    template <typename Record> SpanData recorded(Record record) {
        // Each call uses the name "s", and some tests call this several times on one processor.
        // Their expectations hold because the lookup by name gives the span that ended last.
        auto handle = RHTracer::startSpan("s", nullptr, std::nullopt);
        record(*handle);
        // Ending has to come before the lookup, which searches ended spans.
        handle->end();
        return only("s");
    }

    std::shared_ptr<InMemorySpanProcessor> processor = std::make_shared<InMemorySpanProcessor>();
};

// Gives a pointer into the span's own attributes, or null when the key is absent. The span must
// outlive the pointer, so a temporary span works just within a single full expression.
const AttributeValue* attribute(const SpanData& span, std::string_view key) {
    return span.attributes.find(key);
}

// A missing key and a value of another type both give nullopt, so comparing with nullopt does not
// tell them apart. The string is copied out, so the span may be a temporary.
std::optional<std::string> textOf(const SpanData& span, std::string_view key) {
    const AttributeValue* value = attribute(span, key);
    if (!value || !std::holds_alternative<std::string>(*value)) {
        return std::nullopt;
    }
    return std::get<std::string>(*value);
}

// Follows the same contract as textOf for 64-bit integers. Nothing is converted: a number stored
// as text or as a double gives nullopt.
std::optional<std::int64_t> integer(const SpanData& span, std::string_view key) {
    const AttributeValue* value = attribute(span, key);
    if (!value || !std::holds_alternative<std::int64_t>(*value)) {
        return std::nullopt;
    }
    return std::get<std::int64_t>(*value);
}

// Records a failure for a missing string, then carries on with a default value so the caller's
// comparison still runs. Comparing parsed values keeps whitespace and the spelling of escapes out
// of the expectations.
Foundation::JSONValue parsed(const std::optional<std::string>& json) {
    EXPECT_TRUE(json);
    return json ? Foundation::JSONReader::read(*json) : Foundation::JSONValue();
}

Foundation::JSONValue json(std::string_view text) {
    return Foundation::JSONReader::read(text);
}

// Covers both inherited values, parent and conversation. An explicit parent beats the current
// span, which beats a remote parent, and a conversation passed by the caller beats the one the
// parent carries.
TEST_F(Tracing, ParentIsExplicitThenCurrentThenRemoteThenNone) {
    auto root = RHTracer::startSpan("root", nullptr, std::nullopt);
    EXPECT_EQ(root->conversationID(), std::nullopt);
    auto s1 = RHTracer::startSpan("s1", nullptr, "s1");
    auto other = RHTracer::startSpan("other", nullptr, "o");
    // Random ids cannot match a local span except by a vanishing chance, so finding them on
    // fromRemote shows they came from this context.
    const Platform::Tracing::SpanContext remote{Platform::Tracing::TraceID::random(),
                                                Platform::Tracing::SpanID::random(),
                                                Platform::Tracing::SpanContext::sampledFlag, "", true};

    // Declared outside the scopes so the handles can be checked and ended after the task-local
    // bindings are gone. Parent and conversation are settled at start, so ending later does not
    // alter them.
    std::shared_ptr<const SpanHandle> fromCurrent, explicitParent, explicitConversation, fromRemote, remoteIgnored;
    RHTracer::currentSpan.withValue(s1, [&] {
        fromCurrent = RHTracer::startSpan("fromCurrent", nullptr, std::nullopt);
        explicitParent = RHTracer::startSpan("explicitParent", other, std::nullopt);
        // Naming a conversation leaves the parent alone: this span still hangs under s1 but
        // carries "mine".
        explicitConversation = RHTracer::startSpan("explicitConversation", nullptr, "mine");
        RHTracer::remoteParent.withValue(
            remote, [&] { remoteIgnored = RHTracer::startSpan("remoteIgnored", nullptr, std::nullopt); });
    });
    RHTracer::remoteParent.withValue(remote,
                                     [&] { fromRemote = RHTracer::startSpan("fromRemote", nullptr, std::nullopt); });
    EXPECT_EQ(fromCurrent->conversationID(), "s1");
    EXPECT_EQ(explicitParent->conversationID(), "o");
    EXPECT_EQ(explicitConversation->conversationID(), "mine");
    // A remote context supplies trace and span ids but no conversation, so nothing is inherited
    // here.
    EXPECT_EQ(fromRemote->conversationID(), std::nullopt);
    // The table below reads from the processor's ended spans, so each handle has to end first.
    for (const auto& handle :
         {root, s1, other, fromCurrent, explicitParent, explicitConversation, fromRemote, remoteIgnored}) {
        handle->end();
    }

    struct Case {
        std::string_view name;
        std::optional<Platform::Tracing::SpanID> parent;
        std::optional<std::string> conversation;
    };
    // The ids of s1 and other are read after both have ended, so a handle's underlying span must
    // keep its context past the end.
    const Case cases[] = {
        {"root", std::nullopt, std::nullopt},
        {"fromCurrent", s1->span()->context().spanID, "s1"},
        {"explicitParent", other->span()->context().spanID, "o"},
        {"explicitConversation", s1->span()->context().spanID, "mine"},
        {"remoteIgnored", s1->span()->context().spanID, "s1"},
        {"fromRemote", remote.spanID, std::nullopt},
    };
    for (const Case& c : cases) {
        const SpanData span = only(c.name);
        EXPECT_EQ(span.parentSpanID, c.parent) << c.name;
        EXPECT_EQ(textOf(span, SpanAttributes::genAiConversationId), c.conversation) << c.name;
        EXPECT_EQ(span.instrumentationName, "com.ruvo.ruvo-harness");
        EXPECT_EQ(span.instrumentationVersion, "1.0.0");
    }
    // A matching parent id alone would not show that the trace continues; the child must also take
    // over the parent's trace id, whether that parent is remote or local.
    EXPECT_EQ(only("fromRemote").context.traceID, remote.traceID);
    EXPECT_EQ(only("fromCurrent").context.traceID, s1->span()->context().traceID);
}

// A processor that acts at start sees just the attributes present at that moment, so the
// conversation must be handed over with the start and not set on the handle afterwards.
TEST_F(Tracing, ConversationIsPresentWhenTheSpanStarts) {
    // Copies the conversation during onStart. The field begins as nullopt, so the test also fails
    // if the callback is not reached.
    class StartProbe final : public Platform::Tracing::SpanProcessor {
    public:
        bool isStartRequired() const override { return true; }
        bool isEndRequired() const override { return false; }
        void onStart(const SpanData& span) override {
            conversation = textOf(span, SpanAttributes::genAiConversationId);
        }
        void onEnd(const SpanData&) override {}
        void shutdown() override {}
        void forceFlush() override {}
        std::optional<std::string> conversation;
    };
    auto probe = std::make_shared<StartProbe>();
    // Replaces the provider from SetUp, so this span goes to the probe and not to the fixture's
    // processor.
    TracerProvider::registerGlobal(std::make_shared<Platform::Tracing::RecordingTracerProvider>(probe));
    RHTracer::startSpan("s", nullptr, "c1")->end();
    EXPECT_EQ(probe->conversation, "c1");
}

// Separates work that inherits task-local values from work that does not. Structured children and
// plain Task objects see the bound span, while a detached task and a raw thread start with no
// current span and so produce root spans.
TEST_F(Tracing, ABoundSpanParentsChildTasksOnly) {
    std::shared_ptr<const SpanHandle> bound;
    RHTracer::withSpan("outer", [&] {
        // Keeps the handle alive past withSpan, whose binding is gone by the time the parent id is
        // compared.
        bound = RHTracer::currentSpan.get();
        // Each piece of work is waited for inside the body, with value() or join(), so its span
        // has ended before the lookups and while the outer span was still bound.
        Task<void>::child([] { RHTracer::startSpan("child", nullptr, std::nullopt)->end(); }).value();
        Task<void>([] { RHTracer::startSpan("unstructured", nullptr, std::nullopt)->end(); }).value();
        Task<void>::detached([] { RHTracer::startSpan("detached", nullptr, std::nullopt)->end(); }).value();
        std::thread([] { RHTracer::startSpan("thread", nullptr, std::nullopt)->end(); }).join();
    });
    // The binding lasts as long as the body. A leaked one would become the parent of spans started
    // later on this thread.
    EXPECT_EQ(RHTracer::currentSpan.get(), nullptr);
    ASSERT_TRUE(bound);
    const auto outer = bound->span()->context().spanID;
    EXPECT_EQ(only("child").parentSpanID, outer);
    EXPECT_EQ(only("unstructured").parentSpanID, outer);
    EXPECT_EQ(only("detached").parentSpanID, std::nullopt);
    EXPECT_EQ(only("thread").parentSpanID, std::nullopt);
}

// Three endings are told apart: a normal return gives status ok, a cancellation ends the span with
// the status unset, and any other exception gives an error status plus an event. The body's result
// or exception still reaches the caller.
TEST_F(Tracing, WithSpanEndsByHowItsBodyEnds) {
    EXPECT_EQ(RHTracer::withSpan("returns", [] { return 7; }), 7);
    EXPECT_THROW(RHTracer::withSpan("cancelled", []() -> int { throw CancellationError(); }), CancellationError);
    const std::runtime_error failure("disk on fire");
    try {
        RHTracer::withSpan("fails", [&] { throw failure; });
        // Reached if withSpan swallowed the exception, which the catch block alone would let pass
        // unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "disk on fire");
    }

    EXPECT_EQ(only("returns").status.code, StatusCode::ok);
    const SpanData cancelled = only("cancelled");
    // Cancellation is not counted as a failure: no error status and no exception event, yet the
    // end time shows that the span was closed.
    EXPECT_EQ(cancelled.status.code, StatusCode::unset);
    EXPECT_TRUE(cancelled.events.empty());
    EXPECT_TRUE(cancelled.endTime);
    const SpanData fails = only("fails");
    // The exception's what() text appears twice, as the status description and as the event's
    // exception.message. No further attribute is expected on the event.
    EXPECT_EQ(fails.status, Platform::Tracing::SpanStatus::error("disk on fire"));
    ASSERT_EQ(fails.events.size(), 1u);
    EXPECT_EQ(fails.events[0].name, "exception");
    ASSERT_EQ(fails.events[0].attributes.size(), 1u);
    EXPECT_EQ(std::get<std::string>(*fails.events[0].attributes.find("exception.message")), "disk on fire");
}

// The first end wins. The attribute, the error and the second end() that follow endOk() must leave
// the status at ok and the processor with a single record.
TEST_F(Tracing, EndingTwiceReachesTheProcessorOnceAndLaterCallsChangeNothing) {
    auto handle = RHTracer::startSpan("s", nullptr, std::nullopt);
    handle->set("before", 1);
    handle->endOk();
    handle->set("after", "x");
    handle->recordError(std::runtime_error("late"));
    handle->end();
    ASSERT_EQ(processor->ended().size(), 1u);
    EXPECT_EQ(only("s").status.code, StatusCode::ok);
    EXPECT_EQ(attribute(only("s"), "after"), nullptr);
}

// Drives one shared handle with four writers and then four competing ends. Each writer has its own
// key, so the final value per key is predictable in spite of the interleaving.
TEST_F(Tracing, OneHandleFromSeveralThreads) {
    auto handle = RHTracer::startSpan("s", nullptr, std::nullopt);
    std::vector<std::jthread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([handle, t] {
            for (int i = 0; i < 50; ++i) {
                handle->set("k" + std::to_string(t), i);
                handle->event("e");
            }
        });
    }
    // Destroying a jthread joins it, so this waits for all the writes. Without it an end could
    // overtake them and the value checked below would be down to chance.
    threads.clear();
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([handle] { handle->end(); });
    }
    threads.clear();
    ASSERT_EQ(processor->ended().size(), 1u);
    // The loop's last value is 49, so finding it shows that the final write of thread 3 arrived
    // before the span ended.
    EXPECT_EQ(integer(only("s"), "k3"), 49);
}

// The cut falls at a byte position, and a character split there turns into one replacement
// character however many of its bytes were kept. The number in the marker is the input length
// minus the cap: 16383 letters plus a two-byte character make 16385 bytes, so it reads 1B even
// though the kept lead byte is replaced as well.
TEST(SpanHandleTruncate, CapsAtTheByteLimitAndRepairsACutCharacter) {
    struct Case {
        std::string name;
        std::string input;
        std::string expected;
    };
    const std::string a16383(cap - 1, 'a');
    // The multi-byte rows place a character so that one, two or three of its bytes fall inside the
    // cap. In the last row it ends exactly at the cap and must survive unchanged.
    const Case cases[] = {
        {"at the cap", std::string(cap, 'a'), std::string(cap, 'a')},
        {"one over", std::string(cap + 1, 'a'), std::string(cap, 'a') + ellipsis + "[truncated 1B]"},
        {"20000 ASCII", std::string(20000, 'a'), std::string(cap, 'a') + ellipsis + "[truncated 3616B]"},
        {"two-byte character cut", a16383 + "\xC3\xA9", a16383 + replacement + ellipsis + "[truncated 1B]"},
        {"three-byte character cut after two", std::string(cap - 2, 'a') + "\xE2\x82\xAC" + "b",
         std::string(cap - 2, 'a') + replacement + ellipsis + "[truncated 2B]"},
        {"four-byte character cut after three", std::string(cap - 3, 'a') + "\xF0\x9F\x98\x80",
         std::string(cap - 3, 'a') + replacement + ellipsis + "[truncated 1B]"},
        {"character ending at the cut kept", std::string(cap - 2, 'a') + "\xC3\xA9" + "bc",
         std::string(cap - 2, 'a') + "\xC3\xA9" + ellipsis + "[truncated 2B]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpanHandle::truncate(c.input), c.expected) << c.name;
    }
}

TEST(SpanHandleJSON, CompactWithBareSlashesAndNoneWhenUnwritable) {
    const JSONValue value(JSONValue::Object{{"path", "a/b"}, {"n", 1}});
    const auto encoded = SpanHandle::encodeJSON(value);
    ASSERT_TRUE(encoded);
    // JSON allows a slash to be written with a backslash before it, and parsing would hide the
    // difference, so the raw text is searched. The input holds no spaces, so a space could come
    // just from formatting.
    EXPECT_EQ(encoded->find("\\/"), std::string::npos);
    EXPECT_EQ(encoded->find(' '), std::string::npos);
    EXPECT_EQ(parsed(encoded), json(R"({"path":"a/b","n":1})"));
    // JSON has no form for NaN, and the byte 0xFF cannot occur in UTF-8. Both give nullopt, so
    // callers have to handle a missing encoding.
    EXPECT_EQ(SpanHandle::encodeJSON(JSONValue(std::numeric_limits<double>::quiet_NaN())), std::nullopt);
    EXPECT_EQ(SpanHandle::encodeJSON(JSONValue(std::string("\xFF"))), std::nullopt);
}

// Pins the JSON object that each kind of content block turns into. Each block travels through
// messagesJSON as the one part of an assistant message, so the message frame is checked along with
// it.
TEST(SpanHandleMessages, PartObjectsForEveryBlockKind) {
    const auto file = Foundation::URL::fileURL("/tmp/a b.png");
    // The encoding is 11 bytes over the cap, because {"text":""} adds 11 to the 16384 letters.
    // That is enough to turn the arguments from an object into a truncated string.
    JSONValue::Object bigInput{{"text", std::string(cap, 'x')}};
    const std::string bigInputJSON = *SpanHandle::encodeJSON(JSONValue(bigInput));
    struct Case {
        std::string name;
        ContentBlock block;
        std::string expected;
    };
    // Cancelled and interrupted results count as errors, like failures. A turn seal given its meta
    // as b, a is written in the order a, b, without parentheses when the meta is empty, and its
    // detail text is left out. The raw payload of a reasoning block is left out too. A missing
    // MIME type becomes an empty string, and an unknown block keeps its type and carries its
    // payload as a string. The seal row uses the delimiter j because its text contains the
    // sequence that would close a plain raw string.
    const Case cases[] = {
        {"text", text("hi"), R"({"type":"text","content":"hi"})"},
        {"tool use", ToolUseBlock{"c1", {{"q", "a/b"}}, "Grep"},
         R"({"type":"tool_call","id":"c1","name":"Grep","arguments":{"q":"a/b"}})"},
        {"success", ToolResultBlock("c1", "done", false, std::nullopt),
         R"({"type":"tool_call_response","id":"c1","content":"done","is_error":false})"},
        {"failure", ToolResultBlock("c2", "bad", true, std::nullopt),
         R"({"type":"tool_call_response","id":"c2","content":"bad","is_error":true})"},
        {"cancelled",
         ToolResultBlock("c3", ToolResultBlock::Status::cancelled(), {ToolResult::text("x")}, std::nullopt),
         R"({"type":"tool_call_response","id":"c3","content":"x","is_error":true})"},
        {"interrupted",
         ToolResultBlock("c4", ToolResultBlock::Status::interrupted(), {ToolResult::text("y")}, std::nullopt),
         R"({"type":"tool_call_response","id":"c4","content":"y","is_error":true})"},
        {"reasoning", ReasoningBlock{"think", "openai.responses", JSONValue("raw")},
         R"({"type":"reasoning","wireFormat":"openai.responses","content":"think"})"},
        {"seal with meta", TurnSealBlock{TurnSealBlock::Reason::failed, {{"b", "2"}, {"a", "1"}}, "detail"},
         R"j({"type":"turn_seal","reason":"failed(a=1, b=2)"})j"},
        {"seal without meta", TurnSealBlock{TurnSealBlock::Reason::cancelled, {}, "detail"},
         R"({"type":"turn_seal","reason":"cancelled"})"},
        {"skill", SkillBlock("tidy", "d", "c", "/p"), R"({"type":"skill","name":"tidy"})"},
        {"file", FileReferenceBlock{FileURLRef(file)},
         R"({"type":"file_reference","url":")" + file.absoluteString() + R"("})"},
        {"binary without type", BinaryReferenceBlock{std::nullopt, FileURLRef(file), std::nullopt},
         R"({"type":"binary_reference","mime_type":"","url":")" + file.absoluteString() + R"("})"},
        {"binary", BinaryReferenceBlock{"image/png", FileURLRef(file), std::nullopt},
         R"({"type":"binary_reference","mime_type":"image/png","url":")" + file.absoluteString() + R"("})"},
        {"summary", CompactionSummaryBlock("sum"), R"({"type":"compaction_summary","content":"sum"})"},
        {"unknown", UnknownBlock{"future_kind", R"({"x":1})"}, R"({"type":"future_kind","content":"{\"x\":1}"})"},
        {"oversized arguments", ToolUseBlock{"c5", bigInput, "Write"},
         Foundation::JSONWriter::write(Foundation::JSONObject{{"type", "tool_call"},
                                                              {"id", "c5"},
                                                              {"name", "Write"},
                                                              {"arguments", SpanHandle::truncate(bigInputJSON)}})},
        {"text truncated", text(std::string(cap + 5, 't')),
         Foundation::JSONWriter::write(
             Foundation::JSONObject{{"type", "text"}, {"content", SpanHandle::truncate(std::string(cap + 5, 't'))}})},
    };
    for (const Case& c : cases) {
        const auto result = SpanHandle::messagesJSON(std::vector{assistant(1, {c.block})}, "stop");
        const auto expected = Foundation::JSONWriter::write(Foundation::JSONArray{Foundation::JSONObject{
            {"role", "assistant"}, {"parts", Foundation::JSONArray{json(c.expected)}}, {"finish_reason", "stop"}}});
        EXPECT_EQ(parsed(result), json(expected)) << c.name;
    }
}

// The finish reason is put on every message object, the user's included, and without one the key
// is absent rather than null.
TEST(SpanHandleMessages, RolesAndFinishReasonOnEveryObjectOnlyWhenGiven) {
    const std::vector messages{user(1, {text("q")}), assistant(2, {text("a"), use("c1")})};
    EXPECT_EQ(parsed(SpanHandle::messagesJSON(messages, std::nullopt)), json(R"([
        {"role":"user","parts":[{"type":"text","content":"q"}]},
        {"role":"assistant","parts":[{"type":"text","content":"a"},
            {"type":"tool_call","id":"c1","name":"Read","arguments":{}}]}])"));
    const auto withReason = parsed(SpanHandle::messagesJSON(messages, "length"));
    for (const auto& object : *withReason.arrayValue()) {
        EXPECT_EQ(*object.objectValue()->find("finish_reason"), Foundation::JSONValue("length"));
    }
    // No messages is a valid input and gives an empty array, as opposed to nullopt, which stands
    // for an encoding failure.
    EXPECT_EQ(SpanHandle::messagesJSON({}, std::nullopt), "[]");
}

TEST(SpanHandleMessages, KeepsTheNewestThatFitAndAlwaysTheNewest) {
    // The JSON of a one-text user message is this fixed frame plus the text.
    const std::size_t frame = SpanHandle::messagesJSON(std::vector{user(1, {text("")})}, std::nullopt)->size() - 2;
    // Builds a message whose JSON is exactly the requested number of bytes, since x needs no
    // escaping: 100 bytes means 46 letters. The size must be at least the frame, or the unsigned
    // subtraction wraps around.
    const auto sized = [&](int number, std::size_t bytes) {
        return user(number, {text(std::string(bytes - frame, 'x'))});
    };
    const std::size_t newest = 10000;
    // With a cap of 16384 this is 6381, and 1 + 6381 + 1 + 10000 + 1 gives 16384 again.
    const std::size_t fits = cap - 2 - newest - 1; // 2 brackets, the newest, a comma and this one: exactly the cap

    struct Case {
        std::string name;
        std::vector<ConversationMessage> messages;
        std::size_t kept;
    };
    // In the first row the two newest fill the cap and the 100-byte message is dropped. One more
    // byte drops the second message as well. In the last row the newest alone exceeds the cap and
    // is still kept, with its text truncated.
    const Case cases[] = {
        {"exactly the cap", {sized(1, 100), sized(2, fits), sized(3, newest)}, 2},
        {"one byte over", {sized(1, 100), sized(2, fits + 1), sized(3, newest)}, 1},
        {"newest alone over the cap", {sized(1, 100), sized(2, cap * 2)}, 1},
    };
    for (const Case& c : cases) {
        const auto result = SpanHandle::messagesJSON(c.messages, std::nullopt);
        // Copies the array, because the parsed value it belongs to is a temporary that is gone
        // after this statement.
        const auto array = *parsed(result).arrayValue();
        ASSERT_EQ(array.size(), c.kept) << c.name;
        // The kept ones are the newest, in list order.
        const auto& last = *array.back().objectValue()->find("parts");
        // Encoding the newest message alone gives the reference value, so the check covers the
        // oversized row too, where the text was cut.
        EXPECT_EQ(last, parsed(SpanHandle::messagesJSON(std::vector{c.messages.back()}, std::nullopt))
                            .arrayValue()
                            ->front()
                            .objectValue()
                            ->find("parts")[0])
            << c.name;
        if (c.kept == 2) {
            // Reaching the cap to the byte shows that brackets and comma are counted in the
            // budget; leaving them out would let the result grow past it.
            EXPECT_EQ(result->size(), cap) << c.name;
        }
    }
}

TEST(SpanHandleMessages, NoneWhenAMessageTakenCannotBeEncoded) {
    // Infinity, like NaN, cannot be written as JSON, so any message holding this block fails to
    // encode.
    const ContentBlock nan = ToolUseBlock{"c", {{"x", std::numeric_limits<double>::infinity()}}, "T"};
    // One bad message voids the whole result instead of being skipped, even though the other one
    // is fine.
    EXPECT_EQ(SpanHandle::messagesJSON(std::vector{user(1, {text("ok")}), assistant(2, {nan})}, std::nullopt),
              std::nullopt);
    EXPECT_EQ(SpanHandle::messagesJSON(std::vector{user(1, {text("\xFF")})}, std::nullopt), std::nullopt);
    // The walk stops at the first message that does not fit; older ones are never encoded, so cannot spoil it.
    const auto result = SpanHandle::messagesJSON(
        std::vector{user(1, {nan}), user(2, {text(std::string(cap, 'x'))}), user(3, {text("new")})}, std::nullopt);
    EXPECT_EQ(parsed(result).arrayValue()->size(), 1u);
}

TEST_F(Tracing, RequestAndUsageAttributes) {
    const SpanData span = recorded([](const SpanHandle& handle) {
        handle.setGenAiRequest("anthropic", "m1", 4096);
        // The zeros in third and fourth place must add no cache attributes, and the 5 in last
        // place shows up under no key.
        handle.setGenAiUsage(UsageSnapshot{10, 20, 0, 0, 5});
    });
    std::vector<std::string> keys;
    for (const auto& [key, value] : span.attributes) {
        keys.push_back(key);
    }
    // Comparing the full list fixes the order of the attributes as well as the absence of extra
    // ones.
    EXPECT_EQ(keys, (std::vector<std::string>{"gen_ai.system", "gen_ai.operation.name", "gen_ai.request.model",
                                              "gen_ai.request.max_tokens", "gen_ai.usage.input_tokens",
                                              "gen_ai.usage.output_tokens"}));
    EXPECT_EQ(textOf(span, "gen_ai.operation.name"), "chat");
    EXPECT_EQ(integer(span, "gen_ai.request.max_tokens"), 4096);
    EXPECT_EQ(integer(span, "gen_ai.usage.output_tokens"), 20);

    const SpanData cached = recorded([](const SpanHandle& handle) {
        handle.setGenAiUsage(UsageSnapshot{1, 2, 3, 4, 0});
        handle.setChatRequest("m2");
    });
    // Four of the six come from the usage, now that both cache counts are non-zero, and two from
    // setChatRequest.
    EXPECT_EQ(cached.attributes.size(), 6u);
    EXPECT_EQ(integer(cached, "gen_ai.usage.cache_read_input_tokens"), 3);
    EXPECT_EQ(integer(cached, "gen_ai.usage.cache_creation_input_tokens"), 4);
    EXPECT_EQ(textOf(cached, "gen_ai.request.model"), "m2");
}

// The size attribute measures the complete encoding, while the arguments attribute is limited.
// Either way the latter holds valid JSON: an object when it fits, otherwise a JSON string with the
// truncated text.
TEST_F(Tracing, ToolCallArgumentsAreCappedAsJSON) {
    const JSONValue::Object small{{"path", "/tmp/x"}};
    const JSONValue::Object big{{"data", std::string(cap + 100, 'd')}};
    const std::string bigJSON = *SpanHandle::encodeJSON(JSONValue(big));

    const SpanData smallSpan = recorded([&](const SpanHandle& h) {
        h.recordToolCall(ToolUseBlock{"c1", small, "Read"});
    });
    EXPECT_EQ(textOf(smallSpan, "gen_ai.operation.name"), "execute_tool");
    EXPECT_EQ(textOf(smallSpan, "gen_ai.tool.name"), "Read");
    EXPECT_EQ(textOf(smallSpan, "gen_ai.tool.call.id"), "c1");
    EXPECT_EQ(parsed(textOf(smallSpan, "gen_ai.tool.call.arguments")), json(R"({"path":"/tmp/x"})"));
    // This is 17 bytes, which also relies on slashes being left unescaped; two backslashes would
    // make it 19.
    EXPECT_EQ(integer(smallSpan, "tool.input_size_bytes"), std::ssize(std::string_view(R"({"path":"/tmp/x"})")));

    const SpanData bigSpan = recorded([&](const SpanHandle& h) { h.recordToolCall(ToolUseBlock{"c2", big, "Write"}); });
    // The full length is 16495 bytes, 11 of frame plus 16484 letters, so the truncated arguments
    // end in a marker for 111 bytes.
    EXPECT_EQ(integer(bigSpan, "tool.input_size_bytes"), std::ssize(bigJSON));
    EXPECT_EQ(parsed(textOf(bigSpan, "gen_ai.tool.call.arguments")),
              Foundation::JSONValue(SpanHandle::truncate(bigJSON)));

    const SpanData badSpan = recorded([&](const SpanHandle& h) {
        h.recordToolCall(ToolUseBlock{"c3", {{"x", std::nan("")}}, "Calc"});
    });
    // Arguments that cannot be encoded cost just the size and arguments attributes; the tool's
    // name is still recorded.
    EXPECT_EQ(textOf(badSpan, "gen_ai.tool.name"), "Calc");
    EXPECT_EQ(attribute(badSpan, "tool.input_size_bytes"), nullptr);
    EXPECT_EQ(attribute(badSpan, "gen_ai.tool.call.arguments"), nullptr);
}

// Recording a result sets the status but leaves ending to the caller. The reported size is the
// full 16394 bytes, while the result text is cut at the cap.
TEST_F(Tracing, ToolResultSetsSizeResultAndStatusAndLeavesTheSpanOpen) {
    const std::string long_(cap + 10, 'r');
    struct Case {
        std::string name;
        ToolOutcome outcome;
        Platform::Tracing::SpanStatus status;
        std::optional<std::string> errorType;
    };
    // A cancelled outcome uses the fixed word "cancelled" for both description and error type. A
    // failure uses its truncated message as the description and its kind as the type, and success
    // sets no error type.
    const Case cases[] = {
        {"success", ToolOutcome::success(long_, std::nullopt), Platform::Tracing::SpanStatus::ok(), std::nullopt},
        {"cancelled", ToolOutcome{ToolOutcome::Status::cancelled(), {ToolResult::text(long_)}, std::nullopt},
         Platform::Tracing::SpanStatus::error("cancelled"), "cancelled"},
        {"failure", ToolOutcome::failure(ToolResultFailure::Kind::notFound, long_, true, std::nullopt),
         Platform::Tracing::SpanStatus::error(SpanHandle::truncate(long_)), "notFound"},
    };
    for (const Case& c : cases) {
        auto handle = RHTracer::startSpan(c.name, nullptr, std::nullopt);
        handle->recordToolResult(c.outcome);
        EXPECT_TRUE(handle->span()->isRecording()) << c.name;
        // Needs a processor that has seen no earlier case, hence the replacement at the end of the
        // loop.
        EXPECT_TRUE(processor->ended().empty()) << c.name;
        handle->end();
        const SpanData span = only(c.name);
        EXPECT_EQ(integer(span, "tool.output_size_bytes"), std::ssize(long_)) << c.name;
        EXPECT_EQ(textOf(span, "gen_ai.tool.call.result"), SpanHandle::truncate(long_)) << c.name;
        EXPECT_EQ(span.status, c.status) << c.name;
        EXPECT_EQ(textOf(span, "error.type"), c.errorType) << c.name;
        // The new processor takes effect once SetUp registers a provider built on it; assigning
        // the pointer alone would leave spans going to the old one.
        processor = std::make_shared<InMemorySpanProcessor>();
        SetUp();
    }
}

// Message content belongs in an event and not on the span, whose own attributes must stay empty.
// Input messages are present even as an empty list, while the other three appear just when there
// is something to encode.
TEST_F(Tracing, InferenceDetailsGoIntoOneEvent) {
    const SpanData empty =
        recorded([](const SpanHandle& h) { h.recordInferenceOperationDetails({}, nullptr, std::nullopt, {}); });
    EXPECT_TRUE(empty.attributes.empty());
    ASSERT_EQ(empty.events.size(), 1u);
    EXPECT_EQ(empty.events[0].name, GenAiEventNames::inferenceOperationDetails);
    ASSERT_EQ(empty.events[0].attributes.size(), 1u);
    EXPECT_EQ(std::get<std::string>(*empty.events[0].attributes.find(GenAiInferenceAttrs::inputMessages)), "[]");

    const std::vector inputs{user(1, {text("q")})};
    const ConversationMessage output = assistant(2, {text("a")});
    const std::vector<JSONValue> tools{JSONValue(JSONValue::Object{{"name", "Read"}})};
    // Exactly at the cap, so as a bare text it would not be cut. The 30 bytes of JSON around it
    // push the instructions to 16414 and force the truncation.
    const std::string longPrompt(cap, 'p');
    // Each call adds its own event, so the three variants are later told apart by position.
    const SpanData full = recorded([&](const SpanHandle& h) {
        h.recordInferenceOperationDetails(inputs, &output, "be tidy", tools);
        h.recordInferenceOperationDetails({}, nullptr, longPrompt, {});
        h.recordInferenceOperationDetails({}, nullptr, "", std::vector{JSONValue(std::nan(""))});
    });
    EXPECT_TRUE(full.attributes.empty());
    ASSERT_EQ(full.events.size(), 3u);
    const auto& details = full.events[0].attributes;
    // A missing key gives nullopt, while a value that is not a string makes std::get throw and
    // fails the test.
    const auto eventText = [](const Platform::Tracing::Attributes& attributes, std::string_view key) {
        const auto* value = attributes.find(key);
        return value ? std::optional(std::get<std::string>(*value)) : std::nullopt;
    };
    EXPECT_EQ(parsed(eventText(details, GenAiInferenceAttrs::inputMessages)),
              json(R"([{"role":"user","parts":[{"type":"text","content":"q"}]}])"));
    EXPECT_EQ(parsed(eventText(details, GenAiInferenceAttrs::outputMessages)),
              json(R"([{"role":"assistant","parts":[{"type":"text","content":"a"}]}])"));
    EXPECT_EQ(parsed(eventText(details, GenAiInferenceAttrs::systemInstructions)),
              json(R"([{"type":"text","content":"be tidy"}])"));
    EXPECT_EQ(parsed(eventText(details, GenAiInferenceAttrs::toolDefinitions)), json(R"([{"name":"Read"}])"));
    // The prompt is not cut inside; the whole instruction JSON is, and then becomes a JSON string.
    const std::string instructions = R"([{"type":"text","content":")" + longPrompt + R"("}])";
    EXPECT_EQ(parsed(eventText(full.events[1].attributes, GenAiInferenceAttrs::systemInstructions)),
              Foundation::JSONValue(SpanHandle::truncate(instructions)));
    // An empty prompt and definitions that cannot be encoded leave only the input messages.
    EXPECT_EQ(full.events[2].attributes.size(), 1u);
}

// The context is offered just while the span records; the underlying span still has its context
// afterwards, but the handle no longer reports it.
TEST_F(Tracing, RecordedContextWhileRecording) {
    auto handle = RHTracer::startSpan("s", nullptr, std::nullopt);
    EXPECT_EQ(handle->recordedContext(), handle->span()->context());
    handle->end();
    EXPECT_EQ(handle->recordedContext(), std::nullopt);
}

// Uses no fixture, so no provider is registered when it begins. Conversation inheritance, return
// values and exceptions must behave as they do with tracing on.
TEST(TracingWithoutProvider, NothingRecordedAndEverythingElseTheSame) {
    auto parent = RHTracer::startSpan("p", nullptr, "c9");
    EXPECT_EQ(parent->recordedContext(), std::nullopt);
    RHTracer::currentSpan.withValue(parent, [] {
        EXPECT_EQ(RHTracer::startSpan("c", nullptr, std::nullopt)->conversationID(), "c9");
        // withSpan binds its own handle, so the id read here has passed from the parent to the new
        // span although neither is recorded.
        EXPECT_EQ(RHTracer::withSpan("w", [] { return RHTracer::currentSpan.get()->conversationID(); }), "c9");
    });
    EXPECT_THROW(RHTracer::withSpan("w", [] { throw std::logic_error("x"); }), std::logic_error);
    // Annotating and ending an unrecorded handle must be harmless, so call sites need no check for
    // a provider.
    parent->recordToolCall(ToolUseBlock{"c", {}, "T"});
    parent->endOk();

    // A provider registered now serves the next start.
    auto processor = std::make_shared<InMemorySpanProcessor>();
    TracerProvider::registerGlobal(std::make_shared<Platform::Tracing::RecordingTracerProvider>(processor));
    RHTracer::startSpan("after", nullptr, std::nullopt)->end();
    // There is no TearDown here to do this, and it comes before the assertion because a fatal
    // failure would return early and leave the provider registered for later tests.
    TracerProvider::registerGlobal(nullptr);
    ASSERT_EQ(processor->ended().size(), 1u);
    EXPECT_EQ(processor->ended()[0].name, "after");
}

} // namespace
} // namespace RuvoHarness
