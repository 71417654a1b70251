/*
 * Builds the sample scan, level and clean documents that the tests encode and compare with golden
 * files, and loads those files. The samples use fixed dates, ids and sizes, so the same text comes
 * out on every run. They describe one small tree, n1 over n2 over n3, whose sizes recur in the
 * confirmation block, the nested level and the clean result. A value changed here has to be
 * changed in the matching golden file too.
 */
#pragma once

#include <AgentAbilitiesCore/ResultSchema/Clean.hpp>
#include <AgentAbilitiesCore/ResultSchema/Level.hpp>
#include <AgentAbilitiesCore/ResultSchema/Scan.hpp>

#include <fstream>
#include <sstream>
#include <string>

namespace ResultDocumentFixtures {

namespace R = AgentAbilitiesCore::ResultSchemaV2;
using Platform::Foundation::Date;

// Reads in binary mode so that the bytes arrive unchanged. A file that cannot be opened gives an
// empty string, which then shows up as a mismatch in the comparing test. `RUVO_TEST_DIR` must be
// defined for the build as a string.
inline std::string goldenDocument(const std::string& name) {
    std::ifstream file(std::string(RUVO_TEST_DIR) + "/Golden/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    std::string result = text.str();
    // The encoder's text ends without a newline and is compared byte for byte, so the newlines at
    // the end of the file are dropped first.
    while (!result.empty() && result.back() == '\n') {
        result.pop_back();
    }
    return result;
}

// A whole second, because the date text in these documents has no fraction.
inline const Date scannedAt = Date::fromTimeIntervalSince1970(1'715'430'600); // 2024-05-11T12:30:00Z

// Makes a fully selected leaf: the selected size equals the size and the item count is one.
// Callers add app details afterwards where they need them.
inline R::TreeNode row(std::string id, std::string title, std::int64_t size) {
    // Designated initializers must follow the declaration order of the members, here and in the
    // samples below.
    return {.nodeID = std::move(id),
            .title = std::move(title),
            .level = R::NodeLevel::row,
            .selection = R::Selection::selected,
            .sizeBytes = size,
            .selectedSizeBytes = size,
            .itemCount = 1,
            .canBeSelected = true};
}

/// A scan with every member set: a three-level tree, app facts, a confirmation block with filter and app lists.
inline R::Scan fullScan() {
    auto app = row("n3", "Editor", 6'000'000'000);
    app.bundleID = "com.example.editor";
    app.path = "/Applications/Editor.app";
    // Version 2.1 and update version 2.2 come back in the app lists of the confirmation block, so
    // keep them in step.
    app.app = R::AppFacts{.version = "2.1",
                          .lastOpenedAt = Date::fromTimeIntervalSince1970(1'700'000'000),
                          .source = R::AppFacts::Source::appStore,
                          .intelOnly = false,
                          .updateVersion = "2.2",
                          .important = true};
    app.appInstalled = true;
    // The size is the app's 6,000,000,000 bytes plus the 4,096 bytes in `more`, and the two items
    // are the app and one in the rest. Just the app is selected, which makes the selection mixed.
    R::TreeNode group{.nodeID = "n2",
                      .title = "User Caches",
                      .description = "Files apps keep to start faster",
                      .level = R::NodeLevel::category,
                      .selection = R::Selection::mixed,
                      .sizeBytes = 6'000'004'096,
                      .selectedSizeBytes = 6'000'000'000,
                      .itemCount = 2,
                      .hasChildren = true,
                      .canBeSelected = true,
                      .children = std::vector<R::TreeNode>{app},
                      .more = R::Rest{1, 4096, 0},
                      .iconKey = "user_caches"};
    // The group is the single child, so its sizes, item count and mixed selection are repeated
    // unchanged.
    R::TreeNode category{.nodeID = "n1",
                         .title = "System Junk",
                         .level = R::NodeLevel::category,
                         .selection = R::Selection::mixed,
                         .sizeBytes = 6'000'004'096,
                         .selectedSizeBytes = 6'000'000'000,
                         .itemCount = 2,
                         .hasChildren = true,
                         .canBeSelected = true,
                         .children = std::vector<R::TreeNode>{group}};
    // The rows repeat n1 and n2 from the tree, with 0 and 1 following their nesting. The total
    // equals the selected size of n1. "Old Tool" has no version, which covers a list entry with an
    // absent optional member.
    R::ConfirmationBlock block{
        .scanID = "scan-1",
        .selectionVersion = "v7",
        .totalSelectedBytes = 6'000'000'000,
        .rows = {{"n1", "System Junk", 0, R::Selection::mixed, 6'000'004'096, 6'000'000'000, true},
                 {"n2", "User Caches", 1, R::Selection::mixed, 6'000'004'096, 6'000'000'000, true}},
        .filter = R::ConfirmationFilter{{"user_caches"}, {"Editor"}},
        .localModels = true,
        .openApps = std::vector<std::string>{"Editor"},
        .uninstalledApps = std::vector<R::UninstalledApp>{{"Editor", "2.1"}, {"Old Tool", std::nullopt}},
        .updatedApps = std::vector<R::UpdatedApp>{{"Editor", "2.1", "2.2"}},
        .movesToTrash = true};
    // The age of 3 minutes is a plain value, not worked out from `scannedAt`, so the sample does
    // not depend on the clock.
    return R::Scan{.scanID = "scan-1",
                   .scannedAt = scannedAt,
                   .scannedMinutesAgo = 3,
                   .totalSizeBytes = 6'000'004'096,
                   .selectedSizeBytes = 6'000'000'000,
                   .itemCount = 2,
                   .categories = {category},
                   .permissions = {{"full_disk_access",
                                    "Sparrowick",
                                    {"Mail Attachments"},
                                    R::PermissionNotice::Loss::nothingFound}},
                   .confirmation = block,
                   .module = R::Module::junkCleanup,
                   .appFilters = R::AppFilters{.unusedForMonths = 6, .store = "app_store", .largest = 10},
                   .step = R::Scan::Step{1, 3, "run-9"}};
}

// Sets just the id and the date and leaves the rest at defaults. Its golden text is also the base
// that the decoding tests edit to make faulty documents.
inline R::Scan minimalScan() {
    return R::Scan{.scanID = "scan-2", .scannedAt = scannedAt};
}

// Covers a level at the top with children listed inside its node, and with breadcrumb,
// presentation, module and step left unset.
inline R::Level topLevel() {
    return R::Level{.scanID = "scan-1",
                    .node = R::TreeNode{.nodeID = "root",
                                        .title = "Scan",
                                        .itemCount = 2,
                                        .hasChildren = true,
                                        .children = std::vector<R::TreeNode>{row("n1", "System Junk", 10)}},
                    .isTop = true};
}

// The breadcrumb lists the ancestors from the outermost inwards, n1 then n2, and leaves out the
// node n3 itself. The step has no run id, unlike the one in the full scan.
inline R::Level nestedLevel() {
    return R::Level{
        .scanID = "scan-1",
        .node = row("n3", "Editor", 6'000'000'000),
        .breadcrumb = {{"n1", "System Junk", R::NodeLevel::category}, {"n2", "User Caches", R::NodeLevel::category}},
        .presentation = R::Level::Presentation::table,
        .module = R::Module::junkCleanup,
        .step = R::Scan::Step{2, 3, std::nullopt}};
}

// Cleans the tree of the full scan in part: 6,000,000,000 of its 6,000,004,096 bytes are freed and
// one item of 4,096 bytes stays, hence the partial status. One reason has names and the other has
// none, so both forms are written.
inline R::Clean cleanUp() {
    return R::Clean("scan-1", 6'000'000'000, false,
                    {{"System Junk", R::Clean::Outcome::Status::partial, 6'000'000'000, 1, 4096, std::nullopt}}, {"n4"},
                    R::Module::junkCleanup, R::Done{R::CleanupAction::clean, R::Done::Kind::app, 1},
                    R::Scan::Step{3, 3, "run-9"},
                    std::vector<R::Clean::Reason>{{R::Clean::Reason::Kind::appsOpen, {{"Editor", "Mail"}}},
                                                  {R::Clean::Reason::Kind::noPermission, std::nullopt}});
}

// The count of 2 in `Done` matches the two outcomes that succeeded, not the three listed. The
// failed one carries a message, and the step and reasons are absent.
inline R::Clean moveApps() {
    return R::Clean("scan-3", 0, false,
                    {{"Editor", R::Clean::Outcome::Status::succeeded, 0, 0, 0, std::nullopt},
                     {"Viewer", R::Clean::Outcome::Status::succeeded, 0, 0, 0, std::nullopt},
                     {"Old Tool", R::Clean::Outcome::Status::failed, 0, 1, 52'000'000, "The app is open."}},
                    {"n9"}, R::Module::applications, R::Done{R::CleanupAction::move, R::Done::Kind::app, 2},
                    std::nullopt, std::nullopt);
}

} // namespace ResultDocumentFixtures
