/*
 * Fixes the public vocabulary of the catalog: version numbers, argument names, accepted values,
 * limits, shared parameters, and the checks for list IDs and step pairs. Most tests read a
 * constant or call a function and compare it with a literal copy, so a rename or reorder has to be
 * made in two places on purpose. The shared parameters are compared through their encoded JSON
 * schema instead, and their addresses are used to show that one instance serves all callers,
 * including threads that ask at the same time.
 */
#include "GoldenFiles.hpp"

#include <AgentAbilitiesCore/Catalog/CapabilitySchema.hpp>
#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>

#include <Platform/Foundation/Coding.hpp>
#include <Platform/Foundation/JSONCoding.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

using namespace AgentAbilitiesCore;
namespace Catalog = AgentAbilitiesCore::SparrowickCapabilityCatalog;

namespace {

using GoldenFiles::golden;
// Turns views into owned strings, so that lists from constants and from functions share one type
// in the table and can be compared and printed alike.
std::vector<std::string> listed(std::span<const std::string_view> values) {
    return Catalog::strings(values);
}

TEST(SparrowickCapabilityCatalogTests, VersionsAndNames) {
    EXPECT_EQ(Catalog::contractVersion, (ContractVersion{7, 5}));
    EXPECT_EQ(Catalog::chatContractVersion, (ContractVersion{8, 0}));
    EXPECT_EQ(Catalog::mcpServerName, "sparrowick");
    // The prefix is "mcp_", the server name and a closing underscore. Because the underscore is
    // included, a tool name is appended directly, as the next check shows.
    EXPECT_EQ(Catalog::inAppToolPrefix, "mcp_sparrowick_");
    EXPECT_EQ(std::string(Catalog::inAppToolPrefix) + "clean_up", "mcp_sparrowick_clean_up");
}

TEST(SparrowickCapabilityCatalogTests, ArgumentNamesInDeclarationOrder) {
    namespace C = SparrowickCapabilityCatalog;
    // Compared by position with the literals below, so a new argument has to be put at the same
    // place in both lists. Swapping two entries fails even when both names are right.
    const std::vector<std::string_view> names{
        C::parameterScanID,
        C::parameterCategories,
        C::parameterGroups,
        C::parameterApps,
        C::parameterFolder,
        C::parameterUnusedForMonths,
        C::parameterSuspicious,
        C::parameterStore,
        C::parameterVendor,
        C::parameterPlugins,
        C::parameterLargest,
        C::parameterReset,
        C::parameterLookOnly,
        C::parameterFiles,
        C::parameterItems,
        C::parameterCreatedWithinDays,
        C::parameterSinceLastScan,
        C::parameterKinds,
        C::parameterNodeID,
        C::parameterAsTable,
        C::parameterSelectionVersion,
        C::parameterPermissionsAsked,
        C::parameterGuidedStep,
        C::parameterSelect,
        C::parameterDeselect,
        C::parameterRecommended,
        C::parameterFolders,
        C::parameterIncludeChildren,
        C::parameterMinSizeMB,
        C::parameterDays,
        C::parameterPeriodHours,
        C::parameterCard,
        C::parameterFolderID,
        C::parameterKind,
        C::parameterFileType,
        C::parameterOwner,
        C::parameterQuietForDays,
        C::parameterActiveWithinDays,
        C::parameterTitle,
        C::parameterSolutions,
        C::parameterAction,
        C::parameterRequest,
        C::parameterReason,
        C::parameterFolderIDs,
        C::parameterGroup,
        C::parameterStep,
        C::parameterSteps,
        C::parameterNodeIDs,
        C::parameterTo,
        C::parameterScope,
        C::parameterQuery,
        C::parameterListID,
        C::parameterItemIDs,
        C::parameterScreen,
        C::parameterFilter,
        C::parameterView,
        C::parameterSort,
        C::parameterOrder,
        C::parameterOffset,
        C::parameterLimit,
        C::parameterResetTo,
        C::parameterRows,
        C::parameterNames,
        C::parameterSelection,
        C::parameterUnder,
        C::parameterPart,
        C::parameterTasks,
    };
    const std::vector<std::string_view> expected{
        "scan_id",
        "categories",
        "groups",
        "apps",
        "folder",
        "unused_for_months",
        "suspicious",
        "store",
        "vendor",
        "plugins",
        "largest",
        "reset",
        "look_only",
        "files",
        "items",
        "created_within_days",
        "since_last_scan",
        "kinds",
        "node_id",
        "as_table",
        "selection_version",
        "permissions_asked",
        "guided_step",
        "select",
        "deselect",
        "recommended",
        "folders",
        "include_children",
        "min_size_mb",
        "days",
        "period_hours",
        "card",
        "folder_id",
        "kind",
        "file_type",
        "owner",
        "quiet_for_days",
        "active_within_days",
        "title",
        "solutions",
        "action",
        "request",
        "reason",
        "folder_ids",
        "group",
        "step",
        "steps",
        "node_ids",
        "to",
        "scope",
        "query",
        "list_id",
        "items",
        "screen",
        "filter",
        "view",
        "sort",
        "order",
        "offset",
        "limit",
        "reset_to",
        "rows",
        "names",
        "selection",
        "under",
        "part",
        "tasks",
    };
    // Guards the length of the literal list itself. Adding an argument to both lists still fails
    // here until the number is raised.
    ASSERT_EQ(expected.size(), 67U);
    EXPECT_EQ(names, expected);
    // Two constants share the text "items", so the 67 entries hold 66 different names. One tool
    // cannot offer both as separate arguments.
    EXPECT_EQ(C::parameterItemIDs, C::parameterItems);
}

TEST(SparrowickCapabilityCatalogTests, ValueLists) {
    using Strings = std::vector<std::string>;
    // Order counts in every list, since vectors are compared element by element. Some names occur
    // at two levels: "mail_attachments" and "trash_bins" are both a junk category and a junk
    // group, so the text alone does not tell which one is meant.
    const struct {
        std::string_view name;
        Strings values;
        Strings expected;
    } cases[] = {
        {"junkCategories",
         listed(Catalog::junkCategories()),
         {"system_junk", "ai_clutter", "mail_attachments", "trash_bins"}},
        {"appLeftoversCategories", listed(Catalog::appLeftoversCategories), {"app_leftovers", "installers"}},
        {"applicationsCategories", listed(Catalog::applicationsCategories), {"uninstaller", "leftovers"}},
        {"heapViewModuleCategories",
         listed(Catalog::heapViewModuleCategories),
         {"large_old_files", "duplicates", "similar_images", "downloads"}},
        {"junkGroups",
         listed(Catalog::junkGroups),
         {"user_caches", "system_caches", "user_logs", "system_logs", "language_files", "universal_binaries",
          "xcode_junk", "ios_backups", "document_versions", "broken_login_items", "broken_preferences", "deleted_users",
          "mail_attachments", "trash_bins", "ai_junk_files", "local_models"}},
        {"junkGroupsTakingApps",
         listed(Catalog::junkGroupsTakingApps),
         {"user_caches", "system_caches", "language_files", "ai_junk_files"}},
        {"appStores", listed(Catalog::appStores()), {"app_store", "quorvi", "steam", "battle_net"}},
        {"appVendors", listed(Catalog::appVendors()), {"apple", "adobe", "google", "microsoft", "jetbrains", "dravix"}},
        {"leftoverKinds", listed(Catalog::leftoverKinds), {"settings"}},
        {"itemsValues", listed(Catalog::itemsValues), {"recommended", "all"}},
        {"permissionNames", listed(Catalog::permissionNames), {"full_disk_access"}},
        {"spanViewKinds",
         listed(Catalog::spanViewKinds),
         {"cleanup_churn", "config_store", "dormant_store", "hot_workspace", "large_store", "warm_regular"}},
        {"spanViewFileTypes",
         listed(Catalog::spanViewFileTypes),
         {"code", "document", "image", "video", "audio", "text", "archive", "system", "app", "other"}},
        {"moveDestinations", listed(Catalog::moveDestinations), {"applications"}},
        {"performanceScopes",
         listed(Catalog::performanceScopes()),
         {"maintenance_tasks", "login_items", "background_items", "all"}},
        {"openSparrowickScreens",
         listed(Catalog::openSparrowickScreens),
         {"uninstall_sparrowick", "check_for_updates"}},
        {"selectionValues", listed(Catalog::selectionValues), {"all", "none"}},
        {"partValues", listed(Catalog::partValues), {"app", "app_data"}},
    };
    for (const auto& c : cases) {
        // A non-fatal check lets the loop go on, so one run reports each list that differs, by
        // name.
        EXPECT_EQ(c.values, c.expected) << c.name;
    }

    // These are enumerators rather than strings, so they go through rawValue first. The test
    // therefore covers the text sent out as well as the order of the actions.
    std::vector<std::string> actions;
    for (const auto action : Catalog::solutionActions) {
        actions.emplace_back(Platform::Foundation::rawValue(action));
    }
    EXPECT_EQ(actions, (Strings{"clean_up", "remove", "uninstall", "run", "scan"}));

    // The dot belongs to the prefix, so code that joins or matches an ID must not add a separator
    // of its own.
    EXPECT_EQ(Catalog::loginItemIDPrefix, "login.");
    EXPECT_EQ(Catalog::backgroundItemIDPrefix, "background.");
}

TEST(SparrowickCapabilityCatalogTests, Limits) {
    // One 64-bit column takes constants of different integer types, which lets a single loop
    // compare them without sign or width mismatches.
    const struct {
        std::string_view name;
        std::int64_t value;
        std::int64_t expected;
    } numbers[] = {
        {"appsLimit", Catalog::appsLimit, 10},
        {"quitAppsLimit", Catalog::quitAppsLimit, 5},
        {"namesLimit", Catalog::namesLimit, 10},
        {"appNamesLimit", Catalog::appNamesLimit, 5},
        {"folderNamesLimit", Catalog::folderNamesLimit, 5},
        {"maxSelectionTargets", Catalog::maxSelectionTargets, 64},
        {"maxDescribedFolders", Catalog::maxDescribedFolders, 10},
        {"defaultMinSizeMB", Catalog::defaultMinSizeMB, 500},
        {"defaultRecentDays", Catalog::defaultRecentDays, 7},
        {"defaultPeriodHours", Catalog::defaultPeriodHours, 24},
        {"maxSpanViewFolderIDs", Catalog::maxSpanViewFolderIDs, 10},
        {"maxSpanViewFolders", Catalog::maxSpanViewFolders, 200},
        {"maxSolutionFolders", Catalog::maxSolutionFolders, 10},
        {"maxFolderCardSolutions", Catalog::maxFolderCardSolutions, 5},
        {"maxSolutionReasonLength", Catalog::maxSolutionReasonLength, 160},
        {"maxSolutionRequestLength", Catalog::maxSolutionRequestLength, 80},
        {"maxQueryLength", Catalog::maxQueryLength, 80},
        {"maxSteps", Catalog::maxSteps, 8},
        {"maxMoveItems", Catalog::maxMoveItems, 20},
        {"maxPerformanceItems", Catalog::maxPerformanceItems, 50},
        {"defaultLimit", Catalog::defaultLimit, 40},
    };
    for (const auto& n : numbers) {
        EXPECT_EQ(n.value, n.expected) << n.name;
    }

    using Range = CapabilityParameter::IntegerRange;
    // Defaults have to stay inside their ranges: defaultPeriodHours is 24 within 1 to 168, and
    // defaultLimit is 40 within 1 to 100. Narrowing a range can therefore call for a new default
    // too.
    const struct {
        std::string_view name;
        Range value;
        Range expected;
    } ranges[] = {
        {"unusedForMonthsRange", Catalog::unusedForMonthsRange, {6, 240}},
        {"largestRange", Catalog::largestRange, {1, 20}},
        {"periodHoursRange", Catalog::periodHoursRange, {1, 168}},
        {"offsetRange", Catalog::offsetRange, {0, 100000}},
        {"limitRange", Catalog::limitRange, {1, 100}},
    };
    for (const auto& r : ranges) {
        EXPECT_EQ(r.value, r.expected) << r.name;
    }
}

TEST(SparrowickCapabilityCatalogTests, SharedParametersMatchGoldenSchema) {
    // Sorted keys make the output independent of the order in which the schema stores its members.
    // Without them the text could differ from the golden file while meaning the same.
    static const Platform::Foundation::JSONEncoder encoder(
        {.prettyPrinted = true, .sortedKeys = true, .escapesSlashes = false});
    const CapabilitySchema schema({{std::string(Catalog::parameterFilter), Catalog::filterParameter()},
                                   {std::string(Catalog::parameterView), Catalog::viewParameter()}},
                                  {});
    // The golden file ends with a line break, which is added here to the encoder's output.
    EXPECT_EQ(encoder.encode(schema.jsonSchema()) + "\n", golden("SchemaFilterAndView.json"));
    // Built once: every read is the same value.
    EXPECT_EQ(&Catalog::filterParameter(), &Catalog::filterParameter());
}

TEST(SparrowickCapabilityCatalogTests, FirstUseFromSeveralThreadsBuildsOneValue) {
    constexpr std::size_t threadCount = 8;
    // Three slots per thread, sized before any thread starts. Thread 2 writes slots 6, 7 and 8 and
    // no others, so the threads need no lock; growing the vector while they run would break that.
    std::vector<const void*> seen(threadCount * 3);
    {
        // The inner block ends the life of the threads: each jthread joins when it is destroyed,
        // so all writes are finished before the comparison below reads them.
        std::vector<std::jthread> threads;
        for (std::size_t index = 0; index < threadCount; ++index) {
            // The index is captured by value because the loop variable changes while the thread
            // may still be running. The vector is captured by reference and outlives the block.
            threads.emplace_back([&seen, index] {
                seen[index * 3] = &Catalog::filterParameter();
                seen[index * 3 + 1] = &Catalog::viewParameter();
                // The span itself is a temporary, so the address of its first element is what
                // identifies the shared list.
                seen[index * 3 + 2] = Catalog::appVendors().data();
            });
        }
    }
    // Thread 0 is the reference, so the loop begins at 1. Equal addresses mean that the threads
    // were given the same object, not merely equal copies.
    for (std::size_t index = 1; index < threadCount; ++index) {
        for (std::size_t member = 0; member < 3; ++member) {
            EXPECT_EQ(seen[index * 3 + member], seen[member]) << index << "/" << member;
        }
    }
}

TEST(SparrowickCapabilityCatalogTests, ListIDs) {
    // Covers both ends of the length rule, with 64 accepted and 65 or 0 refused, and keeps letters
    // and digits to ASCII. The last row passes its length explicitly: without it the string would
    // stop at the zero byte and become "a", which is a valid ID.
    const struct {
        std::string text;
        bool accepted;
    } cases[] = {
        {"", false},
        {std::string(64, 'a'), true},
        {std::string(65, 'a'), false},
        {"a.b_c-9", true},
        {"Z", true},
        {"a b", false},
        {"\u00e9", false}, // é
        {"\uff21", false}, // full-width A
        {"\u0663", false}, // Arabic-Indic three
        {"list/1", false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases) {
        // The quotes in the message make the empty text and the one with a space recognisable.
        EXPECT_EQ(Catalog::isListID(c.text), c.accepted) << '"' << c.text << '"';
    }
    EXPECT_EQ(Catalog::listIDRule, "1 to 64 letters, digits, '.', '_' or '-'");
}

TEST(SparrowickCapabilityCatalogTests, StepPairsIndexWithCount) {
    using Step = ResultSchemaV2::Scan::Step;
    using Expected = std::expected<std::optional<Step>, CapabilityFailure>;
    // Builds the failure side of the result, so a row can state the field and the reason, and both
    // are compared.
    const auto refused = [](const char* field, const char* reason) {
        return Expected(std::unexpect, CapabilityFailure::invalidInput(field, reason));
    };
    // Three outcomes are told apart: a step, a success without a step when neither number is
    // given, and a failure. When one number is missing, the failure names the missing field, so an
    // index of 2 alone is blamed on "steps". An index equal to the count is accepted, and so is 0.
    const struct {
        std::optional<std::int64_t> index;
        std::optional<std::int64_t> count;
        Expected expected;
    } cases[] = {
        {std::nullopt, std::nullopt, Expected(std::optional<Step>{})},
        {2, std::nullopt, refused("steps", "goes with step")},
        {std::nullopt, 3, refused("step", "goes with steps")},
        {4, 3, refused("step", "must not be greater than steps")},
        {3, 3, Expected(Step{.index = 3, .count = 3})},
        {0, 5, Expected(Step{.index = 0, .count = 5})},
    };
    for (const auto& c : cases) {
        const auto result = Catalog::step(c.index, c.count);
        // Here -1 stands for an absent number, so "2/-1" is the row with an index and no count.
        const std::string label = std::to_string(c.index.value_or(-1)) + "/" + std::to_string(c.count.value_or(-1));
        // Must be fatal: the code below reads the value or the error of both sides by the state of
        // one, which is valid only when they agree.
        ASSERT_EQ(result.has_value(), c.expected.has_value()) << label;
        if (result) {
            EXPECT_EQ(*result, *c.expected) << label;
            // The outer test asks whether the call succeeded, this one whether there is a step at
            // all. The run ID stays unset because step() receives only the two numbers.
            if (*result) {
                EXPECT_FALSE((*result)->runID.has_value()) << label;
            }
        } else {
            EXPECT_EQ(result.error(), c.expected.error()) << label;
        }
    }
}

} // namespace
