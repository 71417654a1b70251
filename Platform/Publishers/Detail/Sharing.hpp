/*
 * Turns a publisher into one whose subscribers share a single upstream subscription. Upstream
 * events go through a feed into the subject, which passes them on to a member per downstream. The
 * state counts members in and out under one mutex and calls the subject or the upstream after
 * letting that mutex go. The connection slot tells the phases apart: null before the first
 * subscriber and after the last has left, open while connected, closed once the upstream has
 * completed.
 */
#pragma once

#include <Platform/Publishers/Detail/SubjectCore.hpp>
#include <Platform/Publishers/Detail/SubscriptionSlot.hpp>

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <utility>

namespace Platform::Publishers {
template <typename Output, typename Failure> class AnyPublisher;
}

namespace Platform::Publishers::detail {

/// Behind `share()`: one upstream subscription feeding a subject, made for the first subscriber and cancelled
/// when the last one leaves. Once the upstream has completed, later subscribers get its completion.
template <typename Output, typename Failure>
class ShareState final : public std::enable_shared_from_this<ShareState<Output, Failure>> {
public:
    explicit ShareState(AnyPublisher<Output, Failure> upstream) : upstream_(std::move(upstream)) {}

    void subscribe(const SubscriberPtr<Output, Failure>& downstream) {
        std::shared_ptr<SubjectCore<Output, Failure>> subject;
        std::shared_ptr<SubscriptionSlot> connection;
        {
            std::lock_guard lock(mutex_);
            if (!subject_) {
                subject_ = std::make_shared<SubjectCore<Output, Failure>>();
            }
            subject = subject_;
            // Example: A and B subscribe (count 0 to 1, then 2) and A's call alone makes a
            // connection. Both cancel, the count is back at 0 and the slot is null, so C connects
            // anew. Had the upstream completed, the closed slot would still be here and C would
            // just get the completion from the kept subject.
            if (count_++ == 0 && !connection_) {
                connection_ = std::make_shared<SubscriptionSlot>();
                connection = connection_;
            }
        }
        // The member joins before the upstream is subscribed, so values sent during that subscribe
        // call reach it. No lock is held, because the downstream may cancel at once and `leave`
        // locks `mutex_`; the closed slot then cancels the upstream subscription that still
        // follows.
        subject->subscribe(std::make_shared<Member>(downstream, this->shared_from_this()));
        if (connection) {
            upstream_.subscribe(std::make_shared<Feed>(subject, connection));
        }
    }

private:
    /// Feeds the upstream's events into the subject.
    struct Feed final : Subscriber<Output, Failure> {
        // Keeps the subject it was made for, so late events of a cancelled connection can't reach
        // the subject of a newer one.
        Feed(std::shared_ptr<SubjectCore<Output, Failure>> subject, std::shared_ptr<SubscriptionSlot> connection)
            : subject(std::move(subject)), connection(std::move(connection)) {}
        void receiveSubscription(std::shared_ptr<Cancellable> subscription) override {
            connection->set(std::move(subscription));
        }
        void receiveValue(const Output& value) override { subject->send(value); }
        void receiveCompletion(const Completion<Failure>& completion) override {
            // Closing the slot comes first: a member may cancel from inside its completion, and
            // `leave` must already see the slot closed to keep the subject.
            connection->release();
            subject->send(completion);
        }
        std::shared_ptr<SubjectCore<Output, Failure>> subject;
        std::shared_ptr<SubscriptionSlot> connection;
    };

    /// One subscriber of the shared subject: its cancel also counts it out.
    struct Member final : Subscriber<Output, Failure>, Cancellable, std::enable_shared_from_this<Member> {
        Member(SubscriberPtr<Output, Failure> downstream, std::shared_ptr<ShareState> owner)
            : downstream(std::move(downstream)), owner(std::move(owner)) {}
        void receiveSubscription(std::shared_ptr<Cancellable> subscription) override {
            entry.set(std::move(subscription));
            downstream->receiveSubscription(this->shared_from_this());
        }
        void receiveValue(const Output& value) override { downstream->receiveValue(value); }
        void receiveCompletion(const Completion<Failure>& completion) override {
            // The subject's entry and this member hold each other; letting the entry go breaks
            // that cycle.
            entry.release();
            downstream->receiveCompletion(completion);
        }
        void cancel() override {
            entry.cancel();
            // Counts the member out once, however often it is cancelled; a second decrement could
            // cut off the members that remain.
            if (!left.exchange(true)) {
                owner->leave();
            }
        }
        SubscriberPtr<Output, Failure> downstream;
        std::shared_ptr<ShareState> owner;
        SubscriptionSlot entry;
        std::atomic<bool> left = false;
    };

    void leave() {
        std::shared_ptr<SubscriptionSlot> connection;
        {
            std::lock_guard lock(mutex_);
            // Once the upstream has completed, its subject stays to hand later subscribers the completion.
            if (--count_ > 0 || !connection_ || connection_->isClosed()) {
                return;
            }
            connection = std::move(connection_);
            subject_.reset();
        }
        connection->cancel();
    }

    const AnyPublisher<Output, Failure> upstream_;
    std::mutex mutex_;
    std::shared_ptr<SubjectCore<Output, Failure>> subject_; // guarded by mutex_
    std::shared_ptr<SubscriptionSlot> connection_;          // guarded by mutex_
    std::size_t count_ = 0;                                 // guarded by mutex_
};

template <typename Output, typename Failure>
AnyPublisher<Output, Failure> share(AnyPublisher<Output, Failure> upstream) {
    auto state = std::make_shared<ShareState<Output, Failure>>(std::move(upstream));
    return AnyPublisher<Output, Failure>::fromSubscribe(
        [state](const SubscriberPtr<Output, Failure>& downstream) { state->subscribe(downstream); });
}

} // namespace Platform::Publishers::detail
