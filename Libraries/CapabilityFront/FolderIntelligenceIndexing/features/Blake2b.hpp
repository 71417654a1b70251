#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace CapabilityFront::Blake2b {

/// The unkeyed BLAKE2b digest of `bytes`, `digestLength` bytes long (the length is part of the parameter block, so
/// a short digest is not a prefix of a longer one). Throws `std::invalid_argument` outside 1 to 64.
[[nodiscard]] std::vector<std::uint8_t> hash(std::span<const std::uint8_t> bytes, std::size_t digestLength);

/// `hash` of the UTF-8 bytes of `text` as lowercase hexadecimal, two digits per byte.
[[nodiscard]] std::string hexDigest(std::string_view text, std::size_t digestLength);

} // namespace CapabilityFront::Blake2b
