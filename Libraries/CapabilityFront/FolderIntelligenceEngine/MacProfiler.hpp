#pragma once

#include <CapabilityFront/FolderIntelligenceEngine/MacProfile.hpp>
#include <FolderInsightServiceAPI/IndexOverview.hpp>
#include <FolderInsightServiceAPI/OverviewFolder.hpp>
#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

/// Tells what takes the space on the Mac, from the index overview.
namespace CapabilityFront::MacProfiler {

/// Folder identifiers; canonically equivalent identifiers are one.
using FolderIDs = std::unordered_set<std::string, Platform::Foundation::Unicode::CanonicalHash,
                                     Platform::Foundation::Unicode::CanonicalEqual>;

[[nodiscard]] MacProfile profile(const FolderInsightServiceAPI::IndexOverview& overview,
                                 std::int64_t dormantMinimumSizeBytes, Platform::Foundation::Date now);
/// The overview folders at or below a folder, in overview order.
[[nodiscard]] std::vector<FolderInsightServiceAPI::OverviewFolder>
leafFolders(std::string_view insideFolderID, const FolderInsightServiceAPI::IndexOverview& overview);
/// The folders the identifiers cover, a collapsed dormant parent standing for its dormant children only.
[[nodiscard]] FolderIDs leafFolders(const std::vector<std::string>& covering,
                                    const FolderInsightServiceAPI::IndexOverview& overview,
                                    Platform::Foundation::Date now);
/// Every overview folder of one group under the overview's grouping, in overview order, "dormant_store" included.
[[nodiscard]] std::vector<FolderInsightServiceAPI::OverviewFolder>
folders(std::string_view inGroup, const FolderInsightServiceAPI::IndexOverview& overview,
        Platform::Foundation::Date now);

} // namespace CapabilityFront::MacProfiler
