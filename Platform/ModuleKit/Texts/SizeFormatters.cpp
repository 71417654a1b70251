#include <Platform/ModuleKit/Texts/SizeFormatters.hpp>

#include <Platform/Foundation/ByteCountFormatter.hpp>

#include <fmt/format.h>

#include <algorithm>

namespace Platform::ModuleKit {

const ByteSizeNodeFormatter& ByteSizeNodeFormatter::shared() {
    static const ByteSizeNodeFormatter formatter;
    return formatter;
}

std::string ByteSizeNodeFormatter::string(std::int64_t byteCount) const {
    return Foundation::ByteCountFormatter::fileString(std::max<std::int64_t>(byteCount, 0));
}

std::string AnalyticsSizeFormatter::string(std::int64_t byteCount, bool convertToMB) {
    const auto bytes = std::max<std::int64_t>(byteCount, 0);
    if (!convertToMB) {
        return std::to_string(bytes);
    }
    // Whole hundredths of a megabyte, rounded half up, without a float's rounding of large counts.
    const std::int64_t hundredths = bytes / 10'000 + (bytes % 10'000 >= 5'000 ? 1 : 0);
    std::string text = fmt::format("{}.{:02}", hundredths / 100, hundredths % 100);
    while (text.back() == '0') {
        text.pop_back();
    }
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

} // namespace Platform::ModuleKit
