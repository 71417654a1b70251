#pragma once

#include <CapabilityFront/FolderIntelligenceModels/FolderIntelligenceModelLoader.hpp>
#include <CapabilityFront/FolderIntelligenceModels/MLTask.hpp>
#include <CapabilityFront/FolderIntelligenceModels/ModelTaskValues.hpp>

#include <memory>
#include <vector>

/// The four tasks of the folder models. Each builder loads its model once and reads from the model's description
/// how many features it takes, so that an input of another size is refused before the model runs.
namespace CapabilityFront::FolderIntelligenceModels {

using ColdTask = MLTask<std::vector<double>, ColdPrediction>;
using LineageTask = MLTask<LineageModelInput, LineageModelOutput>;
using ArchetypeTask = MLTask<std::vector<double>, ArchetypeAssignment>;
using NamedArchetypeTask = MLTask<std::vector<double>, NamedArchetypeAssignment>;
using ModelPointer = std::shared_ptr<const Platform::ModelRuntime::Model>;

[[nodiscard]] ColdTask makeColdTask(const FolderIntelligenceModelLoader& loader);
[[nodiscard]] LineageTask makeLineageTask(const FolderIntelligenceModelLoader& loader);
[[nodiscard]] ArchetypeTask makeArchetypeTask(const FolderIntelligenceModelLoader& loader);
[[nodiscard]] NamedArchetypeTask makeNamedArchetypeTask(const FolderIntelligenceModelLoader& loader,
                                                        ArchetypeNameMapping nameMapping);

/// The same tasks over a model already loaded.
[[nodiscard]] ColdTask makeColdTask(ModelPointer model);
[[nodiscard]] LineageTask makeLineageTask(ModelPointer model);
[[nodiscard]] ArchetypeTask makeArchetypeTask(ModelPointer model);
[[nodiscard]] NamedArchetypeTask makeNamedArchetypeTask(ModelPointer model, ArchetypeNameMapping nameMapping);

/// Element 0 of a non-empty multi-array output; else `unexpectedModelOutput` with the name.
[[nodiscard]] double scalarOutput(std::string_view named, const Platform::ModelRuntime::FeatureProvider& in);
/// Every element of a multi-array output; else `unexpectedModelOutput` with the name.
[[nodiscard]] std::vector<double> doublesOutput(std::string_view named,
                                                const Platform::ModelRuntime::FeatureProvider& in);

} // namespace CapabilityFront::FolderIntelligenceModels
