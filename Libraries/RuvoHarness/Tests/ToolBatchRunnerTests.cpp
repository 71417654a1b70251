/*
 * Tests the two layers that run a batch of tool calls: the pool, which decides when a call may
 * start, and the batch runner, which adds tool lookup, the permission gate, stream events and
 * tracing spans. Named latches control the timing: a call arrives at its latch and waits there
 * until the test opens it, so threads are ordered without sleeping. Pool calls wait on their own
 * id, gate checks on "gate " plus the tool name. The runner's fixture installs a global tracer
 * provider for each test and reads the finished spans back from memory.
 */
#include "EngineTestSupport.hpp"
#include "ToolTestSupport.hpp"

#include <RuvoHarness/Engine/ToolBatchRunner.hpp>
#include <RuvoHarness/Engine/ToolCallPool.hpp>
#include <RuvoHarness/Engine/ToolConcurrencyConfig.hpp>
#include <RuvoHarness/Engine/ToolProgressReporter.hpp>
#include <RuvoHarness/Tools/ToolRegistry.hpp>
#include <RuvoHarness/Tracing/RHTracer.hpp>
#include <RuvoHarness/Tracing/SpanAttributes.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Tracing/InMemorySpanProcessor.hpp>
#include <Platform/Tracing/RecordingTracerProvider.hpp>
#include <Platform/Tracing/TracerProvider.hpp>

#include <gtest/gtest.h>

#include <algorithm>

namespace RuvoHarness {
namespace {

using namespace Testing;
using Platform::Concurrency::Task;
using Platform::Tracing::StatusCode;

// The input is built before the return because the id is moved from there. The id doubles as the
// "arg" value, so the Echo tool answers call "5" with "echo 5".
ToolUseBlock call(std::string id, std::string name) {
    JSONValue::Object input{{"arg", id}};
    return ToolUseBlock{std::move(id), std::move(input), std::move(name)};
}

/// Runs a pool batch on its own task; each call passes the latch named by its id.
struct PoolRun {
    // The task starts in the body, after all members exist, because its callbacks use the latches,
    // the mutex and both lists. It holds this object and the pool by reference, so both must stay
    // in place until the task has ended. The parameter hides the member of the same name, hence
    // this->calls inside the lambda.
    PoolRun(const ToolCallPool& pool, std::vector<ToolUseBlock> calls) : calls(std::move(calls)) {
        task.emplace([this, &pool] {
            return pool.run(
                this->calls,
                [this](const ToolUseBlock& block) {
                    // Waiting here keeps the call's slot in the pool occupied until the test opens
                    // the latch.
                    latches.pass(block.id);
                    return ExecutedTool{block.id, block.name, ToolOutcome::success(block.id, std::nullopt)};
                },
                [this](const ToolUseBlock& block) { record(started, block.id); },
                [this](const ExecutedTool& tool) { record(completed, tool.id); });
        });
    }

    void record(std::vector<std::string>& list, const std::string& id) {
        std::lock_guard lock(mutex);
        list.push_back(id);
    }
    // Calls that start together have no fixed order, so the copy is sorted before it is compared.
    std::vector<std::string> startedSorted() {
        std::lock_guard lock(mutex);
        auto copy = started;
        std::ranges::sort(copy);
        return copy;
    }

    std::vector<ToolUseBlock> calls;
    Latches latches;
    std::mutex mutex;
    std::vector<std::string> started;   // guarded by mutex
    std::vector<std::string> completed; // guarded by mutex
    // Empty until the constructor body fills it, which keeps the task from starting during member
    // initialisation.
    std::optional<Task<std::vector<ExecutedTool>>> task;
};

TEST(ToolCallPoolTests, DefaultLimitsStartFiveAgentCallsAndBothReadCallsThenRefillAsAgentsFinish) {
    const ToolCallPool pool(ToolConcurrencyConfig::defaultConfig());
    std::vector<ToolUseBlock> calls;
    for (int i = 0; i < 7; ++i) {
        calls.push_back(call("a" + std::to_string(i), "Agent"));
    }
    calls.push_back(call("r0", "Read"));
    calls.push_back(call("r1", "Read"));
    PoolRun run(pool, calls);

    // Five of the seven Agent calls plus both Read calls make seven arrivals. The Read calls stand
    // behind a5 and a6 in the list, so a tool at its own limit does not hold up other tools queued
    // after it.
    run.latches.awaitArrivals(7);
    EXPECT_EQ(run.startedSorted(), (std::vector<std::string>{"a0", "a1", "a2", "a3", "a4", "r0", "r1"}));
    run.latches.open("a3");
    // Arrivals are counted from the beginning: the first seven plus the one call that takes the
    // slot a3 gave up.
    run.latches.awaitArrivals(8);
    EXPECT_EQ(run.latches.arrived().back(), "a5");
    run.latches.open("a1");
    run.latches.awaitArrivals(9);
    EXPECT_EQ(run.latches.arrived().back(), "a6");
    // Opens every latch, including those already opened, so that the remaining calls can end and
    // the task's value becomes available.
    for (const auto& block : calls) {
        run.latches.open(block.id);
    }

    const std::vector<ExecutedTool> results = run.task->value();
    std::vector<std::string> ids;
    for (const auto& tool : results) {
        ids.push_back(tool.id);
    }
    // Results keep the order of the calls even though a3 finished first.
    EXPECT_EQ(ids, (std::vector<std::string>{"a0", "a1", "a2", "a3", "a4", "a5", "a6", "r0", "r1"}));
    // Only the first two completions have a fixed order, since the other calls were released
    // together. The list is read without the mutex because the task has ended and nothing appends
    // to it any more.
    EXPECT_EQ(std::vector<std::string>(run.completed.begin(), run.completed.begin() + 2),
              (std::vector<std::string>{"a3", "a1"}));
}

TEST(ToolCallPoolTests, LimitsOfZeroRunOneCallAtATimeInToolUseOrder) {
    // Limits of zero are raised to one, both overall and per tool; with no slot at all the batch
    // could never progress.
    const ToolCallPool pool(0, {{"Agent", 0}});
    EXPECT_EQ(pool.maxConcurrentCalls(), 1);
    EXPECT_EQ(pool.maxConcurrentCallsPerTool().at("Agent"), 1);
    PoolRun run(pool, {call("c0", "Agent"), call("c1", "Read"), call("c2", "Agent")});

    // Counts are absolute: the next call may arrive before the loop reads the arrivals, so a count taken from the
    // current arrivals could wait for one that never comes.
    const std::vector<std::string> order{"c0", "c1", "c2"};
    for (std::size_t index = 0; index < order.size(); ++index) {
        run.latches.awaitArrivals(index + 1);
        const std::vector<std::string> arrived = run.latches.arrived();
        EXPECT_EQ(arrived.size(), index + 1) << "a second call started early";
        EXPECT_EQ(arrived.back(), order[index]);
        EXPECT_EQ(run.startedSorted().size(), index + 1) << "a second call started early";
        run.latches.open(order[index]);
    }
    EXPECT_EQ(run.task->value().size(), 3U);
    EXPECT_EQ(run.completed, (std::vector<std::string>{"c0", "c1", "c2"}));
}

// Gives each test a registry of five tools, one for each way a call can go: answer, throw, cancel,
// be denied or wait on a latch. The gate, the Block tool and the tests share one set of latches.
class ToolBatchRunnerTests : public testing::Test {
protected:
    void SetUp() override {
        Platform::Tracing::TracerProvider::registerGlobal(
            std::make_shared<Platform::Tracing::RecordingTracerProvider>(spans));
        registry->registerTool(std::make_shared<FunctionTool>(
            "Echo", [](const JSONValue::Object& arguments, const ToolExecutionContext& context) {
                context.progressReporter()->report(ToolExecutionProgress{0.5, 1.0, "halfway", std::nullopt});
                return ToolOutcome::success("echo " + arguments.at("arg").stringValue().value_or(""), std::nullopt);
            }));
        registry->registerTool(std::make_shared<FunctionTool>(
            "Boom", [](const auto&, const auto&) -> ToolOutcome { throw std::runtime_error("disk on fire"); }));
        registry->registerTool(std::make_shared<FunctionTool>(
            "Quit", [](const auto&, const auto&) -> ToolOutcome { throw Platform::Concurrency::CancellationError(); }));
        registry->registerTool(denied);
        // Waits on the latch without looking at cancellation, which lets a test cancel the batch
        // while this tool is still running.
        registry->registerTool(std::make_shared<FunctionTool>("Block", [this](const auto&, const auto&) {
            latches.pass("Block");
            return ToolOutcome::success("unblocked", std::nullopt);
        }));
    }
    // Removes the global provider so that code run after the test does not record into this
    // fixture's spans.
    void TearDown() override { Platform::Tracing::TracerProvider::registerGlobal(nullptr); }

    // The default width of 8 exceeds the largest batch here, five calls, so calls queue only when
    // a test asks for a smaller width. The callable names restrict calls only while deferring is
    // on; otherwise the empty default set blocks nothing.
    ToolBatchRunner runner(bool deferring = false, std::set<std::string> callable = {}, std::int64_t width = 8) {
        ContextParts parts;
        parts.registry = registry;
        return ToolBatchRunner(registry, gate, parts.context(), deferring, std::move(callable),
                               ToolResultOffloader(100000, 2000), ToolCallPool(width, {}));
    }

    /// Runs the batch to its end and returns its results and events.
    std::pair<std::vector<ContentBlock>, Collected> runBatch(const ToolBatchRunner& batch,
                                                             const std::vector<ToolUseBlock>& calls) {
        auto [stream, continuation] = EventStream::makeStream();
        auto results = batch.run(calls, continuation);
        // Finishing the stream after the run and before collecting gives the reader a definite
        // end.
        continuation.finish();
        return {std::move(results), collect(stream)};
    }

    std::shared_ptr<Platform::Tracing::InMemorySpanProcessor> spans =
        std::make_shared<Platform::Tracing::InMemorySpanProcessor>();
    // Declared before the gate, which keeps a pointer to it: members are built in this order and
    // destroyed in reverse.
    Latches latches;
    std::shared_ptr<ToolRegistry> registry = std::make_shared<ToolRegistry>();
    std::shared_ptr<ListGate> gate = std::make_shared<ListGate>(std::set<std::string>{"Denied"}, &latches);
    // Kept as a field so that a test can ask how often the tool ran.
    std::shared_ptr<FunctionTool> denied = std::make_shared<FunctionTool>(
        "Denied", [](const auto&, const auto&) { return ToolOutcome::success("ran", std::nullopt); });
};

// The block must hold a tool result, as the pointer is dereferenced without a check. Callers keep
// the results alive while they use the reference.
const ToolResultBlock& resultOf(const ContentBlock& block) {
    return *block.as<ToolResultBlock>();
}

TEST_F(ToolBatchRunnerTests, EveryWayACallEndsGivesItsOwnTextInToolUseOrder) {
    // The gates are opened beforehand so that no call waits. Nope needs none, since an
    // unregistered tool is turned away before the gate is asked.
    for (const std::string name : {"Echo", "Boom", "Quit", "Denied"}) {
        latches.open("gate " + name);
    }
    const auto [results, collected] = runBatch(
        runner(), {call("1", "Nope"), call("2", "Denied"), call("3", "Boom"), call("4", "Quit"), call("5", "Echo")});

    struct Case {
        ToolResultBlock::Status::Case status;
        std::optional<ToolResultFailure> failure;
        std::string content;
    };
    const std::vector<Case> expected{
        {ToolResultBlock::Status::Case::failure,
         ToolResultFailure(ToolResultFailure::Kind::notFound, "Unknown tool: Nope", true), "Unknown tool: Nope"},
        {ToolResultBlock::Status::Case::failure,
         ToolResultFailure(ToolResultFailure::Kind::permissionDenied, "User denied permission", true),
         "User denied permission"},
        {ToolResultBlock::Status::Case::failure,
         ToolResultFailure(ToolResultFailure::Kind::internalError, "Tool Boom failed: disk on fire", true),
         "Tool Boom failed: disk on fire"},
        {ToolResultBlock::Status::Case::cancelled, std::nullopt, "Tool Quit was cancelled by user"},
        {ToolResultBlock::Status::Case::success, std::nullopt, "echo 5"},
    };
    ASSERT_EQ(results.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ToolResultBlock& result = resultOf(results[i]);
        EXPECT_EQ(result.toolUseId, std::to_string(i + 1));
        EXPECT_EQ(result.status.kind(), expected[i].status) << i;
        if (expected[i].failure) {
            ASSERT_NE(result.status.ifFailure(), nullptr);
            EXPECT_EQ(*result.status.ifFailure(), *expected[i].failure);
        }
        EXPECT_EQ(result.content(), expected[i].content);
    }
    EXPECT_EQ(denied->runs(), 0);
    std::vector<std::string> asked = gate->asked(); // the calls run at once, so in any order
    std::ranges::sort(asked);
    EXPECT_EQ(asked, (std::vector<std::string>{"Boom", "Denied", "Echo", "Quit"}));

    // Per call: started first, progress between, completed last, the completed result the returned one.
    for (std::size_t i = 0; i < results.size(); ++i) {
        const std::string id = std::to_string(i + 1);
        std::vector<StreamEvent::Case> kinds;
        // The calls run at once and their events interleave in one stream, so each pass picks out
        // the events of a single id and checks only their order.
        for (const auto& event : collected.events) {
            if (const auto* started = event.as<StreamEvent::ToolExecutionStarted>(); started && started->id == id) {
                kinds.push_back(event.kind());
            } else if (const auto* progress = event.as<StreamEvent::ToolExecutionProgressed>();
                       progress && progress->id == id) {
                kinds.push_back(event.kind());
            } else if (const auto* completed = event.as<StreamEvent::ToolExecutionCompleted>();
                       completed && completed->id == id) {
                kinds.push_back(event.kind());
                EXPECT_EQ(completed->result, resultOf(results[i]));
            }
        }
        std::vector<StreamEvent::Case> expectedKinds{StreamEvent::Case::toolExecutionStarted};
        // Call 5 is Echo, the only tool here that reports progress.
        if (id == "5") {
            expectedKinds.push_back(StreamEvent::Case::toolExecutionProgress);
        }
        expectedKinds.push_back(StreamEvent::Case::toolExecutionCompleted);
        EXPECT_EQ(kinds, expectedKinds) << id;
    }
}

TEST_F(ToolBatchRunnerTests, WhileDeferringOnlyCallableNamesRunAndCallableButUnregisteredOnesAreUnknown) {
    latches.open("gate Echo");
    // Boom is registered but not callable, Ghost is callable but not registered, and Echo is both.
    // Only Echo's gate is opened, as the other two must be refused before the gate is asked.
    const auto [results, collected] =
        runBatch(runner(true, {"Echo", "Ghost"}), {call("1", "Boom"), call("2", "Ghost"), call("3", "Echo")});
    EXPECT_EQ(resultOf(results[0]).content(),
              "InputValidationError. 'Boom' is deferred; call ToolSearch with select:Boom first");
    EXPECT_EQ(resultOf(results[0]).status.ifFailure()->kind(), ToolResultFailure::Kind::validationFailure);
    EXPECT_TRUE(resultOf(results[0]).status.ifFailure()->recoverable());
    EXPECT_EQ(resultOf(results[1]).content(), "Unknown tool: Ghost");
    EXPECT_EQ(resultOf(results[2]).content(), "echo 3");
    EXPECT_EQ(gate->asked(), std::vector<std::string>{"Echo"});
}

TEST_F(ToolBatchRunnerTests, SpansNameTheBatchAndEachCallAndCarryThePermissionReasonOnlyForFoundTools) {
    (void)runBatch(runner(), {});
    // An empty batch still records its span, with a tool count of 0 and an ok status.
    const auto empty = spans->ended("query.run_tools");
    ASSERT_TRUE(empty);
    EXPECT_EQ(std::get<std::int64_t>(*empty->attributes.find(SpanAttributes::toolCount)), 0);
    EXPECT_EQ(empty->status.code, StatusCode::ok);

    latches.open("gate Denied");
    (void)runBatch(runner(), {call("1", "Denied"), call("2", "Nope")});
    const auto deniedSpan = spans->ended("execute_tool Denied");
    const auto unknownSpan = spans->ended("execute_tool Nope");
    ASSERT_TRUE(deniedSpan && unknownSpan);
    EXPECT_EQ(std::get<std::string>(*deniedSpan->attributes.find(SpanAttributes::toolPermissionReason)),
              "User denied permission");
    EXPECT_EQ(std::get<std::string>(*deniedSpan->attributes.find(SpanAttributes::errorType)), "permissionDenied");
    EXPECT_EQ(unknownSpan->attributes.find(SpanAttributes::toolPermissionReason), nullptr);
    const auto checks =
        std::ranges::count(spans->ended(), std::string("tool.check_permission"), &Platform::Tracing::SpanData::name);
    // One check for two calls: the unknown tool never reaches the permission step, which is also
    // why its span has no permission reason.
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(spans->ended("tool.check_permission")->parentSpanID, deniedSpan->context.spanID);
    // Two batches have run by now, so this relies on the lookup giving the later query.run_tools
    // span.
    EXPECT_EQ(deniedSpan->parentSpanID, spans->ended("query.run_tools")->context.spanID);
}

TEST_F(ToolBatchRunnerTests, CancellingTheBatchAnswersQueuedCallsWithoutRunningThem) {
    // A width of 1 keeps Echo queued behind Block, so it has not started when the batch is
    // cancelled.
    const ToolBatchRunner batch = runner(false, {}, 1);
    auto [stream, continuation] = EventStream::makeStream();
    Task<std::vector<ContentBlock>> task([&, continuation = continuation] {
        return batch.run({call("1", "Block"), call("2", "Echo")}, continuation);
    });
    latches.open("gate Block");
    // Waiting for both arrivals matters: a cancel that came while the call was still at its gate
    // would stop Block from running at all.
    latches.awaitArrivals(2); // the gate, then the tool
    task.cancel();
    latches.open("Block"); // the running tool ignores cancellation and finishes
    const std::vector<ContentBlock> results = task.value();
    continuation.finish();

    EXPECT_EQ(resultOf(results[0]).content(), "unblocked");
    EXPECT_EQ(resultOf(results[1]).content(), "Tool Echo was cancelled by user");
    EXPECT_EQ(resultOf(results[1]).status.kind(), ToolResultBlock::Status::Case::cancelled);
    EXPECT_EQ(gate->asked(), std::vector<std::string>{"Block"});
    // The queued call that never ran still gets its started and completed events, so a reader of
    // the stream sees an end for both calls.
    EXPECT_EQ(collect(stream).kinds(), (std::vector<StreamEvent::Case>{StreamEvent::Case::toolExecutionStarted,
                                                                       StreamEvent::Case::toolExecutionCompleted,
                                                                       StreamEvent::Case::toolExecutionStarted,
                                                                       StreamEvent::Case::toolExecutionCompleted}));
    // The cancelled batch ends its span with an error, although its first call succeeded. The
    // queued call gets no span of its own.
    EXPECT_EQ(spans->ended("query.run_tools")->status.code, StatusCode::error);
    EXPECT_EQ(spans->ended("execute_tool Echo"), std::nullopt);
}

TEST_F(ToolBatchRunnerTests, ACallWhoseGateAnswersAfterTheInterruptDoesNotRun) {
    const ToolBatchRunner batch = runner();
    auto [stream, continuation] = EventStream::makeStream();
    Task<std::vector<ContentBlock>> task(
        [&, continuation = continuation] { return batch.run({call("1", "Block")}, continuation); });
    // The single arrival is Block waiting at its gate. Cancelling before the gate opens means that
    // the permission comes too late, so cancellation must be checked again after the gate answers.
    latches.awaitArrivals(1);
    task.cancel();
    latches.open("gate Block");
    const std::vector<ContentBlock> results = task.value();
    continuation.finish();

    EXPECT_EQ(resultOf(results[0]).content(), "Tool Block was cancelled by user");
    EXPECT_EQ(resultOf(results[0]).status.kind(), ToolResultBlock::Status::Case::cancelled);
    EXPECT_EQ(latches.arrived(), std::vector<std::string>{"gate Block"}) << "the tool must not have run";
}

} // namespace
} // namespace RuvoHarness
