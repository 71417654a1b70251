#pragma once

#include <cstddef>
#include <string_view>

namespace RSkillContractCore {

/// Checks a text that reaches agents: 1 to `maximum` characters (grapheme clusters), then no file path. Throws
/// `RSkillContractError` for `field`: "must be 1–<maximum> characters" first, else "must not contain a file path".
void validateMessage(std::string_view text, std::string_view field, std::size_t maximum);

/// True when `text` begins with "/" or holds, anywhere and case-sensitively, a root of a file path: the macOS roots
/// ("/Users/", "/private/", "/Volumes/", "/Library/", "file://", "~/") and the Linux ones ("/home/", "/root/",
/// "/media/", "/mnt/", "/run/", "/tmp/", "/var/").
[[nodiscard]] bool looksLikeFilePath(std::string_view text) noexcept;

} // namespace RSkillContractCore
