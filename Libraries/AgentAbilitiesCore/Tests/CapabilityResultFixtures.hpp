/*
 * Builds sample values of the capability failure and payload unions, and a run of three steps, for
 * tests to encode, compare and read back. The cleanup output and the permission notices are made
 * in one place and reused inside the larger lists, so changing one of them changes every
 * expectation built on it. Order matters: the golden documents hold the two lists as arrays, and
 * payloads are matched with case names by index. Values are built anew on each call, so a test can
 * edit its own copy.
 */
#pragma once

#include "FolderDocumentFixtures.hpp"
#include "ResultDocumentFixtures.hpp"
#include "SystemDocumentFixtures.hpp"

#include <AgentAbilitiesCore/Catalog/CapabilityResult.hpp>
#include <AgentAbilitiesCore/ResultSchema/Failure.hpp>
#include <AgentAbilitiesCore/ResultSchema/Run.hpp>

#include <vector>

namespace CapabilityResultFixtures {

namespace R = AgentAbilitiesCore::ResultSchemaV2;
using AgentAbilitiesCore::CapabilityFailure;
using AgentAbilitiesCore::CapabilityPayload;
using AgentAbilitiesCore::CapabilityResult;
using AgentAbilitiesCore::CleanupToolOutput;

/// A cleanup output whose record and document are a scan.
inline CleanupToolOutput scanOutput() {
    // The result of the parse is dereferenced without a check, so the minimal scan has to convert
    // to JSON.
    const auto scan = *R::json(ResultDocumentFixtures::minimalScan());
    // The braces fill result, summary, outline and structured, in that order. Summary and outline
    // differ, so a test can tell which of them a text was taken from.
    return CleanupToolOutput{scan, "Found 0 bytes.", "☑ System Junk — 0 bytes", scan};
}

// The notices differ in permission, loss and number of items, so a swapped or dropped entry breaks
// equality.
inline std::vector<R::PermissionNotice> twoNotices() {
    using Loss = R::PermissionNotice::Loss;
    return {{"full_disk_access", "Sparrowick", {"Mail Attachments"}, Loss::nothingFound},
            {"automation", "Sparrowick", {"Trash Bins", "System Junk"}, Loss::lessFound}};
}

/// Every case once, in case order; the last wraps a failure with data around an invalid input.
inline std::vector<CapabilityFailure> everyFailure() {
    // A new failure case needs an entry here at its place in the case order, and one in the golden
    // document. The wrapped entry codes the recursive case at two levels, one with a reason and
    // one without.
    return {
        CapabilityFailure::unavailable("Full Disk Access is off.", false),
        CapabilityFailure::invalidInput("scan_id", "must come from a scan"),
        CapabilityFailure::busy(),
        CapabilityFailure::cancelled(),
        CapabilityFailure::scanNotFound(),
        CapabilityFailure::scanExpired(),
        CapabilityFailure::appTerminated(),
        CapabilityFailure::timedOut(),
        CapabilityFailure::internalError(),
        CapabilityFailure::selectionChanged(scanOutput()),
        CapabilityFailure::permissionRequired(twoNotices(), "Sparrowick needs Full Disk Access."),
        CapabilityFailure::notReady(),
        CapabilityFailure::withData(
            CapabilityFailure::withData(CapabilityFailure::invalidInput("scan_id", "bad"),
                                        {"bad_argument", {{"field", "scan_id"}}}),
            {std::nullopt,
             {{"path", "/a/b"},
              {"limits", AgentAbilitiesCore::CapabilityJSON(Platform::Foundation::JSONArray{1, 2.5})}}}),
    };
}

/// Every payload case once, in case order.
inline std::vector<CapabilityPayload> everyPayload() {
    using namespace AgentAbilitiesCore;
    using namespace FolderDocumentFixtures;
    using namespace SystemDocumentFixtures;
    // Display text appears in three states: present for folders, absent for the profile, and
    // present but empty for dormant space. The last two give different lead texts, so keep them
    // distinct.
    return {
        CapabilityPayload(SparrowickStatus{"5.1", true, true, "8.0"}),
        CapabilityPayload(DiskSpace{"Macintosh HD", 500'000'000'000, 120'000'000'000, 130'000'000'000, 4'000'000'000}),
        CapabilityPayload(scanOutput()),
        CapabilityPayload(FoldersToolOutput{"Four folders.", folders(), "| Projects | 4.2 GB |"}),
        CapabilityPayload(ProfileToolOutput{"Your Mac.", profile(), std::nullopt}),
        CapabilityPayload(DormantSpaceToolOutput{"Quiet folders.", dormantSpace(30), ""}),
        CapabilityPayload(RecentChangesToolOutput{"Nothing changed.", emptyWeek(), std::nullopt}),
        CapabilityPayload(AppFootprintToolOutput{"Two apps.", appFootprint(), std::nullopt}),
        CapabilityPayload(FolderCardToolOutput{"Shown.", R::FolderCard{.card = Card::Kind::folder, .isShown = true}}),
        CapabilityPayload(BatteryToolOutput{"No battery.", noBattery()}),
        CapabilityPayload(PerformanceToolOutput{"One login item.", minimalListing()}),
        CapabilityPayload(PerformanceActionToolOutput{"Two tasks ran.", action(false)}),
        CapabilityPayload::message("hi"),
    };
}

inline R::Run run() {
    using Step = R::Run::Step;
    // Freed bytes add up to 1000 + 0 + 250 = 1250, a number the tests search for in the written
    // run. The middle step has no module and no done value, which covers leaving out both keys.
    return R::Run({Step{R::Module::junkCleanup, R::Done{R::CleanupAction::clean, R::Done::Kind::app, 3}, 1000,
                        R::Run::Outcome::cleaned},
                   Step{std::nullopt, std::nullopt, 0, R::Run::Outcome::failed},
                   Step{R::Module::applications, R::Done{R::CleanupAction::uninstall, R::Done::Kind::app, 1}, 250,
                        R::Run::Outcome::partly}});
}

} // namespace CapabilityResultFixtures
