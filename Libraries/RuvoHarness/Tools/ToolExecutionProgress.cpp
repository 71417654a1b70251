/*
 * Cleans up a tool's progress report and hashes reports in line with their equality.
 */
#include <RuvoHarness/Tools/ToolExecutionProgress.hpp>

#include <Platform/Foundation/Hasher.hpp>

#include <algorithm>
#include <cmath>

namespace RuvoHarness {

std::optional<ToolExecutionProgress> ToolExecutionProgress::normalized() const {
    std::optional<double> keptTotal;
    // The total is settled first because the cap below needs it: progress 12 of 10 becomes 10 of
    // 10, while 12 of 0 loses its total and stays 12.
    if (total && std::isfinite(*total) && *total > 0) {
        keptTotal = total;
    }
    std::optional<double> keptProgress;
    if (progress && std::isfinite(*progress) && *progress >= 0) {
        keptProgress = keptTotal ? std::min(*progress, *keptTotal) : *progress;
    }
    // An empty message or an empty metadata map still counts as present and keeps the report.
    if (!keptProgress && !keptTotal && !message && !metadata) {
        return std::nullopt;
    }
    return ToolExecutionProgress{keptProgress, keptTotal, message, metadata};
}

} // namespace RuvoHarness

std::size_t std::hash<RuvoHarness::ToolExecutionProgress>::operator()(
    const RuvoHarness::ToolExecutionProgress& progress) const noexcept {
    // 0.0 and -0.0 compare equal, so they must hash alike.
    auto number = [](std::optional<double> value) { return value.transform([](double v) { return v + 0.0; }); };
    return Platform::Foundation::hashValues(number(progress.progress), number(progress.total), progress.message,
                                            progress.metadata);
}
