/*
 * Scales each value set by a fixed estimate and publishes the result only when it changes.
 */
#include <Platform/ScanTasks/PercentagesProgress.hpp>

#include <algorithm>
#include <cmath>

namespace Platform::ScanTasks {

PercentagesProgress::PercentagesProgress(double estimatedPercentages) : estimated_(estimatedPercentages), value_(0.0) {}

void PercentagesProgress::setCurrentValue(double value) {
    // With an estimate of 50, 20 gives 0.4 and 80 gives 1. NaN must not get through: it equals
    // nothing, so the comparison below would publish it every time.
    double next = estimated_ > 0 && std::isfinite(value) ? std::clamp(value / estimated_, 0.0, 1.0) : 0.0;
    value_.update([&](double& current) {
        if (current == next) {
            return false;
        }
        current = next;
        return true;
    });
}

double PercentagesProgress::progressValue() const {
    return value_.get();
}

Publishers::AnyPublisher<double, Publishers::Never> PercentagesProgress::progressValuePublisher() const {
    return value_.publisher();
}

} // namespace Platform::ScanTasks
