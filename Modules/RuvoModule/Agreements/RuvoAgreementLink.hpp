#pragma once

#include <Platform/Foundation/URL.hpp>

#include <optional>
#include <string_view>

namespace RuvoModule {

/// The links the agreements screen's texts may hold.
enum class RuvoAgreementLink { terms, privacy, settings };

/// The link a URL names: only the scheme "ruvo-agreement" with the host "terms", "privacy" or "settings", compared
/// whole and case-sensitively. Anything else names no link, so the screen opens nothing for it.
[[nodiscard]] std::optional<RuvoAgreementLink> agreementLink(const Platform::Foundation::URL& url);
/// The same for a link's text; text that is no URL names no link.
[[nodiscard]] std::optional<RuvoAgreementLink> agreementLink(std::string_view url);

} // namespace RuvoModule
