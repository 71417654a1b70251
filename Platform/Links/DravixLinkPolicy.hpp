#pragma once

#include <Platform/Foundation/URL.hpp>

#include <string>
#include <vector>

namespace Platform::Links {

/// Which links the system trusts enough to open or fetch.
class DravixLinkPolicy {
public:
    /// An "https" link with a host.
    [[nodiscard]] static bool isWebLink(const Foundation::URL& url);
    /// A web link, or a link whose scheme is one of `appSchemes` (schemes compare without regard to case).
    [[nodiscard]] static bool isVerified(const Foundation::URL& url, const std::vector<std::string>& appSchemes);
};

} // namespace Platform::Links
