/*
 * Runs index work on one serial queue and tracks a cancellation token for each unfinished item.
 * submit() puts a token in the shared list and queues a closure, which checks the token, runs the
 * work and then takes the token out through forget(). cancelPending() only marks tokens, so queued
 * closures still pass through the queue but skip their work.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexWorkExecutor.hpp>

#include <Platform/Concurrency/ConcurrencyMisuseError.hpp>

#include <algorithm>
#include <condition_variable>

namespace CapabilityFront {

IndexWorkExecutor::IndexWorkExecutor(std::string label, Platform::Concurrency::QualityOfService qos)
    : outstanding_(std::make_shared<Outstanding>()), queue_(std::move(label), qos) {}

IndexWorkExecutor::Token IndexWorkExecutor::makeToken() {
    auto token = std::make_shared<Cancellation>();
    std::lock_guard guard(outstanding_->lock);
    outstanding_->tokens.push_back(token);
    return token;
}

void IndexWorkExecutor::forget(const std::weak_ptr<Outstanding>& outstanding, const Token& token) {
    if (auto list = outstanding.lock()) {
        std::lock_guard guard(list->lock);
        std::erase_if(list->tokens, [&](const Token& entry) { return entry.get() == token.get(); });
    }
}

IndexWorkExecutor::Token IndexWorkExecutor::submit(Work work) {
    Token token = makeToken();
    // The token is tested when the item's turn comes, so a cancellation while it waits still
    // counts. The list is held weakly, and forget() does nothing once it is gone.
    queue_.enqueue([outstanding = std::weak_ptr<Outstanding>(outstanding_), token, work = std::move(work)]() mutable {
        if (!token->isCancelled()) {
            work(token);
        }
        forget(outstanding, token);
    });
    return token;
}

std::size_t IndexWorkExecutor::outstandingCount() const {
    std::lock_guard guard(outstanding_->lock);
    return outstanding_->tokens.size();
}

void IndexWorkExecutor::cancelPending() {
    std::vector<Token> taken;
    {
        std::lock_guard guard(outstanding_->lock);
        // Emptying the list here makes outstandingCount() zero at once; a running item's later
        // forget() then finds nothing to erase.
        taken.swap(outstanding_->tokens);
    }
    for (const Token& token : taken) {
        token->cancel();
    }
}

void IndexWorkExecutor::waitUntilIdle() {
    if (queue_.isCurrent()) {
        throw Platform::Concurrency::ConcurrencyMisuseError("waitUntilIdle() called from the index work queue");
    }
    std::mutex mutex;
    std::condition_variable drained;
    bool done = false;
    // Being last in a serial queue, this marker runs after all earlier items.
    queue_.enqueue([&] {
        // Notified under the lock: the waiter's locals must outlive the notification.
        std::lock_guard guard(mutex);
        done = true;
        drained.notify_all();
    });
    std::unique_lock guard(mutex);
    drained.wait(guard, [&] { return done; });
}

} // namespace CapabilityFront
