#include <InboxSweepModule/Common/Sources/Formatting/MailDisplayFormatters.hpp>

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/decimfmt.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>
#include <mutex>
#include <string>
#include <unordered_map>

namespace InboxSweepModule {
namespace {

icu::Locale icuLocale(const Platform::Foundation::Locale& locale) {
    const auto tag = locale.identifier();
    UErrorCode status = U_ZERO_ERROR;
    auto result = tag.empty() ? icu::Locale::getRoot() : icu::Locale::forLanguageTag(tag, status);
    return U_SUCCESS(status) ? result : icu::Locale::getRoot();
}

void setTimeZone(icu::DateFormat& format, std::string_view timeZone) {
    if (!timeZone.empty()) {
        format.adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZone)));
    }
}

UDate udate(Platform::Foundation::Date date) {
    return date.timeIntervalSince1970() * 1000.0;
}

std::optional<std::string> utf8(const icu::UnicodeString& text) {
    if (text.isBogus()) {
        return std::nullopt;
    }
    std::string result;
    text.toUTF8String(result);
    return result;
}

} // namespace

MailNumberFormatter::MailNumberFormatter(Style style, const Platform::Foundation::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    const auto where = icuLocale(locale);
    format_.reset(style == Style::percent ? icu::NumberFormat::createPercentInstance(where, status)
                                          : icu::NumberFormat::createInstance(where, status));
    if (U_FAILURE(status)) {
        format_.reset();
        return;
    }
    switch (style) {
    case Style::integer:
        format_->setMaximumFractionDigits(0);
        break;
    case Style::oneDecimal:
        format_->setMinimumFractionDigits(1);
        format_->setMaximumFractionDigits(1);
        format_->setRoundingMode(icu::NumberFormat::kRoundDown);
        break;
    case Style::percent:
        // The number already is a percentage: ICU's percent style would multiply it by 100.
        if (auto* decimal = dynamic_cast<icu::DecimalFormat*>(format_.get())) {
            decimal->setMultiplier(1);
        }
        format_->setMaximumFractionDigits(0);
        break;
    }
}

MailNumberFormatter::~MailNumberFormatter() = default;
MailNumberFormatter::MailNumberFormatter(MailNumberFormatter&&) noexcept = default;

std::optional<std::string> MailNumberFormatter::string(double number) const {
    if (!format_) {
        return std::nullopt;
    }
    icu::UnicodeString text;
    format_->format(number, text);
    return utf8(text);
}

std::optional<std::string> MailNumberFormatter::string(std::int64_t number) const {
    if (!format_) {
        return std::nullopt;
    }
    icu::UnicodeString text;
    format_->format(static_cast<int64_t>(number), text);
    return utf8(text);
}

/// The texts and years of the local days asked for so far, by day number since the epoch.
struct MailDateFormatter::Days {
    struct Day {
        std::optional<std::optional<std::int32_t>> year;
        std::optional<std::optional<std::string>> text;
    };
    /// Enough for the days of any one mailbox; past it the table starts again.
    static constexpr std::size_t limit = 8'192;

    std::mutex mutex;
    std::unordered_map<std::int64_t, Day> days; // guarded by mutex

    /// The local day's entry, made when missing.
    Day& day(const icu::DateFormat& format, UDate date) {
        std::int32_t raw = 0;
        std::int32_t daylight = 0;
        UErrorCode status = U_ZERO_ERROR;
        format.getTimeZone().getOffset(date, false, raw, daylight, status);
        const auto local = date + (U_SUCCESS(status) ? raw + daylight : 0);
        const auto number = static_cast<std::int64_t>(std::floor(local / U_MILLIS_PER_DAY));
        if (days.size() >= limit && !days.contains(number)) {
            days.clear();
        }
        return days[number];
    }
};

MailDateFormatter::MailDateFormatter(Style style, const Platform::Foundation::Locale& locale,
                                     std::string_view timeZone) {
    const auto time = style == Style::mediumDateTime ? icu::DateFormat::kShort : icu::DateFormat::kNone;
    format_.reset(icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium, time, icuLocale(locale)));
    if (format_) {
        setTimeZone(*format_, timeZone);
    }
}

MailDateFormatter::MailDateFormatter(std::string_view skeleton, const Platform::Foundation::Locale& locale,
                                     std::string_view timeZone) {
    UErrorCode status = U_ZERO_ERROR;
    const auto where = icuLocale(locale);
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(where, status));
    if (U_FAILURE(status)) {
        return;
    }
    const auto pattern = generator->getBestPattern(icu::UnicodeString::fromUTF8(skeleton), status);
    if (U_FAILURE(status)) {
        return;
    }
    auto format = std::make_unique<icu::SimpleDateFormat>(pattern, where, status);
    if (U_FAILURE(status)) {
        return;
    }
    format_ = std::move(format);
    setTimeZone(*format_, timeZone);
    if (skeleton.find_first_of("aBbhHkKjJCmsSAvVzZOxX") == std::string_view::npos) {
        days_ = std::make_unique<Days>();
    }
}

MailDateFormatter::~MailDateFormatter() = default;
MailDateFormatter::MailDateFormatter(MailDateFormatter&&) noexcept = default;

std::optional<std::string> MailDateFormatter::string(Platform::Foundation::Date date) const {
    if (!format_) {
        return std::nullopt;
    }
    const auto format = [&] {
        icu::UnicodeString text;
        format_->format(udate(date), text);
        return utf8(text);
    };
    if (!days_) {
        return format();
    }
    const std::lock_guard lock(days_->mutex);
    auto& day = days_->day(*format_, udate(date));
    if (!day.text) {
        day.text = format();
    }
    return *day.text;
}

std::optional<std::int32_t> MailDateFormatter::year(Platform::Foundation::Date date) const {
    if (!format_) {
        return std::nullopt;
    }
    const auto compute = [&] {
        std::unique_ptr<icu::Calendar> calendar(format_->getCalendar()->clone());
        UErrorCode status = U_ZERO_ERROR;
        calendar->setTime(udate(date), status);
        const auto year = calendar->get(UCAL_EXTENDED_YEAR, status);
        return U_SUCCESS(status) ? std::optional<std::int32_t>(year) : std::nullopt;
    };
    if (!days_) {
        return compute();
    }
    const std::lock_guard lock(days_->mutex);
    auto& day = days_->day(*format_, udate(date));
    if (!day.year) {
        day.year = compute();
    }
    return *day.year;
}

MailDisplayFormatters::MailDisplayFormatters(const Platform::Foundation::Locale& locale, std::string_view timeZone)
    : integerFormatter(MailNumberFormatter::Style::integer, locale),
      mediumDateFormatter(MailDateFormatter::Style::mediumDate, locale, timeZone),
      dayMonthFormatter("d MMM", locale, timeZone), dayMonthYearFormatter("d MMM y", locale, timeZone),
      mediumDateTimeFormatter(MailDateFormatter::Style::mediumDateTime, locale, timeZone),
      oneDecimalFormatter(MailNumberFormatter::Style::oneDecimal, locale),
      percentFormatter(MailNumberFormatter::Style::percent, locale) {}

const MailDisplayFormatters& MailDisplayFormatters::shared() {
    static const MailDisplayFormatters formatters(Platform::Foundation::Locale::current());
    return formatters;
}

const MailNumberFormatter& integerFormatter() {
    return MailDisplayFormatters::shared().integerFormatter;
}
const MailDateFormatter& mediumDateFormatter() {
    return MailDisplayFormatters::shared().mediumDateFormatter;
}
const MailDateFormatter& dayMonthFormatter() {
    return MailDisplayFormatters::shared().dayMonthFormatter;
}
const MailDateFormatter& dayMonthYearFormatter() {
    return MailDisplayFormatters::shared().dayMonthYearFormatter;
}
const MailDateFormatter& mediumDateTimeFormatter() {
    return MailDisplayFormatters::shared().mediumDateTimeFormatter;
}
const MailNumberFormatter& oneDecimalFormatter() {
    return MailDisplayFormatters::shared().oneDecimalFormatter;
}
const MailNumberFormatter& percentFormatter() {
    return MailDisplayFormatters::shared().percentFormatter;
}

std::string formattedCount(const MailNumberFormatter& formatter, std::int64_t number) {
    if (auto text = formatter.string(number)) {
        return *std::move(text);
    }
    return std::to_string(number);
}

} // namespace InboxSweepModule
