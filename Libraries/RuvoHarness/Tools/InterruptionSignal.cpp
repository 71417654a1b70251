/*
 * Guards two flags with one mutex, so one thread may raise them while others poll; a forced raise
 * sets both together.
 */
#include <RuvoHarness/Tools/InterruptionSignal.hpp>

namespace RuvoHarness {

void InterruptionSignal::raise(bool force) {
    std::lock_guard guard(lock_);
    isInterrupted_ = true;
    if (force) {
        force_ = true;
    }
}

bool InterruptionSignal::isInterrupted() const {
    std::lock_guard guard(lock_);
    return isInterrupted_;
}

bool InterruptionSignal::isForce() const {
    std::lock_guard guard(lock_);
    return force_;
}

} // namespace RuvoHarness
