/*
 * Fixes the cleanup vocabulary: the text form of each enum value, the order of the lists, and the
 * tables that link tree kinds to tools, sort keys, confirm verbs and filters. The tests turn enum
 * lists into strings with rawValuesOf, so one comparison covers spelling, order and completeness.
 * Further tests check reading text back, directly and through JSON, and the rules that decide
 * whether a set of categories belongs to one list. Where a loop runs over a list from the library
 * and looks the answer up in an expected table, a value added to the library fails until the table
 * has an entry for it.
 */
#include <AgentAbilitiesCore/Catalog/CleanupCase.hpp>
#include <AgentAbilitiesCore/Catalog/CleanupConfirmKind.hpp>
#include <AgentAbilitiesCore/Catalog/CleanupEmpty.hpp>
#include <AgentAbilitiesCore/Catalog/CleanupFilterVocabulary.hpp>
#include <AgentAbilitiesCore/Catalog/CleanupSortKey.hpp>
#include <AgentAbilitiesCore/Catalog/CleanupSortOrder.hpp>
#include <AgentAbilitiesCore/Catalog/CleanupTreeCategory.hpp>
#include <AgentAbilitiesCore/Catalog/CleanupTreeKind.hpp>
#include <AgentAbilitiesCore/Catalog/CleanupTreeView.hpp>

#include <Platform/Foundation/JSONCoding.hpp>

#include <gtest/gtest.h>

#include "VocabularyTestSupport.hpp"

#include <map>
#include <string>
#include <vector>

using namespace AgentAbilitiesCore;
using namespace AgentAbilitiesCore::Testing;
namespace Foundation = Platform::Foundation;
using Foundation::fromRawValue;
using Foundation::rawValue;

namespace {

// The expected strings are written out and not derived from the enum names, so renaming a C++
// value leaves the test green while a change of its text form fails.
TEST(CleanupVocabularyTests, CasesAndRawValuesInTableOrder) {
    EXPECT_EQ(
        rawValuesOf(CleanupCase::allIDs),
        (Strings{"ai_junk", "system_junk", "mail_attachments", "trash_bins", "app_leftovers", "apps_32bit",
                 "installers", "fresh_duplicates", "purgeable_space", "large_old_files", "downloads", "uninstaller"}));
    EXPECT_EQ(rawValuesOf(CleanupFilterVocabulary::allKeys),
              (Strings{"group", "category", "unused", "suspicious", "store", "vendor", "plugins", "kind", "tile",
                       "size_class", "access_date", "app"}));
    // Close to the case IDs above but a separate vocabulary: the case is "ai_junk" and the
    // category "ai_clutter", and "fresh_duplicates" stands beside "duplicates". Text from one list
    // can't be assumed to parse as the other type.
    EXPECT_EQ(rawValuesOf(allCleanupTreeCategories),
              (Strings{"system_junk", "ai_clutter", "mail_attachments", "trash_bins", "app_leftovers", "installers",
                       "apps_32bit", "duplicates", "purgeable_space", "large_old_files", "downloads", "similar_images",
                       "uninstaller", "app_updates", "span_view"}));
    EXPECT_EQ(rawValuesOf(allCleanupTreeKinds), (Strings{"junk", "purgeable", "applications", "apps_32bit",
                                                         "uninstaller", "duplicates", "heap_view", "span_view"}));
    EXPECT_EQ(rawValuesOf(allCleanupTreeViews), (Strings{"all", "auto_applicable", "standard", "selected"}));
    EXPECT_EQ(rawValuesOf(allCleanupSortKeys), (Strings{"size", "name", "last_opened", "date"}));
    EXPECT_EQ(rawValuesOf(allCleanupSortOrders), (Strings{"ascending", "descending"}));
    // The argument only selects the enum type. The result is the type's entire list, not the
    // single value passed in.
    EXPECT_EQ(rawValuesOf(rawValues(CleanupConfirmKind{})),
              (Strings{"clean_up", "remove", "uninstall", "run", "reset"}));
    EXPECT_EQ(rawValuesOf(rawValues(CleanupEmpty{})), (Strings{"nothing_found", "access_missing", "not_scanned",
                                                               "view_empty", "nothing_selectable", "nothing_inside"}));

    // Runs over the library's own lists, so a value added to one of them is covered here with no
    // edit, whereas the literal lists above need one.
    expectRoundTripsAndDistinctCases(CleanupCase::allIDs);
    expectRoundTripsAndDistinctCases(CleanupFilterVocabulary::allKeys);
    expectRoundTripsAndDistinctCases(allCleanupTreeCategories);
    expectRoundTripsAndDistinctCases(allCleanupTreeKinds);
    expectRoundTripsAndDistinctCases(allCleanupTreeViews);
    expectRoundTripsAndDistinctCases(allCleanupSortKeys);
    expectRoundTripsAndDistinctCases(allCleanupSortOrders);
}

// A lookup either matches the whole text exactly or gives nullopt. Nothing is trimmed, lower-cased
// or mapped to a default, so callers have to handle the empty result.
TEST(CleanupVocabularyTests, RawValueLookupIsExact) {
    EXPECT_EQ(fromRawValue<CleanupTreeKind>("junk"), CleanupTreeKind::junk);
    // Near misses of real names: other letter case, a space at either end, the C++ spelling and a
    // hyphen in place of the underscore. The message shows which one was accepted.
    for (const char* text : {"Junk", "junk ", " junk", "JUNK", "heapView", "heap-view", ""}) {
        EXPECT_EQ(fromRawValue<CleanupTreeKind>(text), std::nullopt) << text;
    }
    // The same strictness for the other types, mostly with the C++ spelling, since that is the
    // easiest to confuse with the text form: aiJunk is the value in code and "ai_junk" its text.
    EXPECT_EQ(fromRawValue<CleanupCase::ID>("aiJunk"), std::nullopt);
    EXPECT_EQ(fromRawValue<CleanupTreeCategory>("System_junk"), std::nullopt);
    EXPECT_EQ(fromRawValue<CleanupSortKey>("lastOpened"), std::nullopt);
    EXPECT_EQ(fromRawValue<CleanupConfirmKind>("cleanUp"), std::nullopt);
    EXPECT_EQ(fromRawValue<CleanupEmpty>("nothing found"), std::nullopt);
    EXPECT_EQ(fromRawValue<CleanupFilterVocabulary::Key>("sizeClass"), std::nullopt);

    // In JSON a value is its text form as a plain string, so apps32Bit is written as "apps_32bit"
    // with the quotes included.
    EXPECT_EQ(Foundation::JSONEncoder().encode(CleanupTreeCategory::apps32Bit), "\"apps_32bit\"");
    EXPECT_EQ(Foundation::JSONDecoder().decode<CleanupTreeKind>("\"heap_view\""), CleanupTreeKind::heapView);
    EXPECT_EQ(Foundation::JSONDecoder().decode<CleanupEmpty>("\"view_empty\""), CleanupEmpty::viewEmpty);
    // Decoding reports unknown text by throwing, where fromRawValue returns nullopt for the same
    // "Junk". The cast to void marks the result as unused on purpose.
    EXPECT_THROW((void)Foundation::JSONDecoder().decode<CleanupTreeKind>("\"Junk\""), Foundation::DecodingError);
}

// Checks two small rules by walking the whole key lists: which filter keys are switches, and in
// which direction each sort key runs when none is given.
TEST(CleanupVocabularyTests, SwitchKeysAndSortOrders) {
    for (const auto key : CleanupFilterVocabulary::allKeys) {
        const auto text = rawValue(key);
        // Tests both directions at once: the three named keys must be switches and every other key
        // must not be. A new switch key therefore fails until its text is added here.
        EXPECT_EQ(CleanupFilterVocabulary::isSwitch(key), text == "unused" || text == "suspicious" || text == "plugins")
            << text;
    }
    // Only name runs upwards by default. Size and the two time keys run downwards, which puts the
    // largest and the latest first.
    const std::map<CleanupSortKey, CleanupSortOrder> orders{{CleanupSortKey::size, CleanupSortOrder::descending},
                                                            {CleanupSortKey::name, CleanupSortOrder::ascending},
                                                            {CleanupSortKey::lastOpened, CleanupSortOrder::descending},
                                                            {CleanupSortKey::date, CleanupSortOrder::descending}};
    for (const auto key : allCleanupSortKeys) {
        // at() throws for a key with no entry, so a new sort key fails the test and does not slip
        // through with a default-made value, as operator[] would allow on a non-const map.
        EXPECT_EQ(defaultOrder(key), orders.at(key)) << rawValue(key);
    }
}

// Each tree kind determines the tool that scans it, the sort keys it accepts and the verb used to
// confirm. The three come from separate functions, and this table holds them together so that a
// change in one is seen next to the others.
TEST(CleanupVocabularyTests, TreeKindsNameTheirToolSortKeysAndVerb) {
    struct Case {
        CleanupTreeKind kind;
        std::string tool;
        Strings sortKeys;
        CleanupConfirmKind confirm;
    };
    // Kinds and tools are not one to one: scan_applications serves three kinds and scan_heap_view
    // two. Purgeable space accepts no sort key, so its list is empty, and last_opened is accepted
    // only by the two kinds confirmed with uninstall.
    const Case cases[] = {
        {CleanupTreeKind::junk, "scan_cleanup", {"size", "name"}, CleanupConfirmKind::cleanUp},
        {CleanupTreeKind::purgeable, "scan_performance", {}, CleanupConfirmKind::run},
        {CleanupTreeKind::applications, "scan_applications", {"size", "name"}, CleanupConfirmKind::remove},
        {CleanupTreeKind::apps32Bit,
         "scan_applications",
         {"size", "name", "last_opened"},
         CleanupConfirmKind::uninstall},
        {CleanupTreeKind::uninstaller,
         "scan_applications",
         {"size", "name", "last_opened"},
         CleanupConfirmKind::uninstall},
        {CleanupTreeKind::duplicates, "scan_heap_view", {"size", "name", "date"}, CleanupConfirmKind::remove},
        {CleanupTreeKind::heapView, "scan_heap_view", {"size", "name", "date"}, CleanupConfirmKind::remove},
        {CleanupTreeKind::spanView, "scan_span_view", {"size", "name"}, CleanupConfirmKind::remove},
    };
    // The loop walks this table and not the library's list, so without the size check a new kind
    // would simply go untested.
    ASSERT_EQ(std::size(cases), allCleanupTreeKinds.size());
    for (const auto& c : cases) {
        // The tool name has rawValue as a member, unlike the enums here, which go through the free
        // function.
        EXPECT_EQ(tool(c.kind).rawValue(), c.tool) << rawValue(c.kind);
        EXPECT_EQ(rawValuesOf(sortKeys(c.kind)), c.sortKeys) << rawValue(c.kind);
        EXPECT_EQ(confirm(c.kind), c.confirm) << rawValue(c.kind);
    }
}

// Checks the title shown for each category and the named groups of categories that other code
// picks from.
TEST(CleanupVocabularyTests, CategoryTitlesAndLists) {
    // Titles are not made from the text form, so they can't be computed from it: "app_leftovers"
    // is shown as "Leftovers" and "app_updates" as "Updater".
    const std::map<CleanupTreeCategory, std::string> titles{
        {CleanupTreeCategory::systemJunk, "System Junk"},
        {CleanupTreeCategory::aiClutter, "AI Clutter"},
        {CleanupTreeCategory::mailAttachments, "Mail Attachments"},
        {CleanupTreeCategory::trashBins, "Trash Bins"},
        {CleanupTreeCategory::appLeftovers, "Leftovers"},
        {CleanupTreeCategory::installers, "Installers"},
        {CleanupTreeCategory::apps32Bit, "32-bit Apps"},
        {CleanupTreeCategory::duplicates, "Duplicates"},
        {CleanupTreeCategory::purgeableSpace, "Purgeable Space"},
        {CleanupTreeCategory::largeOldFiles, "Large & Old Files"},
        {CleanupTreeCategory::downloads, "Downloads"},
        {CleanupTreeCategory::similarImages, "Similar Images"},
        {CleanupTreeCategory::uninstaller, "Uninstaller"},
        {CleanupTreeCategory::appUpdates, "Updater"},
        {CleanupTreeCategory::spanView, "Span View"},
    };
    // Walks the library's list, so a category with no entry in titles makes at() throw and the
    // test fail.
    for (const auto category : allCleanupTreeCategories) {
        EXPECT_EQ(title(category), titles.at(category)) << rawValue(category);
    }

    namespace Lists = CleanupTreeCategories;
    // Order is part of each list. heapView and heapViewModule share three categories, but the
    // second also has duplicates, in second place, and puts downloads last. The spans don't own
    // their elements; they only point at lists kept elsewhere.
    const std::vector<std::pair<std::span<const CleanupTreeCategory>, Strings>> lists{
        {Lists::junkCleanup(), {"system_junk", "ai_clutter", "mail_attachments", "trash_bins"}},
        {Lists::applications(), {"app_leftovers", "installers"}},
        {Lists::apps32BitOnly(), {"apps_32bit"}},
        {Lists::duplicatesOnly(), {"duplicates"}},
        {Lists::purgeableSpaceOnly(), {"purgeable_space"}},
        {Lists::heapView(), {"large_old_files", "downloads", "similar_images"}},
        {Lists::heapViewModule(), {"large_old_files", "duplicates", "similar_images", "downloads"}},
        {Lists::uninstallerOnly(), {"uninstaller"}},
        {Lists::appUpdatesOnly(), {"app_updates"}},
        {Lists::spanViewOnly(), {"span_view"}},
    };
    for (std::size_t index = 0; index < lists.size(); ++index) {
        EXPECT_EQ(rawValuesOf(lists[index].first), lists[index].second) << index;
    }
    // Compared as a set, so order plays no part for this one, unlike the lists above.
    EXPECT_EQ(Lists::tickedOnlyByTheUser(), (std::set<CleanupTreeCategory>{CleanupTreeCategory::spanView}));
}

// The two questions are about the whole input: the answer is true only if there is at least one
// category and each one belongs to the list. Order and repeats make no difference.
TEST(CleanupVocabularyTests, WholeListMembership) {
    using C = CleanupTreeCategory;
    // Both answers are stored for each input, so a row also shows that a match for one list is not
    // taken for the other.
    struct Case {
        std::vector<C> categories;
        bool junkCleanup;
        bool tickedOnlyByTheUser;
    };
    // The rows with a single stranger show why one match is not enough: system junk with
    // duplicates is not Junk Cleanup, and span view with downloads is not ticked only by the user.
    // The empty row needs its own rule, because a plain "all of them belong" test is true for an
    // empty list, while false is expected here.
    const Case cases[] = {
        {{C::systemJunk, C::trashBins}, true, false},
        {{C::trashBins, C::systemJunk, C::trashBins}, true, false},
        {{C::aiClutter, C::mailAttachments, C::systemJunk, C::trashBins}, true, false},
        {{C::systemJunk, C::duplicates}, false, false},
        {{}, false, false},
        {{C::spanView, C::spanView}, false, true},
        {{C::spanView}, false, true},
        {{C::spanView, C::downloads}, false, false},
    };
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        EXPECT_EQ(CleanupTreeCategories::isJunkCleanup(cases[index].categories), cases[index].junkCleanup) << index;
        EXPECT_EQ(CleanupTreeCategories::isTickedOnlyByTheUser(cases[index].categories),
                  cases[index].tickedOnlyByTheUser)
            << index;
    }
}

// Compares the full filter table of each tree kind: which keys it accepts and which values each
// key may take. The same key can mean different values on different kinds, so values have to be
// checked against the kind and not against the key alone.
TEST(CleanupVocabularyTests, AllowedFiltersPerTreeKind) {
    using Key = CleanupFilterVocabulary::Key;
    using Table = std::map<Key, Strings>;
    // Shared by the duplicates and heapView rows, which must accept the same file kinds and the
    // same tiles.
    const Strings fileKinds{"applications", "archives", "audio", "documents", "pictures", "videos", "other"};
    const Strings tiles{"fresh", "desktop", "documents"};
    // An empty table means that the kind accepts no filter, as for purgeable, apps32Bit and
    // spanView. Compare tile on two kinds: the uninstaller takes only "apps_32bit", while
    // duplicates takes "fresh", "desktop" and "documents".
    const std::map<CleanupTreeKind, Table> expected{
        {CleanupTreeKind::junk,
         {{Key::group,
           {"user_caches", "system_caches", "user_logs", "system_logs", "language_files", "universal_binaries",
            "xcode_junk", "ios_backups", "document_versions", "broken_login_items", "broken_preferences",
            "deleted_users", "mail_attachments", "trash_bins", "ai_junk_files", "local_models"}}}},
        {CleanupTreeKind::purgeable, {}},
        {CleanupTreeKind::applications, {{Key::category, {"app_leftovers", "installers"}}}},
        {CleanupTreeKind::apps32Bit, {}},
        {CleanupTreeKind::uninstaller,
         {{Key::unused, {"true"}},
          {Key::suspicious, {"true"}},
          {Key::store, {"app_store", "quorvi", "steam", "battle_net", "other"}},
          {Key::vendor, {"apple", "adobe", "google", "dravix", "microsoft", "jetbrains", "other"}},
          {Key::plugins, {"true"}},
          {Key::tile, {"apps_32bit"}},
          {Key::group, {"app_leftovers", "installers"}}}},
        {CleanupTreeKind::duplicates, {{Key::kind, fileKinds}, {Key::tile, tiles}}},
        {CleanupTreeKind::heapView,
         {{Key::category, {"large_old_files", "duplicates", "similar_images", "downloads"}},
          {Key::kind, fileKinds},
          {Key::tile, tiles},
          {Key::sizeClass, {"huge", "average", "small"}},
          {Key::accessDate, {"one_year_ago", "six_months_ago", "one_month_ago", "one_week_ago", "last_week"}},
          {Key::app, {"slack", "safari", "google_chrome"}}}},
        {CleanupTreeKind::spanView, {}},
    };
    // Comparing whole maps catches an extra key as well as a missing one, and at() catches a kind
    // that has no row.
    for (const auto kind : allCleanupTreeKinds) {
        EXPECT_EQ(CleanupFilterVocabulary::allowed(kind), expected.at(kind)) << rawValue(kind);
    }
    // Every switch key accepts "true" alone wherever it is accepted.
    for (const auto kind : allCleanupTreeKinds) {
        for (const auto& [key, values] : CleanupFilterVocabulary::allowed(kind)) {
            // In the table above only the uninstaller has switch keys, so the other kinds pass
            // through here without a comparison. The check guards a switch key that is later given
            // to another kind.
            if (CleanupFilterVocabulary::isSwitch(key)) {
                EXPECT_EQ(values, Strings{"true"}) << rawValue(kind) << " " << rawValue(key);
            }
        }
    }
}

// Asks for a key's values over all kinds together. Each value is listed once, at the place where
// it first turns up when the kinds are taken in their list order.
TEST(CleanupVocabularyTests, ValuesOfAKeyAcrossTreeKindsFirstSeenFirst) {
    using Key = CleanupFilterVocabulary::Key;
    // For tile, the uninstaller comes first and gives "apps_32bit", duplicates adds "fresh",
    // "desktop" and "documents", and heapView repeats those three and adds nothing. For group, the
    // sixteen junk values come first and the uninstaller's two follow. Reordering the tree kinds
    // can therefore change these lists.
    const std::map<Key, Strings> expected{
        {Key::group,
         {"user_caches", "system_caches", "user_logs", "system_logs", "language_files", "universal_binaries",
          "xcode_junk", "ios_backups", "document_versions", "broken_login_items", "broken_preferences", "deleted_users",
          "mail_attachments", "trash_bins", "ai_junk_files", "local_models", "app_leftovers", "installers"}},
        {Key::category,
         {"app_leftovers", "installers", "large_old_files", "duplicates", "similar_images", "downloads"}},
        {Key::unused, {"true"}},
        {Key::suspicious, {"true"}},
        {Key::store, {"app_store", "quorvi", "steam", "battle_net", "other"}},
        {Key::vendor, {"apple", "adobe", "google", "dravix", "microsoft", "jetbrains", "other"}},
        {Key::plugins, {"true"}},
        {Key::kind, {"applications", "archives", "audio", "documents", "pictures", "videos", "other"}},
        {Key::tile, {"apps_32bit", "fresh", "desktop", "documents"}},
        {Key::sizeClass, {"huge", "average", "small"}},
        {Key::accessDate, {"one_year_ago", "six_months_ago", "one_month_ago", "one_week_ago", "last_week"}},
        {Key::app, {"slack", "safari", "google_chrome"}},
    };
    // Map keys are unique, so equal sizes together with the lookups below mean that the table has
    // exactly the library's keys and no stale ones.
    ASSERT_EQ(expected.size(), CleanupFilterVocabulary::allKeys.size());
    for (const auto key : CleanupFilterVocabulary::allKeys) {
        EXPECT_EQ(CleanupFilterVocabulary::values(key), expected.at(key)) << rawValue(key);
    }
}

} // namespace
