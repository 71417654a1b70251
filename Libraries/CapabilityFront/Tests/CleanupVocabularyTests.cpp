/*
 * Pins down the fixed words and rules of the cleanup vocabulary: raw values, titles, the category
 * each group belongs to, what a whole scan covers, how items are removed and what is kept. Several
 * tests hold the expected answers in a table and walk the full list of groups or categories, so a
 * wrong answer for a case the table doesn't name shows up too. Others change one field at a time
 * and watch a predicate, an equality or a hash.
 */
#include "CleanupTreeAliases.hpp"

#include <CapabilityFront/Cleanup/CleanupCategoryRules.hpp>
#include <CapabilityFront/Cleanup/CleanupKeptByStandard.hpp>
#include <CapabilityFront/Cleanup/CleanupNotScanned.hpp>
#include <CapabilityFront/Cleanup/CleanupRemoval.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeFilters.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeGroup.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeItems.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace CapabilityFront;
using AgentAbilitiesCore::CleanupTreeCategory;
using AgentAbilitiesCore::CleanupTreeKind;
using AgentAbilitiesCore::UninstallerFilters;
using CleanupFixtures::C;
using CleanupFixtures::G;
using Platform::Foundation::fromRawValue;
using Platform::Foundation::rawValue;

// Copies the span because std::span has no equality operator, while vectors compare by content. T
// is deduced from std::span<const T> alone, so a vector can't be passed here.
template <typename T> std::vector<T> list(std::span<const T> span) {
    return {span.begin(), span.end()};
}

TEST(CleanupVocabularyTests, GroupTable) {
    struct Row {
        std::string_view raw;
        std::string_view title;
        C category;
        bool picked;
        bool takesApps;
    };
    const std::vector<Row> table{
        {"user_caches", "User Cache Files", C::systemJunk, false, true},
        {"system_caches", "System Cache Files", C::systemJunk, false, true},
        {"user_logs", "User Log Files", C::systemJunk, false, false},
        {"system_logs", "System Log Files", C::systemJunk, false, false},
        {"language_files", "Language Files", C::systemJunk, false, true},
        {"universal_binaries", "Universal Binaries", C::systemJunk, true, false},
        {"xcode_junk", "Xcode Junk", C::systemJunk, false, false},
        {"ios_backups", "iOS Device Backups", C::systemJunk, false, false},
        {"document_versions", "Document Versions", C::systemJunk, false, false},
        {"broken_login_items", "Broken Login Items", C::systemJunk, false, false},
        {"broken_preferences", "Broken Preferences", C::systemJunk, false, false},
        {"deleted_users", "Deleted Users", C::systemJunk, true, false},
        {"mail_attachments", "Mail Attachments", C::mailAttachments, false, false},
        {"trash_bins", "Trash Bins", C::trashBins, false, false},
        {"ai_junk_files", "AI Junk Files", C::aiClutter, false, true},
        {"local_models", "Local Models", C::aiClutter, true, false},
    };
    const auto all = CleanupTreeGroups::allCases();
    // Stops the test on a size mismatch, since the loop below indexes both lists with the same
    // number. The rows must follow the order of allCases.
    ASSERT_EQ(all.size(), table.size());
    for (std::size_t index = 0; index < table.size(); ++index) {
        const auto group = all[index];
        EXPECT_EQ(rawValue(group), table[index].raw);
        EXPECT_EQ(fromRawValue<G>(table[index].raw), group);
        EXPECT_EQ(title(group), table[index].title);
        EXPECT_EQ(category(group), table[index].category) << table[index].raw;
        EXPECT_EQ(isPickedByTheUser(group), table[index].picked) << table[index].raw;
        EXPECT_EQ(takesApps(group), table[index].takesApps) << table[index].raw;
    }
    // These are the rows with takesApps set, in table order.
    EXPECT_EQ(list(CleanupTreeGroups::takingApps()),
              (std::vector<G>{G::userCaches, G::systemCaches, G::languageFiles, G::aiJunkFiles}));
    // Near misses in prefix, case, trailing space and enumerator spelling have to fail: only the
    // exact raw value is read.
    for (const auto* text : {"caches", "User_Caches", "user_caches ", "userCaches"}) {
        EXPECT_EQ(fromRawValue<G>(text), std::nullopt) << text;
    }
}

TEST(CleanupVocabularyTests, CategoriesOfGroups) {
    EXPECT_TRUE(CleanupTreeGroups::categories({}).empty());
    const std::vector<G> trashThenLogs{G::trashBins, G::userLogs};
    // Each category appears once, in an order that depends neither on the input nor on the group
    // table: trash bins come first in the input but last in the answer.
    EXPECT_EQ(CleanupTreeGroups::categories(trashThenLogs), (std::vector<C>{C::systemJunk, C::trashBins}));
    const std::vector<G> ai{G::localModels, G::aiJunkFiles};
    EXPECT_EQ(CleanupTreeGroups::categories(ai), (std::vector<C>{C::aiClutter}));
    // The two ends come from separate calls and form a range only because both calls view the same
    // array. The reversed list covers every group, and the answer matches the whole junk scan
    // tested below.
    const std::vector<G> every(CleanupTreeGroups::allCases().rbegin(), CleanupTreeGroups::allCases().rend());
    EXPECT_EQ(CleanupTreeGroups::categories(every),
              (std::vector<C>{C::systemJunk, C::aiClutter, C::mailAttachments, C::trashBins}));
}

TEST(CleanupVocabularyTests, HostCardCategories) {
    struct Case {
        std::vector<C> categories;
        UninstallerFilters filters;
        bool uninstallsNamedApps;
        bool expected;
    };
    // Junk categories may join each other, and so may the application ones, but a mix of the two
    // is no host card, nor is a list that adds duplicates. The uninstaller counts only alone, and
    // then needs a filter or named apps. An empty list fails even with named apps.
    const std::vector<Case> cases{
        {{C::systemJunk, C::trashBins}, {}, false, true},
        {{}, {}, false, false},
        {{}, {}, true, false},
        {{C::appLeftovers, C::installers}, {}, false, true},
        {{C::appUpdates}, {}, false, true},
        {{C::appLeftovers, C::duplicates}, {}, false, false},
        {{C::uninstaller}, {}, false, false},
        {{C::uninstaller}, {}, true, true},
        {{C::uninstaller}, {.vendor = UninstallerFilters::Vendor::adobe}, false, true},
        {{C::uninstaller, C::appLeftovers}, {.plugins = true}, true, false},
        {{C::purgeableSpace}, {}, false, false},
        {{C::systemJunk, C::appLeftovers}, {}, false, false},
    };
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const auto& c = cases[index];
        EXPECT_EQ(isShownAsHostCard(c.categories, c.filters, c.uninstallsNamedApps), c.expected) << "case " << index;
    }
}

TEST(CleanupVocabularyTests, NamedAppsFilters) {
    using A = NamedAppsAction;
    EXPECT_TRUE(CleanupTreeFilters::namedApps({"Editor"}, A::uninstall).uninstallsNamedApps());
    EXPECT_FALSE(CleanupTreeFilters::namedApps({"Editor"}, A::reset).uninstallsNamedApps());
    EXPECT_FALSE(CleanupTreeFilters::namedApps({"Editor"}, A::lookOnly).uninstallsNamedApps());
    // Three things have to hold together: at least one app, the uninstall action and no app filter
    // such as a store.
    EXPECT_FALSE(CleanupTreeFilters::namedApps({}, A::uninstall).uninstallsNamedApps());
    auto withStore = CleanupTreeFilters::namedApps({"Editor"}, A::uninstall);
    withStore.appFilters.store = UninstallerFilters::Store::steam;
    EXPECT_FALSE(withStore.uninstallsNamedApps());
    EXPECT_FALSE(CleanupTreeFilters::none().uninstallsNamedApps());

    auto named = CleanupTreeFilters::namedApps({"Editor"}, A::uninstall);
    EXPECT_NE(named, CleanupTreeFilters::none());
    // Clearing the apps is enough to get back to none(), because uninstall is also the action a
    // filter starts with. Equal filters must then hash alike.
    named.apps.clear();
    EXPECT_EQ(named, CleanupTreeFilters::none());
    EXPECT_EQ(std::hash<CleanupTreeFilters>{}(named), std::hash<CleanupTreeFilters>{}(CleanupTreeFilters::none()));

    // Fields the constructor doesn't take keep their defaults: the uninstall action, no
    // applications module and no span view.
    const CleanupTreeFilters fields(7, true, {G::userCaches}, {"a"}, {"b.dmg"}, "~/Documents", {.largest = 3},
                                    {AgentAbilitiesCore::DuplicateFileKind::videos}, {LeftoverKind::settings});
    EXPECT_EQ(fields.namedAppsAction, A::uninstall);
    EXPECT_FALSE(fields.scansApplicationsModule);
    EXPECT_FALSE(fields.spanView.has_value());
    EXPECT_EQ(fields.createdWithinDays, 7);
    EXPECT_EQ(fields.folder, "~/Documents");

    EXPECT_EQ(verb(A::uninstall), "uninstall");
    EXPECT_EQ(verb(A::reset), "reset");
    EXPECT_EQ(verb(A::lookOnly), "check");
    EXPECT_EQ(fromRawValue<CleanupTreeItems>("recommended"), CleanupTreeItems::recommended);
    EXPECT_EQ(fromRawValue<CleanupTreeItems>("All"), std::nullopt);
    EXPECT_EQ(fromRawValue<LeftoverKind>("settings"), LeftoverKind::settings);
}

TEST(CleanupVocabularyTests, SpanViewFilter) {
    SpanViewSelection selection;
    EXPECT_FALSE(selection.hasFilter());
    // Folder IDs and a title together still don't count as a filter.
    selection.folderIDs = {"f1"};
    selection.title = "Old projects";
    EXPECT_FALSE(selection.hasFilter());
    // Zero days counts as a filter because the presence of the value decides, not its size.
    selection.quietForDays = 0;
    EXPECT_TRUE(selection.hasFilter());
    for (auto set : std::vector<std::function<void(SpanViewSelection&)>>{
             [](auto& s) { s.kind = "caches"; }, [](auto& s) { s.fileType = "video"; },
             [](auto& s) { s.owner = "system"; }, [](auto& s) { s.activeWithinDays = 3; }}) {
        // A fresh selection each time, so that one field has to be enough and earlier ones can't
        // hide a miss.
        SpanViewSelection one;
        set(one);
        EXPECT_TRUE(one.hasFilter());
    }
}

TEST(CleanupVocabularyTests, WholeScans) {
    EXPECT_EQ(list(wholeScan(CleanupTreeKind::junk)),
              (std::vector<C>{C::systemJunk, C::aiClutter, C::mailAttachments, C::trashBins}));
    EXPECT_EQ(list(wholeScan(CleanupTreeKind::purgeable)), (std::vector<C>{C::purgeableSpace}));
    EXPECT_EQ(list(wholeScan(CleanupTreeKind::applications)), (std::vector<C>{C::appLeftovers, C::installers}));
    EXPECT_EQ(list(wholeScan(CleanupTreeKind::apps32Bit)), (std::vector<C>{C::apps32Bit}));
    EXPECT_EQ(list(wholeScan(CleanupTreeKind::uninstaller)), (std::vector<C>{C::uninstaller}));
    EXPECT_EQ(list(wholeScan(CleanupTreeKind::heapView)),
              (std::vector<C>{C::largeOldFiles, C::duplicates, C::similarImages, C::downloads}));
    // The duplicates kind scans the same four categories as the heap view, not duplicates alone.
    EXPECT_EQ(list(wholeScan(CleanupTreeKind::duplicates)), list(wholeScan(CleanupTreeKind::heapView)));
    EXPECT_EQ(list(wholeScan(CleanupTreeKind::spanView)), (std::vector<C>{C::spanView}));
}

TEST(CleanupVocabularyTests, RemovalOfCategories) {
    for (const auto category : AgentAbilitiesCore::allCleanupTreeCategories) {
        for (const bool toTrash : {false, true}) {
            // Permanent removal is the default. toTrash changes the answer for 32-bit apps and
            // duplicates only, and purgeable space is reclaimed by the system whatever the flag
            // says.
            auto expected = CleanupRemoval::permanent;
            if (category == C::purgeableSpace) {
                expected = CleanupRemoval::systemReclaim;
            } else if ((category == C::apps32Bit || category == C::duplicates) && toTrash) {
                expected = CleanupRemoval::trash;
            }
            EXPECT_EQ(removalOf(category, toTrash), expected) << rawValue(category) << toTrash;
        }
    }
    // No category leads removalOf to this value, yet its raw form still has to be readable.
    EXPECT_EQ(fromRawValue<CleanupRemoval>("photos_recently_deleted"), CleanupRemoval::photosRecentlyDeleted);
    for (const auto* text : {"Trash", "trash ", "systemReclaim", ""}) {
        EXPECT_EQ(fromRawValue<CleanupRemoval>(text), std::nullopt) << text;
    }
}

TEST(CleanupVocabularyTests, KeptByStandard) {
    using K = CleanupKeptByStandard;
    const std::vector<std::pair<G, std::vector<K>>> groups{
        {G::languageFiles, {K::languagesInUse}},
        {G::xcodeJunk, {K::availableSimulators, K::archivesDeviceSupportAndModuleCaches}},
        {G::iosBackups, {K::latestBackupPerDevice}},
        {G::documentVersions, {K::firstLatestAnd4hApartVersions}},
        {G::mailAttachments, {K::modifiedAttachments, K::originalsOnMailServer}},
        {G::aiJunkFiles, {K::chatsAndSettings}},
    };
    // Walking all groups, not just the listed ones, also checks that the others keep nothing: a
    // group missing from the table is expected to give an empty list.
    for (const auto group : CleanupTreeGroups::allCases()) {
        // The projection compares each pair by its group, and end means the group isn't listed.
        const auto listed = std::ranges::find(groups, group, &std::pair<G, std::vector<K>>::first);
        const auto expected = listed == groups.end() ? std::vector<K>{} : listed->second;
        EXPECT_EQ(list(keptByStandard(group)), expected) << rawValue(group);
    }
    // Categories go through their own overload, and only duplicates and similar images keep
    // something there.
    for (const auto category : AgentAbilitiesCore::allCleanupTreeCategories) {
        std::vector<K> expected;
        if (category == C::duplicates) {
            expected = {K::oneCopyPerGroup};
        } else if (category == C::similarImages) {
            expected = {K::bestShotsPerSet};
        }
        EXPECT_EQ(list(keptByStandard(category)), expected) << rawValue(category);
    }
    EXPECT_EQ(fromRawValue<K>("first_latest_and_4h_apart_versions"), K::firstLatestAnd4hApartVersions);
    EXPECT_EQ(fromRawValue<K>("languagesInUse"), std::nullopt);
}

TEST(CleanupVocabularyTests, SmallRecordsCompareAndHash) {
    EXPECT_EQ(CleanupLeafTotals::zero, (CleanupLeafTotals{0, 0}));
    EXPECT_EQ(std::hash<CleanupLeafTotals>{}(CleanupLeafTotals::zero), std::hash<CleanupLeafTotals>{}({0, 0}));
    const CleanupRemovalShare share{"Photos", CleanupRemoval::photosRecentlyDeleted, 10, 2, {5, 1}};
    auto other = share;
    EXPECT_EQ(std::hash<CleanupRemovalShare>{}(share), std::hash<CleanupRemovalShare>{}(other));
    // Changes a count inside the nested totals, so equality has to look into them.
    other.selected.count = 2;
    EXPECT_NE(share, other);
    const CleanupNotScanned group{G::trashBins, std::nullopt, "No access"};
    // Both name the trash bins, one as a group and one as a category, with the same reason.
    // Equality and hash have to tell the two fields apart.
    const CleanupNotScanned whole{std::nullopt, C::trashBins, "No access"};
    EXPECT_NE(group, whole);
    EXPECT_NE(std::hash<CleanupNotScanned>{}(group), std::hash<CleanupNotScanned>{}(whole));
}

} // namespace
