#pragma once

#include <Platform/Statistics/ModuleControllerStatisticsTrackerType.hpp>

#include <vector>

namespace Platform::Statistics::Testing {

/// Keeps the roots reported after each clean, in order, and answers a set cleaning category. Main thread only.
template <typename Root>
class RecordingModuleControllerStatisticsTracker final : public ModuleControllerStatisticsTrackerType<Root> {
public:
    std::optional<std::string> category;

    void trackCleaned(const Root& root) override { cleaned_.push_back(&root); }
    [[nodiscard]] std::optional<std::string> cleaningCategory(const Root&) const override { return category; }

    [[nodiscard]] const std::vector<const Root*>& cleaned() const { return cleaned_; }

private:
    std::vector<const Root*> cleaned_;
};

} // namespace Platform::Statistics::Testing
