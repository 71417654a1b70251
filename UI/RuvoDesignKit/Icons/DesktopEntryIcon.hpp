#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace RuvoDesignKit {

/// The `Icon` value of a desktop entry's "[Desktop Entry]" group: the first unlocalised `Icon` key there, trimmed,
/// with the string escapes (\s \n \t \r \\) resolved. None without that group, without the key, or for an empty
/// value. Any bytes are accepted.
[[nodiscard]] std::optional<std::string> desktopEntryIcon(std::string_view contents);

/// Whether `bundleIdentifier` can name a desktop entry file ("<identifier>.desktop") without leaving its folder:
/// not empty, not "." or "..", no "/" and no NUL.
[[nodiscard]] bool isDesktopEntryName(std::string_view bundleIdentifier);

} // namespace RuvoDesignKit
