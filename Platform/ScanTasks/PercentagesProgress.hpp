#pragma once

#include <Platform/ScanTasks/Detail/GuardedValue.hpp>
#include <Platform/ScanTasks/Protocols.hpp>

namespace Platform::ScanTasks {

/// Progress set as a value against an estimate: the value over the estimate, between 0 and 1. Safe to use from
/// any thread.
class PercentagesProgress final : public Progressable {
public:
    explicit PercentagesProgress(double estimatedPercentages);

    void setCurrentValue(double value);
    [[nodiscard]] double estimatedPercentages() const { return estimated_; }

    [[nodiscard]] double progressValue() const override;
    [[nodiscard]] Publishers::AnyPublisher<double, Publishers::Never> progressValuePublisher() const override;

private:
    const double estimated_;
    detail::GuardedValue<double> value_;
};

} // namespace Platform::ScanTasks
