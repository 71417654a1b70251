#pragma once

#include <CapabilityFront/FolderIntelligenceModels/FolderIntelligenceModelAsset.hpp>
#include <CapabilityFront/FolderIntelligenceModels/ModelReleaseMetadata.hpp>
#include <Platform/Foundation/Bundle.hpp>
#include <Platform/ModelRuntime/Model.hpp>

#include <memory>
#include <optional>

namespace CapabilityFront {

/// Loads the folder models and their release metadata from the model bundle; caches nothing.
class FolderIntelligenceModelLoader {
public:
    /// Keeps the given bundle as it is; without one, searches for the model bundle from the main bundle.
    FolderIntelligenceModelLoader(const std::optional<Platform::Foundation::Bundle>& bundle,
                                  Platform::ModelRuntime::ModelConfiguration configuration);

    [[nodiscard]] const Platform::Foundation::Bundle& bundle() const { return *bundle_; }
    [[nodiscard]] const Platform::ModelRuntime::ModelConfiguration& configuration() const { return *configuration_; }

    /// A newly loaded model, from "<asset>.mlmodelc" when present, else from "<asset>.mlmodel".
    [[nodiscard]] std::shared_ptr<const Platform::ModelRuntime::Model>
    loadModel(FolderIntelligenceModelAsset asset) const;
    [[nodiscard]] ModelReleaseMetadata loadReleaseMetadata() const;

private:
    std::shared_ptr<const Platform::Foundation::Bundle> bundle_;
    std::shared_ptr<const Platform::ModelRuntime::ModelConfiguration> configuration_;
};

} // namespace CapabilityFront
