/*
 * Builds typed tasks around the folder models and defines the values they take and return. Each
 * builder reads the expected feature count from the model's description, then hands MLTask an
 * encoder that checks and names the inputs and a decoder that turns the model's outputs into a
 * value. A wrong input size throws before prediction, and an output that is absent or of the wrong
 * kind throws under its own name. The loader overloads fetch the model and pass it to the
 * overloads that take a pointer.
 */
#include <CapabilityFront/FolderIntelligenceModels/FolderIntelligenceModels.hpp>

#include <CapabilityFront/FolderIntelligenceModels/FolderIntelligenceError.hpp>
#include <Platform/Foundation/ValueEquality.hpp>

#include <cmath>
#include <string>

namespace CapabilityFront {

using Platform::Foundation::valuesEqual;
using Platform::ModelRuntime::ArrayDataType;
using Platform::ModelRuntime::FeatureProvider;
using Platform::ModelRuntime::FeatureType;
using Platform::ModelRuntime::FeatureValue;
using Platform::ModelRuntime::MultiArray;

ColdPrediction::ColdPrediction(double rawValue) : rawValue_(rawValue) {}

bool operator==(const ColdPrediction& a, const ColdPrediction& b) {
    return valuesEqual(a.rawValue_, b.rawValue_);
}

LineageModelInput::LineageModelInput(std::map<std::string, double> features, std::string anchorHash,
                                     std::string bundleIDHash)
    : features_(std::move(features)), anchorHash_(std::move(anchorHash)), bundleIDHash_(std::move(bundleIDHash)) {}

LineageModelOutput::LineageModelOutput(double ownerProbability, std::string priorTop1BundleHash, double priorTop1Score)
    : ownerProbability_(ownerProbability), priorTop1BundleHash_(std::move(priorTop1BundleHash)),
      priorTop1Score_(priorTop1Score) {}

bool operator==(const LineageModelOutput& a, const LineageModelOutput& b) {
    return valuesEqual(a.ownerProbability_, b.ownerProbability_) &&
           valuesEqual(a.priorTop1BundleHash_, b.priorTop1BundleHash_) &&
           valuesEqual(a.priorTop1Score_, b.priorTop1Score_);
}

ArchetypeAssignment::ArchetypeAssignment(std::int64_t clusterID, std::vector<double> distances)
    : clusterID_(clusterID), distances_(std::move(distances)) {}

bool operator==(const ArchetypeAssignment& a, const ArchetypeAssignment& b) {
    return valuesEqual(a.clusterID_, b.clusterID_) && valuesEqual(a.distances_, b.distances_);
}

NamedArchetypeAssignment::NamedArchetypeAssignment(ArchetypeAssignment assignment,
                                                   std::optional<std::string> archetypeName)
    : assignment_(std::move(assignment)), archetypeName_(std::move(archetypeName)) {}

bool operator==(const NamedArchetypeAssignment& a, const NamedArchetypeAssignment& b) {
    return valuesEqual(a.assignment_, b.assignment_) && valuesEqual(a.archetypeName_, b.archetypeName_);
}

double ColdPrediction::timeToNextEvent() const {
    return std::exp(rawValue_);
}

// The position in the list is the cluster number, so an empty entry must stay in place to keep
// later names aligned. The list "a", none, "c" gives 0 to "a" and 2 to "c", and name(1) then
// returns nothing.
ArchetypeNameMapping ArchetypeNameMapping::orderedNames(const std::vector<std::optional<std::string>>& names) {
    std::map<std::int64_t, std::string> byCluster;
    for (std::size_t index = 0; index < names.size(); ++index) {
        if (names[index]) {
            byCluster.emplace(static_cast<std::int64_t>(index), *names[index]);
        }
    }
    return ArchetypeNameMapping(std::move(byCluster));
}

std::optional<std::string> ArchetypeNameMapping::name(std::int64_t forCluster) const {
    const auto found = names_.find(forCluster);
    if (found == names_.end()) {
        return std::nullopt;
    }
    return found->second;
}

namespace FolderIntelligenceModels {
namespace {

std::int64_t count(std::size_t size) {
    return static_cast<std::int64_t>(size);
}

// Shared by the encoders; it throws before a provider is built, so a vector of the wrong length
// never reaches the model.
void checkCount(std::int64_t expected, std::size_t actual) {
    if (count(actual) != expected) {
        throw FolderIntelligenceError::invalidFeatureCount(expected, count(actual));
    }
}

// Accepts only a multi-array input called "features" whose constraint has two dimensions, and
// returns the second: a shape of 1 by 24 means 24 features. Without such an input the task cannot
// be built.
std::int64_t archetypeFeatureCount(const Platform::ModelRuntime::Model& model) {
    for (const auto& input : model.description().inputs) {
        if (input.name == "features" && input.type == FeatureType::multiArray && input.multiArrayConstraint &&
            input.multiArrayConstraint->first.size() == 2) {
            return input.multiArrayConstraint->first[1];
        }
    }
    throw FolderIntelligenceError::unexpectedModelInput("features");
}

// Handles models that name the cluster themselves and models that give only distances. The
// distances are required in both cases, but they may be empty when "cluster_id" is present.
ArchetypeAssignment decodeArchetype(const FeatureProvider& output) {
    auto distances = doublesOutput("distances", output);
    if (output.featureValue("cluster_id") != nullptr) {
        // The cluster arrives as a floating-point number and loses its fraction here, so 2.7
        // becomes 2. The range check must come before the cast, because converting a double that
        // does not fit the integer type is undefined.
        const double cluster = std::trunc(scalarOutput("cluster_id", output));
        // Beyond what a cluster number can be: refused rather than wrapped.
        if (!std::isfinite(cluster) || cluster < -9.2e18 || cluster > 9.2e18) {
            throw FolderIntelligenceError::unexpectedModelOutput("cluster_id");
        }
        return ArchetypeAssignment(static_cast<std::int64_t>(cluster), std::move(distances));
    }
    if (distances.empty()) {
        throw FolderIntelligenceError::unexpectedModelOutput("distances");
    }
    // Picks the index of the smallest distance as the cluster. The strict comparison keeps the
    // first of equal values: 3.5, 1.2, 1.2 gives cluster 1.
    std::size_t best = 0;
    for (std::size_t index = 1; index < distances.size(); ++index) {
        if (distances[index] < distances[best]) { // a NaN never compares smaller
            best = index;
        }
    }
    return ArchetypeAssignment(count(best), std::move(distances));
}

// The count is captured by value because the encoder outlives this call.
ArchetypeTask::Encoder archetypeEncoder(std::int64_t n) {
    return [n](const std::vector<double>& features) {
        checkCount(n, features.size());
        // One row of n values, so the linear index below is also the feature's column. Elements
        // are declared float32, which holds less precision than the incoming doubles.
        MultiArray array({1, n}, ArrayDataType::float32);
        for (std::size_t index = 0; index < features.size(); ++index) {
            array.set(index, features[index]);
        }
        FeatureProvider provider;
        provider.set("features", FeatureValue(std::move(array)));
        return provider;
    };
}

} // namespace

// A missing feature, a feature of another kind and an empty array all end in the same error, so
// callers need no check of their own before reading element 0.
double scalarOutput(std::string_view named, const FeatureProvider& in) {
    const FeatureValue* value = in.featureValue(named);
    const MultiArray* array = value != nullptr ? value->multiArrayValue() : nullptr;
    if (array == nullptr || array->count() == 0) {
        throw FolderIntelligenceError::unexpectedModelOutput(std::string(named));
    }
    return (*array)[0];
}

// Unlike scalarOutput, this accepts an array with no elements and returns an empty vector;
// decodeArchetype checks for that itself where it needs at least one distance.
std::vector<double> doublesOutput(std::string_view named, const FeatureProvider& in) {
    const FeatureValue* value = in.featureValue(named);
    const MultiArray* array = value != nullptr ? value->multiArrayValue() : nullptr;
    if (array == nullptr) {
        throw FolderIntelligenceError::unexpectedModelOutput(std::string(named));
    }
    std::vector<double> values(array->count());
    for (std::size_t index = 0; index < values.size(); ++index) {
        values[index] = (*array)[index];
    }
    return values;
}

ColdTask makeColdTask(ModelPointer model) {
    // Counted before the model pointer is moved into the task. Every declared input counts,
    // whatever its type, since this model takes one scalar input per feature.
    const auto n = count(model->description().inputs.size());
    return ColdTask(
        std::move(model),
        [n](const std::vector<double>& features) {
            checkCount(n, features.size());
            FeatureProvider provider;
            for (std::size_t index = 0; index < features.size(); ++index) {
                // The position in the vector decides the input name: with three inputs the values
                // go to "feature_0", "feature_1" and "feature_2", so callers must keep the model's
                // order.
                provider.set("feature_" + std::to_string(index), FeatureValue(features[index]));
            }
            return provider;
        },
        [](const FeatureProvider& output) { return ColdPrediction(scalarOutput("prediction", output)); });
}

LineageTask makeLineageTask(ModelPointer model) {
    std::int64_t n = 0;
    for (const auto& input : model->description().inputs) {
        // Only double inputs are counted, because the two hashes are set separately by the encoder
        // and are not part of the features map.
        n += input.type == FeatureType::double_ ? 1 : 0;
    }
    return LineageTask(
        std::move(model),
        [n](const LineageModelInput& input) {
            // Only the number of features is compared; their names go to the model as the map
            // gives them.
            checkCount(n, input.features().size());
            FeatureProvider provider;
            for (const auto& [name, value] : input.features()) {
                provider.set(name, FeatureValue(value));
            }
            provider.set("anchor_hash", FeatureValue(input.anchorHash()));
            provider.set("bundle_id_hash", FeatureValue(input.bundleIDHash()));
            return provider;
        },
        [](const FeatureProvider& output) {
            const FeatureValue* bundleHash = output.featureValue("prior_top1_bundle_hash");
            if (bundleHash == nullptr) {
                throw FolderIntelligenceError::unexpectedModelOutput("prior_top1_bundle_hash");
            }
            // The score is read as a plain double, while the owner probability below is element 0
            // of a multi-array; the two are not interchangeable.
            const FeatureValue* score = output.featureValue("prior_top1_score");
            if (score == nullptr || score->doubleValue() == nullptr) {
                throw FolderIntelligenceError::unexpectedModelOutput("prior_top1_score");
            }
            const double probability = scalarOutput("owner_probability", output);
            return LineageModelOutput(probability, bundleHash->stringValue(), *score->doubleValue());
        });
}

ArchetypeTask makeArchetypeTask(ModelPointer model) {
    // Must run before the move on the next line, which gives the pointer away. A model without a
    // suitable "features" input fails here, not at the first prediction.
    const auto n = archetypeFeatureCount(*model);
    return ArchetypeTask(std::move(model), archetypeEncoder(n), decodeArchetype);
}

NamedArchetypeTask makeNamedArchetypeTask(ModelPointer model, ArchetypeNameMapping nameMapping) {
    // Reuses the plain archetype task and adds the name after its decoder. A cluster without an
    // entry in the mapping still yields its assignment, only with no name.
    return makeArchetypeTask(std::move(model)).mapOutput([mapping = std::move(nameMapping)](ArchetypeAssignment a) {
        auto name = mapping.name(a.clusterID());
        return NamedArchetypeAssignment(std::move(a), std::move(name));
    });
}

// The loader keeps no models, so every call to these overloads loads one again. To share a loaded
// archetype model between the plain and the named task, pass the same pointer to the overloads
// above.
ColdTask makeColdTask(const FolderIntelligenceModelLoader& loader) {
    return makeColdTask(loader.loadModel(FolderIntelligenceModelAsset::cold));
}
LineageTask makeLineageTask(const FolderIntelligenceModelLoader& loader) {
    return makeLineageTask(loader.loadModel(FolderIntelligenceModelAsset::lineage));
}
ArchetypeTask makeArchetypeTask(const FolderIntelligenceModelLoader& loader) {
    return makeArchetypeTask(loader.loadModel(FolderIntelligenceModelAsset::archetypes));
}
NamedArchetypeTask makeNamedArchetypeTask(const FolderIntelligenceModelLoader& loader,
                                          ArchetypeNameMapping nameMapping) {
    return makeNamedArchetypeTask(loader.loadModel(FolderIntelligenceModelAsset::archetypes), std::move(nameMapping));
}

} // namespace FolderIntelligenceModels
} // namespace CapabilityFront
