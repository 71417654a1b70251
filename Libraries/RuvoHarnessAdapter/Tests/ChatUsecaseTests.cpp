/*
 * Drives RuvoHarnessChatUsecase through whole turns and compares the published events, telemetry,
 * content reports and log lines with what is expected. A test attaches a listener with events(),
 * sends a query, and reads with Fixture::until up to the turnStarted event that follows a finished
 * turn. Most turns run against FakeChatEngine on a manual clock; the cut-off replies go through
 * the real query engine and Anthropic decoding over canned bodies. Turns run on their own thread,
 * so tests synchronise through the event stream, the engine's turn() or a retried send.
 */
#include "AdapterTestSupport.hpp"
#include "ChatUsecaseTestSupport.hpp"
#include "TelemetryTestSupport.hpp"

#include <RuvoHarnessAdapter/Chat/ChatEngine.hpp>
#include <RuvoHarnessAdapter/Control/TurnLimitReached.hpp>

#include <RuvoHarnessGateway/Anthropic/AnthropicMessagesAdapter.hpp>
#include <RuvoHarnessGateway/Streaming/SSEFramer.hpp>

#include <RuvoDomain/Contracts/ChatUsecaseError.hpp>
#include <RuvoHarness/Engine/Compactor.hpp>
#include <RuvoHarness/Engine/QueryEngine.hpp>
#include <RuvoHarness/Model/APIError.hpp>
#include <RuvoHarness/Model/APIErrorSeal.hpp>
#include <RuvoHarness/Model/TextBlock.hpp>
#include <RuvoHarness/Model/TurnSealBlock.hpp>
#include <RuvoHarness/Tests/EngineTestSupport.hpp>
#include <RuvoHarness/Tools/ToolRegistry.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/ProgramEnd.hpp>
#include <Platform/Concurrency/Testing/FailingThreadStarts.hpp>
#include <Platform/Core/Testing/FailingAllocations.hpp>
#include <Platform/HTTP/URLError.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

namespace RuvoHarnessAdapterTests {
namespace {

using namespace RuvoDomain;
using Platform::Concurrency::Duration;
using Platform::Concurrency::ManualClock;
using RuvoHarness::ConversationMessage;
using RuvoHarness::JSONValue;
using RuvoHarness::StreamEvent;
using RuvoHarness::ToolResult;
using RuvoHarness::ToolResultBlock;
using RuvoHarnessAdapter::RuvoHarnessChatUsecase;

// Keeps the content events for later inspection. Reports come from the turn while the test reads,
// hence the lock and the copy.
class RecordingContent final : public ChatContentReporting {
public:
    void report(const ChatContentEvent& event) override {
        const std::lock_guard lock(mutex_);
        events_.push_back(event);
    }
    std::vector<ChatContentEvent> events() const {
        const std::lock_guard lock(mutex_);
        return events_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<ChatContentEvent> events_; // guarded by mutex_
};

// A use case wired to a fake engine, a manual clock and recorders. Tests pass their own engine
// builder or content recorder where the default does not fit.
struct Fixture {
    explicit Fixture(bool withTelemetry = false, RuvoHarnessChatUsecase::BuildEngine build = nullptr,
                     std::shared_ptr<ChatContentReporting> content = nullptr) {
        // Without telemetry both pointers stay null, and the use case is given a null collector.
        if (withTelemetry) {
            reporter = std::make_shared<RecordingReporter>();
            telemetry = std::make_shared<RuvoHarnessAdapter::HarnessTelemetryCollector>(
                reporter, RuvoHarnessAdapter::HarnessTelemetryCollector::ToolVocabulary{"mcp_sparrowick_", {}});
        }
        // The default builder returns the one shared engine and counts its calls, so tests can
        // tell whether and how often an engine was built. A custom builder is not counted.
        if (!build) {
            build = [this] {
                ++builds;
                return engine;
            };
        }
        // The callbacks capture this fixture, so it has to stay in place for as long as the use
        // case may run a turn. Time comes from the manual clock and stands still unless a test
        // advances it.
        usecase = RuvoHarnessChatUsecase::make(
            chat, nullptr, std::move(build), [](const std::string&) { return std::nullopt; },
            [] { return std::optional<std::string>("v1"); }, [this] { return clock->now(); }, nullptr, telemetry,
            std::move(content),
            [this](const std::string& id) {
                // Notes the id and then fails on purpose. Turns in these tests still complete
                // normally, which shows that a failed purge does not fail the turn.
                purged.push_back(id);
                throw std::runtime_error("purge failed");
            });
    }

    /// Reads events up to and including the `count`th `turnStarted`.
    std::vector<TurnEvent> until(Platform::Concurrency::AsyncStream<TurnEvent>::Iterator& events, int count = 1) {
        // A finished turn publishes turnCompleted and then a turnStarted that opens the next one.
        // Stopping at turnStarted therefore means that the turn is closed and another send will be
        // accepted.
        std::vector<TurnEvent> seen;
        int started = 0;
        while (started < count) {
            auto event = events.next();
            if (!event) {
                // The stream has ended, for instance because another listener took over. The
                // events so far are returned, and the caller's sequence check then shows what is
                // missing.
                break;
            }
            // Adds one when the comparison holds and zero otherwise; the event is kept either way,
            // so the last turnStarted is part of the result.
            started += kindName(*event) == "turnStarted";
            seen.push_back(*std::move(event));
        }
        return seen;
    }

    RuvoHarnessChatUsecase::ChatID chat{UUID::random()};
    std::shared_ptr<FakeChatEngine> engine = std::make_shared<FakeChatEngine>();
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<RecordingReporter> reporter;
    std::shared_ptr<RuvoHarnessAdapter::HarnessTelemetryCollector> telemetry;
    std::shared_ptr<RuvoHarnessChatUsecase> usecase;
    std::atomic<int> builds = 0;
    std::vector<std::string> purged; // written by the turn task only
};

std::vector<std::string> kinds(const std::vector<TurnEvent>& events) {
    std::vector<std::string> names;
    for (const auto& event : events) {
        names.push_back(kindName(event));
    }
    return names;
}

// A tool call without a model behind it, which this engine refuses. Tests use it as a turn that
// ends in a known failure without building an engine.
DirectToolCall directCall() {
    return DirectToolCall{"scan", RuvoToolID("m", "scan"), std::nullopt, {}};
}

UserQuery query(std::string text) {
    return UserQuery{std::move(text), {}, std::nullopt, std::nullopt};
}

// The event with which an engine closes one assistant message. The text shown for it comes from
// the deltas before it, which is why some tests pass no content here.
StreamEvent completed(std::vector<RuvoHarness::ContentBlock> content) {
    return StreamEvent::assistantMessageComplete(
        ConversationMessage(ConversationMessage::Role::assistant, std::move(content)), {});
}

// Throws std::bad_variant_access when the event is not a failure, so callers check the sequence of
// kinds first.
const TurnFailureReason& failureOf(const TurnEvent& event) {
    return std::get<TurnFailureReason>(event.kind().value());
}

// Events published while nobody listens are kept for the next listener, except for streamed text,
// which the finished assistant message repeats in full.
TEST(ChatUsecaseListenerTests, HeldEventsReachTheNextListenerInOrderWithoutStreamedText) {
    Fixture fixture;
    // Publishes the first turnStarted. Tests that skip this call see "user" as their first event.
    fixture.usecase->start();
    fixture.engine->script({StreamEvent::assistantTextDelta("Hello"), completed({RuvoHarness::TextBlock{"Hello"}})});
    fixture.usecase->send(query("Hi"));

    // Nobody listens until a second query is accepted, which proves the first turn closed.
    fixture.engine->script(std::vector<StreamEvent>{});
    // A send is refused with ChatUsecaseError while a turn runs. Trying until one is accepted is a
    // way to wait for the end of the first turn without listening, which would change what is
    // being tested.
    while (true) {
        try {
            fixture.usecase->send(query("next"));
            break;
        } catch (const ChatUsecaseError&) {
            // Gives the turn's thread a chance to run between attempts.
            std::this_thread::yield();
        }
    }
    auto first = fixture.usecase->events();
    auto iterator = first.makeIterator();
    // Three turnStarted events are due: one from start() and one after each of the two turns.
    auto events = fixture.until(iterator, 3);
    // The engine sent a text delta in the first turn, yet no "streamed" appears in the list.
    EXPECT_EQ(kinds(events), (std::vector<std::string>{"turnStarted", "user", "assistant", "turnCompleted",
                                                       "turnStarted", "user", "turnCompleted", "turnStarted"}));
    // A turnStarted and the turnCompleted that closes it carry the same identifier, and the next
    // turnStarted has a new one.
    EXPECT_EQ(events[0].identifier(), events[3].identifier());
    EXPECT_NE(events[3].identifier(), events[4].identifier());
    EXPECT_EQ(fixture.engine->requests().at(0).text, std::optional<std::string>("Hi"));
    EXPECT_TRUE(fixture.engine->requests().at(0).attachments.empty());
    // The purge was called with this chat's id, although it throws.
    EXPECT_EQ(fixture.purged.at(0), fixture.chat.value().uuidString());

    // A second listener replaces the first, whose stream ends.
    auto second = fixture.usecase->events();
    // The replaced stream has nothing more to give. Reading it returns at once instead of waiting.
    EXPECT_FALSE(iterator.next().has_value());
    // Publishes to the new listener, which proves that it took over and does not merely hold an
    // open stream.
    fixture.usecase->start();
    auto secondIterator = second.makeIterator();
    EXPECT_EQ(kindName(*secondIterator.next()), "turnStarted");
}

// A listener that goes away must not take later events with it: they are held as if it had never
// been attached.
TEST(ChatUsecaseListenerTests, ADroppedListenerLeavesLaterEventsForTheNextOne) {
    Fixture fixture;
    {
        // Stream and iterator both end with this block, before anything has been published.
        auto stream = fixture.usecase->events();
        auto iterator = stream.makeIterator();
    }
    fixture.usecase->start();
    fixture.usecase->send(directCall());
    auto stream = fixture.usecase->events();
    auto iterator = stream.makeIterator();
    // Two turnStarted events: the one from start() and the one after the failed call.
    auto events = fixture.until(iterator, 2);
    EXPECT_EQ(kinds(events),
              (std::vector<std::string>{"turnStarted", "turnFailed", "turnFailure", "turnCompleted", "turnStarted"}));
    EXPECT_EQ(failureOf(events[1]),
              TurnFailureReason::generic("Direct tool calls are not supported by the RuvoHarness engine."));
    // The direct call fails without an engine being built.
    EXPECT_EQ(fixture.builds, 0);
}

// A use case runs one turn at a time. A refused query must leave no trace, neither an event nor a
// request to the engine.
TEST(ChatUsecaseTurnTests, ASecondSendWhileATurnRunsIsRefusedAndPublishesNothing) {
    Fixture fixture;
    auto stream = fixture.usecase->events();
    auto iterator = stream.makeIterator();
    // No script is queued, so the turn stays open until the test finishes it, and both sends below
    // are sure to meet a running turn.
    fixture.usecase->send(query("first"));
    EXPECT_EQ(kindName(*iterator.next()), "user");
    // Waits until the turn has reached the engine; requests() at the end then counts this submit
    // and would show a second one.
    auto turn = fixture.engine->turn(0);
    for (const ChatInputQuery& again : {ChatInputQuery(query("second")), ChatInputQuery(directCall())}) {
        EXPECT_THROW(fixture.usecase->send(again), ChatUsecaseError);
    }
    turn.finish();
    // Directly after the first turn's end comes the next turnStarted, with no user event for
    // either refused query.
    EXPECT_EQ(kinds(fixture.until(iterator)), (std::vector<std::string>{"turnCompleted", "turnStarted"}));
    EXPECT_EQ(fixture.engine->requests().size(), 1U);
}

// A turn that lacks resources ends like any other failed turn: it reports a reason, closes, and
// leaves the use case ready for the next message.
TEST(ChatUsecaseTurnTests, ATurnThatGetsNoThreadOrNoMemoryForItsReplyEndsWithItsFailureAndTheNextOneRuns) {
    using Platform::Core::Testing::FailingAllocations;
    struct Case {
        const char* name;
        /// What fails while the turn runs, held for as long as what it answers lives.
        std::function<std::shared_ptr<void>()> failing;
        /// The model's reply.
        std::function<void(const FakeChatEngine::Continuation&)> reply;
        std::vector<std::string> kinds;
        std::string reason;
    };
    const auto longReply = [](const FakeChatEngine::Continuation& turn) {
        // 64 parts of 64 KiB make 4 MiB, four times the 1 MiB limit given to FailingAllocations
        // below. A single part is far smaller than the limit, so the failure comes from collecting
        // the text and not from sending it.
        const std::string part(64 * 1024, 'x');
        for (int each = 0; each < 64; ++each) {
            (void)turn.yield(StreamEvent::assistantTextDelta(part));
        }
        (void)turn.yield(completed({RuvoHarness::TextBlock{"never shown"}}));
        turn.finish();
    };
    // The expected reason is the text of the exception itself, made here the same way, since its
    // wording depends on the standard library.
    const Case cases[] = {
        {"no thread for the turn",
         [] { return std::make_shared<Platform::Concurrency::Testing::FailingThreadStarts>(); },
         nullptr,
         {"user", "turnFailed", "turnFailure", "turnCompleted", "turnStarted"},
         std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)).what()},
        // The reply's text past 512 KiB cannot be held: what arrived before it is shown.
        {"no memory for a long reply's text",
         [] { return std::make_shared<FailingAllocations>(1024 * 1024); },
         longReply,
         {"user", "streamed", "assistant", "turnFailed", "turnFailure", "turnCompleted", "turnStarted"},
         std::bad_alloc().what()},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Builds in which allocations cannot be made to fail skip the memory case and still run
        // the one about threads.
        if (each.reply && !FailingAllocations::available) {
            continue;
        }
        Fixture fixture;
        auto stream = fixture.usecase->events();
        auto iterator = stream.makeIterator();
        // The thread case has no reply to script, because that turn ends before it gets to the
        // engine.
        if (each.reply) {
            fixture.engine->script(each.reply);
        }
        std::vector<TurnEvent> events;
        {
            // Must stay in force until the turn has closed, so the reading happens inside this
            // block as well. It ends with the block, and the second turn then finds threads and
            // memory again.
            const auto failing = each.failing();
            fixture.usecase->send(query("first"));
            events = fixture.until(iterator);
        }
        // Stops on a mismatch, as the index below is worked out from the expected length.
        ASSERT_EQ(kinds(events), each.kinds);
        // The failure is the fourth event from the end in both sequences: index 1 of five and
        // index 3 of seven.
        EXPECT_EQ(failureOf(events[each.kinds.size() - 4]), TurnFailureReason::generic(each.reason));

        // Stop has no turn left to stop, and the next message gets its reply.
        fixture.usecase->cancel();
        // Queued just before the second send, so that this turn and not the failed one takes it.
        fixture.engine->script({StreamEvent::assistantTextDelta("Hi"), completed({RuvoHarness::TextBlock{"Hi"}})});
        fixture.usecase->send(query("again"));
        const auto next = fixture.until(iterator);
        ASSERT_EQ(kinds(next),
                  (std::vector<std::string>{"user", "streamed", "assistant", "turnCompleted", "turnStarted"}));
        EXPECT_EQ(next[2].kind().message()->assistantMessage()->content().text, "Hi");
    }
}

// Reporting the answer is secondary to showing it. When the joined text cannot be allocated, the
// report is dropped with a log line and the turn still completes normally.
TEST(ChatUsecaseTurnTests, AnAnswerTooLongToReportIsLeftOutOfTheReportAndTheTurnEndsAsShown) {
    using Platform::Core::Testing::FailingAllocations;
    if (!FailingAllocations::available) {
        GTEST_SKIP() << "this build's allocations cannot be made to fail";
    }
    const auto log = LogRecorder::install();
    const auto content = std::make_shared<RecordingContent>();
    Fixture fixture(false, nullptr, content);
    auto stream = fixture.usecase->events();
    auto iterator = stream.makeIterator();
    // Three replies the chat shows, each short enough to be held; the report joins them into one text.
    fixture.engine->script([](const FakeChatEngine::Continuation& turn) {
        // A reply of 400 KiB stays under the 1 MiB limit, but three joined come to 1200 KiB and go
        // over it.
        for (int reply = 0; reply < 3; ++reply) {
            (void)turn.yield(StreamEvent::assistantTextDelta(std::string(400 * 1024, 'x')));
            (void)turn.yield(completed({RuvoHarness::TextBlock{"x"}}));
        }
        turn.finish();
    });
    std::vector<TurnEvent> events;
    {
        // Covers the whole turn, including the moment at its end when the replies are joined. The
        // checks after the block allocate normally.
        const FailingAllocations noLargeBlocks(1024 * 1024);
        fixture.usecase->send(query("long"));
        events = fixture.until(iterator);
    }
    // All three replies are shown and no failure appears among the events.
    EXPECT_EQ(kinds(events), (std::vector<std::string>{"user", "streamed", "assistant", "streamed", "assistant",
                                                       "streamed", "assistant", "turnCompleted", "turnStarted"}));
    // The turn's start alone was reported.
    EXPECT_EQ(content->events().size(), 1U);
    const auto lines = log->lines();
    // Looks for the line among others, since the turn also logs its normal progress. Comparing the
    // end of the message leaves room for its prefix.
    EXPECT_TRUE(std::ranges::any_of(lines, [](const auto& line) {
        return line.message.ends_with("The turn's answer was left out of the chat's report: std::bad_alloc");
    }));
}

// The model gets file attachments as paths in the prompt text and not as content. The first
// listener test checks the other half, that the request's own attachment list is empty.
TEST(ChatUsecaseTurnTests, AttachmentsReachTheModelOnlyAsPromptLines) {
    auto withFiles = query("Tidy up");
    withFiles.attachments = {FileSystemItem{Platform::Foundation::URL::fileURL("/a")},
                             FileSystemItem{Platform::Foundation::URL::fileURL("/b")}};
    EXPECT_EQ(RuvoHarnessChatUsecase::promptText(withFiles), golden("attachment-prompt.txt"));

    auto onlyFile = query("");
    onlyFile.attachments = {FileSystemItem{Platform::Foundation::URL::fileURL("/a")}};
    // With no words from the user the prompt is the attachment block alone, without blank lines
    // before it.
    EXPECT_EQ(RuvoHarnessChatUsecase::promptText(onlyFile), "<attachments>\n- /a\n</attachments>");

    const auto log = LogRecorder::install();
    auto remote = query("look");
    // This URL does not name a file, so it has no path to list. It is left out of the prompt, and
    // the one log line about it may name the scheme but not the host, as an address can hold
    // private data.
    remote.attachments = {FileSystemItem{*Platform::Foundation::URL::parse("https://example.com/secret?q=1")}};
    EXPECT_EQ(RuvoHarnessChatUsecase::promptText(remote), "look");
    ASSERT_EQ(log->lines().size(), 1U);
    EXPECT_NE(log->lines()[0].message.find("https"), std::string::npos);
    EXPECT_EQ(log->lines()[0].message.find("example.com"), std::string::npos);
}

// A stop can arrive before there is an engine to stop. The turn must then end as cancelled once
// the build returns, without sending anything to the model.
TEST(ChatUsecaseTurnTests, CancelWhileTheEngineIsBuiltEndsTheTurnBeforeTheModel) {
    std::mutex mutex;
    std::condition_variable changed;
    bool building = false;
    bool release = false;
    std::shared_ptr<FakeChatEngine> engine = std::make_shared<FakeChatEngine>();
    // The builder captures the locals above by reference; they are declared before the fixture and
    // so outlive it.
    Fixture fixture(false, [&] {
        std::unique_lock lock(mutex);
        building = true;
        changed.notify_all();
        // Waiting releases the mutex, so the test can take it to see building and to set release.
        changed.wait(lock, [&] { return release; });
        return engine;
    });
    auto stream = fixture.usecase->events();
    auto iterator = stream.makeIterator();
    fixture.usecase->send(query("x"));
    {
        std::unique_lock lock(mutex);
        // The send returns while the build is still blocked. Waiting for building makes sure that
        // the cancel lands during the build and not before it.
        changed.wait(lock, [&] { return building; });
    }
    fixture.usecase->cancel();
    {
        const std::lock_guard lock(mutex);
        release = true;
        changed.notify_all();
    }
    // The cancelled message is published, yet the engine saw neither a request nor an interrupt,
    // and the purge did not run.
    EXPECT_EQ(kinds(fixture.until(iterator)),
              (std::vector<std::string>{"user", "cancelled", "turnCompleted", "turnStarted"}));
    EXPECT_TRUE(engine->requests().empty());
    EXPECT_TRUE(engine->interrupts().empty());
    EXPECT_TRUE(fixture.purged.empty());

    // Idle now: the engine is still interrupted, nothing is published and the next turn runs.
    fixture.usecase->cancel();
    // With no turn running, the stop goes straight to the engine that was built, without force.
    // The fake has had no submit yet, so it just records the call.
    EXPECT_EQ(engine->interrupts(), std::vector<bool>{false});
    engine->script(std::vector<StreamEvent>{});
    // Shows that the stop while idle is not remembered: the next turn runs to its normal end.
    fixture.usecase->send(query("y"));
    EXPECT_EQ(kinds(fixture.until(iterator)), (std::vector<std::string>{"user", "turnCompleted", "turnStarted"}));
}

// The engine is built by the first turn and reused by the second, while the turn index goes on
// counting.
TEST(ChatUsecaseTurnTests, TwoTurnsShareTheEngineAndCountTheirTelemetry) {
    const auto log = LogRecorder::install();
    Fixture fixture(true);
    auto stream = fixture.usecase->events();
    auto iterator = stream.makeIterator();
    // An empty script finishes the stream at once, which gives a turn without a reply that still
    // counts.
    fixture.engine->script(std::vector<StreamEvent>{});
    fixture.usecase->send(query("one"));
    (void)fixture.until(iterator);
    fixture.engine->script({StreamEvent::assistantTextDelta("a"), completed({RuvoHarness::TextBlock{"a"}})});
    fixture.usecase->send(query("two"));
    (void)fixture.until(iterator);

    EXPECT_EQ(fixture.builds, 1);
    const auto records = fixture.reporter->records();
    std::vector<std::int64_t> indexes;
    for (const auto& record : records) {
        // Other kinds of telemetry record are passed over; just the turn records carry an index.
        if (const auto* turn = std::get_if<AgentTelemetryRecord::Turn>(&record.value())) {
            indexes.push_back(turn->index);
            // The fake engine's context state gives the 1200 tokens. The prompt length is 3 for
            // both turns, as "one" and "two" have three letters.
            EXPECT_EQ(turn->contextTokens, std::optional<std::int64_t>(1200));
            EXPECT_EQ(turn->promptLength, 3);
        }
    }
    EXPECT_EQ(indexes, (std::vector<std::int64_t>{0, 1}));
    std::vector<std::string> starts;
    for (const auto& line : log->lines()) {
        if (line.message.find("started workflow=") != std::string::npos) {
            starts.push_back(line.message);
        }
    }
    ASSERT_EQ(starts.size(), 2U);
    // A turn without a workflow logs a dash in its place.
    EXPECT_NE(starts[0].find("turn index=0 started workflow=-"), std::string::npos);
    // Searching backwards from position 0 can match at the start alone, so this is a test for a
    // prefix.
    EXPECT_EQ(starts[0].rfind("[turn ", 0), 0U);
    EXPECT_NE(starts[1].find("turn index=1 started"), std::string::npos);
}

/// An engine whose one turn streams a piece of text, then meets the program's end, which cancels every task of
/// the process, the turn's included, as the use case waits for the next event (`whileWaiting`) or as it takes the
/// stop the engine yields for its own cancelled task (`asTheEngineStops`).
class EndingEngine final : public RuvoHarnessAdapter::ChatEngine {
public:
    enum class Moment { whileWaiting, asTheEngineStops };
    explicit EndingEngine(Moment moment) : moment_(moment) {}

    EventStream submit(RuvoHarness::MessageRequest) override {
        // Two ways to be cancelled from outside: here the stream stays open and silent after its
        // first text, so the turn is waiting when the test cancels.
        if (moment_ == Moment::whileWaiting) {
            auto [stream, continuation] = EventStream::makeStream();
            (void)continuation.yield(StreamEvent::assistantTextDelta("partial"));
            // Kept as a member, because the stream might end when its last continuation goes, and
            // the turn would then finish instead of waiting.
            continuation_ = continuation;
            return std::move(stream);
        }
        // Produced on the turn's own thread, so the element is taken by a task that is already cancelled.
        return EventStream::unfolding([step = 0]() mutable -> std::optional<StreamEvent> {
            // The first pull gives the text. The second cancels all tasks and then returns the
            // interruption, so the turn receives a stop that the user did not ask for.
            if (step++ == 0) {
                return StreamEvent::assistantTextDelta("partial");
            }
            Platform::Concurrency::ProgramEnd::cancelAllTasks();
            return StreamEvent::interrupted("Interrupted by user.", false);
        });
    }
    void setMaxTurns(std::int64_t) override {}
    void interrupt(bool) override {}
    std::vector<ConversationMessage> messages() const override { return {}; }
    RuvoHarness::Model currentModel() const override {
        return RuvoHarness::Model(RuvoHarness::ModelVendor::anthropic, "wire-model", 200000);
    }
    RuvoHarness::ContextWindowState contextState() override { return {}; }

private:
    const Moment moment_;
    std::optional<EventStream::Continuation> continuation_; // keeps the stream open
};

/// Runs one turn to the program's end and prints what it left, then ends the process (the end is for good).
[[noreturn]] void endTheProgramMidReply(EndingEngine::Moment moment) {
    auto content = std::make_shared<RecordingContent>();
    auto engine = std::make_shared<EndingEngine>(moment);
    // Telemetry and content are both recorded, since the point is what a cancelled turn still
    // reports to each.
    Fixture fixture(
        true, [engine] { return engine; }, content);
    auto stream = fixture.usecase->events();
    auto iterator = stream.makeIterator();
    fixture.usecase->send(query("q"));
    std::vector<TurnEvent> events;
    // In the other case the engine cancels by itself while it is being read, so nothing has to be
    // timed here.
    if (moment == EndingEngine::Moment::whileWaiting) {
        // The user's message and the streamed text are out: the turn waits for the engine.
        events = {*iterator.next(), *iterator.next()};
        Platform::Concurrency::ProgramEnd::cancelAllTasks();
    }
    // Reads on to the turnStarted after the turn, which is published even though the tasks were
    // cancelled.
    const auto rest = fixture.until(iterator);
    events.insert(events.end(), rest.begin(), rest.end());
    std::string outcome = "none";
    for (const auto& record : fixture.reporter->records()) {
        if (const auto* turn = std::get_if<AgentTelemetryRecord::Turn>(&record.value())) {
            // Gives the form "outcome/class", with a dash for a missing error class; the caller
            // expects "failed/other".
            outcome = std::string(Platform::Foundation::rawValue(turn->outcome)) + "/" +
                      (turn->errorClass ? std::string(Platform::Foundation::rawValue(*turn->errorClass)) : "-");
        }
    }
    std::size_t answers = 0;
    for (const auto& event : content->events()) {
        // Adds one for an answer event and zero for others. The partial text must not be reported
        // as an answer, so zero is expected.
        answers += std::holds_alternative<ChatContentEvent::AnswerSent>(event.value());
    }
    std::string names;
    for (const auto& name : kinds(events)) {
        names += name + " ";
    }
    // Written to stderr because that is the output a gtest death test matches its pattern against.
    std::fprintf(stderr, "events: %s| outcome: %s | answers: %zu\n", names.c_str(), outcome.c_str(), answers);
    std::fflush(stderr);
    // Leaves without running destructors or exit handlers, which could wait for tasks in a process
    // whose tasks have all been cancelled. The flush comes first because _Exit need not write out
    // buffers.
    std::_Exit(0);
}

// A cancellation that did not come from the user is neither a stop nor a reply. The text already
// streamed stays, but no assistant, cancelled or failure message follows, and telemetry records a
// failure.
TEST(ChatUsecaseTurnTests, ATurnCancelledMidReplyFailsAndPublishesNothingMore) {
    // The threadsafe style starts the test binary again for the child process, so the child does
    // not inherit a copy of a process with other threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const auto moment : {EndingEngine::Moment::whileWaiting, EndingEngine::Moment::asTheEngineStops}) {
        SCOPED_TRACE(moment == EndingEngine::Moment::whileWaiting ? "while waiting" : "as the engine stops");
        // The cancellation is final for a process, so each moment gets a child of its own. The
        // pattern is a regular expression, hence the escaped bars, which would otherwise separate
        // alternatives.
        EXPECT_EXIT(endTheProgramMidReply(moment), testing::ExitedWithCode(0),
                    "events: user streamed turnCompleted turnStarted \\| outcome: failed/other \\| answers: 0");
    }
}

// Once a request is with the engine, a stop goes through its interrupt. The text so far is kept as
// a message, followed by the cancelled notice.
TEST(ChatUsecaseTurnTests, CancelAfterTheModelWasCalledStopsThroughTheEngine) {
    Fixture fixture(true);
    auto stream = fixture.usecase->events();
    auto iterator = stream.makeIterator();
    fixture.usecase->send(query("q"));
    (void)fixture.engine->turn(0).yield(StreamEvent::assistantTextDelta("partial <suggested_reply>x"));
    // Reading both events first makes sure that the partial text has been shown before the stop;
    // otherwise the sequence below could come out without an assistant message.
    EXPECT_EQ(kindName(*iterator.next()), "user");
    EXPECT_EQ(kindName(*iterator.next()), "streamed");
    fixture.usecase->cancel();
    const auto events = fixture.until(iterator);
    EXPECT_EQ(kinds(events), (std::vector<std::string>{"assistant", "cancelled", "turnCompleted", "turnStarted"}));
    // The delta was "partial <suggested_reply>x". The unfinished suggestion and the space before
    // it are cut off, so half a tag is not shown.
    EXPECT_EQ(events[0].kind().message()->assistantMessage()->content().text, "partial");
    // The engine was asked once, without force.
    EXPECT_EQ(fixture.engine->interrupts(), std::vector<bool>{false});
    for (const auto& record : fixture.reporter->records()) {
        if (const auto* turn = std::get_if<AgentTelemetryRecord::Turn>(&record.value())) {
            // Telemetry sets a stop by the user apart from the failure recorded when the program
            // ends mid-reply.
            EXPECT_EQ(turn->outcome, TurnOutcome::stoppedByUser);
        }
    }
}

// The content report gets the start of both turns but an answer just for the turn whose replies
// had text.
TEST(ChatUsecaseTurnTests, ChatContentReportsTheTurnAndOnlyAnswersWithText) {
    auto content = std::make_shared<RecordingContent>();
    auto engine = std::make_shared<FakeChatEngine>();
    const RuvoHarnessChatUsecase::ChatID chat{UUID::random()};
    // Built without the fixture, so there is no telemetry, the clock stays at one instant and the
    // purge does nothing.
    auto usecase = RuvoHarnessChatUsecase::make(
        chat, nullptr, [engine] { return engine; }, [](const std::string&) { return std::nullopt; },
        [] { return std::nullopt; }, [] { return Platform::Concurrency::Clock::Instant{}; }, nullptr, nullptr, content,
        [](const std::string&) {});
    auto stream = usecase->events();
    auto iterator = stream.makeIterator();
    const auto until = [&] {
        // Discards events up to the next turnStarted, as this test looks at the reports alone. It
        // also returns if the stream ends.
        while (auto event = iterator.next()) {
            if (kindName(*event) == "turnStarted") {
                return;
            }
        }
    };
    engine->script(std::vector<StreamEvent>{});
    auto silent = query("quiet");
    // Workflow and source are set on the first query so that the report can be checked for both.
    silent.workflow = "tidy";
    silent.source = ChatRequestSource::tip;
    usecase->send(silent);
    until();
    engine->script(
        {StreamEvent::assistantTextDelta("a"), completed({}), StreamEvent::assistantTextDelta("b"), completed({})});
    // Two replies in one turn, made of the deltas "a" and "b". They are reported as one answer,
    // joined by a blank line.
    usecase->send(query("talk"));
    until();

    const auto events = content->events();
    // Two starts and one answer: the quiet turn has no answer event, so the second start directly
    // follows the first.
    ASSERT_EQ(events.size(), 3U);
    const auto& started = std::get<ChatContentEvent::TurnStarted>(events[0].value());
    EXPECT_EQ(started.request, "quiet");
    EXPECT_EQ(started.workflow, std::optional<std::string>("tidy"));
    EXPECT_EQ(started.source, std::optional<ChatRequestSource>(ChatRequestSource::tip));
    // The model name comes from the engine's currentModel, not from the query.
    EXPECT_EQ(started.model, std::optional<std::string>("wire-model"));
    EXPECT_EQ(std::get<ChatContentEvent::TurnStarted>(events[1].value()).request, "talk");
    const auto& answer = std::get<ChatContentEvent::AnswerSent>(events[2].value());
    EXPECT_EQ(answer.reply, "a\n\nb");
    EXPECT_EQ(answer.chat, chat);
}

// Runs turns while one thread keeps cancelling and another keeps attaching and dropping listeners.
// It checks that the turns still close and that the use case works afterwards, and not which
// events were seen, since that depends on timing.
TEST(ChatUsecaseConcurrencyTests, CancelAndListenersRaceRunningTurns) {
    Fixture fixture;
    constexpr int turns = 20;
    for (int i = 0; i < turns; ++i) {
        // All the scripts are queued up front, one for each planned turn. A turn that is cancelled
        // before it reaches the engine leaves its script unused.
        fixture.engine->script([](const FakeChatEngine::Continuation& turn) {
            for (int delta = 0; delta < 20; ++delta) {
                (void)turn.yield(StreamEvent::assistantTextDelta("x"));
            }
            (void)turn.yield(completed({RuvoHarness::TextBlock{"x"}}));
            turn.finish();
        });
    }
    std::atomic<bool> done = false;
    std::jthread canceller([&] {
        while (!done) {
            // Hits the use case at whatever point it is in: idle, building, streaming or closing.
            fixture.usecase->cancel();
            std::this_thread::yield();
        }
    });
    std::jthread listeners([&] {
        while (!done) {
            // Attached and dropped at once, mostly while the turn publishes.
            auto stream = fixture.usecase->events();
            auto iterator = stream.makeIterator();
            std::this_thread::yield();
        }
    });
    for (int i = 0; i < turns; ++i) {
        while (true) {
            // Being accepted means that the previous turn has closed, so getting through this loop
            // already shows that no turn hangs.
            try {
                fixture.usecase->send(query("q"));
                break;
            } catch (const ChatUsecaseError&) {
                std::this_thread::yield();
            }
        }
    }
    // Both threads must be gone before the final listener is attached, or they would replace it or
    // cancel the turn it watches.
    done = true;
    canceller.join();
    listeners.join();
    // Every turn closes: the last listener sees the last turn's closing events or they wait for the next one.
    auto stream = fixture.usecase->events();
    auto iterator = stream.makeIterator();
    // The last scripted turn may still be running, so this send is retried too. The direct call
    // ends in a known failure and marks where the leftovers of the earlier turns stop.
    while (true) {
        try {
            fixture.usecase->send(directCall());
            break;
        } catch (const ChatUsecaseError&) {
            std::this_thread::yield();
        }
    }
    std::vector<std::string> tail;
    // Skips held events of earlier turns, whose number varies, up to the failure message of the
    // direct call.
    while (tail.empty() || tail.back() != "turnFailure") {
        auto event = iterator.next();
        // Ends the test if the stream closes early; without it the loop would read on from an
        // empty event.
        ASSERT_TRUE(event.has_value());
        tail.push_back(kindName(*event));
    }
    // After the failure message come just the two closing events, whatever the race did before.
    EXPECT_EQ(kinds(fixture.until(iterator)), (std::vector<std::string>{"turnCompleted", "turnStarted"}));
}

// Streamed updates are thinned out by time, while the finished message has the whole text. A
// suggested reply is taken out of the text and published as an event of its own.
TEST(ChatUsecaseTranslationTests, StreamedTextIsThrottledAndTheReplyCarriesItAll) {
    Fixture fixture;
    auto stream = fixture.usecase->events();
    auto iterator = stream.makeIterator();
    fixture.engine->script([&](const FakeChatEngine::Continuation& turn) {
        (void)turn.yield(StreamEvent::assistantTextDelta("one"));
        (void)turn.yield(StreamEvent::assistantTextDelta(" two"));
        // The clock is manual, so " three" arrives exactly 10 ms after the first delta. That is
        // still too soon for another update, and a single "streamed" is expected.
        fixture.clock->advance(Duration::milliseconds(10));
        (void)turn.yield(StreamEvent::assistantTextDelta(" three"));
        (void)turn.yield(completed({RuvoHarness::TextBlock{"one two three"}}));
        (void)turn.yield(StreamEvent::assistantTextDelta("<suggested_reply>Yes</suggested_reply>"));
        (void)turn.yield(completed({}));
        turn.finish();
    });
    fixture.usecase->send(query("q"));
    const auto events = fixture.until(iterator);
    EXPECT_EQ(kinds(events),
              (std::vector<std::string>{"user", "streamed", "assistant", "suggested", "turnCompleted", "turnStarted"}));
    // The first delta is shown at once; the two that follow are held back and appear with the
    // finished message.
    EXPECT_EQ(std::get<TurnEvent::Kind::AssistantTextStreamed>(events[1].kind().value()).text, "one");
    EXPECT_EQ(events[2].kind().message()->assistantMessage()->content().text, "one two three");
}

// Translates the engine's tool results into what the chat shows: a status, the raw output, the
// display text and the parameters that were used.
TEST(ChatUsecaseTranslationTests, ToolResultsShowTheirStatusOutputAndDisplayText) {
    using Status = ToolCallResult::ExecutionStatus;
    struct Case {
        const char* name;
        ToolResultBlock::Status status;
        std::optional<JSONValue::Object> metadata;
        Status shown;
        std::optional<std::string> displayText;
    };
    // One failure shared by three cases, so their different results come from the metadata alone.
    const auto failure = ToolResultBlock::Status::failure(
        RuvoHarness::ToolResultFailure(RuvoHarness::ToolResultFailure::Kind::validationFailure, "no", true));
    // A failure without a display text shows an empty one, and one that is given is passed on. The
    // code select_before_card turns a failure into a shown success, as the call was held back and
    // did not go wrong.
    const Case cases[] = {
        {"success", ToolResultBlock::Status::success(), std::nullopt, Status::success, std::nullopt},
        {"failure", failure, std::nullopt, Status::failure, ""},
        {"held", failure, JSONValue::Object{{"sparrowick_code", "select_before_card"}}, Status::success, std::nullopt},
        {"interrupted", ToolResultBlock::Status::interrupted(), std::nullopt, Status::cancelled, std::nullopt},
        {"display", failure, JSONValue::Object{{"sparrowick_display_text", "Shown"}}, Status::failure, "Shown"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        Fixture fixture;
        auto stream = fixture.usecase->events();
        auto iterator = stream.makeIterator();
        // Two blocks, one text and one JSON. They are joined by a newline, and the JSON keys come
        // out sorted although b is given first.
        ToolResultBlock result("t1", testCase.status,
                               {ToolResult::text("line"), ToolResult::json({{"b", 1}, {"a", 2}})}, testCase.metadata);
        // The id t9 completes without having been started, which has to give an event as well and
        // not be dropped.
        fixture.engine->script({StreamEvent::toolExecutionStarted("t1", "Read", {{"n", JSONValue(1)}}),
                                StreamEvent::toolExecutionCompleted("t1", "Read", result),
                                StreamEvent::toolExecutionCompleted("t9", "Other", result)});
        fixture.usecase->send(query("q"));
        const auto events = fixture.until(iterator);
        // The three tool events are the start of t1, its completion and the completion of t9.
        ASSERT_EQ(kinds(events),
                  (std::vector<std::string>{"user", "tool", "tool", "tool", "turnCompleted", "turnStarted"}));
        const auto& finished = std::get<ToolCallProgress>(events[2].kind().value());
        const auto* shown = finished.executionState.result();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->status, testCase.shown);
        EXPECT_EQ(shown->rawOutput, "line\n{\"a\":2,\"b\":1}");
        EXPECT_EQ(shown->displayText, testCase.displayText);
        // The completed event carries no input, so the parameter must have been remembered from
        // the start of t1.
        EXPECT_EQ(shown->usedParameters.size(), 1U);
        const auto& unknown = std::get<ToolCallProgress>(events[3].kind().value()).toolCall;
        // For a call that was not seen starting, the tool id is made from the reported name under
        // the ruvoharness server, and its parameters are empty.
        EXPECT_EQ(unknown.toolID(), RuvoToolID("ruvoharness", "Other"));
        EXPECT_TRUE(unknown.parameters().empty());
    }
}

// Parameters know fewer types than JSON, so some values have to change form on the way.
TEST(ChatUsecaseTranslationTests, ToolParametersConvertEachJSONValue) {
    const auto parameters = RuvoHarnessChatUsecase::toolParameters(
        {{"f", JSONValue(0.1)},
         {"i", JSONValue(3)},
         {"b", JSONValue(true)},
         {"n", JSONValue(nullptr)},
         {"o", JSONValue(JSONValue::Object{{"k", JSONValue("v")}})},
         {"a", JSONValue(JSONValue::Array{JSONValue(nullptr), JSONValue("s")})}});
    // Six entries go in and five come out, because a null at the top level is dropped with its
    // key.
    EXPECT_EQ(parameters.size(), 5U);
    EXPECT_FALSE(parameters.contains("n"));
    // Fractions are held as float, so the expected value is 0.1F; comparing with the double 0.1
    // would not match.
    EXPECT_EQ(parameters.at("f"), ToolParameterValue(0.1F));
    EXPECT_EQ(parameters.at("i"), ToolParameterValue(std::int64_t{3}));
    // A nested object has no parameter type of its own and becomes its compact JSON text, while an
    // array stays an array.
    EXPECT_EQ(parameters.at("o"), ToolParameterValue(std::string("{\"k\":\"v\"}")));
    // Nulls inside an array are dropped too, which shortens it: [null, "s"] gives one element.
    EXPECT_EQ(parameters.at("a"), ToolParameterValue(ToolParameterValue::Array{ToolParameterValue(std::string("s"))}));
}

// Fixes how a turn's end becomes a failure reason, from three sources: a seal in the last message,
// an exception from the stream and an error event. It also checks that a provider's own text does
// not reach the log.
TEST(ChatUsecaseTranslationTests, EndsAndErrorsGiveTheirFailureReasons) {
    using Kind = TurnFailureReason::Kind;
    // A message that holds nothing but a failure seal of the given kind, the way an engine marks
    // why it stopped.
    const auto sealed = [](const char* kind) {
        return completed({RuvoHarness::TurnSealBlock::failed(kind, "detail")});
    };
    // A case without a reason expects no failure event, and one without a warning expects that no
    // warning is logged at all.
    struct Case {
        const char* name;
        std::vector<StreamEvent> events;
        std::exception_ptr error;
        std::vector<std::string> kinds;
        std::optional<TurnFailureReason> reason;
        std::optional<std::string> warning;
    };
    const std::vector<std::string> failed{"user", "turnFailed", "turnFailure", "turnCompleted", "turnStarted"};
    const std::vector<std::string> clean{"user", "turnCompleted", "turnStarted"};
    // The first seal decides: max_turns followed by a cancelled seal is still the step limit, and
    // an unlisted kind such as network ends the turn without a failure. For HTTP errors status and
    // body both count: a 400 about length or a 413 gives the token budget, another 400 or a 404
    // gives permission denied, and 408 and 503 stay generic because trying again may help. An
    // error event counts as an authentication failure just when a colon follows the phrase. A
    // CancellationError drops the partial reply and reports no failure.
    const Case cases[] = {
        {"max turns, then another seal",
         {sealed("max_turns"), completed({RuvoHarness::TurnSealBlock::cancelled(false)})},
         nullptr,
         failed,
         TurnFailureReason::known(Kind::stepLimitReached),
         std::nullopt},
        {"truncated",
         {sealed("max_tokens")},
         nullptr,
         failed,
         TurnFailureReason::known(Kind::replyTruncated),
         std::nullopt},
        {"other seal kind", {sealed("network")}, nullptr, clean, std::nullopt, std::nullopt},
        {"token budget",
         {},
         std::make_exception_ptr(
             RuvoHarnessAdapter::TurnLimitReached(RuvoHarnessAdapter::TurnLimitReached::Limit::tokens)),
         failed,
         TurnFailureReason::known(Kind::tokenBudgetReached),
         std::nullopt},
        {"model time",
         {},
         std::make_exception_ptr(
             RuvoHarnessAdapter::TurnLimitReached(RuvoHarnessAdapter::TurnLimitReached::Limit::modelTime)),
         failed,
         TurnFailureReason::known(Kind::timeLimitReached),
         std::nullopt},
        {"rate limit",
         {},
         std::make_exception_ptr(RuvoHarness::APIError::rateLimit("secret text")),
         failed,
         TurnFailureReason::known(Kind::rateLimited),
         "harness failure [rateLimit]: detail withheld"},
        {"unhandled",
         {},
         std::make_exception_ptr(RuvoHarness::APIError::unhandledResponse({503, "secret text", std::nullopt})),
         failed,
         TurnFailureReason::generic(
             RuvoHarness::APIError::unhandledResponse({503, "secret text", std::nullopt}).description()),
         "harness failure [unhandledResponse]: HTTP 503, body withheld"},
        // Refused for its size: only a shorter conversation gets past it, which the token budget's text says.
        {"too long for the model",
         {},
         std::make_exception_ptr(RuvoHarness::APIError::unhandledResponse(
             {400,
              R"({"type":"error","error":{"type":"invalid_request_error","message":"secret: prompt is too long: )"
              R"(210000 tokens > 200000 maximum"}})",
              {}})),
         failed,
         TurnFailureReason::known(Kind::tokenBudgetReached),
         "harness failure [unhandledResponse]: HTTP 400, body withheld"},
        {"past the model's context length",
         {},
         std::make_exception_ptr(RuvoHarness::APIError::unhandledResponse(
             {400,
              R"({"error":{"message":"secret","type":"invalid_request_error","code":"context_length_exceeded"}})",
              {}})),
         failed,
         TurnFailureReason::known(Kind::tokenBudgetReached),
         "harness failure [unhandledResponse]: HTTP 400, body withheld"},
        {"too large to accept",
         {},
         std::make_exception_ptr(RuvoHarness::APIError::unhandledResponse({413, "secret text", std::nullopt})),
         failed,
         TurnFailureReason::known(Kind::tokenBudgetReached),
         "harness failure [unhandledResponse]: HTTP 413, body withheld"},
        // Refused for what the request is: sending it again would meet the same answer.
        {"malformed",
         {},
         std::make_exception_ptr(RuvoHarness::APIError::unhandledResponse(
             {400, "secret: messages: text content blocks must be non-empty", {}})),
         failed,
         TurnFailureReason::known(Kind::permissionDenied),
         "harness failure [unhandledResponse]: HTTP 400, body withheld"},
        {"nowhere to go",
         {},
         std::make_exception_ptr(RuvoHarness::APIError::unhandledResponse({404, "secret text", std::nullopt})),
         failed,
         TurnFailureReason::known(Kind::permissionDenied),
         "harness failure [unhandledResponse]: HTTP 404, body withheld"},
        {"timed out on the server",
         {},
         std::make_exception_ptr(RuvoHarness::APIError::unhandledResponse({408, "secret text", std::nullopt})),
         failed,
         TurnFailureReason::generic(
             RuvoHarness::APIError::unhandledResponse({408, "secret text", std::nullopt}).description()),
         "harness failure [unhandledResponse]: HTTP 408, body withheld"},
        {"authentication",
         {},
         std::make_exception_ptr(RuvoHarness::APIError::authentication("secret text")),
         failed,
         TurnFailureReason::authentication(RuvoHarness::APIError::authentication("secret text").description()),
         "harness failure [authentication]: detail withheld"},
        {"permission",
         {},
         std::make_exception_ptr(RuvoHarness::APIError::permissionDenied("secret text")),
         failed,
         TurnFailureReason::known(Kind::permissionDenied),
         "harness failure [permissionDenied]: detail withheld"},
        {"network",
         {},
         std::make_exception_ptr(RuvoHarness::APIError::network("secret text")),
         failed,
         TurnFailureReason::known(Kind::network),
         "harness failure [network]: detail withheld"},
        {"cancelled",
         {StreamEvent::assistantTextDelta("dropped")},
         std::make_exception_ptr(Platform::Concurrency::CancellationError()),
         {"user", "streamed", "turnCompleted", "turnStarted"},
         std::nullopt,
         std::nullopt},
        {"engine error",
         {StreamEvent(StreamEvent::Error{"Authentication failed: bad key"})},
         nullptr,
         failed,
         TurnFailureReason::authentication("Authentication failed: bad key"),
         std::nullopt},
        {"engine error without colon",
         {StreamEvent(StreamEvent::Error{"Authentication failed"})},
         nullptr,
         failed,
         TurnFailureReason::generic("Authentication failed"),
         std::nullopt},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A new recorder for each case, so the warnings counted below belong to this case.
        const auto log = LogRecorder::install();
        Fixture fixture;
        auto stream = fixture.usecase->events();
        auto iterator = stream.makeIterator();
        // The events are played first and the error then ends the stream; a null error ends it
        // normally.
        fixture.engine->script(testCase.events, testCase.error);
        fixture.usecase->send(query("q"));
        const auto events = fixture.until(iterator);
        EXPECT_EQ(kinds(events), testCase.kinds);
        if (testCase.reason) {
            ASSERT_GE(events.size(), 3U);
            // In the cases with a reason no reply text comes first, so the failure directly
            // follows the user event.
            EXPECT_EQ(failureOf(events[1]), *testCase.reason);
        }
        std::vector<std::string> warnings;
        for (const auto& line : log->lines()) {
            // Checked on lines of all levels. The provider texts in the table contain the word
            // "secret" so that a leak of any of them is found here.
            EXPECT_EQ(line.message.find("secret"), std::string::npos);
            if (line.level == RuvoLoggingCore::LogLevel::warning) {
                warnings.push_back(line.message);
            }
        }
        if (testCase.warning) {
            ASSERT_EQ(warnings.size(), 1U);
            // The warning starts with the turn's prefix, so it can be matched to the turn's other
            // lines.
            EXPECT_EQ(warnings[0].rfind("[turn ", 0), 0U);
            EXPECT_NE(warnings[0].find(*testCase.warning), std::string::npos);
        } else {
            EXPECT_TRUE(warnings.empty());
        }
    }
}

/// A provider on the Anthropic wire that answers each request with the next event-stream body, decoded as the
/// transport hands a body over: a body that stops short, even inside an event, is a connection closed mid-reply.
class WireReplies final : public RuvoHarness::APIClient {
public:
    /// A body as the transport reads it, and how the reading ends: cleanly, or with `failure`.
    struct Reply {
        std::string body;
        std::exception_ptr failure;
    };

    explicit WireReplies(std::vector<Reply> replies) : replies_(replies.begin(), replies.end()) {}

    Platform::Concurrency::AsyncThrowingStream<RuvoHarness::APIStreamEvent>
    streamMessage(RuvoHarness::APIMessageRequest request) override {
        // When the queue is used up the reply stays empty and ends without an error, which the
        // decoder sees as a connection closed before anything was sent.
        Reply reply;
        {
            // The lock covers just taking the reply; framing and decoding work on local data.
            const std::lock_guard lock(mutex_);
            if (!replies_.empty()) {
                reply = std::move(replies_.front());
                replies_.pop_front();
            }
        }
        auto [events, continuation] =
            Platform::Concurrency::AsyncThrowingStream<RuvoHarnessGateway::SSEEvent>::makeStream();
        RuvoHarnessGateway::SSEFramer framer;
        // Hands over the events that end in a blank line. A torn one at the end of the body is not
        // complete, so its text does not reach the decoder.
        framer.feed(reply.body,
                    [&](RuvoHarnessGateway::SSEEvent event) { (void)continuation.yield(std::move(event)); });
        // Ends the stream after the events that were read, so a lost connection still delivers
        // what came before it.
        continuation.finish(reply.failure);
        return adapter_.decode(RuvoHarnessGateway::SSEStream{std::nullopt, std::move(events)}, request.model);
    }

private:
    // Caching is disabled and the defaults are used for the rest, as the replies do not depend on
    // the request that is sent.
    RuvoHarnessGateway::AnthropicMessagesAdapter adapter_{
        RuvoHarnessGateway::PromptCachingMode::disabled, RuvoHarnessGateway::ReasoningMode::auto_(),
        std::string(RuvoHarnessGateway::AnthropicMessagesAdapter::defaultEndpointPath), "2023-06-01"};
    std::mutex mutex_;
    std::deque<Reply> replies_; // guarded by mutex_
};

/// The query engine itself, behind the use case, over `provider`, with a scan tool the model may call.
RuvoHarnessChatUsecase::BuildEngine queryEngineOver(std::shared_ptr<RuvoHarness::APIClient> provider) {
    // The engine is built when the use case asks for it. The provider is shared with it, so its
    // queue of replies carries on from one turn to the next.
    return [provider] {
        // Gives the model's scan call a tool to name. In the cases here its arguments are cut off.
        const auto scan = std::make_shared<RuvoHarness::Testing::FunctionTool>("scan", [](const auto&, const auto&) {
            return RuvoHarness::ToolOutcome::success("scanned", std::nullopt);
        });
        // The compactor's token budgets are far above these short conversations, so the engine
        // does not compact and sends no extra request that would use up a reply.
        return RuvoHarnessAdapter::ChatEngine::wrapping(std::make_shared<RuvoHarness::QueryEngine>(
            provider, std::make_shared<RuvoHarness::ToolRegistry>(RuvoHarness::ToolRegistry::Tools{scan}),
            std::make_shared<RuvoHarness::Testing::ListGate>(), Platform::Foundation::URL::fileURL("/tmp", true),
            RuvoHarness::Model(RuvoHarness::ModelVendor::anthropic, RuvoHarness::WireModelID("wire-model"), 200000),
            "Be brief.", 10, 1000,
            std::make_shared<RuvoHarness::Compactor>(
                RuvoHarness::CompactorConfig{{false, RuvoHarness::TokenBudget::tokens(100000)},
                                             RuvoHarness::TokenBudget::tokens(10'000'000),
                                             RuvoHarness::TokenBudget::tokens(10'000'000),
                                             0.4,
                                             400,
                                             0,
                                             2}),
            nullptr, false, std::nullopt, RuvoHarness::ToolConcurrencyConfig::defaultConfig(), std::nullopt,
            std::make_shared<RuvoHarness::Testing::RecordingBackend>(), "session-1"));
    };
}

/// An event-stream body of one "data:" line an event.
std::string eventStream(const std::vector<std::string>& data) {
    std::string body;
    for (const std::string& line : data) {
        // The blank line ends an event: "a" and "b" give "data: a", a blank line, "data: b" and
        // another blank line. A body that is to break off inside an event gets its torn part
        // appended afterwards.
        body += "data: " + line + "\n\n";
    }
    return body;
}

// Text that arrived before the break is kept as a message, and the reason tells a stream that
// merely stopped from a lost connection. The failed turn must leave the conversation usable for
// the next one.
TEST(ChatUsecaseTranslationTests, AReplyCutOffKeepsItsTextAndFailsByHowItEndedThenTheNextMessageWorks) {
    const std::string start = R"({"type":"message_start","message":{"model":"m","usage":{"input_tokens":5}}})";
    // Puts the text into the JSON as it is, so it must not contain quotation marks or backslashes.
    const auto text = [](const std::string& delta) {
        return R"({"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":")" + delta + R"("}})";
    };
    const std::string textStop = R"({"type":"content_block_stop","index":0})";
    const std::string toolStart =
        R"({"type":"content_block_start","index":1,"content_block":{"type":"tool_use","id":"toolu_1","name":"scan"}})";
    // The tool's arguments arrive as pieces of JSON text. This piece holds an opening brace and
    // the start of a key, so it cannot be parsed on its own.
    const std::string arguments =
        R"({"type":"content_block_delta","index":1,"delta":{"type":"input_json_delta","partial_json":"{\"pa"}})";
    // Ends inside a JSON string, with neither a closing brace nor a blank line. Its "fu" must not
    // appear in the shown text.
    const std::string tornText =
        R"(data: {"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":"fu)";
    const auto lost =
        std::make_exception_ptr(Platform::HTTP::URLError(Platform::HTTP::URLError::Code::networkConnectionLost));
    // The reason when the stream ended without an error of its own. It is the same whether text,
    // tool arguments or no event at all had arrived.
    const auto unfinished = TurnFailureReason::generic("Stream ended without a complete assistant message");
    struct Case {
        const char* name;
        WireReplies::Reply reply;
        std::string shown; // empty: no reply text arrived
        TurnFailureReason reason;
    };
    // The first and third cases have the same body and differ in how the reading ends, which alone
    // changes the reason. In the last one a plain JSON reply has no "data:" lines, so no event
    // comes out of it and no text is shown.
    const Case cases[] = {
        {"closed cleanly mid-text",
         {eventStream({start, text("Your disk is ")}) + tornText, nullptr},
         "Your disk is ",
         unfinished},
        {"closed cleanly mid-tool-arguments",
         {eventStream({start, text("I'll scan it."), textStop, toolStart, arguments}) +
              R"(data: {"type":"content_block_delta","index":1,"delta":{"type":"input_json_delta","partial_json":"th\":\"~/Li)",
          nullptr},
         "I'll scan it.",
         unfinished},
        {"connection reset mid-text",
         {eventStream({start, text("Your disk is ")}) + tornText, lost},
         "Your disk is ",
         TurnFailureReason::known(TurnFailureReason::Kind::network)},
        {"a whole JSON reply instead of a stream",
         {R"({"type":"message","role":"assistant","content":[{"type":"text","text":"Hi"}],"stop_reason":"end_turn"})",
          nullptr},
         "",
         unfinished},
    };
    // A complete reply, with the stop reason and the closing message_stop that the cut-off bodies
    // lack.
    const std::string answer =
        eventStream({start, text("Hi"), textStop, R"({"type":"message_delta","delta":{"stop_reason":"end_turn"}})",
                     R"({"type":"message_stop"})"});
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The provider holds two replies in order: the broken one for the first query and the
        // complete one for the second. A further request, such as an automatic retry, would use up
        // the second and change the sequence below.
        Fixture fixture(false, queryEngineOver(std::make_shared<WireReplies>(
                                   std::vector<WireReplies::Reply>{testCase.reply, {answer, nullptr}})));
        auto stream = fixture.usecase->events();
        auto iterator = stream.makeIterator();
        fixture.usecase->send(query("q"));
        const auto events = fixture.until(iterator);
        std::vector<std::string> expected{"user", "turnFailed", "turnFailure", "turnCompleted", "turnStarted"};
        if (!testCase.shown.empty()) {
            // Placed directly after "user", which gives user, streamed, assistant and then the
            // failure events.
            expected.insert(expected.begin() + 1, {"streamed", "assistant"});
        }
        ASSERT_EQ(kinds(events), expected);
        if (!testCase.shown.empty()) {
            EXPECT_EQ(events[2].kind().message()->assistantMessage()->content().text, testCase.shown);
        }
        // As in the test about missing resources, the failure is fourth from the end: index 1
        // without shown text and index 3 with it.
        EXPECT_EQ(failureOf(events[expected.size() - 4]), testCase.reason);

        // Runs on the engine that just failed, with the broken turn behind it in the conversation.
        fixture.usecase->send(query("again"));
        const auto next = fixture.until(iterator);
        EXPECT_EQ(kinds(next),
                  (std::vector<std::string>{"user", "streamed", "assistant", "turnCompleted", "turnStarted"}));
        // The check of the sequence above does not stop the test, so this one guards the access to
        // the third event.
        ASSERT_GE(next.size(), 3U);
        EXPECT_EQ(next[2].kind().message()->assistantMessage()->content().text, "Hi");
    }
}

// Calls the translation directly, without a turn. A request that timed out in transport counts as
// a network failure and not as the turn's own time limit.
TEST(ChatUsecaseTranslationTests, ATransportErrorIsANetworkFailure) {
    EXPECT_EQ(RuvoHarnessChatUsecase::failureReason(
                  std::make_exception_ptr(Platform::HTTP::URLError(Platform::HTTP::URLError::Code::timedOut))),
              TurnFailureReason::known(TurnFailureReason::Kind::network));
}

} // namespace
} // namespace RuvoHarnessAdapterTests
