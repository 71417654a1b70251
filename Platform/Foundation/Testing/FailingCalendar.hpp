/*
 * Implements the calendar interface with no value for each date question, so that a test can drive
 * Calendar's own code into its failure branches. The factory wraps an instance in an ordinary
 * Calendar.
 */
#pragma once

#include <Platform/Foundation/Calendar.hpp>

#include <memory>

namespace Platform::Foundation::Testing {

/// A calendar that can answer nothing, for the paths that a calendar's failure takes.
class FailingCalendar final : public Calendar::Implementation {
public:
    [[nodiscard]] static Calendar make() { return Calendar(std::make_shared<const FailingCalendar>()); }

    std::string timeZoneIdentifier() const override { return "UTC"; }
    // The zone is the same as that of Calendar("UTC"), so the kind is what can make the two
    // compare unequal.
    std::string kind() const override { return "failing"; }
    std::optional<std::int64_t> year(Date) const override { return std::nullopt; }
    std::optional<std::int64_t> era(Date) const override { return std::nullopt; }
    std::optional<Date> startOfYear(std::int64_t, std::int64_t) const override { return std::nullopt; }
    std::optional<Date> adding(Calendar::Unit, std::int64_t, Date) const override { return std::nullopt; }
    std::optional<Date> startOfDay(Date) const override { return std::nullopt; }
    std::optional<std::int64_t> difference(Calendar::Unit, Date, Date) const override { return std::nullopt; }
};

} // namespace Platform::Foundation::Testing
