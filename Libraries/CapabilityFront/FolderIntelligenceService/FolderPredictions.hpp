#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/FolderPredictionRecord.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderArchetype.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderLineage.hpp>

#include <FolderInsightServiceAPI/FolderPrediction.hpp>

#include <Platform/Foundation/Date.hpp>

#include <optional>
#include <string>
#include <vector>

namespace CapabilityFront {

class FolderIndexDatabaseType;

/// The decoded stored predictions of one folder.
struct FolderPredictions {
    std::string path;
    /// e raised to the stored cold value: the predicted seconds to the anchor's next event.
    std::optional<double> coldness;
    std::optional<FolderArchetype> archetype;
    std::optional<FolderLineage> lineage;
    /// The earliest computation time among the rows.
    Platform::Foundation::Date computedAt;
    bool isStale = false;

    /// None for no rows. The rows are read in order and the last of each model id decides; an unreadable payload
    /// gives an absent field, rows of other ids are ignored.
    [[nodiscard]] static std::optional<FolderPredictions>
    make(std::string path, const std::vector<FolderPredictionRecord>& records, bool isStale);

    friend bool operator==(const FolderPredictions&, const FolderPredictions&) = default;
};

/// Whether a row was made by the release `releaseTag`: a lineage row when its version begins with the tag and
/// "+apps." (any inventory digest), every other row when its version is the tag.
[[nodiscard]] bool isCurrentPrediction(const FolderPredictionRecord& record, std::string_view releaseTag);

/// The service's rule: stale when the rows lack "cold" or "archetype" (or "lineage" when it is predicted), when a row
/// is of another release (lineage rows not examined when lineage is not predicted), or when the folder's last event,
/// then its last scan, is later than `computedAt`. A folder the database no longer has is not stale by activity;
/// the lookup's error passes on.
[[nodiscard]] bool arePredictionsStale(const std::vector<FolderPredictionRecord>& records, const std::string& path,
                                       Platform::Foundation::Date computedAt, std::string_view releaseTag,
                                       bool predictsLineage, FolderIndexDatabaseType& database);

/// The index reader's rule: stale without a release tag or when any row is of another release.
[[nodiscard]] bool arePredictionVersionsStale(const std::vector<FolderPredictionRecord>& records,
                                              const std::optional<std::string>& releaseTag);

/// The public owner of a decoded lineage: an app without its bundle and an orphan without its key are `unknown`.
[[nodiscard]] FolderInsightServiceAPI::FolderPrediction::Owner predictionOwner(const FolderLineage& lineage);

} // namespace CapabilityFront
