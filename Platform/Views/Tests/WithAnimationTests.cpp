/*
 * Exercises withAnimation through the transaction its body sees and the moment its completion
 * runs. The test thread serves as the main thread, so queued work such as a completion needs the
 * test to pump MainRunLoop. The tests therefore alternate a step with a pump and then check what
 * has run.
 */
#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Views/Transaction.hpp>
#include <Platform/Views/WithAnimation.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace Platform::Views {
namespace {

using Platform::Concurrency::MainRunLoop;

TEST(WithAnimation, SetsTheAnimationForItsBodyAndNestedCallsRestoreTheOuterOne) {
    // Copies, because current() returns a reference to the one slot that nested calls replace and
    // restore before the checks below.
    std::optional<Animation> outer, inner, afterInner, unanimated;
    EXPECT_FALSE(Transaction::current().animation);
    withAnimation(Animation::easeOut(0.2), [&] {
        outer = Transaction::current().animation;
        withAnimation(Animation::linear(1), [&] { inner = Transaction::current().animation; });
        afterInner = Transaction::current().animation;
        // An explicit nullopt replaces the outer easeOut rather than inheriting it.
        withAnimation(std::nullopt, [&] { unanimated = Transaction::current().animation; });
    });
    EXPECT_EQ(outer, Animation::easeOut(0.2));
    EXPECT_EQ(inner, Animation::linear(1));
    EXPECT_EQ(afterInner, Animation::easeOut(0.2));
    EXPECT_FALSE(unanimated);
    EXPECT_FALSE(Transaction::current().animation);
    MainRunLoop::main().runUntilIdle();
}

TEST(WithAnimation, CompletionWaitsForEveryHoldTakenInTheBodyAndRunsOnTheMainThread) {
    int completions = 0;
    // Declared outside the body so that the holds outlive it, as those of running animations do.
    AnimationCompletionHold first, second;
    withAnimation(
        Animation::defaultAnimation(),
        [&] {
            first = Transaction::holdCurrentCompletion();
            second = Transaction::holdCurrentCompletion();
        },
        [&] { ++completions; });
    ASSERT_TRUE(first);
    EXPECT_FALSE(Transaction::holdCurrentCompletion()) << "outside the body there is nothing to hold";
    MainRunLoop::main().runUntilIdle();
    first.reset();
    MainRunLoop::main().runUntilIdle();
    // One of two holds is still alive; pumping first gives a completion queued too early the
    // chance to show up here.
    EXPECT_EQ(completions, 0);
    second.reset();
    EXPECT_EQ(completions, 0) << "the completion is a later main-thread job";
    MainRunLoop::main().runUntilIdle();
    EXPECT_EQ(completions, 1);

    withAnimation(
        Animation::defaultAnimation(), [] {}, [&] { ++completions; });
    MainRunLoop::main().runUntilIdle();
    EXPECT_EQ(completions, 2) << "a body that starts no animation completes at once";
}

TEST(WithAnimation, FromAnotherThreadRunsTheBodyOnTheMainThread) {
    const auto mainThread = std::this_thread::get_id();
    std::thread::id bodyThread;
    std::optional<Animation> seen;
    auto task = Platform::Concurrency::Task<void>::detached([&] {
        withAnimation(Animation::linear(0.1), [&] {
            bodyThread = std::this_thread::get_id();
            seen = Transaction::current().animation;
        });
    });
    // Pumped before value() because the body needs this thread's loop. The body sets seen last, so
    // bodyThread is already written when the wait ends.
    MainRunLoop::main().runUntil([&] { return seen.has_value(); });
    task.value();
    EXPECT_EQ(bodyThread, mainThread);
    EXPECT_EQ(seen, Animation::linear(0.1));
}

} // namespace
} // namespace Platform::Views
