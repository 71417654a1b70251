/*
 * Computes a SHA-256 digest with a fresh OpenSSL context for each call, and spells it in
 * hexadecimal on request.
 */
#include <Platform/Foundation/SHA256.hpp>

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace Platform::Foundation {
namespace {

struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

} // namespace

SHA256::Digest SHA256::hash(std::string_view bytes) {
    // The deleter frees the context on each way out, the throw included.
    std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    Digest digest{};
    unsigned int length = 0;
    // The chain stops at the first failure, so a null context is not passed on; these calls return
    // 1 on success.
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1 || length != digest.size()) {
        throw std::runtime_error("OpenSSL could not compute a SHA-256 digest");
    }
    return digest;
}

std::string SHA256::hexDigest(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    const Digest digest = hash(bytes);
    std::string text;
    text.reserve(digest.size() * 2);
    for (const std::uint8_t byte : digest) {
        // The high four bits come first: 0xA7 gives "a", then "7".
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 0x0F]);
    }
    return text;
}

} // namespace Platform::Foundation
