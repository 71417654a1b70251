#pragma once

#include <string>
#include <string_view>

namespace CapabilityFront::LineageHashing {

/// "b_" and the 8-byte BLAKE2b hex digest of the identifier exactly as given; what the lineage model sees of an app.
[[nodiscard]] std::string bundleHash(std::string_view bundleID);

/// "a_" and the 8-byte BLAKE2b hex digest of an anchor path exactly as given.
[[nodiscard]] std::string anchorHash(std::string_view anchorPath);

} // namespace CapabilityFront::LineageHashing
