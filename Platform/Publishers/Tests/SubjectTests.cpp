/*
 * Checks how subjects and published values deliver to their subscribers: who receives a value, in
 * what order, and what a late subscriber gets. Passthrough subjects forward to those present,
 * while current-value subjects also start each new subscriber with the stored value. Several tests
 * act from inside a delivery, by sending again or by destroying the subject, to fix the behaviour
 * on re-entry.
 */
#include "Recorder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Publishers {
namespace {

using Testing::Recorder;

TEST(Subjects, PassthroughSendsToCurrentSubscribersOnly) {
    PassthroughSubject<int> subject;
    // Nobody is subscribed yet and the subject stores nothing, so no recorder sees this 1.
    subject.send(1);
    Recorder first(subject);
    subject.send(2);
    Recorder second(subject);
    subject.send(3);
    subject.send(Completion<Never>::finished());
    // Ignored, as the subject has completed. A recorder that joins afterwards gets the completion
    // and no values.
    subject.send(4);
    Recorder late(subject);
    EXPECT_EQ(first.values, (std::vector<int>{2, 3}));
    EXPECT_EQ(second.values, (std::vector<int>{3}));
    EXPECT_TRUE(first.finished());
    EXPECT_TRUE(late.values.empty());
    EXPECT_TRUE(late.finished());
    EXPECT_EQ(subject.subscriberCount(), 0U);
}

TEST(Subjects, CancelledSubscriberLeavesTheSubject) {
    PassthroughSubject<int> subject;
    Recorder recorder(subject);
    EXPECT_EQ(subject.subscriberCount(), 1U);
    subject.send(1);
    recorder.cancellable.cancel();
    subject.send(2);
    EXPECT_EQ(recorder.values, std::vector<int>{1});
    EXPECT_EQ(subject.subscriberCount(), 0U);
}

TEST(Subjects, CurrentValueGivesTheCurrentFirstAndRepeatsEqualValues) {
    CurrentValueSubject<int> subject(1);
    Recorder first(subject);
    // Equal to the stored value but still sent, so first begins with 1, 1.
    subject.send(1);
    subject.send(2);
    EXPECT_EQ(subject.value(), 2);
    Recorder second(subject);
    subject.send(2);
    EXPECT_EQ(first.values, (std::vector<int>{1, 1, 2, 2}));
    EXPECT_EQ(second.values, (std::vector<int>{2, 2}));
    // Starts with the current 2. The next 2 equals it and is dropped, and 3 gets through.
    Recorder distinct(subject.removeDuplicates());
    subject.send(2);
    subject.send(3);
    EXPECT_EQ(distinct.values, (std::vector<int>{2, 3}));
}

TEST(Subjects, SendFromInsideASubscriberIsDeliveredAfterTheCurrentDelivery) {
    PassthroughSubject<int> subject;
    std::vector<std::string> log;
    auto first = subject.sink([&](const int& v) {
        log.push_back("a" + std::to_string(v));
        if (v == 1) {
            // The nested send is held until second has received 1. Delivering it at once would put
            // "a2" and "b2" ahead of "b1", and subscribers would see the values in different
            // orders.
            subject.send(2);
        }
    });
    auto second = subject.sink([&](const int& v) { log.push_back("b" + std::to_string(v)); });
    subject.send(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a2", "b2"}));
}

// A subscriber that drops the last copy of the subject from inside its delivery (a host releasing what sent it)
// leaves the delivery to finish: every subscriber still gets the value, and the completion.
template <typename Make> void dropTheSubjectFromInsideItsDelivery(const Make& make) {
    std::vector<std::string> log;
    // The optional owns the single copy of the subject, so reset can destroy it in the middle of a
    // delivery.
    std::optional subject(make());
    auto first = subject->sink([&](const int& value) {
        log.push_back("a" + std::to_string(value));
        // Reacts to 2 and not to 1 because the current-value subject delivers its initial 1 during
        // sink, when the subject must still exist for the second subscription.
        if (value == 2) {
            subject.reset();
        }
    });
    auto second = subject->sink([&](const int& value) { log.push_back("b" + std::to_string(value)); });
    subject->send(2);
    EXPECT_FALSE(subject.has_value());
    // Searches the log instead of comparing it whole, since the current-value subject also logs
    // "a1" and "b1" and the passthrough one does not.
    EXPECT_NE(std::ranges::find(log, "a2"), log.end());
    EXPECT_NE(std::ranges::find(log, "b2"), log.end());

    std::optional ending(make());
    // Subscribed first, so the subject is already gone when the completion is due at other. That
    // subscriber must still get it.
    auto dropping = ending->sink([&](const Completion<Never>&) { ending.reset(); }, [](const int&) {});
    auto other = ending->sink([&](const Completion<Never>&) { log.emplace_back("other end"); }, [](const int&) {});
    ending->send(Completion<Never>::finished());
    EXPECT_FALSE(ending.has_value());
    EXPECT_EQ(log.back(), "other end");
}

TEST(Subjects, ASubjectDroppedByItsSubscriberFinishesTheDelivery) {
    dropTheSubjectFromInsideItsDelivery([] { return CurrentValueSubject<int>(1); });
    dropTheSubjectFromInsideItsDelivery([] { return PassthroughSubject<int>(); });
}

TEST(Subjects, PublishedDeliversCurrentThenEveryAssignment) {
    Published<std::string> name("a");
    ObservableObjectPublisher objectWillChange;
    std::vector<std::string> log;
    auto changes = objectWillChange.sink([&](const std::monostate&) { log.push_back("will change"); });
    auto values = name.publisher().sink([&](const std::string& v) { log.push_back(v); });
    // Sent by hand: the publisher is separate from name, so setting name adds no "will change"
    // entry.
    objectWillChange.send();
    // The assignment equals the current value and is still delivered, which is the second "a" in
    // the log.
    name.set("a");
    name.set("b");
    EXPECT_EQ(name.get(), "b");
    EXPECT_EQ(log, (std::vector<std::string>{"a", "will change", "a", "b"}));
}

} // namespace
} // namespace Platform::Publishers
