#pragma once

#include <CapabilityFront/Cleanup/CleanupTreeCleanResult.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeScan.hpp>

#include <AgentAbilitiesCore/Definitions/CleanUpTool.hpp>
#include <AgentAbilitiesCore/Outputs/SizeText.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// What the skill host tells the model after a clean: the clean and update summaries, why items stayed, and the
// next cleanup to offer. Pure functions of their arguments.
namespace CapabilityFront {

/// Some category node is ticked (its mark is not `deselected`) and holds items.
[[nodiscard]] bool hasTickedItems(const CleanupTreeScan& scan);

/// "Cleaned X (scan id).", the stopped sentence, one bullet per outcome and the hint when items stayed.
[[nodiscard]] std::string cleanSummary(const CleanupTreeCleanResult& result,
                                       const AgentAbilitiesCore::SizeFormat& format);
/// "Updated (scan id).", the stopped sentence and one bullet per outcome.
[[nodiscard]] std::string updateSummary(const CleanupTreeCleanResult& result);
/// Why nodes stayed, for the skill host; none when nothing failed, no reason is given or the clean was stopped.
[[nodiscard]] std::optional<std::string> reasonsText(const CleanupTreeCleanResult& result,
                                                     std::string_view fullDiskAccessApp);

/// Nothing stopped the clean, no node failed and every outcome succeeded whole.
[[nodiscard]] bool isCompleteSuccess(const CleanupTreeCleanResult& result, bool stopped);

/// What kind of scan was cleaned, for the next cleanup to offer.
enum class NextCleanupKind {
    junkOfNamedApps,
    localModelsScan,
    trashScan,
    mailAttachmentsScan,
    junkGroups,
    oneJunkCategory,
    wholeJunk,
    leftoversOfNamedApps,
    allLeftovers,
    namedInstallers,
    allInstallers,
    applicationsScan,
    duplicatesInFolder,
    allDuplicates,
    apps32BitScan,
    unusedAppsScan,
    uninstallerScan,
    purgeableSpaceScan,
    otherScan,
};

constexpr auto rawValues(NextCleanupKind) {
    using K = NextCleanupKind;
    return std::to_array<std::pair<K, std::string_view>>({
        {K::junkOfNamedApps, "junkOfNamedApps"},
        {K::localModelsScan, "localModelsScan"},
        {K::trashScan, "trashScan"},
        {K::mailAttachmentsScan, "mailAttachmentsScan"},
        {K::junkGroups, "junkGroups"},
        {K::oneJunkCategory, "oneJunkCategory"},
        {K::wholeJunk, "wholeJunk"},
        {K::leftoversOfNamedApps, "leftoversOfNamedApps"},
        {K::allLeftovers, "allLeftovers"},
        {K::namedInstallers, "namedInstallers"},
        {K::allInstallers, "allInstallers"},
        {K::applicationsScan, "applicationsScan"},
        {K::duplicatesInFolder, "duplicatesInFolder"},
        {K::allDuplicates, "allDuplicates"},
        {K::apps32BitScan, "apps32BitScan"},
        {K::unusedAppsScan, "unusedAppsScan"},
        {K::uninstallerScan, "uninstallerScan"},
        {K::purgeableSpaceScan, "purgeableSpaceScan"},
        {K::otherScan, "otherScan"},
    });
}

/// The kinds whose offer shows a size: the others' groups, left-out leftovers, installers or duplicates.
inline constexpr std::array kindsWithSize{NextCleanupKind::junkOfNamedApps, NextCleanupKind::leftoversOfNamedApps,
                                          NextCleanupKind::namedInstallers, NextCleanupKind::duplicatesInFolder};
/// After the whole junk cleanup, the offer of each follow-up step 0 to 3.
inline constexpr std::array wholeJunkSteps{
    AgentAbilitiesCore::CleanUpTool::AfterCleanOffer::leftoversAndInstallersAfterJunk,
    AgentAbilitiesCore::CleanUpTool::AfterCleanOffer::duplicatesAfterJunk,
    AgentAbilitiesCore::CleanUpTool::AfterCleanOffer::unusedAppsAfterJunk,
    AgentAbilitiesCore::CleanUpTool::AfterCleanOffer::nothing};

/// The first rule of the cleaned scan's kind that applies.
[[nodiscard]] NextCleanupKind nextCleanupKind(const CleanupTreeScan& cleaned);
/// The offer for a kind at a follow-up step (0 to 3; only the whole junk cleanup has more than one).
[[nodiscard]] AgentAbilitiesCore::CleanUpTool::AfterCleanOffer nextCleanupTextKind(int step, NextCleanupKind kind);
/// What the scan left out, summed over the others' entries with rows; none below 1 byte or without app facts.
[[nodiscard]] std::optional<std::string> nextCleanupSizeText(const CleanupTreeScan& cleaned,
                                                             const AgentAbilitiesCore::SizeFormat& format);

} // namespace CapabilityFront
