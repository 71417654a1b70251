/*
 * Turns prediction values into JSON payload strings, reads stored rows back into one view per
 * folder, and judges whether those rows are still current. The payload functions and `make` are
 * two halves of one format, so a change to what one side writes must be matched where it is
 * decoded. Both staleness rules rest on `isCurrentPrediction`; the fuller one also asks the
 * database about the folder's activity, while the version rule needs nothing but the rows.
 */
#include <CapabilityFront/FolderIntelligenceService/FolderPredictions.hpp>

#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabaseType.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderPredictionPayloads.hpp>

#include <Platform/Foundation/JSONDecoder.hpp>
#include <Platform/Foundation/JSONEncoder.hpp>

#include <algorithm>
#include <cmath>

namespace CapabilityFront {

using Platform::Foundation::Date;
namespace Model = FolderPredictionModel;

namespace {

// Built on the first call and then shared; C++ guards the initialization of a local static against
// concurrent first calls.
const Platform::Foundation::JSONEncoder& encoder() {
    static const Platform::Foundation::JSONEncoder shared;
    return shared;
}

const Platform::Foundation::JSONDecoder& decoder() {
    static const Platform::Foundation::JSONDecoder shared;
    return shared;
}

/// The payload read as `T`; none for anything unreadable.
template <typename T> std::optional<T> decoded(const std::string& payload) {
    // Catching everything limits a bad payload to its own field: `make` still fills the others.
    try {
        return decoder().decode<T>(payload);
    } catch (...) {
        return std::nullopt;
    }
}

bool hasModel(const std::vector<FolderPredictionRecord>& records, std::string_view modelID) {
    return std::any_of(records.begin(), records.end(),
                       [&](const FolderPredictionRecord& record) { return record.modelID() == modelID; });
}

} // namespace

// Takes the value before `exp` is applied, because `make` raises e to it on reading. A raw 0 reads
// back as 1 second and 11.367 as about 86400; passing seconds here would apply the exponent to
// them.
std::string coldPayload(double rawValue) {
    return encoder().encode(rawValue);
}

std::string archetypePayload(const std::optional<std::string>& name, std::int64_t clusterID, double centroidDistance) {
    return encoder().encode(FolderArchetype{name, clusterID, centroidDistance});
}

std::string lineagePayload(const FolderLineage& lineage) {
    return encoder().encode(lineage);
}

std::optional<FolderPredictions>
FolderPredictions::make(std::string path, const std::vector<FolderPredictionRecord>& records, bool isStale) {
    if (records.empty()) {
        return std::nullopt;
    }
    // The first row's time seeds the minimum taken in the loop, which is why empty rows must have
    // returned before this.
    FolderPredictions view{std::move(path), std::nullopt, std::nullopt, std::nullopt, records.front().computedAt(),
                           isStale};
    for (const auto& record : records) {
        view.computedAt = std::min(view.computedAt, record.computedAt());
        if (record.modelID() == Model::cold) {
            const auto value = decoded<double>(record.payload());
            // The assignment also happens when decoding fails, so an unreadable later row clears
            // the value of an earlier one.
            view.coldness = value ? std::optional(std::exp(*value)) : std::nullopt;
        } else if (record.modelID() == Model::archetype) {
            view.archetype = decoded<FolderArchetype>(record.payload());
        } else if (record.modelID() == Model::lineage) {
            view.lineage = decoded<FolderLineage>(record.payload());
        }
    }
    return view;
}

bool isCurrentPrediction(const FolderPredictionRecord& record, std::string_view releaseTag) {
    if (record.modelID() == Model::lineage) {
        // The marker is part of the prefix so that one tag can't match a longer one: for tag "r1"
        // the prefix is "r1+apps.", which "r10+apps.x" does not begin with.
        const std::string prefix = std::string(releaseTag) + std::string(Model::lineageAppsMarker);
        return record.modelVersion().starts_with(prefix);
    }
    return record.modelVersion() == releaseTag;
}

bool arePredictionsStale(const std::vector<FolderPredictionRecord>& records, const std::string& path, Date computedAt,
                         std::string_view releaseTag, bool predictsLineage, FolderIndexDatabaseType& database) {
    // Presence is checked before versions and activity, so a missing model settles the answer
    // without a database lookup.
    if (!hasModel(records, Model::cold) || !hasModel(records, Model::archetype) ||
        (predictsLineage && !hasModel(records, Model::lineage))) {
        return true;
    }
    for (const auto& record : records) {
        // A lineage row left from a time when lineage was predicted would otherwise make the
        // folder stale by its old version.
        if (!predictsLineage && record.modelID() == Model::lineage) {
            continue;
        }
        if (!isCurrentPrediction(record, releaseTag)) {
            return true;
        }
    }
    const auto folder = database.folder(path);
    if (!folder) {
        return false;
    }
    // The event time is a count of seconds, so both sides are compared as seconds since 1970. The
    // test is strict: with `computedAt` at 1000, an event at 1000 is covered and one at 1001 makes
    // the rows stale.
    if (folder->lastEventAt() && static_cast<double>(*folder->lastEventAt()) > computedAt.timeIntervalSince1970()) {
        return true;
    }
    return folder->lastScannedAt() && *folder->lastScannedAt() > computedAt;
}

bool arePredictionVersionsStale(const std::vector<FolderPredictionRecord>& records,
                                const std::optional<std::string>& releaseTag) {
    if (!releaseTag) {
        return true;
    }
    // Empty rows give false here, whereas `arePredictionsStale` calls them stale for lacking
    // models.
    return std::any_of(records.begin(), records.end(),
                       [&](const FolderPredictionRecord& record) { return !isCurrentPrediction(record, *releaseTag); });
}

FolderInsightServiceAPI::FolderPrediction::Owner predictionOwner(const FolderLineage& lineage) {
    using Owner = FolderInsightServiceAPI::FolderPrediction::Owner;
    // Labels that need an identifier fall back to `unknown` without it, and the score is dropped
    // with them. The final return also covers a value outside the named labels.
    switch (lineage.label) {
    case FolderLineage::Label::app:
        return lineage.bundleID ? Owner::app(*lineage.bundleID, lineage.score) : Owner::unknown();
    case FolderLineage::Label::orphan:
        return lineage.ownerKey ? Owner::removedApp(*lineage.ownerKey, lineage.score) : Owner::unknown();
    case FolderLineage::Label::system:
        return Owner::system(lineage.score);
    case FolderLineage::Label::unknown:
        break;
    }
    return Owner::unknown();
}

} // namespace CapabilityFront
