/*
 * Tests the publishers that start a stream: fixed values, futures, deferred construction and a
 * custom body. The main question is when the source's closure runs, whether once for the source or
 * anew for each subscriber, and what a subscriber gets if the result was there before it. Counters
 * captured by reference record the runs, and Recorder holds the outcome.
 */
#include "Recorder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Platform::Publishers {
namespace {

using Testing::Recorder;

struct SourceError {
    int code;
    friend bool operator==(const SourceError&, const SourceError&) = default;
};

TEST(Sources, SimpleSourcesSendWhatTheyHold) {
    Recorder just(Just(3));
    EXPECT_EQ(just.values, std::vector<int>{3});
    EXPECT_TRUE(just.finished());

    // Braces are used because with parentheses this could be parsed as a function declaration.
    Recorder empty{Empty<int>()};
    EXPECT_TRUE(empty.values.empty());
    EXPECT_TRUE(empty.finished());

    // Passing false gives a source that neither sends nor completes.
    Recorder never(Empty<int>(false));
    EXPECT_FALSE(never.completion);

    Recorder fail(Fail<int, SourceError>(SourceError{7}));
    ASSERT_TRUE(fail.failed());
    EXPECT_EQ(fail.completion->error().code, 7);

    Recorder sequence(Publishers::sequence<std::string>({"a", "b", "c"}));
    EXPECT_EQ(sequence.values, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(sequence.finished());
}

TEST(Sources, SequenceStopsWhenFirstCancelsIt) {
    std::vector<int> seen;
    // The hook sits between the sequence and first, so it sees what the sequence really emits.
    // seen holds just 1 because the sequence stops partway through its loop, while the
    // subscription is still being set up.
    Recorder first(Publishers::sequence<int>({1, 2, 3})
                       .handleEvents({.receiveOutput = [&](const int& v) { seen.push_back(v); }})
                       .first());
    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_EQ(first.values, std::vector<int>{1});
    EXPECT_TRUE(first.finished());
}

TEST(Sources, FutureStartsOnceAndReplaysToLateSubscribers) {
    int starts = 0;
    Future<int>::Promise promise;
    Future<int> future([&](Future<int>::Promise p) {
        ++starts;
        // Keeps the promise outside the closure so that the test can choose the moment of the
        // result.
        promise = std::move(p);
    });
    Recorder early(future);
    EXPECT_TRUE(early.values.empty());
    promise(5);
    promise(6); // only the first result counts
    // Subscribes after the result is stored and still receives it. Its 6 is the stored 5 plus one,
    // not the ignored second result, and starts remains 1.
    Recorder late(future.map([](int v) { return v + 1; }));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(early.values, std::vector<int>{5});
    EXPECT_TRUE(early.finished());
    EXPECT_EQ(late.values, std::vector<int>{6});
    EXPECT_TRUE(late.finished());
}

TEST(Sources, FutureResolvedBeforeItsFirstSubscriberStillDelivers) {
    // The closure resolves the promise before it returns, with no subscriber present. The failure
    // must be stored and given to both recorders.
    Future<int, SourceError> failed([](auto promise) { promise(std::unexpected(SourceError{3})); });
    Recorder first(failed);
    Recorder second(failed);
    ASSERT_TRUE(first.failed());
    EXPECT_EQ(first.completion->error().code, 3);
    EXPECT_TRUE(second.failed());

    Future<int> done([](auto promise) { promise(9); });
    Recorder value(done);
    EXPECT_EQ(value.values, std::vector<int>{9});
}

TEST(Sources, DeferredMakesItsUpstreamPerSubscription) {
    int made = 0;
    // Creating the Deferred runs nothing. Each subscription calls the closure, so the first gets 1
    // and the second 2.
    Deferred<int> deferred([&] { return Just(++made); });
    EXPECT_EQ(made, 0);
    Recorder first(deferred);
    Recorder second(deferred);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(first.values, std::vector<int>{1});
    EXPECT_EQ(second.values, std::vector<int>{2});
}

TEST(Sources, CreateRunsItsCancellableOnCancelOnly) {
    int cancels = 0;
    std::optional<AnyPublisher<int>::CreateSubscriber> handed;
    auto publisher = AnyPublisher<int>::create([&](AnyPublisher<int>::CreateSubscriber subscriber) {
        // Keeps the latest subscriber handle so the test can send from outside the body. A new
        // subscription to publisher overwrites it.
        handed = subscriber;
        subscriber.send(1);
        return AnyCancellable([&] { ++cancels; });
    });

    Recorder cancelled(publisher);
    handed->send(2);
    cancelled.cancellable.cancel();
    // Sent after the cancel, so it is dropped. The cancel has also run the returned cancellable
    // once.
    handed->send(3);
    EXPECT_EQ(cancelled.values, (std::vector<int>{1, 2}));
    EXPECT_EQ(cancels, 1);

    Recorder completed(publisher);
    handed->send(Completion<Never>::finished());
    // This subscription has already completed, so neither the completion nor this cancel runs the
    // cancellable, and cancels stays at 1.
    completed.cancellable.cancel();
    EXPECT_TRUE(completed.finished());
    EXPECT_EQ(cancels, 1);

    // Completed inside the body, before its cancellable is even handed back.
    auto immediate = AnyPublisher<int>::create([&](auto subscriber) {
        subscriber.send(Completion<Never>::finished());
        return AnyCancellable([&] { ++cancels; });
    });
    // The body returns its cancellable to a subscription that is already over. It has to be let go
    // without running, so the count is still 1.
    Recorder done(immediate);
    EXPECT_TRUE(done.finished());
    EXPECT_EQ(cancels, 1);
}

} // namespace
} // namespace Platform::Publishers
