#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/features/LineageCandidateApp.hpp>

#include <set>
#include <string>
#include <vector>

namespace CapabilityFront {

/// The host's installed apps: the lineage candidates, unchanged, and every installed identifier including theirs.
struct LineageAppInventory {
    std::vector<LineageCandidateApp> candidates;
    std::set<std::string> installedBundleIDs;

    LineageAppInventory(std::vector<LineageCandidateApp> candidates, std::set<std::string> installedBundleIDs)
        : candidates(std::move(candidates)), installedBundleIDs(std::move(installedBundleIDs)) {
        for (const auto& candidate : this->candidates) {
            this->installedBundleIDs.insert(candidate.bundleID);
        }
    }

    friend bool operator==(const LineageAppInventory&, const LineageAppInventory&) = default;
};

} // namespace CapabilityFront
