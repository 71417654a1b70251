#include <CapabilityFront/Cleanup/CleanupSelectionVersion.hpp>

#include <Platform/Foundation/SHA256.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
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
        std::string_view key;
        const std::string* given;
        /// Eight key bytes past the prefix every key shares, big-endian, so most comparisons touch no text.
        std::uint64_t head = 0;
    };
    std::vector<std::string> composed;
    std::vector<Leaf> leaves;
    leaves.reserve(selectedLeafIDs.size());
    std::size_t length = scanID.size();
    for (const auto& id : selectedLeafIDs) {
        length += id.size() + 1;
        if (isASCII(id)) {
            leaves.push_back({id, &id});
        } else {
            composed.push_back(Platform::Foundation::Unicode::canonicalComposition(id));
            leaves.push_back({{}, &id});
        }
    }
    // The composed forms are all made before any view of them is taken.
    auto next = composed.begin();
    for (auto& leaf : leaves) {
        if (leaf.key.data() == nullptr && !leaf.given->empty()) {
            leaf.key = *next++;
        }
    }
    std::size_t shared = leaves.empty() ? 0 : leaves.front().key.size();
    for (const auto& leaf : leaves) {
        const auto first = leaves.front().key;
        const auto limit = std::min(shared, leaf.key.size());
        shared = static_cast<std::size_t>(
            std::mismatch(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(limit), leaf.key.begin()).first -
            first.begin());
    }
    for (auto& leaf : leaves) {
        for (std::size_t index = shared; index < shared + 8; ++index) {
            leaf.head = (leaf.head << 8) | (index < leaf.key.size() ? static_cast<unsigned char>(leaf.key[index]) : 0U);
        }
    }
    // Equal heads compare the whole keys (a key shorter than another it begins has the smaller head or the same).
    // Leaves equal in NFC but not in bytes fall back to their bytes, so the listing order never matters.
    std::ranges::sort(leaves, [](const Leaf& a, const Leaf& b) {
        if (a.head != b.head) {
            return a.head < b.head;
        }
        const int order = a.key.compare(b.key);
        return order != 0 ? order < 0 : *a.given < *b.given;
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
