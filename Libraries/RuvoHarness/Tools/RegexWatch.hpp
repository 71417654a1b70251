#pragma once

#include <cstdint>

#include <unicode/regex.h>

namespace RuvoHarness {

class InterruptionSignal;

/// Watches the ICU matches of one search: a raised interruption signal or a cancelled task stops a running match
/// within a time-limit step, and the matches of one file share a budget of steps. ICU calls the watch about once a
/// millisecond of matching, on the matching thread, so it only reads two flags and adds.
class RegexWatch {
public:
    enum class Stop { none, interrupted, timedOut };

    /// A null `signal` leaves only the task's cancellation; `budgetSteps` is in ICU's time-limit steps.
    RegexWatch(const InterruptionSignal* signal, std::int32_t budgetSteps);
    RegexWatch(const RegexWatch&) = delete;
    RegexWatch& operator=(const RegexWatch&) = delete;

    /// Puts the watch and the time limit on `matcher`; the watch must outlive the matcher's use.
    void attach(icu::RegexMatcher& matcher);
    /// Starts a new budget, for the next file.
    void restart();
    /// Why the last failed match stopped, judged from its status; `none` for a match that ran to its end.
    [[nodiscard]] Stop stopOf(UErrorCode status) const;

private:
    static UBool U_CALLCONV check(const void* context, int32_t steps);

    const InterruptionSignal* signal_;
    std::int32_t budgetSteps_;
    std::int64_t spentSteps_ = 0;
    std::int32_t lastSteps_ = 0;
    bool interrupted_ = false;
};

} // namespace RuvoHarness
