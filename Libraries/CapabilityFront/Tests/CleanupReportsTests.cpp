/*
 * Checks the value types behind cleanup reports: card buttons, readings, selection versions and
 * changes, scan settings, scopes, and their equality and hashes. Most tests run a table of cases
 * through one function and name the failing case by its index or label. Scopes and DidNotScan
 * belong together: the first shows how a scan is reduced to a scope value, and the second how such
 * a value, with the lists of skipped parts, tells whether a filter points at something the scan
 * left out.
 */
#include "CleanupTreeAliases.hpp"

#include <CapabilityFront/Cleanup/CleanupLevelReport.hpp>
#include <CapabilityFront/Cleanup/CleanupScanReport.hpp>
#include <CapabilityFront/Cleanup/CleanupScanSettings.hpp>
#include <CapabilityFront/Cleanup/CleanupSelectionChange.hpp>
#include <CapabilityFront/Cleanup/CleanupSelectionReport.hpp>
#include <CapabilityFront/Cleanup/CleanupSelectionVersion.hpp>
#include <CapabilityFront/Cleanup/CleanupStoredScan.hpp>

#include <Platform/Foundation/SHA256.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace CapabilityFront;
using AgentAbilitiesCore::CleanupConfirmKind;
using AgentAbilitiesCore::CleanupTreeCategory;
using AgentAbilitiesCore::CleanupTreeKind;
using AgentAbilitiesCore::CleanupTreeView;
using Platform::Foundation::fromRawValue;
using Button = CleanupCardNow::Button;
using Key = CleanupTreeFilter::Key;
using CleanupFixtures::C;
using MaybeStrings = std::optional<std::vector<std::string>>;

// Confirm needs just a ticked selection. Review needs a review, a filter with something
// selectable, and either a tick or at least one row shown. Case 0 has no rows but is ticked, so it
// gets both buttons; case 4 differs only in the tick and gets none. A negative row count acts like
// zero.
TEST(CleanupReportsTests, CardButtons) {
    struct Case {
        std::int64_t rowsShown;
        bool isTicked;
        bool selectableInFilter;
        bool hasReview;
        std::vector<Button> buttons;
    };
    const std::vector<Case> cases{
        {0, true, true, true, {Button::review, Button::confirm}},
        {5, true, true, false, {Button::confirm}},
        {0, true, false, true, {Button::confirm}},
        {1, false, true, true, {Button::review}},
        {0, false, true, true, {}},
        {-1, false, true, true, {}},
        {9, false, false, true, {}},
        {9, false, true, false, {}},
    };
    const CleanupTreeFilter filter{Key::group, "trash_bins"};
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const auto& c = cases[index];
        const auto card = CleanupCardNow::make(c.rowsShown, c.isTicked, c.selectableInFilter, c.hasReview,
                                               CleanupConfirmKind::remove, filter, CleanupTreeView::selected);
        EXPECT_EQ(card.buttons, c.buttons) << "case " << index;
        // Filter, view and confirm kind must come through unchanged, whatever the buttons are.
        EXPECT_EQ(card.filter, filter);
        EXPECT_EQ(card.view, CleanupTreeView::selected);
        EXPECT_EQ(card.confirm, CleanupConfirmKind::remove);
    }
    EXPECT_EQ(fromRawValue<Button>("review"), Button::review);
    // Raw values match by exact spelling, so a capital letter gives no value instead of a near
    // match.
    EXPECT_EQ(fromRawValue<Button>("Review"), std::nullopt);
}

TEST(CleanupReportsTests, ReadingsAndReports) {
    // The short constructor takes view, offset and limit and leaves filter, sort and order unset,
    // so an unset choice can be told from a chosen one.
    const CleanupLevelReading reading(CleanupTreeView::all, 0, 40);
    EXPECT_EQ(reading.filter, std::nullopt);
    EXPECT_EQ(reading.sort, std::nullopt);
    EXPECT_EQ(reading.order, std::nullopt);
    EXPECT_EQ(reading.limit, 40);

    CleanupLevelReport report;
    report.reading = reading;
    report.empty = AgentAbilitiesCore::CleanupEmpty::notScanned;
    report.notScanned = {{CleanupTreeGroup::trashBins, std::nullopt, "No access to other disks"}};
    auto other = report;
    EXPECT_EQ(std::hash<CleanupLevelReport>{}(report), std::hash<CleanupLevelReport>{}(other));
    // One added row must change both equality and hash, so the rows have to take part in both.
    other.rows["n1"] = CleanupRowData{.isAppData = true};
    EXPECT_NE(report, other);
    EXPECT_NE(std::hash<CleanupLevelReport>{}(report), std::hash<CleanupLevelReport>{}(other));
    EXPECT_EQ(report.selectionVersion, std::nullopt);
}

// A version is the first 16 hex digits of a SHA-256 over the scan id and then, for each leaf in
// sorted order, a NUL byte and the leaf. Sorting makes the order of the given leaves irrelevant.
TEST(CleanupReportsTests, SelectionVersions) {
    using CleanupSelectionVersion::make;
    // With no leaves only the id is hashed, so this is the start of the well-known SHA-256 digest
    // of "abc".
    EXPECT_EQ(make("abc", {}), "ba7816bf8f01cfea");
    EXPECT_EQ(make("abc", {"2", "1"}), "8fd976a00d70fcea");
    EXPECT_EQ(make("abc", {"1", "2"}), "8fd976a00d70fcea");
    // Duplicates are not folded: a leaf given twice is hashed twice.
    EXPECT_NE(make("abc", {"1", "2", "2"}), make("abc", {"1", "2"}));
    // The NUL before each leaf keeps these apart: the hashed bytes are "abc", NUL, "ab" in one
    // case and "abc", NUL, "a", NUL, "b" in the other. Joined without it, both would read "abcab".
    EXPECT_NE(make("abc", {"ab"}), make("abc", {"a", "b"}));
    EXPECT_NE(make("abd", {"1", "2"}), make("abc", {"1", "2"}));

    // "é" composed sorts after "f"; decomposed ("e" + U+0301) it would sort before. Leaves are hashed as given.
    const std::string composed = "\u00E9";
    const std::string decomposed = "e\u0301";
    EXPECT_EQ(make("s", {decomposed, "f"}), make("s", {"f", decomposed}));
    // The explicit length 4 is needed because the literal holds NUL bytes; without it the string
    // would end after "s". "f" comes first although the decomposed leaf starts with the smaller
    // byte "e", which shows that sorting goes by the composed form.
    const auto expected = std::string("s\0f\0", 4) + decomposed;
    EXPECT_EQ(make("s", {decomposed, "f"}), Platform::Foundation::SHA256::hexDigest(expected).substr(0, 16));
    // Both spellings sort after "f", but their bytes differ, and so do the versions.
    EXPECT_NE(make("s", {decomposed, "f"}), make("s", {composed, "f"}));

    // Keys sharing long prefixes, prefixes of each other and NUL bytes sort as plain byte order does.
    std::vector<std::string> leaves{"path/to/a",           "path/to/",
                                    "path/to/ab",          "path/to/a" + std::string(1, '\0'),
                                    "path/to/abcdefghij1", "path/to/abcdefghij0",
                                    "path/to/b",           "path/to/abcdefgh"};
    // The reference is built independently of make: a plain byte sort, then the same joining and
    // cutting to 16 digits.
    auto sorted = leaves;
    std::ranges::sort(sorted);
    std::string joinedSorted = "s";
    for (const auto& leaf : sorted) {
        joinedSorted += std::string(1, '\0') + leaf;
    }
    const auto reference = Platform::Foundation::SHA256::hexDigest(joinedSorted).substr(0, 16);
    // The shuffles build on each other, as each turn starts from the order the last one left.
    // Rotating by 3 brings the fourth leaf to the front, then the first `turn` leaves are
    // reversed. The highest turn is 7, which stays within the eight leaves.
    for (int turn = 0; turn < 8; ++turn) {
        std::ranges::rotate(leaves, leaves.begin() + 3);
        std::ranges::reverse(leaves.begin(), leaves.begin() + turn);
        EXPECT_EQ(make("s", leaves), reference) << turn;
    }
    // Both leaves have the same composed form, so that form alone can't order them. The tie must
    // be settled by something other than input position, or the version would change with the
    // order of the arguments.
    EXPECT_EQ(make("s", {composed, decomposed}), make("s", {decomposed, composed}));
}

TEST(CleanupReportsTests, SelectionRawValuesAndChanges) {
    // The enumerator is called `nothing`, but its raw value is "none" in both selection types. The
    // applied mode further down does it the other way: there "nothing" is the raw value and "none"
    // is unknown.
    EXPECT_EQ(fromRawValue<CleanupSelectionReset>("none"), CleanupSelectionReset::nothing);
    EXPECT_EQ(fromRawValue<CleanupSelectionReset>("nothing"), std::nullopt);
    EXPECT_EQ(fromRawValue<CleanupSelectionReset>("smart"), CleanupSelectionReset::smart);
    EXPECT_EQ(fromRawValue<CleanupRowSelection>("none"), CleanupRowSelection::nothing);
    EXPECT_EQ(fromRawValue<CleanupRowSelection>("nothing"), std::nullopt);
    EXPECT_EQ(fromRawValue<CleanupRowSelection>("All"), std::nullopt);
    EXPECT_EQ(fromRawValue<CleanupAppPart>("app_data"), CleanupAppPart::appData);
    EXPECT_EQ(fromRawValue<CleanupAppPart>("appData"), std::nullopt);
    EXPECT_EQ(fromRawValue<CleanupAppliedMode::Mode>("nothing"), CleanupAppliedMode::Mode::nothing);
    EXPECT_EQ(fromRawValue<CleanupAppliedMode::Mode>("none"), std::nullopt);
    EXPECT_EQ(CleanupAppliedMode::pickedByUser, "picked_by_user");
    // Pins the length of the rule text, so an edit that makes it longer or shorter shows up here.
    EXPECT_EQ(CleanupAppliedMode::sweptRowRule.size(), 99U);

    const auto card = CleanupSelectionChange::card({"r1", "r2"}, CleanupRowSelection::all);
    EXPECT_EQ(card.origin, CleanupSelectionChange::Origin::card);
    EXPECT_TRUE(card.names.empty());
    EXPECT_FALSE(card.resetTo || card.under || card.filter || card.part);
    EXPECT_EQ(card, CleanupSelectionChange::card({"r1", "r2"}, CleanupRowSelection::all));
    // Has the same content as the card change but goes through the constructor, which sets the
    // origin to model. The origin is thus the sole difference, and it must count in both equality
    // and hash.
    const CleanupSelectionChange model(std::nullopt, {"r1", "r2"}, {}, CleanupRowSelection::all, std::nullopt,
                                       std::nullopt, std::nullopt);
    EXPECT_EQ(model.origin, CleanupSelectionChange::Origin::model);
    EXPECT_NE(card, model);
    EXPECT_NE(std::hash<CleanupSelectionChange>{}(card), std::hash<CleanupSelectionChange>{}(model));
}

TEST(CleanupReportsTests, ScanSettingsPresets) {
    using S = CleanupScanSettings;
    using Start = S::Start;
    // The values follow the order of the checks below: start, selectsAIJunkFiles,
    // obeysScanningSettings, correctsNames, startsWithNothingTicked, scansTheModulesOneTree. The
    // second is optional, and only the cleanup module sets it, to false; unset is not the same as
    // false here.
    const std::vector<std::pair<S, S>> presets{
        {S::today(), {Start::todays, std::nullopt, false, true, false, false}},
        {S::cleanupModule(), {Start::asTheModule, false, true, false, true, false}},
        {S::applicationsModule(), {Start::asTheModule, std::nullopt, false, false, true, false}},
        {S::performanceModule(), {Start::todays, std::nullopt, false, true, true, false}},
        {S::heapViewModule(), {Start::asTheModule, std::nullopt, false, false, true, true}},
    };
    for (std::size_t index = 0; index < presets.size(); ++index) {
        const auto& [preset, expected] = presets[index];
        // Comparing field by field lets a failure show which setting is off, where comparing whole
        // values would just say that they differ.
        EXPECT_EQ(preset.start, expected.start) << index;
        EXPECT_EQ(preset.selectsAIJunkFiles, expected.selectsAIJunkFiles) << index;
        EXPECT_EQ(preset.obeysScanningSettings, expected.obeysScanningSettings) << index;
        EXPECT_EQ(preset.correctsNames, expected.correctsNames) << index;
        EXPECT_EQ(preset.startsWithNothingTicked, expected.startsWithNothingTicked) << index;
        EXPECT_EQ(preset.scansTheModulesOneTree, expected.scansTheModulesOneTree) << index;
    }
    auto today = S::today();
    // Ticking nothing at the start is all that separates the performance preset from today's, so
    // flipping this one flag must make them equal.
    today.startsWithNothingTicked = true;
    EXPECT_EQ(today, S::performanceModule());
}

TEST(CleanupReportsTests, Scopes) {
    using Apps = CleanupTreeScan::Apps;
    const auto none = CleanupTreeFilters::none();
    auto applications = none;
    applications.scansApplicationsModule = true;
    auto groups = none;
    groups.groups = {CleanupTreeGroup::trashBins, CleanupTreeGroup::userCaches};
    auto named = CleanupTreeFilters::namedApps({"editr", "viewer"}, NamedAppsAction::uninstall);
    // The first list holds the names of apps that were found, the second the names that matched
    // nothing. In the table the scope takes its apps from the first list, so here they come out as
    // an empty list.
    const Apps foundNothing({}, {"editr"}, {}, {}, {}, {}, {}, {}, {}, std::nullopt);
    const Apps foundOne({"Editor"}, {}, {}, {}, {}, {}, {}, {}, {}, std::nullopt);
    auto folder = none;
    folder.folder = "~/Projects";

    struct Case {
        std::string name;
        std::vector<C> scanned;
        CleanupTreeFilters filters;
        std::optional<Apps> apps;
        CleanupTreeKind tree;
        CleanupScanScopeValue expected;
    };
    // An unset field means no limit, while an empty list means nothing was covered: junk with its
    // four categories gives an empty scope, junk with none gives an empty category list. Groups,
    // when given, replace the categories. Named apps appear as found ("Editor"), or as asked for
    // if there are no facts. The purgeable tree reports its task and ignores the apps. With the
    // applications flag, installers are reported as "leftovers", and the uninstaller alone is
    // named as a category; without the flag it isn't.
    const std::vector<Case> cases{
        {"purgeable",
         {C::purgeableSpace},
         named,
         foundOne,
         CleanupTreeKind::purgeable,
         {.tasks = std::vector<std::string>{"free_up_purgeable_space"}}},
        {"applications, all three",
         {C::uninstaller, C::appLeftovers, C::installers},
         applications,
         std::nullopt,
         CleanupTreeKind::applications,
         {}},
        {"applications, uninstaller",
         {C::uninstaller},
         applications,
         std::nullopt,
         CleanupTreeKind::uninstaller,
         {.categories = std::vector<std::string>{"uninstaller"}}},
        {"applications, installers",
         {C::installers},
         applications,
         std::nullopt,
         CleanupTreeKind::applications,
         {.categories = std::vector<std::string>{"leftovers"}}},
        {"applications, none",
         {},
         applications,
         std::nullopt,
         CleanupTreeKind::applications,
         {.categories = std::vector<std::string>{}}},
        {"junk, whole in another order",
         {C::trashBins, C::systemJunk, C::mailAttachments, C::aiClutter},
         none,
         std::nullopt,
         CleanupTreeKind::junk,
         {}},
        {"junk, two",
         {C::trashBins, C::systemJunk},
         none,
         std::nullopt,
         CleanupTreeKind::junk,
         {.categories = std::vector<std::string>{"trash_bins", "system_junk"}}},
        {"junk, nothing scanned",
         {},
         none,
         std::nullopt,
         CleanupTreeKind::junk,
         {.categories = std::vector<std::string>{}}},
        {"junk, groups",
         {C::trashBins},
         groups,
         std::nullopt,
         CleanupTreeKind::junk,
         {.groups = std::vector<std::string>{"trash_bins", "user_caches"}}},
        {"apps found nothing",
         {C::systemJunk},
         named,
         foundNothing,
         CleanupTreeKind::junk,
         {.categories = std::vector<std::string>{"system_junk"}, .apps = std::vector<std::string>{}}},
        {"apps without facts",
         {C::uninstaller},
         named,
         std::nullopt,
         CleanupTreeKind::uninstaller,
         {.apps = std::vector<std::string>{"editr", "viewer"}}},
        {"no apps named", {C::uninstaller}, none, foundOne, CleanupTreeKind::uninstaller, {}},
        {"applications module apps",
         {C::uninstaller},
         [&] {
             // Works on a copy, so the filters shared with the other cases keep the flag off.
             auto f = named;
             f.scansApplicationsModule = true;
             return f;
         }(),
         foundOne,
         CleanupTreeKind::applications,
         {.categories = std::vector<std::string>{"uninstaller"}, .apps = std::vector<std::string>{"Editor"}}},
        {"folder",
         {C::duplicates, C::largeOldFiles, C::similarImages, C::downloads},
         folder,
         std::nullopt,
         CleanupTreeKind::duplicates,
         {.folder = "~/Projects"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CleanupScanScopeValue::of(c.scanned, c.filters, c.apps, c.tree), c.expected) << c.name;
    }
    // The overload that takes a whole scan must read the scanned categories, filters and apps from
    // it and reach the same scope as the "junk, groups" case.
    CleanupTreeScan scan;
    scan.scanned = {C::trashBins};
    scan.filters = groups;
    const CleanupScanScopeValue byGroups{.groups = std::vector<std::string>{"trash_bins", "user_caches"}};
    EXPECT_EQ(CleanupScanScopeValue::of(scan, CleanupTreeKind::junk), byGroups);

    // The output order is fixed, uninstaller before leftovers, even though the input runs the
    // other way. App leftovers and installers share one name, which is listed once.
    EXPECT_EQ(CleanupScanScopeValue::applicationsModuleCategories(
                  std::vector<C>{C::installers, C::appLeftovers, C::uninstaller}),
              (std::vector<std::string>{"uninstaller", "leftovers"}));
}

// Tells whether a scope value can express the filters in full. Apps to uninstall, groups, a folder
// and the applications flag are all reflected in a scope, as the Scopes cases show, so even
// together they pass. Each change in the list below must make the answer false on its own.
TEST(CleanupReportsTests, SaysAll) {
    auto filters = CleanupTreeFilters::namedApps({"Editor"}, NamedAppsAction::uninstall);
    filters.groups = {CleanupTreeGroup::userCaches};
    filters.folder = "~/Downloads";
    filters.scansApplicationsModule = true;
    EXPECT_TRUE(CleanupScanScopeValue::saysAll(filters));
    EXPECT_TRUE(CleanupScanScopeValue::saysAll(CleanupTreeFilters::none()));
    const std::vector<std::function<void(CleanupTreeFilters&)>> narrowing{
        [](auto& f) { f.sinceLastScan = true; },
        [](auto& f) { f.namedAppsAction = NamedAppsAction::reset; },
        [](auto& f) { f.spanView = SpanViewSelection(); },
        [](auto& f) { f.createdWithinDays = 3; },
        [](auto& f) { f.files = {"Setup.dmg"}; },
        [](auto& f) { f.appFilters.plugins = true; },
        [](auto& f) { f.duplicateKinds = {AgentAbilitiesCore::DuplicateFileKind::audio}; },
        [](auto& f) { f.leftoverKinds = {LeftoverKind::settings}; },
    };
    for (std::size_t index = 0; index < narrowing.size(); ++index) {
        // A fresh copy per turn keeps the changes from piling up; otherwise the first one would
        // make the later checks pass by itself.
        auto narrowed = filters;
        narrowing[index](narrowed);
        EXPECT_FALSE(CleanupScanScopeValue::saysAll(narrowed)) << index;
    }
}

// Answers whether a filter points at something the scan left out. Without a filter the answer is
// no. A category counts as left out when it is listed as not scanned or the scope names categories
// without it. A group is also left out when it is listed itself, was skipped whole, is missing
// from the scope's groups, or belongs to a category that is left out. An unknown group gives no.
TEST(CleanupReportsTests, DidNotScan) {
    using G = CleanupTreeGroup;
    using Skipped = CleanupSkipped;
    const CleanupTreeFilter caches{Key::group, "user_caches"};
    // A scope with no field set stands for a full scan, so with it only the not-scanned and
    // skipped lists can make a filter count as left out.
    const CleanupScanScopeValue all;
    const CleanupScanScopeValue leftovers{.categories = std::vector<std::string>{"leftovers"}};
    const CleanupScanScopeValue junkTwo{.categories = std::vector<std::string>{"trash_bins", "ai_clutter"}};
    const CleanupScanScopeValue trashGroup{.groups = std::vector<std::string>{"trash_bins"}};
    // An entry without a group stands for its whole category. The user_caches filter therefore
    // counts as not scanned here, because that group belongs to system junk.
    const std::vector<CleanupNotScanned> noSystemJunk{{std::nullopt, C::systemJunk, "Needs access"}};
    const std::vector<CleanupNotScanned> noCachesGroup{{G::userCaches, C::systemJunk, "Needs access"}};
    const std::vector<CleanupNotScanned> noInstallers{{std::nullopt, C::installers, "Off"}};
    // The flag says whether the group was skipped whole. Skipped in part, it still has results to
    // show, so the filter isn't reported as left out.
    const Skipped wholeCaches{{{G::userCaches, true}}, std::nullopt};
    const Skipped partCaches{{{G::userCaches, false}}, std::nullopt};

    struct Case {
        std::string name;
        std::optional<CleanupTreeFilter> filter;
        CleanupScanScopeValue scope;
        std::vector<CleanupNotScanned> notScanned;
        std::optional<Skipped> skipped;
        bool expected;
    };
    // Installers and app leftovers are looked up in the scope under "leftovers". The unused,
    // vendor and 32-bit tile filters depend on the uninstaller category, so a scope of leftovers
    // leaves them out. The "fresh" tile and the audio kind aren't tied to a category here and give
    // false even with a narrow scope.
    const std::vector<Case> cases{
        {"no filter", std::nullopt, leftovers, noSystemJunk, wholeCaches, false},
        {"category not scanned", CleanupTreeFilter{Key::category, "system_junk"}, all, noSystemJunk, {}, true},
        {"category, all scanned", CleanupTreeFilter{Key::category, "downloads"}, all, {}, {}, false},
        {"category outside scope", CleanupTreeFilter{Key::category, "downloads"}, junkTwo, {}, {}, true},
        {"category inside scope", CleanupTreeFilter{Key::category, "trash_bins"}, junkTwo, {}, {}, false},
        {"group, category not scanned", caches, all, noSystemJunk, {}, true},
        {"group not scanned", caches, all, noCachesGroup, {}, true},
        {"group skipped whole", caches, all, {}, wholeCaches, true},
        {"group skipped in part", caches, all, {}, partCaches, false},
        {"group outside groups", caches, trashGroup, {}, {}, true},
        {"group inside groups", CleanupTreeFilter{Key::group, "trash_bins"}, trashGroup, {}, {}, false},
        {"group, category outside scope", caches, junkTwo, {}, {}, true},
        {"group, category inside scope", CleanupTreeFilter{Key::group, "local_models"}, junkTwo, {}, {}, false},
        {"leftovers group not scanned", CleanupTreeFilter{Key::group, "installers"}, all, noInstallers, {}, true},
        {"leftovers group, all", CleanupTreeFilter{Key::group, "installers"}, all, {}, {}, false},
        {"leftovers group in scope", CleanupTreeFilter{Key::group, "app_leftovers"}, leftovers, {}, {}, false},
        {"leftovers group outside", CleanupTreeFilter{Key::group, "app_leftovers"}, junkTwo, {}, {}, true},
        {"unknown group", CleanupTreeFilter{Key::group, "nope"}, junkTwo, noSystemJunk, {}, false},
        {"unused outside uninstaller", CleanupTreeFilter{Key::unused, "true"}, leftovers, {}, {}, true},
        {"unused, all", CleanupTreeFilter{Key::unused, "true"}, all, {}, {}, false},
        {"vendor inside",
         CleanupTreeFilter{Key::vendor, "adobe"},
         {.categories = std::vector<std::string>{"uninstaller"}},
         {},
         {},
         false},
        {"tile 32-bit outside", CleanupTreeFilter{Key::tile, "apps_32bit"}, leftovers, {}, {}, true},
        {"tile 32-bit, all", CleanupTreeFilter{Key::tile, "apps_32bit"}, all, {}, {}, false},
        {"tile fresh", CleanupTreeFilter{Key::tile, "fresh"}, leftovers, {}, {}, false},
        {"kind", CleanupTreeFilter{Key::kind, "audio"}, leftovers, noSystemJunk, {}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CleanupScanReport::didNotScan(c.filter, c.scope, c.notScanned, c.skipped), c.expected) << c.name;
    }
    // The member form uses the report's own scope and lists; the scope of leftovers is enough to
    // leave out the 32-bit tile.
    CleanupScanReport report;
    report.scope = leftovers;
    EXPECT_TRUE(report.didNotScan(CleanupTreeFilter{Key::tile, "apps_32bit"}));
}

// Equality and hash must reach into nested values. The change sits deep, in the untick list of an
// alert inside the report inside the selection, and has to alter both; a comparison that stopped
// at the outer fields would miss it.
TEST(CleanupReportsTests, ReportsCompareAndHash) {
    CleanupScanReport report;
    report.confirmAlerts = {{"Quit Mail?", "Mail is open.", "Quit", "Cancel", {"mail"}}};
    report.rows["a"] = CleanupRowData{.removal = CleanupRemoval::trash};
    CleanupSelectionReport selection{report, "0011223344556677", {10, 1}, 2, {"user_caches"}, {}, {{"Editor"}}, {}};
    auto other = selection;
    EXPECT_EQ(std::hash<CleanupSelectionReport>{}(selection), std::hash<CleanupSelectionReport>{}(other));
    other.report.confirmAlerts[0].declineUnticks.clear();
    EXPECT_NE(selection, other);
    EXPECT_NE(std::hash<CleanupSelectionReport>{}(selection), std::hash<CleanupSelectionReport>{}(other));

    CleanupStoredScan stored;
    stored.scope = CleanupScanScopeValue{.folder = "~"};
    auto copy = stored;
    EXPECT_EQ(std::hash<CleanupStoredScan>{}(stored), std::hash<CleanupStoredScan>{}(copy));
    // Totals of zero are not the same as no totals: setting the optional field, even to zero, must
    // make the stored scans differ.
    copy.standard = CleanupLeafTotals::zero;
    EXPECT_NE(stored, copy);
}

} // namespace
