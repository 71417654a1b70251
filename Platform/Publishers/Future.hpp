#pragma once

#include <Platform/Publishers/AnyPublisher.hpp>

#include <atomic>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace Platform::Publishers {

/// One result, made by work that starts when the future is made, replayed to every subscriber, also to those
/// that come after it. Copies share the one result.
template <typename Output, typename Failure = Never> class Future : public AnyPublisher<Output, Failure> {
public:
    using Result = std::expected<Output, Failure>;
    /// Hands over the result; only the first call counts. May be called from any thread.
    using Promise = std::function<void(Result)>;

    explicit Future(const std::function<void(Promise)>& work) : Future(std::make_shared<State>(), work) {}

private:
    struct Waiter final : Cancellable {
        explicit Waiter(SubscriberPtr<Output, Failure> subscriber) : subscriber(std::move(subscriber)) {}
        void cancel() override { active.store(false); }
        void deliver(const Result& result) {
            if (!active.exchange(false)) {
                return;
            }
            if (result) {
                subscriber->receiveValue(*result);
                subscriber->receiveCompletion(Completion<Failure>::finished());
            } else {
                subscriber->receiveCompletion(Completion<Failure>::failure(result.error()));
            }
        }
        const SubscriberPtr<Output, Failure> subscriber;
        std::atomic<bool> active = true;
    };
    struct State {
        std::mutex mutex;
        std::optional<Result> result;                 // guarded by mutex
        std::vector<std::shared_ptr<Waiter>> waiters; // guarded by mutex

        void resolve(Result value) {
            std::vector<std::shared_ptr<Waiter>> waiting;
            {
                std::lock_guard lock(mutex);
                if (result) {
                    return;
                }
                result = std::move(value);
                waiting.swap(waiters);
            }
            for (const auto& waiter : waiting) {
                waiter->deliver(*result);
            }
        }
        void subscribe(const SubscriberPtr<Output, Failure>& subscriber) {
            auto waiter = std::make_shared<Waiter>(subscriber);
            subscriber->receiveSubscription(waiter);
            {
                std::lock_guard lock(mutex);
                if (!result) {
                    std::erase_if(waiters, [](const auto& w) { return !w->active.load(); });
                    waiters.push_back(std::move(waiter));
                    return;
                }
            }
            // Set once and never changed after, so read without the lock.
            waiter->deliver(*result);
        }
    };

    Future(std::shared_ptr<State> state, const std::function<void(Promise)>& work)
        : AnyPublisher<Output, Failure>(
              [state](const SubscriberPtr<Output, Failure>& subscriber) { state->subscribe(subscriber); }) {
        work([state](Result result) { state->resolve(std::move(result)); });
    }
};

} // namespace Platform::Publishers
