#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace CapabilityFront {

/// How soon a folder sees its next file-system event.
class ColdPrediction {
public:
    ColdPrediction(double rawValue);

    /// The cold model's output: the natural logarithm of the time to the next event.
    [[nodiscard]] double rawValue() const { return rawValue_; }

    /// e to the power of the raw value.
    [[nodiscard]] double timeToNextEvent() const;

    friend bool operator==(const ColdPrediction& a, const ColdPrediction& b);

private:
    double rawValue_;
};

/// One (folder, candidate app) pair for the lineage model.
class LineageModelInput {
public:
    LineageModelInput(std::map<std::string, double> features, std::string anchorHash, std::string bundleIDHash);

    [[nodiscard]] const std::map<std::string, double>& features() const { return features_; }
    [[nodiscard]] const std::string& anchorHash() const { return anchorHash_; }
    [[nodiscard]] const std::string& bundleIDHash() const { return bundleIDHash_; }

private:
    std::map<std::string, double> features_;
    std::string anchorHash_;
    std::string bundleIDHash_;
};

/// The lineage model's three outputs.
class LineageModelOutput {
public:
    LineageModelOutput(double ownerProbability, std::string priorTop1BundleHash, double priorTop1Score);

    [[nodiscard]] double ownerProbability() const { return ownerProbability_; }
    [[nodiscard]] const std::string& priorTop1BundleHash() const { return priorTop1BundleHash_; }
    [[nodiscard]] double priorTop1Score() const { return priorTop1Score_; }

    friend bool operator==(const LineageModelOutput& a, const LineageModelOutput& b);

private:
    double ownerProbability_;
    std::string priorTop1BundleHash_;
    double priorTop1Score_;
};

/// The archetype cluster chosen for a folder.
class ArchetypeAssignment {
public:
    ArchetypeAssignment(std::int64_t clusterID, std::vector<double> distances);

    [[nodiscard]] std::int64_t clusterID() const { return clusterID_; }
    /// The distance to each cluster.
    [[nodiscard]] const std::vector<double>& distances() const { return distances_; }

    friend bool operator==(const ArchetypeAssignment& a, const ArchetypeAssignment& b);

private:
    std::int64_t clusterID_;
    std::vector<double> distances_;
};

/// An assignment with its cluster's template name.
class NamedArchetypeAssignment {
public:
    NamedArchetypeAssignment(ArchetypeAssignment assignment, std::optional<std::string> archetypeName);

    [[nodiscard]] const ArchetypeAssignment& assignment() const { return assignment_; }
    /// The template name of its cluster, when known.
    [[nodiscard]] const std::optional<std::string>& archetypeName() const { return archetypeName_; }

    friend bool operator==(const NamedArchetypeAssignment& a, const NamedArchetypeAssignment& b);

private:
    ArchetypeAssignment assignment_;
    std::optional<std::string> archetypeName_;
};

/// The template name of each named archetype cluster.
class ArchetypeNameMapping {
public:
    explicit ArchetypeNameMapping(std::map<std::int64_t, std::string> names) : names_(std::move(names)) {}
    /// Entry i, when present, names cluster i.
    [[nodiscard]] static ArchetypeNameMapping orderedNames(const std::vector<std::optional<std::string>>& names);

    [[nodiscard]] const std::map<std::int64_t, std::string>& names() const { return names_; }
    [[nodiscard]] std::optional<std::string> name(std::int64_t forCluster) const;

    friend bool operator==(const ArchetypeNameMapping&, const ArchetypeNameMapping&) = default;

private:
    std::map<std::int64_t, std::string> names_;
};

} // namespace CapabilityFront
