#include <RuvoFoundationExtensions/SequenceCollection.hpp>

#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Concurrency/Task.hpp>

#include "SequenceTestSupport.hpp"

#include <gtest/gtest.h>

#include <atomic>

namespace RuvoFoundationExtensions {
namespace {

using Platform::Concurrency::CancellationError;
using Platform::Concurrency::Duration;
using Platform::Concurrency::ManualClock;
using Platform::Concurrency::Task;
using Testing::Boom;
using Testing::ScriptedSequence;
using After = ScriptedSequence::After;

const auto farAway = Duration::seconds(std::int64_t(1000));

TEST(CollectTests, GathersUpToCountOrUntilTheSequenceEnds) {
    struct Case {
        const char* name;
        ScriptedSequence sequence;
        std::int64_t count;
        std::vector<int> expected;
        int reads;
    };
    const Case cases[] = {
        {"ends after two", {{1, 2}, After::end}, 5, {1, 2}, 2},
        {"fast sequence, first three only", {{1, 2, 3, 4, 5}, After::end}, 3, {1, 2, 3}, 3},
        {"count zero gives one element", {{8, 9}, After::end}, 0, {8}, 1},
        {"negative count gives one element", {{8, 9}, After::end}, -4, {8}, 1},
        {"empty sequence", {{}, After::end}, 3, {}, 0},
    };
    for (const auto& c : cases) {
        ManualClock clock;
        int timeouts = 0;
        auto list = collect(
            c.sequence, c.count, clock.now() + farAway, std::nullopt, Isolation::none(), [&] { ++timeouts; }, clock);
        EXPECT_EQ(list, c.expected) << c.name;
        EXPECT_EQ(*c.sequence.reads, c.reads) << c.name;
        EXPECT_EQ(timeouts, 0) << c.name;
        EXPECT_EQ(clock.sleeperCount(), 0u) << c.name << ": the timer was cancelled and joined";
    }
}

TEST(CollectTests, DeadlineFirstRunsTheHandlerOnceAndThrowsTimeoutError) {
    ManualClock clock;
    std::atomic<int> timeouts{0};
    ScriptedSequence sequence{{1}, After::waitForCancellation};
    Task call([&] {
        return collect(
            sequence, 3, clock.now() + Duration::seconds(std::int64_t(2)), Duration::milliseconds(10),
            Isolation::none(), [&] { ++timeouts; }, clock);
    });
    clock.waitForSleepers(1);
    clock.advance(Duration::seconds(std::int64_t(2)));
    try {
        (void)call.value();
        ADD_FAILURE() << "no time-out";
    } catch (const TimeoutError& error) {
        EXPECT_EQ(error.description(), "Timeout while waiting for 3 elements from sequence");
    }
    EXPECT_EQ(timeouts, 1);
}

TEST(CollectTests, SequenceErrorsAndCancellationArePassedOnWithoutTheHandler) {
    ManualClock clock;
    std::atomic<int> timeouts{0};
    EXPECT_THROW((void)collect(
                     ScriptedSequence{{1}, After::fail}, 3, clock.now() + farAway, std::nullopt, Isolation::none(),
                     [&] { ++timeouts; }, clock),
                 Boom);

    ScriptedSequence waiting{{}, After::waitForCancellation};
    Task call([&] {
        return collect(
            waiting, 3, clock.now() + farAway, std::nullopt, Isolation::none(), [&] { ++timeouts; }, clock);
    });
    clock.waitForSleepers(1);
    call.cancel();
    auto result = call.result();
    // Either child may be reported first: the timer's cancelled sleep, or the sequence ending early.
    EXPECT_TRUE(!result ? Platform::Core::holds<CancellationError>(result.error()) : result->empty());
    EXPECT_EQ(timeouts, 0);
}

TEST(CollectUntilTests, OutcomesOfTheSearch) {
    ManualClock clock;
    auto isEven = [](int value) { return value % 2 == 0; };
    EXPECT_EQ(collectUntil(ScriptedSequence{{1, 3, 4, 6}}, isEven, clock.now() + farAway, std::nullopt,
                           Isolation::none(), nullptr, clock),
              4);
    try {
        (void)collectUntil(ScriptedSequence{{1, 3}}, isEven, clock.now() + farAway, std::nullopt, Isolation::none(),
                           nullptr, clock);
        ADD_FAILURE() << "a sequence without a match gave an element";
    } catch (const OptionalFailure& failure) {
        EXPECT_EQ(failure.description(), "Missing optional value of type int");
    }
    EXPECT_THROW((void)collectUntil(ScriptedSequence{{1}, After::fail}, isEven, clock.now() + farAway, std::nullopt,
                                    Isolation::none(), nullptr, clock),
                 Boom);
}

TEST(CollectUntilTests, DeadlineFirstThrowsTimeoutError) {
    ManualClock clock;
    std::atomic<int> timeouts{0};
    ScriptedSequence sequence{{1, 3}, After::waitForCancellation};
    Task call([&] {
        return collectUntil(
            sequence, [](int value) { return value > 10; }, clock.now() + Duration::seconds(std::int64_t(1)),
            std::nullopt, Isolation::none(), [&] { ++timeouts; }, clock);
    });
    clock.waitForSleepers(1);
    clock.advance(Duration::seconds(std::int64_t(5)));
    try {
        (void)call.value();
        ADD_FAILURE() << "no time-out";
    } catch (const TimeoutError& error) {
        EXPECT_EQ(error, TimeoutError("Timeout while waiting for condition"));
    }
    EXPECT_EQ(timeouts, 1);
}

} // namespace
} // namespace RuvoFoundationExtensions
