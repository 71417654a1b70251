#include <Platform/Concurrency/Observation.hpp>

namespace Platform::Concurrency {

namespace {
std::shared_ptr<detail::ObservationTracker>*& recordingTracker() {
    thread_local std::shared_ptr<detail::ObservationTracker>* tracker = nullptr;
    return tracker;
}
} // namespace

void detail::ObservationTracker::fire() {
    std::function<void()> onChange;
    {
        std::lock_guard lock(mutex_);
        onChange.swap(onChange_);
    }
    if (onChange) {
        onChange();
    }
}

bool detail::ObservationTracker::hasFired() {
    std::lock_guard lock(mutex_);
    return !onChange_;
}

void detail::ObservedBase::noteRead() const {
    auto* tracker = recordingTracker();
    if (!tracker) {
        return;
    }
    std::lock_guard lock(mutex_);
    // A tracking that fired through another property stays listed here until this one changes; drop those now,
    // so a property that rarely changes does not collect them.
    std::erase_if(trackers_, [](const auto& listed) { return listed->hasFired(); });
    trackers_.push_back(*tracker);
}

void detail::ObservedBase::noteChange() {
    std::vector<std::shared_ptr<ObservationTracker>> taken;
    {
        std::lock_guard lock(mutex_);
        taken.swap(trackers_);
    }
    for (auto& tracker : taken) {
        tracker->fire();
    }
}

void withObservationTracking(const std::function<void()>& apply, std::function<void()> onChange) {
    auto tracker = std::make_shared<detail::ObservationTracker>(std::move(onChange));
    auto*& slot = recordingTracker();
    auto* previous = std::exchange(slot, &tracker);
    try {
        apply();
    } catch (...) {
        slot = previous;
        throw;
    }
    slot = previous;
}

} // namespace Platform::Concurrency
