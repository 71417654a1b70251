#include <Platform/Links/DravixLinkPolicy.hpp>

#include <algorithm>
#include <cctype>

namespace Platform::Links {

namespace {

bool sameScheme(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

bool DravixLinkPolicy::isWebLink(const Foundation::URL& url) {
    const auto host = url.host();
    return sameScheme(url.scheme(), "https") && host && !host->empty();
}

bool DravixLinkPolicy::isVerified(const Foundation::URL& url, const std::vector<std::string>& appSchemes) {
    if (isWebLink(url)) {
        return true;
    }
    const std::string scheme = url.scheme();
    return !scheme.empty() &&
           std::ranges::any_of(appSchemes, [&](const std::string& allowed) { return sameScheme(scheme, allowed); });
}

} // namespace Platform::Links
