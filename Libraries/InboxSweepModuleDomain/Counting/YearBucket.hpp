#pragma once

#include <Platform/Foundation/Hasher.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace InboxSweepModuleDomain {

/// One of the three most recent calendar years, or all older years together.
class YearBucket {
public:
    enum class Case { year, older };

    static constexpr std::int64_t recentYearsCount = 3;

    [[nodiscard]] static constexpr YearBucket year(std::int64_t value) { return YearBucket(Case::year, value); }
    [[nodiscard]] static constexpr YearBucket older() { return YearBucket(Case::older, 0); }

    /// The reference year and the two before it, newest first.
    [[nodiscard]] static constexpr std::array<std::int64_t, 3> recentYears(std::int64_t reference) {
        return {reference, reference - 1, reference - 2};
    }
    /// Later years count in the reference year; from three years before it, older.
    [[nodiscard]] static constexpr YearBucket bucket(std::int64_t year, std::int64_t referenceYear) {
        if (year > referenceYear) {
            return YearBucket::year(referenceYear);
        }
        if (year <= referenceYear - recentYearsCount) {
            return older();
        }
        return YearBucket::year(year);
    }

    [[nodiscard]] constexpr Case kind() const { return kind_; }
    /// The year of `year`.
    [[nodiscard]] constexpr std::optional<std::int64_t> yearValue() const {
        return kind_ == Case::year ? std::optional<std::int64_t>(year_) : std::nullopt;
    }

    friend constexpr bool operator==(const YearBucket&, const YearBucket&) = default;

private:
    constexpr YearBucket(Case kind, std::int64_t year) : kind_(kind), year_(year) {}

    Case kind_;
    std::int64_t year_;
};

} // namespace InboxSweepModuleDomain

template <> struct std::hash<InboxSweepModuleDomain::YearBucket> {
    /// 0 and the year, or 1.
    std::size_t operator()(const InboxSweepModuleDomain::YearBucket& bucket) const {
        if (const auto year = bucket.yearValue()) {
            return Platform::Foundation::hashValues(0, *year);
        }
        return Platform::Foundation::hashValues(1);
    }
};
