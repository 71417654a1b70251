#pragma once

#include <Platform/Concurrency/Executor.hpp>
#include <Platform/Concurrency/QualityOfService.hpp>
#include <Platform/Publishers/AnyScheduler.hpp>

#include <memory>
#include <string>

namespace Platform::Publishers {

/// A scheduler over an executor and the continuous clock. Always asynchronous: every action is queued on the
/// executor, also when scheduled from the executor's own thread. Timed work waits on one shared timer thread and is
/// queued when due.
class DispatchQueueScheduler final : public Scheduler {
public:
    explicit DispatchQueueScheduler(std::shared_ptr<Concurrency::Executor> executor);

    /// The main thread's queue (`MainActor::executor()`, looked up at each use).
    [[nodiscard]] static AnyScheduler main();
    /// A new serial queue whose thread is named `label`.
    [[nodiscard]] static AnyScheduler
    serial(std::string label, Concurrency::QualityOfService quality = Concurrency::QualityOfService::unspecified);
    /// The shared concurrent pool of `quality`.
    [[nodiscard]] static AnyScheduler
    global(Concurrency::QualityOfService quality = Concurrency::QualityOfService::unspecified);

    [[nodiscard]] Instant now() const override;
    void schedule(Action action) override;
    [[nodiscard]] AnyCancellable schedule(Instant after, Action action) override;
    [[nodiscard]] AnyCancellable schedule(Instant after, Duration interval, Action action) override;

    [[nodiscard]] Concurrency::Executor& executor() const { return *executor_; }

private:
    std::shared_ptr<Concurrency::Executor> executor_;
};

} // namespace Platform::Publishers
