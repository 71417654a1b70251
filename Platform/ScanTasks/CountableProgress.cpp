/*
 * Keeps a pair of counts and the fraction derived from them, each in its own guarded value. Both
 * adders go through `change`, which updates the counts, works out the fraction and publishes it
 * only if it differs. Counts never fall, but the fraction can: 2 of 4 units is 0.5, and raising
 * the estimate by 4 makes it 0.25.
 */
#include <Platform/ScanTasks/CountableProgress.hpp>

#include <algorithm>

namespace Platform::ScanTasks {

namespace {
double fraction(std::int64_t completed, std::int64_t estimated) {
    // Avoids dividing by zero: without an estimate, any finished unit counts as complete.
    // Otherwise 3 of 4 gives 0.75 and 5 of 4 is capped at 1.
    if (estimated <= 0) {
        return completed > 0 ? 1.0 : 0.0;
    }
    return std::min(1.0, static_cast<double>(completed) / static_cast<double>(estimated));
}
} // namespace

CountableProgress::CountableProgress(std::int64_t estimatedUnitsCount)
    : units_(Units{std::max<std::int64_t>(estimatedUnitsCount, 0), 0}),
      value_(fraction(0, std::max<std::int64_t>(estimatedUnitsCount, 0))) {}

void CountableProgress::addUnits(std::int64_t count) {
    change(0, std::max<std::int64_t>(count, 0));
}

void CountableProgress::addEstimatedUnitsCount(std::int64_t count) {
    change(std::max<std::int64_t>(count, 0), 0);
}

void CountableProgress::change(std::int64_t estimated, std::int64_t completed) {
    if (estimated == 0 && completed == 0) {
        return;
    }
    // The value is updated under the units' lock, so concurrent adders publish their fractions in order.
    units_.update([&](Units& units) {
        units.estimated += estimated;
        units.completed += completed;
        const double next = fraction(units.completed, units.estimated);
        // Locks are taken units first, then value; taking them the other way round elsewhere could
        // deadlock.
        value_.update([&](double& value) {
            if (value == next) {
                return false;
            }
            value = next;
            return true;
        });
        return false; // the units themselves are not published
    });
}

std::int64_t CountableProgress::estimatedUnitsCount() const {
    return units_.get().estimated;
}

std::int64_t CountableProgress::completedUnitsCount() const {
    return units_.get().completed;
}

double CountableProgress::progressValue() const {
    return value_.get();
}

Publishers::AnyPublisher<double, Publishers::Never> CountableProgress::progressValuePublisher() const {
    return value_.publisher();
}

} // namespace Platform::ScanTasks
