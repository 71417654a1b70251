#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Foundation {

/// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
[[nodiscard]] std::string base64Encoded(std::span<const std::uint8_t> bytes);
/// Appends the standard Base64 of `bytes` to `out`, growing it once.
void appendBase64Encoded(std::string& out, std::span<const std::uint8_t> bytes);

/// The bytes of padded standard Base64; nothing for any other character, a length that is not a multiple of four,
/// or misplaced padding.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> base64Decoded(std::string_view text);

} // namespace Platform::Foundation
