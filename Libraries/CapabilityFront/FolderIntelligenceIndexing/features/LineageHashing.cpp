/*
 * The prefix keeps the two kinds apart: the same text hashed as a bundle and as an anchor never
 * gives equal strings.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/features/Blake2b.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/LineageHashing.hpp>

namespace CapabilityFront::LineageHashing {

std::string bundleHash(std::string_view bundleID) {
    return "b_" + Blake2b::hexDigest(bundleID, 8);
}

std::string anchorHash(std::string_view anchorPath) {
    return "a_" + Blake2b::hexDigest(anchorPath, 8);
}

} // namespace CapabilityFront::LineageHashing
