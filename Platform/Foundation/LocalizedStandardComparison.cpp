#include <Platform/Foundation/LocalizedStandardComparison.hpp>

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>
#include <unicode/unistr.h>

namespace Platform::Foundation {

struct LocalizedStandardComparison::Collator {
    std::unique_ptr<icu::Collator> collator;
};

namespace {

std::unique_ptr<icu::Collator> makeCollator(const Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    const auto tag = locale.identifier();
    auto icuLocale = tag.empty() ? icu::Locale::getRoot() : icu::Locale::forLanguageTag(tag, status);
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        icuLocale = icu::Locale::getRoot();
    }
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icuLocale, status));
    if (U_FAILURE(status) || !collator) {
        status = U_ZERO_ERROR;
        collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    }
    if (collator) {
        // Secondary strength: accents still order names, letter case does not.
        collator->setStrength(icu::Collator::SECONDARY);
        collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
    }
    return collator;
}

} // namespace

LocalizedStandardComparison::LocalizedStandardComparison() : LocalizedStandardComparison(Locale::current()) {}

LocalizedStandardComparison::LocalizedStandardComparison(const Locale& locale)
    : collator_(std::make_unique<Collator>(Collator{makeCollator(locale)})) {}

LocalizedStandardComparison::~LocalizedStandardComparison() = default;
LocalizedStandardComparison::LocalizedStandardComparison(LocalizedStandardComparison&&) noexcept = default;
LocalizedStandardComparison& LocalizedStandardComparison::operator=(LocalizedStandardComparison&&) noexcept = default;

std::weak_ordering LocalizedStandardComparison::operator()(std::string_view a, std::string_view b) const {
    if (!collator_ || !collator_->collator) {
        return a <=> b;
    }
    UErrorCode status = U_ZERO_ERROR;
    const auto result =
        collator_->collator->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                         icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    if (U_FAILURE(status)) {
        return a <=> b;
    }
    return result < 0   ? std::weak_ordering::less
           : result > 0 ? std::weak_ordering::greater
                        : std::weak_ordering::equivalent;
}

std::string LocalizedStandardComparison::sortKey(std::string_view text) const {
    if (!collator_ || !collator_->collator) {
        return std::string(text);
    }
    const auto unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    std::string key(text.size() * 2 + 16, '\0');
    auto length = collator_->collator->getSortKey(unicode, reinterpret_cast<uint8_t*>(key.data()),
                                                  static_cast<int32_t>(key.size()));
    if (length > static_cast<int32_t>(key.size())) {
        key.resize(static_cast<std::size_t>(length));
        length = collator_->collator->getSortKey(unicode, reinterpret_cast<uint8_t*>(key.data()), length);
    }
    // The key ends in a zero byte, which adds nothing to the order.
    key.resize(length > 0 ? static_cast<std::size_t>(length - 1) : 0);
    return key;
}

} // namespace Platform::Foundation
