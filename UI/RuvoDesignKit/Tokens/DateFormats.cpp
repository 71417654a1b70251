/*
 * Formats dates from an ICU skeleton, letting ICU choose the pattern for each locale. The short
 * format call gathers the current locale and host time zone, then hands over to the full one. That
 * one finds or builds the locale's formatter in State, sets its time zone and formats, all under
 * one lock. The two functions at the end each share a single style across the process.
 */
#include <RuvoDesignKit/Tokens/DateFormats.hpp>

#include <RuvoLoggingCore/NeverDestroyed.hpp>

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <map>
#include <mutex>

namespace RuvoDesignKit {
namespace {

std::string utf8(const icu::UnicodeString& text) {
    std::string result;
    text.toUTF8String(result);
    return result;
}

// An empty or unparsable tag falls back to ICU's root locale, so formatting goes on with neutral
// patterns instead of failing.
icu::Locale icuLocale(const Platform::Foundation::Locale& locale) {
    const auto tag = locale.identifier();
    if (tag.empty()) {
        return icu::Locale::getRoot();
    }
    UErrorCode status = U_ZERO_ERROR;
    auto made = icu::Locale::forLanguageTag(tag, status);
    return U_SUCCESS(status) ? made : icu::Locale::getRoot();
}

/// The locale's formatter for `skeleton`; none when ICU has no data to build it.
std::unique_ptr<icu::SimpleDateFormat> makeFormatter(const icu::Locale& locale, const std::string& skeleton) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status)) {
        return nullptr;
    }
    // Without the hour-length option the generator answers "h:mm a" for "jjmm" and drops the second hour digit.
    const auto pattern =
        generator->getBestPattern(icu::UnicodeString::fromUTF8(skeleton), UDATPG_MATCH_HOUR_FIELD_LENGTH, status);
    if (U_FAILURE(status)) {
        return nullptr;
    }
    auto formatter = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
    return U_SUCCESS(status) ? std::move(formatter) : nullptr;
}

} // namespace

struct DateFormatStyle::State {
    std::string skeleton;
    std::mutex mutex;
    /// By locale tag; guarded by mutex. ICU formatters are not safe for concurrent use, so formatting holds it too.
    std::map<std::string, std::unique_ptr<icu::SimpleDateFormat>, std::less<>> formatters;
};

DateFormatStyle::DateFormatStyle(std::string skeleton) : state_(std::make_unique<State>()) {
    state_->skeleton = std::move(skeleton);
}

DateFormatStyle::~DateFormatStyle() = default;

const std::string& DateFormatStyle::skeleton() const {
    return state_->skeleton;
}

// The host zone is detected anew here, not taken from ICU's cached default, so a changed system
// zone shows at the next call.
std::string DateFormatStyle::format(Platform::Foundation::Date date) const {
    std::unique_ptr<icu::TimeZone> host(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString identifier;
    host->getID(identifier);
    return format(date, Platform::Foundation::Locale::current(), utf8(identifier));
}

std::string DateFormatStyle::format(Platform::Foundation::Date date, const Platform::Foundation::Locale& locale,
                                    std::string_view timeZone) const {
    const auto tag = locale.identifier();
    const std::lock_guard lock(state_->mutex);
    auto found = state_->formatters.find(tag);
    if (found == state_->formatters.end()) {
        // A null result is stored too: a locale whose formatter could not be built is not tried
        // again, and its dates format as empty text.
        found = state_->formatters.emplace(tag, makeFormatter(icuLocale(locale), state_->skeleton)).first;
    }
    if (!found->second) {
        return {};
    }
    auto& formatter = *found->second;
    // The formatter is shared by all zones for a locale, so the zone is set before each use. It
    // takes ownership of the new zone. ICU answers an unknown identifier with a zone that behaves
    // as GMT, not with null.
    formatter.adoptTimeZone(icu::TimeZone::createTimeZone(
        icu::UnicodeString::fromUTF8(icu::StringPiece(timeZone.data(), static_cast<std::int32_t>(timeZone.size())))));
    icu::UnicodeString text;
    // ICU counts milliseconds since 1970, so 1.5 seconds becomes 1500.0.
    formatter.format(date.timeIntervalSince1970() * 1000.0, text);
    return utf8(text);
}

const DateFormatStyle& dayOfYearFormat() {
    static const RuvoLoggingCore::NeverDestroyed<DateFormatStyle> style(std::string("yMMdd"));
    return style.value;
}

const DateFormatStyle& hourAndMinuteFormat() {
    static const RuvoLoggingCore::NeverDestroyed<DateFormatStyle> style(std::string("jjmm"));
    return style.value;
}

} // namespace RuvoDesignKit
