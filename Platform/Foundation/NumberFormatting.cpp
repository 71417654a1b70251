#include <Platform/Foundation/NumberFormatting.hpp>

#include <Platform/Foundation/ICULocale.hpp>

#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

#include <fmt/format.h>

namespace Platform::Foundation {

namespace {

namespace number = icu::number;

/// The formatted text in UTF-8; empty when ICU failed.
std::string utf8(const number::FormattedNumber& formatted, UErrorCode status) {
    const auto text = formatted.toString(status);
    if (U_FAILURE(status)) {
        return {};
    }
    std::string result;
    text.toUTF8String(result);
    return result;
}

std::string written(const number::LocalizedNumberFormatter& formatter, double value) {
    UErrorCode status = U_ZERO_ERROR;
    auto formatted = formatter.formatDouble(value, status);
    return utf8(formatted, status);
}

std::string written(const number::LocalizedNumberFormatter& formatter, std::int64_t value) {
    UErrorCode status = U_ZERO_ERROR;
    auto formatted = formatter.formatInt(value, status);
    return utf8(formatted, status);
}

} // namespace

std::string NumberFormatting::fixed(double value, int fractionDigits, const Locale& locale) {
    const auto formatter = number::NumberFormatter::withLocale(icuLocale(locale))
                               .precision(number::Precision::fixedFraction(fractionDigits))
                               .grouping(UNUM_GROUPING_OFF);
    auto text = written(formatter, value);
    return text.empty() ? fmt::format("{:.{}f}", value, fractionDigits) : text;
}

std::string NumberFormatting::percent(double value, const Locale& locale) {
    const auto formatter = number::NumberFormatter::withLocale(icuLocale(locale))
                               .unit(icu::NoUnit::percent())
                               .scale(number::Scale::powerOfTen(2))
                               .precision(number::Precision::integer());
    auto text = written(formatter, value);
    return text.empty() ? fmt::format("{:.0f}%", value * 100) : text;
}

std::string NumberFormatting::compactName(std::int64_t value, const Locale& locale) {
    const auto formatter =
        number::NumberFormatter::withLocale(icuLocale(locale)).notation(number::Notation::compactShort());
    auto text = written(formatter, value);
    return text.empty() ? fmt::format("{}", value) : text;
}

} // namespace Platform::Foundation
