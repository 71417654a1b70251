/*
 * Checks when a subscription lets go of the closures it was given. The closures own a shared Token
 * while the test keeps a weak_ptr, so an expired weak_ptr proves that the last closure holding the
 * token is gone. The subscription is ended in different ways: by cancelling, by completion, by
 * emptying a set and by cancelling from inside the closure itself.
 */
#include "Recorder.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace Platform::Publishers {
namespace {

struct Token {};

/// A sink whose closures, and an operator's closure before it, hold a token; `watch` sees when they let go.
AnyCancellable subscribeHolding(const PassthroughSubject<int>& subject, std::weak_ptr<Token>& watch) {
    auto token = std::make_shared<Token>();
    watch = token;
    // Three closures each own a copy of token, and the local owner goes away on return. watch
    // therefore expires once the operator's closure and both sink closures are destroyed.
    return subject.map([token](int v) { return v; }).sink([token](const Completion<Never>&) {}, [token](const int&) {});
}

TEST(Lifetimes, ClosuresAreReleasedOnCancel) {
    PassthroughSubject<int> subject;
    std::weak_ptr<Token> watch;
    auto cancellable = subscribeHolding(subject, watch);
    subject.send(1);
    EXPECT_FALSE(watch.expired());
    cancellable.cancel();
    EXPECT_TRUE(watch.expired());
}

TEST(Lifetimes, ClosuresAreReleasedOnCompletionWhileTheCancellableLives) {
    PassthroughSubject<int> subject;
    std::weak_ptr<Token> watch;
    // Kept in a variable so that the release seen below comes from the completion and not from the
    // cancellable being destroyed.
    auto cancellable = subscribeHolding(subject, watch);
    subject.send(Completion<Never>::finished());
    EXPECT_TRUE(watch.expired());
}

TEST(Lifetimes, ClosuresAreReleasedWhenTheSetIsEmptied) {
    PassthroughSubject<int> subject;
    CancellableSet set;
    std::weak_ptr<Token> first, second;
    subscribeHolding(subject, first).store(set);
    subscribeHolding(subject, second).store(set);
    EXPECT_EQ(set.size(), 2U);
    set.removeAll();
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(second.expired());
    EXPECT_EQ(subject.subscriberCount(), 0U);
}

TEST(Lifetimes, CancelFromInsideItsOwnClosureReleasesAfterTheCall) {
    PassthroughSubject<int> subject;
    auto token = std::make_shared<Token>();
    std::weak_ptr<Token> watch = token;
    int calls = 0;
    AnyCancellable cancellable;
    // Moving the token in makes the closure its single owner. cancellable is declared beforehand
    // so that the closure can refer to it.
    cancellable = subject.sink([&, token = std::move(token)](const int&) {
        ++calls;
        cancellable.cancel();
        // Cancelling must not destroy the closure that is still executing, since its captures are
        // in use here. The release comes after the call, before the final check.
        EXPECT_FALSE(watch.expired()); // still running
    });
    subject.send(1);
    subject.send(2);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(watch.expired());
}

TEST(Lifetimes, TimedOperatorsLetGoOnCancel) {
    auto scheduler = std::make_shared<TestScheduler>();
    PassthroughSubject<int> subject;
    std::weak_ptr<Token> watch;
    auto token = std::make_shared<Token>();
    watch = token;
    auto cancellable =
        subject.debounce(Testing::ms(10), scheduler).timeout(Testing::ms(100), scheduler).sink([token](const int&) {});
    // Drops the test's own reference. Otherwise watch could not expire, whatever the operators
    // did.
    token.reset();
    subject.send(1);
    cancellable.cancel();
    EXPECT_TRUE(watch.expired());
    // Passes both the 10 ms debounce and the 100 ms timeout, so work still scheduled for either
    // would run now.
    scheduler->advance(Testing::ms(200));
    EXPECT_EQ(subject.subscriberCount(), 0U);
}

} // namespace
} // namespace Platform::Publishers
