#pragma once

#include <CapabilityFront/Cleanup/CleanupHostProfile.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeNode.hpp>
#include <CapabilityFront/Cleanup/CleanupTreePort.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeScan.hpp>

#include <AgentAbilitiesCore/Definitions/CleanupToolNames.hpp>
#include <AgentAbilitiesCore/Definitions/ScanTool.hpp>
#include <AgentAbilitiesCore/Outputs/CleanupResultsCard.hpp>
#include <AgentAbilitiesCore/Outputs/SizeText.hpp>
#include <AgentAbilitiesCore/ResultSchema/ConfirmationBlock.hpp>
#include <AgentAbilitiesCore/ResultSchema/PermissionNotice.hpp>
#include <AgentAbilitiesCore/ResultSchema/Scan.hpp>

#include <Platform/Foundation/Date.hpp>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the skill-host cleanup handlers answer about a scan: the confirmation block, the summary line and the
// answer text kept within the host's text budget, with the card texts around an outline.
namespace CapabilityFront {

/// What a scan answer says beside the scan itself.
struct ScanAnswerContext {
    /// The permission note of the scan.
    std::optional<std::string> note{};
    /// Of the confirmation block.
    std::optional<std::string> selectionVersion{};
    /// The line saying what is selected now, before the outline.
    std::optional<std::string> lead{};
    /// The answer follows a selection change, not a scan.
    bool fromSelect = false;
    /// Of the confirmation block.
    std::vector<std::string> openApps{};
    const AgentAbilitiesCore::ScanTool::Facts* facts = nullptr;
    /// The call gave a run step.
    bool stepGiven = false;
};

/// What a clean of the scan's selection would remove, for a host that asks the user itself; none for a host with
/// its own card, a scan with nothing ticked, or a selection the port cannot give or that is empty. Blocks on the
/// port twice.
[[nodiscard]] std::optional<AgentAbilitiesCore::ResultSchemaV2::ConfirmationBlock>
scanConfirmationBlock(const CleanupTreeScan& scan, CleanupTreePort& port, const CleanupHostProfile& host);

/// "Scan 4f2c: 1.2 GB found, 300 MB selected."
[[nodiscard]] std::string scanSummaryLine(const CleanupTreeScan& scan, const AgentAbilitiesCore::SizeFormat& sizes);

/// The scan document of the whole scan, its age measured at `now`.
[[nodiscard]] AgentAbilitiesCore::ResultSchemaV2::Scan
scanDocument(const CleanupTreeScan& scan, Platform::Foundation::Date now,
             std::vector<AgentAbilitiesCore::ResultSchemaV2::PermissionNotice> permissions,
             std::optional<AgentAbilitiesCore::ResultSchemaV2::ConfirmationBlock> confirmation,
             std::optional<AgentAbilitiesCore::ResultSchemaV2::Scan::Step> step);

/// The outline of the scan with the card text its host needs, cut by rows to the profile's text budget.
[[nodiscard]] std::string scanAnswerText(const CleanupTreeScan& scan, Platform::Foundation::Date now,
                                         const CleanupHostProfile& host, const ScanAnswerContext& context);

/// The card as a table between the display markers before `outline`, or the notice of a card that shows nothing.
[[nodiscard]] std::string displayCardText(const AgentAbilitiesCore::CleanupResultsCard& card,
                                          const std::string& outline, const AgentAbilitiesCore::SizeFormat& sizes);
/// For a host that shows the card itself, the notice that it does; otherwise the display card text.
[[nodiscard]] std::string hostCardText(const AgentAbilitiesCore::CleanupResultsCard& card, const std::string& outline,
                                       bool onCard, const CleanupHostProfile& host);
/// For the in-app chat's own card.
[[nodiscard]] std::string onCardText(const AgentAbilitiesCore::CleanupResultsCard& card, const std::string& outline,
                                     const AgentAbilitiesCore::CleanupToolNames& names);
/// "Open apps: "A", "B"."
[[nodiscard]] std::string openAppsLine(const std::vector<std::string>& apps);
/// The non-empty categories; for a single one, its non-empty rows and its rest.
[[nodiscard]] std::int64_t foundPartsCount(const CleanupTreeScan& scan);
/// An app-updates scan none of whose nodes knows an update version.
[[nodiscard]] bool lacksUpdateVersions(const CleanupTreeScan& scan);
/// The node, then its children flattened, depth first.
[[nodiscard]] std::vector<const CleanupTreeNode*> flattened(const CleanupTreeNode& node);

/// The node with only its first `rows` children, the others folded into its rest and long row titles cut. Copies
/// only what it keeps.
[[nodiscard]] CleanupTreeNode limitedToRows(const CleanupTreeNode& node, std::size_t rows);

/// The longest rendering that fits: `render(k)` renders with at most k rows; the text of 0 rows is answered even
/// when longer than `room`; otherwise a halving search over 0 to `bound` keeps the largest k whose text fits.
template <typename Render>
requires std::invocable<Render&, std::size_t>
[[nodiscard]] std::string textWithinBudget(std::size_t room, std::size_t bound, Render&& render) {
    std::string current = render(std::size_t{0});
    if (current.size() > room) {
        return current;
    }
    std::size_t lo = 0;
    std::size_t hi = bound;
    while (lo < hi) {
        const auto mid = lo + (hi - lo + 1) / 2;
        auto text = render(mid);
        if (text.size() > room) {
            hi = mid - 1;
        } else {
            lo = mid;
            current = std::move(text);
        }
    }
    return current;
}

} // namespace CapabilityFront
