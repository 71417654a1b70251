#include <InboxSweepModule/Common/Sources/Cleanup/CleanupBatchSizing.hpp>

#include <algorithm>
#include <cmath>

namespace InboxSweepModule {

using InboxSweepModuleDomain::CleanupConsequence;
using InboxSweepModuleDomain::CleanupRunConsequence;

std::int64_t CleanupBatchSizing::batchSize(std::int64_t targetCount,
                                           const CleanupRunConsequence& runConsequence) const {
    if (const auto* fixed = std::get_if<Fixed>(&value_)) {
        return fixed->size >= 2 ? fixed->size : 1;
    }
    const bool mayDeleteForGood = runConsequence.kind() == CleanupRunConsequence::Case::mixed ||
                                  runConsequence.consequence().kind() == CleanupConsequence::Case::permanent;
    return progressiveSize(targetCount, mayDeleteForGood ? 1 : 250);
}

std::int64_t CleanupBatchSizing::progressiveSize(std::int64_t total, std::int64_t cap) {
    if (cap < 2) {
        return total < 20 ? 1 : total / 20;
    }
    const auto tenth = static_cast<std::int64_t>(std::ceil(static_cast<double>(total) / 10.0));
    return tenth <= 0 ? 1 : std::min(tenth, cap);
}

} // namespace InboxSweepModule
