/*
 * Makes the random texts and the SHA-256 challenge that bind a token request to its authorization
 * request, and the Base64URL coding they are written in. PKCE::make draws a verifier and derives
 * the challenge from it.
 */
#include <Platform/SignIn/PKCE.hpp>

#include <Platform/Foundation/Base64.hpp>
#include <Platform/Foundation/SHA256.hpp>
#include <Platform/SignIn/SignInError.hpp>

#include <openssl/rand.h>

namespace Platform::SignIn {

std::string base64URLEncoded(std::span<const unsigned char> bytes) {
    std::string text =
        Foundation::base64Encoded(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    // The bytes FB FF encode to "+/8=", which ends up as "-_8".
    while (!text.empty() && text.back() == '=') {
        text.pop_back();
    }
    for (char& c : text) {
        c = c == '+' ? '-' : c == '/' ? '_' : c;
    }
    return text;
}

std::optional<std::vector<unsigned char>> base64URLDecoded(std::string_view text) {
    std::string standard(text);
    for (char& c : standard) {
        // These belong to the standard alphabet and would otherwise pass through to the decoder as
        // valid.
        if (c == '+' || c == '/') {
            return std::nullopt;
        }
        c = c == '-' ? '+' : c == '_' ? '/' : c;
    }
    if (standard.find('=') == std::string::npos) {
        // A text of 43 characters gets one '=', one of 44 none.
        standard.append((4 - standard.size() % 4) % 4, '=');
    }
    auto bytes = Foundation::base64Decoded(standard);
    if (!bytes) {
        return std::nullopt;
    }
    return std::vector<unsigned char>(bytes->begin(), bytes->end());
}

// The count is in bytes, not characters: 16 bytes give 22 characters.
std::string randomURLSafeText(std::size_t count) {
    std::vector<unsigned char> bytes(count);
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw SignInError(std::string(oauthGeneralErrorDomain), randomnessUnavailable,
                          "The system's random generator gave no bytes.");
    }
    return base64URLEncoded(bytes);
}

PKCE PKCE::make() {
    PKCE pkce;
    pkce.codeVerifier = randomURLSafeText(32);
    pkce.codeChallenge = challenge(pkce.codeVerifier);
    return pkce;
}

std::string PKCE::challenge(std::string_view verifier) {
    // Hashes the verifier's characters, not the bytes they encode.
    const auto digest = Foundation::SHA256::hash(verifier);
    return base64URLEncoded(std::span(reinterpret_cast<const unsigned char*>(digest.data()), digest.size()));
}

} // namespace Platform::SignIn
