/*
 * Provides the helpers the tests share: short ways to write durations and scheduler instants, and
 * a subscriber that stores what it receives. Constructing a Recorder subscribes at once, and the
 * test then reads its public members directly. The deduction guides let it be declared from a
 * publisher without naming types.
 */
#pragma once

#include <Platform/Publishers/Publishers.hpp>

#include <optional>
#include <utility>
#include <vector>

namespace Platform::Publishers::Testing {

inline Concurrency::Duration ms(std::int64_t count) {
    return Concurrency::Duration::milliseconds(count);
}
inline Scheduler::Instant at(std::int64_t milliseconds) {
    return Scheduler::Instant{ms(milliseconds)};
}

/// Subscribes to a publisher and keeps what it delivers, with the scheduler time of each value when given one.
template <typename Output, typename Failure = Never> struct Recorder {
    template <typename Publisher>
    explicit Recorder(const Publisher& publisher, std::shared_ptr<TestScheduler> clock = nullptr)
        : clock(std::move(clock)) {
        // The closures capture this, so a Recorder must stay at its address while subscribed. A
        // publisher may deliver during this call, before cancellable is assigned; the other
        // members are already built by then.
        cancellable = publisher.sink([this](const Completion<Failure>& c) { completion = c; },
                                     [this](const Output& v) {
                                         values.push_back(v);
                                         // this-> is needed because plain clock would name the
                                         // constructor parameter, which has been moved from.
                                         if (this->clock) {
                                             times.push_back(this->clock->now());
                                         }
                                     });
    }

    // Both this and failed are false while no completion has arrived.
    [[nodiscard]] bool finished() const { return completion && completion->isFinished(); }
    [[nodiscard]] bool failed() const { return completion && completion->isFailure(); }

    std::shared_ptr<TestScheduler> clock;
    std::vector<Output> values;
    // Matches values index by index when a clock was given, and stays empty otherwise.
    std::vector<Scheduler::Instant> times;
    std::optional<Completion<Failure>> completion;
    // Declared last so that it is destroyed first, before the members its closures write to.
    AnyCancellable cancellable;
};

// The constructor's own parameters don't reveal Output and Failure, so the guides take them from
// the publisher's member types.
template <typename Publisher>
Recorder(const Publisher&) -> Recorder<typename Publisher::OutputType, typename Publisher::FailureType>;
template <typename Publisher>
Recorder(const Publisher&, std::shared_ptr<TestScheduler>)
    -> Recorder<typename Publisher::OutputType, typename Publisher::FailureType>;

} // namespace Platform::Publishers::Testing
