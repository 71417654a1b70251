/*
 * Turns a locale's identifier into ICU's locale by way of its language tag.
 */
#include <Platform/Foundation/ICULocale.hpp>

namespace Platform::Foundation {

icu::Locale icuLocale(const Locale& locale) {
    const auto tag = locale.identifier();
    if (tag.empty()) {
        return icu::Locale::getRoot();
    }
    // ICU calls return at once when the status already holds a failure.
    UErrorCode status = U_ZERO_ERROR;
    auto result = icu::Locale::forLanguageTag(tag, status);
    return U_FAILURE(status) ? icu::Locale::getRoot() : result;
}

} // namespace Platform::Foundation
