#include <CapabilityFront/Cleanup/CleanupSelectionVersion.hpp>

#include <Platform/Foundation/SHA256.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <cstddef>
#include <numeric>

namespace CapabilityFront::CleanupSelectionVersion {

namespace {

bool isASCII(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

std::string make(std::string_view scanID, const std::vector<std::string>& selectedLeafIDs) {
    // UTF-8 byte order of the NFC forms is their scalar order; ASCII identifiers are their own NFC form.
    struct Leaf {
        std::string key;
        const std::string* given;
    };
    std::vector<Leaf> leaves;
    leaves.reserve(selectedLeafIDs.size());
    std::size_t length = scanID.size();
    for (const auto& id : selectedLeafIDs) {
        leaves.push_back({isASCII(id) ? std::string() : Platform::Foundation::Unicode::canonicalComposition(id), &id});
        length += id.size() + 1;
    }
    const auto key = [](const Leaf& leaf) -> std::string_view {
        return leaf.key.empty() ? std::string_view(*leaf.given) : std::string_view(leaf.key);
    };
    // Leaves equal in NFC but not in bytes fall back to their bytes, so the listing order never matters.
    std::ranges::sort(leaves, [&key](const Leaf& a, const Leaf& b) {
        const auto ka = key(a);
        const auto kb = key(b);
        return ka != kb ? ka < kb : *a.given < *b.given;
    });

    std::string joined;
    joined.reserve(length);
    joined += scanID;
    for (const auto& leaf : leaves) {
        joined += '\0';
        joined += *leaf.given;
    }
    const auto digest = Platform::Foundation::SHA256::hash(joined);
    static constexpr char digits[] = "0123456789abcdef";
    std::string version(16, '0');
    for (std::size_t index = 0; index < 8; ++index) {
        version[2 * index] = digits[digest[index] >> 4];
        version[2 * index + 1] = digits[digest[index] & 0x0F];
    }
    return version;
}

} // namespace CapabilityFront::CleanupSelectionVersion
