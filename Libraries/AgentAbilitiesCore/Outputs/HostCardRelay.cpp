/*
 * Forwards card operations to the attached presenter along one shared path. Each operation wraps
 * its call in a lambda for offTheCallersThread, which runs it in a child task and hands back its
 * result or error. Inside that task the lambda takes its own copy from current(), so what counts
 * is the presenter attached when the task runs, not when the operation was called. The lambdas
 * capture the arguments by reference, which holds only because the helper does not return before
 * the task has ended.
 */
#include <AgentAbilitiesCore/Outputs/HostCardRelay.hpp>

#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <atomic>
#include <type_traits>

namespace AgentAbilitiesCore {

namespace {

namespace Concurrency = Platform::Concurrency;

/// Runs `operation` as a child task, off the caller's thread, and waits for its value or its error. On the main
/// thread the wait runs the main run loop, so main-thread work (drawing the card, the user's answer) goes on
/// while the presenter waits.
template <typename Operation> auto offTheCallersThread(Operation operation) -> std::invoke_result_t<Operation&> {
    using Value = std::invoke_result_t<Operation&>;
    auto& mainLoop = Concurrency::MainRunLoop::main();
    // Off the main thread a plain blocking wait is enough; on it, the same wait would stop the run
    // loop.
    if (!mainLoop.isMainThread()) {
        return Concurrency::Task<Value>::child(std::move(operation)).value();
    }
    // Set, and the loop woken by an empty job, once the operation has ended with a value or an error.
    struct Ended {
        std::shared_ptr<std::atomic<bool>> flag;
        Concurrency::MainRunLoop& loop;
        // The store must come before the empty job: the other way round, the loop could wake,
        // still read false and wait on with nothing left to wake it.
        ~Ended() {
            flag->store(true);
            loop.enqueue([] {});
        }
    };
    const auto ended = std::make_shared<std::atomic<bool>>(false);
    const auto task = Concurrency::Task<Value>::child(
        [operation = std::move(operation), ended, &mainLoop]() mutable -> Value {
            // Its destructor runs after the result is built, and also when the operation throws,
            // so the loop's wait ends either way.
            const Ended guard{ended, mainLoop};
            return operation();
        });
    mainLoop.runUntil([&ended] { return ended->load(); });
    // The flag is set while the task is still unwinding, so this waits out the remainder, then
    // returns the value or rethrows the error.
    return task.value();
}

} // namespace

void HostCardRelay::attach(std::shared_ptr<HostCardPresenting> presenter) {
    std::shared_ptr<HostCardPresenting> previous;
    {
        const std::scoped_lock guard(lock_);
        // Swapped under one hold of the lock, so current() sees either the old presenter or the
        // new one; attaching null leaves the relay with none.
        previous = std::exchange(presenter_, std::move(presenter));
    }
    // `previous` is released here, outside the lock, in case its destructor calls back into the relay.
}

std::shared_ptr<HostCardPresenting> HostCardRelay::current() const {
    const std::scoped_lock guard(lock_);
    return presenter_;
}

bool HostCardRelay::confirm(const CleanupConfirmationCard& card, OnToggle onToggle) {
    return offTheCallersThread([&] {
        // A false result also stands for a missing presenter; the callback is then neither moved
        // nor called.
        const auto presenter = current();
        return presenter && presenter->confirm(card, std::move(onToggle));
    });
}

bool HostCardRelay::confirm(const CleanupConfirmationCard& card, OnToggle onToggle, OnReview onReview) {
    return offTheCallersThread([&] {
        const auto presenter = current();
        return presenter && presenter->confirm(card, std::move(onToggle), std::move(onReview));
    });
}

CleanupConfirmationCardAnswer HostCardRelay::answer(const CleanupConfirmationCard& card, OnToggle onToggle,
                                                    std::optional<OnReview> onReview) {
    return offTheCallersThread([&] {
        const auto presenter = current();
        // A missing presenter has its own answer here, which the bool of confirm cannot express.
        return presenter ? presenter->answer(card, std::move(onToggle), std::move(onReview))
                         : CleanupConfirmationCardAnswer::notShown;
    });
}

void HostCardRelay::redraw(const CleanupConfirmationCard& card) {
    offTheCallersThread([&] {
        if (const auto presenter = current()) {
            presenter->redraw(card);
        }
    });
}

// Waits for the presenter like the other operations, so fractions sent one after another by one
// thread arrive in that order.
void HostCardRelay::progress(const UUID& cardID, double fraction) {
    offTheCallersThread([&] {
        if (const auto presenter = current()) {
            presenter->progress(cardID, fraction);
        }
    });
}

void HostCardRelay::finish(const UUID& cardID, const CleanupConfirmationCardOutcome& outcome) {
    offTheCallersThread([&] {
        if (const auto presenter = current()) {
            presenter->finish(cardID, outcome);
        }
    });
}

void HostCardRelay::finish(const UUID& cardID, const CleanupConfirmationCardOutcome& outcome,
                           const std::map<std::string, std::string>& freedRows) {
    offTheCallersThread([&] {
        if (const auto presenter = current()) {
            presenter->finish(cardID, outcome, freedRows);
        }
    });
}

void HostCardRelay::settle(const UUID& cardID, bool confirmed) {
    offTheCallersThread([&] {
        if (const auto presenter = current()) {
            presenter->settle(cardID, confirmed);
        }
    });
}

CleanupConfirmationCardAnswer HostCardRelay::ask(const CleanupConfirmationCard& card) {
    return offTheCallersThread([&] {
        const auto presenter = current();
        return presenter ? presenter->ask(card) : CleanupConfirmationCardAnswer::notShown;
    });
}

void HostCardRelay::stoppable(const UUID& cardID, OnStop onStop) {
    offTheCallersThread([&] {
        if (const auto presenter = current()) {
            presenter->stoppable(cardID, std::move(onStop));
        }
    });
}

bool HostCardRelay::show(const FolderCard& card) {
    return offTheCallersThread([&] {
        const auto presenter = current();
        return presenter && presenter->show(card);
    });
}

} // namespace AgentAbilitiesCore
