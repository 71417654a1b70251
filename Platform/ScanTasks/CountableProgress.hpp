#pragma once

#include <Platform/ScanTasks/Detail/GuardedValue.hpp>
#include <Platform/ScanTasks/Protocols.hpp>

#include <cstdint>

namespace Platform::ScanTasks {

/// Progress counted in units against an estimate: the value is the units done over the estimate, capped at 1.
/// Safe to use from any thread.
class CountableProgress final : public Progressable {
public:
    explicit CountableProgress(std::int64_t estimatedUnitsCount);

    /// Adds `count` finished units (a negative count is ignored).
    void addUnits(std::int64_t count);
    /// Raises the estimate by `count` (a negative count is ignored).
    void addEstimatedUnitsCount(std::int64_t count);

    [[nodiscard]] std::int64_t estimatedUnitsCount() const;
    [[nodiscard]] std::int64_t completedUnitsCount() const;

    [[nodiscard]] double progressValue() const override;
    [[nodiscard]] Publishers::AnyPublisher<double, Publishers::Never> progressValuePublisher() const override;

private:
    struct Units {
        std::int64_t estimated = 0;
        std::int64_t completed = 0;
    };
    void change(std::int64_t estimated, std::int64_t completed);

    detail::GuardedValue<Units> units_;
    detail::GuardedValue<double> value_;
};

} // namespace Platform::ScanTasks
