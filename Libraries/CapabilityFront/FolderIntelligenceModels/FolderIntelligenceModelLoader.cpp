/*
 * Resolves one bundle at construction and reads models and release metadata from it on demand.
 * Bundle and configuration are held as shared const values, so copies of a loader share them.
 */
#include <CapabilityFront/FolderIntelligenceModels/FolderIntelligenceModelLoader.hpp>

#include <CapabilityFront/FolderIntelligenceModels/FolderIntelligenceError.hpp>
#include <CapabilityFront/FolderIntelligenceModels/ModelBundleLocator.hpp>

#include <string>

namespace CapabilityFront {

using Platform::Foundation::Bundle;

// Without a given bundle the search runs here, so construction itself can throw when no model
// bundle is found.
FolderIntelligenceModelLoader::FolderIntelligenceModelLoader(const std::optional<Bundle>& bundle,
                                                             Platform::ModelRuntime::ModelConfiguration configuration)
    : bundle_(std::make_shared<const Bundle>(bundle ? *bundle : locateModelBundle(Bundle::main()))),
      configuration_(std::make_shared<const Platform::ModelRuntime::ModelConfiguration>(configuration)) {}

std::shared_ptr<const Platform::ModelRuntime::Model>
FolderIntelligenceModelLoader::loadModel(FolderIntelligenceModelAsset asset) const {
    const auto name = rawValue(asset);
    if (const auto compiled = bundle_->path(name, "mlmodelc")) {
        return Platform::ModelRuntime::Model::load(*compiled, *configuration_);
    }
    if (const auto source = bundle_->path(name, "mlmodel")) {
        return Platform::ModelRuntime::Model::loadSource(*source, *configuration_);
    }
    throw FolderIntelligenceError::modelNotBundled(std::string(name));
}

// The bundle is always passed, so load takes its first choice and never consults the main bundle
// argument.
ModelReleaseMetadata FolderIntelligenceModelLoader::loadReleaseMetadata() const {
    return ModelReleaseMetadata::load(*bundle_, Bundle::main());
}

} // namespace CapabilityFront
