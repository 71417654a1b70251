#include <Platform/Foundation/ListFormatter.hpp>

#include <Platform/Foundation/ICULocale.hpp>

#include <unicode/listformatter.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>
#include <unicode/unistr.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform::Foundation {

struct ListFormatter::ICUFormat {
    std::unique_ptr<icu::ListFormatter> formatter;
};

namespace {

std::string plainJoin(std::span<const std::string> items) {
    std::string joined;
    for (std::size_t index = 0; index < items.size(); ++index) {
        joined += index == 0 ? "" : ", ";
        joined += items[index];
    }
    return joined;
}

} // namespace

ListFormatter::ListFormatter() : ListFormatter(Locale::current()) {}

ListFormatter::ListFormatter(const Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::ListFormatter> formatter(
        icu::ListFormatter::createInstance(icuLocale(locale), ULISTFMT_TYPE_AND, ULISTFMT_WIDTH_WIDE, status));
    if (U_SUCCESS(status) && formatter) {
        format_ = std::make_unique<ICUFormat>(ICUFormat{std::move(formatter)});
    }
}

ListFormatter::~ListFormatter() = default;

std::string ListFormatter::string(std::span<const std::string> items) const {
    if (items.size() < 2) {
        return items.empty() ? std::string() : items.front();
    }
    if (!format_) {
        return plainJoin(items);
    }
    std::vector<icu::UnicodeString> units;
    units.reserve(items.size());
    for (const auto& item : items) {
        units.push_back(icu::UnicodeString::fromUTF8(icu::StringPiece(item.data(), static_cast<int32_t>(item.size()))));
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString text;
    {
        const std::lock_guard lock(mutex_);
        format_->formatter->format(units.data(), static_cast<int32_t>(units.size()), text, status);
    }
    if (U_FAILURE(status)) {
        return plainJoin(items);
    }
    std::string result;
    text.toUTF8String(result);
    return result;
}

} // namespace Platform::Foundation
