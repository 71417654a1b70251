/*
 * Turns dates into text through ICU and sorts them into today, yesterday or earlier by the host's
 * local calendar. Both factories put an ICU formatter into a State, and format() later uses it
 * under that State's mutex. When ICU cannot build the formatter the pointer stays null, so the
 * factory still returns an object and the failure shows only as an empty string from format().
 * calendarDay shares none of this and works on C library time alone.
 */
#include <RuvoDesignKit/Attachments/AttachmentDateFormatter.hpp>

#include <unicode/datefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

#include <cmath>
#include <ctime>
#include <mutex>
#include <tuple>

namespace RuvoDesignKit {
namespace {

icu::Locale toICULocale(const Platform::Foundation::Locale& locale) {
    const auto tag = locale.identifier();
    if (tag.empty()) {
        // The C locale: ICU's default for it ("en_US_POSIX"), whose month names are words, not "M03".
        return icu::Locale::getDefault();
    }
    UErrorCode status = U_ZERO_ERROR;
    auto made = icu::Locale::forLanguageTag(tag, status);
    // A tag ICU rejects falls back to the root locale, so a formatter can still be built.
    return U_SUCCESS(status) ? made : icu::Locale::getRoot();
}

std::tuple<int, int, int> localDay(std::time_t when) {
    std::tm parts{};
    localtime_r(&when, &parts);
    return {parts.tm_year, parts.tm_mon, parts.tm_mday};
}

} // namespace

struct AttachmentDateFormatter::State {
    std::mutex mutex;
    std::unique_ptr<icu::DateFormat> formatter; // guarded by mutex: ICU formatters are not safe for concurrent use
};

AttachmentDateFormatter::AttachmentDateFormatter(std::unique_ptr<State> state) : state_(std::move(state)) {}
AttachmentDateFormatter::~AttachmentDateFormatter() = default;

std::unique_ptr<AttachmentDateFormatter>
AttachmentDateFormatter::withPattern(std::string_view pattern, const Platform::Foundation::Locale& locale) {
    auto state = std::make_unique<State>();
    UErrorCode status = U_ZERO_ERROR;
    auto formatter = std::make_unique<icu::SimpleDateFormat>(
        icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size()))),
        toICULocale(locale), status);
    if (U_SUCCESS(status)) {
        state->formatter = std::move(formatter);
    }
    return std::unique_ptr<AttachmentDateFormatter>(new AttachmentDateFormatter(std::move(state)));
}

std::unique_ptr<AttachmentDateFormatter>
AttachmentDateFormatter::shortTime(const Platform::Foundation::Locale& locale) {
    auto state = std::make_unique<State>();
    state->formatter.reset(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, toICULocale(locale)));
    return std::unique_ptr<AttachmentDateFormatter>(new AttachmentDateFormatter(std::move(state)));
}

std::string AttachmentDateFormatter::format(Platform::Foundation::Date date) const {
    const std::lock_guard lock(state_->mutex);
    if (!state_->formatter) {
        return {};
    }
    icu::UnicodeString text;
    // ICU counts in milliseconds since 1970, so 1.5 seconds is passed as 1500.0.
    state_->formatter->format(date.timeIntervalSince1970() * 1000.0, text);
    std::string result;
    text.toUTF8String(result);
    return result;
}

CalendarDay calendarDay(Platform::Foundation::Date date, Platform::Foundation::Date now) {
    // Rounds down, not toward zero: -0.5 becomes -1, still in the second before 1970, where a bare
    // cast would give 0.
    const auto nowSeconds = static_cast<std::time_t>(std::floor(now.timeIntervalSince1970()));
    const auto day = localDay(static_cast<std::time_t>(std::floor(date.timeIntervalSince1970())));
    if (day == localDay(nowSeconds)) {
        return CalendarDay::today;
    }
    std::tm previous{};
    localtime_r(&nowSeconds, &previous);
    // May leave day 0, which mktime normalises: 1 March becomes day 0 of March, the last day of
    // February.
    previous.tm_mday -= 1;
    previous.tm_hour = 12; // midday stays on the same day whatever a daylight-saving change does
    previous.tm_min = previous.tm_sec = 0;
    // Makes mktime work out daylight saving for that day instead of reusing the flag copied from
    // now.
    previous.tm_isdst = -1;
    // A date after today matches neither day, so it too counts as earlier.
    return day == localDay(std::mktime(&previous)) ? CalendarDay::yesterday : CalendarDay::earlier;
}

} // namespace RuvoDesignKit
