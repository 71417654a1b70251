/*
 * Compares each noted event with what earlier ones left behind, under one lock.
 */
#include <SparrowickRSkill/WorkerCallHistory.hpp>

namespace SparrowickRSkill {

bool WorkerCallHistory::note(const std::string& capability, const Event& event) {
    auto guard = lock_.lock();
    const bool missedBefore = missedFirstHelloBefore_;
    const bool missed = std::holds_alternative<MissedFirstHello>(event);
    // Any other event, from whichever capability, ends a run of missed hellos.
    missedFirstHelloBefore_ = missed;
    if (const auto* failure = std::get_if<RetryableFailure>(&event)) {
        // Only the latest failure is kept: failures of A, B, then A again are no repeat.
        const auto previous = std::exchange(lastRetryableFailure_, std::pair{capability, failure->code});
        return previous && previous->first == capability && previous->second == failure->code;
    }
    if (lastRetryableFailure_ && lastRetryableFailure_->first == capability) {
        lastRetryableFailure_.reset();
    }
    return missed && missedBefore;
}

} // namespace SparrowickRSkill
