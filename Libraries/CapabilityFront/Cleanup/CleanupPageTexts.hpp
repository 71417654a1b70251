#pragma once

#include <CapabilityFront/Cleanup/ChatCleanupDocuments.hpp>
#include <CapabilityFront/Cleanup/CleanupCleanStatus.hpp>
#include <CapabilityFront/Cleanup/CleanupLevelReport.hpp>
#include <CapabilityFront/Cleanup/CleanupOfferCandidate.hpp>
#include <CapabilityFront/Cleanup/CleanupRemoval.hpp>
#include <CapabilityFront/Cleanup/CleanupScanReport.hpp>
#include <CapabilityFront/Cleanup/CleanupSelectionReport.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeCleanResult.hpp>

#include <AgentAbilitiesCore/Outputs/CleanupToolOutput.hpp>
#include <AgentAbilitiesCore/Outputs/SizeText.hpp>

#include <optional>
#include <string>
#include <vector>

// The one-line summaries and plain-text pages the in-app chat's cleanup tools give beside their documents, and the
// outputs that pair them. Lines are joined by line feeds, with none after the last.
namespace CapabilityFront {

/// "scan_cleanup 4f2c, categories: 0 of 0 rows."; below the top the crumbs and the node, row titles quoted.
[[nodiscard]] std::string chatSummary(const CleanupLevelReport& report);
/// The summary line, then a row line per child of the level's node.
[[nodiscard]] std::string chatPage(const CleanupLevelReport& report, const SizeFormat& sizes);
/// "scan_cleanup 4f2c: 2 GB found, 1 GB selected."
[[nodiscard]] std::string chatSummary(const CleanupScanReport& report, const SizeFormat& sizes);
/// The summary line, then each category's row line and its children indented by two spaces; when some category
/// rows carry a key, only keyed children are listed and the others are counted in a not-listed line.
[[nodiscard]] std::string chatPage(const CleanupScanReport& report, const SizeFormat& sizes);
/// "clean_up 4f2c: cleaned, 2 GB freed."; without a result no freed part.
[[nodiscard]] std::string chatCleanSummary(CleanupCleanStatus status, const std::string& scanID,
                                           const std::optional<CleanupTreeCleanResult>& result,
                                           const SizeFormat& sizes);

/// The level document with its summary and page; none when the document cannot be written.
[[nodiscard]] std::optional<AgentAbilitiesCore::CleanupToolOutput>
chatLevelOutput(const CleanupLevelReport& report, bool accessMissing, const SizeFormat& sizes);
/// The selection document with the scan's summary and page.
[[nodiscard]] std::optional<AgentAbilitiesCore::CleanupToolOutput>
chatSelectionOutput(const CleanupSelectionReport& report, const PermissionNotices& notices, const SizeFormat& sizes);
/// The clean document with its summary line and no page.
[[nodiscard]] std::optional<AgentAbilitiesCore::CleanupToolOutput>
chatCleanOutput(CleanupCleanStatus status, const std::string& scanID,
                const std::optional<CleanupTreeCleanResult>& result, const std::vector<CleanupRemoval>& removal,
                const std::optional<CleanupScanReport>& report, const std::optional<PermissionNotices>& notices,
                const std::optional<std::vector<CleanupOfferCandidate>>& offers, const SizeFormat& sizes);

} // namespace CapabilityFront
