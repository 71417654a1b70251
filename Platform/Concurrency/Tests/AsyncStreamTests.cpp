#include <Platform/Concurrency/AsyncStream.hpp>
#include <Platform/Concurrency/AsyncThrowingStream.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace Platform::Concurrency {
namespace {

struct StreamBoom : Core::Error {
    std::string description() const override { return "boom"; }
};

std::vector<int> drainStream(AsyncStream<int>::Iterator& iterator) {
    std::vector<int> values;
    while (auto value = iterator.next()) {
        values.push_back(*value);
    }
    return values;
}

TEST(AsyncStreamTests, BufferingPoliciesKeepAndDropAsTheyName) {
    using Kind = YieldResult<int>::Kind;
    struct Case {
        const char* name;
        BufferingPolicy policy;
        std::vector<Kind> outcomes; // of yielding 1, 2, 3
        std::vector<std::optional<int>> dropped;
        std::vector<int> delivered;
    };
    const Case cases[] = {
        {"unbounded",
         BufferingPolicy::unbounded(),
         {Kind::enqueued, Kind::enqueued, Kind::enqueued},
         {std::nullopt, std::nullopt, std::nullopt},
         {1, 2, 3}},
        {"newest 2",
         BufferingPolicy::bufferingNewest(2),
         {Kind::enqueued, Kind::enqueued, Kind::dropped},
         {std::nullopt, std::nullopt, 1},
         {2, 3}},
        {"oldest 2",
         BufferingPolicy::bufferingOldest(2),
         {Kind::enqueued, Kind::enqueued, Kind::dropped},
         {std::nullopt, std::nullopt, 3},
         {1, 2}},
        {"newest 0", BufferingPolicy::bufferingNewest(0), {Kind::dropped, Kind::dropped, Kind::dropped}, {1, 2, 3}, {}},
    };
    for (const auto& c : cases) {
        auto [stream, continuation] = AsyncStream<int>::makeStream(c.policy);
        for (int i = 0; i < 3; ++i) {
            auto result = continuation.yield(i + 1);
            EXPECT_EQ(result.kind, c.outcomes[i]) << c.name << " yield " << i + 1;
            EXPECT_EQ(result.droppedElement, c.dropped[i]) << c.name << " yield " << i + 1;
        }
        continuation.finish();
        auto iterator = stream.makeIterator();
        EXPECT_EQ(drainStream(iterator), c.delivered) << c.name;
    }
}

TEST(AsyncStreamTests, FinishCountsOnceAndBufferedElementsStillArrive) {
    std::vector<StreamTermination> terminations;
    AsyncStream<int> stream([&](AsyncStream<int>::Continuation continuation) {
        continuation.onTermination([&](StreamTermination why) { terminations.push_back(why); });
        continuation.yield(1);
        continuation.finish();
        continuation.finish();
        EXPECT_EQ(continuation.yield(2).kind, YieldResult<int>::Kind::terminated);
    });
    std::vector<int> values;
    for (int value : stream) {
        values.push_back(value);
    }
    EXPECT_EQ(values, std::vector<int>{1});
    EXPECT_EQ(terminations, std::vector<StreamTermination>{StreamTermination::finished});
}

TEST(AsyncStreamTests, TerminationRunsOnceWhenTheConsumerGoes) {
    struct Case {
        const char* name;
        void (*consume)(AsyncStream<int>);
    };
    const Case cases[] = {
        {"stops iterating",
         [](AsyncStream<int> stream) {
             for (int value : stream) {
                 if (value == 1) {
                     break;
                 }
             }
         }},
        {"drops the stream unread", [](AsyncStream<int>) {}},
        {"is cancelled while waiting",
         [](AsyncStream<int> stream) {
             std::latch readOne(1);
             Task consumer([&readOne, stream = std::move(stream)] {
                 auto iterator = stream.makeIterator();
                 auto first = iterator.next();
                 readOne.count_down();
                 return std::pair(first, iterator.next());
             });
             readOne.wait();
             consumer.cancel();
             EXPECT_EQ(consumer.value(), std::pair(std::optional(1), std::optional<int>())); // ends, no error
         }},
    };
    for (const auto& c : cases) {
        auto [stream, continuation] = AsyncStream<int>::makeStream();
        std::atomic<int> cancelled{0};
        continuation.onTermination([&](StreamTermination why) {
            if (why == StreamTermination::cancelled) {
                ++cancelled;
            }
        });
        continuation.yield(1);
        c.consume(std::move(stream));
        EXPECT_EQ(cancelled, 1) << c.name;
        EXPECT_EQ(continuation.yield(2).kind, YieldResult<int>::Kind::terminated) << c.name;
    }
}

TEST(AsyncStreamTests, IterationOfACancelledTaskEndsEvenWithElementsBuffered) {
    auto [stream, continuation] = AsyncStream<int>::makeStream();
    continuation.yield(1);
    std::latch cancelled(1);
    Task consumer([&cancelled, stream = std::move(stream)] {
        cancelled.wait();
        auto iterator = stream.makeIterator();
        return iterator.next();
    });
    consumer.cancel();
    cancelled.count_down();
    EXPECT_EQ(consumer.value(), std::nullopt);
}

TEST(AsyncStreamTests, ElementsCrossThreadsInOrder) {
    auto [stream, continuation] = AsyncStream<int>::makeStream(BufferingPolicy::bufferingOldest(4096));
    Task producer([continuation = continuation] {
        for (int i = 0; i < 1000; ++i) {
            continuation.yield(i);
        }
        continuation.finish();
    });
    int expected = 0;
    for (int value : stream) {
        EXPECT_EQ(value, expected++);
    }
    EXPECT_EQ(expected, 1000);
    producer.value();
}

TEST(AsyncStreamTests, ElementsTakenAheadAreDroppedWhenTheConsumerGoes) {
    auto [stream, continuation] = AsyncStream<std::shared_ptr<int>>::makeStream();
    std::vector<std::weak_ptr<int>> yielded;
    for (int i = 0; i < 3; ++i) {
        auto element = std::make_shared<int>(i);
        yielded.push_back(element);
        continuation.yield(std::move(element));
    }
    {
        auto iterator = stream.makeIterator();
        EXPECT_EQ(*iterator.next().value(), 0);
    }
    // The continuation still holds the stream; the elements not handed out are gone all the same.
    EXPECT_TRUE(yielded[1].expired());
    EXPECT_TRUE(yielded[2].expired());
    EXPECT_EQ(continuation.yield(std::make_shared<int>(3)).kind, YieldResult<std::shared_ptr<int>>::Kind::terminated);
}

TEST(AsyncThrowingStreamTests, AnUnboundedStreamCrossesThreadsInOrderThenFails) {
    auto [stream, continuation] = AsyncThrowingStream<int>::makeStream();
    Task producer([continuation = continuation] {
        for (int i = 0; i < 20000; ++i) {
            continuation.yield(i);
        }
        continuation.finish(StreamBoom());
    });
    int expected = 0;
    auto iterator = stream.makeIterator();
    try {
        while (auto value = iterator.next()) {
            EXPECT_EQ(*value, expected++);
        }
        ADD_FAILURE() << "ended without the error";
    } catch (const StreamBoom&) {
    }
    EXPECT_EQ(expected, 20000);
    EXPECT_EQ(iterator.next(), std::nullopt);
    producer.value();
}

TEST(AsyncStreamTests, BurstsWithPausesBetweenThemArriveWholeAndInOrder) {
    // A consumer lets a stream's elements gather while they come quickly and takes a lone one at once: bursts and
    // pauses move it between the two, and neither may lose, repeat or reorder an element.
    auto [stream, continuation] = AsyncStream<int>::makeStream();
    Task producer([continuation = continuation] {
        int next = 0;
        for (const int burst : {1, 500, 2, 1, 3000, 1, 64, 65, 1}) {
            for (int i = 0; i < burst; ++i) {
                continuation.yield(next++);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        continuation.finish();
        return next;
    });
    auto iterator = stream.makeIterator();
    const std::vector<int> values = drainStream(iterator);
    const int produced = producer.value();
    ASSERT_EQ(values.size(), static_cast<std::size_t>(produced));
    for (int i = 0; i < produced; ++i) {
        ASSERT_EQ(values[static_cast<std::size_t>(i)], i);
    }
}

TEST(AsyncThrowingStreamTests, ErrorFollowsTheBufferedElementsOnce) {
    auto [stream, continuation] = AsyncThrowingStream<int>::makeStream();
    continuation.yield(1);
    continuation.finish(StreamBoom());
    continuation.finish(); // no effect
    auto iterator = stream.makeIterator();
    EXPECT_EQ(iterator.next(), 1);
    EXPECT_THROW(iterator.next(), StreamBoom);
    EXPECT_EQ(iterator.next(), std::nullopt);
}

TEST(AsyncThrowingStreamTests, RangeForRethrowsTheError) {
    AsyncThrowingStream<int> stream([](auto continuation) {
        continuation.yield(1);
        continuation.finish(std::make_exception_ptr(StreamBoom()));
    });
    std::vector<int> values;
    auto consume = [&] {
        for (int value : stream) {
            values.push_back(value);
        }
    };
    EXPECT_THROW(consume(), StreamBoom);
    EXPECT_EQ(values, std::vector<int>{1});
}

TEST(AsyncThrowingStreamTests, LateTerminationHookRunsAtOnce) {
    auto [stream, continuation] = AsyncThrowingStream<int>::makeStream();
    continuation.finish();
    std::optional<StreamTermination> seen;
    continuation.onTermination([&](StreamTermination why) { seen = why; });
    EXPECT_EQ(seen, StreamTermination::finished);
}

TEST(AsyncThrowingStreamTests, AnUnfoldingStreamProducesOnTheConsumersThreadAndReleasesItsProducerAtTheEnd) {
    const auto counting = [](int last, bool fails, std::shared_ptr<int> held) {
        return AsyncThrowingStream<int>::unfolding(
            [next = 0, last, fails, held = std::move(held)]() mutable -> std::optional<int> {
                if (next < last) {
                    return ++next;
                }
                if (fails) {
                    throw std::runtime_error("cut");
                }
                return std::nullopt;
            });
    };
    const auto held = std::make_shared<int>(0);
    {
        std::vector<int> seen;
        for (int value : counting(3, false, held)) {
            seen.push_back(value);
        }
        EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    }
    EXPECT_EQ(held.use_count(), 1);

    auto failing = counting(1, true, held).makeIterator();
    EXPECT_EQ(failing.next(), 1);
    EXPECT_THROW((void)failing.next(), std::runtime_error);
    EXPECT_EQ(held.use_count(), 1); // released before the error reached the consumer
    EXPECT_EQ(failing.next(), std::nullopt);

    // Dropping an unfinished iteration drops the producer.
    {
        auto dropped = counting(5, false, held).makeIterator();
        EXPECT_EQ(dropped.next(), 1);
        EXPECT_EQ(held.use_count(), 2);
    }
    EXPECT_EQ(held.use_count(), 1);
}

} // namespace
} // namespace Platform::Concurrency
