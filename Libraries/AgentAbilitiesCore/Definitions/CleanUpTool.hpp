#pragma once

#include <AgentAbilitiesCore/Definitions/ToolDefinition.hpp>
#include <AgentAbilitiesCore/Definitions/ToolHost.hpp>
#include <AgentAbilitiesCore/Outputs/DiskSpace.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace AgentAbilitiesCore {

/// clean_up: removes what is ticked in a stored scan, in the chat by showing the confirmation card.
struct CleanUpTool {
    CleanUpTool() = delete;

    [[nodiscard]] static const ToolDefinition& definition();

    /// The cleanup a finished clean suggests next.
    enum class AfterCleanOffer {
        sameGroupForOtherApps,
        junkOfAITools,
        restOfJunkCleanupAfterTrash,
        restOfJunkCleanupAfterMail,
        restOfCategory,
        restOfJunkCleanup,
        leftoversAndInstallersAfterJunk,
        duplicatesAfterJunk,
        unusedAppsAfterJunk,
        leftoversOfOtherRemovedApps,
        oldInstallers,
        otherInstallers,
        leftoversOfRemovedApps,
        duplicates,
        duplicatesInOtherFolders,
        allOfJunkCleanup,
        unusedApps,
        leftoversOfAppsAlreadyRemoved,
        nothing,
    };

    /// Every offer, in declaration order.
    static constexpr std::array allAfterCleanOffers{
        AfterCleanOffer::sameGroupForOtherApps,
        AfterCleanOffer::junkOfAITools,
        AfterCleanOffer::restOfJunkCleanupAfterTrash,
        AfterCleanOffer::restOfJunkCleanupAfterMail,
        AfterCleanOffer::restOfCategory,
        AfterCleanOffer::restOfJunkCleanup,
        AfterCleanOffer::leftoversAndInstallersAfterJunk,
        AfterCleanOffer::duplicatesAfterJunk,
        AfterCleanOffer::unusedAppsAfterJunk,
        AfterCleanOffer::leftoversOfOtherRemovedApps,
        AfterCleanOffer::oldInstallers,
        AfterCleanOffer::otherInstallers,
        AfterCleanOffer::leftoversOfRemovedApps,
        AfterCleanOffer::duplicates,
        AfterCleanOffer::duplicatesInOtherFolders,
        AfterCleanOffer::allOfJunkCleanup,
        AfterCleanOffer::unusedApps,
        AfterCleanOffer::leftoversOfAppsAlreadyRemoved,
        AfterCleanOffer::nothing,
    };

    struct Texts {
        Texts() = delete;

        static constexpr std::string_view freeSpaceLabel = "Space now:";
        static constexpr std::string_view nextCleanupLabel = "Next cleanup Sparrowick suggests:";
        /// Closes the result of a clean and of a finished request in steps.
        [[nodiscard]] static std::string freeSpaceLine(const DiskSpace& diskSpace);
        /// The suggested offer; `size` shows only for the offers of the rest of the same scan.
        [[nodiscard]] static std::string nextCleanupLine(AfterCleanOffer offer, const std::optional<std::string>& size);

        static constexpr std::string_view reasonsLead = "Why they were not removed:";
        /// `apps`: the app names, joined.
        [[nodiscard]] static std::string appsOpenReason(std::string_view apps);
        [[nodiscard]] static std::string helperNotAllowedReason(ToolHost host);
        [[nodiscard]] static std::string noPermissionReason(std::string_view fullDiskAccessApp);
        /// `disks`: the disk names, joined.
        [[nodiscard]] static std::string disksNotConnectedReason(std::string_view disks);
        static constexpr std::string_view unknownReason =
            "The files are in use or protected: say an app may still be using them \u2014 close it, then scan again.";

        static constexpr std::string_view stepFact = "This was one step of a request in steps.";
        static constexpr std::string_view resetFact = "The app was reset: its data is removed, and the app stays.";
        static constexpr std::string_view steppedDeniedFact = "The user did not allow this step: nothing changed.";
        static constexpr std::string_view cleanRefusedFact =
            "The user did not allow the clean, so nothing was removed.";
        static constexpr std::string_view smallerSelectionFact =
            "The clean had more than one selected row, so a smaller selection of the same scan exists.";
        static constexpr std::string_view selectionChangedLead =
            "The selection is not the one the user saw, so nothing was removed. The selection now:";
        /// Names clean_up bare: only the skill host answers a changed selection this way.
        [[nodiscard]] static std::string selectionChangedRule(std::string_view scanID,
                                                              std::string_view selectionVersion);

        /// The chat's refusal of a card asked for before anything was said about the scan.
        static constexpr std::string_view textBeforeCardBlock =
            "<system-reminder kind=\"sparrowick\">"
            "Not shown yet: Sparrowick shows the card right after you tell the user what the scan found, and they "
            "have read nothing about it yet \u2014 your thinking is not shown to them. "
            "Write two or three short sentences now: what these files are and what removing them means for the "
            "user, and what is selected now \u2014 safe only where changed.applied says smart \u2014 and that it "
            "can't be undone when the result says so. "
            "The card follows your words by itself."
            "</system-reminder>";
        /// The chat's refusal of a card while nothing is ticked that the smart selection would tick.
        static constexpr std::string_view selectBeforeCardBlock =
            "<system-reminder kind=\"sparrowick\">"
            "Not shown yet: nothing is ticked in this scan, while Sparrowick's smart selection would tick some of "
            "what the card shows. "
            "First tick what the user's request is about with mcp_sparrowick_select_items, as after any scan \u2014 "
            "a request to see or find is selected like any other, and Sparrowick decides how each row is ticked, as "
            "changed.applied says \u2014 then call mcp_sparrowick_clean_up again."
            "</system-reminder>";
    };
};

} // namespace AgentAbilitiesCore
