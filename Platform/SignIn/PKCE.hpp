#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::SignIn {

/// Base64 with the URL alphabet and no padding (RFC 4648, section 5).
[[nodiscard]] std::string base64URLEncoded(std::span<const unsigned char> bytes);
/// The bytes of unpadded (or padded) URL-alphabet Base64; nothing for any other text.
[[nodiscard]] std::optional<std::vector<unsigned char>> base64URLDecoded(std::string_view text);

/// `count` bytes from the system's cryptographic generator, Base64URL-encoded. Throws `SignInError` when it has none to
/// give.
[[nodiscard]] std::string randomURLSafeText(std::size_t count);

/// A proof key for one authorization request (RFC 7636, method S256).
struct PKCE {
    /// 43 characters from 32 random bytes.
    std::string codeVerifier;
    /// Base64URL of the verifier's SHA-256.
    std::string codeChallenge;

    [[nodiscard]] static PKCE make();
    [[nodiscard]] static std::string challenge(std::string_view verifier);
};

} // namespace Platform::SignIn
