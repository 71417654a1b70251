#pragma once

#include <CapabilityFront/FolderIntelligenceEngine/DormantSpace.hpp>
#include <FolderInsightServiceAPI/IndexOverview.hpp>
#include <FolderInsightServiceAPI/OverviewFolder.hpp>
#include <FolderInsightServiceAPI/OverviewParent.hpp>
#include <Platform/Foundation/Date.hpp>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

/// Finds the large folders of the index that have gone untouched.
namespace CapabilityFront::DormantSpaceFinder {

/// The activity window, in days, callers read the overview for.
inline constexpr int activityDays = 90;
/// Days without a changed file that make a folder dormant.
inline constexpr double quietFileDays = 180;

/// A collapsed parent with its dormant children, or exactly one dormant folder.
struct Candidate {
    std::optional<FolderInsightServiceAPI::OverviewParent> parent;
    std::vector<FolderInsightServiceAPI::OverviewFolder> folders;
};

using CollapsedParent =
    std::pair<FolderInsightServiceAPI::OverviewParent, std::vector<FolderInsightServiceAPI::OverviewFolder>>;

[[nodiscard]] DormantSpace find(const FolderInsightServiceAPI::IndexOverview& overview, std::int64_t minimumSizeBytes,
                                Platform::Foundation::Date now);
/// Files, untouched for 180 days, no events in the window and no recorded activity for more than 90 days.
[[nodiscard]] bool isDormant(const FolderInsightServiceAPI::OverviewFolder& folder, std::int64_t minimumSizeBytes,
                             Platform::Foundation::Date now);
/// The parents shown in place of their dormant children, in the overview's order; one level only.
[[nodiscard]] std::vector<CollapsedParent>
collapsedParents(const FolderInsightServiceAPI::IndexOverview& overview,
                 const std::vector<FolderInsightServiceAPI::OverviewFolder>& dormantFolders,
                 Platform::Foundation::Date now);
/// The parent collapsing over every overview folder that is dormant at any size.
[[nodiscard]] std::vector<CollapsedParent> dormantParents(const FolderInsightServiceAPI::IndexOverview& overview,
                                                          Platform::Foundation::Date now);
[[nodiscard]] DormantFolder dormantFolder(const Candidate& candidate, bool showsParentName,
                                          Platform::Foundation::Date now, double observedSeconds);

} // namespace CapabilityFront::DormantSpaceFinder
