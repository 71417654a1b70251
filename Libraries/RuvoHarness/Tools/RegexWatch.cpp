#include <RuvoHarness/Tools/RegexWatch.hpp>

#include <RuvoHarness/Tools/InterruptionSignal.hpp>

#include <Platform/Concurrency/Cancellation.hpp>

namespace RuvoHarness {

RegexWatch::RegexWatch(const InterruptionSignal* signal, std::int32_t budgetSteps)
    : signal_(signal), budgetSteps_(budgetSteps > 0 ? budgetSteps : 1) {}

void RegexWatch::attach(icu::RegexMatcher& matcher) {
    UErrorCode status = U_ZERO_ERROR;
    matcher.setTimeLimit(budgetSteps_, status);
    matcher.setMatchCallback(&RegexWatch::check, this, status);
}

void RegexWatch::restart() {
    spentSteps_ = 0;
    lastSteps_ = 0;
}

RegexWatch::Stop RegexWatch::stopOf(UErrorCode status) const {
    if (status == U_REGEX_STOPPED_BY_CALLER) {
        return interrupted_ ? Stop::interrupted : Stop::timedOut;
    }
    return status == U_REGEX_TIME_OUT ? Stop::timedOut : Stop::none;
}

UBool U_CALLCONV RegexWatch::check(const void* context, int32_t steps) {
    // The context is the watch `attach` was called on; ICU hands it back as it was given.
    auto* watch = static_cast<RegexWatch*>(const_cast<void*>(context));
    if ((watch->signal_ && watch->signal_->isInterrupted()) || Platform::Concurrency::isCancelled()) {
        watch->interrupted_ = true;
        return false;
    }
    // Steps count from 1 again in every match operation.
    watch->spentSteps_ += steps > watch->lastSteps_ ? steps - watch->lastSteps_ : steps;
    watch->lastSteps_ = steps;
    return watch->spentSteps_ < watch->budgetSteps_;
}

} // namespace RuvoHarness
