/*
 * Drives the operators that join several publishers, with passthrough subjects as upstreams sent
 * to by hand. A Recorder subscribes to the combined publisher and the test then sends values and
 * completions one at a time, so the order of the sends fixes what each operator has buffered.
 * Besides the recorded values, the tests look at when the completion arrives, and they use a
 * subject's subscriberCount to see whether an operator has let go of an upstream.
 */
#include "Recorder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace Platform::Publishers {
namespace {

using Testing::Recorder;

struct TestError {
    int code;
};

TEST(Combining, MergeInterleavesAndFinishesWhenAllHave) {
    PassthroughSubject<int> a, b, c;
    Recorder two(a.merge(b));
    Recorder three(a.merge(b, c));
    a.send(1);
    b.send(2);
    c.send(3);
    // a feeds both merges, and its finish ends neither because b is still open in each. That is
    // why the 4 sent next still reaches both recorders.
    a.send(Completion<Never>::finished());
    b.send(4);
    EXPECT_FALSE(two.completion);
    b.send(Completion<Never>::finished());
    EXPECT_EQ(two.values, (std::vector<int>{1, 2, 4}));
    EXPECT_TRUE(two.finished());
    EXPECT_EQ(three.values, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(three.completion);
    c.send(Completion<Never>::finished());
    EXPECT_TRUE(three.finished());
}

TEST(Combining, ZipPairsByPositionAndFinishesWithNothingLeftToPair) {
    PassthroughSubject<int> a;
    PassthroughSubject<std::string> b;
    Recorder zipped(a.zip(b));
    a.send(1);
    a.send(2);
    a.send(3);
    // "x" pairs with the oldest waiting value, 1, and leaves 2 and 3 queued. The finish of a must
    // therefore not end the zip yet.
    b.send("x");
    a.send(Completion<Never>::finished());
    EXPECT_FALSE(zipped.completion); // 2 and 3 may still be paired
    b.send("y");
    EXPECT_FALSE(zipped.completion);
    // This takes the last queued value of the finished a, so no further pair can form. The zip
    // finishes although b has not, and drops its subscription to b.
    b.send("z");
    EXPECT_EQ(zipped.values, (std::vector<std::tuple<int, std::string>>{{1, "x"}, {2, "y"}, {3, "z"}}));
    EXPECT_TRUE(zipped.finished());
    EXPECT_EQ(b.subscriberCount(), 0U);

    PassthroughSubject<int> c, d, e;
    Recorder triple(c.zip(d, e));
    c.send(1);
    d.send(2);
    // d finishes while its 2 is still waiting for a partner from e. The 3 from e completes {1, 2,
    // 3} and empties d, which ends the zip with c and e still open.
    d.send(Completion<Never>::finished());
    EXPECT_FALSE(triple.completion);
    e.send(3);
    EXPECT_EQ(triple.values, (std::vector<std::tuple<int, int, int>>{{1, 2, 3}}));
    EXPECT_TRUE(triple.finished());
}

TEST(Combining, CombineLatestWaitsForEachThenSendsTheLatest) {
    PassthroughSubject<int> a, b, c, d;
    Recorder pair(a.combineLatest(b));
    Recorder four(a.combineLatest(b, c, d));
    a.send(1);
    // Replaces the 1 before b has sent anything, so the first pair is {2, 10} and the 1 is not
    // seen downstream.
    a.send(2);
    b.send(10);
    a.send(3);
    b.send(20);
    c.send(100);
    // The last of the four inputs to get a value, so the first tuple goes out here with the latest
    // of each: {3, 20, 100, 1000}. The earlier 10 from b has been overwritten by then.
    d.send(1000);
    a.send(Completion<Never>::finished());
    // a has finished, but its last value, 3, stays in use: this send gives {3, 30} and {3, 30,
    // 100, 1000}.
    b.send(30);
    EXPECT_EQ(pair.values, (std::vector<std::tuple<int, int>>{{2, 10}, {3, 10}, {3, 20}, {3, 30}}));
    EXPECT_FALSE(pair.completion);
    b.send(Completion<Never>::finished());
    EXPECT_TRUE(pair.finished());
    EXPECT_EQ(four.values, (std::vector<std::tuple<int, int, int, int>>{{3, 20, 100, 1000}, {3, 30, 100, 1000}}));
}

TEST(Combining, AnUpstreamFailureFailsTheWholeAtOnce) {
    PassthroughSubject<int, TestError> a, b;
    Recorder zipped(a.zip(b));
    Recorder latest(a.combineLatest(b));
    Recorder merged(a.merge(b));
    // Fails before either subject has sent a value, which shows that a failure does not wait for a
    // partner. Each operator must also cancel its other upstream, hence the count of 0 on a.
    b.send(Completion<TestError>::failure(TestError{2}));
    EXPECT_TRUE(zipped.failed());
    EXPECT_TRUE(latest.failed());
    EXPECT_TRUE(merged.failed());
    EXPECT_EQ(a.subscriberCount(), 0U);
}

TEST(Combining, FlatMapOfOneStartsTheNextRequestAfterTheFirstFinishes) {
    PassthroughSubject<int> requests;
    std::vector<PassthroughSubject<std::string>> responses(2);
    std::vector<int> started;
    // The 1 limits flatMap to one running inner publisher. Request 1 waits, and its closure is not
    // called, until the publisher for request 0 finishes.
    Recorder recorder(requests.flatMap(1, [&](int request) {
        started.push_back(request);
        // The request value is the index into responses, so each request sent needs a subject at
        // that position.
        return responses[std::size_t(request)].eraseToAnyPublisher();
    }));
    requests.send(0);
    requests.send(1);
    requests.send(Completion<Never>::finished());
    EXPECT_EQ(started, std::vector<int>{0});
    responses[0].send("a");
    // A passthrough subject keeps nothing for later subscribers, so this value disappears. It
    // would show up in the recorder if the second inner publisher had been subscribed too early.
    responses[1].send("lost: not subscribed yet");
    responses[0].send(Completion<Never>::finished());
    EXPECT_EQ(started, (std::vector<int>{0, 1}));
    responses[1].send("b");
    // requests finished long ago, but the result stays open while an inner publisher is still
    // running.
    EXPECT_FALSE(recorder.completion);
    responses[1].send(Completion<Never>::finished());
    EXPECT_EQ(recorder.values, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(recorder.finished());
}

TEST(Combining, FlatMapForwardsAnInnerFailure) {
    PassthroughSubject<int, TestError> requests;
    Recorder recorder(
        requests.flatMap(1, [](int v) { return Fail<int, TestError>(TestError{v}).eraseToAnyPublisher(); }));
    requests.send(5);
    // ASSERT stops the test here on a mismatch, because the next line dereferences completion,
    // which is empty if nothing arrived.
    ASSERT_TRUE(recorder.failed());
    EXPECT_EQ(recorder.completion->error().code, 5);
    EXPECT_EQ(requests.subscriberCount(), 0U);
}

TEST(Combining, SwitchToLatestCancelsTheEarlierInner) {
    PassthroughSubject<AnyPublisher<int>> outer;
    PassthroughSubject<int> first, second;
    Recorder recorder(outer.switchToLatest());
    outer.send(first.eraseToAnyPublisher());
    first.send(1);
    // The new inner publisher replaces the first one, whose subscription is cancelled at once. The
    // 2 sent to first afterwards is lost, giving {1, 3}.
    outer.send(second.eraseToAnyPublisher());
    EXPECT_EQ(first.subscriberCount(), 0U);
    first.send(2);
    second.send(3);
    outer.send(Completion<Never>::finished());
    EXPECT_FALSE(recorder.completion); // waits for the current inner
    second.send(Completion<Never>::finished());
    EXPECT_EQ(recorder.values, (std::vector<int>{1, 3}));
    EXPECT_TRUE(recorder.finished());
}

TEST(Combining, ShareSubscribesUpstreamOnceForAll) {
    int subscriptions = 0;
    PassthroughSubject<int> subject;
    auto shared = Deferred<int>([&] {
                      // Counts the connections made upstream, not the subscribers: two recorders
                      // on shared still leave it at 1.
                      ++subscriptions;
                      return subject.eraseToAnyPublisher();
                  }).share();
    Recorder first(shared);
    Recorder second(shared.map([](int v) { return v * 2; }));
    subject.send(1);
    EXPECT_EQ(subscriptions, 1);
    EXPECT_EQ(first.values, std::vector<int>{1});
    EXPECT_EQ(second.values, std::vector<int>{2});

    // With two subscribers, the first cancel leaves the shared upstream connected. The second
    // cancel removes the last subscriber and disconnects it.
    first.cancellable.cancel();
    EXPECT_EQ(subject.subscriberCount(), 1U);
    second.cancellable.cancel();
    EXPECT_EQ(subject.subscriberCount(), 0U);

    // Subscribing after the count has dropped to zero connects afresh, so the Deferred closure
    // runs a second time.
    Recorder again(shared);
    EXPECT_EQ(subscriptions, 2);
    subject.send(Completion<Never>::finished());
    // Once the upstream has completed, a late subscriber gets the completion without another
    // connection, so the count stays at 2.
    Recorder late(shared);
    EXPECT_TRUE(late.finished());
    EXPECT_EQ(subscriptions, 2);
}

} // namespace
} // namespace Platform::Publishers
