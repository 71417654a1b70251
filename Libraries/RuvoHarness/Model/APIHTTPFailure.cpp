#include <RuvoHarness/Model/APIHTTPFailure.hpp>

#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace RuvoHarness {
namespace {

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

std::string_view trimmingSpacesAndTabs(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t skipDigits(std::string_view text, std::size_t at) {
    while (at < text.size() && isDigit(text[at])) {
        ++at;
    }
    return at;
}

// Optional sign, digits with an optional fraction (or a fraction alone), optional exponent: the decimal notation
// of the C locale and nothing else, so "inf", "nan" and hexadecimal forms that strtod would take are refused.
bool isDecimalNumber(std::string_view text) {
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        ++at;
    }
    const std::size_t integerEnd = skipDigits(text, at);
    bool hasDigits = integerEnd > at;
    at = integerEnd;
    if (at < text.size() && text[at] == '.') {
        const std::size_t fractionEnd = skipDigits(text, at + 1);
        hasDigits = hasDigits || fractionEnd > at + 1;
        at = fractionEnd;
    }
    if (!hasDigits) {
        return false;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            ++at;
        }
        const std::size_t exponentEnd = skipDigits(text, at);
        if (exponentEnd == at) {
            return false;
        }
        at = exponentEnd;
    }
    return at == text.size();
}

locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

} // namespace

std::optional<std::string> APIHTTPFailure::value(std::string_view name) const {
    if (!headers) {
        return std::nullopt;
    }
    for (const auto& [key, value] : *headers) {
        if (equalIgnoringCase(key, name)) {
            return value;
        }
    }
    return std::nullopt;
}

std::optional<double> APIHTTPFailure::retryAfter() const {
    const auto header = value("Retry-After");
    if (!header) {
        return std::nullopt;
    }
    const std::string text(trimmingSpacesAndTabs(*header));
    if (!isDecimalNumber(text)) {
        return std::nullopt;
    }
    const double seconds = strtod_l(text.c_str(), nullptr, cLocale());
    // A negative wait would reach the retry event as a negative delay; an overflow would reach it as infinity.
    if (!std::isfinite(seconds) || seconds < 0) {
        return std::nullopt;
    }
    return seconds == 0 ? 0.0 : seconds;
}

} // namespace RuvoHarness
