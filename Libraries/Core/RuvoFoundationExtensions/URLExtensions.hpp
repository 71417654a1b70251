#pragma once

#include <Platform/Foundation/URL.hpp>
#include <Platform/Foundation/UniformType.hpp>

#include <optional>
#include <string_view>

namespace RuvoFoundationExtensions {

/// True when `url` is a file URL whose content type, read from the file's bytes, conforms to `type` (a PNG file
/// conforms to the image type); false for other URLs and for files that are missing or cannot be read.
[[nodiscard]] bool isType(const Platform::Foundation::URL& url, const Platform::Foundation::UniformType& type);

/// A file URL whose name differs from the file on disk only in compatibility forms (an ordinary space where the
/// name on disk holds a narrow no-break space) comes back as the URL of the file on disk. `url` itself when it is
/// not a file URL, when something exists at its path, when its folder cannot be listed or when nothing matches.
[[nodiscard]] Platform::Foundation::URL resolvingExistingFileWhitespace(const Platform::Foundation::URL& url);

/// The web URL a user meant by `text`: trimmed of white space and line breaks, taken as typed when it has the
/// scheme "http" or "https" and a host, otherwise prefixed with "https://" and accepted only when its host
/// contains "." or is "localhost". Absent for blank text and for anything else.
[[nodiscard]] std::optional<Platform::Foundation::URL> validated(std::string_view text);

} // namespace RuvoFoundationExtensions
