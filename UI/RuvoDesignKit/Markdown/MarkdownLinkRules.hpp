#pragma once

#include <Platform/Foundation/URL.hpp>

#include <set>
#include <string>
#include <string_view>

/// The rules the markdown renderer applies to every run that carries a link.
namespace RuvoDesignKit::MarkdownLinkRules {

/// The schemes a link may have to be clickable: "http", "https" and "mailto". Made once.
[[nodiscard]] const std::set<std::string, std::less<>>& allowedSchemes();

/// True when the URL's scheme, lower-cased, is one of `allowedSchemes()`.
[[nodiscard]] bool isClickable(const Platform::Foundation::URL& url);

/// True for a mailto link whose address (the absolute string without its first seven characters) equals the
/// visible text, trimmed of white space and line breaks, ignoring case: an address the parser linked by itself,
/// which the renderer leaves as plain text.
[[nodiscard]] bool isBareMailtoLink(const Platform::Foundation::URL& url, std::string_view text);

} // namespace RuvoDesignKit::MarkdownLinkRules
