/*
 * Checks TestScheduler and the timed publisher operators in virtual time, so that intervals of
 * many milliseconds are verified to the exact instant without waiting. Where a subject feeds the
 * operator, a Recorder is subscribed first and values are sent afterwards, because a
 * PassthroughSubject keeps nothing for later subscribers. The clock starts at 0 and moves only
 * when a test advances or runs the scheduler. The advance call takes either a span, such as
 * ms(20), or a target instant, such as at(20), and the two mean the same only while the clock
 * stands at 0.
 */
#include "Recorder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Platform::Publishers {
namespace {

using Testing::at;
using Testing::ms;
using Testing::Recorder;

struct TimingError {
    int code;
};

/// Sends each value into `subject` at its time on `scheduler`.
template <typename Subject>
void sendAt(const std::shared_ptr<TestScheduler>& scheduler, const Subject& subject,
            std::vector<std::pair<std::int64_t, int>> timeline, CancellableSet& timers) {
    for (auto [when, value] : timeline) {
        // The action holds a copy of the subject, and its values still reach recorders subscribed
        // to the original, so copies share their subscribers. The tokens go into the caller's set
        // and thus outlive this function.
        scheduler->schedule(at(when), [subject, value] { subject.send(value); }).store(timers);
    }
}

TEST(TestSchedulerOrder, RunsDueActionsInTimeThenSchedulingOrder) {
    auto scheduler = std::make_shared<TestScheduler>();
    std::vector<std::string> log;
    CancellableSet timers;
    // Due at the same instant as "c@20", which is scheduled only once "a@10" runs. The tie is
    // settled by scheduling order, so "b@20" comes first.
    scheduler->schedule(at(20), [&] { log.push_back("b@20"); }).store(timers);
    scheduler
        ->schedule(at(10),
                   [&] {
                       log.push_back("a@10");
                       scheduler->schedule(at(20), [&] { log.push_back("c@20"); }).store(timers);
                       // Without a time the action is due at the current instant, 10, and so runs
                       // before "b@20" although it was scheduled later. This overload returns no
                       // token to store.
                       scheduler->schedule([&] { log.push_back("now@10"); });
                   })
        .store(timers);
    scheduler->schedule(at(30), [&] { log.push_back("late"); }).store(timers);
    // Due at 15, inside the advance to 20, so only the cancellation can keep it out of the log.
    auto cancelled = scheduler->schedule(at(15), [&] { log.push_back("cancelled"); });
    cancelled.cancel();
    scheduler->advance(ms(20));
    EXPECT_EQ(scheduler->now(), at(20));
    EXPECT_EQ(log, (std::vector<std::string>{"a@10", "now@10", "b@20", "c@20"}));
    // Carries on past the limit of the advance above: it executes the action left at 30 and leaves
    // the clock there.
    scheduler->run();
    EXPECT_EQ(log.back(), "late");
    EXPECT_EQ(scheduler->now(), at(30));
}

TEST(TestSchedulerOrder, RepeatingActionRunsAtEachIntervalUntilCancelled) {
    auto scheduler = std::make_shared<TestScheduler>();
    std::vector<Scheduler::Instant> runs;
    // The first run is at 5 and the interval is 10, giving 5, 15 and 25; the next would be at 35,
    // beyond the advance to 30.
    auto repeating = scheduler->schedule(at(5), ms(10), [&] { runs.push_back(scheduler->now()); });
    scheduler->advance(at(30));
    EXPECT_EQ(runs, (std::vector<Scheduler::Instant>{at(5), at(15), at(25)}));
    repeating.cancel();
    // Without the cancellation this span, from 30 to 130, would add ten runs, at 35 to 125.
    scheduler->advance(ms(100));
    EXPECT_EQ(runs.size(), 3U);
}

TEST(TimedOperators, ThrottleDeliversTheFirstAtOnceAndTheLatestAtTheIntervalsEnd) {
    auto scheduler = std::make_shared<TestScheduler>();
    PassthroughSubject<int> subject;
    CancellableSet timers;
    Recorder latest(subject.throttle(ms(100), scheduler, true), scheduler);
    Recorder earliest(subject.throttle(ms(100), scheduler, false), scheduler);
    // 0 passes at once and opens an interval lasting until 100. Both 30 and 70 arrive within it,
    // and at 100 the `true` variant delivers 70 and the `false` one 30. 250 comes after a pause
    // and passes without delay.
    sendAt(scheduler, subject, {{0, 0}, {30, 30}, {70, 70}, {250, 250}}, timers);
    scheduler->advance(at(1000));
    EXPECT_EQ(latest.values, (std::vector<int>{0, 70, 250}));
    EXPECT_EQ(latest.times, (std::vector<Scheduler::Instant>{at(0), at(100), at(250)}));
    EXPECT_EQ(earliest.values, (std::vector<int>{0, 30, 250}));
    EXPECT_EQ(earliest.times, latest.times);
}

TEST(TimedOperators, ThrottleDeliversAHeldValueBeforeTheCompletion) {
    auto scheduler = std::make_shared<TestScheduler>();
    PassthroughSubject<int> subject;
    Recorder recorder(subject.throttle(ms(100), scheduler, true), scheduler);
    subject.send(1);
    scheduler->advance(ms(10));
    subject.send(2);
    // The 2 sent at 10 would otherwise be held until 100. The completion releases it, which is why
    // its recorded time is 10.
    subject.send(Completion<Never>::finished());
    scheduler->advance(ms(10));
    EXPECT_EQ(recorder.values, (std::vector<int>{1, 2}));
    EXPECT_TRUE(recorder.finished());
    EXPECT_EQ(recorder.times.back(), at(10));
}

TEST(TimedOperators, DebounceWaitsForAQuietInterval) {
    auto scheduler = std::make_shared<TestScheduler>();
    PassthroughSubject<int> subject;
    CancellableSet timers;
    Recorder recorder(subject.debounce(ms(100), scheduler), scheduler);
    // 50 arrives before the wait for 0 ends at 100, so it replaces 0 and restarts the wait, which
    // ends at 150. 300 has no successor and goes out at 400.
    sendAt(scheduler, subject, {{0, 0}, {50, 50}, {300, 300}}, timers);
    scheduler->advance(at(1000));
    EXPECT_EQ(recorder.values, (std::vector<int>{50, 300}));
    EXPECT_EQ(recorder.times, (std::vector<Scheduler::Instant>{at(150), at(400)}));

    // The first recorder listens to the same subject, so its results are checked before 5 is sent.
    // Here the completion ends the wait and 5 is delivered rather than dropped.
    Recorder held(subject.debounce(ms(100), scheduler), scheduler);
    subject.send(5);
    subject.send(Completion<Never>::finished());
    scheduler->advance();
    EXPECT_EQ(held.values, std::vector<int>{5});
    EXPECT_TRUE(held.finished());
}

TEST(TimedOperators, DelayShiftsValuesAndCompletion) {
    auto scheduler = std::make_shared<TestScheduler>();
    PassthroughSubject<int> subject;
    CancellableSet timers;
    Recorder recorder(subject.delay(ms(50), scheduler), scheduler);
    sendAt(scheduler, subject, {{0, 1}, {10, 2}}, timers);
    scheduler->advance(at(20));
    // Sent at 20 and shifted by 50, the completion is due at 70, hence the checks at 69 and 70.
    // The stop at 55 falls between the two values, due at 50 and 60.
    subject.send(Completion<Never>::finished());
    scheduler->advance(at(55));
    EXPECT_EQ(recorder.values, std::vector<int>{1});
    scheduler->advance(at(69));
    EXPECT_FALSE(recorder.completion);
    scheduler->advance(at(70));
    EXPECT_EQ(recorder.values, (std::vector<int>{1, 2}));
    EXPECT_EQ(recorder.times, (std::vector<Scheduler::Instant>{at(50), at(60)}));
    EXPECT_TRUE(recorder.finished());
}

TEST(TimedOperators, TimeoutCountsFromSubscriptionAndRestartsAfterEachValue) {
    struct Case {
        const char* name;
        bool withError;
    };
    for (const Case& c : {Case{"finishing", false}, Case{"failing", true}}) {
        SCOPED_TRACE(c.name);
        auto scheduler = std::make_shared<TestScheduler>();
        PassthroughSubject<int, TimingError> subject;
        CancellableSet timers;
        // Stays empty in the first case, where the timeout ends the stream normally; when set, it
        // supplies the failure.
        std::function<TimingError()> error;
        if (c.withError) {
            error = [] { return TimingError{8}; };
        }
        // Declared before the recorder because the completion handler writes to it by reference,
        // so it has to outlive the subscription.
        std::optional<Scheduler::Instant> endedAt;
        auto timedOut = subject.timeout(ms(100), scheduler, error).handleEvents({.receiveCompletion = [&](auto&) {
            endedAt = scheduler->now();
        }});
        Recorder recorder(timedOut, scheduler);
        // The limit is first 100; the value at 60 moves it to 160 and the one at 150 to 250. 249
        // is therefore the last instant without a completion.
        sendAt(scheduler, subject, {{60, 1}, {150, 2}}, timers);
        scheduler->advance(at(249));
        EXPECT_FALSE(recorder.completion);
        scheduler->advance(at(400));
        EXPECT_EQ(recorder.values, (std::vector<int>{1, 2}));
        // An ASSERT leaves the test on failure, so `endedAt` is not dereferenced when no
        // completion came.
        ASSERT_TRUE(recorder.completion);
        EXPECT_EQ(*endedAt, at(250));
        EXPECT_EQ(recorder.failed(), c.withError);
        // The subject itself never completed, so a count of zero shows that the timeout dropped
        // its upstream subscription.
        EXPECT_EQ(subject.subscriberCount(), 0U);
    }
}

TEST(TimedOperators, ReceiveOnDeliversThroughTheScheduler) {
    auto scheduler = std::make_shared<TestScheduler>();
    PassthroughSubject<int> subject;
    Recorder recorder(subject.receive(scheduler));
    subject.send(1);
    subject.send(Completion<Never>::finished());
    EXPECT_TRUE(recorder.values.empty());
    scheduler->advance();
    EXPECT_EQ(recorder.values, std::vector<int>{1});
    EXPECT_TRUE(recorder.finished());
}

TEST(TimedOperators, SubscribeOnStartsTheUpstreamOnTheScheduler) {
    auto scheduler = std::make_shared<TestScheduler>();
    int made = 0;
    // Deferred calls its factory on subscription, so `made` reveals when that happens: not while
    // the recorder is constructed, but once the scheduler runs.
    Recorder recorder(Deferred<int>([&] { return Just(++made); }).subscribe(scheduler));
    EXPECT_EQ(made, 0);
    scheduler->advance();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(recorder.values, std::vector<int>{1});
}

} // namespace
} // namespace Platform::Publishers
