/*
 * Turns a folder model error into text by naming its kind and adding the payload that kind
 * carries: a name, or the two counts.
 */
#include <CapabilityFront/FolderIntelligenceModels/FolderIntelligenceError.hpp>

namespace CapabilityFront {

std::string FolderIntelligenceError::description() const {
    switch (kind_) {
    case Kind::resourceBundleNotFound:
        return "resourceBundleNotFound(bundleName: " + name_ + ")";
    case Kind::modelNotBundled:
        return "modelNotBundled(assetName: " + name_ + ")";
    case Kind::invalidFeatureCount:
        return "invalidFeatureCount(expected: " + std::to_string(expected_) + ", actual: " + std::to_string(actual_) +
               ")";
    case Kind::unexpectedModelInput:
        return "unexpectedModelInput(featureName: " + name_ + ")";
    case Kind::unexpectedModelOutput:
        // Leaves the switch for the shared return below, so every path yields a string.
        break;
    }
    return "unexpectedModelOutput(featureName: " + name_ + ")";
}

} // namespace CapabilityFront
