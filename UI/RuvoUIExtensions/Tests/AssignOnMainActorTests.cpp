#include <RuvoUIExtensions/Streams/AssignOnMainActor.hpp>

#include "MainThreadDriving.hpp"

#include <Platform/Concurrency/AsyncStream.hpp>
#include <Platform/Concurrency/AsyncThrowingStream.hpp>
#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Core/Error.hpp>
#include <Platform/Views/Transaction.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace RuvoUIExtensions {
namespace {

using Platform::Concurrency::AsyncStream;
using Platform::Concurrency::AsyncThrowingStream;
using Platform::Concurrency::CancellationError;
using Platform::Concurrency::MainActor;
using Platform::Concurrency::Observed;
using Platform::Concurrency::TaskContext;
using Platform::Views::Animation;
using Platform::Views::Transaction;
using Testing::ChangeRecorder;
using Testing::runMainUntil;
using Testing::runMainUntilFinished;

struct Model {
    Observed<bool> busy{false};
    std::vector<int> written;                       // main thread only
    std::vector<std::optional<Animation>> animated; // the transaction's animation at each write
    bool writesOnMainThread = true;

    void record(int value) {
        writesOnMainThread = writesOnMainThread && MainActor::isCurrent();
        written.push_back(value);
        animated.push_back(Transaction::current().animation);
    }
};

PropertyAccessors<Model, int> recordedInts() {
    return {[](const Model& model) { return model.written.empty() ? -1 : model.written.back(); },
            [](Model& model, int value) { model.record(value); }};
}

TEST(AssignOnMainActor, SkipsElementsEqualToThePresentValueOnlyWhenAskedTo) {
    struct Case {
        bool removeDuplicates;
        std::vector<bool> changes; // of the property, the other writer's included
    };
    const Case cases[] = {{true, {true, false, true}}, {false, {true, false, false, false, true}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removeDuplicates ? "removing duplicates" : "keeping duplicates");
        auto model = std::make_shared<Model>();
        ChangeRecorder<bool> busy(model->busy);
        auto [stream, continuation] = AsyncStream<bool>::makeStream();
        auto task = assignOnMainActor(std::move(stream), &Model::busy, model, std::nullopt, c.removeDuplicates);

        continuation.yield(true);
        runMainUntil([&] { return busy.values().size() == 1; });
        // Someone else changes the property between two elements; an element equal to that is still a duplicate.
        model->busy.set(false);
        continuation.yield(false);
        continuation.yield(false);
        continuation.yield(true);
        continuation.finish();
        runMainUntilFinished(task);

        EXPECT_TRUE(task.result().has_value());
        EXPECT_EQ(busy.values(), c.changes);
        EXPECT_TRUE(busy.allOnMainThread());
    }
}

/// Hands out 1, 2, 3; asking for the second cancels the iterating task first.
struct CancellingSequence {
    struct Iterator {
        int next_ = 0;
        std::optional<int> next() {
            if (++next_ == 2) {
                TaskContext::current().cancel();
            }
            return next_ <= 3 ? std::optional<int>(next_) : std::nullopt;
        }
    };
    [[nodiscard]] Iterator makeIterator() const { return {}; }
};

struct Failure : Platform::Core::Error {
    [[nodiscard]] std::string description() const override { return "the source failed"; }
};

TEST(AssignOnMainActor, EndsAsTheSequenceEndsThrowsOrTheTaskIsCancelled) {
    {
        SCOPED_TRACE("the sequence ends");
        auto model = std::make_shared<Model>();
        auto task = assignOnMainActor(
            AsyncStream<int>::unfolding([n = 0]() mutable { return ++n <= 3 ? std::optional<int>(n) : std::nullopt; }),
            recordedInts(), model);
        runMainUntilFinished(task);
        EXPECT_TRUE(task.result().has_value());
        EXPECT_EQ(model->written, (std::vector<int>{1, 2, 3}));
        EXPECT_TRUE(model->writesOnMainThread);
    }
    {
        SCOPED_TRACE("the sequence throws");
        auto model = std::make_shared<Model>();
        auto [stream, continuation] = AsyncThrowingStream<int>::makeStream();
        continuation.yield(1);
        continuation.finish(Failure());
        auto task = assignOnMainActor(std::move(stream), recordedInts(), model);
        runMainUntilFinished(task);
        ASSERT_FALSE(task.result().has_value());
        EXPECT_TRUE(Platform::Core::holds<Failure>(task.result().error()));
        EXPECT_EQ(model->written, std::vector<int>{1});
    }
    {
        SCOPED_TRACE("an element arrives after the cancellation");
        auto model = std::make_shared<Model>();
        auto task = assignOnMainActor(CancellingSequence(), recordedInts(), model);
        runMainUntilFinished(task);
        ASSERT_FALSE(task.result().has_value());
        EXPECT_TRUE(Platform::Core::holds<CancellationError>(task.result().error()));
        EXPECT_EQ(model->written, std::vector<int>{1});
    }
    {
        SCOPED_TRACE("cancelled while waiting on a stream");
        auto model = std::make_shared<Model>();
        auto [stream, continuation] = AsyncStream<int>::makeStream();
        auto task = assignOnMainActor(std::move(stream), recordedInts(), model);
        continuation.yield(1);
        runMainUntil([&] { return model->written.size() == 1; });
        task.cancel();
        continuation.yield(2);
        runMainUntilFinished(task);
        // A stream ends its iteration when the iterating task is cancelled, so a task cancelled while it waits for
        // an element ends as the stream does; one still waiting for its last write ends with the cancellation.
        const auto result = task.result();
        EXPECT_TRUE(result.has_value() || Platform::Core::holds<CancellationError>(result.error()));
        EXPECT_EQ(model->written, std::vector<int>{1});
    }
}

TEST(AssignOnMainActor, GoesOnConsumingAfterTheObjectIsGoneWithoutWriting) {
    auto model = std::make_shared<Model>();
    const std::weak_ptr<Model> weak = model;
    auto [stream, continuation] = AsyncStream<int>::makeStream();
    std::vector<int> consumed; // by the task, read after it has ended
    auto counted = AsyncStream<int>::unfolding([&consumed, iterator = stream.makeIterator()]() mutable {
        auto element = iterator.next();
        if (element) {
            consumed.push_back(*element);
        }
        return element;
    });
    auto task = assignOnMainActor(std::move(counted), recordedInts(), model);
    continuation.yield(1);
    runMainUntil([&] { return model->written.size() == 1; });
    model.reset();
    ASSERT_TRUE(weak.expired());

    continuation.yield(2);
    continuation.yield(3);
    continuation.finish();
    runMainUntilFinished(task);
    EXPECT_TRUE(task.result().has_value());
    EXPECT_EQ(consumed, (std::vector<int>{1, 2, 3}));
}

TEST(AssignOnMainActor, WritesEachElementInsideTheAnimationGiven) {
    for (const std::optional<Animation>& animation :
         {std::optional<Animation>(), std::optional<Animation>(Animation::easeOut(0.2))}) {
        auto model = std::make_shared<Model>();
        auto [stream, continuation] = AsyncStream<int>::makeStream();
        continuation.yield(1);
        continuation.yield(2);
        continuation.finish();
        auto task = assignOnMainActor(std::move(stream), recordedInts(), model, animation);
        runMainUntilFinished(task);
        EXPECT_EQ(model->animated, (std::vector<std::optional<Animation>>{animation, animation}));
        // Nothing of the animation stays current after the writes.
        EXPECT_EQ(Transaction::current().animation, std::nullopt);
    }
}

} // namespace
} // namespace RuvoUIExtensions
