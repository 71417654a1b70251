/*
 * Checks how a choice of cleanup categories, filters and a scan-or-clean flag becomes an ordered
 * list of work parts, and what each part loses without Full Disk Access. The tests follow that
 * path: first the parts and their subtasks, then the loss of a part, then notices that group parts
 * by loss, and last the sentences built from notices and parts. A host profile supplies the access
 * test, the app's name and the tool prefix, so the same work can give different notices and texts
 * on different hosts.
 */
#include "CleanupTreeAliases.hpp"

#include <CapabilityFront/Cleanup/CleanupHostProfile.hpp>
#include <CapabilityFront/Cleanup/PermissionWork.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

using namespace CapabilityFront;
using namespace AgentAbilitiesCore;

namespace {

using CleanupFixtures::C;
using S = ScanSubtask;
using Loss = PermissionWork::Loss;

// Keeps the order of parts(), so comparing the result with a list checks the sequence as well as
// the names.
std::vector<std::string> workNames(const PermissionWork& work) {
    std::vector<std::string> result;
    for (const auto& part : work.parts()) {
        result.push_back(part.name);
    }
    return result;
}

// With its defaults it narrows nothing: an empty group list stands for the whole category and an
// empty app list for no named apps.
CleanupTreeFilters filters(std::vector<CleanupTreeGroup> groups = {}, std::vector<std::string> apps = {},
                           NamedAppsAction action = NamedAppsAction::uninstall) {
    CleanupTreeFilters value;
    value.groups = std::move(groups);
    value.apps = std::move(apps);
    value.namedAppsAction = action;
    return value;
}

// The parts that come after "apps" in an uninstaller scan, in the expected order. The order is
// part of the expectation, so a new entry must go where PermissionWork puts it.
const std::vector<std::string> perApp{
    "app_files",   "app_containers", "cookies",     "known_app_files",  "installers_in_downloads",
    "preferences", "launch_agents",  "login_items", "plugin_resources", "package_receipts",
    "dock_icon"};

// Appends to its own copy of head, so the shared lists can be reused from case to case.
std::vector<std::string> joined(std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The result refers into the parts of work, so work must outlive it; pass a named object, not a
// temporary. A missing name throws with that name in the message, which fails the test instead of
// comparing against a wrong part.
const PermissionWork::Part& part(const PermissionWork& work, const std::string& name) {
    for (const auto& each : work.parts()) {
        if (each.name == name) {
            return each;
        }
    }
    throw std::runtime_error("no part " + name);
}

} // namespace

// Each row gives the full list of part names, so an extra, missing or misplaced part fails. The
// label is printed on failure, as the lists alone are hard to tell apart.
TEST(PermissionWork, PartsFollowCategoriesGroupsAndFilters) {
    struct Case {
        const char* label;
        std::vector<C> categories;
        CleanupTreeFilters filters;
        bool cleaning;
        std::vector<std::string> parts;
    };
    // Doubles as the expected order when no group filter is set; the second case appends
    // trash_bins to it because that category is named second.
    const std::vector<std::string> systemJunk{"user_caches",        "system_caches",      "user_logs",
                                              "system_logs",        "language_files",     "universal_binaries",
                                              "xcode_junk",         "ios_backups",        "document_versions",
                                              "broken_login_items", "broken_preferences", "deleted_users"};
    // A group counts only if its category was chosen: trashBins and userCaches with systemJunk
    // alone leave user_caches. Categories set the order, and groups are sorted within them. For a
    // reset, the flag changes the result: cleaning Slack gives five data parts without "apps",
    // while scanning gives "apps" and the full per-app list.
    const std::vector<Case> cases{
        {"groups of another category drop",
         {C::systemJunk},
         filters({CleanupTreeGroup::trashBins, CleanupTreeGroup::userCaches}),
         false,
         {"user_caches"}},
        {"all groups, then trash", {C::systemJunk, C::trashBins}, filters(), false, joined(systemJunk, {"trash_bins"})},
        {"category order, not group order",
         {C::aiClutter, C::systemJunk},
         filters({CleanupTreeGroup::localModels, CleanupTreeGroup::userLogs}),
         false,
         {"local_models", "user_logs"}},
        {"reset clean keeps app data",
         {C::uninstaller},
         filters({}, {"Slack"}, NamedAppsAction::reset),
         true,
         {"app_files", "app_containers", "cookies", "known_app_files", "preferences"}},
        {"reset scan lists apps",
         {C::uninstaller},
         filters({}, {"Slack"}, NamedAppsAction::reset),
         false,
         joined({"apps"}, perApp)},
        {"uninstaller with 32-bit merges",
         {C::uninstaller, C::apps32Bit},
         filters(),
         true,
         joined(joined({"apps"}, perApp), {"apps_32bit"})},
        {"single categories",
         {C::appLeftovers, C::installers, C::duplicates, C::purgeableSpace, C::largeOldFiles, C::similarImages,
          C::appUpdates, C::spanView},
         filters(),
         false,
         {"app_leftovers", "installers", "duplicates", "purgeable_space", "large_old_files", "similar_images",
          "app_updates", "span_view"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(workNames(PermissionWork(c.categories, c.filters, c.cleaning)), c.parts) << c.label;
    }
}

// Both categories bring the per-app parts, and each name must appear once, at its first place. The
// helper flag of a merged part is true only if both sides have it, so a single category that works
// without the helper is enough to clear it.
TEST(PermissionWork, MergingKeepsTheFirstPlaceAndAndsTheHelper) {
    const PermissionWork work({C::uninstaller, C::apps32Bit}, filters(), true);
    for (const auto& name : perApp) {
        EXPECT_FALSE(part(work, name).usesHelper) << name;
    }
    // "apps" comes from the uninstaller alone, so nothing is merged into it and its flag stays
    // true.
    EXPECT_TRUE(part(work, "apps").usesHelper);
    EXPECT_EQ(part(work, "apps_32bit").title, std::string(title(C::apps32Bit)));
    // Without named apps the part covers five kinds of apps; naming one, as below, narrows it to
    // the user's apps.
    EXPECT_EQ(part(work, "apps").subtasks,
              (std::vector<S>{S::userApps, S::systemApps, S::launcherApps, S::iosApps, S::audioPlugins}));
    const PermissionWork named({C::uninstaller}, filters({}, {"Notes"}), false);
    EXPECT_EQ(part(named, "apps").subtasks, std::vector<S>{S::userApps});
}

// The app names decide which browsers' downloads are looked at. Matching ignores case and accepts
// a longer name, so "Safari Technology Preview" counts as Safari. The subtasks keep a fixed order:
// Chrome named before Safari still puts safariDownloads first. An empty list, or one with no
// matching name such as "Notes", falls back to both subtasks.
TEST(PermissionWork, DownloadSubtasksFollowTheNamedApps) {
    struct Case {
        std::vector<std::string> apps;
        std::vector<S> subtasks;
    };
    const std::vector<Case> cases{
        {{"Google CHROME", "SaFaRi"}, {S::safariDownloads, S::chromeAndSlackDownloads}},
        {{"slack"}, {S::chromeAndSlackDownloads}},
        {{"Safari Technology Preview"}, {S::safariDownloads}},
        {{}, {S::safariDownloads, S::chromeAndSlackDownloads}},
        {{"Notes"}, {S::safariDownloads, S::chromeAndSlackDownloads}},
    };
    for (const auto& c : cases) {
        // The temporary lives until the comparison is done, so its parts can be read in place.
        // at(0) throws if there is no part, where an index operator would read past the end.
        EXPECT_EQ(PermissionWork({C::downloads}, filters({}, c.apps), false).parts().at(0).subtasks, c.subtasks);
    }
}

// The same part can lose something in a scan and nothing in a clean: ios_backups finds nothing
// when scanning but has no loss when cleaning. The category matters too, as cleaning app parts
// from the 32-bit category can lose cookies, while the uninstaller's app_containers lose nothing.
TEST(PermissionWork, LossesOfParts) {
    struct Case {
        C category;
        std::string part;
        bool cleaning;
        // Empty means that the part does its work in full without Full Disk Access.
        std::optional<Loss> loss;
    };
    const std::vector<Case> cases{
        {C::systemJunk, "user_caches", false, Loss::lessFound},
        {C::systemJunk, "ios_backups", false, Loss::nothingFound},
        {C::systemJunk, "language_files", false, std::nullopt},
        {C::systemJunk, "ios_backups", true, std::nullopt},
        {C::apps32Bit, "apps_32bit", true, std::nullopt},
        {C::apps32Bit, "cookies", true, Loss::notRemoved},
        {C::downloads, "downloads", true, Loss::notRemoved},
        {C::uninstaller, "app_containers", true, std::nullopt},
    };
    for (const auto& c : cases) {
        // The flag is passed twice on purpose: the constructor uses it to choose the parts and
        // loss() to choose the kind of loss. The two must agree, or a scan's part would be judged
        // as a clean.
        const PermissionWork work({c.category}, filters(), c.cleaning);
        EXPECT_EQ(part(work, c.part).loss(c.cleaning), c.loss) << c.part << " cleaning " << c.cleaning;
    }
    // A part without subtasks has nothing that needs access, so it has no loss.
    EXPECT_EQ((PermissionWork::Part{"x", "X", {}, true}.loss(false)), std::nullopt);
    // These two subtasks differ in their second access value alone; the helper is a fallback for
    // both.
    EXPECT_EQ(SubtaskNeeds::of(S::cookies), (SubtaskNeeds{SubtaskNeeds::Access::none, SubtaskNeeds::Access::required,
                                                          SubtaskNeeds::CleanHelper::fallback}));
    EXPECT_EQ(
        SubtaskNeeds::of(S::backgroundItems),
        (SubtaskNeeds{SubtaskNeeds::Access::none, SubtaskNeeds::Access::none, SubtaskNeeds::CleanHelper::fallback}));
}

namespace {

// Passing nullopt gives a chat profile that cannot test for access, which notices() treats as
// nothing to report.
CleanupHostProfile chat(std::optional<CleanupHostProfile::FullDiskAccess> access) {
    return CleanupHostProfile::inAppChat(nullptr, CleanupToolNames{"ruvo_"}, nullptr, std::move(access),
                                         SizeFormat::sizeText, nullptr);
}

} // namespace

// Access can be granted while the app runs, so the answer must not be remembered between calls.
// The test flips it between two calls on the same work and profile.
TEST(PermissionWork, NoticesAskTheTestEachTimeAndFollowLossOrder) {
    // Held by shared_ptr and captured by value, so the stored function and this test look at the
    // same flag and counter even if the profile copies the function.
    auto granted = std::make_shared<std::atomic<bool>>(false);
    auto calls = std::make_shared<std::atomic<int>>(0);
    const auto profile = chat(CleanupHostProfile::FullDiskAccess{"Sparrowick", [granted, calls] {
                                                                     ++*calls;
                                                                     return granted->load();
                                                                 }});
    // The groups are chosen to cover three outcomes: language_files has no loss and must not show
    // up, ios_backups finds nothing, and the caches and logs find less.
    const PermissionWork work({C::systemJunk},
                              filters({CleanupTreeGroup::languageFiles, CleanupTreeGroup::iosBackups,
                                       CleanupTreeGroup::userCaches, CleanupTreeGroup::userLogs}),
                              false);
    // Parts with the same loss share one notice, and nothingFound comes before lessFound.
    const std::vector<PermissionWork::Notice> expected{
        {"full_disk_access", "Sparrowick", {"ios_backups"}, Loss::nothingFound},
        {"full_disk_access", "Sparrowick", {"user_caches", "user_logs"}, Loss::lessFound},
    };
    EXPECT_EQ(work.notices(false, profile), expected);
    *granted = true;
    EXPECT_TRUE(work.notices(false, profile).empty());
    // One test per notices() call, although the first call made two notices.
    EXPECT_EQ(calls->load(), 2);
    // Neither of these profiles carries an access test, so the missing access is not reported even
    // though the parts have losses.
    EXPECT_TRUE(work.notices(false, chat(std::nullopt)).empty());
    EXPECT_TRUE(work.notices(false, CleanupHostProfile::rSkill()).empty());
}

TEST(PermissionWork, SentencesAndAskTexts) {
    const PermissionWork work({C::systemJunk, C::downloads}, filters(), false);
    // "mystery" matches no part, so the texts must fall back to the raw name, while known names
    // such as user_caches are replaced by the part's title.
    const std::vector<PermissionWork::Notice> notices{
        {"full_disk_access", "Sparrowick", {"ios_backups"}, Loss::nothingFound},
        {"full_disk_access", "Sparrowick", {"user_caches", "user_logs", "mystery"}, Loss::lessFound},
    };
    EXPECT_EQ(PermissionWork::noAccessSentence({notices[1]}, work.parts()),
              "Sparrowick has no Full Disk Access. Without it a scan of User Cache Files, User Log Files and mystery "
              "finds less than is there.");
    EXPECT_EQ(PermissionWork::noAccessSentence({}, {}), "Sparrowick has no Full Disk Access. Without it .");
    // The app's name is taken from the notice, and notRemoved has its own wording that speaks of
    // cleaning instead of scanning.
    const std::vector<PermissionWork::Notice> clean{{"full_disk_access", "Helper", {"downloads"}, Loss::notRemoved}};
    EXPECT_EQ(PermissionWork::noAccessSentence(clean, work.parts()),
              "Helper has no Full Disk Access. Without it some of Downloads may stay where it is.");

    // The two notices become one sentence joined with "and", in the order given. For clean_up the
    // text says that nothing was removed, for a scan that nothing ran. The chat host has a tool
    // that shows the card, so the text names it, with the host's prefix on both tool names.
    const auto profile = chat(CleanupHostProfile::FullDiskAccess{"Sparrowick", [] { return false; }});
    EXPECT_EQ(PermissionWork::askForAccessText(notices, work.parts(), CapabilityID::cleanUp, profile),
              "Sparrowick has no Full Disk Access. Without it a scan of iOS Device Backups finds nothing and a scan of "
              "User Cache Files, User Log Files and mystery finds less than is there. Nothing was removed. In one "
              "sentence tell the user what Full Disk Access would add, then call ruvo_open_full_disk_access_settings: "
              "it shows the Full Disk Access card and waits for the user's answer. Then, whatever the user answers, "
              "call ruvo_clean_up again with the same arguments and permissions_asked [\"full_disk_access\"]; do not "
              "ask about Full Disk Access again in this chat.");
    // Two names are in play here: the notice says which app lacks access, and the profile says
    // which one the user must allow in System Settings. This host has no card tool, so the text
    // describes the path in Settings and the tool name has no prefix.
    const auto skill =
        CleanupHostProfile::rSkill(CleanupHostProfile::FullDiskAccess{"Sparrowick Helper", [] { return false; }});
    EXPECT_EQ(PermissionWork::askForAccessText({notices[0]}, work.parts(), CapabilityID::scanCleanup, skill),
              "Sparrowick has no Full Disk Access. Without it a scan of iOS Device Backups finds nothing. Nothing ran. "
              "Ask the user to allow Sparrowick Helper in System Settings › Privacy & Security › Full Disk Access. "
              "Then, whatever the user answers, call scan_cleanup again with the same arguments and permissions_asked "
              "[\"full_disk_access\"]; do not ask about Full Disk Access again in this chat.");
    // With no access entry in the profile there is no name to give, so the text says "this app".
    EXPECT_NE(PermissionWork::askForAccessText({}, {}, CapabilityID::scanCleanup, CleanupHostProfile::rSkill())
                  .find("Ask the user to allow this app in System Settings"),
              std::string::npos);
}

// Equal values must hash alike or hashed containers would miss them. The unequal pair is compared
// with != alone, because different values may share a hash.
TEST(PermissionWork, EqualPartsHashAlike) {
    const PermissionWork a({C::systemJunk}, filters(), false);
    const PermissionWork b({C::systemJunk}, filters(), false);
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<PermissionWork>{}(a), std::hash<PermissionWork>{}(b));
    EXPECT_NE(a, PermissionWork({C::trashBins}, filters(), false));
}
