#include <RuvoFoundationExtensions/SequenceObservation.hpp>

#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Concurrency/TaskLocal.hpp>

#include "SequenceTestSupport.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace RuvoFoundationExtensions {
namespace {

using Platform::Concurrency::AsyncStream;
using Platform::Concurrency::BufferingPolicy;
using Platform::Concurrency::CancellationError;
using Platform::Concurrency::Task;
using Testing::Boom;
using Testing::ScriptedSequence;
using After = ScriptedSequence::After;

struct OtherError : Platform::Core::Error {
    std::string description() const override { return "other"; }
};

TEST(ObserveTests, EndingsAndTheErrorPath) {
    enum class Ends { cleanly, withBoom, withOther };
    struct Case {
        const char* name;
        ScriptedSequence sequence;
        bool elementFails; // the element action throws Boom at 2
        bool finishFails;  // onFinish throws Boom
        bool hasOnError;
        bool onErrorFails; // onError throws OtherError
        std::vector<std::string> calls;
        Ends ends;
    };
    const Case cases[] = {
        {"ends", {{1, 2}}, false, false, true, false, {"1", "2", "finish"}, Ends::cleanly},
        {"element action fails", {{1, 2, 3}}, true, false, true, false, {"1", "2", "error boom"}, Ends::withBoom},
        {"onError fails too", {{1, 2}}, true, false, true, true, {"1", "2", "error boom"}, Ends::withOther},
        {"no onError", {{1, 2, 3}}, true, false, false, false, {"1", "2"}, Ends::withBoom},
        {"sequence fails", {{1}, After::fail}, false, false, true, false, {"1", "error boom"}, Ends::withBoom},
        {"onFinish fails", {{1}}, false, true, true, false, {"1", "finish", "error boom"}, Ends::withBoom},
    };
    for (const auto& c : cases) {
        std::vector<std::string> calls; // the actions run one at a time, inside the task
        auto task = observe(
            c.sequence,
            [&](int value) {
                calls.push_back(std::to_string(value));
                if (c.elementFails && value == 2) {
                    throw Boom();
                }
            },
            [&] {
                calls.push_back("finish");
                if (c.finishFails) {
                    throw Boom();
                }
            },
            c.hasOnError ? std::function<void(std::exception_ptr)>([&](std::exception_ptr error) {
                calls.push_back("error " + Platform::Core::describe(error));
                if (c.onErrorFails) {
                    throw OtherError();
                }
            })
                         : nullptr);
        auto result = task.result();
        EXPECT_EQ(calls, c.calls) << c.name;
        switch (c.ends) {
        case Ends::cleanly:
            EXPECT_TRUE(result.has_value()) << c.name;
            break;
        case Ends::withBoom:
            EXPECT_TRUE(!result && Platform::Core::holds<Boom>(result.error())) << c.name;
            break;
        case Ends::withOther:
            EXPECT_TRUE(!result && Platform::Core::holds<OtherError>(result.error())) << c.name;
            break;
        }
    }
}

TEST(ObserveTests, AnElementArrivingAfterCancellationIsNotHandedOver) {
    std::vector<int> elements;
    std::exception_ptr seen;
    auto task = observe(
        ScriptedSequence{{1}, After::deliverAfterCancellation}, [&](int value) { elements.push_back(value); }, nullptr,
        [&](std::exception_ptr error) { seen = error; });
    task.cancel();
    EXPECT_THROW(task.value(), CancellationError);
    EXPECT_TRUE(Platform::Core::holds<CancellationError>(seen));
    EXPECT_LE(elements.size(), 1u);
    EXPECT_EQ(std::count(elements.begin(), elements.end(), -1), 0);
}

TEST(ObserveTests, ObserveOnMainRunsEveryActionOnTheMainThreadWithTheCallersTaskLocals) {
    static const Platform::Concurrency::TaskLocal<int> marker{0};
    std::vector<int> elements;
    std::atomic<bool> finished{false};
    bool allOnMain = true;
    bool allMarked = true;
    auto task = marker.withValue(4, [&] {
        return observeOnMain(
            ScriptedSequence{{1, 2, 3}},
            [&](int value) {
                allOnMain = allOnMain && Platform::Concurrency::MainActor::isCurrent();
                allMarked = allMarked && marker.get() == 4;
                elements.push_back(value);
            },
            [&] {
                allOnMain = allOnMain && Platform::Concurrency::MainActor::isCurrent();
                finished = true;
            },
            nullptr);
    });
    Platform::Concurrency::MainRunLoop::main().runUntil([&] { return finished.load(); });
    task.value();
    EXPECT_EQ(elements, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(allOnMain);
    EXPECT_TRUE(allMarked);
}

TEST(ObserveTests, ObserveOnMainCancelledDuringAnActionFinishesItThenAwaitsOnError) {
    std::vector<int> elements;           // main thread only
    std::vector<std::string> errorsSeen; // main thread only
    std::optional<Task<void>> task;
    task = observeOnMain(
        ScriptedSequence{{1, 2, 3}},
        [&](int value) {
            elements.push_back(value);
            task->cancel(); // the task is waiting for this very action
        },
        nullptr,
        [&](std::exception_ptr error) {
            errorsSeen.push_back(Platform::Core::describe(error));
            throw OtherError(); // reaches the task only if the task waits for onError
        });
    Platform::Concurrency::MainRunLoop::main().runUntil([&] { return !errorsSeen.empty(); });
    auto result = task->result();
    EXPECT_TRUE(!result && Platform::Core::holds<OtherError>(result.error()));
    EXPECT_EQ(elements, std::vector<int>{1});
    EXPECT_EQ(errorsSeen, std::vector<std::string>{CancellationError().description()});
}

TEST(ProducedStreamTests, TheConsumerStoppingCancelsTheProducer) {
    std::latch producerCancelled(1);
    auto stream = makeAsyncStream<int>(BufferingPolicy::unbounded(), Isolation::none(), [&](auto continuation) {
        continuation.yield(1);
        try {
            Testing::waitForCancellation();
        } catch (const CancellationError&) {
            producerCancelled.count_down();
        }
    });
    for (int value : stream) {
        EXPECT_EQ(value, 1);
        break;
    }
    producerCancelled.wait();
}

TEST(ProducedStreamTests, TheStreamStaysOpenAfterTheProducerReturns) {
    std::mutex mutex;
    std::optional<AsyncStream<int>::Continuation> kept;
    std::latch returned(1);
    auto stream = makeAsyncStream<int>(BufferingPolicy::unbounded(), Isolation::none(), [&](auto continuation) {
        continuation.yield(1);
        {
            std::lock_guard lock(mutex);
            kept = continuation;
        }
        returned.count_down();
    });
    auto iterator = stream.makeIterator();
    EXPECT_EQ(iterator.next(), 1);
    returned.wait();
    std::lock_guard lock(mutex);
    EXPECT_EQ(kept->yield(2).kind, Platform::Concurrency::YieldResult<int>::Kind::enqueued);
    EXPECT_EQ(iterator.next(), 2);
    kept->finish();
    EXPECT_EQ(iterator.next(), std::nullopt);
}

} // namespace
} // namespace RuvoFoundationExtensions
