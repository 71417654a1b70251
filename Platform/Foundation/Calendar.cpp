#include <Platform/Foundation/Calendar.hpp>
#include <Platform/Foundation/ICUTimeZone.hpp>

#include <Platform/Foundation/Locale.hpp>

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <vector>

namespace Platform::Foundation {

namespace {

constexpr double millisecondsPerSecond = 1000.0;

bool fitsField(std::int64_t value) {
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

/// One ICU calendar behind a lock: ICU calendars change their state on every query, and copying one per call costs
/// more than the query.
class ICUGregorianCalendar final : public Calendar::Implementation {
public:
    ICUGregorianCalendar(std::unique_ptr<icu::TimeZone> zone, const icu::Locale& locale)
        : identifier_(identifierOf(*zone)) {
        UErrorCode status = U_ZERO_ERROR;
        calendar_ = std::make_unique<icu::GregorianCalendar>(zone.release(), locale, status);
        if (U_FAILURE(status)) {
            calendar_.reset();
            return;
        }
        // A start of day that falls into a skipped hour moves to the first instant after it.
        calendar_->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    }

    std::string timeZoneIdentifier() const override { return identifier_; }
    std::string kind() const override { return "gregorian"; }

    std::optional<std::int64_t> year(Date date) const override {
        const double milliseconds = date.timeIntervalSince1970() * millisecondsPerSecond;
        std::lock_guard lock(mutex_);
        if (const auto* span = yearSpanOf(milliseconds)) {
            return span->year;
        }
        if (!setDate(date)) {
            return std::nullopt;
        }
        UErrorCode status = U_ZERO_ERROR;
        const int32_t era = calendar_->get(UCAL_ERA, status);
        const int32_t year = calendar_->get(UCAL_YEAR, status);
        if (U_FAILURE(status)) {
            return std::nullopt;
        }
        rememberYear(era, year);
        return year;
    }
    std::optional<std::int64_t> era(Date date) const override { return field(date, UCAL_ERA); }

    std::optional<Date> startOfYear(std::int64_t era, std::int64_t year) const override {
        if (!fitsField(era) || !fitsField(year)) {
            return std::nullopt;
        }
        std::lock_guard lock(mutex_);
        if (!calendar_) {
            return std::nullopt;
        }
        calendar_->clear();
        calendar_->set(UCAL_ERA, static_cast<int32_t>(era));
        calendar_->set(UCAL_YEAR, static_cast<int32_t>(year));
        return currentDate();
    }

    std::optional<Date> adding(Calendar::Unit unit, std::int64_t amount, Date date) const override {
        if (!fitsField(amount)) {
            return std::nullopt;
        }
        std::lock_guard lock(mutex_);
        if (!setDate(date)) {
            return std::nullopt;
        }
        UErrorCode status = U_ZERO_ERROR;
        calendar_->add(fieldOf(unit), static_cast<int32_t>(amount), status);
        if (U_FAILURE(status)) {
            return std::nullopt;
        }
        return currentDate();
    }

    std::optional<Date> startOfDay(Date date) const override {
        std::lock_guard lock(mutex_);
        if (!setDate(date)) {
            return std::nullopt;
        }
        return dayStart();
    }

    std::optional<std::int64_t> difference(Calendar::Unit unit, Date from, Date to) const override {
        const double target = to.timeIntervalSince1970() * millisecondsPerSecond;
        if (!std::isfinite(target)) {
            return std::nullopt;
        }
        std::lock_guard lock(mutex_);
        if (!setDate(from)) {
            return std::nullopt;
        }
        UErrorCode status = U_ZERO_ERROR;
        const int32_t amount = calendar_->fieldDifference(target, fieldOf(unit), status);
        if (U_FAILURE(status)) {
            return std::nullopt;
        }
        return amount;
    }

private:
    static UCalendarDateFields fieldOf(Calendar::Unit unit) {
        switch (unit) {
        case Calendar::Unit::days:
            return UCAL_DATE;
        case Calendar::Unit::months:
            return UCAL_MONTH;
        case Calendar::Unit::years:
            return UCAL_YEAR;
        }
        return UCAL_DATE;
    }

    /// Under the lock.
    bool setDate(Date date) const {
        const double milliseconds = date.timeIntervalSince1970() * millisecondsPerSecond;
        if (!calendar_ || !std::isfinite(milliseconds)) {
            return false;
        }
        UErrorCode status = U_ZERO_ERROR;
        calendar_->setTime(milliseconds, status);
        return U_SUCCESS(status);
    }

    /// Under the lock.
    std::optional<Date> currentDate() const {
        UErrorCode status = U_ZERO_ERROR;
        const UDate milliseconds = calendar_->getTime(status);
        if (U_FAILURE(status)) {
            return std::nullopt;
        }
        return Date::fromTimeIntervalSince1970(milliseconds / millisecondsPerSecond);
    }

    /// Under the lock, with the calendar set to a date of the day.
    std::optional<Date> dayStart() const {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t era = calendar_->get(UCAL_ERA, status);
        const int32_t year = calendar_->get(UCAL_YEAR, status);
        const int32_t month = calendar_->get(UCAL_MONTH, status);
        const int32_t day = calendar_->get(UCAL_DATE, status);
        if (U_FAILURE(status)) {
            return std::nullopt;
        }
        calendar_->clear();
        calendar_->set(UCAL_ERA, era);
        calendar_->set(year, month, day, 0, 0, 0);
        return currentDate();
    }

    std::optional<std::int64_t> field(Date date, UCalendarDateFields which) const {
        std::lock_guard lock(mutex_);
        if (!setDate(date)) {
            return std::nullopt;
        }
        UErrorCode status = U_ZERO_ERROR;
        const int32_t value = calendar_->get(which, status);
        if (U_FAILURE(status)) {
            return std::nullopt;
        }
        return value;
    }

    /// The instants of one common-era year, kept away from its ends: zone changes near a new year (a skipped or
    /// repeated day) can move where the year starts, and those instants are always asked of ICU.
    struct YearSpan {
        double from;  // milliseconds, inclusive
        double until; // milliseconds, exclusive
        std::int64_t year;
    };
    static constexpr double yearEndMargin = 2 * 86'400'000.0;
    static constexpr std::size_t rememberedYears = 512;

    /// Under the lock.
    const YearSpan* yearSpanOf(double milliseconds) const {
        const auto after = std::upper_bound(years_.begin(), years_.end(), milliseconds,
                                            [](double value, const YearSpan& span) { return value < span.from; });
        if (after == years_.begin()) {
            return nullptr;
        }
        const auto& span = *std::prev(after);
        return milliseconds < span.until ? &span : nullptr;
    }

    /// Under the lock. Leaves the calendar's fields changed.
    void rememberYear(int32_t era, int32_t year) const {
        if (era != 1 || year == std::numeric_limits<int32_t>::max()) {
            return;
        }
        const auto startOf = [&](int32_t which) -> std::optional<double> {
            calendar_->clear();
            calendar_->set(UCAL_ERA, 1);
            calendar_->set(UCAL_YEAR, which);
            UErrorCode status = U_ZERO_ERROR;
            const UDate milliseconds = calendar_->getTime(status);
            return U_SUCCESS(status) ? std::optional<double>(milliseconds) : std::nullopt;
        };
        const auto from = startOf(year);
        const auto until = startOf(year + 1);
        if (!from || !until || *until - *from <= 2 * yearEndMargin) {
            return;
        }
        if (years_.size() >= rememberedYears) {
            years_.clear();
        }
        const YearSpan span{*from + yearEndMargin, *until - yearEndMargin, year};
        const auto at = std::lower_bound(years_.begin(), years_.end(), span.from,
                                         [](const YearSpan& kept, double value) { return kept.from < value; });
        years_.insert(at, span);
    }

    std::string identifier_;
    mutable std::mutex mutex_;
    mutable std::unique_ptr<icu::GregorianCalendar> calendar_;
    // Sorted by start; asking the year of a date is most of what the tallies do, and ICU recomputes every field
    // for it.
    mutable std::vector<YearSpan> years_;
};

std::unique_ptr<icu::TimeZone> userTimeZone() {
    if (const char* variable = std::getenv("TZ"); variable != nullptr && *variable != '\0') {
        std::string_view name(variable);
        if (name.front() == ':') {
            name.remove_prefix(1);
        }
        std::unique_ptr<icu::TimeZone> zone = icuTimeZone(name);
        if (zone && *zone != icu::TimeZone::getUnknown()) {
            return zone;
        }
    }
    return std::unique_ptr<icu::TimeZone>(icu::TimeZone::detectHostTimeZone());
}

/// The identity of a file as the host zone is read from it: a zone change replaces or rewrites it.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t changedSeconds = 0;
    std::int64_t changedNanoseconds = 0;

    static FileStamp of(const char* path) {
        struct stat status {};
        if (::lstat(path, &status) != 0) {
            return {};
        }
        return {true, status.st_dev, status.st_ino, status.st_size, status.st_ctim.tv_sec, status.st_ctim.tv_nsec};
    }
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

/// Everything the user's calendar is made from.
struct CurrentCalendarKey {
    std::string locale;
    std::optional<std::string> timeZoneVariable;
    FileStamp localTime;
    FileStamp timeZoneName;

    static CurrentCalendarKey now() {
        const char* variable = std::getenv("TZ");
        return {Locale::current().identifier(), variable ? std::optional<std::string>(variable) : std::nullopt,
                FileStamp::of("/etc/localtime"), FileStamp::of("/etc/timezone")};
    }
    friend bool operator==(const CurrentCalendarKey&, const CurrentCalendarKey&) = default;
};

} // namespace

Calendar Calendar::current() {
    // Making the calendar loads the host zone and the locale's week data, which costs far more than its queries;
    // the last one made is handed out again while nothing it was made from changed, so a zone change still shows
    // in the next call.
    // Never destroyed: a thread may still ask for the calendar while the process exits.
    struct Last {
        std::mutex mutex;
        std::optional<CurrentCalendarKey> key;                // guarded by mutex
        std::shared_ptr<const ICUGregorianCalendar> calendar; // guarded by mutex
    };
    static Last* const made = new Last;
    auto key = CurrentCalendarKey::now();
    std::lock_guard lock(made->mutex);
    if (made->calendar && made->key == key) {
        return Calendar(made->calendar);
    }
    icu::Locale locale = icu::Locale::getRoot();
    if (!key.locale.empty()) {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale parsed = icu::Locale::forLanguageTag(key.locale, status);
        if (U_SUCCESS(status)) {
            locale = parsed;
        }
    }
    made->calendar = std::make_shared<const ICUGregorianCalendar>(userTimeZone(), locale);
    made->key = std::move(key);
    return Calendar(made->calendar);
}

Calendar::Calendar(std::string_view timeZoneIdentifier)
    : implementation_(
          std::make_shared<const ICUGregorianCalendar>(icuTimeZone(timeZoneIdentifier), icu::Locale::getRoot())) {}

std::optional<Date> Calendar::startOfNextDay(Date date) const {
    const auto start = startOfDay(date);
    if (!start) {
        return std::nullopt;
    }
    // Noon of the day, a day on, then its start: a day of 23 or 25 hours moves no midnight.
    const auto nextDay = dateByAddingDays(1, start->addingTimeInterval(12 * 3600.0));
    return nextDay ? startOfDay(*nextDay) : std::nullopt;
}

bool Calendar::isDateInSameDay(Date date, Date other) const {
    const auto a = startOfDay(date);
    return a && a == startOfDay(other);
}

bool Calendar::isDateInYesterday(Date date, Date now) const {
    const auto yesterday = dateByAddingDays(-1, now);
    return yesterday && isDateInSameDay(date, *yesterday);
}

bool operator==(const Calendar& a, const Calendar& b) {
    return a.implementation_ == b.implementation_ ||
           (a.implementation_->timeZoneIdentifier() == b.implementation_->timeZoneIdentifier() &&
            a.implementation_->kind() == b.implementation_->kind());
}

} // namespace Platform::Foundation
