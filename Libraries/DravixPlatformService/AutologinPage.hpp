#pragma once

#include <optional>
#include <string_view>

namespace DravixPlatformService {

/// The web pages an auto-login link can be fetched for.
enum class AutologinPage { quorviHolidayGift };

/// What the link request sends for the page.
[[nodiscard]] constexpr std::string_view rawValue(AutologinPage) {
    return "quorvi-website:dravix-holiday-gift";
}

[[nodiscard]] constexpr std::optional<AutologinPage> autologinPage(std::string_view raw) {
    if (raw == "quorvi-website:dravix-holiday-gift") {
        return AutologinPage::quorviHolidayGift;
    }
    return std::nullopt;
}

} // namespace DravixPlatformService
