#include <RuvoHarness/Tools/ToolExecutionProgress.hpp>

#include <algorithm>
#include <cmath>

namespace RuvoHarness {

std::optional<ToolExecutionProgress> ToolExecutionProgress::normalized() const {
    std::optional<double> keptTotal;
    if (total && std::isfinite(*total) && *total > 0) {
        keptTotal = total;
    }
    std::optional<double> keptProgress;
    if (progress && std::isfinite(*progress) && *progress >= 0) {
        keptProgress = keptTotal ? std::min(*progress, *keptTotal) : *progress;
    }
    if (!keptProgress && !keptTotal && !message && !metadata) {
        return std::nullopt;
    }
    return ToolExecutionProgress{keptProgress, keptTotal, message, metadata};
}

} // namespace RuvoHarness
