#include <RuvoApplication/Store/AssistantStore.hpp>

#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <mutex>
#include <optional>

namespace RuvoApplication {

namespace Concurrency = Platform::Concurrency;

namespace {

/// The subscription of one state sequence; its reader may stop on any thread.
class SendableCancellableBox {
public:
    void set(Concurrency::Task<void> subscription) {
        std::lock_guard guard(lock_);
        if (cancelled_) {
            subscription.cancel();
            return;
        }
        subscription_ = std::move(subscription);
    }

    void cancel() {
        std::lock_guard guard(lock_);
        cancelled_ = true;
        if (subscription_) {
            subscription_->cancel();
            subscription_.reset();
        }
    }

private:
    std::mutex lock_;
    std::optional<Concurrency::Task<void>> subscription_; // guarded by lock_
    bool cancelled_ = false;                              // guarded by lock_
};

} // namespace

Concurrency::AsyncStream<AssistantState> AssistantStore::state() {
    // Every state is buffered, so a slow reader still sees each one, the first being the one current now.
    auto [stream, continuation] = Concurrency::AsyncStream<AssistantState>::makeStream();
    auto box = std::make_shared<SendableCancellableBox>();
    continuation.onTermination([box](Concurrency::StreamTermination) { box->cancel(); });
    // Each state is handed to the main thread without waiting for the hand-over to run: one producer and the
    // main run loop's FIFO keep the order, and the store's queue is never held up by the main thread.
    box->set(Concurrency::Task<void>([states = store_->state(), continuation = continuation] {
        auto iterator = states.makeIterator();
        while (auto state = iterator.next()) {
            Concurrency::MainActor::enqueue(
                [continuation, state = *std::move(state)]() mutable { continuation.yield(std::move(state)); });
        }
    }));
    return std::move(stream);
}

} // namespace RuvoApplication
