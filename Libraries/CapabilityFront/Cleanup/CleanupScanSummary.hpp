#pragma once

#include <CapabilityFront/Cleanup/CleanupTreeScan.hpp>

#include <AgentAbilitiesCore/Definitions/CleanupToolNames.hpp>
#include <AgentAbilitiesCore/Definitions/ScanTool.hpp>
#include <AgentAbilitiesCore/Outputs/SizeText.hpp>

#include <Platform/Foundation/Date.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The skill host's text about one scan: header, totals, the tree with its facts, what this edition lacks, names
// not found and, on request, the next steps. Pure functions of their arguments.
namespace CapabilityFront {

/// Fact lines by node identifier, in the order they were filed.
struct CleanupFactLines {
    std::vector<std::pair<std::string, std::vector<std::string>>> entries{};

    /// The lines filed under `nodeID`; none when nothing was.
    [[nodiscard]] const std::vector<std::string>* lines(const std::string& nodeID) const;
    /// Adds `lines` after any already filed under `nodeID`.
    void file(const std::string& nodeID, const std::vector<std::string>& lines);
};

/// Some category has a size above 0 or has children.
[[nodiscard]] bool hasFindings(const CleanupTreeScan& scan);
/// The facts of the junk groups found and of the categories' own words, filed under rows or categories.
[[nodiscard]] CleanupFactLines factLines(const CleanupTreeScan& scan, const AgentAbilitiesCore::ScanTool::Facts& facts);
/// One line per junk group this edition lacks.
[[nodiscard]] std::vector<std::string> unavailableGroupLines(const CleanupTreeScan& scan);
/// Why names asked about are not in the scan, and what other apps' groups or left-out copies hold.
[[nodiscard]] std::vector<std::string> notFoundLines(const CleanupTreeScan& scan,
                                                     const AgentAbilitiesCore::SizeFormat& format);
/// The line for one entry of left-out duplicates.
[[nodiscard]] std::string leftOutDuplicatesLine(std::int64_t size, std::int64_t groups, const CleanupTreeScan& scan,
                                                const AgentAbilitiesCore::SizeFormat& format);
/// The whole summary; the steps only when `withSteps`.
[[nodiscard]] std::string
modelSummary(const CleanupTreeScan& scan, const AgentAbilitiesCore::SizeFormat& format, Platform::Foundation::Date now,
             const AgentAbilitiesCore::CleanupToolNames& names, const std::optional<std::string>& selectionVersion,
             const AgentAbilitiesCore::ScanTool::Facts* facts, bool offersCard, bool withSteps);

} // namespace CapabilityFront
