/*
 * Finds the bundle that holds the folder models. The starting bundle wins if it contains any
 * model; otherwise known bundle names are tried in folders around it and around this library's
 * code.
 */
#include <CapabilityFront/FolderIntelligenceModels/ModelBundleLocator.hpp>

#include <CapabilityFront/FolderIntelligenceModels/FolderIntelligenceError.hpp>
#include <CapabilityFront/FolderIntelligenceModels/FolderIntelligenceModelAsset.hpp>

#include <filesystem>
#include <system_error>
#include <vector>

namespace CapabilityFront {

using Platform::Foundation::Bundle;

namespace {

constexpr const char* bundleNames[] = {"Services_FolderIntelligenceModels.bundle",
                                       "FolderIntelligenceModels.framework"};

bool holdsAnyModel(const Bundle& bundle) {
    for (const auto asset : allFolderIntelligenceModelAssets) {
        if (bundle.path(rawValue(asset), "mlmodelc") || bundle.path(rawValue(asset), "mlmodel")) {
            return true;
        }
    }
    return false;
}

} // namespace

Bundle locateModelBundle(const Bundle& start, const std::optional<Bundle>& code) {
    if (holdsAnyModel(start)) {
        return start;
    }
    // A bundle here is its own resource folder, so the resource and bundle folders coincide.
    std::vector<std::filesystem::path> candidates = {start.resourcePath()};
    if (code) {
        candidates.push_back(code->resourcePath());
    }
    candidates.push_back(start.resourcePath());
    if (code) {
        candidates.push_back(code->resourcePath() / ".."); // left unnormalised
        candidates.push_back(code->resourcePath().parent_path());
    }
    // Folder order outranks name order: a framework in an earlier folder wins over a ".bundle" in
    // a later one.
    for (const auto& folder : candidates) {
        for (const char* name : bundleNames) {
            std::error_code error;
            // With the error code overload, a path that cannot be examined counts as no match and
            // the search goes on.
            if (std::filesystem::is_directory(folder / name, error)) {
                return Bundle(folder / name);
            }
        }
    }
    throw FolderIntelligenceError::resourceBundleNotFound(bundleNames[0]);
}

Bundle locateModelBundle(const Bundle& start) {
    // The address of a function defined in this file identifies the binary that carries this code,
    // and so its bundle.
    return locateModelBundle(start, Bundle::containing(reinterpret_cast<const void*>(&holdsAnyModel)));
}

} // namespace CapabilityFront
