#pragma once

#include <CapabilityFront/Cleanup/CleanupCardNow.hpp>
#include <CapabilityFront/Cleanup/CleanupCleanStatus.hpp>
#include <CapabilityFront/Cleanup/CleanupFailureReason.hpp>
#include <CapabilityFront/Cleanup/CleanupFilterValue.hpp>
#include <CapabilityFront/Cleanup/CleanupLeafTotals.hpp>
#include <CapabilityFront/Cleanup/CleanupLevelReport.hpp>
#include <CapabilityFront/Cleanup/CleanupNotScanned.hpp>
#include <CapabilityFront/Cleanup/CleanupOfferCandidate.hpp>
#include <CapabilityFront/Cleanup/CleanupRowData.hpp>
#include <CapabilityFront/Cleanup/CleanupScanReport.hpp>
#include <CapabilityFront/Cleanup/CleanupScanScopeValue.hpp>
#include <CapabilityFront/Cleanup/CleanupSelectionReport.hpp>
#include <CapabilityFront/Cleanup/CleanupSkipped.hpp>
#include <CapabilityFront/Cleanup/CleanupStoredScan.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeCleanResult.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeNode.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeTotals.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityJSON.hpp>
#include <AgentAbilitiesCore/Outputs/SizeText.hpp>
#include <AgentAbilitiesCore/ResultSchema/PermissionNotice.hpp>
#include <AgentAbilitiesCore/ResultSchema/ResultSchemaV2.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

// The JSON documents the in-app chat's cleanup tools answer with, and the records that fill them: snake_case keys,
// byte counts beside their size text, ISO 8601 dates in UTC. Pure builders; absent values leave their key out or
// write null as each document says.
namespace CapabilityFront {

using AgentAbilitiesCore::CapabilityJSON;
using AgentAbilitiesCore::SizeFormat;
using PermissionNotices = std::vector<AgentAbilitiesCore::ResultSchemaV2::PermissionNotice>;

/// The records written by the result-document encoder and read back; none when either step fails.
template <typename T> [[nodiscard]] std::optional<CapabilityJSON> encodedJSON(const std::vector<T>& records) {
    std::string text;
    try {
        text = AgentAbilitiesCore::ResultSchemaV2::encoder().encode(records);
    } catch (...) {
        return std::nullopt;
    }
    return AgentAbilitiesCore::ResultSchemaV2::detail::jsonFromText(text);
}

/// {"bytes", "count", "text"}.
[[nodiscard]] CapabilityJSON chatJSON(const CleanupLeafTotals& totals, const SizeFormat& sizes);
/// The seven tallies, each a leaf totals object.
[[nodiscard]] CapabilityJSON chatJSON(const CleanupTreeTotals& totals, const SizeFormat& sizes);
[[nodiscard]] CapabilityJSON chatJSON(const CleanupNotScanned& notScanned);
/// Only the lists the scope has; an empty scope is an empty object.
[[nodiscard]] CapabilityJSON chatJSON(const CleanupScanScopeValue& scope);
/// Rows and size only for an available filter.
[[nodiscard]] CapabilityJSON chatJSON(const CleanupFilterValue& value, const SizeFormat& sizes);
[[nodiscard]] CapabilityJSON chatJSON(const CleanupSkipped& skipped);
[[nodiscard]] CapabilityJSON chatJSON(const CleanupCardNow& card);
[[nodiscard]] CapabilityJSON chatJSON(const CleanupStoredScan& scan, const SizeFormat& sizes);
[[nodiscard]] CapabilityJSON chatJSON(const std::vector<CleanupStoredScan>& scans, const SizeFormat& sizes);
/// A kept scan with its stored-scan keys, a scan let go with its identifier, tool and date; both with scope
/// and offer.
[[nodiscard]] CapabilityJSON chatJSON(const CleanupOfferCandidate& candidate, const SizeFormat& sizes);
[[nodiscard]] CapabilityJSON chatJSON(const CleanupFailureReason& reason);
/// The names object of an uninstaller scan; all six keys always present.
[[nodiscard]] CapabilityJSON chatNamesJSON(const CleanupTreeScan::Apps& apps);

/// One row object: brief at depth 0 or less; children down to depth 1, with keyed-only listing only the children
/// whose row data has a key; a key-unique, keyed row at depth 0 or less drops its title.
[[nodiscard]] CapabilityJSON chatRow(const CleanupTreeNode& node, const std::map<std::string, CleanupRowData>& rows,
                                     int depth, bool keyedOnly, bool keyUnique);

/// Nothing was found and some notice says it cost what would have been found.
[[nodiscard]] bool accessMissing(const CleanupScanReport& report, const PermissionNotices& notices);
/// The ways the cleaned categories' items left, each once, in order of first appearance.
[[nodiscard]] std::vector<CleanupRemoval> removalKinds(const CleanupScanReport& report,
                                                       const CleanupTreeCleanResult& cleaned);

/// "cleanup_tree_scan": the whole scan with its categories at depth 2.
[[nodiscard]] CapabilityJSON chatScanDocument(const CleanupScanReport& report, const PermissionNotices& notices,
                                              bool notScanned, const SizeFormat& sizes);
/// "cleanup_tree_level": one level, its rows at depth 1.
[[nodiscard]] CapabilityJSON chatLevelDocument(const CleanupLevelReport& report, bool accessMissing,
                                               const SizeFormat& sizes);
/// The scan document after a selection change, with what the change did.
[[nodiscard]] CapabilityJSON chatSelectionDocument(const CleanupSelectionReport& report,
                                                   const PermissionNotices& notices, const SizeFormat& sizes);
/// "cleanup_tree_clean": what a clean did; the amounts only with a result, the rest, notices and offers only
/// when passed.
[[nodiscard]] CapabilityJSON
chatCleanDocument(CleanupCleanStatus status, const std::string& scanID,
                  const std::optional<CleanupTreeCleanResult>& result, const std::vector<CleanupRemoval>& removal,
                  const std::optional<CleanupScanReport>& report, const std::optional<PermissionNotices>& notices,
                  const std::optional<std::vector<CleanupOfferCandidate>>& offers, const SizeFormat& sizes);

} // namespace CapabilityFront
