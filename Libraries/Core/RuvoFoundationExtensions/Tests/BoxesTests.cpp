#include "SequenceTestSupport.hpp"

#include <RuvoFoundationExtensions/Atomic.hpp>
#include <RuvoFoundationExtensions/OptionalGet.hpp>
#include <RuvoFoundationExtensions/ResultOperations.hpp>
#include <RuvoFoundationExtensions/SendableBox.hpp>
#include <RuvoFoundationExtensions/TaskBag.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace RuvoFoundationExtensions {
namespace {

using Platform::Concurrency::CancellationError;
using Platform::Concurrency::Task;

using Testing::Boom;
using Testing::waitForCancellation;

TEST(AtomicTests, MutateReturnsTheChangedValueAndKeepsAPartialChangeOnError) {
    Atomic<std::vector<int>> list({1});
    EXPECT_EQ(list.mutate([](auto& v) { v.push_back(2); }), (std::vector<int>{1, 2}));
    EXPECT_THROW(list.mutate([](auto& v) {
        v.push_back(3);
        throw Boom();
    }),
                 Boom);
    EXPECT_EQ(list.value(), (std::vector<int>{1, 2, 3}));
    // The lock was released on the way out: the next call does not deadlock.
    EXPECT_EQ(list.access([](const auto& v) { return v.size(); }), 3u);
    EXPECT_THROW(list.access([](const auto&) -> int { throw Boom(); }), Boom);
}

TEST(AtomicTests, ConcurrentMutationsAreNotLost) {
    Atomic<std::map<int, int>> counts({});
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 1000; ++i) {
                counts.mutate([i](auto& map) { ++map[i % 10]; });
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (auto [key, count] : counts.value()) {
        EXPECT_EQ(count, 800) << key;
    }
}

TEST(SendableBoxTests, DropValueTakesTheContentOnce) {
    SendableBox<std::string> box(std::string("x"));
    EXPECT_EQ(box.value(), "x");
    EXPECT_EQ(box.dropValue(), "x");
    EXPECT_EQ(box.dropValue(), std::nullopt);
    box.setValue("y");
    EXPECT_EQ(box.value(), "y");
    box.setValue(std::nullopt);
    EXPECT_EQ(box.dropValue(), std::nullopt);
}

TEST(SendableBoxTests, SixteenThreadsRacingOnAFullBoxSeeOneWinner) {
    for (int round = 0; round < 50; ++round) {
        SendableBox<int> box(round);
        std::latch start(16);
        std::atomic<int> winners{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 16; ++t) {
            threads.emplace_back([&] {
                start.arrive_and_wait();
                if (box.dropValue() == round) {
                    ++winners;
                }
            });
        }
        for (auto& thread : threads) {
            thread.join();
        }
        EXPECT_EQ(winners, 1) << "round " << round;
    }
}

TEST(TaskBagTests, CancelsItsTasksOnCancelAllAndWhenDestroyed) {
    std::latch started(2);
    std::vector<Task<void>> tasks;
    auto blocked = [&] {
        started.count_down();
        waitForCancellation();
    };
    {
        TaskBag bag;
        bag.cancelAll(); // empty: nothing happens
        tasks.emplace_back(blocked);
        bag.add(tasks.back());
        tasks.emplace_back(blocked);
        store(tasks.back(), bag);
        started.wait();
    }
    for (auto& task : tasks) {
        EXPECT_THROW(task.value(), CancellationError);
    }
}

TEST(TaskBagTests, CancellationHandlersMayUseTheBag) {
    TaskBag bag;
    std::latch installed(1);
    std::atomic<bool> handlerRan{false};
    Task<void> task([&] {
        Platform::Concurrency::withTaskCancellationHandler(
            [&] {
                installed.count_down();
                waitForCancellation();
            },
            [&]() noexcept {
                bag.cancelAll(); // re-enters the bag from inside its own cancelAll
                handlerRan = true;
            });
    });
    bag.add(task);
    installed.wait();
    bag.cancelAll();
    EXPECT_THROW(task.value(), CancellationError);
    EXPECT_TRUE(handlerRan);
    bag.cancelAll(); // a second call does nothing
}

TEST(OptionalGetTests, AbsentValuesFailWithTheirTypeName) {
    struct Case {
        std::function<void()> unwrap;
        std::string description;
    };
    const Case cases[] = {
        {[] { (void)get(std::optional<int>()); }, "Missing optional value of type int"},
        {[] { (void)get(std::optional<std::string>()); }, "Missing optional value of type std::string"},
        {[] { (void)get(std::optional<std::vector<double>>()); },
         "Missing optional value of type std::vector<double, std::allocator<double> >"},
    };
    for (const auto& c : cases) {
        try {
            c.unwrap();
            ADD_FAILURE() << "no error for " << c.description;
        } catch (const OptionalFailure& failure) {
            EXPECT_EQ(failure.kind(), OptionalFailure::Kind::missingOptionalValue);
            EXPECT_EQ(failure.description(), c.description);
        }
    }
    std::optional<int> present = 4;
    EXPECT_EQ(get(present), 4);
    EXPECT_EQ(get(present, Boom()), 4);
    EXPECT_THROW((void)get(std::optional<int>(), Boom()), Boom);
    // Out of a temporary the value is moved, not referred to: the reference below must not dangle.
    const std::string& taken = get(std::optional<std::string>("a text too long for the small-string buffer"), Boom());
    EXPECT_EQ(taken, "a text too long for the small-string buffer");
}

TEST(ResultOperationsTests, WithResultCapturesValueOrErrorAndAccessorsPickTheCase) {
    auto ok = withResult([] { return 3; });
    auto bad = catchingAsync([]() -> int { throw Boom(); });
    EXPECT_EQ(success(ok), 3);
    EXPECT_EQ(failure(ok), std::nullopt);
    EXPECT_EQ(success(bad), std::nullopt);
    ASSERT_TRUE(failure(bad).has_value());
    EXPECT_TRUE(Platform::Core::holds<Boom>(*failure(bad)));

    int value = Platform::Concurrency::withCheckedThrowingContinuation<int>(
        [&](Platform::Concurrency::CheckedContinuation<int> continuation) { resume(continuation, ok); });
    EXPECT_EQ(value, 3);
    EXPECT_THROW(Platform::Concurrency::withCheckedThrowingContinuation<int>(
                     [&](Platform::Concurrency::CheckedContinuation<int> continuation) { resume(continuation, bad); }),
                 Boom);
}

} // namespace
} // namespace RuvoFoundationExtensions
