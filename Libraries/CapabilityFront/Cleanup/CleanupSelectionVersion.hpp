#pragma once

#include <string>
#include <string_view>
#include <vector>

/// A selection version: 16 lowercase hexadecimal digits naming one state of a scan's selection, compared only as a
/// whole.
namespace CapabilityFront::CleanupSelectionVersion {

/// The first 8 bytes of the SHA-256 of the scan identifier and the leaves in NFC scalar order (duplicates kept),
/// joined by U+0000; the leaves are hashed as given.
[[nodiscard]] std::string make(std::string_view scanID, const std::vector<std::string>& selectedLeafIDs);

} // namespace CapabilityFront::CleanupSelectionVersion
