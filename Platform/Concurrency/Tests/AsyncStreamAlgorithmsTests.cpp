#include <Platform/Concurrency/AsyncCurrentValueSubject.hpp>
#include <Platform/Concurrency/AsyncStreamAlgorithms.hpp>
#include <Platform/Concurrency/ManualClock.hpp>

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace Platform::Concurrency {
namespace {

/// An upstream fed by the test, element by element, that tells the test when its reader has asked for the next
/// one, i.e. has dealt with the ones before.
class Feed {
public:
    AsyncStream<int> stream() {
        return AsyncStream<int>::unfolding([this]() -> std::optional<int> {
            std::unique_lock lock(mutex_);
            ++requests_;
            changed_.notify_all();
            if (!waitUnlessCancelled(changed_, lock, [&] { return !queue_.empty(); })) {
                return std::nullopt;
            }
            auto next = queue_.front();
            queue_.pop_front();
            return next;
        });
    }
    /// Hands over `element` (none ends the stream) and waits until the reader is back for the next one. The reader's
    /// n-th request takes the n-th element, so only a request past every element handed over tells that it has dealt
    /// with this one: one it made before this element came would take it and return at once.
    void send(std::optional<int> element) {
        std::unique_lock lock(mutex_);
        queue_.push_back(element);
        ++sent_;
        changed_.notify_all();
        if (element) {
            changed_.wait(lock, [&] { return requests_ > sent_; });
        }
    }

private:
    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::deque<std::optional<int>> queue_; // guarded by mutex_
    int requests_ = 0;                     // guarded by mutex_
    int sent_ = 0;                         // guarded by mutex_
};

TEST(AsyncStreamAlgorithms, RemoveDuplicatesDropsRepeatsOfThePreviousElement) {
    auto [stream, continuation] = AsyncStream<int>::makeStream();
    for (int v : {1, 1, 2, 2, 1, 3, 3}) {
        continuation.yield(v);
    }
    continuation.finish();
    std::vector<int> seen;
    for (int v : removeDuplicates(std::move(stream))) {
        seen.push_back(v);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 1, 3}));
}

TEST(AsyncStreamAlgorithms, DebounceDeliversAfterAQuietIntervalOnItsClock) {
    auto clock = std::make_shared<ManualClock>();
    Feed feed;
    auto debounced = debounce(feed.stream(), Duration::milliseconds(100), clock);
    auto iterator = debounced.makeIterator();
    std::vector<std::pair<int, Duration>> seen;
    auto next = [&] {
        auto value = iterator.next();
        if (value) {
            seen.emplace_back(*value, clock->now().sinceOrigin);
        }
        return value.has_value();
    };

    feed.send(0);
    clock->waitForSleepers(1);
    clock->advance(Duration::milliseconds(50));
    feed.send(50);
    clock->advance(Duration::milliseconds(50)); // the first deadline, moved on by the second element
    clock->waitForSleepers(1);
    clock->advance(Duration::milliseconds(50));
    ASSERT_TRUE(next());
    clock->advance(Duration::milliseconds(150));
    feed.send(300);
    clock->waitForSleepers(1);
    clock->advance(Duration::milliseconds(100));
    ASSERT_TRUE(next());
    EXPECT_EQ(seen, (std::vector<std::pair<int, Duration>>{{50, Duration::milliseconds(150)},
                                                           {300, Duration::milliseconds(400)}}));

    // At the end of the upstream the waiting element comes at once, then the end.
    feed.send(7);
    feed.send(std::nullopt);
    ASSERT_TRUE(next());
    EXPECT_EQ(seen.back().first, 7);
    EXPECT_FALSE(next());
}

TEST(AsyncStreamAlgorithms, CurrentValueSubjectStartsEachIterationWithTheCurrentValue) {
    AsyncCurrentValueSubject<int> subject(1);
    auto first = subject.subscribe().makeIterator();
    subject.send(2);
    subject.send(2);
    auto second = subject.subscribe().makeIterator();
    subject.send(3);
    subject.finish();
    EXPECT_EQ(subject.value(), 3);

    std::vector<int> a, b;
    while (auto v = first.next()) {
        a.push_back(*v);
    }
    while (auto v = second.next()) {
        b.push_back(*v);
    }
    EXPECT_EQ(a, (std::vector<int>{1, 2, 2, 3}));
    EXPECT_EQ(b, (std::vector<int>{2, 3}));
    EXPECT_EQ(subject.subscriberCount(), 0U);

    auto late = subject.subscribe().makeIterator();
    EXPECT_EQ(late.next(), 3);
    EXPECT_EQ(late.next(), std::nullopt);
}

} // namespace
} // namespace Platform::Concurrency
