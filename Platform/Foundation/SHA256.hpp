#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform::Foundation {

/// SHA-256 (FIPS 180-4) over OpenSSL's EVP interface.
class SHA256 {
public:
    using Digest = std::array<std::uint8_t, 32>;

    /// The digest of `bytes`, taken as they are (no normalisation, no terminator).
    [[nodiscard]] static Digest hash(std::string_view bytes);

    /// The digest as 64 lowercase hexadecimal digits, two per byte in digest order.
    [[nodiscard]] static std::string hexDigest(std::string_view bytes);
};

} // namespace Platform::Foundation
