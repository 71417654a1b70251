#pragma once

#include <Platform/Foundation/Date.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Foundation {

/// A Gregorian calendar in one time zone: calendar years and eras, year starts, month and day arithmetic without
/// wrapping, and day boundaries in that zone. The one calendar of the system. Every call that the calendar cannot
/// answer gives none (or false) instead of failing. Copies share one immutable implementation and are safe to use
/// from several threads.
class Calendar {
public:
    /// The whole units between two dates.
    enum class Unit { days, months, years };

    /// What a calendar does; `Calendar` holds one. Tests implement it for calendars that fail.
    class Implementation {
    public:
        virtual ~Implementation() = default;

        /// The IANA name of the zone ("America/New_York").
        [[nodiscard]] virtual std::string timeZoneIdentifier() const = 0;
        /// "gregorian" for the system's calendars.
        [[nodiscard]] virtual std::string kind() const = 0;
        [[nodiscard]] virtual std::optional<std::int64_t> year(Date date) const = 0;
        [[nodiscard]] virtual std::optional<std::int64_t> era(Date date) const = 0;
        [[nodiscard]] virtual std::optional<Date> startOfYear(std::int64_t era, std::int64_t year) const = 0;
        [[nodiscard]] virtual std::optional<Date> adding(Unit unit, std::int64_t amount, Date date) const = 0;
        [[nodiscard]] virtual std::optional<Date> startOfDay(Date date) const = 0;
        [[nodiscard]] virtual std::optional<std::int64_t> difference(Unit unit, Date from, Date to) const = 0;
    };

    /// The user's calendar: the zone named by TZ when ICU knows it, else the system's local zone, and the user's
    /// locale.
    [[nodiscard]] static Calendar current();
    /// A Gregorian calendar in the zone named `timeZoneIdentifier`; a name ICU does not know gives "Etc/Unknown",
    /// which keeps UTC.
    explicit Calendar(std::string_view timeZoneIdentifier);
    explicit Calendar(std::shared_ptr<const Implementation> implementation)
        : implementation_(std::move(implementation)) {}

    [[nodiscard]] std::string timeZoneIdentifier() const { return implementation_->timeZoneIdentifier(); }

    /// The calendar year (within its era) of `date` in the calendar's zone.
    [[nodiscard]] std::optional<std::int64_t> year(Date date) const { return implementation_->year(date); }
    /// 1 for the common era, 0 before it.
    [[nodiscard]] std::optional<std::int64_t> era(Date date) const { return implementation_->era(date); }
    /// The first instant of `year` of `era` in the calendar's zone.
    [[nodiscard]] std::optional<Date> startOfYear(std::int64_t era, std::int64_t year) const {
        return implementation_->startOfYear(era, year);
    }
    /// `date` moved by whole months, keeping the time of day and clamping the day to the target month's length
    /// (31 March minus one month is the last day of February).
    [[nodiscard]] std::optional<Date> dateByAddingMonths(std::int64_t months, Date date) const {
        return implementation_->adding(Unit::months, months, date);
    }
    [[nodiscard]] std::optional<Date> dateByAddingDays(std::int64_t days, Date date) const {
        return implementation_->adding(Unit::days, days, date);
    }

    /// Local midnight of `date`'s day, or the first instant of that day when midnight does not exist.
    [[nodiscard]] std::optional<Date> startOfDay(Date date) const { return implementation_->startOfDay(date); }
    /// The start of the day after `date`'s day: where the day changes.
    [[nodiscard]] std::optional<Date> startOfNextDay(Date date) const;
    [[nodiscard]] bool isDateInSameDay(Date date, Date other) const;
    [[nodiscard]] bool isDateInToday(Date date, Date now = Date::now()) const { return isDateInSameDay(date, now); }
    [[nodiscard]] bool isDateInYesterday(Date date, Date now = Date::now()) const;

    /// The whole units from `from` to `to`, negative when `to` is earlier.
    [[nodiscard]] std::optional<std::int64_t> wholeUnits(Unit unit, Date from, Date to) const {
        return implementation_->difference(unit, from, to);
    }

    /// The same zone and the same kind of calendar.
    friend bool operator==(const Calendar& a, const Calendar& b);

private:
    std::shared_ptr<const Implementation> implementation_;
};

} // namespace Platform::Foundation
